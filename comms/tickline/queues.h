#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "comms/tickline/interfaces.h"
#include "foundation/core/api.h"

namespace korvane::tickline {

/// Marks of the receive queue (the high byte of a word; the low byte is 0).
enum : std::uint16_t {
  rmRxOverflow = 0x0100,
  rmOverrun = 0x0200,
  rmParity = 0x0300,
  rmFraming = 0x0400,
  rmBreak = 0x0500,
  rmTxFull = 0x0600,
  rmPrinterTimeout = 0x0700,
  rmIOError = 0x0800,
  rmDeviceNotSelected = 0x0900,
  rmLineDropped = 0x0A00,
  rmOutOfPaper = 0x1000,
  rmModeError = 0x1100,
  rmEndOfPacket = 0x1200,
};

/// The marks of a port's communication-error flags (CE_*), in order; CE_MODE
/// alone gives only rmModeError.
KORVANE_API std::vector<std::uint16_t> MarksOfCommErrors(std::uint32_t errors);

/// A locked ring of received words with one slot kept free. A full queue drops
/// words and reports the loss in-band: one rmOverrun behind the words still
/// queued, at the next pop.
class KORVANE_API CQueue {
 public:
  CQueue();
  ~CQueue();
  HRESULT Initialize(std::uint32_t size);
  HRESULT Push(std::uint16_t word);
  HRESULT PushBytes(const std::uint8_t* bytes, std::uint32_t count);
  HRESULT Pop(std::uint16_t& word);
  HRESULT Clear();
  HRESULT Lock();
  HRESULT Unlock();
  /// Words held.
  std::uint32_t Count() const;
  /// Slots still free (the stream transports read no more than this).
  std::uint32_t Room() const;
  /// Set while the queue holds a word.
  const win::Event& DataEvent() const { return *dataEvent_; }
  /// Set while the queue has room (the stream transports wait on it).
  const win::Event& RoomEvent() const { return *roomEvent_; }

 private:
  HRESULT PushLocked(std::uint16_t word);
  mutable std::recursive_mutex lock_;
  std::shared_ptr<win::Event> dataEvent_;
  std::shared_ptr<win::Event> roomEvent_;
  std::vector<std::uint16_t> buffer_;
  std::uint32_t capacity_ = 0;
  std::uint32_t tail_ = 0;
  std::uint32_t head_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t overflows_ = 0;
};

/// One write request. Both the caller of WriteStream and the writer hold it,
/// so whichever lets go last frees it.
class KORVANE_API CConnectorWrite {
 public:
  CConnectorWrite(const void* data, std::uint32_t length);
  ~CConnectorWrite();
  void Lock() { lock_.lock(); }
  void Unlock() { lock_.unlock(); }
  /// Marks the request taken; answers false when the caller had given up.
  void MarkTaken() { taken_ = true; }
  bool Taken() const { return taken_; }
  const std::uint8_t* Data() const { return data_.data(); }
  std::uint32_t Length() const { return static_cast<std::uint32_t>(data_.size()); }
  void SetResult(std::uint32_t written, HRESULT result) {
    written_ = written;
    result_ = result;
  }
  std::uint32_t Written() const { return written_; }
  HRESULT Result() const { return result_; }
  void SignalCancel();
  void SignalDone();
  const win::Event& CancelEvent() const { return *cancelEvent_; }
  const win::Event& DoneEvent() const { return *doneEvent_; }

 private:
  std::mutex lock_;
  bool taken_ = false;
  std::vector<std::uint8_t> data_;
  std::uint32_t written_ = 0;
  HRESULT result_ = S_OK;
  std::shared_ptr<win::Event> cancelEvent_;
  std::shared_ptr<win::Event> doneEvent_;
};

/// A locked FIFO of write requests; NotEmptyEvent is set while it holds one.
class KORVANE_API CClassQueue {
 public:
  CClassQueue();
  ~CClassQueue();
  void Push(std::shared_ptr<CConnectorWrite> item);
  bool Pop(std::shared_ptr<CConnectorWrite>& item);
  const win::Event& NotEmptyEvent() const { return *notEmpty_; }

 private:
  std::mutex lock_;
  std::shared_ptr<win::Event> notEmpty_;
  std::deque<std::shared_ptr<CConnectorWrite>> items_;
};

/// One terminator and its match position.
class CTerminator {
 public:
  explicit CTerminator(const TerminatorDescriptor& descriptor) : descriptor_(descriptor) {}
  bool Match(std::uint16_t word);

 private:
  TerminatorDescriptor descriptor_;
  std::uint32_t position_ = 0;
};

/// The terminators of one packet read.
class KORVANE_API CTerminators {
 public:
  /// A Win32 code: 87 no descriptors, 232 none kept, 14 out of memory, 0.
  std::uint32_t Initialize(const TerminatorDescriptor* descriptors, std::uint32_t count);
  /// The index of the first terminator that the word completes, or -1.
  int Check(std::uint16_t word);

 private:
  std::vector<CTerminator> terminators_;
};

/// What taking one received word did to a read.
enum class WordTaken { Taken, Status, Done };

/// ReadStream's rule: a data byte is stored (Done once the buffer is full),
/// an end-of-packet mark is skipped, any other mark is the status that ends
/// the read.
KORVANE_API WordTaken TakeStreamWord(std::uint16_t word, std::uint8_t* buffer, std::uint32_t requested,
                                     std::uint32_t& stored, std::uint16_t* status);
/// ReadStreamPacket's rule: data is stored and offered to the terminators, an
/// end-of-packet mark only offered; a match stores its index in matched and
/// ends the read, as does a full buffer.
KORVANE_API WordTaken TakePacketWord(std::uint16_t word, std::uint8_t* buffer, std::uint32_t requested,
                                     std::uint32_t& stored, CTerminators& terminators, std::uint16_t* status,
                                     std::uint32_t& matched);

}  // namespace korvane::tickline
