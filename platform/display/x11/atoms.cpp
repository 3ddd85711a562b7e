#include "display/x11/atoms.h"

#include <array>
#include <utility>

namespace platform::display::x11 {

void Atoms::Intern(::Display* display) {
  std::array<std::pair<const char*, Atom*>, 23> names{{
      {"WM_PROTOCOLS", &wmProtocols},
      {"WM_DELETE_WINDOW", &wmDeleteWindow},
      {"WM_CLIENT_MACHINE", &wmClientMachine},
      {"_NET_WM_NAME", &netWmName},
      {"_NET_WM_PID", &netWmPid},
      {"_NET_WM_STATE", &netWmState},
      {"_NET_WM_STATE_MODAL", &netWmStateModal},
      {"_NET_WM_STATE_FULLSCREEN", &netWmStateFullscreen},
      {"_NET_WM_STATE_MAXIMIZED_VERT", &netWmStateMaximizedVert},
      {"_NET_WM_STATE_MAXIMIZED_HORZ", &netWmStateMaximizedHorz},
      {"_NET_WM_WINDOW_TYPE", &netWmWindowType},
      {"_NET_WM_WINDOW_TYPE_DIALOG", &netWmWindowTypeDialog},
      {"_NET_WM_WINDOW_TYPE_NORMAL", &netWmWindowTypeNormal},
      {"_NET_ACTIVE_WINDOW", &netActiveWindow},
      {"UTF8_STRING", &utf8String},
      {"CLIPBOARD", &clipboard},
      {"TARGETS", &targets},
      {"TIMESTAMP", &timestamp},
      {"TEXT", &text},
      {"INCR", &incr},
      {"MULTIPLE", &multiple},
      {"QUINTREL_PASTE", &pasteProperty},
      {"QUINTREL_WAKE_UP", &wakeUp},
  }};
  std::array<char*, names.size()> list{};
  std::array<Atom, names.size()> atoms{};
  for (size_t i = 0; i < names.size(); ++i) list[i] = const_cast<char*>(names[i].first);
  XInternAtoms(display, list.data(), static_cast<int>(list.size()), False, atoms.data());
  for (size_t i = 0; i < names.size(); ++i) *names[i].second = atoms[i];
}

}  // namespace platform::display::x11
