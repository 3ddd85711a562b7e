// The preprocessor of resource scripts. Files are read whole, split into
// lines, stripped of comments, and run through the directives; the lines
// of active regions are kept for the lexer.
#include "preprocessor.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace qrc {
namespace {

// Reads a script and the files it includes, and yields the lines of active regions with their
// locations, the macro table and the end position. ProcessFile strips comments line by line and
// passes directives to Directive, which may come back to ProcessFile through Include, so included
// lines land in the output where the #include stood. State is shared by all files, while the stack
// of conditionals belongs to one file. Macros are only recorded, not replaced in the text: the
// parser looks names up later, in the table as it stands at the end of the script.
constexpr int kMaxIncludeDepth = 16;
// A resource script or header is a few kilobytes; anything past this is
// not one.
constexpr std::streamsize kMaxFileSize = 4 * 1024 * 1024;

// One open #ifdef, #ifndef or skipped #if. parentActive is fixed when it opens; taking says
// whether the current branch is the chosen one.
struct Conditional {
  SourceLocation where;
  std::string directive;
  bool parentActive;
  bool taking;
  bool seenElse = false;
};

struct State {
  PreprocessedScript out;
  std::vector<std::string> openFiles;  // for include cycles
};

// Only regular files are read (a device or a pipe could be read for
// ever), and only up to the size limit.
std::string ReadFile(const std::string& path, const SourceLocation& from) {
  struct stat st = {};
  // Checked before opening, since opening a pipe could already block.
  if (stat(path.c_str(), &st) != 0) throw CompileError(from, "cannot open '" + path + "'");
  if (!S_ISREG(st.st_mode)) throw CompileError(from, "'" + path + "' is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CompileError(from, "cannot open '" + path + "'");
  std::string text;
  char chunk[64 * 1024];
  // The last, partly filled chunk makes read fail, yet gcount is above zero, so its bytes are
  // still appended.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    // Checked per chunk, so a file that grows while being read is stopped as well.
    if (text.size() > static_cast<size_t>(kMaxFileSize))
      throw CompileError(from, "'" + path + "' is larger than " +
                                   std::to_string(kMaxFileSize / (1024 * 1024)) + " MB");
  }
  if (in.bad()) throw CompileError(from, "cannot read '" + path + "'");
  return text;
}

// Accepts LF and CRLF endings. A last line without a newline is kept, and a newline at the end
// adds no empty line: "a\r\nb\n" gives a and b.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : text) {
    if (c == '\n') {
      if (!current.empty() && current.back() == '\r') current.pop_back();
      lines.push_back(std::move(current));
      // A moved-from string has no specified content, so it is emptied before reuse.
      current.clear();
      continue;
    }
    current += c;
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

// Removes /* */ and // comments from one line; `inComment` carries an open
// block comment over to the next line. Quoted text is left alone.
std::string StripComments(const std::string& line, bool& inComment) {
  std::string out;
  bool inString = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (inComment) {
      if (c == '*' && next == '/') {
        inComment = false;
        out += ' ';
        ++i;
      }
      continue;
    }
    if (inString) {
      out += c;
      // The escaped character is copied along, so that \" does not end the string. A doubled quote
      // needs no case of its own: it closes the string and opens it again at once.
      if (c == '\\' && next != '\0') {
        out += next;
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '/' && next == '*') {
      inComment = true;
      ++i;
      continue;
    }
    if (c == '/' && next == '/') break;
    if (c == '"') inString = true;
    out += c;
  }
  return out;
}

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\f\v");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\f\v");
  return text.substr(first, last - first + 1);
}

// Looks at text already stripped of comments, so a directive may follow a block comment on its
// line.
bool IsDirective(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\f\v");
  return first != std::string::npos && text[first] == '#';
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits "name rest" off the front of a directive's operand.
std::string TakeName(std::string& rest, const SourceLocation& where, const std::string& directive) {
  if (rest.empty() || !IsNameStart(rest[0]))
    throw CompileError(where, "#" + directive + " expects a name");
  size_t end = 1;
  while (end < rest.size() && IsNameChar(rest[end])) ++end;
  std::string name = rest.substr(0, end);
  // The rest is left untrimmed, because Define must see what directly follows the name.
  rest = rest.substr(end);
  return name;
}

// The top entry is enough: its parentActive already sums up all the levels around it.
bool Active(const std::vector<Conditional>& stack) {
  return stack.empty() || (stack.back().parentActive && stack.back().taking);
}

void ProcessFile(State& state, const std::string& path, const SourceLocation& from, int depth);

void Include(State& state, const std::string& operand, const SourceLocation& where,
             const std::string& currentPath, int depth) {
  if (operand.size() >= 2 && operand.front() == '<' && operand.back() == '>') {
    // The system's names are known to the compiler itself.
    if (operand == "<os2.h>") return;
    throw CompileError(where, "cannot include " + operand + ": only <os2.h> is known");
  }
  if (operand.size() < 2 || operand.front() != '"' || operand.back() != '"')
    throw CompileError(where, "#include expects \"file\"");
  std::string name = operand.substr(1, operand.size() - 2);
  if (name.empty()) throw CompileError(where, "#include of an empty name");
  std::filesystem::path target = std::filesystem::path(name);
  // A relative name is taken from the directory of the including file, not from the working
  // directory.
  if (target.is_relative()) target = std::filesystem::path(currentPath).parent_path() / target;
  // The script itself is depth 0, so sixteen nested includes pass and the seventeenth is refused.
  if (depth + 1 > kMaxIncludeDepth) throw CompileError(where, "#include nested too deeply");
  // Normalising drops detours such as "sub/../a.h", since ProcessFile finds cycles by comparing
  // paths as text.
  ProcessFile(state, target.lexically_normal().string(), where, depth + 1);
}

void Define(State& state, std::string rest, const SourceLocation& where) {
  std::string name = TakeName(rest, where, "define");
  // Only a parenthesis right after the name means parameters: A(x) is refused, while A (1) defines
  // the body "(1)".
  if (!rest.empty() && rest[0] == '(')
    throw CompileError(where, "macro '" + name + "' with parameters is not supported");
  if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t')
    throw CompileError(where, "expected a space after the name '" + name + "'");
  std::string body = Trim(rest);
  auto found = state.out.macros.find(name);
  // Repeating a definition with the same trimmed body is allowed, so a header without guards may
  // be included twice.
  if (found != state.out.macros.end() && found->second.body != body)
    throw CompileError(where, "'" + name + "' redefined differently (first defined at " +
                                  found->second.where.file + ":" +
                                  std::to_string(found->second.where.line) + ")");
  state.out.macros[name] = Macro{where, body};
}

void Directive(State& state, std::vector<Conditional>& stack, const std::string& line,
               const SourceLocation& where, const std::string& currentPath, int depth) {
  // Trimming again after the '#' allows spaces between it and the word, as in "#  define".
  std::string rest = Trim(Trim(line).substr(1));
  size_t end = 0;
  while (end < rest.size() && IsNameChar(rest[end])) ++end;
  std::string directive = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  bool active = Active(stack);

  // Conditionals are handled before the test for active below, because skipped regions must still
  // pair each #endif with its opening.
  if (directive == "ifdef" || directive == "ifndef") {
    bool taking = false;
    // In a skipped region the name is not even looked at; the entry is pushed just for the
    // pairing.
    if (active) {
      std::string name = TakeName(rest, where, directive);
      if (!Trim(rest).empty())
        throw CompileError(where, "unexpected text after #" + directive + " " + name);
      bool defined = state.out.macros.count(name) != 0;
      taking = directive == "ifdef" ? defined : !defined;
    }
    stack.push_back(Conditional{where, directive, active, taking});
    return;
  }
  if (directive == "if" || directive == "elif") {
    if (!active && directive == "if") {
      // An #if in skipped text is tolerated: with parentActive false, neither it nor its #else can
      // switch lines on.
      stack.push_back(Conditional{where, directive, false, false});
      return;
    }
    throw CompileError(where, "#" + directive + " is not supported; use #ifdef or #ifndef");
  }
  if (directive == "else") {
    if (stack.empty()) throw CompileError(where, "#else without #ifdef");
    if (stack.back().seenElse) throw CompileError(where, "second #else");
    stack.back().seenElse = true;
    // Flipping is harmless inside a skipped region, as Active also asks for parentActive.
    stack.back().taking = !stack.back().taking;
    return;
  }
  if (directive == "endif") {
    if (stack.empty()) throw CompileError(where, "#endif without #ifdef");
    stack.pop_back();
    return;
  }
  // From here on directives have effects, so skipped text defines nothing, includes nothing and
  // raises no #error.
  if (!active) return;

  if (directive == "include") return Include(state, rest, where, currentPath, depth);
  if (directive == "define") return Define(state, rest, where);
  if (directive == "undef") {
    state.out.macros.erase(TakeName(rest, where, "undef"));
    return;
  }
  if (directive == "pragma" || directive.empty()) return;
  if (directive == "error") throw CompileError(where, "#error " + rest);
  throw CompileError(where, "unknown directive #" + directive);
}

void ProcessFile(State& state, const std::string& path, const SourceLocation& from, int depth) {
  // Only files still open count, so including a file twice in a row is fine, but a file reached
  // from within itself is refused.
  for (const std::string& open : state.openFiles)
    if (open == path) throw CompileError(from, "'" + path + "' includes itself");
  std::vector<std::string> lines = SplitLines(ReadFile(path, from));
  state.openFiles.push_back(path);

  std::vector<Conditional> stack;
  bool inComment = false;
  SourceLocation commentStart;
  for (size_t i = 0; i < lines.size(); ++i) {
    SourceLocation where{path, static_cast<int>(i + 1)};
    // Stops moving while a comment is open, so the error at the end names the line where it began.
    if (!inComment) commentStart = where;
    std::string text = StripComments(lines[i], inComment);
    bool directive = IsDirective(text);
    // A directive may go on over lines that end in a backslash.
    while (directive && !inComment && !text.empty() && text.back() == '\\' &&
           i + 1 < lines.size()) {
      text.pop_back();
      text += ' ';
      // Taking lines through i keeps later line numbers right; the joined directive is reported at
      // its first line.
      text += StripComments(lines[++i], inComment);
    }
    if (directive) {
      Directive(state, stack, text, where, path, depth);
      continue;
    }
    if (Active(stack) && !Trim(text).empty()) state.out.lines.push_back(SourceLine{where, text});
  }
  if (inComment) throw CompileError(commentStart, "unterminated comment");
  // Conditionals must close in the file that opened them. The innermost open one is reported.
  if (!stack.empty())
    throw CompileError(stack.back().where, "#" + stack.back().directive + " without #endif");
  // Only the outermost file sets the end, which the parser reports when the script stops too
  // early.
  if (depth == 0) state.out.end = SourceLocation{path, static_cast<int>(lines.size())};
  state.openFiles.pop_back();
}

}  // namespace

PreprocessedScript Preprocess(const std::string& path) {
  State state;
  // Set before the first line is read, so headers can test for it with #ifdef.
  state.out.macros["RC_INVOKED"] = Macro{SourceLocation{"<built-in>", 0}, "1"};
  ProcessFile(state, path, SourceLocation{path, 0}, 0);
  // out is a member and not a whole local variable, so without the move it would be copied.
  return std::move(state.out);
}

}  // namespace qrc
