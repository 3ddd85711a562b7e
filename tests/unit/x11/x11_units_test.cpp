// The display's parts that need no server: the desktop's identity, key
// translation, paste pieces, the palette, the error line.
#include <X11/keysym.h>

#include "display/x11/desktop_identity.h"
#include "display/x11/key_translation.h"
#include "display/x11/look_colours.h"
#include "display/x11/paste_pieces.h"
#include "display/x11/x_errors.h"
#include "display/x11/xlib.h"
// Xlib names an event type KeyPress; the key table has a record of that name.
#undef KeyPress
#include "pm/desktop_keys.h"
#include "text/utf8.h"
#include "x11_fixture.h"

namespace x11_test {
namespace {

using namespace platform::display::x11;
using platform::display::Key;
using platform::display::kPastePiece;

// An identity is "x11:" with host, display and screen. A missing screen becomes .0, "unix" counts
// as no host, a "/unix" suffix is dropped, and the display is taken as a number, so ":00" equals
// ":0". Names that do not parse stay as they are behind the prefix.
TEST(X11IdentityTest, NamesAreNormalised) {
  struct Case {
    const char* name;
    const char* identity;
  };
  for (const Case& c :
       {Case{":0", "x11::0.0"}, Case{":0.1", "x11::0.1"}, Case{"unix:0", "x11::0.0"},
        Case{"host:10", "x11:host:10.0"}, Case{"host/unix:3.0", "x11:host:3.0"},
        Case{":00", "x11::0.0"}, Case{"garbage", "x11:garbage"}, Case{":x", "x11::x"}}) {
    EXPECT_EQ(IdentityOfDisplay(c.name), c.identity) << c.name;
  }
}

// The display turns the paste keys into pastes before any window sees
// them: exactly the keys of the table's paste rows, so that the manual
// and the README (which name every row) name them.
TEST(X11KeysTest, PasteKeysAreTheTablesRows) {
  using platform::pm::KeyPlace;
  // Asks the key table for the expected answer: first the general typing rows, where only the
  // PasteCopied action counts, then the rows of the one place, where a match alone makes it a
  // paste.
  auto inTable = [](KeySym sym, unsigned state, bool grid) {
    platform::pm::KeyPress press;
    if (sym == XK_Insert || sym == XK_KP_Insert)
      press.vk = VK_INSERT;
    else
      press.ch = static_cast<char>(sym);  // the Latin letters' keysyms are their codes
    press.shift = (state & ShiftMask) != 0;
    press.ctrl = (state & ControlMask) != 0;
    press.alt = (state & Mod1Mask) != 0;
    const platform::pm::KeyRow* typed = platform::pm::FindKey(KeyPlace::Typing, press);
    if (typed != nullptr && typed->action == platform::pm::KeyAction::PasteCopied) return true;
    return platform::pm::FindKey(grid ? KeyPlace::SessionPasteApart : KeyPlace::FieldPasteApart,
                                 press) != nullptr;
  };
  // Shift, Control and Mod1 in each combination but all three together. Over six keysyms and both
  // places that makes 84 comparisons, and keys the table lacks must be refused too.
  const unsigned states[] = {0,
                             ShiftMask,
                             ControlMask,
                             ControlMask | ShiftMask,
                             Mod1Mask,
                             Mod1Mask | ControlMask,
                             Mod1Mask | ShiftMask};
  for (KeySym sym : {XK_v, XK_V, XK_Insert, XK_KP_Insert, XK_c, XK_x})
    for (unsigned state : states)
      for (bool grid : {false, true}) {
        SCOPED_TRACE(testing::Message() << XKeysymToString(sym) << " state " << state
                                        << (grid ? " in a session" : " in a field"));
        EXPECT_EQ(IsPasteKey(sym, state, grid), inTable(sym, state, grid));
      }
}

TEST(X11KeysTest, KeysymsAndModifiers) {
  struct Case {
    KeySym sym;
    unsigned state;
    const char* text;
    bool made;
    Key key;
    const char* out;
    bool ctrl;
  };
  // Control turns the text of the a key into \x01, which cannot be passed on as it is: the event
  // must carry "a" and the ctrl flag, lower case even with Shift held. A bare modifier, or a
  // control character without a keysym, makes no key.
  const Case cases[] = {
      {XK_ISO_Left_Tab, ShiftMask, "", true, Key::BackTab, "", false},
      {XK_KP_Home, 0, "", true, Key::Home, "", false},
      {XK_KP_Next, 0, "", true, Key::PageDown, "", false},
      {XK_KP_1, 0, "1", true, Key::Char, "1", false},
      {XK_A, ControlMask | ShiftMask, "\x01", true, Key::Char, "a", true},
      {XK_eacute, 0, "é", true, Key::Char, "é", false},
      {XK_Shift_L, ShiftMask, "", false, Key::None, "", false},
      {XK_a, ControlMask, "\x01", true, Key::Char, "a", true},
      {0, 0, "\x7f", false, Key::None, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sym);
    platform::display::InputEvent out;
    EXPECT_EQ(TranslateKey(c.sym, c.state, c.text, out), c.made);
    if (!c.made) continue;
    EXPECT_EQ(out.key, c.key);
    EXPECT_EQ(out.text, c.out);
    EXPECT_EQ(out.ctrl, c.ctrl);
  }
  EXPECT_TRUE(IsPasteKey(XK_Insert, ShiftMask));
  EXPECT_TRUE(IsPasteKey(XK_v, ControlMask));
  EXPECT_FALSE(IsPasteKey(XK_Insert, ControlMask));
  EXPECT_FALSE(IsPasteKey(XK_v, ControlMask | Mod1Mask));
}

TEST(X11PastePiecesTest, WholeCharactersInPiecesUnderTheLimit) {
  struct Case {
    const char* what;
    std::vector<std::string> chunks;
    size_t most;
    std::string expected;
  };
  // The euro sign takes three bytes, so this text needs at least two pieces, and a cut at exactly
  // the piece size may fall inside a character.
  std::string euros;
  while (euros.size() < kPastePiece + 10) euros += "€";
  // In the limit case "ab€c" has 2 + 3 + 1 bytes: four would end inside the euro sign, so only
  // "ab" is kept, and the c behind it is not let in although it would fit. The \xac stands apart
  // from "b" because a hex escape would swallow the b.
  const Case cases[] = {
      {"one chunk", {"abc"}, kMostPasted, "abc"},
      {"a character split over chunks",
       {"a\xe2\x82",
        "\xac"
        "b"},
       kMostPasted,
       "a€b"},
      {"a character cut off by the end", {"ab\xe2\x82"}, kMostPasted, "ab"},
      {"cut at the limit, before a character", {"ab€c"}, 4, "ab"},
      {"more than a piece", {euros}, kMostPasted, euros},
      {"nothing", {}, kMostPasted, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PastePieces pieces(6, c.most);
    std::vector<platform::display::InputEvent> out;
    for (const std::string& chunk : c.chunks) pieces.Add(chunk, out);
    // Must follow the last chunk: only then is it known which event closes the paste and whether a
    // character was left unfinished.
    pieces.End(out);
    std::string joined;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_LE(out[i].text.size(), kPastePiece);
      // A paste of a single piece carries both marks.
      EXPECT_EQ(out[i].pasteBegins, i == 0);
      EXPECT_EQ(out[i].pasteEnds, i + 1 == out.size());
      EXPECT_EQ(out[i].window, 6u);
      // Each piece is whole characters.
      EXPECT_EQ(platform::text::BeforeCutOffChar(out[i].text), out[i].text.size());
      joined += out[i].text;
    }
    EXPECT_EQ(joined, c.expected);
    // Without chunks there is no event at all, not even an empty paste.
    EXPECT_EQ(out.empty(), c.chunks.empty());
  }
}

TEST(X11ColoursTest, PaletteAndRoles) {
  using platform::display::kInkDefault;
  using platform::display::kInkRgb;
  using platform::display::Role;
  struct Case {
    uint32_t ink;
    Rgb expected;
  };
  // Inks 16 to 231 form a cube of six levels per colour: 196 is 16 + 5 * 36, full red, and 21 is
  // 16 + 5, full blue. From 232 on come greys, 8 + 10 * (ink - 232), so 255 gives 238, 0xee. The
  // default ink takes the colour passed in.
  for (const Case& c :
       {Case{kInkDefault, 0xabcdef}, Case{0, 0x000000}, Case{9, 0xff0000}, Case{16, 0x000000},
        Case{21, 0x0000ff}, Case{196, 0xff0000}, Case{231, 0xffffff}, Case{232, 0x080808},
        Case{255, 0xeeeeee}, Case{kInkRgb | 0x102030, 0x102030}}) {
    EXPECT_EQ(InkColour(c.ink, 0xabcdef), c.expected) << c.ink;
  }
  EXPECT_EQ(ColoursOf(Role::Window), (RoleColours{0xcccccc, 0x000000}));
  EXPECT_EQ(ColoursOf(Role::Field).background, 0xffffffu);
  EXPECT_EQ(ColoursOf(Role::WindowListActive), (RoleColours{0x000080, 0xffffff}));
  EXPECT_EQ(ColoursOf(Role::Selection), (RoleColours{0x000080, 0xffffff}));
  // 3 is the core protocol's BadWindow; 160 lies beyond the core codes, so the line falls back to
  // the number.
  EXPECT_EQ(ErrorLine(3, 12), "X error: BadWindow (request 12)");
  EXPECT_EQ(ErrorLine(160, 139), "X error: error 160 (request 139)");
}

}  // namespace
}  // namespace x11_test
