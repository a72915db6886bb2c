#pragma once
#include <string>
#include <vector>

#include "components/core/ui_ground.h"
#include "foundation/core/api.h"

// The text side of the small controls: the colour combo's table, the file
// dialogs' filter and name lists, and the up-down control's number text.

namespace korvane::components {

/// The colour combo's entries ("Name|$value"), in table order.
KORVANE_API int ColorEntryCount();
KORVANE_API std::string ColorEntry(int index);
/// Splits an entry at the first "|": the name before it and the colour after
/// it ("$" hexadecimal or decimal). Without "|" the name is empty and the
/// colour is left as it was.
KORVANE_API void GetColorInfo(const std::string& entry, std::string& name, TColor& color);

/// The dialog's name filters of "desc|pattern|desc|pattern": "desc (p1 p2)"
/// for each pair (patterns separated by ";" in the text); empty stays empty.
KORVANE_API std::vector<std::string> FilterToNameFilters(const std::string& filter);
/// The filter in the platform dialog's form: "|" as NUL, ending with two NULs.
KORVANE_API std::string GetFilterString(const std::string& filter);
/// A returned name list: a directory and names (separator between), or one
/// full name alone. Names that are absolute stay as they are.
KORVANE_API std::vector<std::string> ExtractFileNames(const std::string& list, char separator);

/// The up-down control's text of a position, grouped by thousands when asked.
KORVANE_API std::string UpDownText(int position, bool thousands);

}  // namespace korvane::components
