// What the user reads cannot fall behind the program: every key of the
// platform's key table is named in the manual page's KEYS section, in the
// README's Keys section and in the user's guide's, and every session type
// of the launcher's dialog in the session-type table of all three.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "launcher.h"
#include "os2.h"
#include "pm/desktop_keys.h"
#include "resources/dialog_template.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(QUINTREL_SOURCE_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << relative;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text from the line `heading` up to the next line that starts with
// `nextHeading` (or the end); empty when there is no such heading.
std::string Section(const std::string& text, const std::string& heading,
                    const std::string& nextHeading) {
  size_t at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  at += heading.size() + 2;
  size_t end = text.find("\n" + nextHeading, at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Key names are words joined by "+": "Esc" is not named by "Ctrl+Esc",
// nor "F1" by "F12".
bool KeyNamed(std::string_view text, std::string_view name) {
  auto joins = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+'; };
  for (size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
    bool before = at == 0 || !joins(text[at - 1]);
    size_t after = at + name.size();
    if (before && (after == text.size() || !joins(text[after]))) return true;
  }
  return false;
}

std::string ManualKeys() {
  return Section(ReadSource("packaging/quintrel.1.in"), ".SH KEYS", ".SH ");
}
std::string ReadmeKeys() { return Section(ReadSource("README.md"), "## Keys", "## "); }
std::string GuideKeys() { return Section(ReadSource("docs/guide.md"), "## Keys", "## "); }

TEST(KeyNames, AWholeKeyNameOnly) {
  struct Case {
    std::string_view text, name;
    bool named;
  } cases[] = {
      {"| Ctrl+Esc or F12 |", "F12", true},
      {"| Ctrl+Esc or F12 |", "Ctrl+Esc", true},
      {"| Ctrl+Esc or F12 |", "Esc", false},
      {"| Ctrl+Esc or F12 |", "F1", false},
      {".BR Alt+F5 \", \" Alt+F10", "Alt+F1", false},
      {"Alt+F10", "F10", false},
      {"Shift+Tab", "Tab", false},
      {"Tab, Shift+Tab", "Tab", true},
      {"", "Tab", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyNamed(c.text, c.name), c.named) << c.text << " / " << c.name;
}

TEST(DocumentSections, FoundWhereTheTestsLook) {
  // A heading renamed would leave the checks below nothing to look in.
  EXPECT_FALSE(ManualKeys().empty());
  EXPECT_FALSE(ReadmeKeys().empty());
  EXPECT_FALSE(GuideKeys().empty());
  EXPECT_EQ(ManualKeys().find(".SH"), std::string::npos);
  EXPECT_EQ(ReadmeKeys().find("\n## "), std::string::npos);
}

TEST(KeyTable, EveryKeyIsInTheManualTheReadmeAndTheGuide) {
  std::string manual = ManualKeys();
  std::string readme = ReadmeKeys();
  std::string guide = GuideKeys();
  auto keys = platform::pm::KeyTable();
  ASSERT_FALSE(keys.empty());
  for (const platform::pm::KeyRow& row : keys) {
    EXPECT_TRUE(KeyNamed(manual, row.name))
        << row.name << " (" << row.does << ") is missing from the manual page's KEYS section";
    EXPECT_TRUE(KeyNamed(readme, row.name))
        << row.name << " (" << row.does << ") is missing from the README's Keys section";
    EXPECT_TRUE(KeyNamed(guide, row.name))
        << row.name << " (" << row.does << ") is missing from the guide's Keys section";
  }
}

// The session types as the launcher's dialog offers them: the radio
// buttons that follow the "Type" group box.
std::vector<std::string> SessionTypes() {
  const auto* dialog = platform::resources::FindDialogTemplate(NULLHANDLE, DLG_LAUNCHER);
  std::vector<std::string> types;
  if (dialog == nullptr) return types;
  constexpr ULONG kButton = 3, kStatic = 5;
  for (size_t i = 1; i < dialog->itemCount; ++i) {
    const auto& item = dialog->items[i];
    if (item.classAtom != kStatic || (item.style & SS_GROUPBOX) == 0 ||
        std::string_view(item.text) != "Type")
      continue;
    for (size_t j = i + 1; j < dialog->itemCount && dialog->items[j].classAtom == kButton; ++j)
      types.emplace_back(dialog->items[j].text);
  }
  return types;
}

// A Markdown table of session types: from its header row to the first line
// that is not a row; empty when there is none.
std::string TypeTable(const std::string& text) {
  size_t at = text.find("\n| Type | What it does here |");
  if (at == std::string::npos) return {};
  size_t end = text.find("\n\n", at + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

TEST(SessionTypes, EveryTypeIsInEachSessionTypeTable) {
  std::vector<std::string> types = SessionTypes();
  ASSERT_FALSE(types.empty()) << "the launcher's dialog has no Type group";
  std::string manual = Section(ReadSource("packaging/quintrel.1.in"), ".SH SESSION TYPES", ".SH ");
  ASSERT_FALSE(manual.empty());
  std::string readme = TypeTable(ReadSource("README.md"));
  ASSERT_FALSE(readme.empty()) << "the README has no table of session types";
  std::string guide = TypeTable(ReadSource("docs/guide.md"));
  ASSERT_FALSE(guide.empty()) << "the guide has no table of session types";
  for (const std::string& type : types) {
    EXPECT_NE(manual.find("\\(lq" + type + "\\(rq"), std::string::npos)
        << "\"" << type << "\" is missing from the manual page's SESSION TYPES";
    EXPECT_NE(readme.find("\"" + type + "\""), std::string::npos)
        << "\"" << type << "\" is missing from the README's table of session types";
    EXPECT_NE(guide.find("\"" + type + "\""), std::string::npos)
        << "\"" << type << "\" is missing from the guide's table of session types";
  }
}

}  // namespace
