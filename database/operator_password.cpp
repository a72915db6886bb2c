#include "database/operator_password.h"

#include "foundation/text/text.h"

namespace korvane {

std::string MakeOperatorPasswordDigest(std::string_view password, int iterations) {
  return MakePasswordDigest(AsciiUpperCase(password), iterations);
}

bool VerifyOperatorPassword(std::string_view password, std::string_view storedDigest) noexcept {
  try {
    return VerifyPasswordDigest(AsciiUpperCase(password), storedDigest);
  } catch (...) {
    return false;
  }
}

}  // namespace korvane
