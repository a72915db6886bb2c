#include "comms/tickline/queues.h"

#include <cstring>
#include <new>

#include "comms/tickline/result_codes.h"
#include "platform/sync/sync.h"

namespace korvane::tickline {

using win::Event;

std::vector<std::uint16_t> MarksOfCommErrors(std::uint32_t errors) {
  static constexpr std::pair<std::uint32_t, std::uint16_t> kMarks[] = {
      {0x0001, rmRxOverflow}, {0x0002, rmOverrun}, {0x0004, rmParity},  {0x0008, rmFraming},
      {0x0010, rmBreak},      {0x0100, rmTxFull},  {0x0200, rmPrinterTimeout}, {0x0400, rmIOError},
      {0x0800, rmDeviceNotSelected}, {0x1000, rmOutOfPaper}};
  constexpr std::uint32_t kModeError = 0x8000;
  if (errors == kModeError) return {rmModeError};
  std::vector<std::uint16_t> marks;
  for (auto [flag, mark] : kMarks)
    if (errors & flag) marks.push_back(mark);
  return marks;
}

CQueue::CQueue()
    : dataEvent_(Event::Create(Event::Kind::ManualReset)), roomEvent_(Event::Create(Event::Kind::ManualReset)) {}
CQueue::~CQueue() = default;

HRESULT CQueue::Initialize(std::uint32_t size) {
  std::lock_guard guard(lock_);
  if (capacity_ != 0) return E_ACCESSDENIED;
  if (size == 0) return E_INVALIDARG;
  try {
    buffer_.assign(static_cast<std::size_t>(size) + 1, 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  capacity_ = size + 1;
  roomEvent_->Set();
  return S_OK;
}

HRESULT CQueue::PushLocked(std::uint16_t word) {
  if (capacity_ == 0) return E_UNEXPECTED;
  if ((tail_ + 1) % capacity_ == head_) {
    ++overflows_;
    return TL_S_TRUNCATED;
  }
  buffer_[tail_] = word;
  tail_ = (tail_ + 1) % capacity_;
  if (count_++ == 0) dataEvent_->Set();
  if ((tail_ + 1) % capacity_ == head_) roomEvent_->Reset();
  return S_OK;
}

HRESULT CQueue::Push(std::uint16_t word) {
  std::lock_guard guard(lock_);
  return PushLocked(word);
}

HRESULT CQueue::PushBytes(const std::uint8_t* bytes, std::uint32_t count) {
  if (count == 0) return S_OK;
  std::lock_guard guard(lock_);
  for (std::uint32_t i = 0; i < count; ++i) {
    const HRESULT hr = PushLocked(bytes[i]);
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

HRESULT CQueue::Pop(std::uint16_t& word) {
  std::lock_guard guard(lock_);
  if (capacity_ == 0 || head_ == tail_) return TL_S_EMPTY;
  const bool wasFull = (tail_ + 1) % capacity_ == head_;
  word = buffer_[head_];
  head_ = (head_ + 1) % capacity_;
  if (--count_ == 0) dataEvent_->Reset();
  if (wasFull) roomEvent_->Set();  // only on the change: pops are the hot path
  if (overflows_ > 0) {
    PushLocked(rmOverrun);
    overflows_ = 0;
  }
  return S_OK;
}

HRESULT CQueue::Clear() {
  std::lock_guard guard(lock_);
  head_ = tail_;
  count_ = 0;
  dataEvent_->Reset();
  if (capacity_) roomEvent_->Set();
  return S_OK;
}

HRESULT CQueue::Lock() {
  lock_.lock();
  return S_OK;
}

HRESULT CQueue::Unlock() {
  lock_.unlock();
  return S_OK;
}

std::uint32_t CQueue::Count() const {
  std::lock_guard guard(lock_);
  return count_;
}

std::uint32_t CQueue::Room() const {
  std::lock_guard guard(lock_);
  return capacity_ == 0 ? 0 : capacity_ - 1 - count_;
}

CConnectorWrite::CConnectorWrite(const void* data, std::uint32_t length)
    : data_(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + length),
      cancelEvent_(Event::Create(Event::Kind::ManualReset)),
      doneEvent_(Event::Create(Event::Kind::ManualReset)) {}
CConnectorWrite::~CConnectorWrite() = default;
void CConnectorWrite::SignalCancel() { cancelEvent_->Set(); }
void CConnectorWrite::SignalDone() { doneEvent_->Set(); }

CClassQueue::CClassQueue() : notEmpty_(Event::Create(Event::Kind::ManualReset)) {}
CClassQueue::~CClassQueue() = default;

void CClassQueue::Push(std::shared_ptr<CConnectorWrite> item) {
  std::lock_guard guard(lock_);
  items_.push_back(std::move(item));
  if (items_.size() == 1) notEmpty_->Set();
}

bool CClassQueue::Pop(std::shared_ptr<CConnectorWrite>& item) {
  item.reset();
  std::lock_guard guard(lock_);
  if (items_.empty()) return false;
  item = std::move(items_.front());
  items_.pop_front();
  if (items_.empty()) notEmpty_->Reset();
  return true;
}

bool CTerminator::Match(std::uint16_t word) {
  switch (descriptor_.kind) {
    case 0: {
      if (word & 0xFF00) return false;
      // A differing byte resets the match and is not tried as a new start:
      // framings that double their escape byte rely on this.
      if (static_cast<std::uint8_t>(word) != descriptor_.bytes[position_]) {
        position_ = 0;
        return false;
      }
      if (++position_ < descriptor_.length) return false;
      position_ = 0;
      return true;
    }
    case 1: return (word & 0xFF00) == rmEndOfPacket;
    default: return false;
  }
}

std::uint32_t CTerminators::Initialize(const TerminatorDescriptor* descriptors, std::uint32_t count) {
  if (count == 0 || descriptors == nullptr) return win::ERROR_INVALID_PARAMETER;
  try {
    terminators_.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      const TerminatorDescriptor& d = descriptors[i];
      if (d.kind == 0 && (d.length == 0 || d.bytes == nullptr)) continue;
      terminators_.emplace_back(d);
    }
  } catch (const std::bad_alloc&) {
    return win::ERROR_OUTOFMEMORY;
  }
  return terminators_.empty() ? win::ERROR_NO_DATA : 0;
}

int CTerminators::Check(std::uint16_t word) {
  for (std::size_t i = 0; i < terminators_.size(); ++i)
    if (terminators_[i].Match(word)) return static_cast<int>(i);
  return -1;
}

WordTaken TakeStreamWord(std::uint16_t word, std::uint8_t* buffer, std::uint32_t requested, std::uint32_t& stored,
                         std::uint16_t* status) {
  const std::uint16_t mark = word & 0xFF00;
  if (mark == 0) {
    buffer[stored++] = static_cast<std::uint8_t>(word);
    return stored >= requested ? WordTaken::Done : WordTaken::Taken;
  }
  if (mark == rmEndOfPacket) return WordTaken::Taken;
  if (status) *status = word;
  return WordTaken::Status;
}

WordTaken TakePacketWord(std::uint16_t word, std::uint8_t* buffer, std::uint32_t requested, std::uint32_t& stored,
                         CTerminators& terminators, std::uint16_t* status, std::uint32_t& matched) {
  const std::uint16_t mark = word & 0xFF00;
  if (mark == 0) {
    buffer[stored++] = static_cast<std::uint8_t>(word);
  } else if (mark != rmEndOfPacket) {
    if (status) *status = word;
    return WordTaken::Status;
  }
  const int index = terminators.Check(word);
  if (index >= 0) {
    matched = static_cast<std::uint32_t>(index);
    return WordTaken::Done;
  }
  return stored >= requested ? WordTaken::Done : WordTaken::Taken;
}

}  // namespace korvane::tickline
