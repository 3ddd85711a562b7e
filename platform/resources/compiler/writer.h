// Writes the C++ source that lays the dialog templates of a script down in
// the program as `platform::resources::kProgramResources`.
#pragma once

#include <string>

#include "script.h"

namespace qrc {

// `scriptName` only goes into the heading comment.
std::string WriteResources(const Script& script, const std::string& scriptName);

// `text` as a C++ string literal, every byte kept.
std::string QuoteCpp(const std::string& text);

}  // namespace qrc
