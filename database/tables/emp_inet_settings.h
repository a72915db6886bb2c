#pragma once
// The installation settings (environment variables) of the employees'
// self-service access rows. Neither has a value in the program.

namespace korvane {

/// The PIN a new access row starts with (one digit); never traced.
inline constexpr const char* kDefaultEmployeePinSetting = "KORVANE_DEFAULT_EMPLOYEE_PIN";
/// The address a new access row holds to say that no e-mail address was given.
inline constexpr const char* kNoEmailPlaceholderSetting = "KORVANE_NO_EMAIL_PLACEHOLDER";

}  // namespace korvane
