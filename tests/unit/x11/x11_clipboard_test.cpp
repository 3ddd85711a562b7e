// The desktop's clipboard: text the program copies, read by another
// program; and pastes from another program's selection. The primary
// selection (text selected with the mouse) is offered apart from it, and
// a text session's window has a terminal emulator's paste keys.
#include <X11/keysym.h>

#include <climits>
#include <cstring>
#include <map>

#include "display/x11/paste_pieces.h"
#include "display/x11/xlib.h"
#include "x11_fixture.h"

namespace x11_test {
namespace {

using platform::display::kPastePiece;
using platform::display::x11::kMostPasted;

// Another program on the probe's connection that owns a selection and
// answers as ICCCM asks: in one property, or in INCR chunks when large
// (or never, when it stays silent).
class OtherOwner {
 public:
  // The sync makes sure the server knows the new owner before the test types a paste key, which
  // comes after it.
  OtherOwner(::Display* display, Atom selection, std::string text, bool silent = false)
      : d_(display), selection_(selection), text_(std::move(text)), silent_(silent) {
    window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d_, selection_, window_, CurrentTime);
    XSync(d_, False);
  }
  // The server drops a selection's owner when its window is destroyed, so the selection does not
  // outlast this object unless someone else took it.
  ~OtherOwner() { XDestroyWindow(d_, window_); }

  // Handles the events that have arrived and returns without waiting, so a test calls it again and
  // again from PumpUntil. It takes every event off the probe's connection, whichever window it is
  // for.
  void Serve() {
    while (XPending(d_)) {
      XEvent event;
      XNextEvent(d_, &event);
      if (event.type == SelectionRequest && !silent_) Answer(event.xselectionrequest);
      // In an INCR transfer the reader deletes the property to ask for the next chunk. A text of
      // 307,205 bytes goes out as three chunks of 100,000, one of 7,205 and an empty one.
      if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete &&
          event.xproperty.window == requestor_ && event.xproperty.atom == property_ && incr_) {
        size_t length = std::min<size_t>(100000, text_.size() - offset_);
        XChangeProperty(d_, requestor_, property_, Utf8(), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data() + offset_),
                        static_cast<int>(length));
        offset_ += length;
        // The empty chunk marks the end. With incr_ cleared, the reader's deletion of that last
        // chunk starts nothing more.
        if (length == 0) incr_ = false;
        XFlush(d_);
      }
    }
  }

 private:
  Atom Utf8() { return XInternAtom(d_, "UTF8_STRING", False); }
  void Answer(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = request.property;
    // A reply whose property is 0 is a refusal. Only UTF8_STRING is served here; even TARGETS is
    // refused.
    if (request.target != Utf8()) {
      reply.xselection.property = 0;
    } else if (text_.size() <= 200000) {
      XChangeProperty(d_, request.requestor, request.property, Utf8(), 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text_.data()),
                      static_cast<int>(text_.size()));
    } else {
      // Remembers where Serve has to write the chunks. There is room for one transfer: a new large
      // request replaces the one under way and starts again from the first byte.
      requestor_ = request.requestor;
      property_ = request.property;
      offset_ = 0;
      incr_ = true;
      // Asked for before the INCR property is written, or the reader's first deletion could go
      // unseen and the transfer would stall. Event masks belong to each client, so the window
      // owner's own mask is untouched.
      XSelectInput(d_, requestor_, PropertyChangeMask);
      // Xlib takes items of format 32 as longs, even where a long has 64 bits, so the size must be
      // a long.
      long size = static_cast<long>(text_.size());
      XChangeProperty(d_, requestor_, property_, XInternAtom(d_, "INCR", False), 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
    }
    // Sent after the property is written, so the data is there when the reader hears of it. An
    // empty event mask sends the event to the client that created the window.
    XSendEvent(d_, request.requestor, False, NoEventMask, &reply);
    XFlush(d_);
  }

  ::Display* d_;
  Atom selection_;
  std::string text_;
  bool silent_;
  Window window_ = 0;
  Window requestor_ = 0;
  Atom property_ = 0;
  // Bytes of text_ already handed over in the current INCR transfer.
  size_t offset_ = 0;
  // True from the INCR announcement until the empty chunk has been written.
  bool incr_ = false;
};

class ClipboardTest : public X11Fixture {
 protected:
  // Reads `selection` as `target` through the probe (INCR accepted), the
  // display serving its side meanwhile.
  bool ProbeConvert(Atom selection, const char* targetName, std::string& out, Atom* type) {
    // A fresh window for each call keeps late events of an earlier conversion out of this one.
    Window window = XCreateSimpleWindow(probe_, DefaultRootWindow(probe_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(probe_, window, PropertyChangeMask);
    Atom target = XInternAtom(probe_, targetName, False);
    Atom property = XInternAtom(probe_, "PROBE_PASTE", False);
    XConvertSelection(probe_, selection, target, property, window, CurrentTime);
    XFlush(probe_);
    bool answered = false;
    bool refused = false;
    bool incr = false;
    bool done = false;
    out.clear();
    // Deleting the property after reading it is also the signal that lets the owner send the next
    // chunk.
    auto take = [&] {
      std::string bytes = ReadProperty(probe_, window, "PROBE_PASTE", type);
      XDeleteProperty(probe_, window, property);
      XFlush(probe_);
      return bytes;
    };
    PumpUntil(
        [&] { return done; },
        [&] {
          XEvent event;
          // Runs before the SelectionNotify loop on purpose: a queued notice of the first property
          // is dropped here while incr is still false. Taken later, it would be read as an empty
          // chunk and end the transfer early.
          while (!done && XCheckWindowEvent(probe_, window, PropertyChangeMask, &event)) {
            if (incr && event.xproperty.state == PropertyNewValue) {
              std::string chunk = take();
              if (chunk.empty()) done = true;
              out += chunk;
            }
          }
          // SelectionNotify belongs to no event mask, so it has to be fetched by its type.
          while (!answered && XCheckTypedWindowEvent(probe_, window, SelectionNotify, &event)) {
            answered = true;
            if (event.xselection.property == 0) {
              refused = done = true;
              return;
            }
            Atom actual = 0;
            out = take();
            ReadProperty(probe_, window, "PROBE_PASTE", &actual);
            // INCR is recognised only through `type`, so a caller that may get a large text must
            // pass it. What was read so far is the announced size, not text, and is thrown away.
            if (type && *type == XInternAtom(probe_, "INCR", False)) {
              incr = true;
              out.clear();
            } else {
              done = true;
            }
          }
        });
    XDestroyWindow(probe_, window);
    // False for a refusal and also when PumpUntil ran out of time.
    return done && !refused;
  }

  std::string Joined(const std::vector<InputEvent>& pastes) {
    std::string all;
    for (const InputEvent& piece : pastes) all += piece.text;
    return all;
  }
};

TEST_F(ClipboardTest, CopiedTextIsReadByAnotherProgram) {
  Atom clipboard = XInternAtom(probe_, "CLIPBOARD", False);
  struct CopyCase {
    const char* what;
    std::string text;
  };
  std::string big;
  // The two-byte letters give chunk borders the chance to fall inside a character, which must
  // still join up again. The counter makes a lost or repeated chunk show.
  for (int i = 0; big.size() < 700 * 1024; ++i) big += "Grüße " + std::to_string(i) + " ";
  for (const CopyCase& c : {CopyCase{"small", "héllo wörld"}, CopyCase{"large, in chunks", big}}) {
    SCOPED_TRACE(c.what);
    display_->SetClipboard(c.text);
    std::string got;
    Atom type = 0;
    ASSERT_TRUE(ProbeConvert(clipboard, "UTF8_STRING", got, &type));
    // The size is compared first and the text only as true or false, so a failure does not print
    // 700 KiB.
    EXPECT_EQ(got.size(), c.text.size());
    EXPECT_TRUE(got == c.text);
  }
  std::string targets;
  Atom type = 0;
  ASSERT_TRUE(ProbeConvert(clipboard, "TARGETS", targets, &type));
  bool hasUtf8 = false;
  // ReadProperty returns items of format 32 as longs, so each atom takes sizeof(long) bytes, 8
  // where a long has 64 bits. memcpy reads them without relying on the string's alignment.
  for (size_t i = 0; i + sizeof(long) <= targets.size(); i += sizeof(long)) {
    long atom = 0;
    std::memcpy(&atom, targets.data() + i, sizeof atom);
    hasUtf8 = hasUtf8 || static_cast<Atom>(atom) == XInternAtom(probe_, "UTF8_STRING", False);
  }
  EXPECT_TRUE(hasUtf8);
  std::string refused;
  // A format the display does not offer has to be refused, not answered with the text.
  EXPECT_FALSE(ProbeConvert(clipboard, "image/png", refused, &type));
}

TEST_F(ClipboardTest, PastesFromAnotherProgramArriveAsPasteEvents) {
  Atom clipboard = XInternAtom(probe_, "CLIPBOARD", False);
  std::string big;
  for (int i = 0; big.size() < 300 * 1024; ++i) big += "€uro " + std::to_string(i) + " ";
  // Made of three-byte characters only, so a whole-character cut falls on a multiple of 3. With a
  // limit of 100 bytes, say, 100 - 100 % 3 = 99 bytes or 33 characters would arrive.
  std::string huge;
  while (huge.size() < kMostPasted + 200000) huge += "€";
  struct PasteCase {
    const char* what;
    std::string text;
    std::string expected;
  };
  const PasteCase cases[] = {
      {"small, one piece", "pasted ✓", "pasted ✓"},
      {"over 256 KiB, in INCR chunks", big, big},
      {"over the limit: cut at a whole character", huge,
       huge.substr(0, kMostPasted - kMostPasted % 3)},
  };
  ShowWindow(7, 0, 0, 200, 100);
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the last piece of the case before would end the wait at once.
    events_.clear();
    OtherOwner owner(probe_, clipboard, c.text);
    TypeKey(XK_v, {XK_Control_L});
    // Owner and display run on this one thread, so the wait has to serve the owner between reads
    // or the paste would never be answered.
    ASSERT_TRUE(PumpUntil(
        [&] {
          auto pastes = EventsOf(InputEvent::Kind::Paste);
          return !pastes.empty() && pastes.back().pasteEnds;
        },
        [&] { owner.Serve(); }));
    EXPECT_TRUE(EventsOf(InputEvent::Kind::Key).empty()) << "Ctrl+V is no key";
    auto pastes = EventsOf(InputEvent::Kind::Paste);
    EXPECT_TRUE(pastes.front().pasteBegins);
    // Only the first piece begins the paste and only the last ends it; a paste of one piece does
    // both.
    for (size_t i = 0; i < pastes.size(); ++i) {
      EXPECT_LE(pastes[i].text.size(), kPastePiece);
      EXPECT_EQ(pastes[i].window, 7u);
      EXPECT_EQ(pastes[i].pasteBegins, i == 0);
      EXPECT_EQ(pastes[i].pasteEnds, i + 1 == pastes.size());
    }
    std::string joined = Joined(pastes);
    EXPECT_EQ(joined.size(), c.expected.size());
    EXPECT_TRUE(joined == c.expected);
  }
}

TEST_F(ClipboardTest, MiddleClickPastesThePrimarySelection) {
  ShowWindow(8, 0, 0, 200, 100);
  OtherOwner owner(probe_, XA_PRIMARY, "selected text");
  ClickAt(30, 40, 2);
  ASSERT_TRUE(PumpUntil(
      [&] {
        auto pastes = EventsOf(InputEvent::Kind::Paste);
        return !pastes.empty() && pastes.back().pasteEnds;
      },
      [&] { owner.Serve(); }));
  auto clicks = EventsOf(InputEvent::Kind::MouseClick);
  ASSERT_FALSE(clicks.empty());
  // X numbers the middle button 2; the program's events call it 3.
  EXPECT_EQ(clicks.front().button, 3);
  EXPECT_EQ(Joined(EventsOf(InputEvent::Kind::Paste)), "selected text");
}

TEST_F(ClipboardTest, AnOwnerThatNeverAnswersDoesNotHoldTheNextPaste) {
  Atom clipboard = XInternAtom(probe_, "CLIPBOARD", False);
  ShowWindow(9, 0, 0, 200, 100);
  {
    // Takes the requests off the queue but answers none. The block ends its ownership before the
    // next owner takes the selection.
    OtherOwner silent(probe_, clipboard, "never sent", true);
    TypeKey(XK_Insert, {XK_Shift_L});
    // The wait ends (the loop is woken for it) and nothing is pasted.
    EXPECT_TRUE(PumpUntil([&] { return display_->ReadAgainMillis() < 0; }, [&] { silent.Serve(); },
                          std::chrono::seconds(10)));
    EXPECT_TRUE(EventsOf(InputEvent::Kind::Paste).empty());
  }
  OtherOwner owner(probe_, clipboard, "after the silence");
  TypeKey(XK_Insert, {XK_Shift_L});
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Paste).empty(); },
                        [&] { owner.Serve(); }));
  EXPECT_EQ(Joined(EventsOf(InputEvent::Kind::Paste)), "after the silence");
}

TEST_F(ClipboardTest, PastingOurOwnClipboard) {
  ShowWindow(10, 0, 0, 200, 100);
  display_->SetClipboard("our own");
  TypeKey(XK_v, {XK_Control_L});
  // Nothing needs serving here: the display both owns the clipboard and asks for it.
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Paste).empty(); }));
  auto pastes = EventsOf(InputEvent::Kind::Paste);
  EXPECT_TRUE(pastes.front().pasteBegins && pastes.back().pasteEnds);
  EXPECT_EQ(Joined(pastes), "our own");

  // Another program takes the clipboard over: a paste is theirs.
  OtherOwner other(probe_, XInternAtom(probe_, "CLIPBOARD", False), "theirs");
  // Gives the display time to read the server's notice that it has lost the clipboard, before the
  // next paste key.
  PumpFor(std::chrono::milliseconds(100));
  events_.clear();
  TypeKey(XK_v, {XK_Control_L});
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Paste).empty(); },
                        [&] { other.Serve(); }));
  EXPECT_EQ(Joined(EventsOf(InputEvent::Kind::Paste)), "theirs");
}

TEST_F(ClipboardTest, ThePrimarySelectionIsOfferedApartFromTheClipboard) {
  display_->SetClipboard("copied");
  display_->SetPrimarySelection("selected");
  // The display takes them over on a connection of its own: a probe's
  // request may reach the server first.
  Atom clipboardAtom = XInternAtom(probe_, "CLIPBOARD", False);
  ASSERT_TRUE(PumpUntil([&] {
    return XGetSelectionOwner(probe_, XA_PRIMARY) != 0 &&
           XGetSelectionOwner(probe_, clipboardAtom) != 0;
  }));
  std::string primary, clipboard;
  Atom type = 0;
  ASSERT_TRUE(ProbeConvert(XA_PRIMARY, "UTF8_STRING", primary, &type));
  ASSERT_TRUE(
      ProbeConvert(XInternAtom(probe_, "CLIPBOARD", False), "UTF8_STRING", clipboard, &type));
  EXPECT_EQ(primary, "selected");
  EXPECT_EQ(clipboard, "copied");
}

// In a text session's window (a grid) Ctrl+V is the program's key and
// Ctrl+Shift+V pastes the clipboard; a middle click pastes our own
// primary selection.
TEST_F(ClipboardTest, ASessionWindowHasATerminalEmulatorsPasteKeys) {
  TopLevel grid;
  grid.id = 11;
  grid.title = "session";
  grid.rect = {0, 0, 200, 100};
  grid.visible = true;
  grid.sizable = true;
  grid.gridCell = {8, 16};
  display_->UpdateTopLevel(grid);
  Window xid = Xid(11);
  // Does by hand what ShowWindow does, since that sets no gridCell. The wait matters: X refuses
  // the focus to a window that is not viewable.
  ASSERT_TRUE(PumpUntil([&] { return Viewable(xid); }));
  XSetInputFocus(probe_, xid, RevertToParent, CurrentTime);
  XSync(probe_, False);
  display_->SetClipboard("copied");
  display_->SetPrimarySelection("selected");
  PumpFor(std::chrono::milliseconds(50));

  events_.clear();
  TypeKey(XK_v, {XK_Control_L});
  // Waiting for the key first makes the check for no paste meaningful, as the key press has been
  // handled by then.
  ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Key).empty(); }));
  EXPECT_EQ(EventsOf(InputEvent::Kind::Key).front().text, "v");
  EXPECT_TRUE(EventsOf(InputEvent::Kind::Paste).empty());

  struct PasteCase {
    const char* what;
    std::function<void()> act;
    std::string expected;
  };
  const PasteCase cases[] = {
      {"Ctrl+Shift+V",
       [&] {
         TypeKey(XK_v, {XK_Control_L, XK_Shift_L});
       },
       "copied"},
      {"Shift+Insert", [&] { TypeKey(XK_Insert, {XK_Shift_L}); }, "copied"},
      {"a middle click", [&] { ClickAt(20, 20, 2); }, "selected"},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the events of the case before, so that both the text and the absence of keys are this
    // case's own.
    events_.clear();
    c.act();
    ASSERT_TRUE(PumpUntil([&] { return !EventsOf(InputEvent::Kind::Paste).empty(); }));
    EXPECT_EQ(Joined(EventsOf(InputEvent::Kind::Paste)), c.expected);
    EXPECT_TRUE(EventsOf(InputEvent::Kind::Key).empty());
  }
}

}  // namespace
}  // namespace x11_test
