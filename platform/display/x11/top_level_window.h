// One top-level window of the program as an X window of its own: its
// properties for the desktop's window manager, and the backing pixmap its
// painting goes to (exposures are served from it).
#pragma once

#include <functional>

#include "display/display.h"
#include "display/x11/connection.h"

namespace platform::display::x11 {

class TopLevelWindow {
 public:
  // Creates the X window for `state` (unmapped until it is visible);
  // `ownerXid` is the X window of its owner, 0 for none.
  TopLevelWindow(Connection& connection, const TopLevel& state, Window ownerXid);
  ~TopLevelWindow();
  TopLevelWindow(const TopLevelWindow&) = delete;
  TopLevelWindow& operator=(const TopLevelWindow&) = delete;

  Window Xid() const { return window_; }
  const TopLevel& State() const { return state_; }
  // Applies what changed.
  void Update(const TopLevel& state, Window ownerXid);

  // Paints the whole window into the pixmap and shows it.
  void Paint(const std::function<void(Painter&)>& paint);
  // Shows a part of the pixmap again (an exposure).
  void Reshow(int x, int y, int cx, int cy);
  // The window's size as the server reports it; true when it changed.
  bool Configured(int cx, int cy);
  void Mapped(bool mapped) { mapped_ = mapped; }
  bool IsMapped() const { return mapped_; }

  // The input context of the keyboard, once the input method is open.
  XIC InputContext() const { return inputContext_; }
  void SetInputContext(XIC context) { inputContext_ = context; }
  // Selects the events the input method needs besides the window's own.
  void SelectExtraInput(long mask);

  // Forgets the X resources without a request (the connection is gone).
  void Abandon() { abandoned_ = true; }

 private:
  void SetTitle(const std::string& title);
  void SetSizeHints();
  void SetOwner(Window ownerXid);
  void SetStates();
  void SendState(Atom state, bool on);
  void EnsurePixmap();
  Rect Placement() const;

  Connection& x_;
  TopLevel state_;
  Window window_ = 0;
  Window ownerXid_ = 0;
  Pixmap pixmap_ = 0;
  XftDraw* draw_ = nullptr;
  GC gc_ = nullptr;
  int pixmapCx_ = 0;
  int pixmapCy_ = 0;
  int cx_ = 0;  // the window's size now
  int cy_ = 0;
  bool mapped_ = false;
  bool painted_ = false;
  bool abandoned_ = false;
  XIC inputContext_ = nullptr;
};

}  // namespace platform::display::x11
