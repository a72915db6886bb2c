// The serial line-error decoding: chunks split anywhere, with counters that
// may lie (go back, jump, stay). Splitting must never change the data, and
// nothing may come out that did not go in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/serial/serial_port.h"

using namespace korvane::win;

namespace {

struct ScriptedDevice : IPortDevice {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  ScriptedDevice(const std::uint8_t* d, std::size_t s) : data(d), size(s) {}
  int Descriptor() const override { return -1; }
  int GetLine(LineSettings&) override { return 0; }
  int SetLine(const LineSettings&) override { return 0; }
  int SetModemLines(std::uint32_t, std::uint32_t) override { return 0; }
  int GetModemLines(std::uint32_t& lines) override { return lines = 0, 0; }
  int SetRs485(bool) override { return 0; }
  // Each chunk: a length byte, five lying counter bytes, then the bytes.
  std::uint8_t header[6] = {};
  int GetCounters(LineCounters& c) override {
    c = {header[1], header[2], header[3], header[4], header[5]};
    return 0;
  }
  long Read(void* buffer, std::size_t want) override {
    if (at + 6 > size) return 0;
    std::memcpy(header, data + at, 6);
    at += 6;
    std::size_t n = header[0];
    if (n > size - at) n = size - at;
    if (n > want) n = want;
    std::memcpy(buffer, data + at, n);
    at += n;
    return static_cast<long>(n);
  }
  long Write(const void*, std::size_t n) override { return static_cast<long>(n); }
  int Flush(int) override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The same bytes decoded in one piece and split at every chunk boundary.
  std::vector<std::uint8_t> whole, split, out;
  MarkedInputDecoder one, many;
  const std::size_t marked = one.Decode(data, size, false, whole);
  std::size_t markedSplit = 0;
  for (std::size_t at = 0; at < size;) {
    const std::size_t n = 1 + data[at] % 7;
    const std::size_t take = n < size - at ? n : size - at;
    markedSplit += many.Decode(data + at, take, false, split);
    at += take;
  }
  if (whole != split || marked != markedSplit || whole.size() > size) std::abort();

  // Through the port, with whatever the counters claim.
  std::unique_ptr<SerialPort> port;
  SetPortDeviceOpener([&](const std::string&, std::unique_ptr<IPortDevice>& device) {
    device = std::make_unique<ScriptedDevice>(data, size);
    return 0u;
  });
  if (SerialPort::Open("COM1", port) != 0) std::abort();
  std::uint32_t errors = 0;
  std::size_t total = 0;
  for (int batches = 0; batches < 1000; ++batches) {
    const long n = port->ReadBatch(64, out, errors);
    if (n <= 0) break;
    if (out.size() > static_cast<std::size_t>(n) + 1 || (errors & ~0x1Fu)) std::abort();
    total += out.size();
  }
  if (total > size) std::abort();
  SetPortDeviceOpener(nullptr);
  return 0;
}
