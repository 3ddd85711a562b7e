// The caret's shape on the real terminal: DECSCUSR only when the shape
// changes and only where the terminal's description has Ss; the way back
// is its Se, else DECSCUSR 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/terminal/cursor_shape.h"

namespace platform::terminal {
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

}  // namespace
}  // namespace platform::terminal
