#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/api.h"

// The tree's three stored forms: the node records of the stored "Data"
// property, the expanded-state record, and the tab-indented text form.
//
// Node records: a 32-bit root count, then one record per node in pre-order,
// each after its 32-bit length L = 25 + text length (all little-endian):
//
//   offset  size  field
//        0     4  ImageIndex
//        4     4  SelectedIndex
//        8     4  StateIndex
//       12     4  OverlayIndex
//       16     4  Data
//       20     4  child count
//       24     1  text length n (0..255)
//       25     n  text (UTF-8, cut at 255 bytes on a character boundary)
//
// A reader refuses L outside 25..280, an L too short for its n, counts
// that the bytes left cannot hold, and nesting deeper than MaxTreeRecordDepth.

namespace korvane::components {

class TWBTreeNodes;
class TWBTreeNode;

inline constexpr int TreeRecordFixedSize = 25;
inline constexpr int TreeRecordMaxText = 255;
inline constexpr int TreeRecordMaxSize = TreeRecordFixedSize + TreeRecordMaxText;
/// Deepest nesting a stored tree may have (roots are depth 1).
inline constexpr int MaxTreeRecordDepth = 256;

/// The records of every node.
KORVANE_API std::vector<std::uint8_t> WriteTreeRecords(const TWBTreeNodes& nodes);
/// Reads records at `offset` (advanced past them) into a fresh list that
/// replaces the nodes only when the whole stream is sound; a corrupt stream
/// raises ETreeViewError naming the offset and leaves the nodes unchanged.
KORVANE_API void ReadTreeRecords(TWBTreeNodes& nodes, std::span<const std::uint8_t> bytes, std::size_t& offset);

/// The node count, then one byte per node in pre-order: 1 expanded, 0 not.
KORVANE_API std::vector<std::uint8_t> WriteExpandedState(const TWBTreeNodes& nodes);
/// Nothing at the end of the stream; a count or bytes the stream cannot
/// hold raise ETreeViewError and change nothing.
KORVANE_API void ReadExpandedState(TWBTreeNodes& nodes, std::span<const std::uint8_t> bytes, std::size_t& offset);

/// One line per node: a tab per level, the text, CR LF. Empty for no nodes.
KORVANE_API std::string SaveTreeText(const TWBTreeNodes& nodes);
/// Replaces the nodes by the text form; a line more than one level below
/// the previous raises ETreeViewError naming the level and the text.
KORVANE_API void LoadTreeText(TWBTreeNodes& nodes, std::string_view text);
/// Adds one line of the text form after the last node (the string-list view
/// of the nodes); answers the node count before the addition. A lone
/// end-of-file mark (26) is ignored and answers -1.
KORVANE_API int AddTreeTextLine(TWBTreeNodes& nodes, std::string_view line);

}  // namespace korvane::components
