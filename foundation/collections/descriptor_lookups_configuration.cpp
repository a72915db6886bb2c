#include "foundation/collections/descriptor_lookups_configuration.h"

namespace korvane {

std::string ReaderDefaultDecodeCode(std::int32_t technology) {
  const std::int32_t decode = ReaderTechnologyDefaultDecode(technology);
  switch (technology) {
    case 1: return BarcodeDecodeCode(decode);
    case 2: return MagneticDecodeCode(decode);
    case 3: return WiegandDecodeCode(decode);
    default: return {};
  }
}

}  // namespace korvane
