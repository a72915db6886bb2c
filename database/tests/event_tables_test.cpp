// The event log, processes and security access on a database file: the event
// lines with their class, computer and severity filters, purges, the newest
// first readers and the access lists by station.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/base_list.h"
#include "database/tables/processes_events_versions.h"
#include "database/tests/test_connection.h"
#include "foundation/core/host_identity.h"
#include "foundation/time/datetime.h"

namespace korvane {
namespace {

using testing::TempDatabase;

TDateTime At(int day, int hour, int minute, int second = 0, int msec = 0) {
  return EncodeDate(2014, 3, day) + EncodeTime(hour, minute, second, msec);
}

class Lines : public IQelNameNumberList {
 public:
  void Clear() override { items.clear(); }
  void Add(std::string_view text, std::int32_t number) override { items.emplace_back(text, number); }
  std::vector<std::pair<std::string, std::int32_t>> items;
};

class EventTables : public ::testing::Test {
 protected:
  void SetUp() override {
    events_->SetConnection(connection_);
    ASSERT_TRUE(events_->CreateTable());
    // (stamp, class, severity, computer, message)
    struct Row {
      TDateTime stamp;
      int eventClass, severity;
      const char* computer;
      const char* message;
    } rows[] = {
        {At(5, 9, 1, 2, 30), 1, 0, "PC-A", "started"},
        {At(5, 9, 2), 2, 1, "PC-B", "warned"},
        {At(5, 9, 3), 4, 2, "PC-A", "failed"},
        {At(5, 9, 4), 3, 0, "PC-C", "other class"},
    };
    for (const Row& r : rows) {
      auto e = events_->NewEntry();
      e->SetDtTmStamp(r.stamp);
      e->SetClass(r.eventClass);
      e->SetSeverity(r.severity);
      e->SetComputer(r.computer);
      e->SetMessage(r.message);
      ASSERT_TRUE(e->Save());
    }
  }

  std::vector<std::pair<std::string, std::int32_t>> LinesOf(const Variant& classes, const Variant& computers, int mask) {
    Lines lines;
    EXPECT_TRUE(events_->LoadEventLines(classes, computers, mask, At(1, 0, 0), At(31, 0, 0), &lines));
    return lines.items;
  }

  TempDatabase database_;
  std::shared_ptr<IQelDBConnection> connection_ = testing::Connected(database_);
  std::shared_ptr<TQelEventTable> events_ = std::make_shared<TQelEventTable>();
};

TEST_F(EventTables, EventLinesAreNewestFirstInTheFixedFormatWithTheirSeverity) {
  const auto lines = LinesOf(Variant(), Variant(), 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].first, "03/05/14 09:04.00.000\tPC-C\tother class\t");
  EXPECT_EQ(lines[3].first, "03/05/14 09:01.02.030\tPC-A\tstarted\t");
  EXPECT_EQ(lines[1].second, 2) << "the line carries the row's severity";
  EXPECT_EQ(lines[2].second, 1);
}

TEST_F(EventTables, EventLinesFilterByTypedArraysAndTheSeverityMask) {
  using Messages = std::vector<std::string>;
  const auto messages = [&](const Variant& classes, const Variant& computers, int mask) {
    Messages out;
    for (auto& line : LinesOf(classes, computers, mask)) out.push_back(line.first.substr(22, line.first.size() - 23));
    return out;
  };
  const Messages all = {"PC-C\tother class", "PC-A\tfailed", "PC-B\twarned", "PC-A\tstarted"};
  const Variant ints = Variant::FromTypedArray(VarType::Integer, {Variant(1), Variant(4)});
  const Variant variants = Variant::FromArray({Variant(1), Variant(4)});
  EXPECT_EQ(messages(ints, Variant(), 0), (Messages{"PC-A\tfailed", "PC-A\tstarted"}));
  EXPECT_EQ(messages(variants, Variant(), 0), all) << "an array of variants adds no class clause";
  EXPECT_EQ(messages(Variant(), Variant::FromTypedArray(kVarOleStr, {Variant("PC-B"), Variant("PC-C")}), 7),
            (Messages{"PC-C\tother class", "PC-B\twarned"}));
  EXPECT_EQ(messages(Variant(), variants, 0), Messages{}) << "variant elements are read as computer names";
  EXPECT_EQ(messages(Variant(), Variant(), 5), (Messages{"PC-C\tother class", "PC-A\tfailed", "PC-A\tstarted"}));
  EXPECT_EQ(messages(Variant(), Variant(), 7), all);

  Lines lines;
  EXPECT_FALSE(events_->LoadEventLines(Variant(), Variant(), 8, At(1, 0, 0), At(31, 0, 0), &lines))
      << "a mask without bits 0 to 2 leaves an empty group";
  EXPECT_FALSE(events_->LoadEventLines(Variant(), Variant(), 0, At(1, 0, 0), At(31, 0, 0), nullptr));

  EXPECT_TRUE(events_->LoadComputerNames(lines, At(1, 0, 0), At(31, 0, 0)));
  ASSERT_EQ(lines.items.size(), 3u);
  EXPECT_EQ(lines.items[0].first, "PC-A");
  EXPECT_EQ(lines.items[2].first, "PC-C");
}

TEST_F(EventTables, NewEventsCarryThisComputerAndCutTheirMessage) {
  auto e = events_->NewEntry();
  EXPECT_EQ(e->GetComputer(), ComputerName());
  EXPECT_LE(e->GetComputer().size(), 15u);
  EXPECT_EQ(e->GetUserAccount(), EffectiveUserName());
  EXPECT_EQ(e->GetMessageDataSize(), 4);
  e->SetMessage(std::string(300, 'm'));
  ASSERT_TRUE(e->Save());
  std::shared_ptr<IQelEventEntry> stored;
  ASSERT_TRUE(events_->GetEntry(e->GetUniqueID(), stored));
  EXPECT_EQ(stored->GetMessage(), std::string(254, 'm'));
}

TEST_F(EventTables, PurgeKeepsTheMomentAndTopEventsAreNewestFirst) {
  std::shared_ptr<IQelBaseList> list;
  ASSERT_TRUE(events_->FindEvents(-1, -1, -1, -1, At(1, 0, 0), At(31, 0, 0), list));
  ASSERT_EQ(list->Count(), 4);
  EXPECT_EQ(IntfCast<IQelEventEntry>(list->GetItem(0))->GetMessage(), "other class");
  ASSERT_TRUE(events_->FindTopEvents(-1, -1, -1, 2, At(1, 0, 0), At(31, 0, 0), 0, list));
  ASSERT_EQ(list->Count(), 1);
  ASSERT_TRUE(events_->FindTopEvents(-1, -1, -1, -1, At(1, 0, 0), At(31, 0, 0), 2, list));
  EXPECT_EQ(list->Count(), 2);
  ASSERT_TRUE(events_->GetNewEvents(2, 0, At(1, 0, 0), list));
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0)->GetUniqueID(), 4);

  EXPECT_TRUE(events_->PurgeEvents(At(5, 9, 3)));
  ASSERT_TRUE(events_->FindEvents(-1, -1, -1, -1, At(1, 0, 0), At(31, 0, 0), list));
  EXPECT_EQ(list->Count(), 2) << "the event stamped at the moment stays";
}

TEST_F(EventTables, ProcessesAndAccessLists) {
  auto processes = std::make_shared<TQelProcessesTable>();
  processes->SetConnection(connection_);
  ASSERT_TRUE(processes->CreateTable());
  auto p = processes->NewEntry();
  EXPECT_TRUE(p->GetUserData().IsNull());
  EXPECT_EQ(p->GetUserDataSize(), 0);
  p->SetDescr("Nightly 'close'");
  const std::array<std::uint8_t, 3> data{1, 2, 3};
  p->SetUserDataBytes(data);
  ASSERT_TRUE(p->Save());
  std::shared_ptr<IQelProcessesEntry> found;
  ASSERT_TRUE(processes->FindByDescr("Nightly 'close'", found));
  std::array<std::uint8_t, 8> buffer{};
  EXPECT_TRUE(found->GetUserDataBytes(buffer));
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(buffer[3], 0) << "only the column's bytes are copied";
  std::shared_ptr<IQelBaseList> list;
  processes->GetProcessList(list);
  EXPECT_EQ(list->Count(), 1);

  auto access = std::make_shared<TQelSecAccTable>();
  access->SetConnection(connection_);
  ASSERT_TRUE(access->CreateTable());
  for (int station : {3, 4, 5}) {
    auto a = access->NewEntry();
    a->SetFileKey(9);
    a->SetStation(station);
    a->SetDtTmStamp(At(6, 8, station));
    a->SetTransType(1);
    ASSERT_TRUE(a->Save());
  }
  const std::array<std::int32_t, 2> stations{3, 5};
  ASSERT_TRUE(access->GetAccessListForStations(9, At(1, 0, 0), At(31, 0, 0), stations, list));
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(IntfCast<IQelSecAccEntry>(list->GetItem(1))->GetStation(), 5);
  ASSERT_TRUE(access->GetAccessListForStations(9, At(1, 0, 0), At(31, 0, 0), {}, list));
  EXPECT_EQ(list->Count(), 3);
}

}  // namespace
}  // namespace korvane
