#include "platform/ado/tsql.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "foundation/core/format.h"
#include "foundation/text/text.h"
#include "platform/ado/error.h"

namespace korvane::ado::detail::tsql {

namespace {

bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80; }
bool IsIdentPart(unsigned char c) {
  return std::isalnum(c) || c == '_' || c == '#' || c == '@' || c == '$' || c >= 0x80;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The text after the start of an unclosed construct, cut for the message.
std::string Excerpt(std::string_view sql, size_t from) { return std::string(Utf8Cut(sql.substr(from), 40)); }

// Index of the closing quote of a quoted run starting at start (the opening
// quote); a doubled closing character stands for itself.
size_t ClosingQuote(std::string_view sql, size_t start, char close) {
  size_t i = start + 1;
  while (i < sql.size()) {
    if (sql[i] == close) {
      if (i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
        continue;
      }
      return i;
    }
    ++i;
  }
  return std::string_view::npos;
}

}  // namespace

void SyntaxError(const std::string& message) {
  Error error;
  error.Number = kErrInCommand;
  error.Description = message;
  error.Source = "Korvane SQL";
  error.SQLState = "42000";
  error.NativeError = 102;
  throw EOleException(std::move(error));
}

void NotSupported(const std::string& construct) {
  Error error;
  error.Number = kErrInCommand;
  error.Description = Format("The T-SQL construct %s is not supported by this database", construct.c_str());
  error.Source = "Korvane SQL";
  error.SQLState = "42000";
  error.NativeError = 40000;
  throw EOleException(std::move(error));
}

std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  tokens.reserve(sql.size() / 3 + 4);
  size_t i = 0;
  auto push = [&](TokenKind kind, size_t begin, size_t end) {
    tokens.push_back({kind, sql.substr(begin, end - begin)});
  };
  while (i < sql.size()) {
    const size_t start = i;
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
      while (i < sql.size() &&
             (sql[i] == ' ' || sql[i] == '\t' || sql[i] == '\r' || sql[i] == '\n' || sql[i] == '\f' || sql[i] == '\v'))
        ++i;
      push(TokenKind::Space, start, i);
    } else if (c == '-' && next == '-') {
      while (i < sql.size() && sql[i] != '\n') ++i;
      push(TokenKind::Comment, start, i);
    } else if (c == '/' && next == '*') {
      // Block comments nest in T-SQL.
      int depth = 0;
      while (i < sql.size()) {
        if (sql[i] == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
          ++depth;
          i += 2;
        } else if (sql[i] == '*' && i + 1 < sql.size() && sql[i + 1] == '/') {
          i += 2;
          if (--depth == 0) break;
        } else {
          ++i;
        }
      }
      if (depth != 0) SyntaxError("Missing end comment mark '*/'.");
      push(TokenKind::Comment, start, i);
    } else if (c == '\'' || ((c == 'N' || c == 'n') && next == '\'')) {
      const size_t quote = c == '\'' ? i : i + 1;
      const size_t close = ClosingQuote(sql, quote, '\'');
      if (close == std::string_view::npos)
        SyntaxError(
            Format("Unclosed quotation mark after the character string '%s'.", Excerpt(sql, quote + 1).c_str()));
      i = close + 1;
      push(c == '\'' ? TokenKind::String : TokenKind::NString, start, i);
    } else if (c == '[' || c == '"') {
      const size_t close = ClosingQuote(sql, i, c == '[' ? ']' : '"');
      if (close == std::string_view::npos)
        SyntaxError(Format("Unclosed quotation mark after the character string '%s'.", Excerpt(sql, i + 1).c_str()));
      i = close + 1;
      push(TokenKind::QuotedId, start, i);
    } else if (c == '0' && (next == 'x' || next == 'X')) {
      i += 2;
      while (i < sql.size() && IsHexDigit(sql[i])) ++i;
      push(TokenKind::Hex, start, i);
    } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
      while (i < sql.size() && IsDigit(sql[i])) ++i;
      if (i < sql.size() && sql[i] == '.') {
        ++i;
        while (i < sql.size() && IsDigit(sql[i])) ++i;
      }
      if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
        size_t j = i + 1;
        if (j < sql.size() && (sql[j] == '+' || sql[j] == '-')) ++j;
        if (j < sql.size() && IsDigit(sql[j])) {
          i = j;
          while (i < sql.size() && IsDigit(sql[i])) ++i;
        }
      }
      push(TokenKind::Number, start, i);
    } else if (c == '@') {
      const bool system = next == '@';
      i += system ? 2 : 1;
      while (i < sql.size() && IsIdentPart(static_cast<unsigned char>(sql[i]))) ++i;
      push(system ? TokenKind::SysVariable : TokenKind::Variable, start, i);
    } else if (IsIdentStart(static_cast<unsigned char>(c))) {
      while (i < sql.size() && IsIdentPart(static_cast<unsigned char>(sql[i]))) ++i;
      push(TokenKind::Word, start, i);
    } else if (c == '?') {
      ++i;
      push(TokenKind::Param, start, i);
    } else {
      static constexpr std::string_view kTwoChar[] = {"<=", ">=", "<>", "!=", "!<", "!>", "*=", "=*", "||"};
      size_t length = 1;
      for (auto op : kTwoChar)
        if (sql.substr(i, 2) == op) length = 2;
      i += length;
      push(TokenKind::Punct, start, i);
    }
  }
  return tokens;
}

bool IsSignificant(const Token& token) { return token.Kind != TokenKind::Space && token.Kind != TokenKind::Comment; }

bool IsWord(const Token& token, std::string_view keyword) {
  return token.Kind == TokenKind::Word && AsciiSameText(token.Text, keyword);
}

bool IsPunct(const Token& token, std::string_view punct) {
  return token.Kind == TokenKind::Punct && token.Text == punct;
}

std::string IdentifierText(const Token& token) {
  if (token.Kind != TokenKind::QuotedId) return std::string(token.Text);
  const char close = token.Text.front() == '[' ? ']' : '"';
  std::string name;
  const auto inner = token.Text.substr(1, token.Text.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    name += inner[i];
    if (inner[i] == close) ++i;  // a doubled closing character
  }
  return name;
}

std::string StringValue(const Token& token) {
  const auto quoted = token.Kind == TokenKind::NString ? token.Text.substr(1) : token.Text;
  std::string value;
  const auto inner = quoted.substr(1, quoted.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i) {
    value += inner[i];
    if (inner[i] == '\'') ++i;
  }
  return value;
}

std::string ObjectBaseName(std::string_view name) {
  // The last part of a dotted name; brackets and quotes may hold dots.
  std::string part;
  size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    if (c == '.') {
      part.clear();
      ++i;
    } else if (c == '[' || c == '"') {
      const size_t close = ClosingQuote(name, i, c == '[' ? ']' : '"');
      const size_t end = close == std::string_view::npos ? name.size() : close;
      part.clear();
      for (size_t j = i + 1; j < end; ++j) {
        part += name[j];
        if (name[j] == (c == '[' ? ']' : '"')) ++j;
      }
      i = end + 1;
    } else if (c == ' ' && part.empty()) {
      ++i;
    } else {
      size_t end = i;
      while (end < name.size() && name[end] != '.' && name[end] != '[' && name[end] != '"') ++end;
      part.assign(name.substr(i, end - i));
      while (!part.empty() && part.back() == ' ') part.pop_back();
      i = end;
    }
  }
  return part;
}

namespace {

// Session options that start a SET statement (an UPDATE's SET is followed by a
// column instead).
constexpr std::string_view kSessionOptions[] = {
    "NOCOUNT",
    "IDENTITY_INSERT",
    "XACT_ABORT",
    "ANSI_NULLS",
    "ANSI_WARNINGS",
    "ANSI_PADDING",
    "QUOTED_IDENTIFIER",
    "CONCAT_NULL_YIELDS_NULL",
    "ARITHABORT",
    "DATEFORMAT",
    "DATEFIRST",
    "LOCK_TIMEOUT",
    "DEADLOCK_PRIORITY",
    "ROWCOUNT",
    "TRANSACTION",
    "LANGUAGE",
    "IMPLICIT_TRANSACTIONS",
    "TEXTSIZE",
    "NUMERIC_ROUNDABORT",
    "ANSI_NULL_DFLT_ON",
    "CURSOR_CLOSE_ON_COMMIT",
    "NOEXEC",
    "FMTONLY",
    "STATISTICS",
};

// Keywords that always begin a statement.
constexpr std::string_view kStatementKeywords[] = {
    "CREATE",  "ALTER", "TRUNCATE", "GRANT", "REVOKE",     "DENY",        "EXEC",   "EXECUTE",    "DECLARE",
    "IF",      "WHILE", "RETURN",   "PRINT", "RAISERROR",  "USE",         "COMMIT", "ROLLBACK",   "SAVE",
    "WAITFOR", "BREAK", "CONTINUE", "GOTO",  "OPEN",       "CLOSE",       "FETCH",  "DEALLOCATE", "BEGIN",
    "MERGE",   "BULK",  "DBCC",     "KILL",  "CHECKPOINT", "RECONFIGURE",
};

bool IsOneOf(const Token& token, std::initializer_list<std::string_view> words) {
  for (auto w : words)
    if (IsWord(token, w)) return true;
  return false;
}

template <size_t N>
bool IsOneOf(const Token& token, const std::string_view (&words)[N]) {
  for (auto w : words)
    if (IsWord(token, w)) return true;
  return false;
}

class BatchParser {
 public:
  explicit BatchParser(const std::vector<Token>& tokens) : tokens_(tokens) {
    for (size_t i = 0; i < tokens.size(); ++i)
      if (IsSignificant(tokens[i])) sig_.push_back(i);
  }

  std::vector<Statement> Parse() {
    std::vector<Statement> statements;
    size_t s = 0;
    while (s < sig_.size()) {
      if (IsPunct(At(s), ";")) {
        ++s;
        continue;
      }
      const size_t end = StatementEnd(s);
      statements.push_back(Classify(s, end, statements.empty()));
      s = end;
    }
    return statements;
  }

 private:
  const Token& At(size_t s) const { return tokens_[sig_[s]]; }
  bool Has(size_t s) const { return s < sig_.size(); }
  const Token* Peek(size_t s) const { return s < sig_.size() ? &tokens_[sig_[s]] : nullptr; }

  // Index (in sig_) just past the statement starting at s.
  size_t StatementEnd(size_t s) const {
    const Token& first = At(s);
    if (IsWord(first, "CREATE") || IsWord(first, "ALTER")) {
      // A procedure's text runs to the end of the batch.
      for (size_t k = s + 1; k < s + 4 && Has(k); ++k)
        if (IsOneOf(At(k), {"PROC", "PROCEDURE"})) return sig_.size();
    }
    if (IsOneOf(first, {"GRANT", "REVOKE", "DENY"})) {
      // Permission lists hold statement keywords; the grantee ends the statement.
      for (size_t k = s + 1; k < sig_.size(); ++k) {
        if (IsPunct(At(k), ";")) return k;
        if (IsOneOf(At(k), {"TO", "FROM"})) return std::min(k + 2, sig_.size());
      }
      return sig_.size();
    }
    int depth = 0;
    bool insertWithoutValues = IsWord(first, "INSERT");
    const bool isUpdate = IsWord(first, "UPDATE");
    const bool isAlter = IsWord(first, "ALTER");
    const bool isView = IsWord(first, "CREATE") && Has(s + 1) && IsWord(At(s + 1), "VIEW");
    for (size_t k = s + 1; k < sig_.size(); ++k) {
      const Token& t = At(k);
      if (IsPunct(t, "(")) ++depth;
      if (IsPunct(t, ")")) --depth;
      if (depth > 0) continue;
      if (IsPunct(t, ";")) return k;
      if (t.Kind != TokenKind::Word) continue;
      if (IsWord(t, "VALUES") || IsWord(t, "DEFAULT")) insertWithoutValues = false;
      const Token& prev = At(k - 1);
      if (IsOneOf(t, {"INSERT", "UPDATE", "DELETE"})) {
        if (IsOneOf(prev, {"ON", "FOR", "OF", "INSTEAD"})) continue;
        return k;
      }
      if (IsWord(t, "SELECT")) {
        if (IsPunct(prev, "(") || IsOneOf(prev, {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS"})) continue;
        if (insertWithoutValues || isView) continue;
        return k;
      }
      if (IsWord(t, "SET")) {
        const Token* next = Peek(k + 1);
        const bool option = next && (next->Kind == TokenKind::Variable || IsOneOf(*next, kSessionOptions));
        if (isUpdate && !option) continue;
        return k;
      }
      if (IsOneOf(t, kStatementKeywords)) {
        if (isAlter && IsWord(t, "ALTER")) continue;
        return k;
      }
      if (isAlter && IsWord(t, "DROP")) continue;
      if (IsWord(t, "DROP")) return k;
    }
    return sig_.size();
  }

  // Reads a possibly qualified object name at s; answers its base name and
  // moves s past it.
  std::string ReadName(size_t& s, size_t end) const {
    if (s >= end || (At(s).Kind != TokenKind::Word && At(s).Kind != TokenKind::QuotedId))
      SyntaxError(Format("Incorrect syntax near '%s'.", s < end ? std::string(At(s).Text).c_str() : ""));
    std::string name = IdentifierText(At(s++));
    while (s < end && IsPunct(At(s), ".")) {
      ++s;
      while (s < end && IsPunct(At(s), ".")) ++s;  // tempdb..#t
      if (s < end && (At(s).Kind == TokenKind::Word || At(s).Kind == TokenKind::QuotedId))
        name = IdentifierText(At(s++));
    }
    return name;
  }

  std::string SourceText(size_t s, size_t end) const {
    const auto& first = tokens_[sig_[s]].Text;
    const auto& last = tokens_[sig_[end - 1]].Text;
    return std::string(first.data(), static_cast<size_t>(last.data() + last.size() - first.data()));
  }

  int CountParams(size_t s, size_t end) const {
    int count = 0;
    for (size_t k = s; k < end; ++k)
      if (At(k).Kind == TokenKind::Param) ++count;
    return count;
  }

  Statement Classify(size_t s, size_t end, bool firstInBatch) const {
    Statement st;
    st.Begin = sig_[s];
    st.End = end < sig_.size() ? sig_[end] : tokens_.size();
    st.Text = SourceText(s, end);
    st.ParamCount = CountParams(s, end);
    const Token& first = At(s);
    const Token* second = Peek(s + 1);
    auto word = [](const Token& t) { return AsciiUpperCase(t.Text); };

    if (IsPunct(first, "(") || IsWord(first, "SELECT") || IsWord(first, "WITH")) {
      st.Kind = StatementKind::Select;
    } else if (IsWord(first, "INSERT")) {
      st.Kind = StatementKind::Insert;
    } else if (IsWord(first, "UPDATE")) {
      st.Kind = StatementKind::Update;
    } else if (IsWord(first, "DELETE")) {
      st.Kind = StatementKind::Delete;
    } else if (IsWord(first, "CREATE")) {
      size_t k = s + 1;
      while (k < end && IsOneOf(At(k), {"UNIQUE", "CLUSTERED", "NONCLUSTERED"})) ++k;
      if (k >= end) SyntaxError("Incorrect syntax near 'CREATE'.");
      if (IsWord(At(k), "TABLE")) {
        st.Kind = StatementKind::CreateTable;
      } else if (IsWord(At(k), "INDEX")) {
        st.Kind = StatementKind::CreateIndex;
      } else if (IsWord(At(k), "VIEW")) {
        st.Kind = StatementKind::CreateView;
      } else if (IsOneOf(At(k), {"PROC", "PROCEDURE"})) {
        st.Kind = StatementKind::CreateProcedure;
        ++k;
        st.Names.push_back(ReadName(k, end));
      } else {
        NotSupported("CREATE " + word(At(k)));
      }
    } else if (IsWord(first, "ALTER")) {
      if (second && IsWord(*second, "TABLE")) {
        st.Kind = StatementKind::AlterTable;
      } else if (second && IsOneOf(*second, {"PROC", "PROCEDURE"})) {
        st.Kind = StatementKind::AlterProcedure;
        size_t k = s + 2;
        st.Names.push_back(ReadName(k, end));
      } else {
        NotSupported("ALTER " + (second ? word(*second) : std::string()));
      }
    } else if (IsWord(first, "DROP")) {
      if (!second) SyntaxError("Incorrect syntax near 'DROP'.");
      if (IsWord(*second, "TABLE")) {
        st.Kind = StatementKind::DropTable;
      } else if (IsWord(*second, "INDEX")) {
        st.Kind = StatementKind::DropIndex;
      } else if (IsWord(*second, "VIEW")) {
        st.Kind = StatementKind::DropView;
      } else if (IsOneOf(*second, {"PROC", "PROCEDURE"})) {
        st.Kind = StatementKind::DropProcedure;
        size_t k = s + 2;
        st.Names.push_back(ReadName(k, end));
        while (k < end && IsPunct(At(k), ",")) {
          ++k;
          st.Names.push_back(ReadName(k, end));
        }
      } else {
        NotSupported("DROP " + word(*second));
      }
    } else if (IsWord(first, "BEGIN")) {
      if (!second || !IsOneOf(*second, {"TRAN", "TRANSACTION"}))
        NotSupported(second && IsWord(*second, "DISTRIBUTED") ? "BEGIN DISTRIBUTED TRANSACTION" : "BEGIN...END");
      st.Kind = StatementKind::BeginTran;
      ReadTransactionName(st, s + 2, end);
    } else if (IsOneOf(first, {"COMMIT", "ROLLBACK"})) {
      st.Kind = IsWord(first, "COMMIT") ? StatementKind::CommitTran : StatementKind::RollbackTran;
      size_t k = s + 1;
      if (k < end && IsOneOf(At(k), {"TRAN", "TRANSACTION", "WORK"})) ++k;
      ReadTransactionName(st, k, end);
    } else if (IsWord(first, "SET")) {
      ParseSet(st, s, end);
    } else if (IsOneOf(first, {"EXEC", "EXECUTE"})) {
      ParseExec(st, s + 1, end);
    } else if (IsOneOf(first, {"GRANT", "REVOKE", "DENY"})) {
      st.Kind = StatementKind::Grant;
      size_t k = s + 1;
      while (k < end && !IsWord(At(k), "ON")) ++k;
      if (k >= end) NotSupported(word(first) + " without ON");
      ++k;
      if (k + 1 < end && IsPunct(At(k + 1), ":")) k += 3;  // OBJECT::name
      st.Names.push_back(ReadName(k, end));
    } else if (IsWord(first, "RETURN")) {
      st.Kind = StatementKind::Return;
    } else if (firstInBatch && (first.Kind == TokenKind::QuotedId ||
                                (first.Kind == TokenKind::Word && !IsOneOf(first, kStatementKeywords)))) {
      // A batch may start with a procedure name alone: it calls the procedure.
      ParseExec(st, s, end);
    } else {
      NotSupported(first.Kind == TokenKind::Word ? word(first) : "'" + std::string(first.Text) + "'");
    }
    return st;
  }

  void ReadTransactionName(Statement& st, size_t k, size_t end) const {
    if (k >= end) return;
    const Token& t = At(k);
    if (t.Kind == TokenKind::Variable) NotSupported("a transaction name in a variable");
    if (t.Kind != TokenKind::Word && t.Kind != TokenKind::QuotedId)
      SyntaxError(Format("Incorrect syntax near '%s'.", std::string(t.Text).c_str()));
    st.Names.push_back(IdentifierText(t));
    if (k + 1 < end) SyntaxError(Format("Incorrect syntax near '%s'.", std::string(At(k + 1).Text).c_str()));
  }

  static bool ReadOnOff(const Token* t, bool& on) {
    if (!t) return false;
    if (IsWord(*t, "ON")) {
      on = true;
      return true;
    }
    if (IsWord(*t, "OFF")) {
      on = false;
      return true;
    }
    return false;
  }

  void ParseSet(Statement& st, size_t s, size_t end) const {
    const Token* option = Peek(s + 1);
    if (option && IsWord(*option, "NOCOUNT")) {
      st.Kind = StatementKind::SetNoCount;
      if (s + 3 != end || !ReadOnOff(Peek(s + 2), st.On)) SyntaxError("Incorrect syntax near 'NOCOUNT'.");
      return;
    }
    if (option && IsWord(*option, "XACT_ABORT")) {
      st.Kind = StatementKind::SetXactAbort;
      if (s + 3 != end || !ReadOnOff(Peek(s + 2), st.On)) SyntaxError("Incorrect syntax near 'XACT_ABORT'.");
      return;
    }
    if (option && IsWord(*option, "IDENTITY_INSERT")) {
      st.Kind = StatementKind::SetIdentityInsert;
      size_t k = s + 2;
      st.Names.push_back(ReadName(k, end));
      if (k + 1 != end || !ReadOnOff(Peek(k), st.On)) SyntaxError("Incorrect syntax near 'IDENTITY_INSERT'.");
      return;
    }
    if (option && option->Kind == TokenKind::Variable) NotSupported("SET " + std::string(option->Text));
    NotSupported("SET " + (option ? AsciiUpperCase(option->Text) : std::string()));
  }

  Variant LiteralValue(size_t& k, size_t end) const {
    bool negative = false;
    if (k < end && (IsPunct(At(k), "-") || IsPunct(At(k), "+"))) {
      negative = IsPunct(At(k), "-");
      ++k;
    }
    if (k >= end) SyntaxError("Incorrect syntax near the end of the statement.");
    const Token& t = At(k++);
    switch (t.Kind) {
      case TokenKind::String:
      case TokenKind::NString:
        return Variant(StringValue(t));
      case TokenKind::Number: {
        std::int64_t whole = 0;
        const auto [ptr, ec] = std::from_chars(t.Text.data(), t.Text.data() + t.Text.size(), whole);
        if (ec == std::errc() && ptr == t.Text.data() + t.Text.size()) {
          if (negative) whole = -whole;
          if (whole >= INT32_MIN && whole <= INT32_MAX) return Variant(static_cast<std::int32_t>(whole));
          return Variant(whole);
        }
        double number = 0;
        std::from_chars(t.Text.data(), t.Text.data() + t.Text.size(), number);
        return Variant(negative ? -number : number);
      }
      case TokenKind::Hex: {
        std::string digits(t.Text.substr(2));
        if (digits.size() % 2) digits.insert(digits.begin(), '0');
        std::vector<std::uint8_t> bytes;
        for (size_t i = 0; i < digits.size(); i += 2)
          bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        return Variant::FromBytes(std::move(bytes));
      }
      case TokenKind::Word:
        if (IsWord(t, "NULL")) return Variant::Null();
        return Variant(std::string(t.Text));  // a bare word passes as text
      case TokenKind::QuotedId:
        return Variant(IdentifierText(t));
      default:
        SyntaxError(Format("Incorrect syntax near '%s'.", std::string(t.Text).c_str()));
    }
  }

  void ParseExec(Statement& st, size_t k, size_t end) const {
    st.Kind = StatementKind::Exec;
    if (k < end && At(k).Kind == TokenKind::Variable) NotSupported("EXEC with a return variable");
    if (k < end && IsPunct(At(k), "(")) NotSupported("EXEC of a dynamic statement");
    st.Names.push_back(ReadName(k, end));
    if (k < end && IsPunct(At(k), ";")) ++k;  // a procedure number
    int paramOrdinal = 0;
    while (k < end) {
      ExecArgument arg;
      if (At(k).Kind == TokenKind::Variable && k + 1 < end && IsPunct(At(k + 1), "=")) {
        arg.Name = std::string(At(k).Text);
        k += 2;
      }
      if (k >= end) SyntaxError("Incorrect syntax near '='.");
      const Token& t = At(k);
      if (t.Kind == TokenKind::Param) {
        arg.ArgKind = ExecArgument::Kind::Param;
        arg.ParamOrdinal = paramOrdinal++;
        ++k;
      } else if (t.Kind == TokenKind::Variable) {
        arg.ArgKind = ExecArgument::Kind::Variable;
        arg.Variable = std::string(t.Text);
        ++k;
      } else if (IsWord(t, "DEFAULT")) {
        arg.ArgKind = ExecArgument::Kind::Default;
        ++k;
      } else {
        arg.Value = LiteralValue(k, end);
      }
      if (k < end && IsOneOf(At(k), {"OUTPUT", "OUT"})) {
        arg.Output = true;
        ++k;
      }
      st.Arguments.push_back(std::move(arg));
      if (k < end) {
        if (!IsPunct(At(k), ",")) SyntaxError(Format("Incorrect syntax near '%s'.", std::string(At(k).Text).c_str()));
        ++k;
      }
    }
  }

  const std::vector<Token>& tokens_;
  std::vector<size_t> sig_;  // indices of significant tokens
};

}  // namespace

std::vector<Statement> ParseBatch(const std::vector<Token>& tokens) { return BatchParser(tokens).Parse(); }

}  // namespace korvane::ado::detail::tsql
