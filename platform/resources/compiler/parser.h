// The recursive-descent parser of resource scripts. The statements it
// knows:
//
//   CODEPAGE cp
//   DLGTEMPLATE id [LOADONCALL|PRELOAD|MOVEABLE|FIXED|DISCARDABLE...]
//   BEGIN
//     DIALOG "title", id, x, y, cx, cy [, style [, frame-flags]]
//     BEGIN
//       CONTROL "text", id, x, y, cx, cy, class [, style]
//       ...
//     END
//   END
//
// Values are expressions of numbers, #defined names and the platform's
// names, joined by '|', with unary '-' and parentheses. '{' and '}' may
// stand for BEGIN and END.
#pragma once

#include <string>

#include "preprocessor.h"
#include "script.h"

namespace qrc {

// Throws CompileError at the first fault.
Script Parse(const PreprocessedScript& source);

// Preprocesses and parses the script at `path`.
Script ReadScript(const std::string& path);

}  // namespace qrc
