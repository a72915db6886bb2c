#pragma once
#include <cstdint>
#include <string>

#include "foundation/core/api.h"

namespace korvane {

/// Launch flags: the verb in the low 16 bits (0 "Open", 1 "Print", 2 "PrintTo").
inline constexpr std::uint32_t kLaunchOpen = 0, kLaunchPrint = 1, kLaunchPrintTo = 2;
/// Accepted for callers that pass them; they have no effect here.
inline constexpr std::uint32_t kLaunchNoDocumentClass = 1u << 29, kLaunchNoErrorDialogs = 1u << 30;
/// The report file is temporary: the viewer gets "-t" and removes it.
inline constexpr std::uint32_t kLaunchTemporary = 1u << 31;

/// Starts the report viewer (z85viewer) on fileName without waiting for it
/// and without leaving a zombie. The viewer is found by absolute path: next to
/// the program, next to this library, then the install directory; never
/// through PATH or the current directory. Its arguments are the verb, the
/// file name and the verb's parameters as separate arguments, with no shell
/// and no expansion: "Open"/"Print" [-t]; "PrintTo" PRINTER "Unused"
/// ("Unused" | "-t"). False with errno set on failure: EINVAL for an unknown
/// verb or "PrintTo" without a printer, else the spawn's error. Never throws.
KORVANE_API bool LaunchViewer(void* ownerWindow, std::uint32_t flags, const char* fileName, const char* printerName);

/// The viewer program LaunchViewer runs; tests put a recorder in its place.
/// An empty path restores the lookup.
KORVANE_API void SetViewerProgram(std::string path);
/// The path LaunchViewer would run now.
KORVANE_API std::string ViewerProgram();

}  // namespace korvane
