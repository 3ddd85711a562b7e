// Fuzz target for the splitting of a parameter text into arguments. Checked
// on every text:
//  - a text with an unclosed quote is refused and leaves the list alone;
//  - a text without quotes splits at every run of blanks;
//  - the arguments, written back by the rule (each in double quotes, a
//    quote as backslash and quote, backslashes kept out of the way of the
//    closing quote), split again into the same arguments.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/arguments.h"
#include "os2/errors.h"

namespace {

using platform::host::SplitArguments;

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "arguments: %s\ntext (%zu): [%s]\n", what, text.size(), text.c_str());
  std::abort();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

// One argument written so that the rule reads it back unchanged. Inside
// double quotes everything stands for itself except a quote, written as
// backslash and quote; a run of backslashes at the end goes behind the
// closing quote, where a blank or the end of the text follows it.
std::string Quote(const std::string& argument) {
  size_t trailing = argument.size();
  while (trailing > 0 && argument[trailing - 1] == '\\') --trailing;
  std::string text = "\"";
  for (size_t i = 0; i < trailing; ++i) {
    if (IsQuote(argument[i])) text += '\\';
    text += argument[i];
  }
  text += '"';
  text.append(argument, trailing, std::string::npos);
  return text;
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (!IsBlank(c)) {
      current += c;
      continue;
    }
    if (!current.empty()) words.push_back(current);
    current.clear();
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* chars = reinterpret_cast<const char*>(data);
  std::string text(chars, std::find(chars, chars + size, '\0'));

  std::vector<std::string> arguments = {"program"};
  APIRET rc = SplitArguments(text.c_str(), arguments);
  if (rc != NO_ERROR) {
    if (rc != ERROR_INVALID_PARAMETER) Fail("unexpected error", text);
    if (arguments.size() != 1) Fail("a refused text changed the list", text);
    if (std::none_of(text.begin(), text.end(), IsQuote)) Fail("refused without a quote", text);
    return 0;
  }
  arguments.erase(arguments.begin());
  if (std::none_of(text.begin(), text.end(), IsQuote) && arguments != SplitAtBlanks(text))
    Fail("a text without quotes split otherwise than at its blanks", text);

  std::string written;
  for (const std::string& argument : arguments) {
    if (!written.empty()) written += ' ';
    written += Quote(argument);
  }
  std::vector<std::string> again;
  if (SplitArguments(written.c_str(), again) != NO_ERROR) Fail("written back, refused", text);
  if (again != arguments) Fail("written back, split otherwise", text);
  return 0;
}
