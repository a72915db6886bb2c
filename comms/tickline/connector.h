#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "comms/tickline/interfaces.h"
#include "comms/tickline/timer_queue.h"
#include "foundation/core/api.h"

namespace korvane::win {
class Thread;
class SerialPort;
}

namespace korvane::tickline {

class CQueue;
class CClassQueue;
class CConnectorWrite;
class ConfigurationPages;
enum class WordTaken;

/// Bits of a connector's state word.
enum : std::uint32_t {
  csConfigured = 0x01,
  csConnected = 0x02,
  csPacketMode = 0x04,
  csLineDropped = 0x08,
  csNoQueues = 0x10,
  csNoTimer = 0x20,
};

/// Size of the receive ring in words.
inline constexpr std::uint32_t kReceiveQueueWords = 8192;

/// What every connector shares: the settings round trip, the session's cancel
/// event and window, the receive and write queues, the read timer and the
/// stream operations. A transport adds its settings, its pages, opening and
/// closing, and the bodies of its writer and reader threads.
///
/// All timed reads share one read timer: reads from two threads at once are
/// not supported.
class KORVANE_API CConnector : public IConnector, public ISupportErrorInfo {
 public:
  CConnector();
  ~CConnector() override;

  // IConnector: each call is guarded and dispatches to the operations below;
  // a connector that passes its stream on (dial-up) overrides the stream calls.
  HRESULT SetConfiguration(const Bag& bag) final;
  HRESULT GetConfiguration(const Bag& bag) final;
  HRESULT Configure(std::uint32_t kind, WindowHandle parent) final;
  HRESULT OpenStream(const EventHandle& cancelEvent, const std::shared_ptr<IConnectorProgressWindow>& window) final;
  HRESULT WriteStream(const void* buffer, std::uint32_t& count, std::uint32_t timeoutMs) override;
  HRESULT ReadStream(void* buffer, std::uint32_t& count, std::uint16_t* status, std::uint32_t timeoutMs) override;
  HRESULT ReadStreamPacket(void* buffer, std::uint32_t& count, const TerminatorDescriptor* terminators,
                           std::uint32_t& terminatorCount, std::uint16_t* status, std::uint32_t timeoutMs) override;
  HRESULT FlushStream(std::uint32_t reserved) override;
  HRESULT CloseStream() final;
  HRESULT GetConnectorType(char* buffer, std::uint32_t* size) final;
  HRESULT InterfaceSupportsErrorInfo(const Guid&) final { return S_OK; }

  std::uint32_t TestState(std::uint32_t mask) const { return state_.load() & mask; }
  /// Replaces the masked bits by the value's; answers the old masked bits.
  std::uint32_t SetState(std::uint32_t mask, std::uint32_t value);

  /// The clock of the read timer's queue (tests).
  void SetTimerClock(TimerClock clock) { timerClock_ = std::move(clock); }

 protected:
  virtual HRESULT ConfigureProperties(WindowHandle parent);
  virtual HRESULT ConfigureWizard(WindowHandle parent);
  virtual HRESULT DoSetConfiguration(const Bag& bag);
  virtual HRESULT DoGetConfiguration(const Bag& bag);
  virtual HRESULT DoOpenStream(const EventHandle& cancelEvent,
                               const std::shared_ptr<IConnectorProgressWindow>& window);
  virtual HRESULT DoCloseStream();
  virtual const char* GetTypeName() const = 0;

  /// Shows the pages through the UI provider: E_NOTIMPL without one.
  HRESULT ShowPages(std::uint32_t kind, WindowHandle parent, ConfigurationPages& pages);

  /// Starts a worker and waits until it has started or ended: null when it
  /// ended first. The body receives the started event to set.
  static std::shared_ptr<win::Thread> StartWorkerThread(std::function<void(win::Event& started)> body);

  /// Starts the writer and the reader of an opened transport and marks the
  /// stream connected; a failure (hr, or a thread that ended before it
  /// started) closes the stream and is answered.
  HRESULT StartTransportThreads(HRESULT hr, std::function<void(win::Event&)> writer,
                                std::function<void(win::Event&)> reader);
  /// Waits until the receive queue has room: false when the stop or the
  /// cancel event ends the wait.
  bool WaitForRoom(const win::Event& stopEvent);
  /// Queues a mark once there is room (a refused push would count as a loss).
  bool PushMark(std::uint16_t mark, const win::Event& stopEvent);
  /// A reader's loop over a serial port: takes what the queue has room for,
  /// queues the bytes and the marks of the port's error flags, and returns
  /// when stopped or cancelled (false) or when the port failed (true).
  bool PumpSerialPort(win::SerialPort& port, const win::Event& stopEvent, std::uint32_t bufferSize,
                      std::vector<std::uint16_t> (*marks)(std::uint32_t errors));

  /// The writer's contract: takes requests until the stop event, skips those
  /// the caller gave up on, writes the rest through write (which answers the
  /// result and sets the count written, giving up on the request's cancel
  /// event and the stop event), and always finishes a taken request.
  void RunWriter(const win::Event& stopEvent,
                 const std::function<HRESULT(const CConnectorWrite&, std::uint32_t& written)>& write);

  /// The window as the bag's last error: a facility-7 result, or E_FAIL.
  static HRESULT BagError(const Bag& bag);

  std::shared_ptr<IConnectorProgressWindow> window_;
  EventHandle cancelEvent_;
  std::unique_ptr<CQueue> receiveQueue_;
  std::unique_ptr<CClassQueue> writeQueue_;
  std::shared_ptr<win::Thread> writerThread_;
  std::shared_ptr<win::Thread> readerThread_;

 private:
  HRESULT EntryCheck(bool flush) const;
  HRESULT TimedRead(std::uint32_t timeoutMs, const std::function<WordTaken(std::uint16_t)>& takeWord);
  std::atomic<std::uint32_t> state_{0};
  TimerQueueHandle timerQueue_ = kNoTimerQueue;
  std::uint32_t readTimer_ = kNoTimer;
  EventHandle readTimerEvent_;
  TimerClock timerClock_;
};

/// The connector without a transport: it opens, reports itself connected and
/// has no stream.
class KORVANE_API CNullConnector : public CConnector {
 public:
  ~CNullConnector() override;

 protected:
  HRESULT ConfigureProperties(WindowHandle parent) override;
  HRESULT ConfigureWizard(WindowHandle parent) override;
  HRESULT DoSetConfiguration(const Bag& bag) override;
  HRESULT DoOpenStream(const EventHandle& cancelEvent,
                       const std::shared_ptr<IConnectorProgressWindow>& window) override;
  HRESULT DoCloseStream() override;
  const char* GetTypeName() const override { return "NULL"; }
};

}  // namespace korvane::tickline
