// Splitting a parameter text: one pass, no shell, nothing expanded.
#include "host/arguments.h"

#include "os2/errors.h"

namespace platform::host {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

APIRET SplitArguments(const char* text, std::vector<std::string>& out) {
  if (text == nullptr) return NO_ERROR;
  // Collected apart from `out`, because an unclosed quote is noticed only at the end of the text.
  std::vector<std::string> found;
  std::string current;
  bool inArgument = false;
  char quote = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    char c = *p;
    // Tested before the quote state, so an escaped quote is literal inside quotes too. Reading
    // p[1] is within the text, since at worst it is the terminating zero.
    if (c == '\\' && IsQuote(p[1])) {
      current += *++p;
      inArgument = true;
    } else if (quote != 0) {
      if (c == quote)
        quote = 0;
      else
        current += c;
    } else if (IsQuote(c)) {
      quote = c;
      // Set at the quote itself, so that "" yields an argument although `current` stays empty.
      inArgument = true;
    } else if (IsBlank(c)) {
      if (inArgument) found.push_back(std::move(current));
      current.clear();
      inArgument = false;
    } else {
      current += c;
      inArgument = true;
    }
  }
  if (quote != 0) return ERROR_INVALID_PARAMETER;
  if (inArgument) found.push_back(std::move(current));
  out.insert(out.end(), found.begin(), found.end());
  return NO_ERROR;
}

}  // namespace platform::host
