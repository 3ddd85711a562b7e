// Splitting and joining drive paths. The host is never asked: ".." is
// resolved on the text, as the system does on its own drives.
#include "host/paths.h"

namespace platform::host {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // Runs one step past the end, which acts as a closing separator for the last component. The test
  // i > start drops empty parts, so "a//b/" gives a, b.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !IsSeparator(text[i])) continue;
    if (i > start) out.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return out;
}

}  // namespace

ParsedPath ParsePath(std::string_view text) {
  ParsedPath parsed;
  if (text.size() >= 2 && text[1] == ':') {
    parsed.hasDrive = true;
    parsed.driveLetter = text[0];
    text.remove_prefix(2);
  }
  // Judged after the drive is cut off: "D:\lib" is absolute, while "D:lib" and a bare "D:" are
  // relative.
  parsed.absolute = !text.empty() && IsSeparator(text[0]);
  parsed.components = SplitComponents(text);
  return parsed;
}

unsigned DriveNumberOfLetter(char letter) {
  if (letter >= 'A' && letter <= 'Z') return static_cast<unsigned>(letter - 'A' + 1);
  if (letter >= 'a' && letter <= 'z') return static_cast<unsigned>(letter - 'a' + 1);
  return 0;
}

void WalkComponents(std::vector<std::string>& directory,
                    const std::vector<std::string>& components) {
  for (const std::string& part : components) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." is dropped without an error: a, .., .., b leaves just b.
      if (!directory.empty()) directory.pop_back();
      continue;
    }
    directory.push_back(part);
  }
}

std::string JoinWithBackslash(const std::vector<std::string>& directory) {
  std::string out;
  for (const std::string& part : directory) {
    // Lists from the splitters hold no empty parts, so an empty `out` means the first part, and
    // the text gets no leading backslash.
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out;
}

std::string JoinHostPath(const std::string& root, const std::vector<std::string>& directory) {
  std::string out = root;
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  for (const std::string& part : directory) {
    // A root of "/" already ends in the separator, so srv gives "/srv" and not "//srv".
    if (out.empty() || out.back() != '/') out += '/';
    out += part;
  }
  return out.empty() ? "/" : out;
}

// Only '/' separates here; a backslash is an ordinary character in a host name. "/srv/./data/../x"
// is first split into five parts and then walked from the root, leaving srv, x.
std::vector<std::string> SplitHostPath(std::string_view hostPath) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= hostPath.size(); ++i) {
    if (i < hostPath.size() && hostPath[i] != '/') continue;
    if (i > start) out.emplace_back(hostPath.substr(start, i - start));
    start = i + 1;
  }
  std::vector<std::string> normalised;
  WalkComponents(normalised, out);
  return normalised;
}

}  // namespace platform::host
