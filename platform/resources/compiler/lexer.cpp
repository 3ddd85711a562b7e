// Splits the preprocessed lines into tokens. Strings keep their bytes as
// written, apart from the escapes "" \" \\ \n \t \r; numbers are decimal,
// 0x hexadecimal or 0 octal, with optional U and L suffixes, and must fit
// in 32 bits.
#include "lexer.h"

#include <cctype>
#include <cstdio>

namespace qrc {
namespace {

// Turns the preprocessor's lines into one flat token list for the parser. Tokenize hands each line
// to TokenizeLine, which picks a reader by the first character and lets ParseNumber or ReadString
// decode the longer forms. Every token carries the location of its line, and the first error is
// thrown as a CompileError from where it is found. The parser also calls Tokenize on the body of a
// macro, so the same rules hold there.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The cast keeps bytes from 0x80 up, negative where char is signed, within the range that isalnum
// accepts.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Peels the suffixes off the end, picks the base from the prefix, then adds up the digits.
// "0x1FUL" loses L and U, and 1F in base 16 gives 31.
uint32_t ParseNumber(const std::string& spelling, const SourceLocation& where) {
  size_t end = spelling.size();
  int longs = 0, unsigneds = 0;
  // Suffixes come off in either order, at most two L and one U. A third L stays among the digits
  // and is refused there.
  while (end > 0) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(spelling[end - 1])));
    if (c == 'L' && longs < 2) {
      ++longs;
    } else if (c == 'U' && unsigneds < 1) {
      ++unsigneds;
    } else {
      break;
    }
    --end;
  }
  std::string digits = spelling.substr(0, end);
  unsigned base = 10;
  size_t start = 0;
  // Asking for more than two characters leaves a bare "0x" to the octal branch, where the x is
  // refused as a digit. A lone "0" stays decimal.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    start = 2;
  } else if (digits.size() > 1 && digits[0] == '0') {
    base = 8;
    start = 1;
  }
  if (start >= digits.size()) throw CompileError(where, "bad number '" + spelling + "'");
  uint64_t value = 0;
  for (size_t i = start; i < digits.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(digits[i])));
    // 99 is above every base, so a character that is no digit fails the same test as an 8 in an
    // octal number.
    unsigned digit = 99;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    if (digit >= base) throw CompileError(where, "bad number '" + spelling + "'");
    value = value * base + digit;
    // Checked after each digit: value is at most 0xffffffff before the next multiplication, so the
    // 64-bit sum cannot wrap however long the number is.
    if (value > 0xffffffffu)
      throw CompileError(where, "number '" + spelling + "' does not fit in 32 bits");
  }
  return static_cast<uint32_t>(value);
}

// Reads a quoted text starting at line[pos] == '"'; returns the position
// after the closing quote.
size_t ReadString(const std::string& line, size_t pos, const SourceLocation& where,
                  std::string& text) {
  for (size_t i = pos + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      // A doubled quote stands for one quote and does not end the string: "a""b" gives a"b.
      if (i + 1 < line.size() && line[i + 1] == '"') {
        text += '"';
        ++i;
        continue;
      }
      return i + 1;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash as the last character has nothing to escape, so the string counts as
    // unterminated.
    if (i + 1 >= line.size()) break;
    char escaped = line[++i];
    switch (escaped) {
      case '\\':
        text += '\\';
        break;
      case '"':
        text += '"';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        throw CompileError(where, std::string("unknown escape '\\") + escaped + "' in string");
    }
  }
  throw CompileError(where, "unterminated string");
}

TokenKind PunctuationKind(char c) {
  switch (c) {
    case ',':
      return TokenKind::kComma;
    case '|':
      return TokenKind::kBar;
    case '-':
      return TokenKind::kMinus;
    case '(':
      return TokenKind::kOpen;
    case ')':
      return TokenKind::kClose;
    case '{':
      return TokenKind::kBegin;
    case '}':
      return TokenKind::kEnd;
    default:
      // Serves as "not punctuation" here; TokenizeLine turns it into the error about an unexpected
      // character.
      return TokenKind::kEndOfScript;
  }
}

void TokenizeLine(const SourceLine& line, std::vector<Token>& out) {
  const std::string& s = line.text;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token token{TokenKind::kEndOfScript, line.where, {}, 0};
    if (IsNameStart(c)) {
      size_t end = i;
      while (end < s.size() && IsNameChar(s[end])) ++end;
      token.text = s.substr(i, end - i);
      token.kind = token.text == "BEGIN" ? TokenKind::kBegin
                   : token.text == "END" ? TokenKind::kEnd
                                         : TokenKind::kName;
      i = end;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t end = i;
      while (end < s.size() && IsNameChar(s[end])) ++end;
      // The run takes in letters as well, so 12ab is one bad number and not a number followed by a
      // name.
      token.text = s.substr(i, end - i);
      token.kind = TokenKind::kNumber;
      token.number = ParseNumber(token.text, line.where);
      i = end;
    } else if (c == '"') {
      token.kind = TokenKind::kString;
      i = ReadString(s, i, line.where, token.text);
    } else {
      token.kind = PunctuationKind(c);
      if (token.kind == TokenKind::kEndOfScript) {
        bool printable = std::isprint(static_cast<unsigned char>(c));
        char code[8];
        snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(c));
        throw CompileError(line.where, std::string("unexpected character ") +
                                           (printable ? std::string("'") + c + "'" : code));
      }
      token.text = std::string(1, c);
      ++i;
    }
    out.push_back(std::move(token));
  }
}

}  // namespace

std::vector<Token> Tokenize(const std::vector<SourceLine>& lines, const SourceLocation& end) {
  std::vector<Token> tokens;
  for (const SourceLine& line : lines) TokenizeLine(line, tokens);
  // The parser relies on this last token: it stops there and needs no bounds checks of its own.
  tokens.push_back(Token{TokenKind::kEndOfScript, end, {}, 0});
  return tokens;
}

std::string DescribeToken(const Token& token) {
  switch (token.kind) {
    case TokenKind::kName:
      return "'" + token.text + "'";
    case TokenKind::kNumber:
      return "the number " + token.text;
    case TokenKind::kString:
      return "a string";
    case TokenKind::kEndOfScript:
      return "the end of the script";
    // Punctuation, BEGIN and END show their spelling, so a brace is reported as the brace the user
    // wrote.
    default:
      return "'" + token.text + "'";
  }
}

}  // namespace qrc
