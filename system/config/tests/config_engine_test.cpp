// The engine on a hand-made class of every kind, and on a class that nests
// itself; the generated classes share this path.
#include <cmath>

#include "foundation/core/exception.h"
#include "foundation/core/variant.h"
#include "foundation/time/datetime.h"
#include "system/config/tests/config_test_support.h"
#include "system/config/tests/refusing_bag.h"
#include "system/config/workgroup_sets_intf.h"

namespace korvane::config {
namespace {

using testing::Dword;
using testing::EntryCount;
using testing::Image;
using testing::Nested;
using testing::Stored;
using testing::TypeOf;

class TestObject final : public IQelConfigObject {
 public:
  explicit TestObject(const ClassInfo& info) : state(info) {}
  void PopulateFromMultiValue(const BagPtr& bag) override { state.Load(bag); }
  void AsMultiValue(BagPtr& bag) override { state.Store(bag); }
  State state;
};

// One entry of every kind; indexes below name them.
const Entry kKinds[] = {
    {"Int", nullptr, Kind::Int32, WriteRule::Always, 0, 0, -7, 0, nullptr, nullptr},
    {"Word", nullptr, Kind::Int16, WriteRule::Always, 0, 0, 300, 0, nullptr, nullptr},
    {"Byte", nullptr, Kind::Byte, WriteRule::Always, 0, 0, 9, 0, nullptr, nullptr},
    {"Flag", nullptr, Kind::Boolean, WriteRule::Always, 0, 0, 1, 0, nullptr, nullptr},
    {"When", nullptr, Kind::Double, WriteRule::Always, kDefaultNow, 0, 0, 1.5, nullptr, nullptr},
    {"Money", nullptr, Kind::Single, WriteRule::NonZero, 0, 0, 0, 0, nullptr, nullptr},
    {"Short", nullptr, Kind::Text, WriteRule::Always, 0, 261, 0, 0, "dflt", nullptr},
    {"Long", nullptr, Kind::TextWhole, WriteRule::NotEmpty, 0, 0, 0, 0, "", nullptr},
    {"Block", nullptr, Kind::Binary, WriteRule::Always, 0, 4, 0xFF, 0, nullptr, nullptr},
    {"GUID", nullptr, Kind::GuidText, WriteRule::Always, kDefaultFresh, 261, 0, 0, "", nullptr},
    {"Id", nullptr, Kind::GuidBinary, WriteRule::Always, kDefaultFresh, 0, 0, 0, nullptr, nullptr},
    {"Data", nullptr, Kind::Bag, WriteRule::WhenHeld, 0, 0, 0, 0, nullptr, nullptr},
    {"WG", nullptr, Kind::WgWords, WriteRule::Always, 0, 0, 0, 0, nullptr, nullptr},
    {"WGBag", nullptr, Kind::WgBag, WriteRule::Always, 0, 0, 0, 0, nullptr, nullptr},
    {"WGText", nullptr, Kind::WgText, WriteRule::Always, 0, 261, 0, 0, nullptr, nullptr},
    {"WGRec", nullptr, Kind::WgRecord, WriteRule::Always, 0, 0, 0, 0, nullptr, nullptr},
    {"Raw", nullptr, Kind::VariantBytes, WriteRule::WhenHeld, 0, 0, 1, 0, nullptr, nullptr},
    {"FileKeys", "Filekeys", Kind::Int32, WriteRule::NonNegative, 0, 0, -1, 0, nullptr, nullptr},
    {"Shown", nullptr, Kind::Int32, WriteRule::Always, kTransient, 0, 5, 0, nullptr, nullptr},
};
const ClassInfo kKindsClass = {"TestKinds", kKinds, std::size(kKinds), nullptr, nullptr, nullptr};

const TWorkgroupLevels kWorkgroup = {1, 2, 3, 4, 5, 6, -7};
const TWorkgroupLevels kPositive = {7, 6, 5, 4, 3, 2, 1};

std::shared_ptr<TestObject> Load(const BagPtr& bag) {
  auto object = std::make_shared<TestObject>(kKindsClass);
  object->PopulateFromMultiValue(bag);
  return object;
}

TEST(ConfigEngine, DefaultsOfEveryKind) {
  testing::FixedGuids guids;
  ScopedClock clock(45000.25);
  auto o = Load(nullptr);
  const State& s = o->state;
  EXPECT_EQ(s.Int(0), -7);
  EXPECT_EQ(s.Word(1), 300);
  EXPECT_EQ(s.Byte(2), 9);
  EXPECT_TRUE(s.Bool(3));
  EXPECT_DOUBLE_EQ(s.Real(4), 45000.25 - 1.5);
  EXPECT_EQ(s.Text(6), "dflt");
  EXPECT_EQ(s.Bytes(8), std::vector<std::uint8_t>(4, 0xFF));
  EXPECT_EQ(s.Text(9), "{01010101-0101-4101-8101-010101010101}");
  EXPECT_EQ(s.GuidValue(10).ToString(), "{02020202-0202-4202-8202-020202020202}");
  EXPECT_NE(s.Ref(11), nullptr) << "an absent open bag is kept as a new empty bag";
  EXPECT_EQ(s.Workgroup(12), TWorkgroupLevels{});
  EXPECT_EQ(s.VariantValue(16), Variant(std::int32_t{1})) << "absent raw bytes read as the integer default";
  EXPECT_EQ(s.Int(18), 0) << "a transient value is never loaded";
}

TEST(ConfigEngine, EveryKindSurvivesAStoreAndALoad) {
  auto o = Load(nullptr);
  State& s = o->state;
  s.SetInt(0, 123456);
  s.SetWord(1, -2);
  s.SetByte(2, 200);
  s.SetBool(3, false);
  s.SetReal(4, 12.75);
  s.SetSingle(5, 12.5f);
  s.SetText(6, std::string(260, 'x'));
  s.SetText(7, std::string(5000, 'y'));
  s.SetBytes(8, std::vector<std::uint8_t>{1, 2, 3, 4});
  s.SetText(9, "{AAAAAAAA-0000-0000-0000-000000000000}");
  s.SetGuid(10, Guid::Parse("{12345678-9ABC-DEF0-1234-56789ABCDEF0}"));
  for (std::uint32_t i = 12; i <= 15; ++i) s.SetWorkgroup(i, kWorkgroup);
  s.SetWorkgroup(14, kPositive);  // the text layout carries codes 1 to 32767 only
  s.SetVariant(16, Variant::FromBytes({9, 8, 7}));
  s.SetInt(17, 4);
  s.SetInt(18, 99);

  const BagPtr bag = Stored(*o);
  EXPECT_EQ(TypeOf(bag, "Money"), HD_SINGLE);
  EXPECT_EQ(TypeOf(bag, "WG7"), HD_WORD);
  EXPECT_EQ(TypeOf(bag, "WGBag"), HD_MULTIVALUE);
  EXPECT_EQ(Dword(Nested(bag, "WGBag"), "WG6"), -7);
  std::string text;
  bag->ReadString("WGText", "", 261, text);
  EXPECT_EQ(text, "7-6-5-4-3-2-1");
  bag->QueryExistsValue("Shown");
  EXPECT_EQ(bag->GetLastError(), 13u) << "a transient value is never stored";

  auto again = Load(bag);
  const State& t = again->state;
  EXPECT_EQ(t.Int(0), 123456);
  EXPECT_EQ(t.Word(1), -2);
  EXPECT_EQ(t.Byte(2), 200);
  EXPECT_FALSE(t.Bool(3));
  EXPECT_EQ(t.Real(4), 12.75);
  EXPECT_EQ(t.Single(5), 12.5f);
  EXPECT_EQ(t.Text(6), std::string(260, 'x'));
  EXPECT_EQ(t.Text(7).size(), 5000u);
  EXPECT_EQ(t.Bytes(8), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(t.Text(9), "{AAAAAAAA-0000-0000-0000-000000000000}");
  EXPECT_EQ(t.GuidValue(10).ToString(), "{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
  for (std::uint32_t i : {12u, 13u, 15u}) EXPECT_EQ(t.Workgroup(i), kWorkgroup) << "entry " << i;
  EXPECT_EQ(t.Workgroup(14), kPositive);
  EXPECT_EQ(t.VariantValue(16), Variant::FromBytes({9, 8, 7}));
  EXPECT_EQ(t.Int(17), 4);
  EXPECT_EQ(t.Int(18), 0);
}

TEST(ConfigEngine, WriteRulesLeaveEntriesOut) {
  auto o = Load(nullptr);
  State& s = o->state;
  s.SetInt(17, -1);       // not at least 0
  s.SetRef(11, nullptr);  // open bag not held
  s.SetVariant(16, Variant(std::int32_t{1}));  // not a byte array: nothing to store
  const BagPtr bag = Stored(*o);
  for (const char* name : {"Money", "Long", "FileKeys", "Filekeys", "Data", "Raw", "Shown"}) {
    std::uint8_t type = 0;
    std::uint32_t size = 0;
    EXPECT_FALSE(bag->QueryInfoValue(name, &type, &size)) << name;
  }
  s.SetInt(17, 0);
  s.SetVariant(16, Variant::Null());
  const BagPtr second = Stored(*o);
  EXPECT_EQ(TypeOf(second, "Filekeys"), HD_DWORD) << "written under its other spelling";
  EXPECT_TRUE(Load(second)->state.VariantValue(16).IsNull()) << "Null is stored as no bytes and reads back Null";
}

TEST(ConfigEngine, AMistypedOrOversizedEntryGivesItsDefault) {
  const BagPtr bag = NewBag();
  bag->WriteString("Int", "12");
  bag->WriteDWORD("WG1", 5);  // the 16-bit layout: a 32-bit entry reads 0
  bag->WriteString("Short", std::string(261, 'z'));
  bag->WriteBinary("Id", "short", 5);
  bag->WriteBinary("WGRec", "\x1b\0\0\0", 4);
  bag->WriteDWORD("Data", 1);
  bag->WriteBoolean("Flag", 0xFF);
  auto o = Load(bag);
  EXPECT_EQ(o->state.Int(0), -7);
  EXPECT_EQ(o->state.Workgroup(12), TWorkgroupLevels{});
  EXPECT_EQ(o->state.Text(6), "dflt");
  EXPECT_EQ(o->state.Workgroup(15), TWorkgroupLevels{});
  EXPECT_NE(o->state.Ref(11), nullptr);
  std::uint8_t flag = 0;
  Stored(*o)->ReadBoolean("Flag", 0, flag);
  EXPECT_EQ(flag, 0xFF) << "the stored Boolean byte is written back unchanged";
}

// A list whose items are lists of the same class: nesting by data.
extern const ClassInfo kNodeClass;
const ListInfo kNodeList = {"TestNode", "Node", "", "Count", PastEnd::Ignore, MissingItem::Skip, false, false,
                            nullptr};
const ClassInfo kNodeClass = {"TestNode", nullptr, 0, &kNodeList, "TestNode.PopulateFromMultiValue", nullptr};
const ListInfo kPaddedList = {"TestNode", "Row", "", "Count", PastEnd::RemoveLast, MissingItem::DefaultItem,
                              false, false, nullptr};
// Items kept inline under a key of the owner, beside an entry of its own.
const Entry kOwnerEntries[] = {{"Title", nullptr, Kind::Text, WriteRule::Always, 0, 261, 0, 0, "", nullptr}};
const ListInfo kInlineList = {"TestNode", "Menu", "", "Count", PastEnd::Ignore, MissingItem::Skip, false, false,
                              "Menus"};
const ClassInfo kInlineClass = {"TestInline", kOwnerEntries, 1, &kInlineList, nullptr, nullptr};
const ClassInfo kPaddedClass = {"TestPadded", nullptr, 0, &kPaddedList, nullptr, nullptr};

std::shared_ptr<IQelConfigObject> MakeNode(const BagPtr& bag) {
  auto o = std::make_shared<TestObject>(kNodeClass);
  o->PopulateFromMultiValue(bag);
  return o;
}
const ClassRecord kTestClasses[] = {{"TestNode", &kNodeClass, &MakeNode, nullptr}};
const bool registered = (RegisterClasses(kTestClasses), true);

BagPtr Chain(int depth) {
  BagPtr bag = NewBag();
  for (int i = 0; i < depth; ++i) {
    BagPtr outer = NewBag();
    outer->WriteDWORD("Count", 1);
    outer->WriteMultiValue("Node0", bag);
    bag = outer;
  }
  return bag;
}

TEST(ConfigEngine, NestingIsBounded) {
  ASSERT_TRUE(registered);
  EXPECT_NO_THROW(MakeNode(Chain(kMaxNesting - 1)));
  try {
    MakeNode(Chain(kMaxNesting + 10));
    FAIL() << "a chain past the limit loaded";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find("TestNode nests deeper than 64 levels"), std::string::npos) << e.Message();
    EXPECT_EQ(e.Message().rfind("TestNode.PopulateFromMultiValue [", 0), 0u) << "wrapped: " << e.Message();
  }
  // A list that holds itself cannot be stored.
  auto node = std::make_shared<TestObject>(kNodeClass);
  node->state.Add(node);
  BagPtr bag;
  EXPECT_THROW(node->AsMultiValue(bag), Exception);
  node->state.SetCount(0);  // break the cycle
}

// A list whose every level, while it loads, asks an exported factory for an
// object: at the deepest level that load fails, and the factory must leave
// the caller's variable as it was.
int probeFailures = 0;
bool probeKeptOld = true;
std::shared_ptr<IQelWorkgroupAssignment> probeOld;
std::shared_ptr<IInterface> Probe() {
  auto held = probeOld;
  try {
    GetQelWorkgroupAssignmentObj(held, nullptr);
  } catch (const Exception&) {
    ++probeFailures;
    probeKeptOld = probeKeptOld && held == probeOld;
  }
  return nullptr;
}
const Entry kProbeEntries[] = {{"Probe", nullptr, Kind::Object, WriteRule::WhenHeld, 0, 0, 0, 0, "WorkgroupSet", &Probe}};
const ListInfo kProbeList = {"TestProbe", "Deep", "", "Count", PastEnd::Ignore, MissingItem::Skip, false, false,
                             nullptr};
const ClassInfo kProbeClass = {"TestProbe", kProbeEntries, 1, &kProbeList, nullptr, nullptr};
std::shared_ptr<IQelConfigObject> MakeProbe(const BagPtr& bag) {
  auto o = std::make_shared<TestObject>(kProbeClass);
  o->PopulateFromMultiValue(bag);
  return o;
}
const ClassRecord kProbeClasses[] = {{"TestProbe", &kProbeClass, &MakeProbe, nullptr}};

TEST(ConfigEngine, AFactoryWhoseLoadFailsHandsOutNothing) {
  static const bool probeRegistered = (RegisterClasses(kProbeClasses), true);
  ASSERT_TRUE(probeRegistered);
  BagPtr chain = NewBag();
  for (int i = 1; i < kMaxNesting; ++i) {
    const BagPtr outer = NewBag();
    outer->WriteDWORD("Count", 1);
    outer->WriteMultiValue("Deep0", chain);
    chain = outer;
  }
  GetQelWorkgroupAssignmentObj(probeOld, nullptr);
  MakeProbe(chain);
  // The assignment and its set list need two levels: the two deepest fail.
  EXPECT_EQ(probeFailures, 2);
  EXPECT_TRUE(probeKeptOld);
}

TEST(ConfigEngine, HugeCountsCostOnlyTheEntriesPresent) {
  const BagPtr bag = NewBag();
  bag->WriteDWORD("Count", 2147483647);
  bag->WriteMultiValue("Node5", NewBag());
  bag->WriteMultiValue("node2", NewBag());
  bag->WriteMultiValue("Node02", NewBag());  // not how an index is written
  auto list = std::make_shared<TestObject>(kNodeClass);
  list->PopulateFromMultiValue(bag);
  EXPECT_EQ(list->state.Count(), 2);

  auto padded = std::make_shared<TestObject>(kPaddedClass);
  const BagPtr three = NewBag();
  three->WriteDWORD("Count", 3);
  three->WriteMultiValue("Row1", NewBag());
  padded->PopulateFromMultiValue(three);
  EXPECT_EQ(padded->state.Count(), 3) << "missing rows become default items";
  try {
    padded->PopulateFromMultiValue(bag);
    FAIL() << "a count past the cap loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "PopulateFromMultiValue: \"Count\" 2147483647 of TestPadded is above the limit of "
                           "100000 items");
  }
}

TEST(ConfigEngine, ListIndexFaultsNameTheOperation) {
  auto list = std::make_shared<TestObject>(kPaddedClass);
  State& s = list->state;
  struct Case {
    const char* message;
    void (*call)(State&);
  };
  const Case cases[] = {
      {"GetItem: index 3 is out of range (count 2)", [](State& st) { st.Item(3, "GetItem"); }},
      {"SetItem: index -1 is out of range (count 2)", [](State& st) { st.SetItem(-1, nullptr, "SetItem"); }},
      {"MoveUp: index -1 is out of range (count 2)", [](State& st) { st.MoveUp(0); }},
      {"MoveDown: index 2 is out of range (count 2)", [](State& st) { st.MoveDown(1); }},
      {"Delete: index -1 is out of range (count 2)", [](State& st) { st.Delete(-1); }},
      {"SetCount: -4 is not a count", [](State& st) { st.SetCount(-4); }},
  };
  for (const Case& c : cases) {
    s.SetCount(2);
    try {
      c.call(s);
      ADD_FAILURE() << c.message << ": nothing raised";
    } catch (const ERangeError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  s.SetCount(0);
  EXPECT_THROW(s.Delete(0), ERangeError) << "removing the last slot of an empty list";
}

TEST(ConfigEngine, AnEmptySlotIsNotStored) {
  auto list = std::make_shared<TestObject>(kNodeClass);
  list->state.SetCount(2);
  list->state.SetItem(0, MakeNode(nullptr), "SetItem");
  BagPtr bag;
  try {
    list->AsMultiValue(bag);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "AsMultiValue: slot 1 of TestNode holds no item");
  }
}

TEST(ConfigEngine, InlineItemsLiveUnderTheirKey) {
  auto owner = std::make_shared<TestObject>(kInlineClass);
  owner->PopulateFromMultiValue(nullptr);
  BagPtr bag = Stored(*owner);
  ASSERT_NE(Nested(bag, "Menus"), nullptr) << "written also when there are no items";
  EXPECT_EQ(Dword(Nested(bag, "Menus"), "Count"), 0);
  owner->state.Add(MakeNode(nullptr));
  owner->state.Add(MakeNode(nullptr));
  bag = Stored(*owner);
  EXPECT_EQ(EntryCount(bag), 2u);
  EXPECT_NE(Nested(Nested(bag, "Menus"), "Menu1"), nullptr);
  auto again = std::make_shared<TestObject>(kInlineClass);
  again->PopulateFromMultiValue(bag);
  EXPECT_EQ(again->state.Count(), 2);
}

TEST(ConfigEngine, StandInsKeepTheirBag) {
  const BagPtr bag = NewBag();
  bag->WriteString("Anything", "kept");
  bag->WriteMultiValue("Deep", Chain(3));
  auto standIn = CreateStandIn(bag);
  bag->WriteString("Anything", "changed later");
  const BagPtr stored = Stored(*standIn);
  std::string text;
  stored->ReadString("Anything", "", 261, text);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(EntryCount(stored), 2u);
  EXPECT_EQ(EntryCount(Stored(*CreateStandIn(nullptr))), 0u);
}

// Identifiers read whole, a sealed credential, an object whose failed write
// raises the fixed text and one whose failures name its key.
const Entry kLaterKinds[] = {
    {"GUID", nullptr, Kind::GuidTextWhole, WriteRule::Always, kDefaultFresh, 0, 0, 0, "", nullptr},
    {"Password", nullptr, Kind::SealedText, WriteRule::Always, 0, 0, 0, 0, "", nullptr},
    {"Inner", nullptr, Kind::Object, WriteRule::WhenHeld, kWriteFailedText, 0, 0, 0, "TestNode", nullptr},
    {"Part", nullptr, Kind::Object, WriteRule::WhenHeld, kWrapStore, 0, 0, 0, "TestNode", nullptr},
};
const ClassInfo kLaterClass = {"TestLater", kLaterKinds, std::size(kLaterKinds), nullptr, nullptr, nullptr};

/// Stores itself as a bag that no bag accepts as a nested value.
class RefusingObject final : public IQelConfigObject {
 public:
  void PopulateFromMultiValue(const BagPtr&) override {}
  void AsMultiValue(BagPtr& bag) override { bag = std::make_shared<testing::RefusingBag>(); }
};

TEST(ConfigEngine, WholeIdentifiersAreFreshOnlyWhenNoTextIsStored) {
  ASSERT_TRUE(registered);
  const std::string longId(400, 'g');
  struct Case {
    const char* what;
    void (*write)(IDataRegistryMultiValue&, const std::string&);
    bool fresh;
  } cases[] = {
      {"missing", [](IDataRegistryMultiValue&, const std::string&) {}, true},
      {"not a text", [](IDataRegistryMultiValue& b, const std::string&) { b.WriteDWORD("GUID", 4); }, true},
      {"empty", [](IDataRegistryMultiValue& b, const std::string&) { b.WriteString("GUID", ""); }, false},
      {"past 260", [](IDataRegistryMultiValue& b, const std::string& t) { b.WriteString("GUID", t); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BagPtr bag = NewBag();
    c.write(*bag, longId);
    TestObject o(kLaterClass);
    o.PopulateFromMultiValue(bag);
    const std::string id = o.state.Text(0);
    EXPECT_EQ(Guid::TryParse(id).has_value(), c.fresh) << id;
    if (!c.fresh) {
      EXPECT_TRUE(id.empty() || id == longId) << id;
    }
  }
}

TEST(ConfigEngine, ACredentialIsSealedInTheBagAndClearInTheSlot) {
  testing::ScopedCredentialKey key('c');
  const BagPtr plain = NewBag();
  plain->WriteString("Password", "s3cret-word");
  TestObject o(kLaterClass);
  o.PopulateFromMultiValue(plain);
  EXPECT_EQ(o.state.Text(1), "s3cret-word") << "a value stored plain is taken as it stands";

  const BagPtr bag = Stored(o);
  EXPECT_FALSE(testing::ImageHolds(bag, "s3cret")) << "the bag must not hold the credential";
  TestObject again(kLaterClass);
  again.PopulateFromMultiValue(bag);
  EXPECT_EQ(again.state.Text(1), "s3cret-word");

  testing::ScopedCredentialKey other('d');
  TestObject otherKey(kLaterClass);
  otherKey.PopulateFromMultiValue(bag);
  EXPECT_EQ(otherKey.state.Text(1), "") << "a sealed value that does not open gives no credential";
}

TEST(ConfigEngine, AFailedNestedWriteCanRaiseTheFixedTextOrNameItsKey) {
  ASSERT_TRUE(registered);
  TestObject o(kLaterClass);
  o.PopulateFromMultiValue(nullptr);
  o.state.SetRef(2, std::make_shared<RefusingObject>());
  try {
    Stored(o);
    FAIL() << "a failed write passed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("Write FAILED! 00000000 Err=", 0), 0u) << e.Message();
    EXPECT_EQ(e.Message().size(), std::string("Write FAILED! 00000000 Err=00000000").size()) << e.Message();
  }
  o.state.SetRef(2, nullptr);
  o.state.SetRef(3, std::make_shared<RefusingObject>());
  try {
    Stored(o);
    FAIL() << "a failed write passed";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message().rfind("Part [Writing \"Part\" failed", 0), 0u) << e.Message();
    EXPECT_EQ(e.Message().back(), ']') << e.Message();
  }
}

TEST(ConfigEngine, UnknownClassesRaise) {
  EXPECT_THROW(CreateObject("NoSuchClass", nullptr), Exception);
}

// Several arrays in one class: nested items padded with defaults, plain
// numbers padded with a fill value, and numbers each in a nested bag, skipped
// when absent.
const ArrayInfo kStopsArray = {"Stop", "", "TestNode", nullptr, MissingItem::DefaultItem, 0};
const ArrayInfo kCodesArray = {"Code", "", nullptr, nullptr, MissingItem::DefaultItem, 1};
const ArrayInfo kGroupsArray = {"Group", "", nullptr, "GroupNum", MissingItem::Skip, 0};
const Entry kArrayEntries[] = {
    {"Stops", nullptr, Kind::ItemArray, WriteRule::Always, 0, 0, 0, 0, nullptr, nullptr, &kStopsArray},
    {"Name", nullptr, Kind::Text, WriteRule::Always, 0, 261, 0, 0, "", nullptr},
    {"Codes", nullptr, Kind::NumberArray, WriteRule::Always, 0, 0, 0, 0, nullptr, nullptr, &kCodesArray},
    {"Groups", nullptr, Kind::NumberArray, WriteRule::Always, 0, 0, 0, 0, nullptr, nullptr, &kGroupsArray},
};
const ClassInfo kArraysClass = {"TestArrays", kArrayEntries, std::size(kArrayEntries), nullptr, nullptr, nullptr};

BagPtr Holding(std::string_view key, std::int32_t value) {
  BagPtr bag = NewBag();
  bag->WriteDWORD(key, static_cast<std::uint32_t>(value));
  return bag;
}

TEST(ConfigEngine, ArraysLoadByTheirRulesAndStoreDensely) {
  ASSERT_TRUE(registered);
  const BagPtr bag = NewBag();
  bag->WriteDWORD("Stops", 3);
  bag->WriteMultiValue("Stop0", Chain(1));
  bag->WriteMultiValue("Stop2", Chain(2));
  bag->WriteDWORD("Codes", 2);
  bag->WriteDWORD("Code0", 5);
  bag->WriteDWORD("Groups", 4);
  bag->WriteMultiValue("Group0", Holding("GroupNum", 4));
  bag->WriteMultiValue("Group1", Holding("Other", 9));
  bag->WriteMultiValue("Group3", Holding("GroupNum", -6));
  TestObject o(kArraysClass);
  o.PopulateFromMultiValue(bag);
  const State& s = o.state;
  ASSERT_EQ(s.ItemArray(0).size(), 3u);
  EXPECT_EQ(Dword(Stored(*s.ItemArray(0)[1]), "Count"), 0) << "a missing item is a default item";
  EXPECT_EQ(Dword(Stored(*s.ItemArray(0)[2]), "Count"), 1);
  EXPECT_EQ(s.NumberArray(2), (std::vector<std::int32_t>{5, 1}));
  EXPECT_EQ(s.NumberArray(3), (std::vector<std::int32_t>{4, -6})) << "a bag without the value is skipped";

  const BagPtr stored = Stored(o);
  EXPECT_EQ(Dword(stored, "Groups"), 2);
  EXPECT_EQ(Dword(Nested(stored, "Group1"), "GroupNum"), -6);
  EXPECT_EQ(Dword(stored, "Code1"), 1);
  EXPECT_NE(Nested(stored, "Stop2"), nullptr);
  o.PopulateFromMultiValue(stored);
  EXPECT_EQ(s.ItemArray(0).size(), 3u) << "a reload replaces, never appends";
  EXPECT_EQ(Image(stored), Image(Stored(o)));

  o.state.ItemArray(0).push_back(nullptr);
  BagPtr out;
  EXPECT_THROW(o.AsMultiValue(out), Exception) << "an empty slot cannot be stored";
  o.state.ItemArray(0).pop_back();

  const BagPtr huge = NewBag();
  huge->WriteDWORD("Groups", 2147483647);
  huge->WriteMultiValue("Group7", Holding("GroupNum", 7));
  o.PopulateFromMultiValue(huge);
  EXPECT_EQ(s.NumberArray(3), (std::vector<std::int32_t>{7})) << "a skipping array visits only present entries";
  EXPECT_TRUE(s.ItemArray(0).empty());
  huge->WriteDWORD("Codes", 2147483647);
  try {
    o.PopulateFromMultiValue(huge);
    FAIL() << "a padded array past the cap loaded";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "PopulateFromMultiValue: \"Codes\" 2147483647 of TestArrays is above the limit of "
                           "100000 items");
  }
}

}  // namespace
}  // namespace korvane::config
