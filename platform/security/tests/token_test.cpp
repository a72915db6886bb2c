#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/security/accounts.h"
#include "platform/security/authenticator.h"
#include "platform/security/sid.h"
#include "platform/security/token.h"

namespace korvane::win {
namespace {

bool HoldsGroup(const TokenData& token, const Bytes& sid) {
  for (const auto& group : token.groups)
    if (EqualSid(group.sid, sid)) return true;
  return false;
}

std::string ProcessUserName() { return ::getpwuid(::geteuid())->pw_name; }

TEST(Tokens, TheProcessTokenHoldsTheProcessCredentials) {
  const TokenHandle handle = OpenProcessToken();
  const auto token = TokenOf(handle);
  EXPECT_EQ(token->type, kTokenPrimary);
  EXPECT_EQ(token->user.sid, UserSid(::geteuid()));
  EXPECT_TRUE(HoldsGroup(*token, GroupSid(::getegid())));
  EXPECT_TRUE(HoldsGroup(*token, *SidFromText("S-1-1-0")));
  EXPECT_TRUE(HoldsGroup(*token, *SidFromText("S-1-5-11")));
  EXPECT_EQ(HoldsGroup(*token, *SidFromText("S-1-5-32-544")), ::geteuid() == 0);
  if (::geteuid() == 0) {
    EXPECT_EQ(SidToText(token->user.sid), "S-1-5-18");
  }
  CloseToken(handle);
  EXPECT_THROW(TokenOf(handle), WinError);
}

TEST(Tokens, ThreadTokensBelongToOneThreadAndLeaveTheOsIdentityAlone) {
  EXPECT_EQ(OpenThreadToken(), 0u);
  const uid_t uid = ::getuid();
  ImpersonateSelf(kSecurityImpersonation);
  const TokenHandle mine = OpenThreadToken();
  ASSERT_NE(mine, 0u);
  EXPECT_EQ(TokenOf(mine)->type, kTokenImpersonation);
  std::thread([] { EXPECT_EQ(OpenThreadToken(), 0u); }).join();
  EXPECT_EQ(::getuid(), uid);
  RevertToSelf();
  EXPECT_EQ(OpenThreadToken(), 0u);
  const TokenHandle primary = OpenProcessToken();
  try {
    SetThreadToken(primary);
    ADD_FAILURE();
  } catch (const WinError& e) {
    EXPECT_EQ(e.ErrorCode(), 1349u);
  }
  SetThreadToken(mine);
  EXPECT_NE(OpenThreadToken(), 0u);
  SetThreadToken(0);
  CloseToken(mine);
  CloseToken(primary);
}

TEST(Tokens, ASocketPeerGivesThePeersUid) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  const TokenHandle handle = TokenForSocketPeer(pair[0], kSecurityImpersonation);
  EXPECT_EQ(UidOfSid(TokenOf(handle)->user.sid), ::geteuid());
  EXPECT_EQ(TokenOf(handle)->type, kTokenImpersonation);
  CloseToken(handle);
  ::close(pair[0]);
  ::close(pair[1]);
  EXPECT_THROW(TokenForSocketPeer(pair[0], kSecurityImpersonation), WinError);
}

TEST(Tokens, ASocketPeerOfAnotherUserGivesThatUsersUid) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = "korvane-peer-" + std::to_string(::getpid());
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // abstract name
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(server, 1), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 &&
                    ::connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0;
    char byte = 0;
    if (ok) (void)!::read(client, &byte, 1);
    ::_exit(ok ? 0 : 1);
  }
  const int peer = ::accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  const TokenHandle handle = TokenForSocketPeer(peer, kSecurityImpersonation);
  EXPECT_EQ(SidToText(TokenOf(handle)->user.sid), "S-1-22-1-65534");
  CloseToken(handle);
  ::close(peer);
  ::close(server);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A PAM service file of its own in a temporary configuration directory.
class PamLogon : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-pam-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    SetAuthenticator(nullptr);
    std::filesystem::remove_all(dir_);
  }
  void Service(const char* name, const char* authModule) {
    std::ofstream(dir_ + "/" + name) << "auth required " << authModule << "\naccount required pam_permit.so\n";
    SetAuthenticator(MakePamAuthenticator(name, dir_));
  }
  std::string dir_;
};

TEST_F(PamLogon, ARefusedPasswordRaises1326AndAnAcceptedOneGivesTheUsersToken) {
  Service("korvane-deny", "pam_deny.so");
  try {
    LogonUser(ProcessUserName(), "", "wrong");
    FAIL();
  } catch (const WinError& e) {
    EXPECT_EQ(e.ErrorCode(), 1326u);
  }
  Service("korvane-permit", "pam_permit.so");
  const TokenHandle handle = LogonUser(ProcessUserName(), ".", "right");
  EXPECT_EQ(TokenOf(handle)->user.sid, UserSid(::geteuid()));
  EXPECT_EQ(TokenOf(handle)->type, kTokenPrimary);
  CloseToken(handle);
  try {
    LogonUser("korvane-no-such-user", "", "right");
    FAIL();
  } catch (const WinError& e) {
    EXPECT_EQ(e.ErrorCode(), 1326u);
  }
  try {
    LogonUser(ProcessUserName(), "ELSEWHERE", "right");
    FAIL();
  } catch (const WinError& e) {
    EXPECT_EQ(e.ErrorCode(), 1355u);
  }
}

}  // namespace
}  // namespace korvane::win
