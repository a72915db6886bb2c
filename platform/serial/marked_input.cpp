#include "platform/serial/marked_input.h"

namespace korvane::win {

std::size_t MarkedInputDecoder::Decode(const std::uint8_t* data, std::size_t size, bool breaksCounted,
                                       std::vector<std::uint8_t>& out) {
  std::size_t marked = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t c = data[i];
    switch (state_) {
      case 0:
        if (c == 0xFF) state_ = 1;
        else out.push_back(c);
        break;
      case 1:
        if (c == 0xFF) {
          out.push_back(0xFF);
          state_ = 0;
        } else if (c == 0x00) {
          state_ = 2;
        } else {
          // Not a mark after all: keep both bytes.
          out.push_back(0xFF);
          out.push_back(c);
          state_ = 0;
        }
        break;
      default:
        ++marked;
        if (!(breaksCounted && c == 0)) out.push_back(c);
        state_ = 0;
        break;
    }
  }
  return marked;
}

}  // namespace korvane::win
