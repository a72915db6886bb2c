#pragma once
#include <string>
#include <string_view>

#include "foundation/core/api.h"

namespace korvane {

/// The per-user private directory for temporary files that carry names and
/// pay data: "korvane-<uid>" under $TMPDIR (else /tmp), made with mode 0700.
/// An existing one must be a real directory owned by the user; its mode is
/// put back to 0700. Throws EInOutError (with errno) otherwise.
KORVANE_API std::string PrivateTempDirectory();

/// Creates prefix + six random characters + suffix in the private directory
/// with mkstemp (mode 0600), sets path and answers the open descriptor, which
/// the caller closes. Throws EInOutError on failure.
KORVANE_API int CreatePrivateTempFile(std::string_view prefix, std::string_view suffix, std::string& path);

}  // namespace korvane
