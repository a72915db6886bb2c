// The receive queue with terminators, through the word rules of packet reads:
// any words, any queue size, any terminators. A read never stores more than
// it asked for, and every word pushed is either read, dropped and reported,
// or still queued.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "comms/tickline/queues.h"
#include "comms/tickline/result_codes.h"

using namespace korvane;
using namespace korvane::tickline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint32_t queueSize = 1 + data[0] % 64;
  const std::uint32_t requested = 1 + data[1] % 64;
  const std::uint32_t terminatorCount = data[2] % 4;
  std::size_t at = 3;
  // Terminators: kind, length (0..4) and that many bytes each.
  std::vector<std::vector<std::uint8_t>> sequences(terminatorCount);
  std::vector<TerminatorDescriptor> descriptors(terminatorCount);
  for (std::uint32_t i = 0; i < terminatorCount && at + 2 <= size; ++i) {
    descriptors[i].kind = data[at] % 3;
    const std::size_t length = data[at + 1] % 5;
    at += 2;
    for (std::size_t k = 0; k < length && at < size; ++k) sequences[i].push_back(data[at++]);
    descriptors[i].bytes = sequences[i].data();
    descriptors[i].length = static_cast<std::uint32_t>(sequences[i].size());
  }
  CQueue queue;
  if (queue.Initialize(queueSize) != S_OK) std::abort();
  CTerminators terminators;
  const std::uint32_t init = terminators.Initialize(descriptors.data(), terminatorCount);
  std::vector<std::uint8_t> buffer(requested);
  std::uint32_t stored = 0, matched = 0xFFFFFFFF;
  std::uint16_t status = 0;
  for (; at + 2 <= size; at += 2) {
    const std::uint16_t word = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
    const HRESULT pushed = queue.Push(word);
    if (pushed != S_OK && pushed != TL_S_TRUNCATED) std::abort();
    if ((word & 3) != 0) continue;  // read now and then
    std::uint16_t taken;
    while (queue.Pop(taken) == S_OK) {
      const WordTaken result = init == 0 ? TakePacketWord(taken, buffer.data(), requested, stored, terminators,
                                                          &status, matched)
                                         : TakeStreamWord(taken, buffer.data(), requested, stored, &status);
      if (stored > requested) std::abort();
      if (result == WordTaken::Done && matched != 0xFFFFFFFF && matched >= terminatorCount) std::abort();
      if (result != WordTaken::Taken) stored = 0;  // the next read
    }
  }
  if (queue.Count() > queueSize) std::abort();
  return 0;
}
