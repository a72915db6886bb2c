#pragma once
// Symbols are hidden by default; KORVANE_API marks what a library exports.
// Exception classes are always exported so that a throw in one library is
// caught by type in another.
#define KORVANE_API __attribute__((visibility("default")))
