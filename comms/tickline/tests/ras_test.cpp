#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>

#include "comms/tickline/cipher_keys.h"
#include "comms/tickline/ras_connector.h"
#include "comms/tickline/ras_pages.h"
#include "comms/tickline/result_codes.h"
#include "comms/tickline/socket_connector.h"
#include "comms/tickline/stored_password.h"
#include "comms/tickline/tests/fake_dialup.h"
#include "comms/tickline/tests/fake_ui_provider.h"
#include "comms/tickline/tests/test_support.h"
#include "foundation/core/trace.h"
#include "foundation/tests/temp_directory.h"

namespace korvane::tickline {
namespace {

using testing::FakeDialUp;
using testing::NewBag;
using testing::OpenConnector;

// A private home with a key file, the fake provider installed, an entry name
// of this process's own (the entry's objects are machine-wide) and a TCP
// listener for the sub-connector.
class RasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFreshCipherKeys();
    keys_ = LoadCipherKeys();
    static int serial = 0;
    entry_ = "Clock line " + std::to_string(getpid()) + "-" + std::to_string(++serial);
    fake_ = std::make_shared<FakeDialUp>(home_ + "/connections");
    fake_->entryNames = {"Another line", entry_};
    previous_ = dialup::SetDialUpProvider(fake_);
    SetSocketCloseWaitsForTests(50, 5000);
  }
  void TearDown() override {
    dialup::SetDialUpProvider(previous_);
    SetSocketCloseWaitsForTests(5000, 30000);
  }
  std::string Sealed(const std::string& plain) {
    std::string text;
    EXPECT_TRUE(EncipherStoredPassword(keys_, plain, text));
    return text;
  }
  Bag Config(std::uint16_t port, const std::string& password = "") {
    Bag bag = NewBag();
    bag->WriteString("Connector", "RAS");
    bag->WriteString("Phonebook", entry_);
    bag->WriteString("Phone", "");
    bag->WriteString("Callback", "");
    bag->WriteString("User", "clock");
    bag->WriteString("Password", password.empty() ? "" : Sealed(password));
    bag->WriteString("Domain", "");
    bag->WriteDWORD("NetworkProtocol", kRasTcp);
    bag->WriteMultiValue("SubConnector", testing::IpBag("TCP", "127.0.0.1", port));
    return bag;
  }

  korvane::testing::ScopedHome scopedHome_{"korvane_ras"};
  std::string home_ = scopedHome_.Home(), entry_;
  CipherKeys keys_;
  std::shared_ptr<FakeDialUp> fake_;
  std::shared_ptr<dialup::IDialUpProvider> previous_;
  testing::Loopback listener_;
};

TEST_F(RasTest, SettingsRoundTripWithTheNestedConnector) {
  CRASConnector connector;
  ASSERT_EQ(connector.SetConfiguration(Config(4001, "pw")), S_OK);
  Bag out = NewBag();
  ASSERT_EQ(connector.GetConfiguration(out), S_OK);
  CRASConnector copy;
  ASSERT_EQ(copy.SetConfiguration(out), S_OK);
  EXPECT_EQ(copy.Settings().entry, entry_);
  EXPECT_EQ(copy.Settings().password, connector.Settings().password);
  EXPECT_EQ(copy.Settings().protocol, kRasTcp);
  ASSERT_EQ(copy.GetConnectorSettings(), S_OK);
  EXPECT_EQ(copy.Settings().address, "127.0.0.1");
  EXPECT_EQ(copy.Settings().port, 4001);

  Bag missing = Config(4001);
  missing->DeleteValue("Domain");
  EXPECT_EQ(CRASConnector().SetConfiguration(missing), TL_E_INVALIDCONFIG);
  RasSettings ipx;
  ipx.protocol = kRasSpx;
  ipx.ipx = {5, 0xABCDEF, 0x4000};
  Bag bag;
  ASSERT_EQ(CRASConnector::RasSettingsToConnectorSettings(ipx, bag), S_OK);
  RasSettings back;
  ASSERT_EQ(CRASConnector::ConnectorSettingsToRasSettings(bag, back), S_OK);
  EXPECT_EQ(back.protocol, kRasSpx);
  EXPECT_EQ(back.ipx.node, 0xABCDEFu);
  ipx.protocol = 4;
  EXPECT_EQ(CRASConnector::RasSettingsToConnectorSettings(ipx, bag), TL_E_INVALIDCONFIG);
}

TEST_F(RasTest, UsersOfOneEntryShareTheLineAndTheLastHangsUp) {
  auto first = std::make_unique<OpenConnector>(Config(listener_.port, "Pa55-word"));
  ASSERT_EQ(first->opened, S_OK);
  EXPECT_EQ(fake_->dials, 1);
  EXPECT_EQ(fake_->passwords.at(0), "Pa55-word");
  // The sub-connector carries the stream.
  const int peer = accept(listener_.fd, nullptr, nullptr);
  std::uint32_t count = 3;
  EXPECT_EQ(first->connector->WriteStream("abc", count, 1000), S_OK);
  char got[3] = {};
  EXPECT_EQ(recv(peer, got, 3, MSG_WAITALL), 3);
  send(peer, "xyz", 3, 0);
  EXPECT_EQ(first->ReadAll(3, 1000), "xyz");
  auto address = std::dynamic_pointer_cast<IConnectorAddress>(first->connector);
  std::uint32_t size = 64;
  char text[64];
  EXPECT_EQ(address->GetAddress(text, &size), S_OK);
  address.reset();

  auto second = std::make_unique<OpenConnector>(Config(listener_.port));
  ASSERT_EQ(second->opened, S_OK);
  EXPECT_EQ(fake_->dials, 1) << "the second user takes the line over";
  first.reset();
  EXPECT_TRUE(fake_->IsUp(entry_));
  second.reset();
  EXPECT_FALSE(fake_->IsUp(entry_));
  EXPECT_EQ(fake_->hangUps, 1);
  close(peer);
}

TEST_F(RasTest, AConnectionMadeElsewhereIsTakenOverAndLeftUp) {
  fake_->BringUpOutside(entry_);
  { OpenConnector user(Config(listener_.port)); ASSERT_EQ(user.opened, S_OK); }
  EXPECT_EQ(fake_->dials, 0);
  EXPECT_EQ(fake_->hangUps, 0);
  EXPECT_TRUE(fake_->IsUp(entry_));
}

TEST_F(RasTest, APausedDialWaitsForTheCancelAndReleasesTheEntry) {
  fake_->outcome = FakeDialUp::Outcome::Pause;
  OpenConnector paused(Config(listener_.port), false);
  const auto started = std::chrono::steady_clock::now();
  auto opening = std::async(std::launch::async, [&] { return paused.connector->OpenStream(paused.cancel, paused.window); });
  EXPECT_EQ(opening.wait_for(std::chrono::milliseconds(150)), std::future_status::timeout);
  paused.cancel->Set();
  EXPECT_EQ(opening.get(), E_ABORT);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(150));
  EXPECT_EQ(fake_->hangUps, 1);
  EXPECT_FALSE(fake_->IsUp(entry_));
  std::uint32_t count = 1;
  EXPECT_EQ(paused.connector->WriteStream("a", count, 10), TL_E_NOTCONNECTED);
  // The entry is free again: the next user dials.
  fake_->outcome = FakeDialUp::Outcome::Connect;
  OpenConnector next(Config(listener_.port));
  EXPECT_EQ(next.opened, S_OK);
  EXPECT_EQ(fake_->dials, 2);
}

TEST_F(RasTest, FailuresHangUpAndLeaveTheConnectorClosed) {
  // A sub-connector that cannot open: the line still goes down.
  testing::Loopback closed;
  const std::uint16_t nobody = closed.port;
  close(closed.fd);
  closed.fd = -1;
  OpenConnector refused(Config(nobody));
  EXPECT_EQ(refused.opened, HResultFromWinSock(10061));
  EXPECT_FALSE(fake_->IsUp(entry_));
  std::uint32_t count = 1;
  EXPECT_EQ(refused.connector->WriteStream("a", count, 10), TL_E_NOTCONNECTED);
  EXPECT_EQ(count, 0u);
  // A dial the provider fails gives its error.
  fake_->outcome = FakeDialUp::Outcome::Fail;
  OpenConnector failed(Config(listener_.port));
  EXPECT_EQ(failed.opened, HResultFromDialUp(691));
  // Without a provider: the load error, also after a close and in the pages.
  dialup::SetDialUpProvider(nullptr);
  OpenConnector none(Config(listener_.port));
  EXPECT_EQ(none.opened, static_cast<HRESULT>(0x8007007Eu));
  none.connector->CloseStream();
  EXPECT_EQ(none.connector->OpenStream(none.cancel, none.window), static_cast<HRESULT>(0x8007007Eu));
  EXPECT_EQ(none.connector->Configure(0, 0), static_cast<HRESULT>(0x8007007Eu));
}

// The other user of AKilledUserNoLongerCounts, in a process of its own: it
// opens the entry, says so on the descriptor it was given, and waits to be
// killed. A fresh process (not a bare fork) keeps the thread checker content.
TEST(RasChild, HoldsTheEntryUntilKilled) {
  const char* answerFd = std::getenv("KORVANE_RAS_CHILD_FD");
  if (!answerFd) GTEST_SKIP() << "run by RasTest.AKilledUserNoLongerCounts";
  auto fake = std::make_shared<FakeDialUp>(std::getenv("KORVANE_RAS_CHILD_FILE"));
  dialup::SetDialUpProvider(fake);
  Bag bag = NewBag();
  bag->WriteString("Connector", "RAS");
  for (const char* key : {"Phone", "Callback", "User", "Password", "Domain"}) bag->WriteString(key, "");
  bag->WriteString("Phonebook", std::getenv("KORVANE_RAS_CHILD_ENTRY"));
  bag->WriteDWORD("NetworkProtocol", kRasTcp);
  bag->WriteMultiValue("SubConnector", testing::IpBag("TCP", "127.0.0.1",
                                                       static_cast<std::uint16_t>(std::atoi(std::getenv("KORVANE_RAS_CHILD_PORT")))));
  OpenConnector user(bag);
  const char answer = user.opened == S_OK ? 'y' : 'n';
  (void)!write(std::atoi(answerFd), &answer, 1);
  for (;;) pause();
}

TEST_F(RasTest, AKilledUserNoLongerCounts) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::vector<std::string> settings;
  for (char** variable = environ; *variable; ++variable) settings.emplace_back(*variable);
  settings.push_back("KORVANE_RAS_CHILD_FD=" + std::to_string(ready[1]));
  settings.push_back("KORVANE_RAS_CHILD_FILE=" + home_ + "/connections");
  settings.push_back("KORVANE_RAS_CHILD_ENTRY=" + entry_);
  settings.push_back("KORVANE_RAS_CHILD_PORT=" + std::to_string(listener_.port));
  std::vector<char*> envp;
  for (auto& setting : settings) envp.push_back(setting.data());
  envp.push_back(nullptr);
  char self[] = "/proc/self/exe", filter[] = "--gtest_filter=RasChild.HoldsTheEntryUntilKilled";
  char* argv[] = {self, filter, nullptr};
  const pid_t child = fork();
  if (child == 0) {
    execve(self, argv, envp.data());
    _exit(127);
  }
  ASSERT_GT(child, 0);
  pollfd wait{ready[0], POLLIN, 0};
  ASSERT_EQ(poll(&wait, 1, 20000), 1);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  EXPECT_EQ(fake_->dials, 0) << "the other process dialled";
  {
    OpenConnector mine(Config(listener_.port));
    ASSERT_EQ(mine.opened, S_OK);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(fake_->IsUp(entry_));
  }
  EXPECT_FALSE(fake_->IsUp(entry_)) << "the last living user hangs the line up";
  close(ready[0]);
  close(ready[1]);
}

TEST_F(RasTest, PasswordsAreStoredEncipheredAndNeverTraced) {
  testing::ProviderScope scope;
  const std::string plain = "Pa55-secret";
  RasPages pages;
  pages.entries = fake_->entryNames;
  pages.entrySelection = 1;
  pages.user = "clock";
  pages.TypePassword(plain, plain);
  ASSERT_TRUE(pages.ApplyDialUpPage());
  const std::string stored = pages.stored.password;
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find(plain), std::string::npos);
  std::string back;
  ASSERT_TRUE(DecipherStoredPassword(keys_, stored, back));
  EXPECT_EQ(back, plain);

  // Shown masked and kept when the edits are left alone.
  RasPages again;
  again.Load(pages.stored);
  again.entries = fake_->entryNames;
  again.SelectStoredEntry();
  EXPECT_EQ(again.PasswordEdit(), "************");
  EXPECT_EQ(again.ConfirmEdit(), "************");
  ASSERT_TRUE(again.ApplyDialUpPage());
  EXPECT_EQ(again.stored.password, stored);

  TraceCapture traces;
  Bag bag = Config(listener_.port);
  bag->WriteString("Password", stored);
  { OpenConnector user(bag); ASSERT_EQ(user.opened, S_OK); }
  EXPECT_EQ(fake_->passwords.at(0), plain);
  std::string keyHex;
  for (const std::uint8_t b : keys_.dialupKey) keyHex += "0123456789abcdef"[b >> 4], keyHex += "0123456789abcdef"[b & 15];
  for (const std::string& line : traces.Lines()) {
    EXPECT_EQ(line.find(plain), std::string::npos) << line;
    EXPECT_EQ(line.find(keyHex), std::string::npos) << line;
  }
}

TEST_F(RasTest, PageMessages) {
  testing::ProviderScope scope;
  RasPages pages;
  pages.entries = {entry_};
  pages.entrySelection = 0;
  pages.TypePassword("one", "two");
  EXPECT_FALSE(pages.ApplyDialUpPage());
  EXPECT_EQ(pages.lastMessage, 2704u);
  EXPECT_EQ(pages.focus, RasPages::Field::Password);
  EXPECT_EQ(pages.PasswordEdit(), "");
  EXPECT_EQ(pages.ConfirmEdit(), "");

  pages.TypePassword("", "");
  scope.provider->answer = 7;  // No
  EXPECT_FALSE(pages.ApplyDialUpPage());
  EXPECT_EQ(pages.lastMessage, 2705u);
  ASSERT_FALSE(scope.provider->captions.empty());
  EXPECT_EQ(scope.provider->captions.back(), "Warning");
  scope.provider->answer = 6;  // Yes
  EXPECT_TRUE(pages.ApplyDialUpPage());
  EXPECT_TRUE(pages.stored.password.empty());

  // The protocol page checks the fields of the chosen protocol.
  pages.protocol = kRasIpx;
  pages.ipx.network = "1";
  pages.ipx.node = "1000000000000";
  pages.ipx.socket = "4000";
  EXPECT_FALSE(pages.ApplyProtocolPage());
  EXPECT_EQ(pages.lastMessage, 2709u);
  pages.protocol = kRasUdp;
  pages.address = "clock.example";
  pages.port = "70000";
  EXPECT_FALSE(pages.ApplyProtocolPage());
  EXPECT_EQ(pages.lastMessage, 2707u);

  // The wizard through the connector, ending on the TCP/IP step.
  scope.provider->pages = [this](std::uint32_t kind, ConfigurationPages& p) {
    auto& wizard = static_cast<RasPages&>(p);
    EXPECT_EQ(kind, 1u);
    wizard.entrySelection = 1;
    wizard.user = "clock";
    wizard.protocol = kRasTcp;
    wizard.address = "127.0.0.1";
    wizard.port = std::to_string(listener_.port);
    if (!wizard.NextFromEntry() || !wizard.NextFromCredentials() || wizard.NextFromProtocol() != 1007) return E_FAIL;
    return wizard.Finish() ? S_OK : E_FAIL;
  };
  CRASConnector connector;
  ASSERT_EQ(connector.Configure(1, 0), S_OK);
  EXPECT_TRUE(connector.TestState(csConfigured));
  EXPECT_EQ(connector.Settings().entry, entry_);
  ASSERT_EQ(connector.GetConnectorSettings(), S_OK);
  EXPECT_EQ(connector.Settings().port, listener_.port);
}

}  // namespace
}  // namespace korvane::tickline
