#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "comms/tickline/interfaces.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// The progress window as a model. Other threads reach the dialog's side only
/// through posted messages, which DrainMessages applies on the dialog's
/// thread; the traffic counters are atomic. Without a parent the window is
/// silent: everything succeeds and nothing is shown.
class KORVANE_API CConnectorStatus : public IConnectorStatus {
 public:
  /// Milliseconds of the connection clock (steady_clock by default).
  using Clock = std::function<std::int64_t()>;
  explicit CConnectorStatus(Clock clock = {});
  ~CConnectorStatus() override;

  HRESULT Show(WindowHandle parent, ResText caption, std::uint32_t reserved1, std::uint32_t reserved2) override;
  HRESULT Close() override;
  HRESULT PreTranslateMessage(const void* message) override;
  HRESULT SetConnectorIcon(std::uint32_t icon) override;
  HRESULT SetText(std::uint32_t line, ResText text) override;
  HRESULT Reserved(std::uint32_t value) override;
  HRESULT AddDetail(const char* text) override;
  HRESULT SetCancelEvent(const EventHandle& event) override;
  HRESULT CountTraffic(std::uint32_t kind, std::uint32_t count) override;
  HRESULT SetState(std::uint32_t state) override;
  HRESULT IsCancelled() override;
  HRESULT Cancel() override;
  HRESULT GetCancelEvent(EventHandle& event) override;

  // The dialog's side, on its thread.
  /// Applies the posted messages in order.
  void DrainMessages();
  /// The 50 ms tick: duration, activity and the animation's list and frame.
  void Tick();
  /// The Details button.
  void ToggleDetails() { expanded_ = !expanded_; }
  /// The Cancel button.
  void CancelPressed();

  const std::string& Caption() const { return caption_; }
  const std::string& Line(int line) const { return line == 1 ? line1_ : line2_; }
  const std::deque<std::string>& Details() const { return details_; }
  const std::string& StateText() const { return stateText_; }
  const std::string& DurationText() const { return durationText_; }
  const std::string& ActivityText() const { return activityText_; }
  std::uint32_t Icon() const { return icon_; }
  int AnimationList() const { return animationList_; }
  int Frame() const { return frame_; }
  bool CancelEnabled() const { return cancelEnabled_; }
  bool Expanded() const { return expanded_; }
  /// Messages posted and not yet drained.
  std::size_t PendingMessages() const;
  /// Real text copies still held by pending messages.
  std::size_t PendingTextCopies() const;
  std::uint32_t ReceiveActivity() const { return receiveActivity_; }
  std::uint32_t SendActivity() const { return sendActivity_; }

  /// Duration text of a span in seconds: "h:mm:ss" under a day, else
  /// "d days, h:mm:ss".
  static std::string DurationOf(std::int64_t seconds);

 private:
  enum class Mode { NoDialog, Silent, Dialog };
  struct Message {
    std::uint32_t kind;
    std::uint32_t param = 0;
    std::optional<std::string> text;
  };
  HRESULT Post(Message message);
  void Apply(const Message& message);
  std::int64_t Now() const;

  Clock clock_;
  std::atomic<Mode> mode_{Mode::NoDialog};
  WindowHandle parent_ = 0;
  mutable std::mutex lock_;  // the posted messages and the cancel event
  std::deque<Message> messages_;
  EventHandle cancelEvent_;
  std::atomic<bool> packetMode_{false};
  std::atomic<std::uint32_t> receiveActivity_{0};
  std::atomic<std::uint32_t> sendActivity_{0};
  std::atomic<std::uint32_t> bytesSent_{0};
  std::atomic<std::uint32_t> bytesReceived_{0};

  // The dialog's state, touched on its thread only.
  std::string caption_, line1_, line2_, stateText_, durationText_, activityText_;
  std::deque<std::string> details_;
  std::uint32_t icon_ = 0;
  int animationList_ = 0;
  int frame_ = 0;
  int direction_ = 1;
  bool cancelEnabled_ = false;
  bool expanded_ = false;
  std::int64_t startMs_ = 0;
  std::int64_t stopMs_ = 0;
  bool started_ = false;
  bool stopped_ = false;
};

/// The do-nothing window.
class KORVANE_API CConnectorStatusStub : public IConnectorStatus {
 public:
  HRESULT Show(WindowHandle, ResText, std::uint32_t, std::uint32_t) override { return S_OK; }
  HRESULT Close() override { return S_OK; }
  HRESULT PreTranslateMessage(const void*) override { return S_FALSE; }
  HRESULT SetConnectorIcon(std::uint32_t) override { return S_OK; }
  HRESULT SetText(std::uint32_t, ResText) override { return S_OK; }
  HRESULT Reserved(std::uint32_t) override { return S_OK; }
  HRESULT AddDetail(const char*) override { return S_OK; }
  HRESULT SetCancelEvent(const EventHandle&) override { return S_OK; }
  HRESULT CountTraffic(std::uint32_t, std::uint32_t) override { return S_OK; }
  HRESULT SetState(std::uint32_t) override { return S_OK; }
  HRESULT IsCancelled() override { return S_FALSE; }
  HRESULT Cancel() override { return S_FALSE; }
  HRESULT GetCancelEvent(EventHandle& event) override {
    event.reset();
    return S_OK;
  }
};

}  // namespace korvane::tickline
