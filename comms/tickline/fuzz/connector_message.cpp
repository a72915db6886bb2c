// GetConnectorMessage's text and copy with any code and any buffer size: the
// copy never writes past the buffer and the size it reports always fits the
// whole text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "comms/tickline/result_codes.h"
#include "comms/tickline/texts.h"

using namespace korvane;
using namespace korvane::tickline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  std::uint32_t code;
  std::memcpy(&code, data, 4);
  const std::uint32_t given = static_cast<std::uint32_t>(data[4] | (data[5] << 8)) % 5000;
  std::uint32_t needed = 0;
  if (CopyResultText(static_cast<HRESULT>(code), nullptr, &needed) != TL_S_TRUNCATED || needed == 0) std::abort();
  // Exactly the given size, so that the address sanitizer sees any overrun.
  auto buffer = std::make_unique<char[]>(given ? given : 1);
  std::uint32_t sizeInOut = given;
  const HRESULT hr = CopyResultText(static_cast<HRESULT>(code), given ? buffer.get() : nullptr, &sizeInOut);
  if (sizeInOut != needed) std::abort();
  if (given >= needed) {
    if ((hr != S_OK && hr != S_FALSE) || std::strlen(buffer.get()) + 1 != needed) std::abort();
  } else {
    if (hr != TL_S_TRUNCATED) std::abort();
    if (given > 0 && std::strlen(buffer.get()) != given - 1) std::abort();
  }
  return 0;
}
