#include "settings/settings_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/error.h"
#include "settings/tests/settings_db_support.h"
#include "settings/value_types.h"

namespace korvane {
namespace {

using testing::Call;
using testing::Rows;
using Strings = std::vector<std::string>;

class SettingsProcedures : public ::testing::Test {
 protected:
  // Creates path below owner; answers the new key's identifier.
  int Create(int owner, const std::string& path) {
    const Strings row = Call(db_, "hd_createkey", {Variant(owner), Variant(path)});
    EXPECT_EQ(row.size(), 1u);
    EXPECT_EQ(row.empty() ? "" : row[0].substr(0, 2), "0|") << path;
    return row.empty() ? -1 : std::stoi(row[0].substr(2));
  }
  void Write(int key, const std::string& name, std::vector<std::uint8_t> data) {
    const auto size = static_cast<int>(data.size());
    const Variant bytes = data.empty() ? Variant::Null() : Variant::FromBytes(std::move(data));
    EXPECT_EQ(
        Call(db_, "hd_writevalue_complete", {Variant(key), Variant(HD_BINARY), Variant(size), Variant(name), bytes}),
        Strings{"0"});
  }
  std::string Count(const std::string& table) { return Rows(*db_, "SELECT count(*) FROM " + table)[0]; }

  testing::SettingsDatabase database_;
  std::shared_ptr<ado::Connection> db_ = database_.Connect();
};

TEST_F(SettingsProcedures, AFreshStoreHoldsOnlyTheRootWhichIsItsOwnOwner) {
  EXPECT_EQ(Rows(*db_, "SELECT ID, OwnerID, Version, Name FROM hd_keys"), Strings{"0|0|0|HDKEY_ROOT"});
  EXPECT_EQ(Rows(*db_, "EXEC hd_enumkeys 0"), Strings{});
  EXPECT_EQ(Call(db_, "hd_openkey", {Variant(0), Variant("HDKEY_ROOT")}), Strings{"0|0"});
  EXPECT_EQ(Rows(*db_, "SELECT count(*) FROM sysobjects WHERE xtype = 'P'"), Strings{"27"});

  // Rebuilding destroys what was stored and installs everything again.
  Create(0, "Korvane\\System");
  CreateSettingsStore(*db_);
  EXPECT_EQ(Count("hd_keys"), "1");
  EXPECT_EQ(Create(0, "A"), 1);
}

TEST_F(SettingsProcedures, PathsFollowTheirRules) {
  const std::string c128(128, 'c');
  const std::string c129(129, 'c');
  std::string longPath;
  for (int i = 0; i < 15; ++i) longPath.append(127, 'p').append("\\");
  longPath += std::string(128, 'q');
  ASSERT_EQ(longPath.size(), 2048u);
  struct Case {
    const char* name;
    std::string path;
    int open;    // status of hd_openkey on the fresh store
    int create;  // status of hd_createkey
  };
  const Case cases[] = {
      {"empty", "", 4, 4},
      {"trailing backslash", "A\\", 4, 4},
      {"leading backslash names the empty key", "\\A", 2, 0},
      {"double backslash passes an empty name", "A\\\\C", 2, 0},
      {"128 before a backslash", c128 + "\\x", 2, 0},
      {"129 before a backslash", c129 + "\\x", 15, 15},
      {"129 at the end cannot be stored", "x\\" + c129, 2, 5},
      {"2048 in all", longPath, 2, 0},
      {"longer than 2048", "p\\" + std::string(2047, 'q'), 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Strings opened = Call(db_, "hd_openkey", {Variant(0), Variant(c.path)});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], c.open == 0 ? opened[0] : std::to_string(c.open) + "|NULL");
    const Strings created = Call(db_, "hd_createkey", {Variant(0), Variant(c.path)});
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].substr(0, created[0].find('|')), std::to_string(c.create));
    if (c.create == 0) {
      // Created once: the same key again, and now it opens.
      EXPECT_EQ(Call(db_, "hd_createkey", {Variant(0), Variant(c.path)}), created);
      EXPECT_EQ(Call(db_, "hd_openkey", {Variant(0), Variant(c.path)}), created);
      EXPECT_EQ(Call(db_, "hd_queryexistskey", {Variant(0), Variant(c.path)}), Strings{"0"});
    }
  }
  // A failed create leaves nothing behind, not even the keys before the bad part.
  EXPECT_EQ(Rows(*db_, "SELECT count(*) FROM hd_keys WHERE Name = 'x'"), Strings{"1"});
  EXPECT_EQ(Call(db_, "hd_queryexistskey", {Variant(0), Variant("x\\" + c129)}), Strings{"2"});
}

TEST_F(SettingsProcedures, CreateInsertsOnlyTheMissingKeysAndNamesIgnoreCase) {
  const int a = Create(0, "A");
  const int c = Create(0, "A\\B\\C");
  EXPECT_EQ(c, a + 2);
  EXPECT_EQ(Create(0, "a\\b\\c"), c);
  EXPECT_EQ(Create(a, "b"), a + 1);
  EXPECT_EQ(Count("hd_keys"), "4");
  // The internal procedures answer through their return value and OUTPUT parameter.
  for (const char* path : {"A\\B\\C", "A\\Z"}) {
    SCOPED_TRACE(path);
    ado::Command internal;
    internal.SetActiveConnection(db_);
    internal.SetCommandText("hd_internal_openkey");
    internal.SetCommandType(ado::adCmdStoredProc);
    internal.Parameters().Refresh();
    internal.Parameters().Item(1L).SetValue(Variant(0));
    internal.Parameters().Item(2L).SetValue(Variant(path));
    internal.Execute();
    const bool found = std::string(path) == "A\\B\\C";
    EXPECT_EQ(internal.Parameters().Item(0L).Value().AsInteger(), found ? 0 : 2);
    EXPECT_EQ(testing::CellText(internal.Parameters().Item("@idKey").Value()), found ? std::to_string(c) : "NULL");
  }
  EXPECT_EQ(Call(db_, "hd_openkey", {Variant(a), Variant("missing")}), Strings{"2|NULL"});
  // A parent that does not exist cannot own a new key.
  EXPECT_EQ(Call(db_, "hd_createkey", {Variant(999), Variant("X")}), Strings{"5|NULL"});
}

TEST_F(SettingsProcedures, DeleteKeyRemovesTheWholeSubtreeWithItsValues) {
  const int a = Create(0, "A");
  const int b = Create(a, "B");
  const int c = Create(b, "C\\D\\E");
  const int sibling = Create(a, "Sibling");
  for (int key : {a, b, c, sibling}) Write(key, "v", {1, 2});

  EXPECT_EQ(Call(db_, "hd_deletekey", {Variant(a), Variant("B")}), Strings{"0"});
  EXPECT_EQ(Rows(*db_, "SELECT Name FROM hd_keys ORDER BY ID"), (Strings{"HDKEY_ROOT", "A", "Sibling"}));
  EXPECT_EQ(Count("hd_values"), "2");
  EXPECT_EQ(Count("hd_data"), "2");

  struct Case {
    const char* name;
    int owner;
    std::string path;
    std::string status;
  };
  const Case cases[] = {
      {"missing", 0, "A\\B", "2"},
      {"the root", 0, "HDKEY_ROOT", "6"},
      {"the root through its own name twice", 0, "HDKEY_ROOT\\HDKEY_ROOT", "6"},
      {"empty path", 0, "", "4"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Call(db_, "hd_deletekey", {Variant(k.owner), Variant(k.path)}), Strings{k.status});
  }
  EXPECT_EQ(Count("hd_keys"), "3");
}

TEST_F(SettingsProcedures, ReadKeyListsEachKeyBeforeItsDescendantsInLevelOrder) {
  const int top = Create(0, "Top");  // 1
  Write(top, "first", {1});
  Write(top, "second", {});
  std::vector<int> children;
  for (int i = 2; i <= 10; ++i) children.push_back(Create(top, "K" + std::to_string(i)));
  const int grandchild = Create(children.front(), "G");  // 11, below K2
  Write(grandchild, "g", {0xAB});
  ASSERT_EQ(grandchild, 11);

  const Strings rows = Call(db_, "hd_readkey", {Variant(0), Variant("Top")});
  // id|ownerid|key|value|DataType|Data; "0.10" sorts before "0.2".
  const Strings expected = {
      "1|0|Top|first|2|0x01",  "1|0|Top|second|2|NULL", "10|1|K10|NULL|NULL|NULL", "2|1|K2|NULL|NULL|NULL",
      "11|2|G|g|2|0xAB",       "3|1|K3|NULL|NULL|NULL", "4|1|K4|NULL|NULL|NULL",   "5|1|K5|NULL|NULL|NULL",
      "6|1|K6|NULL|NULL|NULL", "7|1|K7|NULL|NULL|NULL", "8|1|K8|NULL|NULL|NULL",   "9|1|K9|NULL|NULL|NULL",
  };
  EXPECT_EQ(rows, expected);

  EXPECT_EQ(Call(db_, "hd_readkey", {Variant(grandchild), Variant("")}), Strings{"11|2|G|g|2|0xAB"});
  EXPECT_EQ(Call(db_, "hd_readkey", {Variant(top), Variant("Nothing")}), Strings{"2"});
  EXPECT_EQ(Call(db_, "hd_readkey", {Variant(77), Variant("")}), Strings{"6"});
}

TEST_F(SettingsProcedures, ValuesKeepOneDataRowThroughWritesAndDeletes) {
  const int key = Create(0, "K");
  Write(key, "Blob", {1, 2, 3});
  Write(key, "BLOB", {9});  // the same value: names ignore case
  EXPECT_EQ(
      Rows(*db_, "SELECT v.Name, v.Version, v.DataSize, d.Version FROM hd_values v JOIN hd_data d ON d.ValueID = v.ID"),
      Strings{"Blob|1|1|1"});
  EXPECT_EQ(Call(db_, "hd_readvalue", {Variant(key), Variant("blob")}), Strings{"2|1|0x09"});
  EXPECT_EQ(Call(db_, "hd_queryinfovalue", {Variant(key), Variant("Blob")}), Strings{"2|1"});
  EXPECT_EQ(Call(db_, "hd_queryexistsvalue", {Variant(key), Variant("Blob")}), Strings{"0"});
  EXPECT_EQ(Call(db_, "hd_queryexistsvalue", {Variant(key), Variant("Other")}), Strings{"13"});

  // An empty value has a null data row.
  EXPECT_EQ(Call(db_, "hd_writevalue_complete",
                 {Variant(key), Variant(HD_SZ), Variant(0), Variant("Empty"), Variant::Null()}),
            Strings{"0"});
  EXPECT_EQ(Call(db_, "hd_readvalue", {Variant(key), Variant("Empty")}), Strings{"1|0|NULL"});
  EXPECT_EQ(Call(db_, "hd_queryinfokey", {Variant(key)}), Strings{"0|0|2|1|5"});
  EXPECT_EQ(Call(db_, "hd_queryinfokey", {Variant(0)}), Strings{"0|1|0|0|0"});
  EXPECT_EQ(Call(db_, "hd_queryinfokey", {Variant(55)}), Strings{"1|0|0|0|0"});

  const std::string longName(129, 'n');
  EXPECT_EQ(Call(db_, "hd_writevalue_complete",
                 {Variant(key), Variant(HD_SZ), Variant(0), Variant(longName), Variant::Null()}),
            Strings{"15"});
  EXPECT_EQ(
      Call(db_, "hd_writevalue_complete", {Variant(404), Variant(HD_SZ), Variant(0), Variant("x"), Variant::Null()}),
      Strings{"12"});

  // Deleting needs exactly one data row.
  db_->Execute("DELETE FROM hd_data WHERE ValueID = (SELECT ID FROM hd_values WHERE Name = 'Empty')");
  EXPECT_EQ(Call(db_, "hd_deletevalue", {Variant(key), Variant("Empty")}), Strings{"9"});
  EXPECT_EQ(Call(db_, "hd_deletevalue", {Variant(key), Variant("Blob")}), Strings{"0"});
  EXPECT_EQ(Call(db_, "hd_deletevalue", {Variant(key), Variant("Blob")}), Strings{"13"});
  EXPECT_EQ(Call(db_, "hd_enumvalues", {Variant(key)}), Strings{"Empty"});
  // Writing a value that lost its data row gives it one again.
  Write(key, "Empty", {7});
  EXPECT_EQ(Call(db_, "hd_readvalue", {Variant(key), Variant("Empty")}), Strings{"2|1|0x07"});
}

TEST_F(SettingsProcedures, RowProceduresFindInsertAndUpdateSingleRows) {
  const int a = Create(0, "A");
  Create(0, "B");
  Write(a, "v", {5});
  EXPECT_EQ(Call(db_, "hd_findtypeownername", {Variant(0), Variant(0), Variant("a")}), Strings{"1|0|0|A"});
  EXPECT_EQ(Call(db_, "hd_findtypeownername", {Variant(1), Variant(a), Variant("V")}), Strings{"1|1|0|2|1|v"});
  EXPECT_EQ(Call(db_, "hd_existsvalueinfo", {Variant(a), Variant("v")}), Strings{"1|2|1"});
  for (int type : {0, 1, 2}) EXPECT_EQ(Call(db_, "hd_exists", {Variant(type), Variant(1)}), Strings{"1"});
  EXPECT_EQ(Call(db_, "hd_exists", {Variant(3), Variant(1)}), Strings{"0"});
  EXPECT_EQ(Call(db_, "hd_findtypeowner", {Variant(0), Variant(0)}), (Strings{"1|0|0|A", "2|0|0|B"}));
  EXPECT_EQ(Call(db_, "hd_findtypeid", {Variant(2), Variant(1)}), Strings{"1|1|0|0x05"});

  for (const char* procedure : {"hd_findtypeownername", "hd_findtypeowner", "hd_findtypeid"}) {
    SCOPED_TRACE(procedure);
    std::vector<Variant> arguments{Variant(procedure == std::string("hd_findtypeownername") ? 2 : 3), Variant(0)};
    if (arguments[0].AsInteger() == 2) arguments.push_back(Variant("A"));
    try {
      Call(db_, procedure, arguments);
      ADD_FAILURE() << "no error";
    } catch (const ado::EOleException& e) {
      EXPECT_NE(std::string(e.what()).find("TypeId"), std::string::npos) << e.what();
    }
  }

  // (error number, version): the root is never renamed, a taken name fails.
  EXPECT_EQ(Call(db_, "hd_updatekey", {Variant(a), Variant("Renamed")}), Strings{"0|1"});
  EXPECT_EQ(Call(db_, "hd_updatekey", {Variant(0), Variant("Renamed")}), Strings{"0|NULL"});
  EXPECT_EQ(Call(db_, "hd_updatekey", {Variant(a), Variant("b")}), Strings{"2627|NULL"});
  EXPECT_EQ(Call(db_, "hd_updatekey", {Variant(a), Variant(std::string(129, 'x'))}), Strings{"8152|NULL"});
  EXPECT_EQ(Call(db_, "hd_updatevalue", {Variant(1), Variant(HD_DWORD), Variant(4), Variant("w")}), Strings{"0|1"});
  EXPECT_EQ(Call(db_, "hd_updatedata", {Variant(1), Variant::FromBytes({1, 0, 0, 0})}), Strings{"0|1"});
  EXPECT_EQ(Call(db_, "hd_readvalue", {Variant(a), Variant("w")}), Strings{"4|4|0x01000000"});

  // (error number, identity).
  EXPECT_EQ(Call(db_, "hd_writekey", {Variant(a), Variant("Row")}), Strings{"0|3"});
  EXPECT_EQ(Call(db_, "hd_writevalue", {Variant(3), Variant(HD_BYTE), Variant(1), Variant("b")}), Strings{"0|2"});
  EXPECT_EQ(Call(db_, "hd_writedata", {Variant(2), Variant::FromBytes({7})}), Strings{"0|2"});
  EXPECT_EQ(Call(db_, "hd_readvalue", {Variant(3), Variant("b")}), Strings{"12|1|0x07"});
  EXPECT_EQ(Call(db_, "hd_writekey", {Variant(404), Variant("Orphan")}), Strings{"547|NULL"});
}

TEST_F(SettingsProcedures, DuplicateKeyCopiesValuesAndSubkeysIntoTheDestination) {
  const int source = Create(0, "Source");
  Write(source, "a", {1});
  Write(Create(source, "Sub\\Deep"), "d", {4});
  const int destination = Create(0, "Dest");
  Write(destination, "A", {9});                   // replaced
  Write(destination, "keep", {8});                // kept
  Write(Create(destination, "sub"), "own", {3});  // merged

  EXPECT_EQ(Call(db_, "hd_duplicate_key", {Variant(source), Variant(destination)}), Strings{"0"});
  const Strings tree = Call(db_, "hd_readkey", {Variant(destination), Variant("")});
  const Strings expected = {"4|0|Dest|A|2|0x01", "4|0|Dest|keep|2|0x08", "5|4|sub|own|2|0x03", "6|5|Deep|d|2|0x04"};
  EXPECT_EQ(tree, expected);
  // The source is unchanged.
  EXPECT_EQ(Call(db_, "hd_readkey", {Variant(source), Variant("")}).size(), 3u);

  struct Case {
    const char* name;
    int from;
    int to;
    const char* status;
  };
  const Case cases[] = {
      {"same key", source, source, "0"},          {"into its own subtree", source, 3, "6"},
      {"from the root", 0, destination, "6"},     {"missing source", 404, destination, "12"},
      {"missing destination", source, 404, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(db_, "hd_duplicate_key", {Variant(c.from), Variant(c.to)}), Strings{c.status});
  }
  EXPECT_EQ(Count("hd_keys"), "7");
}

}  // namespace
}  // namespace korvane
