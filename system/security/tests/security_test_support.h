#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "system/security/security_errors.h"

namespace korvane::testing {

/// Runs the call and checks that it raises the family's exception of type E
/// with the code.
template <typename E = ESecurity>
void ExpectSecurityError(const std::function<void()>& call, std::uint32_t code) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected code " << code;
  } catch (const E& error) {
    EXPECT_EQ(error.ErrorCode(), code);
  }
}

}  // namespace korvane::testing
