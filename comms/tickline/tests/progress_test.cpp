#include <gtest/gtest.h>

#include <atomic>

#include "comms/tickline/connector_status.h"
#include "fake_ui_provider.h"
#include "platform/sync/sync.h"

using namespace korvane;
using namespace korvane::tickline;
using korvane::tickline::testing::ProviderScope;

namespace {
constexpr WindowHandle kParent = 7;

struct ProgressFixture : ::testing::Test {
  ProviderScope scope;
  std::atomic<std::int64_t> now{0};
  CConnectorStatus status{[this] { return now.load(); }};
};
}  // namespace

TEST(ProgressSilent, ShowTextAndClose) {
  CConnectorStatus status;
  EXPECT_EQ(status.SetText(1, "x"), E_UNEXPECTED);
  EXPECT_EQ(status.Close(), E_UNEXPECTED);
  ASSERT_EQ(status.Show(0, "caption", 0, 0), S_OK);
  EXPECT_EQ(status.Show(0, "caption", 0, 0), E_UNEXPECTED);
  EXPECT_EQ(status.SetText(1, "text"), S_OK);
  EXPECT_EQ(status.SetText(3, "text"), E_INVALIDARG);
  EXPECT_EQ(status.Reserved(0), S_OK);
  EXPECT_EQ(status.PreTranslateMessage(nullptr), S_FALSE);
  EXPECT_EQ(status.PendingMessages(), 0u);
  EXPECT_EQ(status.Close(), S_OK);
  EXPECT_EQ(status.Close(), E_UNEXPECTED);
  EXPECT_EQ(status.Cancel(), E_UNEXPECTED);
  auto cancel = win::Event::Create(win::Event::Kind::ManualReset);
  EXPECT_EQ(status.SetCancelEvent(nullptr), E_INVALIDARG);
  ASSERT_EQ(status.SetCancelEvent(cancel), S_OK);
  EXPECT_EQ(status.IsCancelled(), S_FALSE);
  EXPECT_EQ(status.Cancel(), S_OK);  // no dialog: the event is set at once
  EXPECT_EQ(status.IsCancelled(), S_OK);
}

TEST_F(ProgressFixture, TextsByNumberAndTheDetailsLog) {
  ASSERT_EQ(status.Show(kParent, 4000, 0, 0), S_OK);
  EXPECT_EQ(status.Caption(), "Initializing");
  EXPECT_EQ(status.SetText(1, 4002), S_OK);
  EXPECT_EQ(status.SetText(2, "Port 5"), S_OK);
  EXPECT_EQ(status.SetText(3, 4002), E_INVALIDARG);
  EXPECT_EQ(status.PreTranslateMessage(nullptr), S_FALSE);
  EXPECT_EQ(status.Reserved(0), E_NOTIMPL);
  EXPECT_EQ(status.AddDetail(nullptr), E_POINTER);
  for (int i = 1; i <= 17; ++i) status.AddDetail(("line " + std::to_string(i)).c_str());
  status.DrainMessages();
  EXPECT_EQ(status.Line(1), "Connecting");
  EXPECT_EQ(status.Line(2), "Port 5");
  ASSERT_EQ(status.Details().size(), 16u);
  EXPECT_EQ(status.Details().front(), "line 2");
  EXPECT_EQ(status.Details().back(), "line 17");
}

TEST_F(ProgressFixture, ClosingDropsQueuedTextsAndTheirCopies) {
  ASSERT_EQ(status.Show(kParent, "c", 0, 0), S_OK);
  status.SetText(1, 4002);
  status.SetText(2, "a real copy");
  status.AddDetail("another copy");
  status.SetState(2);
  EXPECT_EQ(status.PendingMessages(), 4u);
  EXPECT_EQ(status.PendingTextCopies(), 2u);
  EXPECT_EQ(status.Close(), S_OK);
  EXPECT_EQ(status.PendingMessages(), 0u);
  EXPECT_TRUE(scope.provider->dialogs.empty());
}

TEST_F(ProgressFixture, CancelDisablesTheButtonAndSetsTheEvent) {
  auto cancel = win::Event::Create(win::Event::Kind::ManualReset);
  status.SetCancelEvent(cancel);
  ASSERT_EQ(status.Show(kParent, "c", 0, 0), S_OK);
  EXPECT_TRUE(status.CancelEnabled());
  EXPECT_EQ(status.Cancel(), S_OK);
  EXPECT_EQ(status.IsCancelled(), S_FALSE);  // posted: the dialog's thread cancels
  status.DrainMessages();
  EXPECT_FALSE(status.CancelEnabled());
  EXPECT_EQ(status.IsCancelled(), S_OK);
  EventHandle duplicate;
  EXPECT_EQ(status.GetCancelEvent(duplicate), S_OK);
  EXPECT_EQ(duplicate, cancel);
}

TEST_F(ProgressFixture, TicksShowActivityDurationAndTheAnimationList) {
  ASSERT_EQ(status.Show(kParent, "c", 0, 0), S_OK);
  struct Case {
    bool sent, received;
    int list;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
  for (const Case& c : cases) {
    if (c.sent) status.CountTraffic(0, 10);
    if (c.received) status.CountTraffic(1, 5);
    status.Tick();
    EXPECT_EQ(status.AnimationList(), c.list);
    EXPECT_EQ(status.SendActivity(), 0u);
    EXPECT_EQ(status.ReceiveActivity(), 0u);
  }
  EXPECT_EQ(status.ActivityText(), "20 bytes sent, 10 bytes received");
  EXPECT_EQ(status.CountTraffic(3, 0), E_INVALIDARG);
  status.CountTraffic(2, 0);
  status.Tick();
  EXPECT_EQ(status.ActivityText(), "20 packets sent, 10 packets received");

  status.SetState(1);
  status.DrainMessages();
  EXPECT_EQ(status.StateText(), "Connecting");
  now += ((2 * 60 + 3) * 60 + 4) * 1000;
  status.Tick();
  EXPECT_EQ(status.DurationText(), "2:03:04");
  status.SetState(4);
  status.DrainMessages();
  now += 3600 * 1000;  // the clock stopped at the disconnect
  status.Tick();
  EXPECT_EQ(status.DurationText(), "2:03:04");
  EXPECT_EQ(status.StateText(), "Disconnected");
  EXPECT_EQ(CConnectorStatus::DurationOf(((24 + 2) * 60 + 3) * 60 + 4), "1 days, 2:03:04");
  EXPECT_EQ(CConnectorStatus::DurationOf(59), "0:00:59");
}

TEST(ProgressStub, AnswersWithoutDoingAnything) {
  CConnectorStatusStub stub;
  EXPECT_EQ(stub.Show(5, "x", 0, 0), S_OK);
  EXPECT_EQ(stub.PreTranslateMessage(nullptr), S_FALSE);
  EXPECT_EQ(stub.IsCancelled(), S_FALSE);
  EXPECT_EQ(stub.Cancel(), S_FALSE);
  EventHandle event = win::Event::Create(win::Event::Kind::ManualReset);
  EXPECT_EQ(stub.GetCancelEvent(event), S_OK);
  EXPECT_EQ(event, nullptr);
}
