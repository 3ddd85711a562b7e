// The recursive-descent parser: one function for each statement, one for
// each level of the expression grammar.
#include "parser.h"

#include <cstdint>
#include <map>
#include <set>

#include "builtin_names.h"
#include "lexer.h"

namespace qrc {
namespace {

// Turns a preprocessed script into the Script that the writer takes. Parse tokenizes the lines and
// runs a Parser over them: ParseScript picks the statement, ParseDialogTemplate and ParseDialog
// descend to the controls, and each numeric field goes through ParseValue, which evaluates an
// expression and checks its range. Macros are expanded here and not by the preprocessor:
// ExpandName runs a second Parser over the macro's body. The parsers share one Context, which is
// what lets loops and deep nesting be noticed across them. The first error leaves as a
// CompileError.
constexpr uint32_t kClassMarker = 0xffff0000u;
constexpr uint16_t kFrameClass = 1;

// Deeper nesting of parentheses, signs and names defined by names is
// refused, so that no script can overflow the compiler's stack.
constexpr int kMaxNesting = 200;

// Holds the macro table by reference, so the PreprocessedScript must outlive the parsing.
struct Context {
  const std::map<std::string, Macro>& macros;
  std::set<std::string> expanding;  // names being expanded, against loops
  int nesting = 0;
};

// One level of nesting, for as long as it lives.
class Nesting {
 public:
  Nesting(Context& context, const SourceLocation& where) : context_(context) {
    if (++context_.nesting > kMaxNesting) {
      // A constructor that throws gets no destructor call, so the count is taken back by hand.
      --context_.nesting;
      throw CompileError(where, "nesting too deep");
    }
  }
  ~Nesting() { --context_.nesting; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  Context& context_;
};

struct Range {
  int64_t low, high;
  const char* what;
};
// Ids may be written signed or unsigned: -1 and 0xffff both pass and give the same 16 bits when
// stored. kBitsRange does likewise for 32 bits.
constexpr Range kIdRange{-32768, 0xffff, "id"};
constexpr Range kCoordinateRange{-32768, 32767, "coordinate"};
constexpr Range kBitsRange{-2147483648LL, 0xffffffffLL, "style"};
constexpr Range kResourceIdRange{1, 0xffff, "resource id"};
constexpr Range kCodepageRange{1, 0xffff, "code page"};

// These words are accepted after a template's id and skipped; nothing of them reaches the Script.
bool IsLoadOption(const std::string& name) {
  return name == "LOADONCALL" || name == "PRELOAD" || name == "MOVEABLE" || name == "FIXED" ||
         name == "DISCARDABLE" || name == "PURE" || name == "IMPURE" || name == "SEGALIGN";
}

class Parser {
 public:
  Parser(std::vector<Token> tokens, Context& context)
      : tokens_(std::move(tokens)), context_(context) {}

  Script ParseScript();
  int64_t ParseWholeExpression();

 private:
  const Token& Peek() const { return tokens_[next_]; }
  // Stays on the final kEndOfScript instead of stepping past it, so Peek is valid at any time. The
  // reference returned points into tokens_, which does not change during parsing.
  const Token& Take() { return tokens_[next_ < tokens_.size() - 1 ? next_++ : next_]; }
  bool PeekName(const char* name) const {
    return Peek().kind == TokenKind::kName && Peek().text == name;
  }
  // Names the token not yet taken, so call it before Take.
  [[noreturn]] void Fail(const std::string& expected) const {
    throw CompileError(Peek().where, "expected " + expected + ", found " + DescribeToken(Peek()));
  }
  void ExpectComma(const char* before) {
    if (Peek().kind != TokenKind::kComma) Fail(std::string("',' before the ") + before);
    Take();
  }
  Token ExpectBegin() {
    if (Peek().kind != TokenKind::kBegin) Fail("BEGIN");
    return Take();
  }
  // When the script runs out, the error points at the opening BEGIN, which helps more than the
  // last line would.
  void ExpectEnd(const Token& begin) {
    if (Peek().kind == TokenKind::kEndOfScript)
      throw CompileError(begin.where, "BEGIN without a matching END");
    if (Peek().kind != TokenKind::kEnd) Fail("END");
    Take();
  }
  std::string ExpectString(const char* what) {
    if (Peek().kind != TokenKind::kString) Fail(std::string("the ") + what + " as a quoted string");
    return Take().text;
  }

  int64_t ParseValue(const Range& range);
  int64_t ParseOr();
  int64_t ParseUnary();
  int64_t ParsePrimary();
  int64_t ExpandName(const Token& name);

  void ParseDialogTemplate(Script& script);
  void ParseDialog(DialogDefinition& dialog);
  void ParseControl(DialogDefinition& dialog);
  void ParseRectangle(ItemDefinition& item);

  std::vector<Token> tokens_;
  size_t next_ = 0;
  Context& context_;
  uint16_t codepage_ = kDefaultCodepage;
};

// expression := or ; or := unary { '|' unary } ; unary := '-' unary | primary
// primary := number | name | '(' or ')'
int64_t Parser::ParseValue(const Range& range) {
  // Kept before parsing, so that a range error points at the start of the expression and not at
  // what follows it.
  SourceLocation where = Peek().where;
  int64_t value = ParseOr();
  if (value < range.low || value > range.high)
    throw CompileError(where, std::string(range.what) + " " + std::to_string(value) +
                                  " is out of range " + std::to_string(range.low) + " to " +
                                  std::to_string(range.high));
  return value;
}

int64_t Parser::ParseOr() {
  int64_t value = ParseUnary();
  while (Peek().kind == TokenKind::kBar) {
    Take();
    int64_t right = ParseUnary();
    // Joining works on 32-bit patterns, while a lone value keeps its sign: -2147483648 | 1 becomes
    // 0x80000001, but -5 by itself stays -5 and fits a coordinate.
    value = static_cast<uint32_t>(value) | static_cast<uint32_t>(right);
  }
  return value;
}

int64_t Parser::ParseUnary() {
  if (Peek().kind != TokenKind::kMinus) return ParsePrimary();
  // Each sign recurses, so each counts as a level; a chain of '|' is a loop and costs none.
  Nesting level(context_, Peek().where);
  Take();
  return -ParseUnary();
}

int64_t Parser::ParsePrimary() {
  const Token& token = Peek();
  switch (token.kind) {
    case TokenKind::kNumber:
      return Take().number;
    case TokenKind::kName:
      return ExpandName(Take());
    case TokenKind::kOpen: {
      Nesting level(context_, token.where);
      Take();
      int64_t value = ParseOr();
      if (Peek().kind != TokenKind::kClose) Fail("')'");
      Take();
      return value;
    }
    default:
      Fail("a value");
  }
}

// Evaluates the body as a unit, as if it stood in parentheses: with A defined as 1|2, -A is -3. A
// macro of the script hides a platform name of the same spelling.
int64_t Parser::ExpandName(const Token& name) {
  auto macro = context_.macros.find(name.text);
  if (macro == context_.macros.end()) {
    if (auto value = LookUpBuiltin(name.text)) return *value;
    throw CompileError(name.where, "unknown name '" + name.text + "'");
  }
  if (context_.expanding.count(name.text))
    throw CompileError(name.where, "'" + name.text + "' is defined in terms of itself");
  if (macro->second.body.empty())
    throw CompileError(name.where, "'" + name.text + "' is defined without a value");
  Nesting level(context_, name.where);
  context_.expanding.insert(name.text);
  // The body's tokens carry the location of the #define, so an error inside it is reported there
  // and not at the place of use.
  std::vector<Token> body =
      Tokenize({SourceLine{macro->second.where, macro->second.body}}, macro->second.where);
  Parser inner(std::move(body), context_);
  int64_t value = inner.ParseWholeExpression();
  // Only names still being expanded are held, so A | A is no loop.
  context_.expanding.erase(name.text);
  return value;
}

int64_t Parser::ParseWholeExpression() {
  int64_t value = ParseOr();
  // Refuses leftovers such as the second number in a body of "1 2".
  if (Peek().kind != TokenKind::kEndOfScript) Fail("the end of the value");
  return value;
}

// Takes the comma before x too, so it is called right after the id, for the dialog and for a
// control alike.
void Parser::ParseRectangle(ItemDefinition& item) {
  ExpectComma("x coordinate");
  item.x = static_cast<int16_t>(ParseValue(kCoordinateRange));
  ExpectComma("y coordinate");
  item.y = static_cast<int16_t>(ParseValue(kCoordinateRange));
  ExpectComma("width");
  item.cx = static_cast<int16_t>(ParseValue(kCoordinateRange));
  ExpectComma("height");
  item.cy = static_cast<int16_t>(ParseValue(kCoordinateRange));
}

void Parser::ParseControl(DialogDefinition& dialog) {
  ItemDefinition item;
  item.where = Take().where;  // CONTROL
  item.text = ExpectString("control text");
  ExpectComma("id");
  item.id = static_cast<uint16_t>(ParseValue(kIdRange));
  ParseRectangle(item);
  ExpectComma("class");
  SourceLocation classWhere = Peek().where;
  uint32_t classValue = static_cast<uint32_t>(ParseValue(kBitsRange));
  // The upper half must be the class marker and the lower half a nonzero number: 0xffff0003 gives
  // class 3, while a plain 3 is refused.
  if ((classValue & 0xffff0000u) != kClassMarker || (classValue & 0xffffu) == 0)
    throw CompileError(classWhere, "the class must be one of the system's WC_ classes");
  item.classNumber = static_cast<uint16_t>(classValue & 0xffffu);
  if (Peek().kind == TokenKind::kComma) {
    Take();
    item.style = static_cast<uint32_t>(ParseValue(kBitsRange));
  }
  dialog.items.push_back(std::move(item));
}

void Parser::ParseDialog(DialogDefinition& dialog) {
  if (!PeekName("DIALOG")) Fail("DIALOG");
  ItemDefinition frame;
  frame.where = Take().where;
  frame.classNumber = kFrameClass;
  frame.text = ExpectString("dialog title");
  ExpectComma("id");
  frame.id = static_cast<uint16_t>(ParseValue(kIdRange));
  ParseRectangle(frame);
  if (Peek().kind == TokenKind::kComma) {
    Take();
    frame.style = static_cast<uint32_t>(ParseValue(kBitsRange));
    if (Peek().kind == TokenKind::kComma) {
      Take();
      frame.frameFlags = static_cast<uint32_t>(ParseValue(kBitsRange));
    }
  }
  // Tested ahead of ExpectBegin, which would otherwise report these words only as a missing BEGIN.
  if (PeekName("PRESPARAMS") || PeekName("CTLDATA"))
    throw CompileError(Peek().where, Peek().text + " is not supported");
  // The frame goes in before any control, so items[0] is the dialog itself.
  dialog.items.push_back(std::move(frame));

  Token begin = ExpectBegin();
  // BEGIN and END are token kinds of their own, so the loop ends at END, and ExpectEnd judges
  // whatever else stopped it.
  while (Peek().kind == TokenKind::kName) {
    if (!PeekName("CONTROL"))
      throw CompileError(Peek().where,
                         "unknown statement '" + Peek().text + "' in a dialog; expected CONTROL");
    ParseControl(dialog);
  }
  ExpectEnd(begin);
}

void Parser::ParseDialogTemplate(Script& script) {
  DialogDefinition dialog;
  dialog.where = Take().where;  // DLGTEMPLATE
  // The code page in force at this point; a later CODEPAGE changes only the templates after it.
  dialog.codepage = codepage_;
  dialog.id = static_cast<uint32_t>(ParseValue(kResourceIdRange));
  for (const DialogDefinition& other : script.dialogs)
    if (other.id == dialog.id)
      throw CompileError(dialog.where, "dialog " + std::to_string(dialog.id) +
                                           " is defined twice (first at line " +
                                           std::to_string(other.where.line) + ")");
  while (Peek().kind == TokenKind::kName && IsLoadOption(Peek().text)) Take();
  Token begin = ExpectBegin();
  ParseDialog(dialog);
  ExpectEnd(begin);
  script.dialogs.push_back(std::move(dialog));
}

Script Parser::ParseScript() {
  Script script;
  while (Peek().kind != TokenKind::kEndOfScript) {
    if (PeekName("DLGTEMPLATE")) {
      ParseDialogTemplate(script);
    } else if (PeekName("CODEPAGE")) {
      Take();
      codepage_ = static_cast<uint16_t>(ParseValue(kCodepageRange));
    } else if (Peek().kind == TokenKind::kName) {
      throw CompileError(Peek().where, "unknown resource statement '" + Peek().text + "'");
    } else {
      Fail("a resource statement");
    }
  }
  return script;
}

}  // namespace

Script Parse(const PreprocessedScript& source) {
  Context context{source.macros, {}};
  Parser parser(Tokenize(source.lines, source.end), context);
  return parser.ParseScript();
}

// The temporary from Preprocess lives until Parse has returned, which the reference in Context
// needs.
Script ReadScript(const std::string& path) { return Parse(Preprocess(path)); }

}  // namespace qrc
