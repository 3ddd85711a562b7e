// The atoms the display names, interned in one round trip.
#pragma once

#include "display/x11/xlib.h"

namespace platform::display::x11 {

struct Atoms {
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom wmClientMachine = 0;
  Atom netWmName = 0;
  Atom netWmPid = 0;
  Atom netWmState = 0;
  Atom netWmStateModal = 0;
  Atom netWmStateFullscreen = 0;
  Atom netWmStateMaximizedVert = 0;
  Atom netWmStateMaximizedHorz = 0;
  Atom netWmWindowType = 0;
  Atom netWmWindowTypeDialog = 0;
  Atom netWmWindowTypeNormal = 0;
  Atom netActiveWindow = 0;
  Atom utf8String = 0;
  Atom clipboard = 0;
  Atom targets = 0;
  Atom timestamp = 0;
  Atom text = 0;
  Atom incr = 0;
  Atom multiple = 0;
  Atom pasteProperty = 0;  // where a paste is delivered to us

  // Interns them all (one round trip).
  void Intern(::Display* display);
};

}  // namespace platform::display::x11
