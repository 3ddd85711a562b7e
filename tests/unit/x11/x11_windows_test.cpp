// The top-level windows as the desktop's window manager reads them.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "x11_fixture.h"

namespace x11_test {
namespace {

using WindowsTest = X11Fixture;

// Xlib hands out format 32 property data as C longs, eight bytes each on 64-bit Linux, so the step
// is sizeof(long) and not four: 16 bytes are then two atoms. Copying avoids reading a long from
// unaligned characters.
std::vector<Atom> AtomList(const std::string& bytes) {
  std::vector<Atom> atoms(bytes.size() / sizeof(long));
  for (size_t i = 0; i < atoms.size(); ++i) {
    long value = 0;
    std::memcpy(&value, bytes.data() + i * sizeof(long), sizeof(long));
    atoms[i] = static_cast<Atom>(value);
  }
  return atoms;
}

// Atoms are numbered per server, not per connection, so a name interned here equals the atom
// another client stored. An empty list has no match.
bool HasAtom(::Display* display, const std::string& list, const char* name) {
  Atom wanted = XInternAtom(display, name, False);
  for (Atom atom : AtomList(list)) {
    if (atom == wanted) return true;
  }
  return false;
}

TEST_F(WindowsTest, PropertiesReadBackAsTheWindowAsksForThem) {
  TopLevel owner;
  owner.id = 1;
  owner.title = "Start program — Grüße";
  owner.rect = {40, 30, 300, 200};
  owner.visible = true;
  display_->UpdateTopLevel(owner);
  TopLevel box;
  box.id = 2;
  box.owner = 1;
  box.title = "Message";
  box.rect = {0, 0, 240, 120};
  box.centred = true;
  box.modal = true;
  box.visible = true;
  display_->UpdateTopLevel(box);
  Window ownerXid = Xid(1);
  Window boxXid = Xid(2);
  ASSERT_NE(ownerXid, 0u);
  ASSERT_NE(boxXid, 0u);
  // Mapping is asynchronous, so the checks wait until both windows are viewable.
  ASSERT_TRUE(PumpUntil([&] { return Viewable(ownerXid) && Viewable(boxXid); }));

  EXPECT_EQ(ReadProperty(probe_, ownerXid, "_NET_WM_NAME"), "Start program — Grüße");
  // WM_NAME: Latin-1 as STRING, other text (the dash) as compound text.
  Atom nameType = 0;
  EXPECT_EQ(ReadProperty(probe_, boxXid, "WM_NAME", &nameType), "Message");
  EXPECT_EQ(nameType, XA_STRING);
  // Compound text may wrap characters in escape sequences, so the type is compared but not the
  // bytes.
  EXPECT_FALSE(ReadProperty(probe_, ownerXid, "WM_NAME", &nameType).empty());
  EXPECT_EQ(nameType, XInternAtom(probe_, "COMPOUND_TEXT", False));
  XClassHint classHint{};
  ASSERT_TRUE(XGetClassHint(probe_, ownerXid, &classHint));
  EXPECT_STREQ(classHint.res_name, program_invocation_short_name);
  EXPECT_STREQ(classHint.res_class, "Quintrel");
  XFree(classHint.res_name);
  XFree(classHint.res_class);
  std::string pid = ReadProperty(probe_, ownerXid, "_NET_WM_PID");
  ASSERT_EQ(pid.size(), sizeof(long));
  long pidValue = 0;
  std::memcpy(&pidValue, pid.data(), sizeof pidValue);
  EXPECT_EQ(pidValue, static_cast<long>(getpid()));
  EXPECT_FALSE(ReadProperty(probe_, ownerXid, "WM_CLIENT_MACHINE").empty());

  struct SizeCase {
    Window xid;
    int cx, cy, x, y;
  };
  // The box gave 0, 0 but is centred on the 1024 by 768 screen: x is (1024 - 240) / 2 = 392 and y
  // is (768 - 120) / 2 = 324. Neither window is sizable, which a window manager learns from equal
  // minimum and maximum sizes.
  for (const SizeCase& c : {SizeCase{ownerXid, 300, 200, 40, 30},
                            SizeCase{boxXid, 240, 120, (1024 - 240) / 2, (768 - 120) / 2}}) {
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(probe_, c.xid, &hints, &supplied));
    EXPECT_TRUE(hints.flags & PMinSize);
    EXPECT_TRUE(hints.flags & PMaxSize);
    EXPECT_TRUE(hints.flags & PPosition);
    EXPECT_EQ(hints.min_width, c.cx);
    EXPECT_EQ(hints.max_width, c.cx);
    EXPECT_EQ(hints.min_height, c.cy);
    EXPECT_EQ(hints.max_height, c.cy);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(probe_, c.xid, &attributes));
    EXPECT_EQ(attributes.width, c.cx);
    EXPECT_EQ(attributes.height, c.cy);
    EXPECT_EQ(attributes.x, c.x);
    EXPECT_EQ(attributes.y, c.y);
  }

  Window transientFor = 0;
  // Zero means the property is absent: the owner belongs to no other window.
  EXPECT_FALSE(XGetTransientForHint(probe_, ownerXid, &transientFor));
  ASSERT_TRUE(XGetTransientForHint(probe_, boxXid, &transientFor));
  EXPECT_EQ(transientFor, ownerXid);
  EXPECT_TRUE(
      HasAtom(probe_, ReadProperty(probe_, boxXid, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
  EXPECT_FALSE(
      HasAtom(probe_, ReadProperty(probe_, ownerXid, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
  EXPECT_TRUE(HasAtom(probe_, ReadProperty(probe_, boxXid, "_NET_WM_WINDOW_TYPE"),
                      "_NET_WM_WINDOW_TYPE_DIALOG"));
  Atom protocolsType = 0;
  // With this protocol listed, a close request reaches the program as a message; without it a
  // window manager may cut the connection.
  EXPECT_TRUE(HasAtom(probe_, ReadProperty(probe_, ownerXid, "WM_PROTOCOLS", &protocolsType),
                      "WM_DELETE_WINDOW"));
}

// Shared by the two tests that follow, so each sets it to zero before handing CountFirstFrame
// over.
int g_firstFrameNotices = 0;
void CountFirstFrame() { ++g_firstFrameNotices; }

// What waits for the first frame (the program's unseen work) is let go
// once the desktop has shown a window, and only once.
TEST_F(WindowsTest, FirstFrameNoticeComesOnceTheWindowIsShown) {
  g_firstFrameNotices = 0;
  display_->SetFirstFrameNotice(CountFirstFrame);
  // Must stay shorter than the limit after which the notice comes without a window.
  PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(g_firstFrameNotices, 0) << "nothing is shown yet";
  ShowWindow(1, 10, 10, 200, 100);
  ASSERT_TRUE(PumpUntil([] { return g_firstFrameNotices > 0; }));
  ShowWindow(2, 220, 10, 200, 100);
  // Leaves time for a second notice to arrive; checked at once, the count would prove little.
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(g_firstFrameNotices, 1);
}

// A window that never shows (nothing asked for one) holds nothing back
// for long: the display gives up waiting and says so, once.
TEST_F(WindowsTest, FirstFrameNoticeComesWithoutAWindowAfterTheLimit) {
  g_firstFrameNotices = 0;
  display_->SetFirstFrameNotice(CountFirstFrame);
  // While the notice is pending this is the time until the loop has to come back to the display;
  // -1 means no wake-up is wanted.
  int wait = display_->ReadAgainMillis();
  EXPECT_GE(wait, 0) << "the loop must wake for the limit";
  ASSERT_TRUE(PumpUntil([] { return g_firstFrameNotices > 0; }));
  EXPECT_EQ(display_->ReadAgainMillis(), -1) << "nothing more to wake for";
  PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(g_firstFrameNotices, 1);
}

TEST_F(WindowsTest, UpdatesApplyWhatChanged) {
  TopLevel window = ShowWindow(1, 10, 10, 200, 100);
  // Read once and used up to the removal: updates under the same id must keep the same X window.
  Window xid = Xid(1);

  window.title = "Renamed ✓";
  window.sizable = true;
  window.rect.cx = 260;
  window.rect.cy = 140;
  display_->UpdateTopLevel(window);
  XWindowAttributes attributes{};
  EXPECT_TRUE(PumpUntil([&] {
    return XGetWindowAttributes(probe_, xid, &attributes) && attributes.width == 260 &&
           attributes.height == 140;
  }));
  EXPECT_EQ(ReadProperty(probe_, xid, "_NET_WM_NAME"), "Renamed ✓");
  window.title = "Grüße";
  display_->UpdateTopLevel(window);
  Atom nameType = 0;
  // In Latin-1 ü and ß are the single bytes 0xfc and 0xdf; the final e is a literal of its own, or
  // \xdf would take it as a hex digit. nameType is read anew in each round, so it belongs to the
  // text that matched.
  EXPECT_TRUE(PumpUntil([&] {
    return ReadProperty(probe_, xid, "WM_NAME", &nameType) ==
           "Gr\xfc\xdf"
           "e";
  }));
  EXPECT_EQ(nameType, XA_STRING);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(probe_, xid, &hints, &supplied));
  EXPECT_FALSE(hints.flags & PMaxSize) << "a sizable window has no fixed size";
  // The size asked for is no resize by the user.
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_TRUE(EventsOf(InputEvent::Kind::Resize).empty());

  window.visible = false;
  display_->UpdateTopLevel(window);
  EXPECT_TRUE(PumpUntil([&] { return !Viewable(xid); }));
  // The same xid has to become viewable again, so hiding must not destroy the window.
  window.visible = true;
  display_->UpdateTopLevel(window);
  EXPECT_TRUE(PumpUntil([&] { return Viewable(xid); }));

  display_->RemoveTopLevel(1);
  // The id is forgotten at once, while the server may drop the window later, hence the polling
  // below.
  EXPECT_EQ(display_->XidOf(1), 0u);
  // Searches the root's children, because asking about a destroyed window itself would raise
  // BadWindow.
  auto gone = [&] {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(probe_, DefaultRootWindow(probe_), &root, &parent, &children, &count);
    bool found = false;
    for (unsigned i = 0; i < count; ++i) found = found || children[i] == xid;
    if (children) XFree(children);
    return !found;
  };
  EXPECT_TRUE(PumpUntil(gone));
}

// A text session's window: sized by the user in whole cells of its grid,
// no smaller than a few of them; the grid's cell is the font's.
TEST_F(WindowsTest, ASessionWindowIsSizedInWholeCells) {
  platform::display::Size cell = display_->GridCellSize();
  ASSERT_GT(cell.cx, 1);
  ASSERT_GT(cell.cy, cell.cx);
  TopLevel window;
  window.id = 1;
  window.title = "session";
  // 80 columns by 25 rows: a cell of 8 by 16 would give 640 by 400 pixels, and the minimum checked
  // below, 20 by 4 cells, would be 160 by 64.
  window.rect = {0, 0, 80 * cell.cx, 25 * cell.cy};
  window.visible = true;
  window.sizable = true;
  window.gridCell = cell;
  display_->UpdateTopLevel(window);
  Window xid = Xid(1);
  ASSERT_TRUE(PumpUntil([&] { return Viewable(xid); }));
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(probe_, xid, &hints, &supplied));
  ASSERT_TRUE(hints.flags & PResizeInc);
  EXPECT_EQ(hints.width_inc, cell.cx);
  EXPECT_EQ(hints.height_inc, cell.cy);
  // A window manager allows the base plus whole steps. Base 0 leaves no margin around the grid;
  // without a base the minimum size would serve as one.
  ASSERT_TRUE(hints.flags & PBaseSize);
  EXPECT_EQ(hints.base_width, 0);
  EXPECT_EQ(hints.base_height, 0);
  ASSERT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 20 * cell.cx);
  EXPECT_EQ(hints.min_height, 4 * cell.cy);
  EXPECT_FALSE(hints.flags & PMaxSize);
}

TEST_F(WindowsTest, TheDesktopsSizeAndIdentity) {
  EXPECT_EQ(display_->Columns(), 1024);
  EXPECT_EQ(display_->Rows(), 768);
  EXPECT_TRUE(display_->ShowsWindowsApart());
  // The server's name is ":N" without a screen, so the identity gains .0: ":5" would give
  // "x11::5.0".
  EXPECT_EQ(display_->DesktopIdentity(), "x11:" + server_.Name() + ".0");
}

}  // namespace
}  // namespace x11_test
