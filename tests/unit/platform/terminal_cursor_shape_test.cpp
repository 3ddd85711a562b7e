// The caret's shape on the real terminal: DECSCUSR only when the shape
// changes and only where the terminal's description has Ss; the way back
// is its Se, else DECSCUSR 0; after a suspend the last shape once more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/terminal/cursor_shape.h"

namespace platform::display::terminal {
namespace {

constexpr const char* kXtermSs = "\033[%p1%d q";

struct ShapeCase {
  const char* name;
  const char* set;
  const char* reset;
  std::vector<CaretShape> shapes;  // shown one after the other
  std::string sent;                // all that went to the terminal
  bool changed;
  std::string resetBytes;
};

class CursorShapeChanges : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapeChanges, SendOnlyWhatChanges) {
  CursorShapes shapes(GetParam().set, GetParam().reset);
  std::string sent;
  for (CaretShape shape : GetParam().shapes) sent += shapes.Change(shape);
  EXPECT_EQ(sent, GetParam().sent);
  EXPECT_EQ(shapes.Changed(), GetParam().changed);
  EXPECT_EQ(shapes.Reset(), GetParam().resetBytes);
}

const ShapeCase kShapeCases[] = {
    {"the_default_alone_sends_nothing",
     kXtermSs,
     "\033[2 q",
     {CaretShape::Default, CaretShape::Default},
     "",
     false,
     "\033[2 q"},
    {"each_change_once",
     kXtermSs,
     "\033[2 q",
     {CaretShape::SteadyUnderline, CaretShape::SteadyUnderline, CaretShape::BlinkingBar,
      CaretShape::Default, CaretShape::Default, CaretShape::SteadyBlock},
     "\033[4 q\033[5 q\033[0 q\033[2 q",
     true,
     "\033[2 q"},
    {"every_shape_by_its_number",
     kXtermSs,
     nullptr,
     {CaretShape::BlinkingBlock, CaretShape::SteadyBlock, CaretShape::BlinkingUnderline,
      CaretShape::SteadyUnderline, CaretShape::BlinkingBar, CaretShape::SteadyBar},
     "\033[1 q\033[2 q\033[3 q\033[4 q\033[5 q\033[6 q",
     true,
     "\033[0 q"},
    {"without_ss_never_touched",
     nullptr,
     "\033[2 q",
     {CaretShape::SteadyBar, CaretShape::Default},
     "",
     false,
     ""},
};

INSTANTIATE_TEST_SUITE_P(Terminal, CursorShapeChanges, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           return std::string(info.param.name);
                         });

// After the terminal was given back (a suspend) or changed (by a shell
// while the process was stopped), the shape last asked for is sent once
// more; a terminal whose shape was never changed is left alone.
struct AgainCase {
  const char* name;
  const char* set;
  std::vector<CaretShape> shapes;  // shown before the suspend
  std::string again;
};

class CursorShapeAgain : public ::testing::TestWithParam<AgainCase> {};

TEST_P(CursorShapeAgain, SendsTheLastShapeOnceMore) {
  CursorShapes shapes(GetParam().set, "\033[2 q");
  for (CaretShape shape : GetParam().shapes) shapes.Change(shape);
  EXPECT_EQ(shapes.Again(), GetParam().again);
  EXPECT_EQ(shapes.Again(), GetParam().again) << "asking again changed what is shown";
  if (!GetParam().shapes.empty()) {
    EXPECT_EQ(shapes.Change(GetParam().shapes.back()), "") << "the shape shown was forgotten";
  }
}

const AgainCase kAgainCases[] = {
    {"never_changed", kXtermSs, {CaretShape::Default}, ""},
    {"the_last_of_several",
     kXtermSs,
     {CaretShape::SteadyUnderline, CaretShape::BlinkingBar},
     "\033[5 q"},
    {"the_terminals_own_after_a_change",
     kXtermSs,
     {CaretShape::SteadyBar, CaretShape::Default},
     "\033[0 q"},
    {"without_ss", nullptr, {CaretShape::SteadyBar}, ""},
};

INSTANTIATE_TEST_SUITE_P(Terminal, CursorShapeAgain, ::testing::ValuesIn(kAgainCases),
                         [](const ::testing::TestParamInfo<AgainCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace platform::display::terminal
