#include "foundation/interface.h"

namespace korvane {

IInterface::~IInterface() = default;

}  // namespace korvane
