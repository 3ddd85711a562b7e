// The one rule that splits a parameter text into a program's arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/arguments.h"
#include "os2.h"

namespace {

// Runs a table of parameter texts through SplitArguments and checks the return code and the
// resulting vector together. Each row gives one text, the code expected for it and the words it
// must yield, and becomes a test named after the row. The split adds its words behind an entry
// already in the vector, so the rows list only what is added.
struct ArgumentCase {
  const char* name;
  const char* text;
  APIRET rc;
  // Empty for a refused text as well: the words split off before the error must not stay behind.
  // For the text a "b c, the a in front of the unclosed quote may not show up in the vector.
  std::vector<std::string> arguments;
};

class Arguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, Split) {
  // The entry already there shows that the split appends: a version that cleared the vector first
  // would fail in each row.
  std::vector<std::string> out{"argv0"};
  EXPECT_EQ(platform::host::SplitArguments(GetParam().text, out), GetParam().rc);
  std::vector<std::string> expected{"argv0"};
  expected.insert(expected.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  EXPECT_EQ(out, expected) << "text: " << (GetParam().text ? GetParam().text : "(null)");
}

// GoogleTest needs row names that are unique and made of letters, digits or underscores. In the
// last row the text is "C:\DIR\" with its quotes: the final backslash escapes the closing quote,
// so the quote opened at the start is still open at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    testing::Values(
        ArgumentCase{"Null", nullptr, NO_ERROR, {}}, ArgumentCase{"Empty", "", NO_ERROR, {}},
        ArgumentCase{"OnlyBlanks", " \t  ", NO_ERROR, {}},
        ArgumentCase{"Blanks", "  a\tb   c ", NO_ERROR, {"a", "b", "c"}},
        ArgumentCase{"DoubleQuotes", "\"a b\" c", NO_ERROR, {"a b", "c"}},
        ArgumentCase{"SingleQuotes", "'a b' c", NO_ERROR, {"a b", "c"}},
        ArgumentCase{"QuotesInsideAWord", "x\"a b\"y z", NO_ERROR, {"xa by", "z"}},
        ArgumentCase{"OtherQuoteIsOrdinaryInside",
                     "\"it's\" 'say \"hi\"'",
                     NO_ERROR,
                     {"it's", "say \"hi\""}},
        ArgumentCase{"EscapedDoubleQuote", "a\\\"b", NO_ERROR, {"a\"b"}},
        ArgumentCase{"EscapedSingleQuote", "a\\'b", NO_ERROR, {"a'b"}},
        ArgumentCase{"EscapedQuoteInsideQuotes", "\"a \\\" b\"", NO_ERROR, {"a \" b"}},
        ArgumentCase{
            "BackslashPathUnchanged", "C:\\APP\\X.EXE /p", NO_ERROR, {"C:\\APP\\X.EXE", "/p"}},
        ArgumentCase{"TrailingBackslash", "C:\\ D:\\\\", NO_ERROR, {"C:\\", "D:\\\\"}},
        ArgumentCase{"EmptyDoubleQuotes", "a \"\" b", NO_ERROR, {"a", "", "b"}},
        ArgumentCase{"EmptySingleQuotes", "''", NO_ERROR, {""}},
        ArgumentCase{"NothingExpanded",
                     "$HOME * ~ `x` $(y) %PATH% ;|&",
                     NO_ERROR,
                     {"$HOME", "*", "~", "`x`", "$(y)", "%PATH%", ";|&"}},
        ArgumentCase{"NewlineIsNoBlank", "a\nb c", NO_ERROR, {"a\nb", "c"}},
        ArgumentCase{"UnclosedDoubleQuote", "a \"b c", ERROR_INVALID_PARAMETER, {}},
        ArgumentCase{"UnclosedSingleQuote", "'", ERROR_INVALID_PARAMETER, {}},
        ArgumentCase{
            "EscapedClosingQuoteLeavesItOpen", "\"C:\\DIR\\\"", ERROR_INVALID_PARAMETER, {}}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

}  // namespace
