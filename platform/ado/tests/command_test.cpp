#include "platform/ado/command.h"

#include <gtest/gtest.h>

#include "foundation/time/datetime.h"
#include "foundation/core/exception.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/procedure.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tests/test_database.h"

namespace korvane::ado {
namespace {

using testing::Rows;
using testing::TempDatabase;

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = database_.Connect();
    connection_->Execute(
        "CREATE TABLE ITEMS (UNIQUEID INT IDENTITY(1,1) PRIMARY KEY, OWNER INT, NAME VARCHAR(30), STAMP DATETIME, "
        "AMOUNT MONEY, FLAG BIT, DATA IMAGE)");
  }
  void TearDown() override {
    for (const char* name : {"test_count_items", "test_failing", "test_outer", "test_partial"})
      UnregisterProcedure(name);
  }

  std::shared_ptr<Command> TextCommand(const std::string& sql) {
    auto command = std::make_shared<Command>();
    command->SetActiveConnection(connection_);
    command->SetCommandText(sql);
    command->SetCommandType(adCmdText);
    return command;
  }

  std::shared_ptr<Command> ProcedureCommand(const std::string& name) {
    auto command = TextCommand(name);
    command->SetCommandType(adCmdStoredProc);
    return command;
  }

  TempDatabase database_;
  std::shared_ptr<Connection> connection_;
};

TEST_F(CommandTest, ParametersBindByPositionAndRoundTripTheirValues) {
  const TDateTime stamp = EncodeDate(2004, 3, 5) + EncodeTime(14, 7, 9, 251);
  const std::string hostile = "x'); DROP TABLE ITEMS; --";
  auto insert = TextCommand("INSERT INTO ITEMS (OWNER, NAME, STAMP, AMOUNT, FLAG, DATA) VALUES (?, ?, ?, ?, ?, ?)");
  auto& params = insert->Parameters();
  params.Append(insert->CreateParameter("", adInteger, adParamInput, 4, Variant(7)));
  params.Append(insert->CreateParameter("", adVarChar, adParamInput, 31, Variant(hostile)));
  params.Append(insert->CreateParameter("", adDBTimeStamp, adParamInput, 0, Variant::FromDate(stamp)));
  params.Append(insert->CreateParameter("", adCurrency, adParamInput, 0, Variant(Currency{123456})));
  params.Append(insert->CreateParameter("", adBoolean, adParamInput, 0, Variant(true)));
  params.Append(insert->CreateParameter("", adVarBinary, adParamInput, 3, Variant::FromBytes({0, 0xFF, 7})));
  long affected = 0;
  EXPECT_EQ(insert->Execute(&affected, adExecuteNoRecords), nullptr);
  EXPECT_EQ(affected, 1);

  auto select = TextCommand("SELECT OWNER, NAME, STAMP, AMOUNT, FLAG, DATA FROM ITEMS WHERE OWNER = ? AND NAME = ?");
  select->Parameters().Append(select->CreateParameter("", adInteger, adParamInput, 4, Variant("7")));
  select->Parameters().Append(select->CreateParameter("", adVarChar, adParamInput, 31, Variant(hostile)));
  auto row = select->Execute();
  ASSERT_FALSE(row->Eof());
  auto& f = row->Fields();
  EXPECT_EQ(f.Item("NAME").Value().AsString(), hostile);
  EXPECT_EQ(DateTimeToMSecs(f.Item("STAMP").Value().AsDate()), DateTimeToMSecs(stamp));
  EXPECT_EQ(f.Item("AMOUNT").Value().AsCurrency().Scaled, 123456);
  EXPECT_TRUE(f.Item("FLAG").Value().AsBoolean());
  EXPECT_EQ(f.Item("DATA").Value().AsBytes(), (std::vector<std::uint8_t>{0, 0xFF, 7}));

  // A value that does not fit the parameter's type fails before anything runs.
  select->Parameters().Item(0L).SetValue(Variant("seven"));
  EXPECT_THROW(select->Execute(), EOleException);
  select->Parameters().Delete(1);
  select->Parameters().Item(0L).SetValue(Variant(7));
  EXPECT_THROW(select->Execute(), EOleException);  // one "?" has no value
}

TEST_F(CommandTest, DatesRoundTripToTheMillisecond) {
  auto insert = TextCommand("INSERT INTO ITEMS (OWNER, STAMP) VALUES (?, ?)");
  insert->Parameters().Append(insert->CreateParameter("", adInteger, adParamInput, 4, Variant(0)));
  insert->Parameters().Append(insert->CreateParameter("", adDBTimeStamp, adParamInput, 0, Variant()));
  const TDateTime values[] = {EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999), EncodeTime(7, 30, 0, 1),
                              EncodeDate(2038, 1, 19) + EncodeTime(3, 14, 8, 500), EncodeDate(1800, 6, 1)};
  for (int i = 0; i < 4; ++i) {
    insert->Parameters().Item(0L).SetValue(Variant(i));
    insert->Parameters().Item(1L).SetValue(Variant::FromDate(values[i]));
    insert->Execute(nullptr, adExecuteNoRecords);
  }
  auto read = connection_->Execute("SELECT STAMP FROM ITEMS ORDER BY OWNER");
  for (int i = 0; i < 4; ++i, read->MoveNext()) {
    SCOPED_TRACE(i);
    EXPECT_EQ(DateTimeToMSecs(read->Fields().Item(0L).Value().AsDate()), DateTimeToMSecs(values[i]));
  }
  EXPECT_EQ(Rows(*connection_, "SELECT STAMP FROM ITEMS WHERE OWNER = 1")[0], "1899-12-30 07:30:00.001");
}

// A routine in the shape of the system's procedures: inputs, an OUTPUT
// parameter, a result set and a return value.
int CountItems(ProcedureCall& call) {
  const Variant& owner = call.Arg("@Owner");
  auto count = call.Query("SELECT count(*) FROM ITEMS WHERE OWNER = ?", {owner});
  call.SetOutput("@Count", count->Fields().Item(0L).Value());
  call.Select("SELECT NAME FROM ITEMS WHERE OWNER = ? ORDER BY NAME", {owner});
  call.SelectValues({"status"}, {{Variant(0)}});
  return owner.AsInteger() * 10;
}

ProcedureDefinition CountItemsDefinition() {
  ProcedureDefinition definition;
  definition.Name = "test_count_items";
  definition.Parameters = {{"@Owner", adInteger, 4, adParamInput, false, {}},
                           {"@Count", adInteger, 4, adParamInputOutput, true, Variant::Null()}};
  definition.Routine = CountItems;
  definition.Access = ProcedureAccess::ReadOnly;
  return definition;
}

TEST_F(CommandTest, StoredProcedureAnswersReturnOutputAndRows) {
  RegisterProcedure(CountItemsDefinition());
  connection_->Execute("INSERT INTO ITEMS (OWNER, NAME) VALUES (3, 'b'), (3, 'a'), (4, 'c')");
  // Not installed in this database yet.
  EXPECT_THROW(ProcedureCommand("test_count_items")->Execute(), EOleException);
  EXPECT_EQ(connection_->Errors().Item(0).NativeError, 2812);
  connection_->Execute("CREATE PROCEDURE [dbo].[test_count_items] @Owner int, @Count int OUTPUT AS RETURN 0");

  for (const char* returnName : {"@RETURN_VALUE", "RETURN_VALUE"}) {
    SCOPED_TRACE(returnName);
    auto command = ProcedureCommand("dbo.test_count_items");
    command->Parameters().Append(command->CreateParameter(returnName, adInteger, adParamReturnValue, 4, Variant(-1)));
    command->Parameters().Append(command->CreateParameter("", adInteger, adParamInput, 4, Variant(3)));
    command->Parameters().Append(command->CreateParameter("", adInteger, adParamInputOutput, 4, Variant(0)));
    auto rows = command->Execute();
    EXPECT_EQ(command->Parameters().Item(returnName).Value().AsInteger(), 30);
    EXPECT_EQ(command->Parameters().Item(2L).Value().AsInteger(), 2);
    ASSERT_EQ(rows->State(), adStateOpen);
    EXPECT_EQ(rows->Fields().Item("NAME").Value().AsString(), "a");
    rows->MoveNext();
    EXPECT_EQ(rows->Fields().Item("NAME").Value().AsString(), "b");
    auto status = rows->NextRecordset();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Fields().Item("status").Value().AsInteger(), 0);
    EXPECT_EQ(status->NextRecordset(), nullptr);
  }

  // Refresh describes the procedure: the return value first.
  auto described = ProcedureCommand("test_count_items");
  described->Parameters().Refresh();
  ASSERT_EQ(described->Parameters().Count(), 3);
  EXPECT_EQ(described->Parameters().Item(0L).Name(), "@RETURN_VALUE");
  EXPECT_EQ(described->Parameters().Item(0L).Direction(), adParamReturnValue);
  EXPECT_EQ(described->Parameters().Item(1L).Name(), "@Owner");
  EXPECT_EQ(described->Parameters().Item(2L).Direction(), adParamInputOutput);
  described->Parameters().Item(1L).SetValue(Variant(4));
  described->Execute();
  EXPECT_EQ(described->Parameters().Item(0L).Value().AsInteger(), 40);
  EXPECT_EQ(described->Parameters().Item("Count").Value().AsInteger(), 1);

  // From T-SQL text the result sets come back as well.
  EXPECT_EQ(Rows(*connection_, "EXEC test_count_items 3"), (std::vector<std::string>{"a", "b"}));
  auto tooFew = ProcedureCommand("test_count_items");
  EXPECT_THROW(tooFew->Execute(), EOleException);
  EXPECT_EQ(connection_->Errors().Item(0).NativeError, 201);
}

TEST_F(CommandTest, AFailingRoutineUndoesOnlyItsOwnWork) {
  ProcedureDefinition failing;
  failing.Name = "test_failing";
  failing.Routine = [](ProcedureCall& call) -> int {
    call.Execute("INSERT INTO ITEMS (OWNER) VALUES (99)");
    call.RaiseError("Invalid \"TypeId\" argument", 18);
  };
  RegisterProcedure(failing);
  connection_->Execute("CREATE PROCEDURE test_failing AS RETURN 0");

  connection_->BeginTrans();
  connection_->Execute("INSERT INTO ITEMS (OWNER) VALUES (1)");
  try {
    ProcedureCommand("test_failing")->Execute();
    ADD_FAILURE() << "no error";
  } catch (const EOleException& e) {
    EXPECT_STREQ(e.what(), "Invalid \"TypeId\" argument");
    EXPECT_EQ(e.NativeError(), 50000);
  }
  EXPECT_EQ(connection_->TransactionCount(), 1);
  connection_->CommitTrans();
  EXPECT_EQ(Rows(*connection_, "SELECT OWNER FROM ITEMS"), std::vector<std::string>{"1"});

  // Outside a transaction the call is a transaction of its own.
  EXPECT_THROW(connection_->Execute("EXEC test_failing"), EOleException);
  EXPECT_EQ(Rows(*connection_, "SELECT count(*) FROM ITEMS WHERE OWNER = 99"), std::vector<std::string>{"0"});
}

TEST_F(CommandTest, RoutinesCallOtherProceduresAndRollBackTheirWork) {
  RegisterProcedure(CountItemsDefinition());
  ProcedureDefinition partial;
  partial.Name = "test_partial";
  partial.Parameters = {{"@Owner", adInteger, 4, adParamInput, false, {}}};
  partial.Routine = [](ProcedureCall& call) -> int {
    call.Execute("INSERT INTO ITEMS (OWNER, NAME) VALUES (?, 'kept?')", {call.Arg(0)});
    call.RollbackWork();
    EXPECT_EQ(call.Execute("INSERT INTO ITEMS (OWNER, NAME) VALUES (?, 'kept')", {call.Arg(0)}), 1);
    auto inner = call.Call("test_count_items", {call.Arg(0), Variant()});
    call.SelectValues({"status", "count"}, {{Variant(0), inner.Arguments[1]}});
    return inner.ReturnValue;
  };
  RegisterProcedure(partial);
  connection_->Execute("CREATE PROCEDURE test_count_items @Owner int, @Count int OUTPUT AS RETURN 0");
  connection_->Execute("CREATE PROCEDURE test_partial @Owner int AS RETURN 0");

  auto command = ProcedureCommand("test_partial");
  command->Parameters().Append(command->CreateParameter("RETURN_VALUE", adInteger, adParamReturnValue, 4));
  command->Parameters().Append(command->CreateParameter("", adInteger, adParamInput, 4, Variant(6)));
  auto status = command->Execute();
  EXPECT_EQ(command->Parameters().Item(0L).Value().AsInteger(), 60);
  EXPECT_EQ(status->Fields().Item("count").Value().AsInteger(), 1);
  EXPECT_EQ(Rows(*connection_, "SELECT NAME FROM ITEMS WHERE OWNER = 6"), std::vector<std::string>{"kept"});
}

TEST_F(CommandTest, TextProcedureReturnsTheNewIdentity) {
  connection_->Execute(
      "CREATE PROCEDURE [dbo].SPIITEMS @V_OWNER INTEGER, @V_NAME VARCHAR(30) AS INSERT INTO ITEMS (\"OWNER\",\"NAME\") "
      "VALUES ( @V_OWNER, @V_NAME) RETURN @@IDENTITY");
  for (int expected : {1, 2}) {
    auto command = ProcedureCommand("SPIITEMS");
    command->Parameters().Append(
        command->CreateParameter("@RETURN_VALUE", adInteger, adParamReturnValue, 4, Variant(-1)));
    command->Parameters().Append(command->CreateParameter("", adInteger, adParamInput, 4, Variant(5)));
    command->Parameters().Append(command->CreateParameter("", adVarChar, adParamInput, 5, Variant("five")));
    command->Execute(nullptr, adExecuteNoRecords);
    EXPECT_EQ(command->Parameters().Item(0L).Value().AsInteger(), expected);
  }
  auto described = ProcedureCommand("SPIITEMS");
  described->Parameters().Refresh();
  ASSERT_EQ(described->Parameters().Count(), 3);
  EXPECT_EQ(described->Parameters().Item(2L).Type(), adVarChar);
  EXPECT_EQ(described->Parameters().Item(2L).Size(), 30);
}

TEST_F(CommandTest, SystemProcedureNeedsNoInstallation) {
  auto help = ProcedureCommand("sp_help");
  help->Parameters().Append(help->CreateParameter("", adVarChar, adParamInput, 6, Variant("ITEMS")));
  auto rows = help->Execute();
  EXPECT_EQ(rows->Fields().Item("Object_type").Value().AsString(), "user table");
  EXPECT_NO_THROW(connection_->Execute("sp_help", nullptr, adCmdStoredProc));
}

}  // namespace
}  // namespace korvane::ado
