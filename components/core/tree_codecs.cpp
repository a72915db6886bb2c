#include "components/core/tree_codecs.h"

#include <algorithm>

#include "components/core/tree_nodes.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"

namespace korvane::components {

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
  return value;
}

[[noreturn]] void Corrupt(std::size_t offset, const char* what) {
  throw ETreeViewError(Format("Corrupt tree node data at offset %zu: %s", offset, what));
}

// Reads bounds-checked from a byte span.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> bytes, std::size_t offset) : bytes_(bytes), at_(offset) {}
  std::size_t At() const { return at_; }
  std::size_t Left() const { return at_ <= bytes_.size() ? bytes_.size() - at_ : 0; }
  std::uint32_t U32(const char* what) {
    if (Left() < 4) Corrupt(at_, what);
    const std::uint32_t value = GetU32(bytes_, at_);
    at_ += 4;
    return value;
  }
  std::span<const std::uint8_t> Take(std::size_t size, const char* what) {
    if (Left() < size) Corrupt(at_, what);
    auto part = bytes_.subspan(at_, size);
    at_ += size;
    return part;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_;
};

// The smallest a node's length and record can be: what bounds every count.
constexpr std::size_t MinimalRecord = 4 + TreeRecordFixedSize;

void WriteRecord(std::vector<std::uint8_t>& out, const TWBTreeNode& node) {
  const std::string_view text = Utf8Cut(node.Text(), TreeRecordMaxText);
  PutU32(out, static_cast<std::uint32_t>(TreeRecordFixedSize + text.size()));
  PutU32(out, static_cast<std::uint32_t>(node.ImageIndex()));
  PutU32(out, static_cast<std::uint32_t>(node.SelectedIndex()));
  PutU32(out, static_cast<std::uint32_t>(node.StateIndex()));
  PutU32(out, static_cast<std::uint32_t>(node.OverlayIndex()));
  PutU32(out, static_cast<std::uint32_t>(node.Data()));
  PutU32(out, static_cast<std::uint32_t>(node.Count()));
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// One record into `node`; answers its child count, checked against the bytes left.
std::uint32_t ReadRecord(Reader& in, TWBTreeNode& node) {
  const std::size_t start = in.At();
  const std::uint32_t length = in.U32("record length missing");
  if (length < static_cast<std::uint32_t>(TreeRecordFixedSize) || length > static_cast<std::uint32_t>(TreeRecordMaxSize))
    Corrupt(start, "record length out of range");
  auto record = in.Take(length, "record cut short");
  const std::size_t textLength = record[24];
  if (textLength > length - TreeRecordFixedSize) Corrupt(start, "text longer than its record");
  node.SetText(std::string(reinterpret_cast<const char*>(record.data()) + TreeRecordFixedSize, textLength));
  node.SetImageIndex(static_cast<std::int32_t>(GetU32(record, 0)));
  node.SetSelectedIndex(static_cast<std::int32_t>(GetU32(record, 4)));
  node.SetStateIndex(static_cast<std::int32_t>(GetU32(record, 8)));
  node.SetOverlayIndex(static_cast<std::int32_t>(GetU32(record, 12)));
  node.SetData(static_cast<std::int32_t>(GetU32(record, 16)));
  const std::uint32_t children = GetU32(record, 20);
  if (children > in.Left() / MinimalRecord) Corrupt(start, "child count beyond the data");
  return children;
}

int LevelOf(std::string_view line, std::string_view& text) {
  std::size_t level = 0;
  while (level < line.size() && (line[level] == '\t' || line[level] == ' ')) ++level;
  text = line.substr(level);
  return static_cast<int>(level);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::vector<std::uint8_t> WriteTreeRecords(const TWBTreeNodes& nodes) {
  std::vector<std::uint8_t> out;
  PutU32(out, static_cast<std::uint32_t>(nodes.Roots().size()));
  for (const TWBTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext()) WriteRecord(out, *node);
  return out;
}

void ReadTreeRecords(TWBTreeNodes& nodes, std::span<const std::uint8_t> bytes, std::size_t& offset) {
  Reader in(bytes, offset);
  const std::size_t countAt = in.At();
  const std::uint32_t roots = in.U32("root count missing");
  if (roots > in.Left() / MinimalRecord) Corrupt(countAt, "root count beyond the data");
  TWBTreeNodes fresh;
  // Each open level: its node and the children still to read.
  struct Open {
    TWBTreeNode* node;
    std::uint32_t left;
  };
  std::vector<Open> open{{nullptr, roots}};
  while (!open.empty()) {
    if (open.back().left == 0) {
      open.pop_back();
      continue;
    }
    --open.back().left;
    TWBTreeNode* node = fresh.AddChild(open.back().node, std::string());
    const std::size_t at = in.At();
    const std::uint32_t children = ReadRecord(in, *node);
    if (children > 0) {
      if (static_cast<int>(open.size()) >= MaxTreeRecordDepth) Corrupt(at, "nesting too deep");
      open.push_back({node, children});
    }
  }
  nodes.ReplaceRoots(fresh.TakeRoots());
  offset = in.At();
}

std::vector<std::uint8_t> WriteExpandedState(const TWBTreeNodes& nodes) {
  std::vector<std::uint8_t> out;
  PutU32(out, static_cast<std::uint32_t>(nodes.Count()));
  for (const TWBTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext())
    out.push_back(node->Expanded() ? 1 : 0);
  return out;
}

void ReadExpandedState(TWBTreeNodes& nodes, std::span<const std::uint8_t> bytes, std::size_t& offset) {
  if (offset >= bytes.size()) return;
  Reader in(bytes, offset);
  const std::uint32_t count = in.U32("expanded-state count missing");
  const std::size_t used = std::min<std::size_t>(count, static_cast<std::size_t>(nodes.Count()));
  if (count > in.Left()) Corrupt(offset, "expanded-state count beyond the data");
  auto flags = in.Take(count, "expanded states cut short");
  std::size_t i = 0;
  for (TWBTreeNode* node = nodes.GetFirstNode(); node && i < used; node = node->GetNext(), ++i)
    nodes.SetExpandedState(node, flags[i] != 0);
  offset = in.At();
}

std::string SaveTreeText(const TWBTreeNodes& nodes) {
  std::string out;
  for (const TWBTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNext()) {
    out.append(static_cast<std::size_t>(node->Level()), '\t');
    out += node->Text();
    out += "\r\n";
  }
  return out;
}

void LoadTreeText(TWBTreeNodes& nodes, std::string_view text) {
  TWBTreeNodes fresh;
  TWBTreeNode* previous = nullptr;
  int previousLevel = 0;
  for (std::string_view line : SplitLines(text)) {
    std::string_view body;
    int level = LevelOf(line, body);
    if (!previous) {
      previous = fresh.AddChild(nullptr, std::string(body));
      previousLevel = 0;
      continue;
    }
    if (level > previousLevel + 1)
      throw ETreeViewError(Format("Invalid level (%d) for item \"%.*s\"", level, static_cast<int>(body.size()),
                                  body.data()));
    if (level == previousLevel + 1) {
      previous = fresh.AddChild(previous, std::string(body));
    } else {
      TWBTreeNode* sibling = previous;
      while (sibling->Parent() && sibling->Level() > level) sibling = sibling->Parent();
      previous = fresh.Add(sibling, std::string(body));
      level = previous->Level();
    }
    previousLevel = level;
  }
  nodes.BeginUpdate();
  nodes.ReplaceRoots(fresh.TakeRoots());
  nodes.EndUpdate();
}

int AddTreeTextLine(TWBTreeNodes& nodes, std::string_view line) {
  if (line == std::string_view("\x1a", 1)) return -1;
  const int before = nodes.Count();
  std::string_view body;
  const int level = LevelOf(line, body);
  TWBTreeNode* last = nodes.GetFirstNode();
  while (last && (last->getNextSibling() || last->Count() > 0))
    last = last->getNextSibling() ? last->getNextSibling() : last->GetLastChild();
  const int lastLevel = last ? last->Level() : 0;
  if (!last || level > lastLevel) {
    if (last && level > lastLevel + 1) throw ETreeViewError("Invalid item level assignment");
    nodes.AddChild(last, std::string(body));
    return before;
  }
  TWBTreeNode* parent = last;
  for (int climb = lastLevel - level + 1; climb > 0; --climb) {
    parent = parent->Parent();
    if (!parent && climb > 1) throw ETreeViewError("Invalid item level assignment");
    if (!parent) break;
  }
  nodes.AddChild(parent, std::string(body));
  return before;
}

}  // namespace korvane::components
