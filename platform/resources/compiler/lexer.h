// The tokens of a resource script: names, numbers, quoted texts and the
// few punctuation marks that statements and expressions use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "preprocessor.h"

namespace qrc {

enum class TokenKind {
  kName,
  kNumber,
  kString,
  kComma,
  kBar,
  kMinus,
  kOpen,
  kClose,
  kBegin,
  kEnd,
  kEndOfScript
};

struct Token {
  TokenKind kind;
  SourceLocation where;
  std::string text;     // the name, the decoded string, or the spelling
  uint32_t number = 0;  // for kNumber
};

// The tokens of the given lines, ended by one kEndOfScript at `end`.
// Throws CompileError on an unterminated string, a bad number or a stray
// character.
std::vector<Token> Tokenize(const std::vector<SourceLine>& lines, const SourceLocation& end);

// "a name", "\"text\"", "','"... for messages.
std::string DescribeToken(const Token& token);

}  // namespace qrc
