// Scrolling a session window's view back: Shift+PageUp and Shift+PageDown
// by a page, the wheel by three lines where the program did not ask for
// the mouse; the view holds on to its lines while the program writes on,
// and any key typed to the program brings it back to the bottom. On the
// alternate screen the keys are the program's.
#include <gtest/gtest.h>

#include <string>

#include "session_view_fixture.h"

namespace session_view_test {
namespace {

using platform::display::Key;

// The label that says where the view stands, at the top right.
std::string Label(const std::string& row) {
  size_t at = row.rfind('[');
  return at == std::string::npos ? std::string() : row.substr(at);
}

// The number that the client's row shows (the probe's lines are numbers).
std::string Number(const std::string& row) { return row.substr(0, row.find(' ')); }

class SessionScroll : public SessionView {};

// 300 lines: the screen shows 280..300 and 279 lines are above it.
TEST_F(SessionScroll, ShiftPageUpShowsEarlierLinesUntilAKeyIsTyped) {
  StartProbe(Numbers(300), "300");
  ASSERT_EQ(Number(ClientText(0)), "280");
  ASSERT_EQ(Terminal().ScrollbackLines(), 279);

  struct Step {
    bool up;
    const char* top;    // the number on the view's first row afterwards
    const char* label;  // at its top right
  };
  const Step steps[] = {
      {true, "260", "[20/279]"}, {true, "240", "[40/279]"}, {false, "260", "[20/279]"},
      {false, "280", ""},        {false, "280", ""},  // at the bottom already
  };
  for (const Step& step : steps) {
    Key(step.up ? Key::PageUp : Key::PageDown, true);
    platform::testing::PumpMessages();
    EXPECT_EQ(Number(ClientText(0)), step.top) << Dump();
    EXPECT_EQ(Label(ClientText(0)), step.label);
  }
  for (int i = 0; i < 20; ++i) Key(Key::PageUp, true);
  platform::testing::PumpMessages();
  EXPECT_EQ(Number(ClientText(0)), "1") << "as far as the scrollback reaches";
  EXPECT_EQ(Number(ClientText(20)), "21");
  EXPECT_EQ(Label(ClientText(0)), "[279/279]");
  EXPECT_FALSE(platform::testing::CurrentScreen().caretVisible) << "no cursor while scrolled back";

  Char("x");
  platform::testing::PumpMessages();
  EXPECT_EQ(Number(ClientText(0)), "280") << "a typed key returns to the bottom";
  EXPECT_EQ(Label(ClientText(0)), "");
  EXPECT_TRUE(platform::testing::CurrentScreen().caretVisible);
  EXPECT_EQ(KeysTheProbeRead(), Hex("xq")) << "the view's keys reach the program";
}

// While the view is scrolled back the program's output leaves it where it
// is, also once the scrollback is full and its oldest lines make room;
// the view goes no further back than the scrollback reaches.
TEST_F(SessionScroll, OutputKeepsTheLinesTheViewShows) {
  StartProbe(Numbers(300), "300");
  Key(Key::PageUp, true);
  platform::testing::PumpMessages();
  ASSERT_EQ(Number(ClientText(0)), "260");

  auto write = [&](int from, int to) {
    std::string text;
    for (int n = from; n <= to; ++n) text += "\r\n" + std::to_string(n);
    Terminal().Feed(text.data(), text.size());
    platform::testing::PumpMessages();
  };
  write(301, 305);
  EXPECT_EQ(Number(ClientText(0)), "260") << Dump();
  EXPECT_EQ(Label(ClientText(0)), "[25/284]");

  // Back at the bottom, the view follows the screen.
  Key(Key::PageDown, true);
  Key(Key::PageDown, true);
  platform::testing::PumpMessages();
  write(306, 10500);
  ASSERT_EQ(Terminal().ScrollbackLines(), 10000);
  ASSERT_EQ(Number(ClientText(0)), "10480");

  // The scrollback full: new lines push the oldest out, the view stays.
  Key(Key::PageUp, true);
  platform::testing::PumpMessages();
  ASSERT_EQ(Number(ClientText(0)), "10460");
  write(10501, 10600);
  EXPECT_EQ(Number(ClientText(0)), "10460") << Dump();
  EXPECT_EQ(Label(ClientText(0)), "[120/10000]");

  // Its lines pushed out too: the oldest kept shows.
  write(10601, 30000);
  EXPECT_EQ(Number(ClientText(0)), "19980") << Dump();
  EXPECT_EQ(Label(ClientText(0)), "[10000/10000]");
  Key(Key::PageDown, true);
  platform::testing::PumpMessages();
  EXPECT_EQ(Number(ClientText(0)), "20000");
}

struct WheelCase {
  const char* name;
  const char* screen;  // written before the lines
  bool scrolls;        // else the program gets the wheel
};

class SessionWheel : public SessionView, public testing::WithParamInterface<WheelCase> {};

// The wheel scrolls the view by 3 lines a notch, unless the program asked
// for mouse reports: then it gets the wheel, and the view stays.
TEST_P(SessionWheel, ScrollsTheViewOrReachesTheProgram) {
  StartProbe(std::string(GetParam().screen) + Numbers(300), "300");
  auto [x, y] = OnScreen(4, 2);
  platform::testing::TurnWheel(x, y, -1);
  platform::testing::TurnWheel(x, y, -1);
  platform::testing::PumpMessages();
  EXPECT_EQ(Number(ClientText(0)), GetParam().scrolls ? "274" : "280") << Dump();
  platform::testing::TurnWheel(x, y, 1);
  platform::testing::PumpMessages();
  EXPECT_EQ(Number(ClientText(0)), GetParam().scrolls ? "277" : "280");
  std::string reports = "\x1b[<64;5;3M\x1b[<64;5;3M\x1b[<65;5;3M";
  EXPECT_EQ(KeysTheProbeRead(), Hex(GetParam().scrolls ? "q" : reports + "q"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionWheel,
                         testing::Values(WheelCase{"NoMouseReports", "", true},
                                         WheelCase{"MouseReports", "\\e[?1000h\\e[?1006h", false}),
                         [](const testing::TestParamInfo<WheelCase>& info) {
                           return info.param.name;
                         });

// The alternate screen has no scrollback: Shift+PageUp and Shift+PageDown
// are the program's there (less, vim), as xterm encodes them.
TEST_F(SessionScroll, OnTheAlternateScreenTheKeysAreTheProgramsOwn) {
  StartProbe(Numbers(300) + "\\e[?1049h\\e[Halt", "alt");
  Key(Key::PageUp, true);
  Key(Key::PageDown, true);
  platform::testing::PumpMessages();
  EXPECT_EQ(ClientText(0).substr(0, 3), "alt");
  EXPECT_EQ(KeysTheProbeRead(), Hex("\x1b[5;2~\x1b[6;2~q"));
}

}  // namespace
}  // namespace session_view_test
