// What the controls and the frame draw, as painter calls: each made with
// the ordinary window calls, put in a state, and painted once with a
// recording painter. Cases in cells (a 1 x 1 character box) and in pixels
// (a 7 x 16 box) show that places come from the painter, not from cells.
#include <gtest/gtest.h>
#include <os2.h>

#include <string>
#include <vector>

#include "display/cell_painter.h"
#include "headless_session.h"
#include "pm/frame_window.h"
#include "pm/window_manager.h"
#include "testing/recording_painter.h"

namespace {

using platform::display::Size;
using platform::testing::RecordingPainter;
namespace pm = platform::pm;

enum class State { Plain, Focused, Checked, FocusedChecked, CaretAtEnd, FocusedCaretAtEnd };

struct ControlCase {
  const char* name;
  PCSZ windowClass;
  const char* text;
  ULONG style;
  State state;
  Size window;    // the painter's size
  Size charBox;   // the painter's character box
  int markWidth;  // what Mark returns; -1: the painter's own
  std::vector<std::string> want;
};

class ControlPainting : public ::testing::TestWithParam<ControlCase> {
 protected:
  void SetUp() override {
    pm::FrameWindowArgs args;
    args.title = "Sample";
    args.frameFlags = FCF_TITLEBAR;
    args.clientCx = 60;
    args.clientCy = 12;
    frame = pm::CreateFrameWindow(args).frame;
    ASSERT_NE(frame, NULLHANDLE);
  }
  headless::Session session;
  HWND frame = NULLHANDLE;
};

bool Focused(State s) {
  return s == State::Focused || s == State::FocusedChecked || s == State::FocusedCaretAtEnd;
}

TEST_P(ControlPainting, DrawsThroughThePainter) {
  const ControlCase& c = GetParam();
  HWND hwnd = WinCreateWindow(frame, c.windowClass, c.text, WS_VISIBLE | c.style, 1, 1, 20, 1,
                              frame, HWND_TOP, 100, nullptr, nullptr);
  ASSERT_NE(hwnd, NULLHANDLE);
  if (c.state == State::Checked || c.state == State::FocusedChecked)
    WinSendMsg(hwnd, BM_SETCHECK, MPFROMSHORT(1), nullptr);
  if (c.state == State::CaretAtEnd || c.state == State::FocusedCaretAtEnd)
    WinSendMsg(hwnd, WM_CHAR, MPFROM2SHORT(KC_VIRTUALKEY, 0), MPFROM2SHORT(0, VK_END));
  if (Focused(c.state)) WinSetFocus(HWND_DESKTOP, hwnd);
  RecordingPainter painter(c.window, c.charBox);
  painter.SetMarkWidth(c.markWidth);
  WinSendMsg(hwnd, WM_PAINT, MPFROMP(static_cast<platform::display::Painter*>(&painter)), nullptr);
  EXPECT_EQ(painter.Take(), c.want);
}

constexpr Size kCell{1, 1};
constexpr Size kPixel{7, 16};

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlPainting,
    ::testing::Values(
        ControlCase{"PushButton",
                    WC_BUTTON,
                    "~Run",
                    BS_PUSHBUTTON,
                    State::Plain,
                    {12, 1},
                    kCell,
                    -1,
                    {R"(PushButton 0,0 12x1 "~Run" Button)"}},
        ControlCase{"PushButtonFocused",
                    WC_BUTTON,
                    "~Run",
                    BS_PUSHBUTTON,
                    State::Focused,
                    {12, 1},
                    kCell,
                    -1,
                    {R"(PushButton 0,0 12x1 "~Run" ButtonFocused focused)"}},
        ControlCase{"PushButtonDefault",
                    WC_BUTTON,
                    "~Run",
                    BS_PUSHBUTTON | BS_DEFAULT,
                    State::Plain,
                    {12, 1},
                    kCell,
                    -1,
                    {R"(PushButton 0,0 12x1 "~Run" Button default)"}},
        ControlCase{"AutoRadioOn",
                    WC_BUTTON,
                    "~First",
                    BS_AUTORADIOBUTTON,
                    State::Checked,
                    {12, 1},
                    kCell,
                    -1,
                    {"Mark 0,0 Radio on Button", R"(Text 4,0 "~First" Button mnemonics)"}},
        ControlCase{"AutoRadioOff",
                    WC_BUTTON,
                    "~First",
                    BS_AUTORADIOBUTTON,
                    State::Plain,
                    {12, 1},
                    kCell,
                    -1,
                    {"Mark 0,0 Radio off Button", R"(Text 4,0 "~First" Button mnemonics)"}},
        ControlCase{"CheckBoxFocusedAndChecked",
                    WC_BUTTON,
                    "~Keep",
                    BS_AUTOCHECKBOX,
                    State::FocusedChecked,
                    {12, 1},
                    kCell,
                    -1,
                    {"Mark 0,0 Check on ButtonFocused",
                     R"(Text 4,0 "~Keep" ButtonFocused mnemonics)", "FocusEmphasis 3,0 6x1"}},
        ControlCase{"GroupBoxWithTitle",
                    WC_STATIC,
                    "Choice",
                    SS_GROUPBOX,
                    State::Plain,
                    {20, 5},
                    kCell,
                    -1,
                    {"Border 0,0 20x5 Etched Border", R"(Text 1,0 " Choice " Window mnemonics)"}},
        ControlCase{"StaticTextWrapped",
                    WC_STATIC,
                    "one two three four",
                    SS_TEXT | DT_WORDBREAK,
                    State::Plain,
                    {9, 3},
                    kCell,
                    -1,
                    {R"(Text 0,0 "one two" Window)", R"(Text 0,1 "three" Window)",
                     R"(Text 0,2 "four" Window)"}},
        ControlCase{
            "EntryField",
            WC_ENTRYFIELD,
            "hello",
            ES_MARGIN,
            State::Plain,
            {10, 1},
            kCell,
            -1,
            {"Fill 0,0 10x1 Field", "Border 0,0 10x1 Sunken Field", R"(Text 0,0 "hello" Field)"}},
        ControlCase{"EntryFieldFocused",
                    WC_ENTRYFIELD,
                    "hello",
                    ES_MARGIN,
                    State::FocusedCaretAtEnd,
                    {10, 1},
                    kCell,
                    -1,
                    {"Fill 0,0 10x1 FieldFocused", "Border 0,0 10x1 Sunken FieldFocused",
                     R"(Text 0,0 "hello" FieldFocused)", "Caret 5,0"}},
        // In pixels: the group box's border half a box down, its title one
        // box in; wrapped lines measured and stacked by the box (as columns
        // the whole text would fit in 63); the radio button's text after
        // the mark's own width; the field's text half a box in, centred on
        // its height, scrolled so that the caret at the end shows.
        ControlCase{"GroupBoxInPixels",
                    WC_STATIC,
                    "Choice",
                    SS_GROUPBOX,
                    State::Plain,
                    {140, 80},
                    kPixel,
                    -1,
                    {"Border 0,8 140x72 Etched Border", R"(Text 7,0 " Choice " Window mnemonics)"}},
        ControlCase{"StaticTextWrappedInPixels",
                    WC_STATIC,
                    "one two three four",
                    SS_TEXT | DT_WORDBREAK,
                    State::Plain,
                    {63, 48},
                    kPixel,
                    -1,
                    {R"(Text 0,0 "one two" Window)", R"(Text 0,16 "three" Window)",
                     R"(Text 0,32 "four" Window)"}},
        ControlCase{"AutoRadioInPixels",
                    WC_BUTTON,
                    "~First",
                    BS_AUTORADIOBUTTON,
                    State::Plain,
                    {100, 16},
                    kPixel,
                    20,
                    {"Mark 0,0 Radio off Button", R"(Text 20,0 "~First" Button mnemonics)"}},
        ControlCase{"EntryFieldScrolledInPixels",
                    WC_ENTRYFIELD,
                    "abcdefghijkl",
                    ES_MARGIN,
                    State::FocusedCaretAtEnd,
                    {70, 20},
                    kPixel,
                    -1,
                    {"Fill 0,0 70x20 FieldFocused", "Border 0,0 70x20 Sunken FieldFocused",
                     R"(Text 3,2 "defghijkl" FieldFocused)", "Caret 66,2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A focused entry field draws its text in runs: before the selection, the
// selection in its own look, after it, each from where the one before
// ended; the caret stays at its end of the selection. Without the focus
// the selection is not shown.
TEST(EntryFieldSelectionPainting, DrawsTheSelectedRunInItsOwnLook) {
  headless::Session session;
  pm::FrameWindowArgs args;
  args.title = "Sample";
  args.frameFlags = FCF_TITLEBAR;
  args.clientCx = 60;
  args.clientCy = 12;
  HWND frame = pm::CreateFrameWindow(args).frame;
  ASSERT_NE(frame, NULLHANDLE);
  struct Case {
    const char* name;
    const char* text;
    SHORT first, last;  // the selection in characters; the caret at `last`
    bool focused;
    Size window;
    Size charBox;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"in the middle",
       "hello",
       1,
       3,
       true,
       {10, 1},
       kCell,
       {"Fill 0,0 10x1 FieldFocused", "Border 0,0 10x1 Sunken FieldFocused",
        R"(Text 0,0 "h" FieldFocused)", R"(Text 1,0 "el" Selection)",
        R"(Text 3,0 "lo" FieldFocused)", "Caret 3,0"}},
      {"from the start, the caret before it",
       "hello",
       2,
       0,
       true,
       {10, 1},
       kCell,
       {"Fill 0,0 10x1 FieldFocused", "Border 0,0 10x1 Sunken FieldFocused",
        R"(Text 0,0 "he" Selection)", R"(Text 2,0 "llo" FieldFocused)", "Caret 0,0"}},
      {"to the end",
       "hello",
       3,
       5,
       true,
       {10, 1},
       kCell,
       {"Fill 0,0 10x1 FieldFocused", "Border 0,0 10x1 Sunken FieldFocused",
        R"(Text 0,0 "hel" FieldFocused)", R"(Text 3,0 "lo" Selection)", "Caret 5,0"}},
      // Counted in characters, cut at their bytes.
      {"characters of several bytes",
       "aé€b",
       1,
       3,
       true,
       {10, 1},
       kCell,
       {"Fill 0,0 10x1 FieldFocused", "Border 0,0 10x1 Sunken FieldFocused",
        R"(Text 0,0 "a" FieldFocused)", R"(Text 1,0 "é€" Selection)",
        R"(Text 3,0 "b" FieldFocused)", "Caret 3,0"}},
      {"without the focus",
       "hello",
       1,
       3,
       false,
       {10, 1},
       kCell,
       {"Fill 0,0 10x1 Field", "Border 0,0 10x1 Sunken Field", R"(Text 0,0 "hello" Field)"}},
      // Scrolled so that the caret at the end shows: the selection starts
      // in view, after two characters of 7 pixels each.
      {"scrolled, in pixels",
       "abcdefghijkl",
       5,
       12,
       true,
       {70, 20},
       kPixel,
       {"Fill 0,0 70x20 FieldFocused", "Border 0,0 70x20 Sunken FieldFocused",
        R"(Text 3,2 "de" FieldFocused)", R"(Text 17,2 "fghijkl" Selection)", "Caret 66,2"}},
      // The part of the selection scrolled out of view is not drawn.
      {"scrolled past its start, in pixels",
       "abcdefghijkl",
       1,
       12,
       true,
       {70, 20},
       kPixel,
       {"Fill 0,0 70x20 FieldFocused", "Border 0,0 70x20 Sunken FieldFocused",
        R"(Text 3,2 "defghijkl" Selection)", "Caret 66,2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND hwnd = WinCreateWindow(frame, WC_ENTRYFIELD, c.text, WS_VISIBLE | ES_MARGIN, 1, 1, 20, 1,
                                frame, HWND_TOP, 100, nullptr, nullptr);
    ASSERT_NE(hwnd, NULLHANDLE);
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(c.first, c.last), nullptr);
    WinSetFocus(HWND_DESKTOP, c.focused ? hwnd : frame);
    RecordingPainter painter(c.window, c.charBox);
    WinSendMsg(hwnd, WM_PAINT, MPFROMP(static_cast<platform::display::Painter*>(&painter)),
               nullptr);
    EXPECT_EQ(painter.Take(), c.want);
    WinDestroyWindow(hwnd);
  }
}

// The frame draws the window's decoration: active or not, with the title
// bar that FCF_TITLEBAR asks for.
TEST(FramePainting, DrawsTheWindowFrameWithItsTitleBarAndActivity) {
  headless::Session session;
  auto make = [](ULONG frameFlags) {
    pm::FrameWindowArgs args;
    args.title = "Sample";
    args.frameFlags = frameFlags;
    args.clientCx = 20;
    args.clientCy = 4;
    return pm::CreateFrameWindow(args).frame;
  };
  HWND titled = make(FCF_TITLEBAR);
  HWND bare = make(0);
  HWND other = make(FCF_TITLEBAR);
  struct Case {
    const char* name;
    HWND frame;
    HWND active;
    std::string want;
  };
  const Case cases[] = {
      {"active", titled, titled, R"(WindowFrame 0,0 22x6 "Sample" active titleBar)"},
      {"inactive", titled, other, R"(WindowFrame 0,0 22x6 "Sample" inactive titleBar)"},
      {"no title bar, active", bare, bare, R"(WindowFrame 0,0 22x6 "Sample" active)"},
      {"no title bar, inactive", bare, other, R"(WindowFrame 0,0 22x6 "Sample" inactive)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pm::Activate(c.active);
    RecordingPainter painter({22, 6});
    WinSendMsg(c.frame, WM_PAINT, MPFROMP(static_cast<platform::display::Painter*>(&painter)),
               nullptr);
    EXPECT_EQ(painter.Take(), std::vector<std::string>{c.want});
  }
}

}  // namespace
