#include "settings/registry_errors.h"

#include <new>
#include <string>

#include "foundation/core/trace.h"

namespace korvane {

EDataRegistry::EDataRegistry(std::uint32_t code) : Exception("EDataRegistry"), code_(code) {}
EDataRegistry::~EDataRegistry() = default;

std::uint32_t CurrentExceptionCode() noexcept {
  try {
    throw;
  } catch (const EDataRegistry& e) {
    return e.Code();
  } catch (const std::bad_alloc&) {
    return HDERR_OUT_OF_MEMORY;
  } catch (...) {
    return HDERR_UNEXPECTED;
  }
}

void TraceCurrentException(std::string_view label) noexcept {
  try {
    if (!TraceEnabled()) return;
    std::string line(label);
    line += ": ";
    line += CurrentExceptionMessage();
    DebugOut(line);
  } catch (...) {
    // Tracing must never turn a handled failure into a new one.
  }
}

}  // namespace korvane
