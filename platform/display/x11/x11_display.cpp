/*
 * Connects to the X server, keeps a TopLevelWindow for each id, and turns X events into
 * InputEvents. ReadInput drains the queue through Dispatch, which offers an event to the input
 * method, the two selections, the paste receiver and the program windows before it looks for the
 * top-level window concerned. The windows and helpers share connection_, whose lastEventTime dates
 * later focus requests. Once lost_ is set, Usable() turns calls away, ReadInput reports a single
 * Close of window 0, and Shutdown drops the records without calling Xlib.
 */
#include "display/x11/x11_display.h"

#include <poll.h>

#include <algorithm>

#include "display/x11/desktop_identity.h"
#include "display/x11/desktop_message.h"
#include "display/x11/key_translation.h"
#include "display/x11/pixel_painter.h"
#include "display/x11/users_locale.h"
#include "display/x11/x_errors.h"
#include "text/mnemonics.h"

namespace platform::display::x11 {
namespace {

// How long the work that waits for the first frame waits at most.
constexpr std::chrono::milliseconds kFirstFrameLimit{1000};

// Grabbing and releasing the keyboard, as window managers do for their shortcuts, also sends
// FocusIn; those modes are left out, while a real change during a grab counts. The excluded
// details concern the pointer's position, a child window or no focus at all, and do not mean that
// this window was activated.
bool TakesFocus(const XFocusChangeEvent& event) {
  bool mode = event.mode == NotifyNormal || event.mode == NotifyWhileGrabbed;
  bool detail = event.detail != NotifyPointer && event.detail != NotifyInferior &&
                event.detail != NotifyPointerRoot && event.detail != NotifyDetailNone;
  return mode && detail;
}

// The kinds not listed, motion among them, give CurrentTime, which Dispatch takes as "no time" and
// so leaves the last known time as it was.
Time TimeOf(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return event.xkey.time;
    case ButtonPress:
    case ButtonRelease:
      return event.xbutton.time;
    case PropertyNotify:
      return event.xproperty.time;
    default:
      return CurrentTime;
  }
}

// The motion of the pointer while a button is held (ButtonMotionMask: none
// while no button is), as a MouseMove of `id`. A run of motions already
// received is taken as its last one: a fast drag costs one event a read.
void PointerMoved(::Display* display, XEvent& event, uint32_t id, std::vector<InputEvent>& out) {
  XEvent next;
  // QueuedAfterReading takes in what the socket already holds, without blocking.
  while (XEventsQueued(display, QueuedAfterReading) > 0) {
    XPeekEvent(display, &next);
    // Peeking leaves the first different event in the queue, so order is kept: motions at x = 10,
    // 14 and 20 followed by a release give one move to 20, and then the release.
    if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
    XNextEvent(display, &event);
  }
  const XMotionEvent& motion = event.xmotion;
  InputEvent move;
  move.kind = InputEvent::Kind::MouseMove;
  move.window = id;
  move.x = motion.x;
  move.y = motion.y;
  // Ours count left, right, middle; X's left, middle, right.
  if (motion.state & Button1Mask) move.buttons |= InputEvent::kButton1;
  if (motion.state & Button3Mask) move.buttons |= InputEvent::kButton2;
  if (motion.state & Button2Mask) move.buttons |= InputEvent::kButton3;
  // Motion while some other button is held, such as a wheel button, is not a drag and gives no
  // event.
  if (move.buttons == 0) return;
  move.alt = (motion.state & Mod1Mask) != 0;
  move.ctrl = (motion.state & ControlMask) != 0;
  move.shift = (motion.state & ShiftMask) != 0;
  out.push_back(move);
}

}  // namespace

// Each step relies on those before it: the atoms, colours and fonts need the display and screen,
// and the clipboard, primary selection and paste receiver need the hidden window. `error` is
// filled in here when connecting fails, and passed to Fonts::Open for its failure.
std::unique_ptr<X11Display> X11Display::Open(std::string& error, const char* name,
                                             const FontRequest& fonts) {
  InstallErrorHandlers();
  // Used for the message alone; given null, XOpenDisplay reads DISPLAY itself.
  const char* shown = name ? name : std::getenv("DISPLAY");
  ::Display* display = XOpenDisplay(name);
  if (!display) {
    error =
        std::string("cannot open display ") + (shown && *shown ? shown : "(DISPLAY is not set)");
    return nullptr;
  }
  std::unique_ptr<X11Display> self(new X11Display());
  Connection& x = self->connection_;
  x.display = display;
  // The flag is a member of a heap object that does not move, so it can be watched for as long as
  // the display lives.
  WatchConnection(display, self->lost_);
  x.screen = DefaultScreen(display);
  x.root = RootWindow(display, x.screen);
  x.visual = DefaultVisual(display, x.screen);
  x.colormap = DefaultColormap(display, x.screen);
  x.depth = DefaultDepth(display, x.screen);
  x.atoms.Intern(display);
  x.colours = std::make_unique<ColourCache>(display, x.visual, x.colormap);
  x.fonts = Fonts::Open(display, x.screen, fonts, error);
  if (!x.fonts) {
    // Closes the connection at once; the destructor's own call then finds no display and does
    // nothing.
    self->Shutdown();
    return nullptr;
  }
  self->fd_ = ConnectionNumber(display);
  self->frameDeadline_ = std::chrono::steady_clock::now() + kFirstFrameLimit;
  self->identity_ = IdentityOfDisplay(DisplayString(display));
  // This window is not mapped, so it stays invisible; it has a size of 1x1 because X refuses empty
  // windows.
  self->hidden_ = XCreateSimpleWindow(display, x.root, -10, -10, 1, 1, 0, 0, 0);
  // Selections are handed over through properties, and large ones arrive piece by piece, announced
  // by PropertyNotify on this window. Those events also carry a server time, which TimeOf picks
  // up.
  XSelectInput(display, self->hidden_, PropertyChangeMask);
  self->clipboard_ = std::make_unique<ClipboardOwner>(x, self->hidden_);
  self->primary_ = std::make_unique<ClipboardOwner>(x, self->hidden_, XA_PRIMARY);
  self->paste_ = std::make_unique<PasteReceiver>(x, self->hidden_);
  self->programs_ = std::make_unique<ProgramWindows>(x);
  XFlush(display);
  return self;
}

X11Display::~X11Display() { Shutdown(); }

int X11Display::Columns() const {
  if (!connection_.display) return 0;
  return DisplayWidth(connection_.display, connection_.screen);
}

int X11Display::Rows() const {
  if (!connection_.display) return 0;
  return DisplayHeight(connection_.display, connection_.screen);
}

// Without fonts, after Shutdown, the answer is one pixel each way, so that callers may still
// divide by it.
Size X11Display::CharBox() const {
  return connection_.fonts ? connection_.fonts->CharBox() : Size{1, 1};
}

Size X11Display::GridCellSize() const {
  return connection_.fonts ? connection_.fonts->GridBox() : Size{1, 1};
}

unsigned long X11Display::XidOf(uint32_t id) const {
  auto found = windows_.find(id);
  return found == windows_.end() ? 0 : found->second->Xid();
}

// Searches by X window, as the map is keyed by id. `id` is written just when a window is found.
TopLevelWindow* X11Display::WindowOf(Window xid, uint32_t& id) {
  for (auto& [key, window] : windows_) {
    if (window->Xid() == xid) {
      id = key;
      return window.get();
    }
  }
  return nullptr;
}

// Creates the window on the first call for an id and updates it afterwards. An owner not yet known
// here counts as none; a later call for the same id sets it, because Update compares the owner's X
// window too.
void X11Display::UpdateTopLevel(const TopLevel& state) {
  if (!Usable()) return;
  Window owner = state.owner != 0 ? XidOf(state.owner) : 0;
  auto found = windows_.find(state.id);
  if (found != windows_.end()) {
    found->second->Update(state, owner);
    return;
  }
  auto window = std::make_unique<TopLevelWindow>(connection_, state, owner);
  // Windows made after the first key get their context here, those made before it in
  // OpenInputMethod.
  if (inputMethod_.IsOpen()) CreateInputContext(*window);
  windows_.emplace(state.id, std::move(window));
}

void X11Display::RemoveTopLevel(uint32_t id) {
  auto found = windows_.find(id);
  if (found == windows_.end()) return;
  // Must come before the erase, whose destructor would otherwise send requests over a dead
  // connection.
  if (!Usable()) found->second->Abandon();
  windows_.erase(found);
}

void X11Display::PaintTopLevel(uint32_t id, const std::function<void(Painter&)>& paint) {
  if (!Usable()) return;
  auto found = windows_.find(id);
  if (found != windows_.end()) found->second->Paint(paint);
}

// Asks in two ways: the message is for a window manager, the direct focus request for a desktop
// without one. Activating a mapped window also clears an earlier wish to focus another window when
// it maps.
void X11Display::ActivateTopLevel(uint32_t id) {
  if (!Usable()) return;
  auto found = windows_.find(id);
  if (found == windows_.end()) return;
  TopLevelWindow& window = *found->second;
  ::Display* d = connection_.display;
  XRaiseWindow(d, window.Xid());
  // From an application (1).
  SendToDesktop(connection_, window.Xid(), connection_.atoms.netActiveWindow,
                {1, static_cast<long>(connection_.lastEventTime)});
  // A window not mapped yet cannot take the keyboard: it takes it when it
  // maps (a desktop without a window manager gives it no other way).
  focusOnMap_ = window.IsMapped() ? 0 : id;
  // The server answers a focus request for a window that is not viewable with an error, hence the
  // test.
  if (window.IsMapped()) XSetInputFocus(d, window.Xid(), RevertToParent, connection_.lastEventTime);
  XFlush(d);
}

void X11Display::WatchProgramWindow(int pid, bool foreground) {
  if (Usable()) programs_->Watch(pid, foreground, ProgramWindows::Clock::now());
}

bool X11Display::ActivateProgramWindow(int pid) { return Usable() && programs_->Activate(pid); }

bool X11Display::CloseProgramWindow(int pid) { return Usable() && programs_->Close(pid); }

bool X11Display::HasProgramWindow(int pid) const { return Usable() && programs_->Knows(pid); }

void X11Display::Bell() {
  if (!Usable()) return;
  XBell(connection_.display, 0);
  XFlush(connection_.display);
}

void X11Display::SetClipboard(const std::string& text) {
  if (!Usable()) return;
  clipboard_->Own(text);
}

void X11Display::SetPrimarySelection(const std::string& text) {
  // An empty text leaves the primary selection with its present owner; SetClipboard, in contrast,
  // passes an empty text on.
  if (!Usable() || text.empty()) return;
  primary_->Own(text);
}

// The time until ReadInput should run even if no event comes, or -1 when nothing is waiting. With
// 400 ms left for a paste, -1 from the programs and 250 ms left for the first frame, the answer is
// 250.
int X11Display::ReadAgainMillis() const {
  if (!Usable()) return -1;
  auto now = std::chrono::steady_clock::now();
  int wait = -1;
  auto sooner = [&wait](int millis) {
    if (millis >= 0 && (wait < 0 || millis < wait)) wait = millis;
  };
  sooner(paste_->MillisToDeadline(now));
  sooner(programs_->MillisToDeadline(now));
  if (!framed_) {
    // Rounded up so that the wait does not end just short of the deadline: 0.4 ms left gives 1,
    // where 0 would make the caller spin.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(frameDeadline_ - now).count();
    // A deadline already past becomes 0, "at once"; a negative number would be taken for no
    // deadline.
    sooner(static_cast<int>(std::max<decltype(left)>(left, 0)));
  }
  return wait;
}

void X11Display::FirstFrame() {
  if (framed_) return;
  // Set before the calls below, so that a call back into here finds the work already begun.
  framed_ = true;
  UseUsersLocale();
  FirstFrameShown();
}

// poll reports a hang-up or error although just POLLIN is asked for, and the timeout of 0 makes it
// return at once. Nothing sets lost_ back to false, so a loss once seen is final.
bool X11Display::CheckHangUp() {
  pollfd descriptor{fd_, POLLIN, 0};
  if (poll(&descriptor, 1, 0) > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    lost_ = true;
  }
  return lost_.load();
}

int X11Display::TextWidth(std::string_view text, bool mnemonics) const {
  // The system font is gone after Shutdown, and the base class's measure answers instead.
  if (!connection_.fonts) return Display::TextWidth(text, mnemonics);
  return connection_.fonts->Width(connection_.fonts->System(),
                                  text::WithoutMnemonics(text, mnemonics).chars);
}

// Xlib may have read events into its own queue while it waited for a reply. The descriptor then
// shows nothing to read, so a caller that waits on it alone would leave them lying.
bool X11Display::InputQueued() const {
  if (!Usable()) return false;
  return XEventsQueued(connection_.display, QueuedAlready) > 0;
}

// Reads all that has arrived, then checks the deadlines, which must be looked at even when no
// event came. Events are appended to `out`; what it already holds stays.
void X11Display::ReadInput(std::vector<InputEvent>& out) {
  if (connection_.display && !lost_.load() && !CheckHangUp()) {
    ::Display* d = connection_.display;
    // lost_ is tested on each round because the connection can break during any Xlib call, after
    // which Xlib may not be used.
    while (!lost_.load() && XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
      Dispatch(event, out);
    }
    if (!lost_.load()) {
      paste_->CheckDeadline(PasteReceiver::Clock::now(), out);
      programs_->CheckDeadline(ProgramWindows::Clock::now());
    }
  }
  // A window that is never exposed (mapped out of sight) holds nothing
  // back for longer than the limit; nor does a lost connection.
  if (!framed_ && (lost_.load() || std::chrono::steady_clock::now() >= frameDeadline_))
    FirstFrame();
  // After Shutdown the display is null and no Close is sent, since the program ended the
  // connection itself.
  if (lost_.load() && !lossReported_ && connection_.display) {
    // The server is gone: the windows with it. One Close of no window
    // tells the program to end.
    lossReported_ = true;
    InputEvent close;
    close.kind = InputEvent::Kind::Close;
    close.window = 0;
    out.push_back(close);
  }
}

void X11Display::Dispatch(XEvent& event, std::vector<InputEvent>& out) {
  // The input method is opened when the first key comes (reading the
  // locale's compose table costs milliseconds that no window should wait
  // for); that key already goes through it, so a first dead key composes.
  if (event.type == KeyPress && !inputMethod_.Tried()) OpenInputMethod(event.xkey.window);
  // A true result means that the input method has consumed the event, for instance a dead key that
  // waits for its second key.
  if (XFilterEvent(&event, kNoXid)) return;
  // Noted before the event is handed on, so that focus requests made in response to a key or click
  // carry its time.
  if (Time time = TimeOf(event); time != CurrentTime) connection_.lastEventTime = time;
  // Each handler returns true for an event that was its own, and the first to do so ends the
  // search.
  if (clipboard_->Handle(event)) return;
  if (primary_->Handle(event)) return;
  if (paste_->Handle(event, out)) return;
  if (programs_->Handle(event, ProgramWindows::Clock::now())) return;
  if (event.type == MappingNotify) {
    XRefreshKeyboardMapping(&event.xmapping);
    return;
  }
  uint32_t id = 0;
  TopLevelWindow* window = WindowOf(event.xany.window, id);
  if (!window) return;
  switch (event.type) {
    case Expose:
      window->Reshow(event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height);
      // One exposure may come as several rectangles, and count says how many follow; the copies
      // are flushed once, after the last.
      if (event.xexpose.count == 0) {
        XFlush(connection_.display);
        FirstFrame();
      }
      return;
    case ConfigureNotify:
      // Moves, and sizes the program itself asked for, are no change here and give no Resize.
      if (window->Configured(event.xconfigure.width, event.xconfigure.height)) {
        InputEvent resize;
        resize.kind = InputEvent::Kind::Resize;
        resize.window = id;
        resize.cx = event.xconfigure.width;
        resize.cy = event.xconfigure.height;
        out.push_back(resize);
      }
      return;
    case MapNotify:
      window->Mapped(true);
      if (focusOnMap_ == id) {
        focusOnMap_ = 0;
        // The server ignores a focus request dated before the last change of focus; CurrentTime
        // avoids that for a wish that may have waited a while.
        XSetInputFocus(connection_.display, window->Xid(), RevertToParent, CurrentTime);
        XFlush(connection_.display);
      }
      return;
    case UnmapNotify:
      window->Mapped(false);
      return;
    case FocusIn:
      // The input context follows each FocusIn, also those that TakesFocus does not count as an
      // activation.
      if (window->InputContext()) XSetICFocus(window->InputContext());
      if (TakesFocus(event.xfocus)) {
        InputEvent activate;
        activate.kind = InputEvent::Kind::Activate;
        activate.window = id;
        out.push_back(activate);
      }
      return;
    case FocusOut:
      if (window->InputContext()) XUnsetICFocus(window->InputContext());
      return;
    case KeyPress:
      KeyPressed(event.xkey, id, out);
      return;
    case ButtonPress:
    case ButtonRelease:
      ButtonChanged(event.xbutton, id, out);
      return;
    case MotionNotify:
      PointerMoved(connection_.display, event, id, out);
      return;
    case ClientMessage:
      // The window stays open: the program decides, and closes it by RemoveTopLevel.
      if (event.xclient.message_type == connection_.atoms.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == connection_.atoms.wmDeleteWindow) {
        InputEvent close;
        close.kind = InputEvent::Kind::Close;
        close.window = id;
        out.push_back(close);
      }
      return;
    default:
      return;
  }
}

void X11Display::KeyPressed(XKeyEvent& event, uint32_t id, std::vector<InputEvent>& out) {
  // The id comes from WindowOf, so the entry exists; an unknown id would insert an empty entry
  // here and the next lines would follow a null pointer.
  TopLevelWindow* window = windows_[id].get();
  KeySym sym = 0;
  std::string text = LookUpKey(window->InputContext(), event, sym);
  bool grid = window->State().gridCell.cx > 0;
  if (sym != 0 && IsPasteKey(sym, event.state, grid)) {
    // Text this program owns is delivered at once, without a round trip through the server.
    // Otherwise the request is merely sent, and the text comes later through paste_->Handle.
    if (clipboard_->Owns()) {
      paste_->DeliverOwn(clipboard_->Text(), id, out);
    } else {
      paste_->Request(connection_.atoms.clipboard, id);
    }
    // The paste key itself is not reported, so the program receives the text and not the key as
    // well.
    return;
  }
  InputEvent key;
  if (!TranslateKey(sym, event.state, text, key)) return;
  key.window = id;
  out.push_back(std::move(key));
}

void X11Display::ButtonChanged(const XButtonEvent& event, uint32_t id,
                               std::vector<InputEvent>& out) {
  InputEvent mouse;
  mouse.window = id;
  mouse.x = event.x;
  mouse.y = event.y;
  mouse.alt = (event.state & Mod1Mask) != 0;
  mouse.ctrl = (event.state & ControlMask) != 0;
  mouse.shift = (event.state & ShiftMask) != 0;
  bool press = event.type == ButtonPress;
  switch (event.button) {
    case Button1:
    case Button2:
    case Button3:
      mouse.kind = press ? InputEvent::Kind::MouseClick : InputEvent::Kind::MouseRelease;
      // Ours count left, right, middle; X's left, middle, right.
      mouse.button = event.button == Button1 ? 1 : event.button == Button3 ? 2 : 3;
      out.push_back(mouse);
      // The middle button pastes the primary selection on the press alone, and the click is queued
      // first, so the program can place its cursor before the text arrives.
      if (press && event.button == Button2) {
        if (primary_->Owns()) {
          paste_->DeliverOwn(primary_->Text(), id, out);
        } else {
          paste_->Request(XA_PRIMARY, id);
        }
      }
      return;
    case Button4:
    case Button5:
      // X reports a notch of the wheel as a press and a release; counting just the press gives one
      // step for each notch, -1 for up and 1 for down.
      if (!press) return;
      mouse.kind = InputEvent::Kind::MouseWheel;
      mouse.wheel = event.button == Button4 ? -1 : 1;
      out.push_back(mouse);
      return;
    default:
      return;
  }
}

void X11Display::OpenInputMethod(Window keyWindow) {
  // The method reads the locale's character set, as the terminal does.
  UseUsersLocale();
  inputMethod_.Open(connection_.display);
  // Without an input method the windows keep a null context, and LookUpKey is called with that.
  if (!inputMethod_.IsOpen()) return;
  for (auto& [id, window] : windows_) {
    CreateInputContext(*window);
    // The window of the key has the keyboard: its context must know
    // before the key is filtered.
    if (window->Xid() == keyWindow && window->InputContext()) XSetICFocus(window->InputContext());
  }
}

// Leaves the window as it is when no context can be made. Extra events are selected just when the
// method asks for some, added to the window's own mask.
void X11Display::CreateInputContext(TopLevelWindow& window) {
  long filterEvents = 0;
  XIC context = inputMethod_.CreateContext(window.Xid(), filterEvents);
  if (!context) return;
  window.SetInputContext(context);
  if (filterEvents) window.SelectExtraInput(filterEvents);
}

// May be called more than once: a null display marks the work as done.
void X11Display::Shutdown() {
  ::Display* d = connection_.display;
  if (!d) return;
  if (lost_.load()) {
    // Xlib may not be called again: everything is left as it is.
    for (auto& [id, window] : windows_) window->Abandon();
    windows_.clear();
    programs_.reset();
    inputMethod_.Abandon();
    // What Xlib holds is left to it; our own records go.
    if (connection_.fonts) connection_.fonts->Abandon();
    if (connection_.colours) connection_.colours->Abandon();
    connection_.fonts.reset();
    connection_.colours.reset();
    connection_.display = nullptr;
    return;
  }
  // The order matters: destroying the windows also destroys their input contexts, which must
  // happen before the input method closes. The selections and the paste receiver go before the
  // hidden window they were given, and fonts and colours while the display is still open.
  windows_.clear();
  programs_.reset();
  clipboard_.reset();
  primary_.reset();
  paste_.reset();
  if (hidden_) XDestroyWindow(d, hidden_);
  hidden_ = 0;
  inputMethod_.Close();
  connection_.fonts.reset();
  connection_.colours.reset();
  XCloseDisplay(d);
  connection_.display = nullptr;
}

}  // namespace platform::display::x11
