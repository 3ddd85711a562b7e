// The Environment Variables list: how texts split into items, and the bytes
// of the environment blocks built from them. Every text lives in a heap
// buffer of exactly its length plus one, so that AddressSanitizer reports any
// read behind the text's NUL.

#include "envlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A writable copy of a text in a buffer exactly as large as the text.
class ExactText {
 public:
  explicit ExactText(const std::string& text)
      : length_(text.size()), buffer_(new char[text.size() + 1]) {
    std::memcpy(buffer_.get(), text.c_str(), text.size() + 1);
  }
  PSZ get() { return buffer_.get(); }
  size_t length() const { return length_; }

 private:
  size_t length_;
  std::unique_ptr<char[]> buffer_;
};

// Splits the text and returns its items. Every item must lie inside the text,
// behind the one before it; once the splitter has said no, it keeps saying no.
std::vector<std::string> Split(const std::string& text, const char* delimiters = ",") {
  ExactText buffer(text);
  std::string delimiterSet(delimiters);
  std::vector<std::string> items;
  PSZ pszText = buffer.get();
  PSZ pszEnd = pszText + buffer.length();
  PSZ pszLowest = pszText;
  PSZ pszItem = NextEnvironmentItem(pszText, delimiterSet.data());
  // A text of n characters holds at most n + 1 items; more would be a loop.
  while (pszItem != NULL && items.size() <= buffer.length() + 1) {
    EXPECT_GE(pszItem, pszLowest) << "item out of order in [" << text << "]";
    EXPECT_LE(pszItem, pszEnd) << "item outside the text [" << text << "]";
    items.emplace_back(pszItem);
    pszLowest = pszItem + items.back().size() + 1;
    pszItem = NextEnvironmentItem(NULL, delimiterSet.data());
  }
  EXPECT_EQ(pszItem, nullptr) << "splitter does not end on [" << text << "]";
  EXPECT_EQ(NextEnvironmentItem(NULL, delimiterSet.data()), nullptr);
  EXPECT_EQ(NextEnvironmentItem(NULL, delimiterSet.data()), nullptr);
  return items;
}

struct SplitCase {
  std::string text;
  std::vector<std::string> items;
  const char* delimiters = ",";
};

std::ostream& operator<<(std::ostream& os, const SplitCase& c) {
  os << "[" << c.text.substr(0, 40) << (c.text.size() > 40 ? "..." : "") << "] ->";
  for (const std::string& item : c.items) os << " [" << item.substr(0, 40) << "]";
  return os;
}

class EnvironmentSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(EnvironmentSplit, GivesTheItemsInOrder) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(Split(c.text, c.delimiters), c.items);
}

// The syntax as users type it, well-formed and not.
INSTANTIATE_TEST_SUITE_P(
    TypedTexts, EnvironmentSplit,
    testing::Values(SplitCase{"A=1,B=2", {"A=1", "B=2"}},
                    SplitCase{"A = 1, B=2", {"A = 1", " B=2"}}, SplitCase{"A=1,", {"A=1"}},
                    SplitCase{"A=1,,B=2", {"A=1", "", "B=2"}}, SplitCase{",A=1", {"", "A=1"}},
                    SplitCase{",", {""}}, SplitCase{"\"A=1,2\",B=3", {"A=1,2", "B=3"}},
                    SplitCase{"\"A=1,2\"", {"A=1,2"}},
                    SplitCase{"X=1,\"Y=2\",\"Z=3\"", {"X=1", "Y=2", "Z=3"}},
                    SplitCase{"\"A=x\"\"y\",B", {"A=x\"y", "B"}},
                    SplitCase{"\"A=x\"\"\"\"y\",B", {"A=x\"y", "B"}},
                    SplitCase{"\"A=,\"\"x\"\"\",C=3", {"A=,\"x\"", "C=3"}},
                    SplitCase{"\"a,b", {"a,b"}}, SplitCase{"\"A\"\",B", {"A\",B"}},
                    SplitCase{"\"A\"\"\",B", {"A\"", "B"}}, SplitCase{"\"", {""}},
                    SplitCase{"\"\"", {"\""}}, SplitCase{"\"\"\"\"", {"\""}},
                    SplitCase{"\"\"A,B", {"\"A", "B"}}, SplitCase{"A=\"\"", {"A=\""}},
                    SplitCase{"A=\"\"\"\"", {"A=\""}}, SplitCase{"A=\"x,y\"", {"A=\"x", "y\""}},
                    SplitCase{"\"a\"b", {"a"}}, SplitCase{"\"a b\"c,d", {"a b", "", "d"}}));

// Quotes at the very end of the text, where a scan could run past its NUL.
INSTANTIATE_TEST_SUITE_P(
    QuotesAtTheEnd, EnvironmentSplit,
    testing::Values(SplitCase{"\"a\"", {"a"}}, SplitCase{"\"a\",", {"a"}},
                    SplitCase{"\"a\",\"", {"a", ""}}, SplitCase{"A,\"", {"A", ""}},
                    SplitCase{"A,\"\"", {"A", "\""}}, SplitCase{"\"a\"\"", {"a\""}},
                    SplitCase{"\"a\"\"\"", {"a\""}}, SplitCase{"\"a\"x", {"a"}},
                    SplitCase{"\"a\"xy", {"a", "y"}}, SplitCase{"\"a\"\"b\"\"\"", {"a\"b\""}},
                    SplitCase{"\"\",\"", {"\"", ""}}, SplitCase{"\"\"\"", {"\""}},
                    SplitCase{"\"\"\"a\",b", {"\"a\"", "b"}},
                    SplitCase{"\"a\"\",\"\"b\"", {"a\",\"b"}}, SplitCase{",,", {"", ""}},
                    SplitCase{"a\"\"\"\"\"\"b", {"a\"b"}}));

// Long runs of quotes and the longest text the dialog accepts.
INSTANTIATE_TEST_SUITE_P(
    LongTexts, EnvironmentSplit,
    testing::Values(SplitCase{std::string(500, 'x'), {std::string(500, 'x')}},
                    SplitCase{std::string(500, '"'), {"\""}},
                    SplitCase{std::string(499, '"'), {"\""}},
                    SplitCase{"\"a" + std::string(498, '"'), {"a\""}},
                    SplitCase{"\"a" + std::string(497, '"'), {"a\""}},
                    SplitCase{"\"a" + std::string(495, '"') + ",b", {"a\"", "b"}},
                    SplitCase{"\"a" + std::string(496, '"') + ",b", {"a\",b"}},
                    SplitCase{std::string(500, ','), std::vector<std::string>(500, "")},
                    SplitCase{"A=" + std::string(497, 'v') + ",", {"A=" + std::string(497, 'v')}}));

// The splitter ends unquoted items at any character of the set it is given.
INSTANTIATE_TEST_SUITE_P(DelimiterSets, EnvironmentSplit,
                         testing::Values(SplitCase{"A=1;B=2,C=3", {"A=1", "B=2", "C=3"}, ";,"},
                                         SplitCase{"A=1,B=2", {"A=1,B=2"}, ";"},
                                         SplitCase{"\"a;b\";c", {"a;b", "c"}, ";"},
                                         SplitCase{"A=1,B=2", {"A=1,B=2"}, ""}));

TEST(EnvironmentSplitInPlace, ItemsAreTheTextCutAtCommasAndClosingQuotes) {
  ExactText text("\"A=1,2\",B=3");
  static CHAR szComma[] = ",";
  PSZ pszFirst = NextEnvironmentItem(text.get(), szComma);
  PSZ pszSecond = NextEnvironmentItem(NULL, szComma);
  EXPECT_EQ(pszFirst, text.get() + 1);
  EXPECT_EQ(pszSecond, text.get() + 8);
  EXPECT_EQ(NextEnvironmentItem(NULL, szComma), nullptr);
  const char expected[] = "\"A=1,2\0,B=3";
  EXPECT_EQ(std::string(text.get(), text.length() + 1), std::string(expected, sizeof expected));
}

TEST(EnvironmentSplitInPlace, SecondTextAbandonsTheFirst) {
  static CHAR szComma[] = ",";
  ExactText first("A=1,B=2,C=3");
  ExactText second("X=1,\"Y=2\"");
  ASSERT_STREQ(NextEnvironmentItem(first.get(), szComma), "A=1");
  EXPECT_STREQ(NextEnvironmentItem(second.get(), szComma), "X=1");
  EXPECT_STREQ(NextEnvironmentItem(NULL, szComma), "Y=2");
  EXPECT_EQ(NextEnvironmentItem(NULL, szComma), nullptr);
  // What was left of the first text is never touched again.
  EXPECT_STREQ(first.get() + 4, "B=2,C=3");
}

TEST(EnvironmentSplitState, NoTextGivenYetGivesNoItem) {
  // A fresh process, so that no earlier split has left its state behind.
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  EXPECT_EXIT(
      {
        static CHAR szComma[] = ",";
        std::exit(NextEnvironmentItem(NULL, szComma) == NULL ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// ---------------------------------------------------------------- blocks

constexpr unsigned char kMarker = 0xA5;
constexpr size_t kGuard = 32;

// A block with guard bytes behind it, all filled with a marker before the
// build, so that stray writes and bytes not zeroed show up.
class EnvironmentBlock : public testing::Test {
 protected:
  EnvironmentBlock() { std::fill(memory_.begin(), memory_.end(), static_cast<char>(kMarker)); }

  PCHAR block() { return memory_.data(); }
  std::string bytes(size_t from, size_t to) const {
    return std::string(memory_.data() + from, memory_.data() + to);
  }
  bool AllBytes(size_t from, size_t to, unsigned char value) const {
    return std::all_of(memory_.begin() + from, memory_.begin() + to,
                       [value](char c) { return static_cast<unsigned char>(c) == value; });
  }
  void ExpectGuardIntact() const {
    EXPECT_TRUE(AllBytes(CCH_ENVBLOCK, CCH_ENVBLOCK + kGuard, kMarker))
        << "written behind the block";
  }
  // The environment as a started program reads it: strings up to the first
  // empty one.
  std::vector<std::string> Seen() const {
    std::vector<std::string> strings;
    size_t at = 0;
    while (at < CCH_ENVBLOCK && memory_[at] != '\0') {
      strings.emplace_back(memory_.data() + at);
      at += strings.back().size() + 1;
    }
    return strings;
  }

 private:
  std::array<char, CCH_ENVBLOCK + kGuard> memory_;
};

struct BlockCase {
  std::string text;
  std::string used;  // the bytes from the block's start, NULs included
  std::vector<std::string> seen;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c) {
  return os << "[" << c.text.substr(0, 40) << (c.text.size() > 40 ? "..." : "") << "]";
}

class EnvironmentBlockBuild : public EnvironmentBlock,
                              public testing::WithParamInterface<BlockCase> {};

TEST_P(EnvironmentBlockBuild, HoldsTheItemsThenZeros) {
  const BlockCase& c = GetParam();
  ExactText text(c.text);
  PBYTE pbResult = BuildEnvironmentBlock(text.get(), block());
  ASSERT_EQ(pbResult, reinterpret_cast<PBYTE>(block()));
  EXPECT_EQ(bytes(0, c.used.size()), c.used);
  EXPECT_TRUE(AllBytes(c.used.size(), CCH_ENVBLOCK, 0)) << "not zero behind the last item";
  EXPECT_EQ(Seen(), c.seen);
  ExpectGuardIntact();
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Texts, EnvironmentBlockBuild,
    testing::Values(
        BlockCase{"A=1,B=2", "A=1\0B=2\0"s, {"A=1", "B=2"}},
        BlockCase{"A=1,,B=2", "A=1\0\0B=2\0"s, {"A=1"}}, BlockCase{",A=1", "\0A=1\0"s, {}},
        BlockCase{",", "\0"s, {}}, BlockCase{"\"", "\0"s, {}},
        BlockCase{"\"A=1,2\",B=3", "A=1,2\0B=3\0"s, {"A=1,2", "B=3"}},
        BlockCase{"\"A=x\"\"\"\"y\",B", "A=x\"y\0B\0"s, {"A=x\"y", "B"}},
        BlockCase{"\"a b\"c,d", "a b\0\0d\0"s, {"a b"}},
        BlockCase{"A = 1, B=2", "A = 1\0 B=2\0"s, {"A = 1", " B=2"}},
        // The longest text: 501 bytes used, the last 99 zero.
        BlockCase{std::string(500, 'x'), std::string(500, 'x') + "\0"s, {std::string(500, 'x')}},
        BlockCase{std::string(500, ','), std::string(500, '\0'), {}}));

TEST_F(EnvironmentBlock, NoTextLeavesTheBlockUntouched) {
  EXPECT_EQ(BuildEnvironmentBlock(NULL, block()), nullptr);
  EXPECT_TRUE(AllBytes(0, CCH_ENVBLOCK + kGuard, kMarker));

  ExactText empty("");
  EXPECT_EQ(BuildEnvironmentBlock(empty.get(), block()), nullptr);
  EXPECT_TRUE(AllBytes(0, CCH_ENVBLOCK + kGuard, kMarker));
}

TEST_F(EnvironmentBlock, LeavesTheSplitterFinished) {
  ExactText text("A=1,B=2,C=3");
  static CHAR szComma[] = ",";
  ASSERT_NE(BuildEnvironmentBlock(text.get(), block()), nullptr);
  EXPECT_EQ(NextEnvironmentItem(NULL, szComma), nullptr);
}

// Texts longer than any the dialog lets through: the block is never written
// behind its end and still ends in an empty string; the items that fit stay,
// in order, and the first that does not fit ends the list.
struct OverlongCase {
  std::string text;
  std::string used;
};

class EnvironmentBlockOverlong : public EnvironmentBlock,
                                 public testing::WithParamInterface<OverlongCase> {};

TEST_P(EnvironmentBlockOverlong, StaysInsideTheBlock) {
  const OverlongCase& c = GetParam();
  ExactText text(c.text);
  static CHAR szComma[] = ",";
  ASSERT_EQ(BuildEnvironmentBlock(text.get(), block()), reinterpret_cast<PBYTE>(block()));
  EXPECT_EQ(bytes(0, c.used.size()), c.used);
  EXPECT_TRUE(AllBytes(c.used.size(), CCH_ENVBLOCK, 0));
  ExpectGuardIntact();
  EXPECT_EQ(NextEnvironmentItem(NULL, szComma), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EnvironmentBlockOverlong,
    testing::Values(OverlongCase{std::string(598, 'x'), std::string(598, 'x') + "\0"s},
                    OverlongCase{std::string(599, 'x'), ""},
                    OverlongCase{std::string(2000, 'x'), ""},
                    OverlongCase{"A=1," + std::string(700, 'x') + ",B=2", "A=1\0"s},
                    OverlongCase{std::string(300, 'a') + "," + std::string(300, 'b'),
                                 std::string(300, 'a') + "\0"s},
                    OverlongCase{std::string(1000, ','), std::string(599, '\0')}));

}  // namespace
