#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/trace.h"
#include "platform/ado/error.h"
#include "platform/ado/procedure.h"
#include "settings/cdata_registry.h"
#include "settings/data_enumerator.h"
#include "settings/tests/settings_db_support.h"

namespace korvane {
namespace {

using testing::Rows;
using Strings = std::vector<std::string>;

Strings Names(const std::shared_ptr<IDataRegistryEnumerator>& enumerator) {
  Strings names;
  auto list = Supports<IDataRegistryEnumerator2>(enumerator);
  for (std::uint32_t i = 0; list && i < list->GetCount(); ++i) names.emplace_back(list->GetNamePtr(i));
  return names;
}

class DataRegistry : public ::testing::Test {
 protected:
  testing::SettingsDatabase database_;
  std::shared_ptr<ado::Connection> connection_ = database_.Connect();
  std::shared_ptr<CDataRegistry> registry_ = CDataRegistry::Create("", connection_);
  // What another process sees.
  std::shared_ptr<ado::Connection> observer_ = database_.Connect();
};

TEST_F(DataRegistry, KeysAreCreatedOpenedEnumeratedAndDeletedWithTheirSubtrees) {
  auto& r = *registry_;
  const HDKEY system = r.CreateKey(HDKEY_ROOT, "Korvane\\System");
  ASSERT_NE(system, HDKEY_INVALID);
  EXPECT_EQ(r.CreateKey(HDKEY_ROOT, "korvane\\SYSTEM"), system);
  const HDKEY korvane = r.OpenKey(HDKEY_ROOT, "Korvane");
  EXPECT_EQ(r.OpenKey(korvane, "System"), system);
  EXPECT_EQ(r.OpenKey(korvane, "Missing"), HDKEY_INVALID);
  EXPECT_EQ(r.GetLastError(), HDERR_PATH_NOT_FOUND);
  EXPECT_EQ(r.CreateKey(korvane, "Bad\\"), HDKEY_INVALID);
  EXPECT_EQ(r.GetLastError(), HDERR_INVALID_PATH);

  const HDKEY users = r.CreateKey(korvane, "Users\\admin");
  ASSERT_TRUE(r.WriteDWORD(users, "Level", 3));
  std::shared_ptr<IDataRegistryEnumerator> keys;
  ASSERT_TRUE(r.EnumKeys(korvane, keys));
  Strings names = Names(keys);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (Strings{"System", "Users"}));
  ASSERT_TRUE(r.EnumKeys(users, keys));
  EXPECT_EQ(Names(keys), Strings{});

  EXPECT_TRUE(r.QueryExistsKey(HDKEY_ROOT, "Korvane\\Users\\admin"));
  EXPECT_FALSE(r.QueryExistsKey(korvane, "Users\\guest"));
  EXPECT_EQ(r.GetLastError(), HDERR_PATH_NOT_FOUND);

  EXPECT_TRUE(r.DeleteKey(korvane, "Users"));
  EXPECT_EQ(r.GetLastError(), HDERR_SUCCESS);
  EXPECT_FALSE(r.QueryExistsKey(korvane, "Users\\admin"));
  EXPECT_EQ(Rows(*observer_, "SELECT count(*) FROM hd_values"), Strings{"0"});
  EXPECT_TRUE(r.DeleteKey(korvane, "Users"));  // nothing left to delete
  EXPECT_FALSE(r.DeleteKey(HDKEY_ROOT, "HDKEY_ROOT"));
  EXPECT_EQ(r.GetLastError(), HDERR_INVALID_KEY);
  EXPECT_TRUE(r.CloseKey(system));
}

TEST_F(DataRegistry, RenameKeyStaysBelowItsParentAndNeverOverwrites) {
  auto& r = *registry_;
  const HDKEY parent = r.CreateKey(HDKEY_ROOT, "P");
  const HDKEY child = r.CreateKey(parent, "Child");
  r.CreateKey(parent, "Sibling\\Below");
  struct Case {
    const char* name;
    std::string from;
    std::string to;
    std::uint32_t code;
  };
  const Case cases[] = {
      {"onto a sibling", "Child", "Sibling", HDERR_KEY_EXISTS},
      {"onto itself", "Child", "child", HDERR_KEY_EXISTS},
      {"below another key", "Child", "Sibling\\X", HDERR_INVALID_KEY_NAME},
      {"from below another key", "Sibling\\Below", "X", HDERR_INVALID_KEY_NAME},
      {"empty new name", "Child", "\\\\", HDERR_INVALID_KEY_NAME},
      {"missing", "Nobody", "X", HDERR_PATH_NOT_FOUND},
      {"through a missing key", "Child", "Nobody\\X", HDERR_PATH_NOT_FOUND},
      {"too long", "Child", std::string(129, 'n'), HDERR_KEY_TOO_LONG},
      {"renamed", "Child", "\\Renamed", HDERR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.RenameKey(parent, c.from, c.to), c.code == HDERR_SUCCESS ? kRegTrue : kRegFalse);
    EXPECT_EQ(r.GetLastError(), c.code);
  }
  EXPECT_EQ(r.OpenKey(parent, "Renamed"), child);
  EXPECT_TRUE(r.QueryExistsKey(parent, "Sibling\\Below"));
  EXPECT_FALSE(r.RenameKey(404, "A", "B"));
  EXPECT_EQ(r.GetLastError(), HDERR_KEY_NOT_FOUND);
}

TEST_F(DataRegistry, AnInvalidHandleFailsWithoutTouchingTheDatabase) {
  auto& r = *registry_;
  connection_->Close();  // any database call would now be an unexpected error
  std::uint8_t byte = 0;
  std::uint32_t size = 0;
  std::shared_ptr<IDataRegistryEnumerator> names;
  const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
      {"CreateKey", [&] { return r.CreateKey(HDKEY_INVALID, "A") != HDKEY_INVALID; }},
      {"OpenKey", [&] { return r.OpenKey(HDKEY_INVALID, "A") != HDKEY_INVALID; }},
      {"DeleteKey", [&] { return r.DeleteKey(HDKEY_INVALID, "A") != 0; }},
      {"DuplicateKey", [&] { return r.DuplicateKey(HDKEY_INVALID, 1) != 0; }},
      {"RenameKey", [&] { return r.RenameKey(HDKEY_INVALID, "A", "B") != 0; }},
      {"WriteValue", [&] { return r.WriteDWORD(HDKEY_INVALID, "A", 1) != 0; }},
      {"ReadValue", [&] { return r.ReadValue(HDKEY_INVALID, "A", &byte, 1, &size, &byte) != 0; }},
      {"DeleteValue", [&] { return r.DeleteValue(HDKEY_INVALID, "A") != 0; }},
      {"RenameValue", [&] { return r.RenameValue(HDKEY_INVALID, "A", "B") != 0; }},
      {"QueryInfoKey", [&] { return r.QueryInfoKey(HDKEY_INVALID, &size, &size, &size, &size) != 0; }},
      {"QueryInfoValue", [&] { return r.QueryInfoValue(HDKEY_INVALID, "A", &byte, &size) != 0; }},
      {"QueryExistsKey", [&] { return r.QueryExistsKey(HDKEY_INVALID, "A") != 0; }},
      {"QueryExistsValue", [&] { return r.QueryExistsValue(HDKEY_INVALID, "A") != 0; }},
      {"EnumKeys", [&] { return r.EnumKeys(HDKEY_INVALID, names) != 0; }},
      {"EnumValues", [&] { return r.EnumValues(HDKEY_INVALID, names) != 0; }},
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    r.SetLastError(99);
    EXPECT_FALSE(operation());
    EXPECT_EQ(r.GetLastError(), HDERR_SUCCESS);
  }
  // The same call with a real handle does reach the closed connection.
  EXPECT_FALSE(r.QueryExistsKey(HDKEY_ROOT, "A"));
  EXPECT_EQ(r.GetLastError(), HDERR_UNEXPECTED);
}

TEST_F(DataRegistry, TypedValuesRoundTripAndReadsCheckTheirType) {
  auto& r = *registry_;
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Types");
  ASSERT_TRUE(r.WriteString(key, "Text", "hello"));
  ASSERT_TRUE(r.WriteBinary(key, "Bin", "\x01\x02\x03", 3));
  ASSERT_TRUE(r.WriteDWORD(key, "DWord", 0xA1B2C3D4));
  ASSERT_TRUE(r.WriteDate(key, "Date", 38000));
  ASSERT_TRUE(r.WriteTime(key, "Time", 43200000));
  ASSERT_TRUE(r.WriteDateTime(key, "Stamp", 38000, 600));
  ASSERT_TRUE(r.WriteDouble(key, "Double", 2.5));
  ASSERT_TRUE(r.WriteFloat(key, "Float", -1.25f));
  ASSERT_TRUE(r.WriteCurrency(key, "Money", -123456789));
  ASSERT_TRUE(r.WriteBoolean(key, "Flag", kRegTrue));
  ASSERT_TRUE(r.WriteWord(key, "Word", 0xBEEF));
  ASSERT_TRUE(r.WriteByte(key, "Byte", 0x7F));

  // Stored bytes and types as other modules read them.
  EXPECT_EQ(Rows(*observer_,
                 "SELECT v.Name, v.DataType, v.DataSize, d.Data FROM hd_values v JOIN hd_data d ON "
                 "d.ValueID = v.ID ORDER BY v.ID"),
            (Strings{"Text|1|6|0x68656C6C6F00", "Bin|2|3|0x010203", "DWord|4|4|0xD4C3B2A1", "Date|5|4|0x70940000",
                     "Time|6|4|0x002E9302", "Stamp|7|8|0x7094000058020000", "Double|8|8|0x0000000000000440",
                     "Float|9|4|0x0000A0BF", "Money|10|8|0xEB32A4F8FFFFFFFF", "Flag|3|1|0xFF", "Word|11|2|0xEFBE",
                     "Byte|12|1|0x7F"}));

  std::uint32_t dword = 0, date = 0, time = 0;
  EXPECT_TRUE(r.ReadDWORD(key, "DWord", 0, dword));
  EXPECT_EQ(dword, 0xA1B2C3D4u);
  EXPECT_TRUE(r.ReadDateTime(key, "Stamp", 1, 2, date, time));
  EXPECT_EQ(date, 38000u);
  EXPECT_EQ(time, 600u);
  double d = 0;
  EXPECT_TRUE(r.ReadDouble(key, "Double", 0, d));
  EXPECT_EQ(d, 2.5);
  float f = 0;
  EXPECT_TRUE(r.ReadFloat(key, "Float", 0, f));
  EXPECT_EQ(f, -1.25f);
  std::int64_t money = 0;
  EXPECT_TRUE(r.ReadCurrency(key, "Money", 0, money));
  EXPECT_EQ(money, -123456789);
  std::uint16_t word = 0;
  EXPECT_TRUE(r.ReadWord(key, "Word", 0, word));
  EXPECT_EQ(word, 0xBEEF);

  // Another type gives the default and fails; the last error says why.
  struct Case {
    const char* name;
    const char* value;
    std::uint32_t code;
  };
  const Case misses[] = {
      {"stored as boolean", "Flag", HDERR_SUCCESS},
      {"stored longer", "Double", HDERR_BUFFER_TOO_SMALL},
      {"absent", "Nothing", HDERR_VALUE_NOT_FOUND},
  };
  for (const auto& c : misses) {
    SCOPED_TRACE(c.name);
    dword = 5;
    EXPECT_FALSE(r.ReadDWORD(key, c.value, 77, dword));
    EXPECT_EQ(dword, 77u);
    EXPECT_EQ(r.GetLastError(), c.code);
  }

  char text[6];
  std::uint32_t length = 0;
  EXPECT_TRUE(r.ReadString(key, "Text", "default", text, sizeof text, &length));
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(length, 6u);
  EXPECT_FALSE(r.ReadString(key, "Text", "default", text, 5, &length));  // no room for the NUL
  EXPECT_STREQ(text, "defa");
  EXPECT_EQ(length, 4u);
  EXPECT_FALSE(r.ReadString(key, "Bin", "xy", text, sizeof text, &length));
  EXPECT_STREQ(text, "xy");

  std::uint8_t bytes[3] = {};
  std::uint32_t size = 0;
  EXPECT_TRUE(r.ReadBinary(key, "Bin", "zz", 2, bytes, 2, &size));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(r.GetLastError(), HDERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(bytes[1], 2);
  EXPECT_FALSE(r.ReadBinary(key, "Text", "zz", 2, bytes, 3, &size));
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(bytes[0], 'z');
}

TEST_F(DataRegistry, RawValuesReportTheirSizeAndRefuseWhatCannotBeStored) {
  auto& r = *registry_;
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Raw");
  const std::string data = "0123456789";
  ASSERT_TRUE(r.WriteValue(key, "v", HD_BINARY, data.data(), 10));
  char buffer[16] = {};
  std::uint32_t size = 0;
  std::uint8_t type = 0;
  EXPECT_TRUE(r.ReadValue(key, "V", buffer, 9, &size, &type));
  EXPECT_EQ(r.GetLastError(), HDERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(type, HD_BINARY);
  EXPECT_EQ(std::string(buffer), "012345678");

  // No data with a size stores the size; reads give zeros.
  ASSERT_TRUE(r.WriteValue(key, "zeros", HD_BINARY, nullptr, 4));
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_TRUE(r.ReadValue(key, "zeros", buffer, sizeof buffer, &size, nullptr));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(buffer, 5), std::string(4, '\0') + "x");

  EXPECT_FALSE(r.WriteValue(key, "huge", HD_BINARY, nullptr, kMaxMultiValueSize + 1));
  EXPECT_EQ(r.GetLastError(), HDERR_VALUE_TOO_LARGE);
  EXPECT_FALSE(r.WriteValue(key, std::string(129, 'n'), HD_BINARY, "x", 1));
  EXPECT_EQ(r.GetLastError(), HDERR_KEY_TOO_LONG);
  EXPECT_FALSE(r.WriteValue(404, "v", HD_BINARY, "x", 1));
  EXPECT_EQ(r.GetLastError(), HDERR_KEY_NOT_FOUND);
  EXPECT_FALSE(r.WriteString(key, std::string_view("a\0b", 3), "x"));
  EXPECT_EQ(r.GetLastError(), HDERR_INVALID_ARGUMENT);

  std::uint32_t subKeys = 9, values = 9, longest = 9, largest = 9;
  EXPECT_TRUE(r.QueryInfoKey(key, &subKeys, &values, &longest, &largest));
  EXPECT_EQ(std::vector<std::uint32_t>({subKeys, values, longest, largest}), std::vector<std::uint32_t>({0, 2, 5, 10}));
  EXPECT_FALSE(r.QueryInfoKey(404, &subKeys, nullptr, nullptr, nullptr));
  EXPECT_EQ(r.GetLastError(), HDERR_KEY_NOT_FOUND);
  EXPECT_TRUE(r.QueryInfoValue(key, "zeros", &type, &size));
  EXPECT_EQ(size, 4u);
  EXPECT_TRUE(r.QueryExistsValue(key, "ZEROS"));
  EXPECT_TRUE(r.DeleteValue(key, "zeros"));
  EXPECT_FALSE(r.QueryExistsValue(key, "zeros"));
  EXPECT_EQ(r.GetLastError(), HDERR_VALUE_NOT_FOUND);
  EXPECT_FALSE(r.DeleteValue(key, "zeros"));
  EXPECT_EQ(r.GetLastError(), HDERR_VALUE_NOT_FOUND);
}

TEST_F(DataRegistry, RenameValueKeepsTheDataAndRefusesTakenNames) {
  auto& r = *registry_;
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Values");
  std::vector<std::uint8_t> big(100000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(r.WriteBinary(key, "Big", big.data(), static_cast<std::uint32_t>(big.size())));
  ASSERT_TRUE(r.WriteByte(key, "Other", 1));
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    std::uint32_t code;
  };
  const Case cases[] = {
      {"onto another", "Big", "Other", HDERR_NAME_EXISTS},
      {"onto itself", "Big", "BIG", HDERR_NAME_EXISTS},
      {"missing", "Nothing", "X", HDERR_VALUE_NOT_FOUND},
      {"renamed", "Big", "Moved", HDERR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.RenameValue(key, c.from, c.to) != 0, c.code == HDERR_SUCCESS);
    EXPECT_EQ(r.GetLastError(), c.code);
  }
  std::vector<std::uint8_t> read(big.size() + 1);
  std::uint32_t size = 0;
  EXPECT_TRUE(r.ReadBinary(key, "Moved", nullptr, 0, read.data(), static_cast<std::uint32_t>(read.size()), &size));
  ASSERT_EQ(size, big.size());
  read.resize(size);
  EXPECT_EQ(read, big);
  EXPECT_FALSE(r.QueryExistsValue(key, "Big"));
}

TEST_F(DataRegistry, TheRootAnswersTheStatistics) {
  auto& r = *registry_;
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "S");
  r.WriteDWORD(key, "a", 1);
  std::uint32_t before = 0, after = 0;
  ASSERT_TRUE(r.ReadDWORD(HDKEY_ROOT, "operationstotal", 0, before));
  ASSERT_TRUE(r.ReadDWORD(HDKEY_ROOT, "OperationsTotal", 0, after));
  EXPECT_EQ(after, before + 1);
  std::uint32_t writes = 0;
  ASSERT_TRUE(r.ReadDWORD(HDKEY_ROOT, "WriteOperationsTotal", 0, writes));
  EXPECT_EQ(writes, 1u);
  float total = -1;
  ASSERT_TRUE(r.ReadFloat(HDKEY_ROOT, "WriteTimeTotal", 0, total));
  EXPECT_GT(total, 0.0f);
  std::uint8_t type = 0;
  std::uint32_t size = 0;
  EXPECT_TRUE(r.QueryInfoValue(HDKEY_ROOT, "KeyTypeOwnerUsage", &type, &size));
  EXPECT_EQ(type, HD_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_FALSE(r.QueryInfoValue(HDKEY_ROOT, "Unknown", &type, &size));
  EXPECT_EQ(r.GetLastError(), HDERR_VALUE_NOT_FOUND);

  std::shared_ptr<IDataRegistryEnumerator> names;
  ASSERT_TRUE(r.EnumValues(HDKEY_ROOT, names));
  const Strings list = Names(names);
  ASSERT_EQ(list.size(), 29u);
  EXPECT_EQ(list.front(), "DatabaseReadsTotal");
  EXPECT_EQ(list[25], "KeyTypeOwnerUsage");
  EXPECT_EQ(list[27], "KeyTypeOwnerUsage");
  EXPECT_EQ(list.back(), "KeyIDUsage");
}

TEST_F(DataRegistry, UnitsNestAndOnlyTheOutermostEndDecides) {
  auto& r = *registry_;
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Units");
  auto stored = [&] { return Rows(*observer_, "SELECT Name FROM hd_values ORDER BY Name"); };
  struct Case {
    const char* name;
    std::int32_t inner;
    std::int32_t outer;
    bool outerSucceeds;
    Strings kept;
  };
  const Case cases[] = {
      {"both commit", 1, 1, true, {"v"}},
      {"outer rolls back", 1, 0, true, {}},
      {"inner rolls back", 0, 1, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(r.LockDatabase());
    ASSERT_TRUE(r.WriteDWORD(key, "v", 1));
    ASSERT_TRUE(r.LockDatabase());
    ASSERT_TRUE(r.WriteDWORD(key, "w", 2));
    EXPECT_TRUE(r.UnlockDatabase(c.inner));
    ASSERT_TRUE(r.DeleteValue(key, "w"));
    EXPECT_EQ(stored(), Strings{});  // nothing is visible before the outermost end
    EXPECT_EQ(r.UnlockDatabase(c.outer) != 0, c.outerSucceeds);
    EXPECT_EQ(r.GetLastError(), c.outerSucceeds ? HDERR_SUCCESS : HDERR_UNEXPECTED);
    EXPECT_EQ(stored(), c.kept);
    EXPECT_EQ(connection_->TransactionCount(), 0);
    r.DeleteValue(key, "v");
  }
  EXPECT_FALSE(r.UnlockDatabase(1));  // no unit is open
}

// Stands in for a procedure whose first calls are chosen as deadlock victims.
class DeadlockingProcedure {
 public:
  DeadlockingProcedure(const char* name, int failures) : original_(ado::FindRegisteredProcedure(name)) {
    ado::ProcedureDefinition victim = *original_;
    victim.Routine = [this, failures](ado::ProcedureCall& call) {
      if (++calls_ <= failures) {
        ado::Error error;
        error.Number = ado::kErrProviderFailure;
        error.NativeError = ado::kNativeDeadlock;
        error.Description = "Transaction was deadlocked";
        throw ado::EOleException(error);
      }
      return original_->Routine(call);
    };
    ado::RegisterProcedure(std::move(victim));
  }
  ~DeadlockingProcedure() { ado::RegisterProcedure(*original_); }
  int Calls() const { return calls_; }

 private:
  std::shared_ptr<const ado::ProcedureDefinition> original_;
  int calls_ = 0;
};

TEST_F(DataRegistry, DeadlocksAreRetriedOnlyOutsideATransaction) {
  auto& r = *registry_;
  const HDKEY key = r.CreateKey(HDKEY_ROOT, "Retry");
  {
    DeadlockingProcedure victim("hd_writevalue_complete", 2);
    EXPECT_TRUE(r.WriteDWORD(key, "twice", 1));
    EXPECT_EQ(victim.Calls(), 3);
  }
  {
    DeadlockingProcedure victim("hd_writevalue_complete", 3);
    EXPECT_FALSE(r.WriteDWORD(key, "thrice", 1));
    EXPECT_EQ(victim.Calls(), 3);
    EXPECT_EQ(r.GetLastError(), HDERR_UNEXPECTED);
  }
  {
    // Inside a unit the earlier write must not be lost to a retry: the unit fails.
    ASSERT_TRUE(r.LockDatabase());
    ASSERT_TRUE(r.WriteDWORD(key, "earlier", 1));
    DeadlockingProcedure victim("hd_writevalue_complete", 1);
    EXPECT_FALSE(r.WriteDWORD(key, "later", 1));
    EXPECT_EQ(victim.Calls(), 1);
    EXPECT_FALSE(r.UnlockDatabase(1));
  }
  EXPECT_EQ(Rows(*observer_, "SELECT Name FROM hd_values ORDER BY Name"), Strings{"twice"});
  EXPECT_EQ(connection_->TransactionCount(), 0);
}

TEST_F(DataRegistry, UnexpectedErrorsKeepTheirTextAndAreTraced) {
  auto& r = *registry_;
  TraceCapture trace;
  connection_->Close();
  EXPECT_EQ(r.OpenKey(HDKEY_ROOT, "A"), HDKEY_INVALID);
  EXPECT_EQ(r.GetLastError(), HDERR_UNEXPECTED);
  std::uint32_t needed = 0;
  EXPECT_FALSE(r.GetLastErrorText(nullptr, 0, &needed));
  EXPECT_EQ(r.GetLastError(), HDERR_BUFFER_TOO_SMALL);
  std::string text(needed, '?');
  ASSERT_TRUE(r.GetLastErrorText(text.data(), needed, &needed));
  text.pop_back();
  EXPECT_EQ(text.rfind("EOleException: The connection cannot be used", 0), 0u) << text;
  EXPECT_TRUE(trace.Contains("CDataRegistry: Unexpected error: " + text));
}

TEST(DataRegistryConnection, AnOwnConnectionOpensFromTheStringOrFails) {
  testing::SettingsDatabase database;
  auto registry = CDataRegistry::Create(database.ConnectionString(), nullptr);
  EXPECT_NE(registry->CreateKey(HDKEY_ROOT, "Own"), HDKEY_INVALID);
  try {
    CDataRegistry::Create("Provider=SQLite;Data Source=/nonexistent/dir/settings.db", nullptr);
    ADD_FAILURE() << "opened";
  } catch (const EDataRegistry& e) {
    EXPECT_EQ(e.Code(), HDERR_DATABASE);
  }
}

// Writers on their own connections: every value arrives once.
void WriteMany(const std::string& connectionString, const std::string& path, const std::string& prefix, int count) {
  auto registry = CDataRegistry::Create(connectionString, nullptr);
  const HDKEY key = registry->CreateKey(HDKEY_ROOT, path);
  for (int i = 0; i < count; ++i) {
    if (!registry->WriteDWORD(key, prefix + std::to_string(i), static_cast<std::uint32_t>(i)))
      throw EDataRegistry(registry->GetLastError());
    if (!registry->WriteString(key, "Shared", prefix)) throw EDataRegistry(registry->GetLastError());
  }
}

TEST(DataRegistryConcurrency, ThreadsWritingDifferentKeysLoseNothing) {
  testing::SettingsDatabase database;
  std::vector<std::thread> writers;
  std::vector<std::string> failures(4);
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&, t] {
      try {
        WriteMany(database.ConnectionString(), "Threads\\T" + std::to_string(t), "v", 100);
      } catch (const std::exception& e) {
        failures[static_cast<std::size_t>(t)] = e.what();
      }
    });
  for (auto& w : writers) w.join();
  EXPECT_EQ(failures, Strings(4));
  auto check = database.Connect();
  EXPECT_EQ(Rows(*check, "SELECT count(*), count(DISTINCT KeyID) FROM hd_values"), Strings{"404|4"});
  EXPECT_EQ(Rows(*check, "SELECT count(*) FROM hd_keys"), Strings{"6"});
}

TEST(DataRegistryConcurrency, ProcessesWritingTheSameKeyLoseNothing) {
  testing::SettingsDatabase database;
  std::vector<pid_t> children;
  for (const char* prefix : {"a", "b"}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      try {
        WriteMany(database.ConnectionString(), "Processes\\Same", prefix, 150);
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto check = database.Connect();
  // 150 values from each writer, one value both rewrote, one data row each.
  EXPECT_EQ(Rows(*check, "SELECT count(*), count(DISTINCT KeyID) FROM hd_values"), Strings{"301|1"});
  EXPECT_EQ(Rows(*check, "SELECT count(*) FROM hd_data"), Strings{"301"});
  EXPECT_EQ(Rows(*check, "SELECT count(*) FROM hd_keys"), Strings{"3"});
}

}  // namespace
}  // namespace korvane
