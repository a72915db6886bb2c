#include "database/browser_help.h"

#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "database/resources/library_resources.h"
#include "foundation/core/exception.h"
#include "foundation/core/format.h"
#include "foundation/collections/str_arrays.h"
#include "foundation/core/trace.h"
#include "foundation/core/variant.h"
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/error.h"
#include "platform/ado/field.h"
#include "platform/ado/parameter.h"
#include "platform/ado/recordset.h"

namespace korvane {

IQelBrowserHelp::~IQelBrowserHelp() = default;

namespace {

// Names the help database only; server and login come from the setting.
constexpr std::string_view kDefaultHelpConnection =
    "Provider=sqloledb;Network Library=DBMSSOCN;Initial Catalog=XuvdHelp;Trusted_Connection=no;";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The whole text as a decimal 32-bit integer, or EConvertError.
std::int32_t StrToInt(const std::string& text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  const std::size_t digitsStart = pos;
  std::int64_t value = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) break;
  }
  if (negative) value = -value;
  if (pos == digitsStart || pos != text.size() || value > std::numeric_limits<std::int32_t>::max() ||
      value < std::numeric_limits<std::int32_t>::min())
    throw EConvertError(Format("'%s' is not a valid integer value", text.c_str()));
  return static_cast<std::int32_t>(value);
}

std::shared_ptr<ado::Parameter> MakeParameter(const Variant& value) {
  if (value.Type() == VarType::String) {
    const long size = static_cast<long>(value.AsString().size());
    return std::make_shared<ado::Parameter>(std::string{}, ado::adLongVarWChar, ado::adParamInput, size, value);
  }
  return std::make_shared<ado::Parameter>(std::string{}, ado::adInteger, ado::adParamInput, 4, value);
}

std::string FieldText(ado::Recordset& records, long index) { return VarToStr(records.Fields().Item(index).Value()); }

}  // namespace

// A statement with "?" markers and the values bound to them in order.
struct TQelBrowserHelp::Statement {
  std::string sql;
  std::vector<Variant> values;
};

std::string HelpConnectionStringSetting() {
  if (const char* setting = std::getenv("KORVANE_HELP_CONNECTION"); setting && *setting) return setting;
  return std::string(kDefaultHelpConnection);
}

void LogConnectionErrors(ado::Connection* connection) {
  if (!connection) return;
  const ado::Errors& errors = connection->Errors();
  for (long i = 0; i < errors.Count(); ++i) {
    const ado::Error& error = errors.Item(i);
    DebugOut(Format("Description:%s", error.Description.c_str()));
    DebugOut(Format("Source:%s", error.Source.c_str()));
    DebugOut(Format("SQLState:%s", error.SQLState.c_str()));
    DebugOut(Format("Help:%s", error.HelpFile.c_str()));
    DebugOut(Format("Err Number: 0x%.4X", static_cast<unsigned>(error.Number)));
    DebugOut(Format("NativeError: 0x%.4X", static_cast<unsigned>(error.NativeError)));
    DebugOut(Format("HelpContext: 0x%.4X", static_cast<unsigned>(error.HelpContext)));
  }
}

std::string ReadHelpResource() {
  auto resource = FindLibraryResource("PROCS", "level1help");
  if (!resource) return {};
  std::string_view text = *resource;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return std::string(text);
}

TQelBrowserHelp::TQelBrowserHelp(std::shared_ptr<ado::Connection> helpConnection)
    : connection_(std::move(helpConnection)), connectionString_(HelpConnectionStringSetting()) {}

TQelBrowserHelp::~TQelBrowserHelp() = default;

std::shared_ptr<IQelBrowserHelp> CreateQelBrowserHelp(std::shared_ptr<ado::Connection> helpConnection) {
  return std::make_shared<TQelBrowserHelp>(std::move(helpConnection));
}

void TQelBrowserHelp::Connect() {
  try {
    auto connection = std::make_shared<ado::Connection>();
    connection_ = connection;
    connection->SetCommandTimeout(30);
    connection->SetConnectionTimeout(30);
    connection->SetIsolationLevel(ado::adXactReadCommitted);
    connection->Open(connectionString_, "", "", ado::adOptionUnspecified);
    if (connection->State() != ado::adStateOpen) throw Exception("Connect. State not open after connect.");
  } catch (...) {
    LogConnectionErrors(connection_.get());
    // A failed open is not kept: the next call tries again.
    connection_.reset();
    throw Exception(ChainMessage("Connect", CurrentExceptionMessage()));
  }
}

namespace {

std::shared_ptr<ado::Command> BuildCommand(const std::shared_ptr<ado::Connection>& connection, std::string_view sql,
                                           const std::vector<Variant>& values) {
  auto command = std::make_shared<ado::Command>();
  command->SetActiveConnection(connection);
  command->SetCommandType(ado::adCmdText);
  command->SetCommandText(std::string(sql));
  for (const Variant& value : values) command->Parameters().Append(MakeParameter(value));
  return command;
}

std::shared_ptr<ado::Recordset> OpenRecords(const std::shared_ptr<ado::Connection>& connection, std::string_view sql,
                                            const std::vector<Variant>& values) {
  auto command = BuildCommand(connection, sql, values);
  auto records = std::make_shared<ado::Recordset>();
  records->SetCursorLocation(ado::adUseClient);
  records->Open(*command, ado::adOpenForwardOnly, ado::adLockUnspecified);
  return records;
}

void RunCommand(const std::shared_ptr<ado::Connection>& connection, std::string_view sql,
                const std::vector<Variant>& values) {
  BuildCommand(connection, sql, values)->Execute(nullptr, ado::adCmdText | ado::adExecuteNoRecords);
}

// Whether the first row's first field holds a value.
bool FirstFieldPresent(ado::Recordset& records) {
  return records.State() == ado::adStateOpen && records.RecordCount() >= 1 &&
         !records.Fields().Item(0).Value().IsEmptyOrNull();
}

}  // namespace

std::shared_ptr<ado::Recordset> TQelBrowserHelp::ExecuteRecordSet(const Statement& statement) {
  if (!connection_) Connect();
  try {
    return OpenRecords(connection_, statement.sql, statement.values);
  } catch (...) {
    LogConnectionErrors(connection_.get());
    throw Exception(ChainMessage("ExecuteRecordSet", CurrentExceptionMessage()));
  }
}

std::shared_ptr<ado::Recordset> TQelBrowserHelp::ExecuteRecordSetOnDest(const Statement& statement) {
  try {
    return OpenRecords(destConnection_, statement.sql, statement.values);
  } catch (...) {
    LogConnectionErrors(destConnection_.get());
    throw Exception(ChainMessage("ExecuteRecordSetOnDest", CurrentExceptionMessage()));
  }
}

void TQelBrowserHelp::Execute(const Statement& statement) {
  if (!connection_) Connect();
  try {
    RunCommand(connection_, statement.sql, statement.values);
  } catch (...) {
    LogConnectionErrors(connection_.get());
    throw Exception(ChainMessage("Execute", CurrentExceptionMessage()));
  }
}

void TQelBrowserHelp::ExecuteOnDest(const Statement& statement) {
  try {
    RunCommand(destConnection_, statement.sql, statement.values);
  } catch (...) {
    LogConnectionErrors(destConnection_.get());
    throw Exception(ChainMessage("ExecuteOnDest", CurrentExceptionMessage()));
  }
}

bool TQelBrowserHelp::HelpExists(std::int32_t id) {
  try {
    auto records = ExecuteRecordSet({"select uniqueid from level1help where (helpid=?)", {Variant(id)}});
    return FirstFieldPresent(*records);
  } catch (...) {
    return false;
  }
}

bool TQelBrowserHelp::HelpExistsOnDest(std::int32_t id) {
  try {
    auto records = ExecuteRecordSetOnDest({"select uniqueid from level1help where (helpid=?)", {Variant(id)}});
    return FirstFieldPresent(*records);
  } catch (...) {
    return false;
  }
}

std::int32_t TQelBrowserHelp::MaxHelpID() {
  try {
    auto records = ExecuteRecordSet({"select max(helpid) from level1help", {}});
    return FirstFieldPresent(*records) ? records->Fields().Item(0).Value().AsInteger() : 0;
  } catch (...) {
    return 0;
  }
}

// The ids present from 1 to maxId, ascending: a copy walks these rather than
// every number up to the largest id.
std::vector<std::int32_t> TQelBrowserHelp::HelpIDsUpTo(std::int32_t maxId) {
  std::vector<std::int32_t> ids;
  try {
    auto records = ExecuteRecordSet(
        {"select distinct helpid from level1help where (helpid>=1) and (helpid<=?) order by helpid", {Variant(maxId)}});
    if (records->State() != ado::adStateOpen) return ids;
    for (; !records->Eof(); records->MoveNext()) ids.push_back(records->Fields().Item(0).Value().AsInteger());
  } catch (...) {
    ids.clear();
  }
  return ids;
}

void TQelBrowserHelp::LoadHelp(std::int32_t id) {
  auto records =
      ExecuteRecordSet({"select helpid,template,headstr,bodystr from level1help where (helpid=?)", {Variant(id)}});
  if (records->State() != ado::adStateOpen || records->Eof())
    throw Exception(Format("No record returned for helpid %d", id));
  helpId_ = records->Fields().Item(0L).Value().AsInteger();
  template_ = records->Fields().Item(1L).Value().AsInteger();
  headStr_ = FieldText(*records, 2);
  bodyStr_ = FieldText(*records, 3);
}

void TQelBrowserHelp::InsertDefaultHelp(std::int32_t id) {
  Execute({"insert into level1help (helpid,template,headstr,bodystr) values (?,1,?,?)",
           {Variant(id), Variant("Default Header"), Variant("Default Contents")}});
}

void TQelBrowserHelp::InsertHelpOnDest(std::int32_t id) {
  ExecuteOnDest({"insert into level1help (helpid,template,headstr,bodystr) values (?,?,?,?)",
                 {Variant(id), Variant(template_), Variant(headStr_), Variant(bodyStr_)}});
}

void TQelBrowserHelp::UpdateHelp(std::int32_t id) {
  Execute({"update level1help set template=?,headstr=?,bodystr=? where (helpid=?)",
           {Variant(template_), Variant(headStr_), Variant(bodyStr_), Variant(id)}});
}

void TQelBrowserHelp::UpdateHelpOnDest(std::int32_t id) {
  ExecuteOnDest({"update level1help set template=?,headstr=?,bodystr=? where (helpid=?)",
                 {Variant(template_), Variant(headStr_), Variant(bodyStr_), Variant(id)}});
}

void TQelBrowserHelp::WriteHelpOnDest(std::int32_t id) {
  if (HelpExistsOnDest(id))
    UpdateHelpOnDest(id);
  else
    InsertHelpOnDest(id);
}

void TQelBrowserHelp::SelectHelp(std::int32_t helpId) {
  if (!HelpExists(helpId)) InsertDefaultHelp(helpId);
  LoadHelp(helpId);
}

void TQelBrowserHelp::SaveHelp() { UpdateHelp(helpId_); }

void TQelBrowserHelp::CopyHelpTo(std::shared_ptr<ado::Connection> destConnection) {
  destConnection_ = std::move(destConnection);
  for (std::int32_t id : HelpIDsUpTo(MaxHelpID())) {
    LoadHelp(id);
    WriteHelpOnDest(id);
  }
}

void TQelBrowserHelp::ImportHelpLine(const std::string& line) {
  TSTRINGARRAY fields;
  SplitString(line, "\t", -1, 2, fields);
  if (fields.size() < 5) return;
  const std::int32_t id = StrToInt(fields[1]);
  template_ = StrToInt(fields[2]);
  headStr_ = fields[3];
  bodyStr_ = fields[4];
  WriteHelpOnDest(id);
}

void TQelBrowserHelp::LoadDefaultHelpTo(std::shared_ptr<ado::Connection> destConnection) {
  destConnection_ = std::move(destConnection);
  const std::string text = ReadHelpResource();
  if (text.empty()) return;
  TSTRINGARRAY lines;
  SplitString(text, "\r\n", -1, 2, lines);
  for (const std::string& line : lines) ImportHelpLine(line);
}

std::int32_t TQelBrowserHelp::GetHelpID() { return helpId_; }

void TQelBrowserHelp::SetHelpID(std::int32_t value) {
  helpId_ = value;
  SelectHelp(value);
}

std::int32_t TQelBrowserHelp::GetTemplate() { return template_; }
void TQelBrowserHelp::SetTemplate(std::int32_t value) { template_ = value; }
std::string TQelBrowserHelp::GetHeadStr() { return headStr_; }
void TQelBrowserHelp::SetHeadStr(const std::string& value) { headStr_ = value; }
std::string TQelBrowserHelp::GetBodyStr() { return bodyStr_; }
void TQelBrowserHelp::SetBodyStr(const std::string& value) { bodyStr_ = value; }
std::string TQelBrowserHelp::GetConnectionString() { return connectionString_; }
void TQelBrowserHelp::SetConnectionString(const std::string& value) { connectionString_ = value; }

}  // namespace korvane
