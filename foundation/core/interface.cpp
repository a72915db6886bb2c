#include "foundation/core/interface.h"

namespace korvane {

IInterface::~IInterface() = default;

}  // namespace korvane
