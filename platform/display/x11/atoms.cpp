/*
 * Resolves atom names to the server's ids and stores them in the fields of an Atoms. One table
 * pairs a name with the field it fills, so adding an atom means adding one row here. The fields
 * are 0 until this has run, so it must come before code that compares or sends them.
 */
#include "display/x11/atoms.h"

#include <array>
#include <iterator>
#include <utility>

namespace platform::display::x11 {

void Atoms::Intern(::Display* display) {
  const std::pair<const char*, Atom*> names[] = {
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
  };
  constexpr size_t kCount = std::size(names);
  std::array<char*, kCount> list{};
  std::array<Atom, kCount> atoms{};
  for (size_t i = 0; i < kCount; ++i) list[i] = const_cast<char*>(names[i].first);
  // False makes the server create a name it does not know yet, so a desktop without a window
  // manager still yields usable atoms.
  XInternAtoms(display, list.data(), static_cast<int>(kCount), False, atoms.data());
  for (size_t i = 0; i < kCount; ++i) *names[i].second = atoms[i];
}

}  // namespace platform::display::x11
