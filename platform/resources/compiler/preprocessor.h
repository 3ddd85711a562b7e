// The preprocessor of resource scripts: comments, #include of headers next
// to the script, #define of object-like names, #ifdef/#ifndef/#else/#endif.
// It hands on the lines that remain, each with its file and line number.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "diagnostic.h"

namespace qrc {

struct SourceLine {
  SourceLocation where;
  std::string text;  // comments removed
};

struct Macro {
  SourceLocation where;
  std::string body;
};

struct PreprocessedScript {
  std::vector<SourceLine> lines;
  std::map<std::string, Macro> macros;  // RC_INVOKED is always defined
  SourceLocation end;                   // the last line of the script itself
};

// Throws CompileError on a malformed directive or an unreadable file.
PreprocessedScript Preprocess(const std::string& path);

}  // namespace qrc
