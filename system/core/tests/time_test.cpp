#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/time/datetime.h"
#include "system/core/server_time.h"
#include "system/core/time_zones.h"

namespace korvane {
namespace {

constexpr TDateTime kSecond = 1.0 / SecsPerDay;
constexpr TDateTime kHour = 1.0 / 24;

TEST(ServerTime, FetchesOnceAnIntervalAndAdvancesInWholeSeconds) {
  std::uint32_t tick = 5000;
  int fetches = 0;
  const TDateTime fetched = EncodeDate(2026, 3, 1) + EncodeTime(12, 0, 0, 0);
  CServerTime time(0, 60, [&](CServerTime&, TDateTime& out) {
    ++fetches;
    out = fetched;
  }, [&] { return tick; });
  struct Case {
    std::uint32_t elapsedMs;
    int fetches;
    TDateTime answer;
  } cases[] = {
      {0, 1, fetched}, {10'000, 1, fetched + 10 * kSecond}, {60'999, 1, fetched + 60 * kSecond},
      {61'000, 2, fetched},  // fetched again: the mark moves to here
  };
  for (const Case& c : cases) {
    tick = 5000 + c.elapsedMs;
    EXPECT_NEAR(time.GetTime(), c.answer, 1e-9) << c.elapsedMs;
    EXPECT_EQ(fetches, c.fetches) << c.elapsedMs;
  }
}

TEST(ServerTime, ATickThatWrapsGivesASmallElapsedTime) {
  std::uint32_t tick = 0xFFFFF000u;
  int fetches = 0;
  CServerTime time(0, 60, [&](CServerTime&, TDateTime& out) {
    ++fetches;
    out = 100.0;
  }, [&] { return tick; });
  time.GetTime();
  tick = 0x00000FA0u;  // 8 seconds on, past 2^32
  EXPECT_NEAR(time.GetTime(), 100.0 + 8 * kSecond, 1e-9);
  EXPECT_EQ(fetches, 1);
  // A fetch of 0 caches nothing.
  CServerTime empty(0, 60, [&](CServerTime&, TDateTime& out) {
    ++fetches;
    out = 0;
  }, [&] { return tick; });
  empty.GetTime();
  empty.GetTime();
  EXPECT_EQ(fetches, 3);
}

TEST(ServerTime, SharedCounterObjectsShareOneThreadThatTheLastStops) {
  EXPECT_FALSE(CServerTime::CounterThreadRunning());
  auto first = std::make_unique<CServerTime>(1, 60);
  EXPECT_TRUE(CServerTime::CounterThreadRunning());
  auto second = std::make_unique<CServerTime>(1, 60);
  first.reset();
  EXPECT_TRUE(CServerTime::CounterThreadRunning());
  second.reset();
  EXPECT_FALSE(CServerTime::CounterThreadRunning());
  EXPECT_EQ(CServerTime::SharedCounter(), 0u);
}

TEST(TimeZones, AdjustFromGMTAddsTheHourOfDaylightSavingOnlyWhereItIsObserved) {
  const TDateTime start = EncodeDate(2026, 3, 8) + 7 * kHour, end = EncodeDate(2026, 11, 1) + 6 * kHour;
  const TSystemZone system{-5, false, {{start, end}}};
  const TDateTime july = EncodeDate(2026, 7, 1) + 12 * kHour, january = EncodeDate(2026, 1, 10) + 12 * kHour;
  struct Case {
    TDateTime gmt;
    bool noDaylightSaving;
    TDateTime expected;
    bool daylightSaving;
  } cases[] = {
      {july, true, july - 5 * kHour, true},
      {july, false, july - 4 * kHour, true},
      {january, false, january - 5 * kHour, false},
      {start + 5 * kHour, false, start + kHour, true},  // the period's start is inside it
      {end + 5 * kHour, false, end, false},             // its end is outside
  };
  for (const Case& c : cases) {
    bool daylightSaving = !c.daylightSaving;
    EXPECT_NEAR(AdjustFromGMT(system, MakeZoneWord(-5, c.noDaylightSaving), c.gmt, daylightSaving), c.expected, 1e-9);
    EXPECT_EQ(daylightSaving, c.daylightSaving);
  }
  EXPECT_EQ(ZoneOffsetHours(MakeZoneWord(-6, true)), -6);
  EXPECT_TRUE(ZoneHasNoDaylightSaving(MakeZoneWord(-6, true)));
}

TEST(TimeZones, AZoneDiffersFromTheSystemByItsOffsetAndItsOwnDaylightSaving) {
  const TDateTime july = EncodeDate(2026, 7, 1) + 12 * kHour;
  const TSystemZone observes{-6, false, {{EncodeDate(2026, 3, 1), EncodeDate(2026, 11, 1)}}};
  TSystemZone ignores = observes;
  ignores.NoDaylightSaving = true;
  struct Case {
    const TSystemZone* system;
    std::uint16_t zone;
    TDateTime expected;
  } cases[] = {
      {&observes, MakeZoneWord(1, false), july + kHour},
      {&observes, MakeZoneWord(1, true), july},            // only the zone ignores it: an hour off
      {&ignores, MakeZoneWord(1, false), july + 2 * kHour},  // only the system ignores it: an hour on
      {&ignores, MakeZoneWord(1, true), july + kHour},
  };
  for (const Case& c : cases) {
    bool daylightSaving = false;
    EXPECT_NEAR(ConvertToZone(*c.system, c.zone, july, daylightSaving), c.expected, 1e-9) << c.zone;
    EXPECT_TRUE(daylightSaving);
  }
}

}  // namespace
}  // namespace korvane
