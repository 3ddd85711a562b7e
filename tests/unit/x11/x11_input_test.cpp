// Input: the keyboard, the mouse and the desktop's requests, as the user
// and the desktop make them (XTest and client messages).
#include <X11/keysym.h>

#include <clocale>
#include <cstdlib>

#include "display/x11/xlib.h"
#include "x11_fixture.h"

// After Xlib, which it needs.
#include <X11/extensions/XTest.h>

namespace x11_test {
namespace {

using platform::display::Key;
using InputTest = X11Fixture;

struct KeyCase {
  const char* what;
  KeySym sym;
  std::vector<KeySym> modifiers;
  Key key;
  std::string text;
  bool ctrl;
  bool alt;
};

TEST_F(InputTest, KeysArriveAsTheDisplaysKeys) {
  const KeyCase cases[] = {
      {"a letter", XK_a, {}, Key::Char, "a", false, false},
      {"a capital", XK_a, {XK_Shift_L}, Key::Char, "A", false, false},
      {"Tab", XK_Tab, {}, Key::Tab, "", false, false},
      {"Shift+Tab", XK_Tab, {XK_Shift_L}, Key::BackTab, "", false, false},
      {"Return", XK_Return, {}, Key::Enter, "", false, false},
      {"keypad Enter", XK_KP_Enter, {}, Key::Enter, "", false, false},
      {"Escape", XK_Escape, {}, Key::Escape, "", false, false},
      {"Backspace", XK_BackSpace, {}, Key::Backspace, "", false, false},
      {"Delete", XK_Delete, {}, Key::Delete, "", false, false},
      {"Home", XK_Home, {}, Key::Home, "", false, false},
      {"Page Down", XK_Next, {}, Key::PageDown, "", false, false},
      {"Left", XK_Left, {}, Key::Left, "", false, false},
      {"F5", XK_F5, {}, Key::F5, "", false, false},
      {"F12", XK_F12, {}, Key::F12, "", false, false},
      {"Ctrl+letter: the plain letter", XK_c, {XK_Control_L}, Key::Char, "c", true, false},
      {"Ctrl+Space", XK_space, {XK_Control_L}, Key::Char, " ", true, false},
      {"Alt+F4", XK_F4, {XK_Alt_L}, Key::F4, "", false, true},
      {"a digit", XK_7, {}, Key::Char, "7", false, false},
  };
  ShowWindow(5, 0, 0, 200, 100);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    TypeKey(c.sym, c.modifiers);
    ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Key).empty(); }));
    InputEvent key = EventsOf(InputEvent::Kind::Key).front();
    EXPECT_EQ(key.key, c.key);
    EXPECT_EQ(key.text, c.text);
    EXPECT_EQ(key.ctrl, c.ctrl);
    EXPECT_EQ(key.alt, c.alt);
    EXPECT_EQ(key.window, 5u);
  }
}

TEST_F(InputTest, MouseButtonsAndWheelInPixelsOfTheWindow) {
  ShowWindow(3, 100, 50, 200, 100);
  struct ButtonCase {
    unsigned xButton;
    InputEvent::Kind kind;
    int button;
    int wheel;
  };
  for (const ButtonCase& c : {ButtonCase{1, InputEvent::Kind::MouseClick, 1, 0},
                              ButtonCase{3, InputEvent::Kind::MouseClick, 2, 0},
                              ButtonCase{4, InputEvent::Kind::MouseWheel, 1, -1},
                              ButtonCase{5, InputEvent::Kind::MouseWheel, 1, 1}}) {
    SCOPED_TRACE(c.xButton);
    events_.clear();
    ClickAt(100 + 17, 50 + 23, c.xButton);
    ASSERT_TRUE(PumpUntil([&] { return !EventsOf(c.kind).empty(); }));
    InputEvent mouse = EventsOf(c.kind).front();
    EXPECT_EQ(mouse.window, 3u);
    EXPECT_EQ(mouse.x, 17);
    EXPECT_EQ(mouse.y, 23);
    if (c.kind == InputEvent::Kind::MouseClick) {
      EXPECT_EQ(mouse.button, c.button);
      ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::MouseRelease).empty(); }));
      EXPECT_EQ(EventsOf(InputEvent::Kind::MouseRelease).front().button, c.button);
    } else {
      EXPECT_EQ(mouse.wheel, c.wheel);
    }
  }
}

// A drag: the press, the moves (a run of them read at once comes as its
// last one), the release, all in pixels of the window that took the
// press even where the pointer has left it. Without a button held the
// mouse's moves are not read at all.
TEST_F(InputTest, MovesWithAButtonHeldAndOnlyThen) {
  ShowWindow(7, 100, 50, 200, 100);
  int screen = DefaultScreen(probe_);
  struct DragCase {
    unsigned xButton;
    int button;
    int buttons;
  };
  for (const DragCase& c :
       {DragCase{1, 1, InputEvent::kButton1}, DragCase{3, 2, InputEvent::kButton2}}) {
    SCOPED_TRACE(c.xButton);
    XTestFakeMotionEvent(probe_, screen, 110, 60, 0);
    XSync(probe_, False);
    PumpFor(std::chrono::milliseconds(50));
    events_.clear();
    constexpr int kMoves = 40;
    XTestFakeButtonEvent(probe_, c.xButton, True, 0);
    for (int i = 1; i <= kMoves; ++i) XTestFakeMotionEvent(probe_, screen, 110 + i, 60 + i / 2, 0);
    XTestFakeMotionEvent(probe_, screen, 90, 45, 0);  // out of the window
    XTestFakeButtonEvent(probe_, c.xButton, False, 0);
    XSync(probe_, False);
    ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::MouseRelease).empty(); }));

    ASSERT_GE(events_.size(), 3u);
    EXPECT_EQ(events_.front().kind, InputEvent::Kind::MouseClick);
    EXPECT_EQ(events_.front().button, c.button);
    EXPECT_EQ(events_.back().kind, InputEvent::Kind::MouseRelease);
    std::vector<InputEvent> moves = EventsOf(InputEvent::Kind::MouseMove);
    ASSERT_FALSE(moves.empty());
    EXPECT_LT(moves.size(), static_cast<size_t>(kMoves) / 4) << "a run of moves is read as one";
    for (const InputEvent& move : moves) {
      EXPECT_EQ(move.window, 7u);
      EXPECT_EQ(move.buttons, c.buttons);
    }
    EXPECT_EQ(moves.back().x, -10);
    EXPECT_EQ(moves.back().y, -5);
    EXPECT_EQ(events_[events_.size() - 2].kind, InputEvent::Kind::MouseMove)
        << "the last move comes before the release";
  }

  events_.clear();
  for (int i = 0; i < 10; ++i) XTestFakeMotionEvent(probe_, screen, 120 + i, 70, 0);
  XSync(probe_, False);
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(EventsOf(InputEvent::Kind::MouseMove).empty());
}

TEST_F(InputTest, TheDesktopsCloseFocusAndResize) {
  TopLevel window = ShowWindow(4, 0, 0, 200, 100);
  Window xid = Xid(4);

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = xid;
  close.xclient.message_type = XInternAtom(probe_, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(probe_, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(probe_, xid, False, NoEventMask, &close);
  XSync(probe_, False);
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Close).empty(); }));
  EXPECT_EQ(EventsOf(InputEvent::Kind::Close).front().window, 4u);

  // Focus from elsewhere to the window: it becomes the active one.
  events_.clear();
  XSetInputFocus(probe_, DefaultRootWindow(probe_), RevertToParent, CurrentTime);
  XSync(probe_, False);
  XSetInputFocus(probe_, xid, RevertToParent, CurrentTime);
  XSync(probe_, False);
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Activate).empty(); }));
  EXPECT_EQ(EventsOf(InputEvent::Kind::Activate).front().window, 4u);

  // The user (the desktop) gives the window another size.
  events_.clear();
  XResizeWindow(probe_, xid, 321, 123);
  XSync(probe_, False);
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Resize).empty(); }));
  InputEvent resize = EventsOf(InputEvent::Kind::Resize).front();
  EXPECT_EQ(resize.window, 4u);
  EXPECT_EQ(resize.cx, 321);
  EXPECT_EQ(resize.cy, 123);
  // Painting after it fills the new size.
  display_->PaintTopLevel(4, [](platform::display::Painter& p) {
    EXPECT_EQ(p.Width(), 321);
    EXPECT_EQ(p.Height(), 123);
  });
}

// The input method opens at the first key, and that key already goes
// through it: a dead key typed first composes with the next one. The
// display reads its locale when it opens, so this one runs in UTF-8.
class DeadKeyTest : public X11Fixture {
 protected:
  void SetUp() override {
    const char* before = std::getenv("LC_ALL");
    if (before) saved_ = before;
    hadLocale_ = before != nullptr;
    setenv("LC_ALL", "C.UTF-8", 1);
    X11Fixture::SetUp();
  }
  void TearDown() override {
    X11Fixture::TearDown();
    if (hadLocale_) {
      setenv("LC_ALL", saved_.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    std::setlocale(LC_CTYPE, "");
  }
  // Gives a free key code the dead acute accent (no keymap has one on a
  // bare server).
  void MapDeadAcute() {
    int first = 0, last = 0, perCode = 0;
    XDisplayKeycodes(probe_, &first, &last);
    KeySym* map =
        XGetKeyboardMapping(probe_, static_cast<KeyCode>(first), last - first + 1, &perCode);
    int free = 0;
    for (int code = last; code >= first && free == 0; --code) {
      bool empty = true;
      for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == 0;
      if (empty) free = code;
    }
    XFree(map);
    ASSERT_NE(free, 0);
    KeySym dead = XK_dead_acute;
    XChangeKeyboardMapping(probe_, free, 1, &dead, 1);
    XSync(probe_, False);
  }

 private:
  std::string saved_;
  bool hadLocale_ = false;
};

TEST_F(DeadKeyTest, AFirstDeadKeyComposesWithTheNext) {
  MapDeadAcute();
  ShowWindow(6, 0, 0, 200, 100);
  PumpFor(std::chrono::milliseconds(100));  // the new keymap is read
  events_.clear();
  TypeKey(XK_dead_acute);
  TypeKey(XK_e);
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Key).empty(); }));
  PumpFor(std::chrono::milliseconds(100));
  std::vector<InputEvent> keys = EventsOf(InputEvent::Kind::Key);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys.front().key, Key::Char);
  EXPECT_EQ(keys.front().text, "\xc3\xa9");  // e with acute
  EXPECT_EQ(keys.front().window, 6u);
}

}  // namespace
}  // namespace x11_test
