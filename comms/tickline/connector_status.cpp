#include "comms/tickline/connector_status.h"

#include <chrono>
#include <cstring>
#include <new>

#include "comms/tickline/guarded.h"
#include "comms/tickline/texts.h"
#include "comms/tickline/ui_provider.h"
#include "foundation/core/format.h"
#include "platform/sync/sync.h"

namespace korvane::tickline {

namespace {
enum : std::uint32_t {
  kSetText = 0x464,
  kAddDetail = 0x466,
  kSetIcon = 0x467,
  kShowState = 0x468,
  kCancel = 0x469,
};
constexpr std::size_t kMaxText = 260;
constexpr std::size_t kDetailLines = 16;
constexpr int kLastFrame = 18;

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The text of a string number or a copy of a text (at most 260 bytes, as the
// window reads it).
std::string TextCopy(const char* text) { return std::string(text, strnlen(text, kMaxText)); }
}  // namespace

IConnectorUiProvider::~IConnectorUiProvider() = default;

CConnectorStatus::CConnectorStatus(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadyMs)) {}

CConnectorStatus::~CConnectorStatus() {
  if (mode_ != Mode::NoDialog) Close();
}

std::int64_t CConnectorStatus::Now() const { return clock_(); }

HRESULT CConnectorStatus::Post(Message message) {
  const Mode mode = mode_;
  if (mode == Mode::Silent) return S_OK;
  if (mode == Mode::NoDialog) return E_UNEXPECTED;
  std::lock_guard guard(lock_);
  messages_.push_back(std::move(message));
  return S_OK;
}

HRESULT CConnectorStatus::Show(WindowHandle parent, ResText caption, std::uint32_t, std::uint32_t) {
  return Guarded([&]() -> HRESULT {
    if (mode_ != Mode::NoDialog) return E_UNEXPECTED;
    if (parent == 0) {
      mode_ = Mode::Silent;
      return S_OK;
    }
    auto provider = ConnectorUiProvider();
    if (!provider) return E_INVALIDARG;
    parent_ = parent;
    {
      std::lock_guard guard(lock_);
      cancelEnabled_ = cancelEvent_ != nullptr;
    }
    caption_ = caption.IsId() ? TicklineString(caption.id) : (caption.text ? TextCopy(caption.text) : "");
    expanded_ = false;
    stateText_ = TicklineString(5001);
    mode_ = Mode::Dialog;
    if (!provider->ShowProgressDialog(parent, *this)) {
      mode_ = Mode::NoDialog;
      return E_FAIL;
    }
    return S_OK;
  });
}

HRESULT CConnectorStatus::Close() {
  return Guarded([&]() -> HRESULT {
    const Mode mode = mode_;
    if (mode == Mode::NoDialog) return E_UNEXPECTED;
    mode_ = Mode::NoDialog;
    if (mode == Mode::Silent) return S_OK;
    {
      // Queued texts are dropped; their copies go with them.
      std::lock_guard guard(lock_);
      messages_.clear();
    }
    if (auto provider = ConnectorUiProvider()) provider->CloseProgressDialog(*this);
    return S_OK;
  });
}

HRESULT CConnectorStatus::PreTranslateMessage(const void*) {
  const Mode mode = mode_;
  if (mode == Mode::NoDialog) return E_UNEXPECTED;
  return S_FALSE;
}

HRESULT CConnectorStatus::SetConnectorIcon(std::uint32_t icon) {
  return Guarded([&] { return Post({kSetIcon, icon, std::nullopt}); });
}

HRESULT CConnectorStatus::SetText(std::uint32_t line, ResText text) {
  return Guarded([&]() -> HRESULT {
    if (line > 2) return E_INVALIDARG;
    if (text.IsId()) return Post({kSetText, line | (text.id << 8), std::nullopt});
    if (!text.text) return E_INVALIDARG;
    return Post({kSetText, line, TextCopy(text.text)});
  });
}

HRESULT CConnectorStatus::Reserved(std::uint32_t) {
  const Mode mode = mode_;
  if (mode == Mode::Silent) return S_OK;
  if (mode == Mode::NoDialog) return E_UNEXPECTED;
  return E_NOTIMPL;
}

HRESULT CConnectorStatus::AddDetail(const char* text) {
  return Guarded([&]() -> HRESULT {
    if (!text) return E_POINTER;
    return Post({kAddDetail, 0, TextCopy(text)});
  });
}

HRESULT CConnectorStatus::SetCancelEvent(const EventHandle& event) {
  if (!event) return E_INVALIDARG;
  std::lock_guard guard(lock_);
  cancelEvent_ = event;
  return S_OK;
}

HRESULT CConnectorStatus::CountTraffic(std::uint32_t kind, std::uint32_t count) {
  const Mode mode = mode_;
  if (mode == Mode::NoDialog) return E_UNEXPECTED;
  switch (kind) {
    case 0:
      sendActivity_.fetch_add(1);
      bytesSent_.fetch_add(count);
      return S_OK;
    case 1:
      receiveActivity_.fetch_add(1);
      bytesReceived_.fetch_add(count);
      return S_OK;
    case 2: packetMode_ = true; return S_OK;
    default: return E_INVALIDARG;
  }
}

HRESULT CConnectorStatus::SetState(std::uint32_t state) {
  return Guarded([&] { return Post({kShowState, state, std::nullopt}); });
}

HRESULT CConnectorStatus::IsCancelled() {
  std::lock_guard guard(lock_);
  return cancelEvent_ && cancelEvent_->IsSet() ? S_OK : S_FALSE;
}

HRESULT CConnectorStatus::Cancel() {
  return Guarded([&]() -> HRESULT {
    EventHandle event;
    {
      std::lock_guard guard(lock_);
      event = cancelEvent_;
    }
    if (!event) return E_UNEXPECTED;
    if (mode_ == Mode::Dialog) {
      std::lock_guard guard(lock_);
      messages_.push_back({kCancel, 0, std::nullopt});
      return S_OK;
    }
    event->Set();
    return S_OK;
  });
}

HRESULT CConnectorStatus::GetCancelEvent(EventHandle& event) {
  std::lock_guard guard(lock_);
  event = cancelEvent_;
  return S_OK;
}

std::size_t CConnectorStatus::PendingMessages() const {
  std::lock_guard guard(lock_);
  return messages_.size();
}

std::size_t CConnectorStatus::PendingTextCopies() const {
  std::lock_guard guard(lock_);
  std::size_t copies = 0;
  for (const Message& m : messages_) copies += m.text.has_value();
  return copies;
}

void CConnectorStatus::DrainMessages() {
  for (;;) {
    Message message;
    {
      std::lock_guard guard(lock_);
      if (messages_.empty()) return;
      message = std::move(messages_.front());
      messages_.pop_front();
    }
    Apply(message);
  }
}

void CConnectorStatus::Apply(const Message& message) {
  switch (message.kind) {
    case kSetText: {
      const std::uint32_t line = message.param & 0xFF;
      const std::string text = message.text ? *message.text : TicklineString(message.param >> 8);
      (line == 0 ? caption_ : line == 1 ? line1_ : line2_) = text;
      break;
    }
    case kAddDetail:
      if (details_.size() >= kDetailLines) details_.pop_front();
      details_.push_back(*message.text);
      break;
    case kSetIcon: icon_ = message.param; break;
    case kShowState: {
      static constexpr std::uint32_t kStateTexts[] = {5001, 5002, 5003, 5004, 5001};
      if (message.param > 4) break;
      stateText_ = TicklineString(kStateTexts[message.param]);
      if (message.param == 1) {
        startMs_ = Now();
        started_ = true;
        stopped_ = false;
      } else if ((message.param == 0 || message.param == 4) && started_ && !stopped_) {
        stopMs_ = Now();
        stopped_ = true;
      }
      break;
    }
    case kCancel: CancelPressed(); break;
    default: break;
  }
}

void CConnectorStatus::CancelPressed() {
  {
    std::lock_guard guard(lock_);
    if (cancelEvent_) cancelEvent_->Set();
  }
  cancelEnabled_ = false;
}

std::string CConnectorStatus::DurationOf(std::int64_t seconds) {
  const std::int64_t days = seconds / 86400;
  const int rest = static_cast<int>(seconds % 86400);
  const int h = rest / 3600, m = rest / 60 % 60, s = rest % 60;
  if (days == 0) {
    // String 5008 names its hours "%1:d": they are shown as a plain number.
    std::string pattern = TicklineString(5008);
    if (pattern.rfind("%1:d", 0) == 0) pattern.replace(0, 4, "%d");
    return Format(pattern.c_str(), h, m, s);
  }
  return Format(TicklineString(5007).c_str(), static_cast<int>(days), h, m, s);
}

void CConnectorStatus::Tick() {
  if (started_) durationText_ = DurationOf(((stopped_ ? stopMs_ : Now()) - startMs_) / 1000);
  activityText_ = Format(TicklineString(packetMode_ ? 5005 : 5006).c_str(), static_cast<int>(bytesSent_.load()),
                         static_cast<int>(bytesReceived_.load()));
  const bool received = receiveActivity_.exchange(0) != 0;
  const bool sent = sendActivity_.exchange(0) != 0;
  animationList_ = (received ? 2 : 0) + (sent ? 1 : 0);
  frame_ += direction_;
  if (frame_ >= kLastFrame) direction_ = -1;
  if (frame_ <= 0) direction_ = 1;
}

}  // namespace korvane::tickline
