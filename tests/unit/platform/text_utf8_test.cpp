// The platform's one UTF-8 module: cuts that never split a character,
// reading as text is shown (a byte of no character stands for itself), and
// the printable part of a text that a program handed over.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace platform::text {
namespace {

// "é" is C3 A9, "日" is E6 97 A5, "😀" is F0 9F 98 80.
struct FitCase {
  std::string_view text;
  size_t maxBytes;
  size_t fits;
};

TEST(TextUtf8, FitNeverCutsACharacterInTwo) {
  const FitCase cases[] = {
      {"abc", 5, 3},
      {"abc", 2, 2},
      {"a\xc3\xa9", 2, 1},              // inside é: back to its start
      {"a\xc3\xa9", 3, 3},              // é whole
      {"\xe6\x97\xa5x", 1, 0},          // inside 日, after its first byte
      {"\xe6\x97\xa5x", 2, 0},          // ... after its second
      {"\xe6\x97\xa5x", 3, 3},          // after it
      {"a\xf0\x9f\x98\x80", 4, 1},      // inside 😀, three bytes in
      {"a\x80\x80\x80\x80\x80", 4, 4},  // no character: cut where asked
      {"", 0, 0},
  };
  for (const FitCase& c : cases)
    EXPECT_EQ(FitUtf8(c.text, c.maxBytes), c.fits)
        << ::testing::PrintToString(std::string(c.text)) << " in " << c.maxBytes;
}

TEST(TextUtf8, ReadsWholeCharactersAndLetsOtherBytesStandForThemselves) {
  struct Case {
    std::string_view text;
    std::u32string read;
  };
  const Case cases[] = {
      {"a\xc3\xa9\xe6\x97\xa5\xf0\x9f\x98\x80", U"aé日😀"},
      {"\xe9t\xe9", U"\u00e9t\u00e9"},          // Latin-1 bytes: each a character
      {"\xe6\x97", U"\u00e6\u0097"},            // cut off: each byte alone
      {"\xed\xa0\x80", U"\u00ed\u00a0\u0080"},  // a surrogate is no character
      {"\xc0\xaf", U"\u00c0\u00af"},            // nor is an overlong form
  };
  for (const Case& c : cases) {
    std::u32string read;
    std::vector<size_t> starts;
    for (size_t pos = 0; pos < c.text.size();) {
      starts.push_back(pos);
      size_t before = pos;
      read += NextChar(c.text, pos);
      EXPECT_EQ(pos - before, CharLength(c.text, before));
    }
    EXPECT_EQ(read, c.read) << ::testing::PrintToString(std::string(c.text));
    // Stepping back lands on the same starts, in reverse.
    size_t pos = c.text.size();
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      pos = CharStartBefore(c.text, pos);
      EXPECT_EQ(pos, *it) << ::testing::PrintToString(std::string(c.text));
    }
  }
}

TEST(TextUtf8, ACharacterCutOffAtTheEndWaitsForTheRest) {
  const FitCase cases[] = {
      {"ab", 0, 2},
      {"a\xc3", 0, 1},
      {"a\xe6\x97", 0, 1},
      {"a\xf0\x9f\x98", 0, 1},
      {"a\xf0\x9f\x98\x80", 0, 5},  // whole
      {"a\xc3\xa9", 0, 3},
      {"a\xff", 0, 2},      // no character at all: nothing to wait for
      {"a\xe0\x80", 0, 3},  // already invalid: nothing to wait for
  };
  for (const FitCase& c : cases)
    EXPECT_EQ(BeforeCutOffChar(c.text), c.fits) << ::testing::PrintToString(std::string(c.text));
}

TEST(TextUtf8, PrintableTextLeavesOutControlsAndBytesOfNoCharacter) {
  struct Case {
    std::string_view text;
    size_t maxBytes;
    std::string_view kept;
  };
  const Case cases[] = {
      {"vi \xc3\xa9t\xc3\xa9", 64, "vi \xc3\xa9t\xc3\xa9"},
      {"a\x1b]0;x\x07"
       "b",
       64, "a]0;xb"},  // C0 and BEL
      {"a\xc2\x9b"
       "b\x7f",
       64, "ab"},  // C1 (CSI) and DEL
      {"a\xe9"
       "b\xed\xa0\x80",
       64, "ab"},                   // a lone byte, a surrogate
      {"ab\xe6\x97\xa5", 4, "ab"},  // 日 would go past the limit
      {"ab\xe6\x97\xa5", 5, "ab\xe6\x97\xa5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintableText(c.text, c.maxBytes), c.kept)
        << ::testing::PrintToString(std::string(c.text));
}

}  // namespace
}  // namespace platform::text
