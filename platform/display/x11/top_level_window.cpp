/*
 * Keeps one X window in step with a TopLevel state. The constructor creates the window and writes
 * its properties before mapping it; Update compares a new state with the stored one and sends the
 * differences. Drawing goes to an off-screen pixmap in Paint, and Reshow copies from it, so an
 * exposure needs no repainting. The size in cx_ and cy_ comes from Placement when the program asks
 * for one and from Configured when the server reports one, and the next Paint fits the pixmap to
 * it. After Abandon the destructor makes no X request.
 */
#include "display/x11/top_level_window.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "display/x11/desktop_message.h"
#include "display/x11/latin1.h"
#include "display/x11/look_colours.h"
#include "display/x11/pixel_painter.h"
#include "display/x11/users_locale.h"

namespace platform::display::x11 {
namespace {

// StructureNotifyMask brings the ConfigureNotify, MapNotify and UnmapNotify events that keep the
// size and mapped_ current.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                            FocusChangeMask;

// _NET_WM_STATE's actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

// X refuses a window or pixmap whose width or height is zero, and a negative size would turn huge
// in the casts to unsigned.
int AtLeastOne(int value) { return std::max(1, value); }

// The smallest grid a text session's window may be sized to, in cells.
constexpr int kLeastGridCols = 20;
constexpr int kLeastGridRows = 4;

}  // namespace

// state_ is set before the body runs because Placement, SetSizeHints and SetStates read it rather
// than take a parameter.
TopLevelWindow::TopLevelWindow(Connection& connection, const TopLevel& state, Window ownerXid)
    : x_(connection), state_(state) {
  Rect place = Placement();
  cx_ = place.cx;
  cy_ = place.cy;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = x_.colours->Pixel(kLightGrey);
  // On a resize the server keeps the old contents at the top left; with the default gravity it
  // would discard them and the window would flash grey.
  attributes.bit_gravity = NorthWestGravity;
  attributes.event_mask = kEventMask;
  attributes.colormap = x_.colormap;
  // X needs a border pixel and a colormap of the window's own wherever its depth or visual differs
  // from the parent's, even with a border of width 0.
  attributes.border_pixel = 0;
  window_ = XCreateWindow(x_.display, x_.root, place.x, place.y, static_cast<unsigned>(place.cx),
                          static_cast<unsigned>(place.cy), 0, x_.depth, InputOutput, x_.visual,
                          CWBackPixel | CWBitGravity | CWEventMask | CWColormap | CWBorderPixel,
                          &attributes);
  gc_ = XCreateGC(x_.display, window_, 0, nullptr);

  // Who we are: the class, the process and its machine.
  std::string instance = program_invocation_short_name;
  XClassHint classHint{instance.data(), const_cast<char*>("Quintrel")};
  XSetClassHint(x_.display, window_, &classHint);
  // Xlib takes 32-bit property data as an array of long, also where long has 64 bits, so the type
  // here must stay long.
  long pid = static_cast<long>(getpid());
  XChangeProperty(x_.display, window_, x_.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  // The buffer is zeroed and its last byte is kept out of the call, so strlen finds an end even if
  // the name was cut.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) {
    XChangeProperty(x_.display, window_, x_.atoms.wmClientMachine, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<unsigned char*>(host), static_cast<int>(std::strlen(host)));
  }
  // With this protocol announced, the close button sends a ClientMessage, which the display turns
  // into a Close event; without it a window manager may cut the whole connection.
  Atom protocols[] = {x_.atoms.wmDeleteWindow};
  XSetWMProtocols(x_.display, window_, protocols, 1);
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(x_.display, window_, &hints);

  // These properties are written before the window is mapped, since a window manager reads them
  // when it first takes the window over.
  SetTitle(state_.title);
  SetOwner(ownerXid);
  SetSizeHints();
  SetStates();
  // mapped_ stays false here; it follows the server's MapNotify through Mapped().
  if (state_.visible) XMapWindow(x_.display, window_);
  XFlush(x_.display);
}

// The input context and the XftDraw go before the window and the pixmap they refer to.
TopLevelWindow::~TopLevelWindow() {
  if (abandoned_) return;
  if (inputContext_) XDestroyIC(inputContext_);
  if (draw_) XftDrawDestroy(draw_);
  if (pixmap_) XFreePixmap(x_.display, pixmap_);
  if (gc_) XFreeGC(x_.display, gc_);
  XDestroyWindow(x_.display, window_);
  XFlush(x_.display);
}

// Centring replaces the position and keeps the size: 800x600 on a screen of 1920x1080 lands at
// (560, 240). A window larger than the screen gets a negative position, so that it overhangs both
// sides equally.
Rect TopLevelWindow::Placement() const {
  Rect place = state_.rect;
  place.cx = AtLeastOne(place.cx);
  place.cy = AtLeastOne(place.cy);
  if (state_.centred) {
    place.x = (DisplayWidth(x_.display, x_.screen) - place.cx) / 2;
    place.y = (DisplayHeight(x_.display, x_.screen) - place.cy) / 2;
  }
  return place;
}

void TopLevelWindow::SetTitle(const std::string& title) {
  // WM_NAME for old window managers (as Latin-1 where the title is no
  // plain ASCII, else as it is), _NET_WM_NAME in UTF-8 for the others.
  // Latin-1 needs no conversion of Xlib's (whose first use reads the
  // locale's tables); other text goes as compound text.
  std::string latin1;
  if (Utf8ToLatin1(title, latin1)) {
    XChangeProperty(x_.display, window_, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
  } else {
    UseUsersLocale();
    XTextProperty name{};
    char* list[] = {const_cast<char*>(title.c_str())};
    // Negative results are errors. A positive one counts the characters that could not be
    // converted, and the property is still filled in, so it is used and freed as well.
    if (Xutf8TextListToTextProperty(x_.display, list, 1, XStdICCTextStyle, &name) >= Success) {
      XSetWMName(x_.display, window_, &name);
      XFree(name.value);
    }
  }
  XChangeProperty(x_.display, window_, x_.atoms.netWmName, x_.atoms.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
}

// Called again whenever the position, size, sizability or grid cell changes, as XSetWMNormalHints
// replaces all the hints at once.
void TopLevelWindow::SetSizeHints() {
  Rect place = Placement();
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  hints->flags = PPosition | PSize;
  hints->x = place.x;
  hints->y = place.y;
  hints->width = place.cx;
  hints->height = place.cy;
  // Equal minimum and maximum sizes are how a window manager learns that a window cannot be
  // resized.
  if (!state_.sizable) {
    hints->flags |= PMinSize | PMaxSize;
    hints->min_width = hints->max_width = place.cx;
    hints->min_height = hints->max_height = place.cy;
  } else if (state_.gridCell.cx > 0 && state_.gridCell.cy > 0) {
    // Whole cells of the grid, and no fewer than a few of them.
    hints->flags |= PResizeInc | PBaseSize | PMinSize;
    // With a cell of 8x16 the smallest size is 160x64, and a window dragged to a width of 803 is
    // held at 800, which is 100 columns. The base of 0 means that no border is left out of the
    // count.
    hints->width_inc = state_.gridCell.cx;
    hints->height_inc = state_.gridCell.cy;
    hints->base_width = hints->base_height = 0;
    hints->min_width = kLeastGridCols * state_.gridCell.cx;
    hints->min_height = kLeastGridRows * state_.gridCell.cy;
  }
  XSetWMNormalHints(x_.display, window_, hints);
  XFree(hints);
}

// The owner decides two things together: the transient hint, which keeps this window above its
// owner, and the window type, dialog with an owner and normal without. Losing the owner deletes
// the hint, as otherwise the old one would stay in force.
void TopLevelWindow::SetOwner(Window ownerXid) {
  ownerXid_ = ownerXid;
  if (ownerXid) {
    XSetTransientForHint(x_.display, window_, ownerXid);
  } else {
    XDeleteProperty(x_.display, window_, XA_WM_TRANSIENT_FOR);
  }
  Atom type = ownerXid ? x_.atoms.netWmWindowTypeDialog : x_.atoms.netWmWindowTypeNormal;
  XChangeProperty(x_.display, window_, x_.atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
}

// The states as a property, which the desktop reads when the window is
// mapped.
void TopLevelWindow::SetStates() {
  std::vector<Atom> states;
  if (state_.modal) states.push_back(x_.atoms.netWmStateModal);
  if (state_.fullScreen) states.push_back(x_.atoms.netWmStateFullscreen);
  if (state_.maximised) {
    states.push_back(x_.atoms.netWmStateMaximizedVert);
    states.push_back(x_.atoms.netWmStateMaximizedHorz);
  }
  // An empty list is written too: it replaces the property and so clears the states set earlier.
  XChangeProperty(x_.display, window_, x_.atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

// A state of a mapped window changes by a message to the desktop.
void TopLevelWindow::SendState(Atom state, bool on) {
  // One message can carry two states, so both directions of maximising change together and the
  // caller passes the vertical atom alone.
  long second = state == x_.atoms.netWmStateMaximizedVert
                    ? static_cast<long>(x_.atoms.netWmStateMaximizedHorz)
                    : 0;
  // From an application (1).
  SendToDesktop(x_, window_, x_.atoms.netWmState,
                {on ? kStateAdd : kStateRemove, static_cast<long>(state), second, 1});
}

// The stored state is replaced first because the methods called below read state_; the copy in
// `before` is what the differences are taken from.
void TopLevelWindow::Update(const TopLevel& state, Window ownerXid) {
  TopLevel before = state_;
  state_ = state;
  if (state.title != before.title) SetTitle(state.title);
  if (ownerXid != ownerXid_) SetOwner(ownerXid);
  bool placed = state.rect != before.rect || state.centred != before.centred;
  if (placed || state.sizable != before.sizable || state.gridCell != before.gridCell) {
    // The hints go out before the resize: a window of fixed size still has its old size as minimum
    // and maximum, and a window manager could hold it to that.
    SetSizeHints();
  }
  if (placed) {
    Rect place = Placement();
    // The size asked for is no news when the server reports it.
    cx_ = place.cx;
    cy_ = place.cy;
    // When just the size changed, no position is sent, so a window the user has dragged elsewhere
    // stays there. This also means that a centred window that grows keeps its top left corner and
    // is not centred again.
    bool moved = state.centred != before.centred || state.rect.x != before.rect.x ||
                 state.rect.y != before.rect.y;
    if (moved) {
      XMoveResizeWindow(x_.display, window_, place.x, place.y, static_cast<unsigned>(place.cx),
                        static_cast<unsigned>(place.cy));
    } else {
      XResizeWindow(x_.display, window_, static_cast<unsigned>(place.cx),
                    static_cast<unsigned>(place.cy));
    }
  }
  bool statesChanged = state.modal != before.modal || state.fullScreen != before.fullScreen ||
                       state.maximised != before.maximised;
  if (statesChanged) {
    // Once a window is mapped its state property belongs to the window manager, so changes are
    // requested by message; before that the property itself is written.
    if (mapped_) {
      if (state.modal != before.modal) SendState(x_.atoms.netWmStateModal, state.modal);
      if (state.fullScreen != before.fullScreen) {
        SendState(x_.atoms.netWmStateFullscreen, state.fullScreen);
      }
      if (state.maximised != before.maximised) {
        SendState(x_.atoms.netWmStateMaximizedVert, state.maximised);
      }
    } else {
      SetStates();
    }
  }
  if (state.visible != before.visible) {
    if (state.visible) {
      // Window managers remove the state property when a window is withdrawn, so it is written
      // anew before each mapping.
      SetStates();
      XMapWindow(x_.display, window_);
    } else {
      // Withdrawn: the desktop forgets the window until it shows again.
      XWithdrawWindow(x_.display, window_, x_.screen);
    }
  }
  XFlush(x_.display);
}

void TopLevelWindow::SelectExtraInput(long mask) {
  // XSelectInput replaces this client's whole mask, so the window's own events have to be named
  // again.
  XSelectInput(x_.display, window_, kEventMask | mask);
}

// A ConfigureNotify also comes when a window merely moves, and after Update's own resize; both
// find the size unchanged and give false.
bool TopLevelWindow::Configured(int cx, int cy) {
  if (cx == cx_ && cy == cy_) return false;
  cx_ = cx;
  cy_ = cy;
  return true;
}

// Runs at the start of Paint and not when the size changes, so until the next painting the old
// pixmap goes on serving exposures.
void TopLevelWindow::EnsurePixmap() {
  if (pixmap_ && pixmapCx_ == cx_ && pixmapCy_ == cy_) return;
  if (draw_) XftDrawDestroy(draw_);
  if (pixmap_) XFreePixmap(x_.display, pixmap_);
  pixmapCx_ = AtLeastOne(cx_);
  pixmapCy_ = AtLeastOne(cy_);
  pixmap_ = XCreatePixmap(x_.display, window_, static_cast<unsigned>(pixmapCx_),
                          static_cast<unsigned>(pixmapCy_), static_cast<unsigned>(x_.depth));
  draw_ = XftDrawCreate(x_.display, pixmap_, x_.visual, x_.colormap);
  // A new pixmap holds undefined contents; this keeps Reshow from copying them to the window
  // before Paint has filled it.
  painted_ = false;
}

void TopLevelWindow::Paint(const std::function<void(Painter&)>& paint) {
  EnsurePixmap();
  {
    // The painter clips the GC to each window it draws; it lets go of the
    // clip when it goes, before the whole pixmap is copied.
    Canvas canvas{pixmap_, draw_, gc_, pixmapCx_, pixmapCy_};
    PixelPainter painter(x_, canvas);
    // The whole pixmap is filled first, so whatever `paint` leaves out shows the window's
    // background and not older pixels.
    painter.Fill({0, 0, pixmapCx_, pixmapCy_}, Role::Window);
    paint(painter);
  }
  // Must come before Reshow, which copies nothing while this is false.
  painted_ = true;
  Reshow(0, 0, pixmapCx_, pixmapCy_);
  XFlush(x_.display);
}

void TopLevelWindow::Reshow(int x, int y, int cx, int cy) {
  if (!pixmap_ || !painted_) return;
  // Source and target coordinates are the same because the pixmap mirrors the window. Where the
  // window has grown past the pixmap, the server fills in the window's background colour.
  XCopyArea(x_.display, pixmap_, window_, gc_, x, y, static_cast<unsigned>(cx),
            static_cast<unsigned>(cy), x, y);
}

}  // namespace platform::display::x11
