// The window classes: what a window of each class is made of (its window
// procedure, its class styles, the bytes of window words it asks for).
// The system's classes are known by the atom in the low word of their WC_
// names; the platform's own classes and a program's classes by name, each
// name given an atom of its own. Each layer registers its classes when the
// platform starts (WinInitialize); a program registers its own with
// WinRegisterClass. Safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "os2/windows.h"

namespace platform::pm {

struct WindowClass {
  ULONG atom = 0;
  std::string name;  // empty for a class known only by its WC_ atom
  PFNWP proc = nullptr;
  ULONG style = 0;  // CS_ class styles; the WS_ bits among them are every window's
  ULONG windowData = 0;
  bool system = false;  // the platform's: a program cannot replace it
};

// The atom of a WC_ name: its low word (WC_FRAME is 0xffff0001).
inline ULONG AtomOfWc(PCSZ wc) {
  return static_cast<ULONG>(reinterpret_cast<uintptr_t>(wc)) & 0xffff;
}
// The same, read at compile time from the WC_ name's definition as the
// header spells it ("((PSZ)(uintptr_t)0xffff0001L)"): PM_WC_ATOM(WC_FRAME)
// is a constant.
constexpr ULONG AtomOfWcText(std::string_view text) {
  size_t at = text.find("0x");
  ULONG value = 0;
  for (size_t i = at == std::string_view::npos ? text.size() : at + 2; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<ULONG>(digit);
  }
  return value & 0xffff;
}
#define PM_WC_TEXT(wc) #wc
#define PM_WC_ATOM(wc) ::platform::pm::AtomOfWcText(PM_WC_TEXT(wc))

// True when `name` is a WC_ name (an atom in the low word, 0xffff above it),
// not a pointer to text.
inline bool IsWcName(PCSZ name) {
  return (reinterpret_cast<uintptr_t>(name) & ~uintptr_t{0xffff}) == 0xffff0000u;
}

// Registers one of the platform's classes: a system class by its WC_ name,
// or one of the platform's own by its name. A second registration replaces
// the first. The class's atom.
ULONG RegisterSystemClass(PCSZ name, PFNWP proc, ULONG style);

// Why a program's class could not be registered.
enum class ClassError { None, NoName, NoProcedure, BadName, SystemClass };
// Registers a program's class (or replaces a program's class of that name).
ClassError RegisterProgramClass(PCSZ name, PFNWP proc, ULONG style, ULONG windowData);

// The atom of a class given by WC_ name or by name; 0 when it is not
// registered.
ULONG ClassAtomOf(PCSZ name);
// The class of `atom`, if it is registered.
std::optional<WindowClass> FindClass(ULONG atom);

}  // namespace platform::pm
