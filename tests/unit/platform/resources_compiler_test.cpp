// The resource compiler's parts, in-process: what a well-formed script
// compiles to, the platform names it knows, and the C++ text it writes.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/compiler/builtin_names.h"
#include "resources/compiler/parser.h"
#include "resources/compiler/writer.h"
#include "temp_folder.h"

namespace {

using test_support::TempFolder;

// A dialog 7 holding one button whose id, style or text the case fills in.
std::string OneControl(const std::string& text, const std::string& id, const std::string& style) {
  // The text is pasted in as it stands, so the caller passes it with its own quotes. The first 7
  // in the result is the template's number and the second is the frame's id; the two-dialog test
  // relies on that order when it replaces the first one.
  return "DLGTEMPLATE 7\nBEGIN\n DIALOG \"t\", 7, 0, 0, 10, 10\n BEGIN\n"
         "  CONTROL " +
         text + ", " + id + ", 1, 2, 3, 4, WC_BUTTON, " + style + "\n END\nEND\n";
}

// ReadScript takes a path, so a case's text goes through a file on disk, and Write hands back the
// path to read.
qrc::Script Compile(const TempFolder& folder, const std::string& text) {
  return qrc::ReadScript(folder.Write("script.rc", text));
}

// id and style hold script source, while wantId and wantStyle hold the numbers that source must
// evaluate to.
struct ValueCase {
  const char* name;
  const char* id;
  const char* style;
  uint16_t wantId;
  uint32_t wantStyle;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class CompilerValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CompilerValues, EvaluatesIdAndStyle) {
  TempFolder folder;
  const ValueCase& c = GetParam();
  // The two definitions stand before the dialog in every case, used or not. BOTH evaluates to 9 |
  // 0x10 = 0x19.
  qrc::Script script = Compile(
      folder, "#define NINE 9\n#define BOTH (NINE | 0x10)\n" + OneControl("\"x\"", c.id, c.style));
  ASSERT_EQ(script.dialogs.size(), 1u);
  // Item 0 is the frame made by the DIALOG statement, so the button under test is item 1. The
  // sizes are asserted because the next lines index without a check.
  ASSERT_EQ(script.dialogs[0].items.size(), 2u);
  EXPECT_EQ(script.dialogs[0].items[1].id, c.wantId);
  EXPECT_EQ(script.dialogs[0].items[1].style, c.wantStyle);
}

// Numbers follow C: a leading 0 means octal, so 010 is 8 and 017 is 15, and the L and UL suffixes
// are accepted. Ids are kept in 16 bits, so -1 and 65535 both give 0xffff. BOTH | (1 | 2) is 0x19
// | 3 = 0x1b.
INSTANTIATE_TEST_SUITE_P(
    Expressions, CompilerValues,
    ::testing::Values(ValueCase{"Decimal", "42", "5", 42, 5},
                      ValueCase{"HexWithSuffix", "0x1fL", "0x80000000UL", 0x1f, 0x80000000u},
                      ValueCase{"Octal", "010", "017", 8, 15},
                      ValueCase{"MinusOneIsNoId", "-1", "0", 0xffff, 0},
                      ValueCase{"LargestId", "65535", "0", 0xffff, 0},
                      ValueCase{"PlatformNames", "DID_CANCEL", "WS_VISIBLE | WS_GROUP | BS_DEFAULT",
                                2, 0x80010400u},
                      ValueCase{"DefinedNamesAndParentheses", "NINE", "BOTH | (1 | 2)", 9, 0x1b},
                      ValueCase{"StyleOmitted", "3", "0", 3, 0},
                      ValueCase{"AllBits", "1", "0xffffffff", 1, 0xffffffffu}),
    [](const auto& info) { return std::string(info.param.name); });

// Braces stand for BEGIN and END here, and a statement runs on over a line break after a comma.
// The template's number (300) and the frame's id (301) differ, so that mixing them up would show.
TEST(CompilerScript, DialogFrameComesFirstWithItsFlags) {
  TempFolder folder;
  qrc::Script script =
      Compile(folder,
              "CODEPAGE 850\n"
              "DLGTEMPLATE 300 LOADONCALL MOVEABLE DISCARDABLE\n"
              "{\n"
              "  DIALOG \"Title\", 301, -5, 6, 70, 80, WS_VISIBLE | FS_DLGBORDER,\n"
              "         FCF_TITLEBAR | FCF_SYSMENU\n"
              "  {\n"
              "    CONTROL \"a\", 1, 1, 2, 3, 4, WC_ENTRYFIELD\n"
              "    CONTROL \"b\", 2, 5, 6, 7, 8, WC_STATIC, SS_TEXT\n"
              "  }\n"
              "}\n");
  ASSERT_EQ(script.dialogs.size(), 1u);
  const qrc::DialogDefinition& dialog = script.dialogs[0];
  EXPECT_EQ(dialog.id, 300u);
  EXPECT_EQ(dialog.codepage, 850);
  // The script names no item for the focus, which is stored as 0xffff.
  EXPECT_EQ(dialog.focusItem, 0xffff);
  ASSERT_EQ(dialog.items.size(), 3u);
  const qrc::ItemDefinition& frame = dialog.items[0];
  EXPECT_EQ(frame.classNumber, 1);
  EXPECT_EQ(frame.text, "Title");
  EXPECT_EQ(frame.id, 301);
  EXPECT_EQ(frame.x, -5);
  EXPECT_EQ(frame.cy, 80);
  EXPECT_EQ(frame.style, 0x80000080u);
  // The flags after the frame's style land in a field of their own: title bar 1 | system menu 2 =
  // 3.
  EXPECT_EQ(frame.frameFlags, 0x3u);
  EXPECT_EQ(dialog.items[1].classNumber, 6);
  // This control ends after its class, so its style must come out as zero.
  EXPECT_EQ(dialog.items[1].style, 0u);
  EXPECT_EQ(dialog.items[1].frameFlags, 0u);
  EXPECT_EQ(dialog.items[2].classNumber, 5);
  EXPECT_EQ(dialog.items[2].y, 6);
}

TEST(CompilerScript, TwoDialogsKeepTheirOrderAndDefaultCodepage) {
  TempFolder folder;
  std::string second = OneControl("\"y\"", "1", "0");
  // Only the template's number changes, to 8. Two templates with the same number would be refused,
  // while the frame id may stay 7 in both.
  second.replace(second.find("7"), 1, "8");
  qrc::Script script = Compile(folder, OneControl("\"x\"", "1", "0") + second);
  ASSERT_EQ(script.dialogs.size(), 2u);
  EXPECT_EQ(script.dialogs[0].id, 7u);
  EXPECT_EQ(script.dialogs[1].id, 8u);
  EXPECT_EQ(script.dialogs[0].codepage, 437);
}

// written is the string as it stands in the script, outer quotes included; want is the bytes it
// must yield.
struct TextCase {
  const char* name;
  const char* written;
  std::string want;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class CompilerTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(CompilerTexts, KeepsTheTextAsWritten) {
  TempFolder folder;
  qrc::Script script = Compile(folder, OneControl(GetParam().written, "1", "0"));
  // at() throws on a missing dialog or item, which fails the case instead of reading past the end.
  EXPECT_EQ(script.dialogs.at(0).items.at(1).text, GetParam().want);
}

// A doubled quote inside a string yields one quote, and backslash escapes work as in C. The last
// case holds two bytes above 0x7f, which must come through unconverted.
INSTANTIATE_TEST_SUITE_P(
    Strings, CompilerTexts,
    ::testing::Values(TextCase{"Empty", "\"\"", ""}, TextCase{"Mnemonic", "\"~Run\"", "~Run"},
                      TextCase{"DoubledQuote", "\"say \"\"hi\"\"\"", "say \"hi\""},
                      TextCase{"Escapes", R"("a\tb\\c\"d\n")", "a\tb\\c\"d\n"},
                      TextCase{"CommentMarksInside", "\"/* not // a comment */\"",
                               "/* not // a comment */"},
                      TextCase{"CodePageBytes", "\"\x81\xe1\"", "\x81\xe1"}),
    [](const auto& info) { return std::string(info.param.name); });

// RC_INVOKED counts as defined without any #define in the files, so the C-only lines of ids.h are
// skipped and ID_B becomes 6, not 99. The folder has no os2.h, yet including it in angle brackets
// must not stop the compiler.
TEST(CompilerPreprocessor, IncludesConditionsAndComments) {
  TempFolder folder;
  folder.Write("sub/ids.h",
               "#ifndef IDS_H\n#define IDS_H\n#define ID_A 5 /* five */\n"
               "#ifndef RC_INVOKED\n#include <stdio.h>\nint not_for_rc;\n#endif\n"
               "#ifdef RC_INVOKED\n#define ID_B 6\n#else\n#define ID_B 99\n#endif\n#endif\n");
  // ids.h is included a second time through this header, where its guard must leave it empty. ID_C
  // is then 5 | 6 = 7.
  folder.Write("sub/more.h", "#include \"ids.h\"\n#define ID_C (ID_A | ID_B) // 7\n");
  std::string script = folder.Write("sub/script.rc",
                                    "#include <os2.h>\n"
                                    "#include \"ids.h\"\n"
                                    "#include \"more.h\"\n"
                                    "/* a comment\n"
                                    "   over lines */\n"
                                    "DLGTEMPLATE ID_A BEGIN DIALOG \"t\", ID_B, 0, 0, 1, 1 BEGIN\n"
                                    "  CONTROL \"c\", ID_C, 0, 0, 1, 1, WC_BUTTON // the button\n"
                                    "END END\n");
  qrc::Script compiled = qrc::ReadScript(script);
  ASSERT_EQ(compiled.dialogs.size(), 1u);
  EXPECT_EQ(compiled.dialogs[0].id, 5u);
  EXPECT_EQ(compiled.dialogs[0].items[0].id, 6);
  EXPECT_EQ(compiled.dialogs[0].items[1].id, 7);
}

// Every style, class and command id the platform's headers define must be
// known to the compiler, so that a script can use it.
TEST(CompilerBuiltinNames, CoverThePlatformHeaders) {
  const std::vector<std::string> prefixes = {"WS_", "FS_", "FCF_", "ES_", "BS_",
                                             "SS_", "DT_", "WC_",  "DID_"};
  std::set<std::string> declared;
  for (const char* header : {"windows.h", "dialogs.h"}) {
    std::ifstream in(std::string(QRC_PLATFORM_HEADERS) + "/" + header);
    ASSERT_TRUE(in) << header;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string directive, name;
      // Lines with fewer than two words, and those whose first word is not #define, declare
      // nothing of interest.
      if (!(words >> directive >> name) || directive != "#define") continue;
      for (const std::string& prefix : prefixes)
        if (name.starts_with(prefix)) declared.insert(name);
    }
  }
  // Proves that the scan found names at all; with an empty set the loop below would pass without
  // checking anything.
  EXPECT_TRUE(declared.count("WS_VISIBLE") && declared.count("WC_BUTTON"));
  for (const std::string& name : declared)
    EXPECT_TRUE(qrc::LookUpBuiltin(name).has_value()) << name << " is unknown to the compiler";
  // A class name carries 0xffff in its high half and the class number in its low half, here 1 and
  // 6, the numbers seen in the compiled items above.
  EXPECT_EQ(qrc::LookUpBuiltin("WC_FRAME"), 0xffff0001u);
  EXPECT_EQ(qrc::LookUpBuiltin("WC_ENTRYFIELD"), 0xffff0006u);
  EXPECT_FALSE(qrc::LookUpBuiltin("WS_NOSUCHSTYLE").has_value());
}

TEST(CompilerWriter, QuotesEveryByteSafely) {
  EXPECT_EQ(qrc::QuoteCpp(""), "\"\"");
  EXPECT_EQ(qrc::QuoteCpp("~Run"), "\"~Run\"");
  EXPECT_EQ(qrc::QuoteCpp("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // An escaped byte followed by a digit must not swallow the digit.
  EXPECT_EQ(qrc::QuoteCpp("\x01"
                          "7"),
            "\"\\0017\"");
  // Bytes outside plain text become three octal digits: newline is 012 and 0x81 is 201. An octal
  // escape ends after three digits, which keeps a following digit apart. The question mark is
  // escaped too, so it cannot form a trigraph.
  EXPECT_EQ(qrc::QuoteCpp("\n\x81?"), "\"\\012\\201\\077\"");
}

TEST(CompilerWriter, WritesTheTableOfDialogs) {
  TempFolder folder;
  std::string text =
      qrc::WriteResources(Compile(folder, OneControl("\"x\"", "-1", "0x10")), "script.rc");
  // The row reads class, text, id, x, y, cx, cy, style and frame flags. The id -1 is written as
  // 65535.
  EXPECT_NE(text.find("{3, \"x\", 65535, 1, 2, 3, 4, 0x00000010u, 0x00000000u}"), std::string::npos)
      << text;
  // The count of 2 is the frame plus the one button.
  EXPECT_NE(text.find("{7, 437, 65535, kDialog7Items, 2}"), std::string::npos) << text;
  EXPECT_NE(text.find("platform::resources::kProgramResources = {kDialogs, 1}"), std::string::npos)
      << text;

  // With no dialogs there is no array to point to, so the table must be a null pointer with a
  // count of 0.
  std::string empty = qrc::WriteResources(qrc::Script{}, "empty.rc");
  EXPECT_NE(empty.find("platform::resources::kProgramResources = {nullptr, 0}"), std::string::npos)
      << empty;
}

}  // namespace
