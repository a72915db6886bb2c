// The tree's nodes and their stored forms, without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/core/tree_codecs.h"
#include "components/core/tree_nodes.h"
#include "components/core/tree_strings.h"

namespace korvane::components {
namespace {

// Pre-order "text/level" of every node, for comparing whole trees.
std::string Shape(const TWBTreeNodes& nodes) {
  std::string out;
  for (const TWBTreeNode* n = nodes.GetFirstNode(); n; n = n->GetNext())
    out += std::string(static_cast<std::size_t>(n->Level()), '>') + n->Text() + " ";
  return out;
}

// A (B (C), E), D
struct SmallTree {
  TWBTreeNodes nodes;
  TWBTreeNode* a = nodes.Add(nullptr, "A");
  TWBTreeNode* b = nodes.AddChild(a, "B");
  TWBTreeNode* c = nodes.AddChild(b, "C");
  TWBTreeNode* e = nodes.AddChild(a, "E");
  TWBTreeNode* d = nodes.Add(nullptr, "D");
};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// One record by hand: length, the five fields, the child count, the text.
void PutRecord(std::vector<std::uint8_t>& out, std::uint32_t length, std::uint32_t children, const std::string& text) {
  PutU32(out, length);
  for (int i = 0; i < 5; ++i) PutU32(out, 0);
  PutU32(out, children);
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

TEST(TreeRecords, ByteExactAndTextCutAt255) {
  TWBTreeNodes nodes;
  TWBTreeNode* root = nodes.AddObject(nullptr, std::string(300, 'x'), 77);
  root->SetImageIndex(3);
  root->SetOverlayIndex(-1);
  nodes.AddChild(root, "kid");
  const auto bytes = WriteTreeRecords(nodes);
  std::vector<std::uint8_t> expected;
  PutU32(expected, 1);
  PutU32(expected, 280);
  PutU32(expected, 3);           // image
  PutU32(expected, 0);           // selected image
  PutU32(expected, 0xFFFFFFFF);  // state image -1
  PutU32(expected, 0xFFFFFFFF);  // overlay -1
  PutU32(expected, 77);          // data
  PutU32(expected, 1);           // one child
  expected.push_back(255);
  expected.insert(expected.end(), 255, 'x');
  PutU32(expected, 28);
  PutU32(expected, 0);
  PutU32(expected, 0);
  PutU32(expected, 0xFFFFFFFF);
  PutU32(expected, 0xFFFFFFFF);
  PutU32(expected, 0);
  PutU32(expected, 0);
  expected.push_back(3);
  for (char ch : std::string("kid")) expected.push_back(static_cast<std::uint8_t>(ch));
  EXPECT_EQ(bytes, expected);

  TWBTreeNodes back;
  std::size_t offset = 0;
  ReadTreeRecords(back, bytes, offset);
  EXPECT_EQ(offset, bytes.size());
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetFirstNode()->Text(), std::string(255, 'x'));
  EXPECT_EQ(back.GetFirstNode()->Data(), 77);
  EXPECT_EQ(back.GetFirstNode()->ImageIndex(), 3);
  EXPECT_EQ(back.GetFirstNode()->getFirstChild()->Text(), "kid");
}

TEST(TreeRecords, TextIsCutOnACharacterBoundary) {
  TWBTreeNodes nodes;
  std::string text(254, 'a');
  text += "\xC3\xA9";  // a two-byte letter straddling byte 255
  nodes.Add(nullptr, text);
  TWBTreeNodes back;
  std::size_t offset = 0;
  ReadTreeRecords(back, WriteTreeRecords(nodes), offset);
  EXPECT_EQ(back.GetFirstNode()->Text(), std::string(254, 'a'));
}

TEST(TreeRecords, CorruptStreamsRaiseAndChangeNothing) {
  std::vector<std::uint8_t> deep;
  PutU32(deep, 1);
  for (int i = 0; i < MaxTreeRecordDepth + 5; ++i) PutRecord(deep, 25, 1, "");
  PutRecord(deep, 25, 0, "");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 1);
    PutRecord(b, 300, 0, "x");
    b.resize(b.size() + 300, 0);
    cases.push_back({"L 300", b});
  }
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 1);
    PutRecord(b, 10, 0, "");
    cases.push_back({"L 10", b});
  }
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 1);
    PutRecord(b, 26, 0, "toolong");
    cases.push_back({"text beyond L", b});
  }
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 0x7FFFFFFF);
    PutRecord(b, 25, 0, "");
    cases.push_back({"root count beyond the bytes", b});
  }
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 1);
    PutRecord(b, 25, 1000000, "");
    cases.push_back({"child count beyond the bytes", b});
  }
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 2);
    PutRecord(b, 25, 0, "");
    b.resize(b.size() + 30, 0);  // room for a second record's count check, but L 0
    cases.push_back({"second record zero length", b});
  }
  {
    std::vector<std::uint8_t> b;
    PutU32(b, 1);
    PutRecord(b, 25, 0, "");
    b.resize(b.size() - 3);
    cases.push_back({"record cut short", b});
  }
  cases.push_back({"deep nesting", deep});
  for (const Case& c : cases) {
    SmallTree tree;
    const std::string before = Shape(tree.nodes);
    std::size_t offset = 0;
    try {
      ReadTreeRecords(tree.nodes, c.bytes, offset);
      ADD_FAILURE() << c.name << " was read";
    } catch (const ETreeViewError& e) {
      EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos) << c.name;
    }
    EXPECT_EQ(Shape(tree.nodes), before) << c.name;
    EXPECT_EQ(offset, 0u) << c.name;
  }
}

TEST(TreeExpandedState, RoundTripsAndEndOfStreamChangesNothing) {
  SmallTree tree;
  tree.a->Expand(false);
  tree.b->Expand(false);
  auto bytes = WriteExpandedState(tree.nodes);
  EXPECT_EQ(bytes.size(), 4u + 5u);
  tree.nodes.SetExpandedState(tree.a, false);
  std::size_t offset = 0;
  ReadExpandedState(tree.nodes, bytes, offset);
  EXPECT_TRUE(tree.a->Expanded());
  EXPECT_TRUE(tree.b->Expanded());
  EXPECT_FALSE(tree.e->Expanded());
  ReadExpandedState(tree.nodes, bytes, offset);  // at the end: nothing
  EXPECT_TRUE(tree.a->Expanded());

  std::vector<std::uint8_t> lying;
  PutU32(lying, 1000);
  lying.push_back(0);
  offset = 0;
  EXPECT_THROW(ReadExpandedState(tree.nodes, lying, offset), ETreeViewError);
  EXPECT_TRUE(tree.a->Expanded());
}

TEST(TreeText, LoadsLevelsRefusesSkipsAndRoundTrips) {
  TWBTreeNodes nodes;
  LoadTreeText(nodes, "A\r\n\tB\r\n\t\tC\r\nD\r\n");
  EXPECT_EQ(Shape(nodes), "A >B >>C D ");
  ASSERT_EQ(nodes.Roots().size(), 2u);
  EXPECT_EQ(SaveTreeText(nodes), "A\r\n\tB\r\n\t\tC\r\nD\r\n");

  try {
    LoadTreeText(nodes, "A\n\tB\n\t\t\t\tX\n");
    ADD_FAILURE() << "two extra tabs were read";
  } catch (const ETreeViewError& e) {
    EXPECT_STREQ(e.what(), "Invalid level (4) for item \"X\"");
  }
  EXPECT_EQ(Shape(nodes), "A >B >>C D ") << "a failed load keeps the nodes";
  LoadTreeText(nodes, "  A\n B\nC\n");  // spaces count as levels; the first line is a root whatever its level
  EXPECT_EQ(Shape(nodes), "A >B C ");
}

TEST(TreeText, AddLineClimbsAndRefusesSkips) {
  TWBTreeNodes nodes;
  EXPECT_EQ(AddTreeTextLine(nodes, "A"), 0);
  EXPECT_EQ(AddTreeTextLine(nodes, "\tB"), 1);
  EXPECT_EQ(AddTreeTextLine(nodes, "\t\tC"), 2);
  EXPECT_EQ(AddTreeTextLine(nodes, "\tE"), 3);
  EXPECT_EQ(AddTreeTextLine(nodes, "D"), 4);
  EXPECT_EQ(AddTreeTextLine(nodes, "\x1a"), -1);
  EXPECT_EQ(Shape(nodes), "A >B >>C >E D ");
  EXPECT_THROW(AddTreeTextLine(nodes, "\t\tX"), ETreeViewError);
}

TEST(TreeStrings, PresentTheNodesInPreOrderWithTheirLevelsAndData) {
  SmallTree tree;
  TWBTreeStrings strings(tree.nodes);
  ASSERT_EQ(strings.GetCount(), 5);
  EXPECT_EQ(strings.Get(2), "\t\tC");
  EXPECT_EQ(strings.Get(4), "D");
  strings.PutObject(3, 77);
  EXPECT_EQ(tree.e->Data(), 77);
  EXPECT_EQ(strings.GetObject(3), 77);
  strings.Insert(1, "X");  // before B, under the same parent
  EXPECT_EQ(Shape(tree.nodes), "A >X >B >>C >E D ");
  strings.Delete(2);  // B with its subtree
  EXPECT_EQ(Shape(tree.nodes), "A >X >E D ");
  EXPECT_EQ(strings.Add("\tF"), 4);
  EXPECT_EQ(Shape(tree.nodes), "A >X >E D >F ");
  EXPECT_THROW(strings.Get(5), ETreeViewError);
  EXPECT_THROW(strings.Insert(-1, "Y"), ETreeViewError);
  strings.Clear();
  EXPECT_EQ(strings.GetCount(), 0);
}

TEST(TreeNodesModel, MovesKeepOrderAndRefuseDescendants) {
  SmallTree tree;
  tree.b->MoveTo(tree.c, TWBNodeAttachMode::wbnaAddChild);
  EXPECT_EQ(Shape(tree.nodes), "A >B >>C >E D ") << "a move onto a descendant does nothing";
  bool suspended = false;
  tree.nodes.Events.Expanded = [&](TWBTreeNode*) { suspended = tree.nodes.ChangeSuspended(); };
  tree.a->MoveTo(tree.d, TWBNodeAttachMode::wbnaAddChild);
  EXPECT_EQ(Shape(tree.nodes), "D >A >>B >>>C >>E ");
  EXPECT_TRUE(suspended) << "change events are off during the move";
  EXPECT_TRUE(tree.d->Expanded());
  EXPECT_FALSE(tree.nodes.ChangeSuspended());
  struct Case {
    TWBNodeAttachMode mode;
    const char* shape;
  } cases[] = {
      {TWBNodeAttachMode::wbnaAdd, "A >B >E >>C D "},
      {TWBNodeAttachMode::wbnaAddFirst, "A >C >B >E D "},
      {TWBNodeAttachMode::wbnaInsert, "A >C >B >E D "},
  };
  for (const Case& c : cases) {
    SmallTree t;
    t.c->MoveTo(c.mode == TWBNodeAttachMode::wbnaAdd ? t.e->getFirstChild() : t.b, c.mode);
    if (c.mode == TWBNodeAttachMode::wbnaAdd) t.c->MoveTo(t.e, TWBNodeAttachMode::wbnaAddChild);
    EXPECT_EQ(Shape(t.nodes), c.shape);
    EXPECT_EQ(t.nodes.Count(), 5);
  }
}

TEST(TreeNodesModel, DeletionEventsAndParentCollapse) {
  SmallTree tree;
  std::vector<std::string> deleted;
  tree.nodes.Events.Deletion = [&](TWBTreeNode* n) { deleted.push_back(n->Text()); };
  tree.b->Expand(false);
  EXPECT_TRUE(tree.b->Expanded());
  tree.c->Delete();
  EXPECT_FALSE(tree.b->Expanded()) << "deleting the only child collapses the parent";
  EXPECT_FALSE(tree.b->HasChildren());
  deleted.clear();
  tree.nodes.AddChild(tree.b, "C2");
  tree.a->Delete();
  EXPECT_EQ(deleted, (std::vector<std::string>{"C2", "B", "E", "A"}));
  EXPECT_EQ(tree.nodes.Count(), 1);
}

TEST(TreeNodesModel, IndexCacheStepsOnce) {
  SmallTree tree;
  tree.nodes.Item(4);
  EXPECT_EQ(tree.nodes.Item(3), tree.e);
  EXPECT_EQ(tree.nodes.LookupSteps(), 1);
  EXPECT_EQ(tree.nodes.Item(0), tree.a);
  EXPECT_EQ(tree.nodes.Item(1), tree.b);
  EXPECT_EQ(tree.nodes.LookupSteps(), 1);
  EXPECT_EQ(tree.nodes.Item(4)->Text(), "D");
  EXPECT_EQ(tree.nodes.LookupSteps(), 4) << "far from the cache: walked from the first node";
  EXPECT_THROW(tree.nodes.Item(5), ETreeViewError);
  EXPECT_THROW(tree.nodes.Item(-1), ETreeViewError);
  EXPECT_THROW(tree.a->Item(2), ETreeViewError);
  EXPECT_EQ(tree.e->AbsoluteIndex(), 3);
}

TEST(TreeNodesModel, InsertPlacesAndVetoes) {
  SmallTree tree;
  tree.nodes.Insert(tree.e, "X");
  tree.nodes.Insert(nullptr, "Last");
  tree.nodes.Insert(tree.a, "First");
  EXPECT_EQ(Shape(tree.nodes), "First A >B >>C >X >E D Last ");
  tree.nodes.Events.CanExpand = [](TWBTreeNode* n) { return n->Text() != "A"; };
  tree.a->Expand(false);
  EXPECT_FALSE(tree.a->Expanded());
  tree.b->Expand(false);
  EXPECT_TRUE(tree.b->Expanded());
  EXPECT_EQ(tree.nodes.DefaultCompare(tree.a, tree.d, 0) < 0, true);
  TWBTreeNode* lower = tree.nodes.Add(nullptr, "a");
  EXPECT_NE(tree.nodes.DefaultCompare(tree.a, lower, 0), 0) << "the default comparison is case-sensitive";
}

}  // namespace
}  // namespace korvane::components
