#pragma once
// Operations of the system object that hand work to an object a later part of
// the system builds raise "<operation> is not built yet" until it exists.
#include "foundation/core/exception.h"
#include "foundation/core/format.h"

namespace korvane {

[[noreturn]] inline void RaiseNotBuilt(const char* operation) { RaiseFormat("%s is not built yet", operation); }

}  // namespace korvane
