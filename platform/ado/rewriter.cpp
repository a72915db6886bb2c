#include "platform/ado/rewriter.h"

#include <algorithm>
#include <charconv>

#include "foundation/sql/canonical_date.h"
#include "foundation/sql/sql_literals.h"
#include "foundation/core/format.h"
#include "foundation/text/text.h"

namespace korvane::ado::detail {

using tsql::IdentifierText;
using tsql::IsPunct;
using tsql::IsSignificant;
using tsql::IsWord;
using tsql::NotSupported;
using tsql::StatementKind;
using tsql::SyntaxError;
using tsql::Token;
using tsql::TokenKind;

ISchema::~ISchema() = default;

namespace {

// A run of 1 to maxDigits digits from pos; answers how many.
size_t DigitRun(std::string_view text, size_t pos, size_t maxDigits) {
  size_t n = 0;
  while (pos + n < text.size() && n < maxDigits + 1 && text[pos + n] >= '0' && text[pos + n] <= '9') ++n;
  return n <= maxDigits ? n : 0;
}

// Three groups of digits joined by one "/" or "-", shaped as a day, a month
// and a year in some order ("3/5/2004", "03-05-04", "2004-3-5"), alone or
// followed by a time.
bool LooksLikeDate(std::string_view text) {
  size_t pos = 0;
  size_t groups[3] = {0, 0, 0};
  char separator = 0;
  for (int g = 0; g < 3; ++g) {
    groups[g] = DigitRun(text, pos, 4);
    if (groups[g] == 0) return false;
    pos += groups[g];
    if (g == 2) break;
    if (pos >= text.size() || (text[pos] != '/' && text[pos] != '-')) return false;
    if (separator != 0 && text[pos] != separator) return false;
    separator = text[pos++];
  }
  const bool yearFirst = groups[0] == 4 && groups[1] <= 2 && groups[2] <= 2;
  const bool yearLast = groups[0] <= 2 && groups[1] <= 2 && (groups[2] == 2 || groups[2] == 4);
  if (!yearFirst && !yearLast) return false;
  return pos == text.size() || text[pos] == ' ' || text[pos] == 'T';
}

// 'YYYY-MM-DD HH:MM:SS.SSS' in full, a date that exists.
bool IsStoredDateForm(std::string_view text) {
  constexpr std::string_view kShape = "0000-00-00 00:00:00.000";
  if (text.size() != kShape.size()) return false;
  for (size_t k = 0; k < kShape.size(); ++k) {
    const bool digit = text[k] >= '0' && text[k] <= '9';
    if (kShape[k] == '0' ? !digit : text[k] != kShape[k]) return false;
  }
  std::int64_t msecs = 0;
  return ParseCanonicalDate(text, msecs);
}

enum class Rule { Rename, DatePart, Template, Cast, Convert, Session, DayCount };

struct FunctionRow {
  std::string_view Name;
  Rule FunctionRule;
  std::string_view Target;
  int Arguments;
  bool ReturnsDate;
};

#define TSQL_FUNCTION(name, rule, target, arguments, date) {#name, Rule::rule, target, arguments, date},
constexpr FunctionRow kCommonFunctions[] = {
#include "platform/ado/tsql_common.def"
};
#define TSQL_FUNCTION(name, rule, target, arguments, date) {#name, Rule::rule, target, arguments, date},
constexpr FunctionRow kSqliteFunctions[] = {
#include "platform/ado/tsql_sqlite.def"
};
#define TSQL_FUNCTION(name, rule, target, arguments, date) {#name, Rule::rule, target, arguments, date},
constexpr FunctionRow kPostgresFunctions[] = {
#include "platform/ado/tsql_postgresql.def"
};

struct NamePair {
  std::string_view Name;
  std::string_view Value;
};

#define TSQL_VARIABLE(name, replacement) {#name, replacement},
constexpr NamePair kSqliteVariables[] = {
#include "platform/ado/tsql_sqlite.def"
};
#define TSQL_VARIABLE(name, type) {#name, type},
constexpr NamePair kPostgresVariables[] = {
#include "platform/ado/tsql_postgresql.def"
};

#define TSQL_TABLE_HINT(name) #name,
constexpr std::string_view kTableHints[] = {
#include "platform/ado/tsql_common.def"
};

#define TSQL_DATEPART(name, part) {#name, part},
constexpr NamePair kDateParts[] = {
#include "platform/ado/tsql_common.def"
};

#define TSQL_OBJECT_PROPERTY(property, types) {#property, types},
constexpr NamePair kObjectProperties[] = {
#include "platform/ado/tsql_common.def"
};

#define TSQL_RESERVED(word) #word,
constexpr std::string_view kPostgresReserved[] = {
#include "platform/ado/tsql_postgresql.def"
};

struct TypeRow {
  std::string_view Name;
  std::string_view Target;
  bool KeepsArguments;
};

#define TSQL_TYPE(name, target, keeps) {#name, target, keeps},
constexpr TypeRow kPostgresTypes[] = {
#include "platform/ado/tsql_postgresql.def"
};

template <typename Rows>
const FunctionRow* FindIn(const Rows& rows, std::string_view name) {
  for (const auto& row : rows)
    if (AsciiSameText(row.Name, name)) return &row;
  return nullptr;
}

const FunctionRow* FindFunction(Dialect dialect, std::string_view name) {
  if (const FunctionRow* row = FindIn(kCommonFunctions, name)) return row;
  return dialect == Dialect::Postgres ? FindIn(kPostgresFunctions, name) : FindIn(kSqliteFunctions, name);
}

bool IsPostgresReserved(std::string_view word) {
  for (auto reserved : kPostgresReserved)
    if (AsciiSameText(reserved, word)) return true;
  return false;
}

bool IsTableHint(const Token& token) {
  if (token.Kind != TokenKind::Word) return false;
  for (auto hint : kTableHints)
    if (AsciiSameText(hint, token.Text)) return true;
  return false;
}

bool IsCharacterType(const std::string& type) {
  static constexpr std::string_view kTypes[] = {"CHAR", "VARCHAR", "NCHAR",     "NVARCHAR",
                                                "TEXT", "NTEXT",   "CHARACTER", "SYSNAME"};
  for (auto t : kTypes)
    if (AsciiSameText(t, type)) return true;
  return false;
}

bool IsDateType(const std::string& type) {
  static constexpr std::string_view kTypes[] = {"DATETIME", "SMALLDATETIME", "DATE", "DATETIME2", "TIME"};
  for (auto t : kTypes)
    if (AsciiSameText(t, type)) return true;
  return false;
}

bool IsFloatType(const std::string& type) { return AsciiSameText(type, "FLOAT") || AsciiSameText(type, "REAL"); }

bool IsName(const Token& token) { return token.Kind == TokenKind::Word || token.Kind == TokenKind::QuotedId; }

class Rewriter {
 public:
  Rewriter(Dialect dialect, const std::vector<Token>& tokens, const tsql::Statement& statement, ISchema& schema,
           bool allowVariables)
      : pg_(dialect == Dialect::Postgres),
        tokens_(tokens),
        statement_(statement),
        schema_(schema),
        allowVariables_(allowVariables),
        skip_(tokens.size(), false) {}

  RewrittenStatement Rewrite() {
    const size_t b = statement_.Begin;
    const size_t e = EndOfStatement();
    switch (statement_.Kind) {
      case StatementKind::Select:
        CheckSelectInto(b, e);
        result_.Hints = SelectListHints(b, e);
        result_.ReturnsRows = true;
        result_.Texts.push_back(Expression(b, e));
        result_.Texts.back() += RowLockClause();  // known once the text is written
        break;
      case StatementKind::Insert:
        RewriteInsert(b, e);
        break;
      case StatementKind::Update:
        result_.CountsRows = true;
        result_.Texts.push_back(Expression(b, e));
        break;
      case StatementKind::Delete:
        RewriteDelete(b, e);
        break;
      case StatementKind::CreateTable:
        RewriteCreateTable(b, e);
        break;
      case StatementKind::CreateIndex:
        RewriteCreateIndex(b, e);
        break;
      case StatementKind::DropIndex:
        RewriteDropIndex(b, e);
        break;
      case StatementKind::AlterTable:
        RewriteAlterTable(b, e);
        break;
      case StatementKind::CreateView:
        result_.SchemaChange = true;
        result_.Texts.push_back(Expression(b, e));
        if (pg_) {
          size_t name = NextSig(NextSig(b + 1, e) + 1, e);
          const std::string view = ReadTableName(name, e);
          result_.Texts.push_back("COMMENT ON VIEW " + Name(view) + " IS " + QuoteText(view));
        }
        break;
      case StatementKind::DropTable:
      case StatementKind::DropView:
        result_.SchemaChange = true;
        result_.Texts.push_back(Expression(b, e));
        break;
      case StatementKind::Return: {
        result_.IsReturn = true;
        const size_t value = NextSig(b + 1, e);
        result_.Texts.push_back(value < e ? "SELECT " + Expression(value, e) : std::string("SELECT 0"));
        break;
      }
      default:
        NotSupported("statement");
    }
    result_.ParamCount = ordinal_;
    return std::move(result_);
  }

 private:
  // The statement without a closing ";".
  size_t EndOfStatement() const {
    size_t e = statement_.End;
    size_t last = LastSig(statement_.Begin, e);
    if (last < e && IsPunct(tokens_[last], ";")) e = last;
    return e;
  }

  size_t NextSig(size_t i, size_t e) const {
    while (i < e && !IsSignificant(tokens_[i])) ++i;
    return i;
  }

  size_t PrevSig(size_t i, size_t b) const {
    while (i > b) {
      --i;
      if (IsSignificant(tokens_[i])) return i;
    }
    return SIZE_MAX;
  }

  size_t LastSig(size_t b, size_t e) const {
    size_t last = e;
    for (size_t i = b; i < e; ++i)
      if (IsSignificant(tokens_[i])) last = i;
    return last;
  }

  size_t MatchParen(size_t open, size_t e) const {
    int depth = 0;
    for (size_t i = open; i < e; ++i) {
      if (IsPunct(tokens_[i], "(")) ++depth;
      if (IsPunct(tokens_[i], ")") && --depth == 0) return i;
    }
    SyntaxError("Incorrect syntax near '('.");
  }

  // Ranges between commas at the top level of [b, e).
  std::vector<std::pair<size_t, size_t>> SplitTopLevel(size_t b, size_t e) const {
    std::vector<std::pair<size_t, size_t>> parts;
    int depth = 0;
    size_t start = b;
    for (size_t i = b; i < e; ++i) {
      if (IsPunct(tokens_[i], "(")) ++depth;
      if (IsPunct(tokens_[i], ")")) --depth;
      if (depth == 0 && IsPunct(tokens_[i], ",")) {
        parts.emplace_back(start, i);
        start = i + 1;
      }
    }
    if (NextSig(start, e) < e || !parts.empty()) parts.emplace_back(start, e);
    return parts;
  }

  std::string TokenText(size_t i) const { return std::string(tokens_[i].Text); }

  // Whether the token at i is a "dbo" schema prefix followed by "." and a name.
  bool IsSchemaPrefix(size_t i, size_t e) const {
    const Token& t = tokens_[i];
    if (!IsName(t) || !AsciiSameText(IdentifierText(t), "dbo")) return false;
    const size_t dot = NextSig(i + 1, e);
    if (dot >= e || !IsPunct(tokens_[dot], ".")) return false;
    const size_t name = NextSig(dot + 1, e);
    return name < e && IsName(tokens_[name]);
  }

  // A possibly qualified table name at i; answers its last part and moves past it.
  std::string ReadTableName(size_t& i, size_t e) const {
    i = NextSig(i, e);
    if (i >= e || !IsName(tokens_[i])) SyntaxError("Incorrect syntax near the table name.");
    std::string name = IdentifierText(tokens_[i++]);
    for (;;) {
      const size_t dot = NextSig(i, e);
      if (dot >= e || !IsPunct(tokens_[dot], ".")) break;
      size_t next = NextSig(dot + 1, e);
      while (next < e && IsPunct(tokens_[next], ".")) next = NextSig(next + 1, e);
      if (next >= e || !IsName(tokens_[next])) break;
      name = IdentifierText(tokens_[next]);
      i = next + 1;
    }
    return name;
  }

  std::string NextParam() {
    ++ordinal_;
    if (pg_) return Bind({ordinal_ - 1, {}});
    std::string marker = "?";
    marker += std::to_string(ordinal_);
    return marker;
  }

  // PostgreSQL numbers its parameters; a name bound already keeps its number.
  std::string Bind(Binding binding) {
    if (!binding.Name.empty()) {
      for (size_t k = 0; k < result_.Bindings.size(); ++k)
        if (AsciiSameText(result_.Bindings[k].Name, binding.Name)) return "$" + std::to_string(k + 1);
    }
    result_.Bindings.push_back(std::move(binding));
    return "$" + std::to_string(result_.Bindings.size());
  }

  // A value of the session, bound when the statement runs. Schema statements
  // take no parameters on PostgreSQL: there a column default reads the
  // server's clock.
  std::string SessionValue(std::string_view name, std::string_view type) {
    if (ddl_) {
      if (AsciiSameText(name, "GETDATE")) return "LOCALTIMESTAMP(3)";
      if (AsciiSameText(name, "GETUTCDATE")) return "(now() AT TIME ZONE 'UTC')::timestamp(3)";
      NotSupported(AsciiUpperCase(name) + " in a table definition");
    }
    return Bind({-1, std::string(name)}) + "::" + std::string(type);
  }

  std::string Name(const std::string& name) const { return pg_ ? QuotePostgresName(name) : QuoteName(name); }

  // Comments are kept as block comments: statements are rebuilt in pieces, and
  // a line comment would swallow what follows it on the line.
  static std::string Comment(const Token& t) {
    std::string_view body = t.Text.substr(2);
    if (t.Text.substr(0, 2) == "/*") body.remove_suffix(2);
    std::string text = "/*";
    for (size_t k = 0; k < body.size(); ++k) {
      if ((body[k] == '*' && k + 1 < body.size() && body[k + 1] == '/') ||
          (body[k] == '/' && k + 1 < body.size() && body[k + 1] == '*')) {
        text += ' ';
        ++k;
        continue;
      }
      text += body[k];
    }
    return text + "*/";
  }

  std::string HexLiteral(const Token& t) const {
    std::string digits(t.Text.substr(2));
    if (digits.size() % 2) digits.insert(digits.begin(), '0');
    return pg_ ? "'\\x" + digits + "'::bytea" : "X'" + digits + "'";
  }

  // The general rewrite of a range: names, literals, functions, hints, TOP.
  std::string Expression(size_t b, size_t e) {
    std::string out;
    std::string limit;
    bool limitWritten = false;
    const size_t last = LastSig(b, e);
    size_t i = b;
    while (i < e) {
      if (skip_[i]) {
        ++i;
        continue;
      }
      const Token& t = tokens_[i];
      switch (t.Kind) {
        case TokenKind::Space:
          out += t.Text;
          ++i;
          break;
        case TokenKind::Comment:
          out += Comment(t);
          ++i;
          break;
        case TokenKind::String:
        case TokenKind::NString:
          if (IsComparedValue(i, b, e)) RefuseOtherDateForms(t);
          out += t.Kind == TokenKind::NString ? t.Text.substr(1) : t.Text;
          ++i;
          break;
        case TokenKind::Number:
          out += t.Text;
          ++i;
          break;
        case TokenKind::Hex:
          out += HexLiteral(t);
          ++i;
          break;
        case TokenKind::Param:
          out += NextParam();
          ++i;
          break;
        case TokenKind::Variable:
          if (!allowVariables_) SyntaxError(Format("Must declare the scalar variable \"%s\".", TokenText(i).c_str()));
          out += pg_ ? Bind({-1, TokenText(i)}) : TokenText(i);
          ++i;
          break;
        case TokenKind::SysVariable:
          out += SystemVariable(t);
          ++i;
          break;
        case TokenKind::QuotedId:
          if (IsSchemaPrefix(i, e)) {
            i = NextSig(i + 1, e) + 1;
            break;
          }
          out += Name(IdentifierText(t));
          ++i;
          break;
        case TokenKind::Word: {
          const size_t mark = out.size();
          const bool date = IsDateCall(i, e);
          const bool days = !date && IsDayCountCall(i, e);
          i = Word(i, e, out, limit);
          if (date) i = DateArithmetic(i, e, out, mark, DaySum::DatePlusDays);
          if (days) i = DateArithmetic(i, e, out, mark, DaySum::DaysOrDate);
          break;
        }
        case TokenKind::Punct:
          i = Punct(i, e, out);
          break;
      }
      if (!limit.empty() && !limitWritten && i > last) {
        out += " LIMIT " + limit;
        limitWritten = true;
      }
    }
    return out;
  }

  // Whether the word at i starts a call that gives a number of days.
  bool IsDayCountCall(size_t i, size_t e) const {
    const size_t open = NextSig(i + 1, e);
    if (open >= e || !IsPunct(tokens_[open], "(")) return false;
    const FunctionRow* row = FindFunction(dialect(), tokens_[i].Text);
    return row && row->FunctionRule == Rule::DayCount;
  }

  static bool IsComparison(const Token& t) {
    return IsPunct(t, "=") || IsPunct(t, "<>") || IsPunct(t, "!=") || IsPunct(t, "<") || IsPunct(t, ">") ||
           IsPunct(t, "<=") || IsPunct(t, ">=") || IsWord(t, "BETWEEN");
  }

  // Whether the literal at i is an operand of a comparison: "x = 'v'",
  // "'v' < x", "x BETWEEN 'v' AND 'w'".
  bool IsComparedValue(size_t i, size_t b, size_t e) const {
    const size_t before = PrevSig(i, b);
    if (before != SIZE_MAX && IsComparison(tokens_[before])) return true;
    const size_t after = NextSig(i + 1, e);
    if (after < e && IsComparison(tokens_[after]) && !IsWord(tokens_[after], "BETWEEN")) return true;
    if (before == SIZE_MAX || !IsWord(tokens_[before], "AND")) return false;
    const size_t first = PrevSig(before, b);
    const size_t between = first == SIZE_MAX ? SIZE_MAX : PrevSig(first, b);
    return between != SIZE_MAX && IsWord(tokens_[between], "BETWEEN");
  }

  // The backend compares dates as their stored text: a date literal in any
  // other shape would compare as text and silently match nothing.
  static void RefuseOtherDateForms(const Token& t) {
    const std::string value = StringValue(t);
    if (!LooksLikeDate(value) || IsStoredDateForm(value)) return;
    NotSupported(Format("date literal '%s' (dates are written 'YYYY-MM-DD HH:MM:SS.SSS')", value.c_str()));
  }

  // Whether the word at i starts a call that gives a date.
  bool IsDateCall(size_t i, size_t e) const {
    if (IsWord(tokens_[i], "CURRENT_TIMESTAMP")) return true;
    const size_t open = NextSig(i + 1, e);
    if (open >= e || !IsPunct(tokens_[open], "(")) return false;
    const FunctionRow* row = FindFunction(dialect(), tokens_[i].Text);
    if (!row) return false;
    if (row->ReturnsDate) return true;
    if (row->FunctionRule == Rule::Cast || row->FunctionRule == Rule::Convert)
      return CastsToDate(*row, open, MatchParen(open, e));
    return false;
  }

  // What stands left of the + or -: a date, or a number of days that turns
  // into a date when a date joins it.
  enum class DaySum { DatePlusDays, DaysOrDate };

  // A date plus or minus days (or a date standing for days since 1900-01-01):
  // "DATEADD(hour,h,0) + DATEADD(minute,m,0)", "GETDATE() - 1". What was
  // written from mark on becomes the first argument of korv_dateplus, or of
  // korv_daysum after a day count ("FLOOR(x) + t"), whose result is a date
  // only when one side is.
  size_t DateArithmetic(size_t i, size_t e, std::string& out, size_t mark, DaySum sum) {
    const bool dates = sum == DaySum::DatePlusDays;
    // PostgreSQL's korv_dateplus takes dates: texts and day counts convert first.
    const auto operand = [&](const std::string& text) {
      return pg_ && dates ? "korv_datetime(" + text + ")" : text;
    };
    for (;;) {
      const size_t op = NextSig(i, e);
      if (op >= e || !(IsPunct(tokens_[op], "+") || IsPunct(tokens_[op], "-"))) return i;
      size_t begin = NextSig(op + 1, e);
      if (begin >= e) SyntaxError("Incorrect syntax near '" + TokenText(op) + "'.");
      size_t end = begin;
      if (IsPunct(tokens_[end], "-") || IsPunct(tokens_[end], "+")) end = NextSig(end + 1, e);
      if (end >= e) SyntaxError("Incorrect syntax near '" + TokenText(op) + "'.");
      if (IsPunct(tokens_[end], "(")) {
        end = MatchParen(end, e) + 1;
      } else if (tokens_[end].Kind == TokenKind::Word && NextSig(end + 1, e) < e &&
                 IsPunct(tokens_[NextSig(end + 1, e)], "(")) {
        end = MatchParen(NextSig(end + 1, e), e) + 1;
      } else {
        ++end;
        // a.b: a qualified column
        while (NextSig(end, e) < e && IsPunct(tokens_[NextSig(end, e)], ".")) {
          end = NextSig(NextSig(end, e) + 1, e) + 1;
        }
      }
      const size_t next = NextSig(end, e);
      if (next < e && (IsPunct(tokens_[next], "*") || IsPunct(tokens_[next], "/") || IsPunct(tokens_[next], "%")))
        NotSupported("date arithmetic beside " + TokenText(next));
      const std::string left = out.substr(mark);
      out.resize(mark);
      const std::string right = Expression(begin, end);
      out += std::string(dates ? "korv_dateplus(" : "korv_daysum(") + operand(left) + "," + operand(right) + "," +
             (IsPunct(tokens_[op], "-") ? "-1" : "1") + ")";
      i = end;
    }
  }

  std::string SystemVariable(const Token& t) {
    const auto name = t.Text.substr(2);
    if (pg_) {
      for (const auto& v : kPostgresVariables)
        if (AsciiSameText(v.Name, name)) return SessionValue(AsciiUpperCase(t.Text), v.Value);
    } else {
      for (const auto& v : kSqliteVariables)
        if (AsciiSameText(v.Name, name)) return std::string(v.Value);
    }
    NotSupported(AsciiUpperCase(t.Text));
  }

  Dialect dialect() const { return pg_ ? Dialect::Postgres : Dialect::Sqlite; }

  size_t Word(size_t i, size_t e, std::string& out, std::string& limit) {
    const Token& t = tokens_[i];
    if (IsSchemaPrefix(i, e)) return NextSig(i + 1, e) + 1;
    if (t.Text.front() == '#') {
      out += Name(std::string(t.Text));
      return i + 1;
    }
    if (IsWord(t, "SELECT")) return Select(i, e, out, limit);
    if (IsOneOf(t, {"UNION", "EXCEPT", "INTERSECT"}) && !limit.empty()) NotSupported("TOP in a UNION");
    if (IsWord(t, "WITH")) {
      const size_t open = NextSig(i + 1, e);
      if (open < e && IsPunct(tokens_[open], "(")) return SkipHints(open, e);
    }
    if (IsWord(t, "CURRENT_TIMESTAMP")) {
      const FunctionRow* now = FindFunction(dialect(), "GETDATE");
      out += now->FunctionRule == Rule::Session ? SessionValue("GETDATE", now->Target) : std::string(now->Target) + "()";
      return i + 1;
    }
    if (IsWord(t, "OUTPUT")) NotSupported("OUTPUT");
    const size_t open = NextSig(i + 1, e);
    if (open < e && IsPunct(tokens_[open], "(")) {
      if (const FunctionRow* row = FindFunction(dialect(), t.Text)) return Function(*row, i, open, e, out);
    } else if (pg_ && IsPostgresReserved(t.Text)) {
      out += Name(TokenText(i));
      return i + 1;
    }
    out += t.Text;
    return i + 1;
  }

  static bool IsOneOf(const Token& t, std::initializer_list<std::string_view> words) {
    for (auto w : words)
      if (IsWord(t, w)) return true;
    return false;
  }

  size_t Select(size_t i, size_t e, std::string& out, std::string& limit) {
    out += tokens_[i].Text;
    size_t k = NextSig(i + 1, e);
    if (k < e && IsOneOf(tokens_[k], {"ALL", "DISTINCT"})) k = NextSig(k + 1, e);
    if (k >= e || !IsWord(tokens_[k], "TOP")) return i + 1;
    if (!limit.empty()) NotSupported("TOP in a UNION");
    // Everything from SELECT [DISTINCT] up to TOP is written; TOP and its count go.
    for (size_t j = i + 1; j < k; ++j)
      out += tokens_[j].Kind == TokenKind::Comment ? Comment(tokens_[j]) : TokenText(j);
    size_t count = NextSig(k + 1, e);
    if (count >= e) SyntaxError("Incorrect syntax near 'TOP'.");
    size_t after = count + 1;
    if (tokens_[count].Kind == TokenKind::Number) {
      limit = TokenText(count);
    } else if (tokens_[count].Kind == TokenKind::Param) {
      limit = NextParam();
    } else if (IsPunct(tokens_[count], "(")) {
      const size_t close = MatchParen(count, e);
      limit = "(" + Expression(count + 1, close) + ")";
      after = close + 1;
    } else {
      SyntaxError("Incorrect syntax near 'TOP'.");
    }
    const size_t next = NextSig(after, e);
    if (next < e && IsWord(tokens_[next], "PERCENT")) NotSupported("TOP ... PERCENT");
    if (next < e && IsWord(tokens_[next], "WITH")) {
      const size_t ties = NextSig(next + 1, e);
      if (ties < e && IsWord(tokens_[ties], "TIES")) NotSupported("TOP ... WITH TIES");
    }
    return after;
  }

  // WITH ( hint, ... ) after a table name: locking hints are dropped.
  size_t SkipHints(size_t open, size_t e) {
    const size_t close = MatchParen(open, e);
    for (size_t k = NextSig(open + 1, close); k < close; k = NextSig(k + 1, close)) {
      const Token& hint = tokens_[k];
      if (IsPunct(hint, ",")) continue;
      if (IsWord(hint, "INDEX")) {
        // INDEX(name) or INDEX = name: the planner chooses its own.
        const size_t next = NextSig(k + 1, close);
        if (next < close && IsPunct(tokens_[next], "(")) {
          k = MatchParen(next, close);
        } else if (next < close && IsPunct(tokens_[next], "=")) {
          k = NextSig(next + 1, close);
        }
        continue;
      }
      if (!IsTableHint(hint)) NotSupported("the table hint " + AsciiUpperCase(hint.Text));
      NoteRowLock(hint);
    }
    return close + 1;
  }

  // UPDLOCK (XLOCK) on a table of the outermost query locks the rows it
  // reads until the transaction ends; READPAST passes over rows another
  // transaction holds. The embedded database has one writer at a time, which
  // covers both; a server locks the rows.
  void NoteRowLock(const Token& hint) {
    if (!pg_ || depth_ > 0 || statement_.Kind != StatementKind::Select) return;
    if (IsWord(hint, "UPDLOCK") || IsWord(hint, "XLOCK")) lockRows_ = true;
    if (IsWord(hint, "READPAST")) skipLocked_ = true;
  }

  std::string RowLockClause() const {
    if (!lockRows_) return {};
    return skipLocked_ ? " FOR UPDATE SKIP LOCKED" : " FOR UPDATE";
  }

  size_t Punct(size_t i, size_t e, std::string& out) {
    const Token& t = tokens_[i];
    if (IsPunct(t, "(")) {
      const size_t close = MatchParen(i, e);
      // An old-style hint without WITH: "FROM T (NOLOCK)".
      const size_t inner = NextSig(i + 1, close);
      if (inner < close && NextSig(inner + 1, close) == close && IsTableHint(tokens_[inner])) {
        const size_t before = PrevSig(i, statement_.Begin);
        if (before != SIZE_MAX && IsName(tokens_[before])) {
          NoteRowLock(tokens_[inner]);
          return close + 1;
        }
      }
      ++depth_;
      out += "(" + Expression(i + 1, close) + ")";
      --depth_;
      return close + 1;
    }
    if (IsPunct(t, ")")) SyntaxError("Incorrect syntax near ')'.");
    if (IsPunct(t, "*=") || IsPunct(t, "=*")) NotSupported("the outer join operator " + TokenText(i));
    if (IsPunct(t, "!<")) {
      out += ">=";
      return i + 1;
    }
    if (IsPunct(t, "!>")) {
      out += "<=";
      return i + 1;
    }
    if (IsPunct(t, "+")) {
      // "+" joins texts in T-SQL; next to a string literal it can only mean that.
      const size_t before = PrevSig(i, statement_.Begin);
      const size_t after = NextSig(i + 1, e);
      auto isText = [&](size_t k) {
        return k != SIZE_MAX && k < e &&
               (tokens_[k].Kind == TokenKind::String || tokens_[k].Kind == TokenKind::NString);
      };
      if (isText(before) || isText(after)) {
        out += "||";
        return i + 1;
      }
    }
    out += t.Text;
    return i + 1;
  }

  std::vector<std::string> Arguments(size_t open, size_t close) {
    std::vector<std::string> args;
    for (const auto& [b, e] : SplitTopLevel(open + 1, close)) args.push_back(Expression(b, e));
    return args;
  }

  size_t Function(const FunctionRow& row, size_t name, size_t open, size_t e, std::string& out) {
    const size_t close = MatchParen(open, e);
    const std::string fname = AsciiUpperCase(tokens_[name].Text);
    auto checkCount = [&](size_t count) {
      if (row.Arguments >= 0 && count != static_cast<size_t>(row.Arguments))
        SyntaxError(Format("The %s function requires %d argument(s).", fname.c_str(), row.Arguments));
    };
    switch (row.FunctionRule) {
      case Rule::Session:
        checkCount(SplitTopLevel(open + 1, close).size());
        out += SessionValue(fname, row.Target);
        break;
      case Rule::Rename:
      case Rule::DayCount: {
        auto args = Arguments(open, close);
        checkCount(args.size());
        out += std::string(row.Target) + "(" + Join(args) + ")";
        break;
      }
      case Rule::DatePart: {
        auto parts = SplitTopLevel(open + 1, close);
        checkCount(parts.size());
        const size_t partToken = NextSig(parts[0].first, parts[0].second);
        std::string spelling = partToken < parts[0].second ? IdentifierText(tokens_[partToken]) : "";
        if (partToken < parts[0].second && tokens_[partToken].Kind == TokenKind::String)
          spelling = tsql::StringValue(tokens_[partToken]);
        const std::string part = DatePartName(spelling);
        if (part.empty()) SyntaxError(Format("Invalid parameter 1 specified for %s.", fname.c_str()));
        std::vector<std::string> args{QuoteText(part)};
        for (size_t k = 1; k < parts.size(); ++k) {
          // PostgreSQL's functions take dates: texts and day counts convert first.
          const bool amount = k == 1 && parts.size() == 3 && fname == "DATEADD";
          std::string arg = Expression(parts[k].first, parts[k].second);
          args.push_back(pg_ && !amount ? "korv_datetime(" + arg + ")" : arg);
        }
        out += std::string(row.Target) + "(" + Join(args) + ")";
        break;
      }
      case Rule::Template: {
        auto args = Arguments(open, close);
        checkCount(args.size());
        std::string text(row.Target);
        for (size_t k = args.size(); k-- > 0;) {
          const std::string marker = "$" + std::to_string(k + 1);
          for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + args[k].size()))
            text.replace(at, marker.size(), args[k]);
        }
        out += text;
        break;
      }
      case Rule::Cast: {
        // CAST(x AS type): find the AS at the top level.
        int depth = 0;
        size_t as = close;
        for (size_t k = open + 1; k < close; ++k) {
          if (IsPunct(tokens_[k], "(")) ++depth;
          if (IsPunct(tokens_[k], ")")) --depth;
          if (depth == 0 && IsWord(tokens_[k], "AS")) as = k;
        }
        if (as == close) SyntaxError("Incorrect syntax near 'CAST'.");
        out += CastText(open + 1, as, as + 1, close);
        break;
      }
      case Rule::Convert: {
        auto parts = SplitTopLevel(open + 1, close);
        if (parts.size() == 3) NotSupported("CONVERT with a style");
        if (parts.size() != 2) SyntaxError("Incorrect syntax near 'CONVERT'.");
        out += CastText(parts[1].first, parts[1].second, parts[0].first, parts[0].second);
        break;
      }
    }
    return close + 1;
  }

  std::string CastText(size_t valueBegin, size_t valueEnd, size_t typeBegin, size_t typeEnd) {
    const size_t typeToken = NextSig(typeBegin, typeEnd);
    if (typeToken >= typeEnd) SyntaxError("Incorrect syntax near 'AS'.");
    const std::string value = Expression(valueBegin, valueEnd);
    if (IsDateType(IdentifierText(tokens_[typeToken]))) return "korv_datetime(" + value + ")";
    if (IsFloatType(IdentifierText(tokens_[typeToken]))) {
      // A date as a number counts days since 1900-01-01.
      if (!pg_) return "korv_tofloat(" + value + ")";
      return "CAST(korv_tofloat(" + value + ") AS " + Expression(typeBegin, typeEnd) + ")";
    }
    return "CAST(" + value + " AS " + Expression(typeBegin, typeEnd) + ")";
  }

  static std::string Join(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t k = 0; k < parts.size(); ++k) {
      if (k) text += ",";
      text += parts[k];
    }
    return text;
  }

  void CheckSelectInto(size_t b, size_t e) const {
    int depth = 0;
    for (size_t i = b; i < e; ++i) {
      if (IsPunct(tokens_[i], "(")) ++depth;
      if (IsPunct(tokens_[i], ")")) --depth;
      if (depth == 0 && IsWord(tokens_[i], "FROM")) return;
      if (depth == 0 && IsWord(tokens_[i], "INTO")) NotSupported("SELECT ... INTO");
    }
  }

  // Date and naming hints for the items of the outermost select list.
  std::vector<ColumnHint> SelectListHints(size_t b, size_t e) const {
    size_t k = NextSig(b, e);
    if (k >= e || !IsWord(tokens_[k], "SELECT")) return {};
    k = NextSig(k + 1, e);
    if (k < e && IsOneOf(tokens_[k], {"ALL", "DISTINCT"})) k = NextSig(k + 1, e);
    if (k < e && IsWord(tokens_[k], "TOP")) {
      k = NextSig(k + 1, e);
      k = (k < e && IsPunct(tokens_[k], "(")) ? MatchParen(k, e) + 1 : k + 1;
    }
    // The list ends at FROM or another clause on the top level.
    size_t end = e;
    int depth = 0;
    for (size_t i = k; i < e; ++i) {
      if (IsPunct(tokens_[i], "(")) ++depth;
      if (IsPunct(tokens_[i], ")")) --depth;
      if (depth == 0 &&
          IsOneOf(tokens_[i], {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT", "INTO"})) {
        end = i;
        break;
      }
    }
    std::vector<ColumnHint> hints;
    for (const auto& [ib, ie] : SplitTopLevel(k, end)) {
      const size_t first = NextSig(ib, ie);
      const size_t last = LastSig(ib, ie);
      if (first >= ie) return {};
      if (IsPunct(tokens_[last], "*")) return {};  // a star: the column count is not known here
      if (IsName(tokens_[first]) && tokens_[first].Kind == TokenKind::Word) {
        const size_t eq = NextSig(first + 1, ie);
        if (eq < ie && IsPunct(tokens_[eq], "=")) NotSupported("alias = expression in a select list");
      }
      ColumnHint hint;
      size_t exprEnd = last + 1;
      const size_t beforeLast = PrevSig(last, ib);
      const bool alias =
          last != first && (IsName(tokens_[last]) || tokens_[last].Kind == TokenKind::String) &&
          beforeLast != SIZE_MAX && !IsPunct(tokens_[beforeLast], ".") &&
          (IsWord(tokens_[beforeLast], "AS") || IsName(tokens_[beforeLast]) || IsPunct(tokens_[beforeLast], ")") ||
           tokens_[beforeLast].Kind == TokenKind::Number || tokens_[beforeLast].Kind == TokenKind::String);
      if (alias) exprEnd = IsWord(tokens_[beforeLast], "AS") ? beforeLast : last;
      const size_t exprLast = LastSig(ib, exprEnd);
      bool simpleColumn = IsName(tokens_[first]) && !IsWord(tokens_[first], "NULL");
      for (size_t i = first; i <= exprLast && i < ie; ++i)
        if (IsSignificant(tokens_[i]) && !IsName(tokens_[i]) && !IsPunct(tokens_[i], ".")) simpleColumn = false;
      hint.Unnamed = !alias && !simpleColumn;
      if (alias)
        hint.Name = tokens_[last].Kind == TokenKind::String ? tsql::StringValue(tokens_[last]) : IdentifierText(tokens_[last]);
      if (tokens_[first].Kind == TokenKind::Word) {
        if (IsWord(tokens_[first], "CURRENT_TIMESTAMP") && exprLast == first) hint.Date = true;
        const size_t open = NextSig(first + 1, ie);
        const FunctionRow* row = FindFunction(dialect(), tokens_[first].Text);
        // A date call, alone or with days added.
        if (row && open < ie && IsPunct(tokens_[open], "(")) {
          const size_t close = MatchParen(open, ie);
          const size_t after = NextSig(close + 1, exprLast + 1);
          const bool alone = close == exprLast;
          const bool plusDays = after <= exprLast && (IsPunct(tokens_[after], "+") || IsPunct(tokens_[after], "-"));
          if (alone || plusDays)
            hint.Date = row->ReturnsDate || ((row->FunctionRule == Rule::Cast || row->FunctionRule == Rule::Convert) &&
                                             CastsToDate(*row, open, close));
        }
      }
      hints.push_back(hint);
    }
    return hints;
  }

  bool CastsToDate(const FunctionRow& row, size_t open, size_t close) const {
    if (row.FunctionRule == Rule::Convert) {
      const size_t type = NextSig(open + 1, close);
      return type < close && IsDateType(IdentifierText(tokens_[type]));
    }
    int depth = 0;
    for (size_t k = open + 1; k < close; ++k) {
      if (IsPunct(tokens_[k], "(")) ++depth;
      if (IsPunct(tokens_[k], ")")) --depth;
      if (depth == 0 && IsWord(tokens_[k], "AS")) {
        const size_t type = NextSig(k + 1, close);
        return type < close && IsDateType(IdentifierText(tokens_[type]));
      }
    }
    return false;
  }

  // INSERT [INTO] table [WITH (hints)] [(columns)] VALUES ... | SELECT ... | DEFAULT VALUES
  void RewriteInsert(size_t b, size_t e) {
    result_.CountsRows = true;
    size_t i = NextSig(b + 1, e);
    if (i < e && IsWord(tokens_[i], "INTO")) ++i;
    const std::string table = ReadTableName(i, e);
    size_t k = NextSig(i, e);
    if (k < e && IsWord(tokens_[k], "WITH")) {
      const size_t open = NextSig(k + 1, e);
      if (open < e && IsPunct(tokens_[open], "(")) k = NextSig(SkipHints(open, e), e);
    }
    std::vector<std::string> columns;
    bool columnList = false;
    if (k < e && IsPunct(tokens_[k], "(")) {
      const size_t first = NextSig(k + 1, e);
      if (first < e && !IsWord(tokens_[first], "SELECT")) {
        const size_t close = MatchParen(k, e);
        for (const auto& [cb, ce] : SplitTopLevel(k + 1, close)) {
          const size_t name = NextSig(cb, ce);
          if (name >= ce || !IsName(tokens_[name])) SyntaxError("Incorrect syntax near '('.");
          columns.push_back(IdentifierText(tokens_[name]));
        }
        columnList = true;
        k = NextSig(close + 1, e);
      }
    }
    if (k >= e) SyntaxError("Incorrect syntax near the end of the INSERT statement.");
    if (IsOneOf(tokens_[k], {"EXEC", "EXECUTE"})) NotSupported("INSERT ... EXEC");

    result_.InsertTable = table;
    const auto identity = schema_.Identity(table);
    result_.InsertHasIdentity = identity.has_value();
    std::string identityValue;
    if (identity) {
      const bool named = std::any_of(columns.begin(), columns.end(),
                                     [&](const std::string& c) { return AsciiSameText(c, identity->Column); });
      result_.ExplicitIdentity = named;
      if (!columnList) {
        // T-SQL leaves the identity column out of a positional insert.
        for (auto& column : schema_.Columns(table))
          if (!AsciiSameText(column, identity->Column)) columns.push_back(column);
        columnList = true;
      }
      if (pg_) {
        result_.IdentityColumn = identity->Column;
      } else if (!named && !identity->Native()) {
        identityValue = "korv_next_identity(" + QuoteText(table) + "," + QuoteText(identity->Column) + "," +
                        std::to_string(identity->Seed) + "," + std::to_string(identity->Increment) + ")";
        columns.insert(columns.begin(), identity->Column);
      }
    }

    std::string out = "INSERT INTO " + Name(table);
    if (columnList) {
      out += " (";
      for (size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + Name(columns[c]);
      out += ")";
    }
    out += " ";
    if (IsWord(tokens_[k], "DEFAULT")) {
      out += identityValue.empty() ? "DEFAULT VALUES" : "VALUES (" + identityValue + ")";
    } else if (IsWord(tokens_[k], "VALUES")) {
      out += "VALUES ";
      size_t r = NextSig(k + 1, e);
      bool firstRow = true;
      while (r < e) {
        if (!IsPunct(tokens_[r], "(")) SyntaxError("Incorrect syntax near 'VALUES'.");
        const size_t close = MatchParen(r, e);
        out += firstRow ? "(" : ",(";
        if (!identityValue.empty()) out += identityValue + ",";
        out += Expression(r + 1, close) + ")";
        firstRow = false;
        r = NextSig(close + 1, e);
        if (r < e && IsPunct(tokens_[r], ",")) r = NextSig(r + 1, e);
      }
    } else {
      std::string query = Expression(k, e);
      if (!identityValue.empty()) {
        const size_t distinct = NextSig(k + 1, e);
        if (distinct < e && IsWord(tokens_[distinct], "DISTINCT")) NotSupported("INSERT ... SELECT DISTINCT");
        if (!AsciiSameText(std::string_view(query).substr(0, 6), "SELECT"))
          NotSupported("INSERT into this identity column from a query");
        query.insert(6, " " + identityValue + ",");
      }
      out += query;
    }
    if (!result_.IdentityColumn.empty()) out += " RETURNING " + Name(result_.IdentityColumn);
    result_.Texts.push_back(out);
  }

  void RewriteDelete(size_t b, size_t e) {
    result_.CountsRows = true;
    const size_t next = NextSig(b + 1, e);
    if (next < e && IsName(tokens_[next]) && !IsWord(tokens_[next], "FROM")) {
      // FROM is optional in T-SQL.
      result_.Texts.push_back("DELETE FROM" + Expression(b + 1, e));
      return;
    }
    result_.Texts.push_back(Expression(b, e));
  }

  struct ColumnText {
    std::string Text;
    std::string Comment;  // PostgreSQL: what the column's comment records
    std::optional<IdentityInfo> Identity;
  };

  // One column definition: name, type, then constraints.
  ColumnText ColumnDefinition(size_t b, size_t e) {
    ColumnText column;
    size_t i = NextSig(b, e);
    if (i >= e || !IsName(tokens_[i])) SyntaxError("Incorrect syntax in a column definition.");
    const std::string name = IdentifierText(tokens_[i]);
    size_t typeToken = NextSig(i + 1, e);
    if (typeToken >= e) SyntaxError(Format("Column '%s' has no data type.", name.c_str()));
    // "[dbo].[udt]" types are not ours to know.
    const std::string type = IdentifierText(tokens_[typeToken]);
    size_t rest = typeToken + 1;
    const size_t args = NextSig(rest, e);
    if (args < e && IsPunct(tokens_[args], "(")) rest = MatchParen(args, e) + 1;
    const std::string typeText = pg_ ? PostgresType(type, typeToken, rest) : Expression(typeToken, rest);

    // Find IDENTITY, COLLATE and the keywords an identity column makes redundant.
    bool notNull = false;
    std::optional<IdentityInfo> identity;
    std::string collation;
    std::vector<size_t> dropped;
    for (size_t k = NextSig(rest, e); k < e; k = NextSig(k + 1, e)) {
      const Token& t = tokens_[k];
      if (IsPunct(t, "(")) {
        k = MatchParen(k, e);
        continue;
      }
      if (IsWord(t, "IDENTITY")) {
        IdentityInfo info;
        info.Column = name;
        dropped.push_back(k);
        const size_t open = NextSig(k + 1, e);
        if (open < e && IsPunct(tokens_[open], "(")) {
          const size_t close = MatchParen(open, e);
          auto parts = SplitTopLevel(open + 1, close);
          if (parts.size() != 2) SyntaxError("Incorrect syntax near 'IDENTITY'.");
          info.Seed = IntegerIn(parts[0].first, parts[0].second);
          info.Increment = IntegerIn(parts[1].first, parts[1].second);
          for (size_t d = open; d <= close; ++d) dropped.push_back(d);
          k = close;
        }
        if (info.Increment <= 0) NotSupported("an IDENTITY increment below 1");
        identity = info;
      } else if (IsWord(t, "COLLATE")) {
        const size_t value = NextSig(k + 1, e);
        if (value >= e) SyntaxError("Incorrect syntax near 'COLLATE'.");
        const std::string requested = AsciiUpperCase(IdentifierText(tokens_[value]));
        collation = requested.find("_CS") != std::string::npos || requested.find("_BIN") != std::string::npos
                        ? "BINARY"
                        : "NOCASE";
        dropped.push_back(k);
        dropped.push_back(value);
        k = value;
      } else if (IsOneOf(t, {"CLUSTERED", "NONCLUSTERED", "ROWGUIDCOL"})) {
        dropped.push_back(k);
      } else if (IsWord(t, "NOT")) {
        const size_t null = NextSig(k + 1, e);
        if (null < e && IsWord(tokens_[null], "NULL")) notNull = true;
      }
    }
    if (identity && !pg_) {
      // The identity column is the row's own number; the other constraints it
      // carries in T-SQL (PRIMARY KEY, UNIQUE) are implied.
      for (size_t k = NextSig(rest, e); k < e; k = NextSig(k + 1, e)) {
        const Token& t = tokens_[k];
        if (IsOneOf(t, {"PRIMARY", "KEY", "UNIQUE", "NOT", "NULL"})) dropped.push_back(k);
        if (IsWord(t, "CONSTRAINT")) {
          dropped.push_back(k);
          const size_t constraintName = NextSig(k + 1, e);
          if (constraintName < e) dropped.push_back(constraintName);
        }
      }
    }
    for (size_t d : dropped) skip_[d] = true;
    std::string constraints = ColumnConstraints(rest, e);
    for (size_t d : dropped) skip_[d] = false;

    if (pg_) {
      column.Text = Name(name) + " " + typeText;
      // Byte-wise order asks for plain text in the "C" collation.
      if (IsCharacterType(type) && collation == "BINARY")
        column.Text = Name(name) + " " + (AsciiSameText(typeText, "citext") ? "TEXT" : typeText) + " COLLATE \"C\"";
      if (identity)
        column.Text += Format(" GENERATED BY DEFAULT AS IDENTITY (START WITH %lld INCREMENT BY %lld%s)",
                              static_cast<long long>(identity->Seed), static_cast<long long>(identity->Increment),
                              identity->Seed < 1 ? Format(" MINVALUE %lld", static_cast<long long>(identity->Seed)).c_str()
                                                 : "");
      // The column's name as written and its T-SQL type, for the fields that read it.
      column.Comment = name + "\n" + RawText(typeToken, rest);
      column.Text += constraints;
    } else if (identity) {
      column.Text = QuoteName(name) + " INTEGER PRIMARY KEY AUTOINCREMENT" +
                    Format(" /*IDENTITY(%lld,%lld)*/", static_cast<long long>(identity->Seed),
                           static_cast<long long>(identity->Increment)) +
                    (notNull ? " NOT NULL" : "") + constraints;
    } else {
      if (collation.empty() && IsCharacterType(type)) collation = "NOCASE";
      column.Text = QuoteName(name) + " " + typeText + (collation.empty() ? "" : " COLLATE " + collation) + constraints;
    }
    column.Identity = identity;
    return column;
  }

  // Column constraints; a function call as DEFAULT gets the parentheses SQLite needs.
  std::string ColumnConstraints(size_t b, size_t e) {
    std::string out;
    size_t i = b;
    while (i < e) {
      if (!skip_[i] && IsWord(tokens_[i], "DEFAULT")) {
        const size_t value = NextSig(i + 1, e);
        const size_t open = value < e ? NextSig(value + 1, e) : e;
        if (value < e && tokens_[value].Kind == TokenKind::Word && open < e && IsPunct(tokens_[open], "(")) {
          const size_t close = MatchParen(open, e);
          out += " DEFAULT (" + Expression(value, close + 1) + ")";
          i = close + 1;
          continue;
        }
        out += Expression(i, i + 1);
        ++i;
        continue;
      }
      const size_t next = i + 1;
      if (IsPunct(tokens_[i], "(")) {
        const size_t close = MatchParen(i, e);
        out += Expression(i, close + 1);
        i = close + 1;
        continue;
      }
      out += Expression(i, next);
      i = next;
    }
    // Drop runs of spaces left by removed keywords.
    std::string squeezed;
    for (char c : out) {
      if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ') continue;
      squeezed += c;
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    return squeezed.empty() || squeezed.front() == ' ' ? squeezed : " " + squeezed;
  }

  void ColumnComment(const std::string& table, const std::string& comment) {
    const std::string column = comment.substr(0, comment.find('\n'));
    result_.Texts.push_back("COMMENT ON COLUMN " + Name(table) + "." + Name(column) + " IS " + QuoteText(comment));
  }

  // The source text of a token range, comments left out.
  std::string RawText(size_t b, size_t e) const {
    std::string text;
    for (size_t k = b; k < e; ++k)
      if (tokens_[k].Kind != TokenKind::Comment) text += tokens_[k].Text;
    return text;
  }

  // A column's T-SQL type as PostgreSQL declares it.
  std::string PostgresType(const std::string& type, size_t typeToken, size_t rest) {
    if (AsciiSameText(type, "FLOAT")) {
      // FLOAT(4) is the system's 4-byte float, FLOAT(8) its double.
      const size_t open = NextSig(typeToken + 1, rest);
      return open < rest && IntegerIn(open + 1, MatchParen(open, rest)) <= 4 ? "REAL" : "DOUBLE PRECISION";
    }
    for (const auto& row : kPostgresTypes) {
      if (!AsciiSameText(row.Name, type)) continue;
      return std::string(row.Target) + (row.KeepsArguments ? Expression(typeToken + 1, rest) : std::string());
    }
    NotSupported("the data type " + type);
  }

  std::int64_t IntegerIn(size_t b, size_t e) const {
    size_t k = NextSig(b, e);
    bool negative = false;
    if (k < e && IsPunct(tokens_[k], "-")) {
      negative = true;
      k = NextSig(k + 1, e);
    }
    std::int64_t value = 0;
    if (k >= e || tokens_[k].Kind != TokenKind::Number)
      SyntaxError("Incorrect syntax: an identity seed and increment are whole numbers.");
    const auto& text = tokens_[k].Text;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
      SyntaxError("Incorrect syntax: an identity seed and increment are whole numbers.");
    return negative ? -value : value;
  }

  // Table constraints: CLUSTERED and NONCLUSTERED are storage choices SQLite lacks.
  std::string TableConstraint(size_t b, size_t e) {
    std::vector<size_t> dropped;
    for (size_t k = b; k < e; ++k) {
      if (IsOneOf(tokens_[k], {"CLUSTERED", "NONCLUSTERED"})) dropped.push_back(k);
      if (IsWord(tokens_[k], "WITH")) NotSupported("constraint options WITH (...)");
      if (IsWord(tokens_[k], "ON") && k > b) {
        // ON [PRIMARY]: the file group.
        const size_t group = NextSig(k + 1, e);
        if (group < e && IsName(tokens_[group]) && !IsOneOf(tokens_[group], {"DELETE", "UPDATE"})) {
          dropped.push_back(k);
          dropped.push_back(group);
        }
      }
    }
    for (size_t d : dropped) skip_[d] = true;
    std::string text = Expression(b, e);
    for (size_t d : dropped) skip_[d] = false;
    return text;
  }

  void SkipStorageOptions(size_t i, size_t e) const {
    // ON [PRIMARY], TEXTIMAGE_ON [PRIMARY] after the column list.
    for (size_t k = NextSig(i, e); k < e; k = NextSig(k + 1, e)) {
      if (IsOneOf(tokens_[k], {"ON", "TEXTIMAGE_ON"})) {
        k = NextSig(k + 1, e);
        if (k >= e || !IsName(tokens_[k])) SyntaxError("Incorrect syntax near 'ON'.");
        continue;
      }
      NotSupported("'" + TokenText(k) + "' after a table definition");
    }
  }

  static bool IsTableConstraintStart(const Token& t) {
    return IsOneOf(t, {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"});
  }

  void RewriteCreateTable(size_t b, size_t e) {
    result_.SchemaChange = true;
    ddl_ = true;
    size_t i = NextSig(b + 1, e);  // TABLE
    i = i + 1;
    const std::string table = ReadTableName(i, e);
    const bool temporary = !table.empty() && table.front() == '#';
    const size_t open = NextSig(i, e);
    if (open >= e || !IsPunct(tokens_[open], "(")) SyntaxError("Incorrect syntax near the table name.");
    const size_t close = MatchParen(open, e);
    std::vector<std::string> elements;
    std::vector<std::string> comments;
    std::optional<IdentityInfo> identity;
    for (const auto& [cb, ce] : SplitTopLevel(open + 1, close)) {
      const size_t first = NextSig(cb, ce);
      if (first >= ce) SyntaxError("Incorrect syntax near ','.");
      if (IsTableConstraintStart(tokens_[first])) {
        elements.push_back(TableConstraint(first, ce));
        continue;
      }
      auto column = ColumnDefinition(cb, ce);
      if (column.Identity) {
        if (identity) SyntaxError(Format("Multiple identity columns specified for table '%s'.", table.c_str()));
        identity = column.Identity;
      }
      elements.push_back(column.Text);
      if (pg_) comments.emplace_back(column.Comment);
    }
    SkipStorageOptions(close + 1, e);
    if (identity && !pg_) {
      // A primary key on the identity column is the column itself.
      std::vector<std::string> kept;
      for (auto& element : elements) {
        const std::string upper = AsciiUpperCase(element);
        if (upper.find("PRIMARY KEY") != std::string::npos && upper.find("AUTOINCREMENT") == std::string::npos) {
          const auto openList = element.find('(');
          const auto closeList = element.rfind(')');
          const std::string keyColumns =
              openList == std::string::npos ? "" : element.substr(openList + 1, closeList - openList - 1);
          if (AsciiSameText(StripQuotes(keyColumns), identity->Column)) continue;
          NotSupported("a primary key beside an IDENTITY column");
        }
        kept.push_back(element);
      }
      elements = std::move(kept);
    }
    std::string text = std::string("CREATE ") + (temporary ? "TEMP " : "") + "TABLE " + Name(table) + " (";
    for (size_t k = 0; k < elements.size(); ++k) text += (k ? ", " : "") + elements[k];
    text += ")";
    result_.Texts.push_back(text);
    if (pg_) {
      // PostgreSQL folds names to lower case; the comments keep them as written.
      result_.Texts.push_back("COMMENT ON TABLE " + Name(table) + " IS " + QuoteText(table));
      for (const auto& comment : comments) ColumnComment(table, comment);
    }
    if (identity && !pg_ && identity->Seed - identity->Increment != 0) {
      // The sequence holds the last number given; the first row gets the seed.
      result_.Texts.push_back(Format("INSERT INTO %s.sqlite_sequence(name, seq) VALUES (%s, %lld)",
                                     temporary ? "temp" : "main", QuoteText(table).c_str(),
                                     static_cast<long long>(identity->Seed - identity->Increment)));
    }
  }

  static std::string StripQuotes(std::string text) {
    std::string out;
    for (char c : text)
      if (c != '"' && c != ' ' && c != '[' && c != ']') out += c;
    return out;
  }

  // CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX name ON table (columns)
  void RewriteCreateIndex(size_t b, size_t e) {
    result_.SchemaChange = true;
    bool unique = false;
    size_t i = NextSig(b + 1, e);
    while (i < e && !IsWord(tokens_[i], "INDEX")) {
      if (IsWord(tokens_[i], "UNIQUE")) unique = true;
      i = NextSig(i + 1, e);
    }
    i = NextSig(i + 1, e);
    if (i >= e || !IsName(tokens_[i])) SyntaxError("Incorrect syntax near 'INDEX'.");
    const std::string index = IdentifierText(tokens_[i]);
    i = NextSig(i + 1, e);
    if (i >= e || !IsWord(tokens_[i], "ON")) SyntaxError("Incorrect syntax near the index name.");
    ++i;
    const std::string table = ReadTableName(i, e);
    const size_t open = NextSig(i, e);
    if (open >= e || !IsPunct(tokens_[open], "(")) SyntaxError("Incorrect syntax near the table name.");
    const size_t close = MatchParen(open, e);
    for (size_t k = NextSig(close + 1, e); k < e; k = NextSig(k + 1, e)) {
      if (IsWord(tokens_[k], "ON")) {
        k = NextSig(k + 1, e);
        continue;
      }
      if (IsWord(tokens_[k], "WITH")) {
        const size_t options = NextSig(k + 1, e);
        k = options < e && IsPunct(tokens_[options], "(") ? MatchParen(options, e) : NotSupportedAt(k);
        continue;
      }
      NotSupportedAt(k);
    }
    result_.Texts.push_back(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " +
                            Name(IndexName(table, index)) + " ON " + Name(table) + " (" +
                            Expression(open + 1, close) + ")");
  }

  [[noreturn]] size_t NotSupportedAt(size_t k) const { NotSupported("'" + TokenText(k) + "' in this statement"); }

  // Index names belong to their table in T-SQL; SQLite's are global.
  static std::string IndexName(const std::string& table, const std::string& index) { return table + "." + index; }

  // DROP INDEX table.index [, ...] or DROP INDEX index ON table
  void RewriteDropIndex(size_t b, size_t e) {
    result_.SchemaChange = true;
    size_t i = NextSig(b + 1, e) + 1;  // after INDEX
    for (;;) {
      std::vector<std::string> parts;
      i = NextSig(i, e);
      while (i < e && IsName(tokens_[i])) {
        parts.push_back(IdentifierText(tokens_[i]));
        i = NextSig(i + 1, e);
        if (i < e && IsPunct(tokens_[i], ".")) {
          i = NextSig(i + 1, e);
          continue;
        }
        break;
      }
      if (i < e && IsWord(tokens_[i], "ON") && parts.size() == 1) {
        ++i;
        parts.insert(parts.begin(), ReadTableName(i, e));
        i = NextSig(i, e);
      }
      if (parts.size() < 2) SyntaxError("Incorrect syntax: DROP INDEX names the table and the index.");
      result_.Texts.push_back("DROP INDEX " + Name(IndexName(parts[parts.size() - 2], parts.back())));
      if (i < e && IsPunct(tokens_[i], ",")) {
        ++i;
        continue;
      }
      if (i < e) NotSupportedAt(i);
      break;
    }
  }

  // ALTER TABLE table [WITH CHECK | WITH NOCHECK] ADD ... | DROP ...
  void RewriteAlterTable(size_t b, size_t e) {
    result_.SchemaChange = true;
    ddl_ = true;
    size_t i = NextSig(b + 1, e) + 1;
    const std::string table = ReadTableName(i, e);
    i = NextSig(i, e);
    if (i < e && IsWord(tokens_[i], "WITH")) {
      const size_t check = NextSig(i + 1, e);
      if (check < e && IsOneOf(tokens_[check], {"CHECK", "NOCHECK"})) i = NextSig(check + 1, e);
    }
    if (i >= e) SyntaxError("Incorrect syntax near the table name.");
    if (IsWord(tokens_[i], "ADD")) {
      for (const auto& [ib, ie] : SplitTopLevel(i + 1, e)) AlterAdd(table, ib, ie);
      return;
    }
    if (IsWord(tokens_[i], "DROP")) {
      const size_t what = NextSig(i + 1, e);
      if (what < e && IsWord(tokens_[what], "CONSTRAINT")) {
        for (const auto& [ib, ie] : SplitTopLevel(what + 1, e)) {
          const size_t name = NextSig(ib, ie);
          if (name >= ie || !IsName(tokens_[name])) SyntaxError("Incorrect syntax near 'CONSTRAINT'.");
          result_.Texts.push_back("DROP INDEX " + Name(IndexName(table, IdentifierText(tokens_[name]))));
        }
        return;
      }
      if (what < e && IsWord(tokens_[what], "COLUMN")) {
        result_.Texts.push_back("ALTER TABLE " + Name(table) + " DROP" + Expression(i + 1, e));
        return;
      }
    }
    NotSupported("ALTER TABLE ... " + AsciiUpperCase(tokens_[i].Text));
  }

  void AlterAdd(const std::string& table, size_t b, size_t e) {
    size_t k = NextSig(b, e);
    if (k >= e) SyntaxError("Incorrect syntax near 'ADD'.");
    std::string constraintName;
    if (IsWord(tokens_[k], "CONSTRAINT")) {
      const size_t name = NextSig(k + 1, e);
      if (name >= e || !IsName(tokens_[name])) SyntaxError("Incorrect syntax near 'CONSTRAINT'.");
      constraintName = IdentifierText(tokens_[name]);
      k = NextSig(name + 1, e);
    }
    if (k < e && IsOneOf(tokens_[k], {"PRIMARY", "UNIQUE"})) {
      const bool primary = IsWord(tokens_[k], "PRIMARY");
      size_t open = NextSig(k + 1, e);
      while (open < e && !IsPunct(tokens_[open], "(")) open = NextSig(open + 1, e);
      if (open >= e) SyntaxError("Incorrect syntax: a key names its columns.");
      const size_t close = MatchParen(open, e);
      if (primary) {
        const auto identity = schema_.Identity(table);
        const auto parts = SplitTopLevel(open + 1, close);
        if (identity && parts.size() == 1) {
          const size_t column = NextSig(parts[0].first, parts[0].second);
          if (column < parts[0].second && AsciiSameText(IdentifierText(tokens_[column]), identity->Column))
            return;  // the identity column is the row's key already
        }
      }
      if (constraintName.empty()) constraintName = (primary ? "PK_" : "UQ_") + table;
      result_.Texts.push_back("CREATE UNIQUE INDEX " + Name(IndexName(table, constraintName)) + " ON " +
                              Name(table) + " (" + Expression(open + 1, close) + ")");
      return;
    }
    if (k < e && IsOneOf(tokens_[k], {"FOREIGN", "CHECK", "DEFAULT"}))
      NotSupported("ALTER TABLE ADD CONSTRAINT ... " + AsciiUpperCase(tokens_[k].Text));
    if (!constraintName.empty()) SyntaxError("Incorrect syntax near the constraint name.");
    auto column = ColumnDefinition(k, e);
    if (column.Identity) NotSupported("ALTER TABLE ADD of an IDENTITY column");
    result_.Texts.push_back("ALTER TABLE " + Name(table) + " ADD COLUMN " + column.Text);
    if (pg_) ColumnComment(table, column.Comment);
  }

  bool pg_;
  const std::vector<Token>& tokens_;
  const tsql::Statement& statement_;
  ISchema& schema_;
  bool allowVariables_;
  std::vector<bool> skip_;
  int ordinal_ = 0;
  RewrittenStatement result_;
  bool ddl_ = false;  // writing a schema statement
  int depth_ = 0;     // parentheses around what is being written
  bool lockRows_ = false;
  bool skipLocked_ = false;
};

}  // namespace

std::string QuoteName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string QuoteText(const std::string& text) { return TStoredFormSQLLiterals().Quoted(text); }

std::string DatePartName(const std::string& spelling) {
  for (const auto& row : kDateParts)
    if (AsciiSameText(row.Name, spelling)) return std::string(row.Value);
  return {};
}

int ObjectPropertyMatches(const std::string& property, const std::string& objectType) {
  std::string type = objectType;
  while (!type.empty() && type.back() == ' ') type.pop_back();
  for (const auto& row : kObjectProperties)
    if (AsciiSameText(row.Name, property)) return AsciiSameText(row.Value, type) ? 1 : 0;
  return -1;
}

RewrittenStatement RewriteStatement(Dialect dialect, const std::vector<tsql::Token>& tokens,
                                    const tsql::Statement& statement, ISchema& schema, bool allowVariables) {
  return Rewriter(dialect, tokens, statement, schema, allowVariables).Rewrite();
}

std::string QuotePostgresName(const std::string& name) { return QuoteName(AsciiLowerCase(name)); }

std::vector<std::pair<std::string, std::string>> ObjectProperties() {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& row : kObjectProperties) rows.emplace_back(row.Name, row.Value);
  return rows;
}

}  // namespace korvane::ado::detail
