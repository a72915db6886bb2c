#pragma once
// The T-SQL the system emits, read as tokens and split into statements. Shared
// by every backend; each backend rewrites the statements into its own dialect.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/variant.h"

namespace korvane::ado::detail::tsql {

enum class TokenKind {
  Space,
  Comment,
  Word,      // identifier or keyword, also #temp
  QuotedId,  // [name] or "name"
  String,    // 'text'
  NString,   // N'text'
  Number,
  Hex,          // 0x0A00
  Variable,     // @name
  SysVariable,  // @@name
  Param,        // ?
  Punct,        // operators and punctuation, also <= >= <> != *= =*
};

struct Token {
  TokenKind Kind;
  std::string_view Text;
};

/// Splits the text into tokens; whitespace and comments are tokens too so the
/// text can be written back unchanged where nothing is rewritten. Raises
/// EOleException for an unclosed string, quoted name or comment.
std::vector<Token> Tokenize(std::string_view sql);

bool IsSignificant(const Token& token);
/// A Word equal to the upper-case keyword, compared without case.
bool IsWord(const Token& token, std::string_view keyword);
bool IsPunct(const Token& token, std::string_view punct);
/// The name a Word or QuotedId stands for ([a]]b] is a]b).
std::string IdentifierText(const Token& token);
/// The value of a String or NString token.
std::string StringValue(const Token& token);

/// An error in a command, as the server reports it.
[[noreturn]] void SyntaxError(const std::string& message);
/// A construct the layer cannot translate; the message names it.
[[noreturn]] void NotSupported(const std::string& construct);

enum class StatementKind {
  Select,
  Insert,
  Update,
  Delete,
  CreateTable,
  CreateIndex,
  CreateView,
  DropTable,
  DropIndex,
  DropView,
  AlterTable,
  BeginTran,
  CommitTran,
  RollbackTran,
  SetNoCount,
  SetXactAbort,
  SetIdentityInsert,
  Exec,
  CreateProcedure,
  AlterProcedure,
  DropProcedure,
  Grant,
  Return,
};

struct ExecArgument {
  enum class Kind { Value, Param, Default, Variable };
  Kind ArgKind = Kind::Value;
  std::string Name;      // "@x" for a named argument, else empty
  Variant Value;         // Kind::Value
  int ParamOrdinal = 0;  // Kind::Param: which "?" of the statement, from 0
  std::string Variable;  // Kind::Variable
  bool Output = false;
};

struct Statement {
  StatementKind Kind = StatementKind::Select;
  size_t Begin = 0;  // token range
  size_t End = 0;
  std::vector<std::string> Names;  // transaction, table, procedure or object names
  bool On = false;                 // SET ... ON
  std::vector<ExecArgument> Arguments;
  std::string Text;    // source text of the statement
  int ParamCount = 0;  // "?" markers in the statement
};

/// Splits a batch into statements (";" or a new statement keyword ends one;
/// CREATE PROCEDURE takes the rest of the batch) and reads the statements the
/// engine carries out itself. Raises for a statement it does not know.
std::vector<Statement> ParseBatch(const std::vector<Token>& tokens);

/// The last part of a T-SQL object name: "[dbo].[x]", "dbo.x", "tempdb..#t" and
/// "x" all give the bare name. Empty for an empty text.
std::string ObjectBaseName(std::string_view name);

}  // namespace korvane::ado::detail::tsql
