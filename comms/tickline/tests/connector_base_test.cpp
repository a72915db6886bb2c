#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "comms/tickline/connector.h"
#include "comms/tickline/connector_status.h"
#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"
#include "platform/sync/sync.h"

using namespace korvane;
using namespace korvane::tickline;
using win::Event;

namespace {

// A connector over a socketpair whose writer starts only when the test opens
// its gate and may be slowed down.
class TestConnector : public CConnector {
 public:
  int peer = -1;
  std::shared_ptr<Event> gate = Event::Create(Event::Kind::ManualReset, true);
  std::atomic<int> delayMs{0};

  ~TestConnector() override {
    if (TestState(csConnected)) DoCloseStream();
  }
  CQueue& Queue() { return *receiveQueue_; }

 protected:
  const char* GetTypeName() const override { return "TCP"; }
  HRESULT DoOpenStream(const EventHandle& cancel, const std::shared_ptr<IConnectorProgressWindow>& window) override {
    const HRESULT hr = CConnector::DoOpenStream(cancel, window);
    if (Failed(hr)) return hr;
    int pair[2];
    socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
    mine_ = pair[0];
    peer = pair[1];
    stop_ = Event::Create(Event::Kind::ManualReset);
    writerThread_ = StartWorkerThread([this](Event& started) {
      started.Set();
      const win::WaitItem items[] = {win::WaitItem::Of(*stop_), win::WaitItem::Of(*gate)};
      if (win::WaitAny(items, win::kInfinite) == 0) return;
      RunWriter(*stop_, [this](const CConnectorWrite& request, std::uint32_t& written) -> HRESULT {
        const win::WaitItem cancelled[] = {win::WaitItem::Of(request.CancelEvent()), win::WaitItem::Of(*stop_)};
        if (win::WaitAny(cancelled, static_cast<std::uint32_t>(delayMs.load())) != win::kWaitTimeout)
          return E_ABORT;
        written = static_cast<std::uint32_t>(send(mine_, request.Data(), request.Length(), MSG_NOSIGNAL));
        return S_OK;
      });
    });
    SetState(csConnected, csConnected);
    return S_OK;
  }
  HRESULT DoCloseStream() override {
    if (stop_) stop_->Set();
    writerThread_.reset();
    stop_.reset();
    if (mine_ >= 0) close(mine_);
    if (peer >= 0) close(peer);
    mine_ = peer = -1;
    return CConnector::DoCloseStream();
  }

 private:
  int mine_ = -1;
  std::shared_ptr<Event> stop_;
};

struct BaseFixture : ::testing::Test {
  std::shared_ptr<TestConnector> connector = std::make_shared<TestConnector>();
  EventHandle cancel = Event::Create(Event::Kind::ManualReset);
  std::shared_ptr<CConnectorStatus> window = std::make_shared<CConnectorStatus>();
  std::uint8_t buffer[64] = {};
  std::uint16_t status = 0;

  void SetUp() override {
    window->Show(0, "", 0, 0);
    connector->SetState(csConfigured, csConfigured);
    ASSERT_EQ(connector->OpenStream(cancel, window), S_OK);
  }
  void Push(std::initializer_list<std::uint16_t> words) {
    for (std::uint16_t w : words) connector->Queue().Push(w);
  }
};

}  // namespace

TEST_F(BaseFixture, ReadsTakeDataSkipEndMarksAndStopAtStatusWords) {
  std::uint32_t count = 10;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 0), TL_S_TIMEOUT);
  EXPECT_EQ(count, 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

  Push({'a', rmEndOfPacket, 'b', 'c'});
  count = 3;
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 0), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "abc");

  Push({'x', 'y', rmParity, 'z'});
  count = 10;
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 1000), TL_S_STATUS);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(status, rmParity);
  count = 10;
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 50), TL_S_TIMEOUT);
  EXPECT_EQ(count, 1u);  // the byte after the mark stays readable
  EXPECT_EQ(buffer[0], 'z');

  count = 0;
  EXPECT_EQ(connector->ReadStream(nullptr, count, &status, 0), S_OK);
  count = 5;
  EXPECT_EQ(connector->ReadStream(nullptr, count, &status, 0), E_POINTER);
}

TEST_F(BaseFixture, PacketReadsEndOnTheirTerminators) {
  const TerminatorDescriptor endOfPacket[] = {{1, nullptr, 0}};
  Push({'p', 'q', rmEndOfPacket, 'r'});
  std::uint32_t count = 10, terminators = 1;
  EXPECT_EQ(connector->ReadStreamPacket(buffer, count, endOfPacket, terminators, &status, 100), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(terminators, 0u);

  const std::uint8_t crlf[] = {'\r', '\n'};
  const TerminatorDescriptor lines[] = {{0, crlf, 2}, {1, nullptr, 0}};
  Push({'\r', '\r', '\n', 's', '\r', '\n'});
  count = 10;
  terminators = 2;
  EXPECT_EQ(connector->ReadStreamPacket(buffer, count, lines, terminators, &status, 100), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), "r\r\r\ns\r\n");
  EXPECT_EQ(terminators, 0u);

  const TerminatorDescriptor none[] = {{0, crlf, 0}};
  count = 10;
  terminators = 1;
  EXPECT_EQ(connector->ReadStreamPacket(buffer, count, none, terminators, &status, 100), HResultFromWin32(232));
}

TEST_F(BaseFixture, TimedReadsWaitForDataAndForTheTimer) {
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Push({'1', '2'});
  });
  std::uint32_t count = 2;
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 5000), S_OK);
  EXPECT_EQ(count, 2u);
  late.join();
  const auto start = std::chrono::steady_clock::now();
  count = 2;
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 60), TL_S_TIMEOUT);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(55));
  EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
  EXPECT_EQ(connector->FlushStream(0), S_OK);
}

TEST_F(BaseFixture, AWriteThatTimesOutBeforeItIsTakenIsNeverWritten) {
  // Opened again with the writer held at its gate.
  ASSERT_EQ(connector->CloseStream(), S_OK);
  connector->gate->Reset();
  ASSERT_EQ(connector->OpenStream(cancel, window), S_OK);
  std::uint32_t count = 5;
  EXPECT_EQ(connector->WriteStream("hello", count, 30), TL_S_TIMEOUT);
  EXPECT_EQ(count, 0u);
  connector->gate->Set();
  count = 3;
  EXPECT_EQ(connector->WriteStream("abc", count, 5000), S_OK);
  EXPECT_EQ(count, 3u);
  char received[16] = {};
  EXPECT_EQ(recv(connector->peer, received, sizeof received, 0), 3);
  EXPECT_STREQ(received, "abc");
  count = 0;
  EXPECT_EQ(connector->WriteStream(nullptr, count, 0), S_OK);
  count = 4;
  EXPECT_EQ(connector->WriteStream(nullptr, count, 0), E_POINTER);
  EXPECT_EQ(count, 0u);
}

TEST_F(BaseFixture, AfterACancelEveryStreamOperationAborts) {
  Push({'a'});
  cancel->Set();
  std::uint32_t count = 1, terminators = 1;
  const TerminatorDescriptor end[] = {{1, nullptr, 0}};
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 0), E_ABORT);
  count = 1;
  EXPECT_EQ(connector->ReadStreamPacket(buffer, count, end, terminators, &status, 0), E_ABORT);
  count = 1;
  EXPECT_EQ(connector->WriteStream("a", count, 0), E_ABORT);
  EXPECT_EQ(connector->Queue().Count(), 1u);  // untouched
}

TEST_F(BaseFixture, StateTypeNameAndNotConnected) {
  char name[8] = {};
  std::uint32_t size = 3;
  EXPECT_EQ(connector->GetConnectorType(name, &size), TL_E_BUFFERTOOSMALL);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(connector->GetConnectorType(name, &size), S_OK);
  EXPECT_STREQ(name, "TCP");
  EXPECT_EQ(connector->GetConnectorType(name, nullptr), E_POINTER);
  EXPECT_EQ(connector->SetState(csNoQueues, csNoQueues), 0u);
  std::uint32_t count = 1;
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 0), E_NOTIMPL);
  EXPECT_EQ(connector->FlushStream(0), E_NOTIMPL);
  connector->SetState(csNoQueues, 0);
  EXPECT_EQ(connector->CloseStream(), S_OK);
  EXPECT_EQ(connector->ReadStream(buffer, count, &status, 0), TL_E_NOTCONNECTED);
  EXPECT_EQ(connector->FlushStream(0), TL_E_NOTCONNECTED);
  EXPECT_EQ(connector->Configure(2, 0), E_INVALIDARG);
  EXPECT_EQ(connector->Configure(0, 0), E_NOTIMPL);
}

TEST_F(BaseFixture, ManyShortWritesAgainstASlowWriterNeverHang) {
  connector->delayMs = 2;
  const int peer = connector->peer;
  std::thread drain([peer] {
    char sink[256];
    while (recv(peer, sink, sizeof sink, 0) > 0) {
    }
  });
  int completed = 0, timedOut = 0;
  for (int i = 0; i < 300; ++i) {
    std::uint32_t count = 8;
    const HRESULT hr = connector->WriteStream("12345678", count, 1 + i % 4);
    ASSERT_TRUE(hr == S_OK || hr == TL_S_TIMEOUT) << std::hex << hr;
    ASSERT_TRUE(count == 0 || count == 8);
    (hr == S_OK ? completed : timedOut)++;
  }
  EXPECT_GT(completed + timedOut, 0);
  // The drain ends before the descriptor it reads is closed.
  shutdown(peer, SHUT_RDWR);
  drain.join();
  connector->CloseStream();
}
