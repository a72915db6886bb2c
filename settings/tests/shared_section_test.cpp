#include "settings/shared_section.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/format.h"
#include "platform/ipc/ipc_names.h"
#include "platform/ipc/named_event.h"
#include "platform/ipc/shared_memory.h"
#include "platform/ipc/tests/fork_support.h"
#include "settings/data_enumerator.h"
#include "settings/multi_values.h"
#include "settings/shared_section_mask.h"

namespace korvane {
namespace {

using namespace std::chrono_literals;

using ipc::testing::Channel;
using ipc::testing::Child;

// Waits fail rather than hang when the other process never answers.
constexpr auto kReplyTimeout = std::chrono::milliseconds(ipc::testing::ReplyTimeoutMs);

// ---- Reading the shared memory as another program would ----

// The current generation of a database, read through its published layout.
class Layout {
 public:
  explicit Layout(const std::string& database)
      : header_(ipc::SharedMemory::Open("DataRegistry_" + database + "_Database_Header", 8, 8)),
        memory_(ipc::SharedMemory::Open(
            Format("DataRegistry_%s_%.8X_Database", database.c_str(), header_.ReadU32(4)), 32, SIZE_MAX)) {}

  std::uint32_t Users() const { return header_.ReadU32(0); }
  std::uint32_t Generation() const { return header_.ReadU32(4); }
  std::size_t Size() const { return memory_.Size(); }
  // Head fields 0..7.
  std::uint32_t Head(int field) const { return memory_.ReadU32(4 * static_cast<std::size_t>(field)); }
  std::vector<std::uint32_t> HeadFields() const {
    std::vector<std::uint32_t> fields;
    for (int i = 0; i < 8; ++i) fields.push_back(Head(i));
    return fields;
  }
  std::vector<std::uint32_t> SlotFields(std::uint32_t slot) const {
    std::vector<std::uint32_t> fields;
    for (std::size_t i = 0; i < 9; ++i) fields.push_back(memory_.ReadU32(32 + 36 * slot + 4 * i));
    return fields;
  }
  std::string HeapText(std::uint32_t offset) const {
    std::string text;
    for (std::size_t at = Head(2) + offset; memory_.Bytes(at, 1)[0] != std::byte{0}; ++at)
      text += static_cast<char>(memory_.Bytes(at, 1)[0]);
    return text;
  }
  // The free heap list as (offset, size) pairs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> FreeBlocks() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
    for (std::uint32_t offset = Head(4); offset != 0xFFFFFFFFu && blocks.size() < 100;) {
      const auto size = memory_.Bytes(Head(2) + offset + 4, 2);
      blocks.emplace_back(offset, std::to_integer<std::uint32_t>(size[0]) | std::to_integer<std::uint32_t>(size[1]) << 8);
      offset = memory_.ReadU32(Head(2) + offset);
    }
    return blocks;
  }
  int ChainLength(std::uint32_t first) const {
    int length = 0;
    for (std::uint32_t page = first; page != 0xFFFFFFFFu && length < 1000; ++length)
      page = memory_.ReadU32(Head(6) + 4096 * std::size_t{page});
    return length;
  }
  std::uint32_t RegistrationsInUse() const {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < Head(0); ++i)
      if (SlotFields(i)[0] != 0 && SlotFields(i)[1] == 1) ++count;
    return count;
  }
  void Write(std::size_t offset, std::uint32_t value) { memory_.WriteU32(offset, value); }

 private:
  ipc::SharedMemory header_;
  ipc::SharedMemory memory_;
};

std::string EventPath(const std::string& eventName) {
  return ipc::ObjectDirectory() + ipc::PosixObjectName(eventName);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// ---- Bags ----

// A bag whose container needs three pages: noise does not compress.
std::shared_ptr<IDataRegistryMultiValue> BigBag() {
  std::shared_ptr<IDataRegistryMultiValue> bag;
  GetRegistryMultiValue(nullptr, 0, bag);
  std::vector<std::uint8_t> noise(10'000);
  std::uint32_t state = 2463534242u;
  for (auto& b : noise) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  bag->WriteBinary("Noise", noise.data(), static_cast<std::uint32_t>(noise.size()));
  bag->WriteString("Owner", "payroll");
  bag->WriteDWORD("Count", 42);
  return bag;
}

std::vector<std::uint8_t> PlainStream(const std::shared_ptr<IDataRegistryMultiValue>& bag) {
  std::vector<std::uint8_t> out;
  Supports<IDataRegistryMultiValueObject>(bag)->MultiValuesObject().SaveToBuffer(false, out);
  return out;
}

std::vector<std::string> Names(const std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  std::vector<std::string> names;
  auto names2 = Supports<IDataRegistryEnumerator2>(enumerator);
  for (std::uint32_t i = 0; i < enumerator->GetCount(); ++i) names.emplace_back(names2->GetNamePtr(i));
  return names;
}

// ---- Fixture ----

// A database name no other test run meets; nothing of it may be left behind.
class SharedSectionTest : public ::testing::Test {
 protected:
  SharedSectionTest() {
    static std::atomic<int> counter{0};
    database_ = Format("T%d.%d", static_cast<int>(::getpid()), ++counter);
  }
  void TearDown() override { EXPECT_EQ(LeftObjects(), std::vector<std::string>{}); }

  std::vector<std::string> LeftObjects() const {
    const std::string prefix = ipc::PosixObjectName("DataRegistry_" + database_ + "_").substr(1);
    std::vector<std::string> left;
    if (DIR* dir = ::opendir(ipc::ObjectDirectory().c_str())) {
      while (const dirent* entry = ::readdir(dir))
        if (std::string_view(entry->d_name).starts_with(prefix)) left.emplace_back(entry->d_name);
      ::closedir(dir);
    }
    return left;
  }

  std::shared_ptr<IDataRegistryShared> Attach() {
    std::shared_ptr<IDataRegistryShared> shared;
    EXPECT_EQ(GetRegistryShared(database_, shared), 0u);
    return shared;
  }

  std::string database_;
};

// ---- Attaching ----

TEST_F(SharedSectionTest, DatabaseNamesAndInterfaces) {
  const struct {
    const char* label;
    std::string name;
    std::uint32_t code;
  } cases[] = {
      {"empty", "", 18},
      {"129 bytes", std::string(129, 'x'), 18},
      {"holds a NUL", std::string("a\0b", 3), 18},
      {"128 bytes", database_ + std::string(128 - database_.size(), 'x'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::shared_ptr<IDataRegistryShared> shared;
    EXPECT_EQ(GetRegistryShared(c.name, shared), c.code);
    EXPECT_EQ(shared != nullptr, c.code == 0);
  }
  std::shared_ptr<IDataRegistrySection> wrong;
  EXPECT_EQ(GetRegistryShared(database_, wrong), 21u);
  EXPECT_EQ(wrong, nullptr);
  EXPECT_EQ(LeftObjects(), std::vector<std::string>{}) << "21 is answered before anything is made";
}

TEST_F(SharedSectionTest, FirstSectionGrowsTheDatabaseToGenerationOne) {
  auto shared = Attach();
  {
    const Layout fresh(database_);
    EXPECT_EQ(fresh.Users(), 1u);
    EXPECT_EQ(fresh.Generation(), 0u);
    EXPECT_EQ(fresh.Size(), 32u);
    EXPECT_EQ(fresh.HeadFields(), (std::vector<std::uint32_t>{0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 0xFFFFFFFF}));
  }
  std::shared_ptr<IDataRegistrySection> section;
  ASSERT_TRUE(shared->CreateSection("Alpha", nullptr, 0, section));
  EXPECT_EQ(shared->GetLastError(), 0u);

  const Layout grown(database_);
  EXPECT_EQ(grown.Generation(), 1u);
  // 5 slots and 1,024 heap bytes, no pages; "Alpha" took the first 8 heap bytes.
  EXPECT_EQ(grown.Size(), 32u + 5 * 36 + 1024);
  EXPECT_EQ(grown.HeadFields(), (std::vector<std::uint32_t>{5, 32, 212, 1024, 8, 0, 1236, 0xFFFFFFFF}));
  EXPECT_EQ(grown.SlotFields(0), (std::vector<std::uint32_t>{1, 0, 0, 6, 0xFFFFFFFF, 0, 0, 0, 0}));
  EXPECT_EQ(grown.SlotFields(1), (std::vector<std::uint32_t>(9, 0)));
  EXPECT_EQ(grown.HeapText(0), "Alpha");
  EXPECT_EQ(grown.FreeBlocks(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{8, 1016}}));
  EXPECT_FALSE(Exists(ipc::ObjectDirectory() +
                      ipc::PosixObjectName(Format("DataRegistry_%s_00000000_Database", database_.c_str()))))
      << "the old generation's name goes";
}

TEST_F(SharedSectionTest, LastDetachFreesEverythingAndTheNextAttachStartsEmpty) {
  {
    auto first = Attach();
    auto second = Attach();
    std::shared_ptr<IDataRegistrySection> section;
    ASSERT_TRUE(first->CreateSection("Kept", nullptr, 0, section));
    EXPECT_EQ(Layout(database_).Users(), 2u);
    section.reset();
    first.reset();
    EXPECT_FALSE(LeftObjects().empty()) << "a user is still attached";
    std::shared_ptr<IDataRegistrySection> again;
    ASSERT_TRUE(second->CreateSection("Kept2", nullptr, 0, again));
  }
  EXPECT_EQ(LeftObjects(), std::vector<std::string>{});

  auto shared = Attach();
  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(shared->EnumSections(names));
  EXPECT_EQ(names->GetCount(), 0u);
  EXPECT_EQ(Layout(database_).Generation(), 0u);
}

// ---- Sections ----

TEST_F(SharedSectionTest, NamesIgnoreLetterCaseAndOpenCountsUses) {
  auto shared = Attach();
  const std::vector<std::uint8_t> data{1, 2, 3};
  std::shared_ptr<IDataRegistrySection> made, again, opened, missing;
  ASSERT_TRUE(shared->CreateSection("Clock.Rules", nullptr, 0, made));
  ASSERT_TRUE(shared->CreateSection("CLOCK.rules", data.data(), 3, again));
  EXPECT_EQ(shared->GetLastError(), 24u);
  ASSERT_TRUE(shared->OpenSection("clock.RULES", opened));
  EXPECT_EQ(shared->GetLastError(), 0u);
  EXPECT_EQ(Layout(database_).SlotFields(0)[0], 3u) << "three section objects";
  EXPECT_EQ(Layout(database_).SlotFields(0)[5], 0u) << "the data of an existing section is not used";

  EXPECT_FALSE(shared->OpenSection("Clock.Rule", missing));
  EXPECT_EQ(shared->GetLastError(), 2u);
  EXPECT_EQ(missing, nullptr);

  // The last release deletes the section; until then it stays.
  made.reset();
  again.reset();
  ASSERT_TRUE(shared->OpenSection("Clock.Rules", missing));
  missing.reset();
  opened.reset();
  EXPECT_FALSE(shared->OpenSection("Clock.Rules", missing));
  EXPECT_EQ(shared->GetLastError(), 2u);
  EXPECT_EQ(Layout(database_).FreeBlocks(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1024}}))
      << "the name went back to the heap";
}

TEST_F(SharedSectionTest, ArgumentsThatAreRefused) {
  auto shared = Attach();
  std::shared_ptr<IDataRegistrySection> section;
  EXPECT_FALSE(shared->CreateSection(std::string_view("a\0b", 3), nullptr, 0, section));
  EXPECT_EQ(shared->GetLastError(), 18u);
  EXPECT_FALSE(shared->CreateSection("Data", nullptr, 5, section));
  EXPECT_EQ(shared->GetLastError(), 18u);
  EXPECT_FALSE(shared->OpenSection(std::string_view("a\0b", 3), section));
  EXPECT_EQ(shared->GetLastError(), 18u);
  // No block of the heap, grown once by 1,024 bytes, holds the name.
  EXPECT_FALSE(shared->CreateSection(std::string(1100, 'n'), nullptr, 0, section));
  EXPECT_EQ(shared->GetLastError(), 5u);

  ASSERT_TRUE(shared->CreateSection("Data", nullptr, 0, section));
  EXPECT_FALSE(section->PutMultiValue(nullptr));
  EXPECT_EQ(section->GetLastError(), 18u);
  std::shared_ptr<IDataRegistryEnumerator> notABag;
  EXPECT_FALSE(section->GetMultiValue(notABag));
  EXPECT_EQ(section->GetLastError(), 21u);
  EXPECT_EQ(shared->RegisterNotify("*", 0), nullptr);
  EXPECT_EQ(shared->GetLastError(), 18u);
  EXPECT_EQ(section->RegisterNotify(0), nullptr);
  EXPECT_EQ(section->GetLastError(), 18u);
}

TEST_F(SharedSectionTest, ContentRoundTripsAndClears) {
  auto shared = Attach();
  auto bag = BigBag();
  const std::vector<std::uint8_t> plain = PlainStream(bag);

  // Created from a plain stream, read back as the same bag; an unwritten section is an empty bag.
  std::shared_ptr<IDataRegistrySection> fromStream, empty;
  ASSERT_TRUE(shared->CreateSection("FromStream", plain.data(), static_cast<std::uint32_t>(plain.size()), fromStream));
  ASSERT_TRUE(shared->CreateSection("Empty", nullptr, 0, empty));
  std::shared_ptr<IDataRegistryMultiValue> read;
  ASSERT_TRUE(fromStream->GetMultiValue(read));
  EXPECT_EQ(PlainStream(read), plain);
  ASSERT_TRUE(empty->GetMultiValue(read));
  std::uint32_t count = 99;
  read->GetCount(count);
  EXPECT_EQ(count, 0u);

  // A written container replaces the content; the read bag is a copy.
  std::shared_ptr<IDataRegistryMultiValue> small;
  GetRegistryMultiValue(nullptr, 0, small);
  small->WriteString("Only", "one");
  ASSERT_TRUE(fromStream->PutMultiValue(small));
  small->WriteString("Later", "not stored");
  ASSERT_TRUE(fromStream->GetMultiValue(read));
  read->GetCount(count);
  EXPECT_EQ(count, 1u);

  const Layout layout(database_);
  EXPECT_EQ(layout.ChainLength(layout.SlotFields(0)[4]), 1) << "the pages past the new end went back";
  ASSERT_TRUE(fromStream->Clear());
  EXPECT_EQ(Layout(database_).SlotFields(0)[4], 0xFFFFFFFFu);
  EXPECT_EQ(Layout(database_).SlotFields(0)[5], 0u);
  ASSERT_TRUE(fromStream->GetMultiValue(read));
  read->GetCount(count);
  EXPECT_EQ(count, 0u);
}

TEST_F(SharedSectionTest, DataFillsPagesOf4092Bytes) {
  auto shared = Attach();
  const struct {
    std::uint32_t size;
    int pages;
  } cases[] = {{0, 0}, {1, 1}, {4092, 1}, {4093, 2}, {8184, 2}, {8185, 3}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::vector<std::uint8_t> data(c.size, 0x5A);
    std::shared_ptr<IDataRegistrySection> section;
    ASSERT_TRUE(shared->CreateSection(Format("S%d", n++), data.data(), c.size, section));
    const Layout layout(database_);
    const auto slot = layout.SlotFields(0);
    EXPECT_EQ(slot[5], c.size);
    EXPECT_EQ(layout.ChainLength(slot[4]), c.pages);
  }
}

TEST_F(SharedSectionTest, NameHeapTakesTheBestFitAndMergesFreedNeighbours) {
  auto shared = Attach();
  // Blocks: A 0..8, B 8..24, C 24..32, D 32..56, then the free rest.
  std::shared_ptr<IDataRegistrySection> a, b, c, d, e;
  ASSERT_TRUE(shared->CreateSection("A", nullptr, 0, a));
  ASSERT_TRUE(shared->CreateSection("BBBBBBBBBB", nullptr, 0, b));
  ASSERT_TRUE(shared->CreateSection("C", nullptr, 0, c));
  ASSERT_TRUE(shared->CreateSection("DDDDDDDDDDDDDDDDDD", nullptr, 0, d));
  b.reset();
  d.reset();
  using Blocks = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  EXPECT_EQ(Layout(database_).FreeBlocks(), (Blocks{{8, 16}, {32, 992}})) << "D merged with the free rest";

  // Seven letters need 8 bytes: the 16-byte block fits best and keeps 8.
  ASSERT_TRUE(shared->CreateSection("EEEEEEE", nullptr, 0, e));
  EXPECT_EQ(Layout(database_).HeapText(8), "EEEEEEE");
  EXPECT_EQ(Layout(database_).FreeBlocks(), (Blocks{{16, 8}, {32, 992}}));
  a.reset();
  EXPECT_EQ(Layout(database_).FreeBlocks(), (Blocks{{0, 8}, {16, 8}, {32, 992}}));
  e.reset();
  EXPECT_EQ(Layout(database_).FreeBlocks(), (Blocks{{0, 24}, {32, 992}}));
}

TEST_F(SharedSectionTest, FreedHeapPastSixtyFourKilobytesStaysWholeBlocks) {
  auto shared = Attach();
  std::vector<std::shared_ptr<IDataRegistrySection>> held(70);
  for (std::size_t i = 0; i < held.size(); ++i)
    ASSERT_TRUE(shared->CreateSection(Format("N%02zu", i) + std::string(1000, 'x'), nullptr, 0, held[i]));
  const std::uint32_t heapSize = Layout(database_).Head(3);
  ASSERT_GT(heapSize, 65535u);
  held.clear();

  // A free block records its size in 16 bits: merging stops short of that.
  std::uint32_t total = 0;
  for (const auto& [offset, size] : Layout(database_).FreeBlocks()) {
    EXPECT_LE(size, 65535u) << "block at " << offset;
    total += size;
  }
  EXPECT_EQ(total, heapSize);
  std::shared_ptr<IDataRegistrySection> after;
  EXPECT_TRUE(shared->CreateSection("After", nullptr, 0, after));
}

TEST_F(SharedSectionTest, EnumerationFollowsSlotsAndPatterns) {
  auto shared = Attach();
  std::vector<std::shared_ptr<IDataRegistrySection>> held;
  for (const char* name : {"Rules.Pay", "Clock", "rules.Shift", "Rules"}) {
    held.emplace_back();
    ASSERT_TRUE(shared->CreateSection(name, nullptr, 0, held.back()));
  }
  held[1].reset();  // its slot is free for the next
  held.emplace_back();
  ASSERT_TRUE(shared->CreateSection("Badge", nullptr, 0, held.back()));

  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(shared->EnumSections(names));
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Rules.Pay", "Badge", "rules.Shift", "Rules"}));
  ASSERT_TRUE(shared->EnumSectionsMatching("RULES.*", names));
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Rules.Pay", "rules.Shift"}));
  EXPECT_FALSE(shared->EnumSectionsMatching("[ab", names));
  EXPECT_EQ(shared->GetLastError(), 18u);
  EXPECT_EQ(names, nullptr);
}

TEST(WildcardMask, MatchesLikeFileMasks) {
  const struct {
    const char* pattern;
    const char* text;
    bool matches;
  } cases[] = {
      {"*", "", true},
      {"*", "anything", true},
      {"", "", true},
      {"", "a", false},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a*c", "abxbc", true},
      {"a*c", "abxbd", false},
      {"*.ini", "Clock.INI", true},
      {"*a*a", "banana", true},
      {"*a*a", "bananas", false},
      {"[a-c]x", "Bx", true},
      {"[a-c]x", "dx", false},
      {"[!a-c]x", "dx", true},
      {"[!a-c]x", "Ax", false},
      {"[xyz]", "Y", true},
      {"[*]", "*", true},
      {"[*]", "a", false},
      {"Rules.*", "rules.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    const auto mask = WildcardMask::Compile(c.pattern);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Matches(c.text), c.matches);
  }
  for (const char* malformed : {"[", "a[bc", "*[!x"}) {
    SCOPED_TRACE(malformed);
    EXPECT_FALSE(WildcardMask::Compile(malformed));
  }
}

// ---- Notifications ----

TEST_F(SharedSectionTest, RegistrationsAreSetForTheirChangesAndNames) {
  auto shared = Attach();
  const auto everything = kSectionCreated | kSectionOpened | kSectionRead | kSectionWritten | kSectionDeleted;
  const auto onRules = shared->RegisterNotify("Rules*", everything);
  const auto onWrites = shared->RegisterNotify("*", kSectionWritten);
  const auto skipOwn = shared->RegisterNotify("*", everything | kSkipOwnChanges);
  ASSERT_TRUE(onRules && onWrites && skipOwn);

  std::shared_ptr<IDataRegistrySection> rules, clock;
  std::shared_ptr<IDataRegistryMultiValue> bag;
  const struct {
    const char* label;
    std::function<bool()> change;
    bool rulesSet;
    bool writesSet;
  } steps[] = {
      {"create", [&] { return shared->CreateSection("Rules.Pay", nullptr, 0, rules); }, true, false},
      {"create other", [&] { return shared->CreateSection("Clock", nullptr, 0, clock); }, false, false},
      {"open", [&] {
         std::shared_ptr<IDataRegistrySection> again;
         return shared->OpenSection("rules.pay", again) != 0;  // released again: one use stays
       }, true, false},
      {"read", [&] { return rules->GetMultiValue(bag); }, true, false},
      {"write", [&] { return rules->PutMultiValue(bag); }, true, true},
      {"write other", [&] { return clock->PutMultiValue(bag); }, false, true},
      {"clear", [&] { return rules->Clear(); }, false, false},
      {"delete", [&] {
         rules.reset();
         return true;
       }, true, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.label);
    ASSERT_TRUE(step.change());
    EXPECT_EQ(onRules->Wait(0ms), step.rulesSet);
    EXPECT_EQ(onWrites->Wait(0ms), step.writesSet);
    EXPECT_FALSE(skipOwn->Wait(0ms)) << "changes of the registering process are skipped";
  }

  ASSERT_TRUE(shared->UnregisterNotify(*onWrites));
  EXPECT_FALSE(shared->UnregisterNotify(*onWrites));
  EXPECT_EQ(shared->GetLastError(), 2u);
  ASSERT_TRUE(clock->PutMultiValue(bag));
  EXPECT_FALSE(onWrites->Wait(0ms));

  // A section registers its own name as the pattern.
  const auto onClock = clock->RegisterNotify(kSectionWritten);
  ASSERT_TRUE(onClock);
  ASSERT_TRUE(clock->PutMultiValue(bag));
  EXPECT_TRUE(onClock->Wait(0ms));
  ASSERT_TRUE(clock->UnregisterNotify(*onClock));
  ASSERT_TRUE(shared->UnregisterNotify(*onRules));
  ASSERT_TRUE(shared->UnregisterNotify(*skipOwn));
  EXPECT_EQ(Layout(database_).RegistrationsInUse(), 0u);
}

TEST_F(SharedSectionTest, TwoProcessesShareAGrowingSectionAndItsNotifications) {
  auto shared = Attach();
  const auto written = shared->RegisterNotify("Shared*", kSectionWritten | kSkipOwnChanges);
  ASSERT_TRUE(written);
  ASSERT_EQ(Layout(database_).Generation(), 1u) << "the registration took the first slots";
  Channel toParent, toChild;
  std::shared_ptr<IDataRegistrySection> mine;

  Child child([&] {
    std::shared_ptr<IDataRegistryShared> other;
    if (GetRegistryShared(database_, other) != 0) return 1;
    std::shared_ptr<IDataRegistrySection> section;
    if (!other->CreateSection("Shared.Bag", nullptr, 0, section)) return 2;
    if (!section->PutMultiValue(BigBag())) return 3;
    const auto deleted = other->RegisterNotify("Shared.Bag", kSectionDeleted);
    if (!deleted) return 4;
    toParent.Send("written");
    if (toChild.Receive() != "released") return 5;
    section.reset();  // the parent's use was the other one: now it goes
    if (!deleted->Wait(kReplyTimeout)) return 6;
    return other->UnregisterNotify(*deleted) ? 0 : 7;
  });
  ASSERT_TRUE(written->Wait(kReplyTimeout)) << "the other process's write never came";
  ASSERT_EQ(toParent.Receive(), "written");

  ASSERT_TRUE(shared->OpenSection("SHARED.BAG", mine));
  std::shared_ptr<IDataRegistryMultiValue> read;
  ASSERT_TRUE(mine->GetMultiValue(read));
  EXPECT_EQ(PlainStream(read), PlainStream(BigBag()));
  {
    const Layout layout(database_);
    EXPECT_EQ(layout.Users(), 2u);
    EXPECT_EQ(layout.Generation(), 2u) << "the write needed pages: one more generation";
    EXPECT_EQ(layout.Head(5), 5u) << "at least 5 pages are added";
  }
  ASSERT_TRUE(mine->PutMultiValue(read));
  EXPECT_FALSE(written->Wait(0ms)) << "own write skipped";

  mine.reset();
  toChild.Send("released");
  EXPECT_EQ(child.Wait(), 0);
  std::shared_ptr<IDataRegistrySection> gone;
  EXPECT_FALSE(shared->OpenSection("Shared.Bag", gone));
  EXPECT_EQ(Layout(database_).Users(), 1u);
  ASSERT_TRUE(shared->UnregisterNotify(*written));
}

// Each writer makes sections with a bag naming them while the others do the
// same, so the database grows under all of them; every bag must read back.
int WriteOwnSections(IDataRegistryShared& shared, const std::string& prefix,
                     std::vector<std::shared_ptr<IDataRegistrySection>>& held) {
  for (int i = 0; i < 30; ++i) {
    const std::string name = Format("%s%d", prefix.c_str(), i);
    std::shared_ptr<IDataRegistryMultiValue> bag;
    GetRegistryMultiValue(nullptr, 0, bag);
    bag->WriteString("Name", name);
    held.emplace_back();
    if (!shared.CreateSection(name, nullptr, 0, held.back()) || !held.back()->PutMultiValue(bag)) return 1;
  }
  for (int i = 0; i < 30; ++i) {
    std::shared_ptr<IDataRegistryMultiValue> bag;
    std::string text;
    if (!held[static_cast<std::size_t>(i)]->GetMultiValue(bag)) return 2;
    bag->ReadString("Name", "", 64, text);
    if (text != Format("%s%d", prefix.c_str(), i)) return 3;
  }
  return 0;
}

TEST_F(SharedSectionTest, WritersInThreadsAndProcessesGrowOneDatabase) {
  auto shared = Attach();
  Channel toParent, toChild;
  Child child([&] {
    std::shared_ptr<IDataRegistryShared> other;
    if (GetRegistryShared(database_, other) != 0) return 10;
    std::vector<std::shared_ptr<IDataRegistrySection>> held;
    if (const int failed = WriteOwnSections(*other, "Child", held)) return failed;
    toParent.Send("done");
    return toChild.Receive() == "counted" ? 0 : 11;
  });
  // Two threads share one object, a third has its own.
  auto own = Attach();
  std::vector<std::shared_ptr<IDataRegistrySection>> held[3];
  int results[3] = {-1, -1, -1};
  {
    std::jthread a([&] { results[0] = WriteOwnSections(*shared, "A", held[0]); });
    std::jthread b([&] { results[1] = WriteOwnSections(*shared, "B", held[1]); });
    std::jthread c([&] { results[2] = WriteOwnSections(*own, "C", held[2]); });
  }
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], 0);
  EXPECT_EQ(results[2], 0);
  ASSERT_EQ(toParent.Receive(), "done");
  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(shared->EnumSections(names));
  EXPECT_EQ(names->GetCount(), 120u);
  toChild.Send("counted");
  EXPECT_EQ(child.Wait(), 0);
}

TEST_F(SharedSectionTest, RegistrationOfAKilledProcessIsReclaimed) {
  auto shared = Attach();
  Channel toParent;
  Child child([&] {
    std::shared_ptr<IDataRegistryShared> other;
    if (GetRegistryShared(database_, other) != 0) return 1;
    const auto event = other->RegisterNotify("*", kSectionWritten);
    if (!event) return 2;
    toParent.Send(event->Name());
    for (;;) ::pause();
  });
  const std::string eventName = toParent.Receive();
  ASSERT_FALSE(eventName.empty());
  ASSERT_TRUE(Exists(EventPath(eventName)));
  child.Kill();
  EXPECT_EQ(Layout(database_).RegistrationsInUse(), 1u);

  std::shared_ptr<IDataRegistrySection> section;
  ASSERT_TRUE(shared->CreateSection("Any", nullptr, 0, section));
  EXPECT_EQ(Layout(database_).RegistrationsInUse(), 1u) << "the registration does not ask for creations";
  ASSERT_TRUE(section->PutMultiValue(BigBag()));
  EXPECT_EQ(Layout(database_).RegistrationsInUse(), 0u);
  EXPECT_FALSE(Exists(EventPath(eventName)));
}

TEST_F(SharedSectionTest, AttachAfterAKilledLastUserStartsAnew) {
  Channel toParent;
  Child child([&] {
    std::shared_ptr<IDataRegistryShared> shared;
    if (GetRegistryShared(database_, shared) != 0) return 1;
    std::shared_ptr<IDataRegistrySection> section;
    if (!shared->CreateSection("Left", nullptr, 0, section) || !section->PutMultiValue(BigBag())) return 2;
    const auto event = shared->RegisterNotify("*", kSectionWritten);
    if (!event) return 3;
    toParent.Send(event->Name());
    for (;;) ::pause();
  });
  const std::string eventName = toParent.Receive();
  ASSERT_FALSE(eventName.empty());
  child.Kill();
  EXPECT_FALSE(LeftObjects().empty());
  EXPECT_TRUE(Exists(EventPath(eventName)));

  auto shared = Attach();
  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(shared->EnumSections(names));
  EXPECT_EQ(names->GetCount(), 0u);
  EXPECT_EQ(Layout(database_).Generation(), 0u);
  EXPECT_EQ(Layout(database_).Users(), 1u);
  EXPECT_FALSE(Exists(EventPath(eventName))) << "the dead registration's event went with the old database";
}

// ---- Memory written by someone else ----

TEST_F(SharedSectionTest, LyingCountsAndOffsetsFailCleanly) {
  enum class Operation { Open, Read, Enumerate, Create };
  const struct {
    const char* label;
    std::size_t offset;  // inside the current generation
    std::uint32_t value;
    Operation operation;
    std::uint32_t code;
  } cases[] = {
      {"slot count past the memory", 0, 0x7FFFFFFF, Operation::Open, 5},
      {"heap size past the memory", 12, 0x7FFFFFFF, Operation::Open, 5},
      {"heap offset off its place", 8, 40, Operation::Open, 5},
      {"section size past the pages", 32 + 20, 0x7FFFFFFF, Operation::Read, 5},
      {"first page past the pages", 32 + 16, 9999, Operation::Read, 5},
      {"chain shorter than the size", 32 + 20, 5 * 4092, Operation::Read, 5},
      {"name past the heap", 32 + 8, 0xFFFFFF00, Operation::Enumerate, 5},
      {"free heap block past the heap", 16, 0x00100000, Operation::Create, 5},
      {"free page past the pages", 28, 4000, Operation::Create, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto shared = Attach();
    std::shared_ptr<IDataRegistrySection> section, other;
    ASSERT_TRUE(shared->CreateSection("S", "\x41\x00\x02\x01\x00\x00\x00\x01", 8, section));
    Layout(database_).Write(c.offset, c.value);
    bool done = true;
    std::uint32_t code = 0;
    switch (c.operation) {
      case Operation::Open:
        done = shared->OpenSection("S", other);
        code = shared->GetLastError();
        break;
      case Operation::Read: {
        std::shared_ptr<IDataRegistryMultiValue> bag;
        done = section->GetMultiValue(bag);
        code = section->GetLastError();
        break;
      }
      case Operation::Enumerate: {
        std::shared_ptr<IDataRegistryEnumerator> names;
        done = shared->EnumSections(names);
        code = shared->GetLastError();
        break;
      }
      case Operation::Create: {
        const std::vector<std::uint8_t> data(5000);
        done = shared->CreateSection("New", data.data(), 5000, other);
        code = shared->GetLastError();
        break;
      }
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(code, c.code);
    section.reset();
    shared.reset();
    EXPECT_EQ(LeftObjects(), std::vector<std::string>{}) << "the last detach removes even a damaged database";
  }
}

}  // namespace
}  // namespace korvane
