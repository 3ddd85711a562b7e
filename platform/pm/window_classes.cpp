// The table of window classes. Atoms of named classes start where the
// system's atom table starts its names (0xc000), above every WC_ atom.
#include "pm/window_classes.h"

#include <map>
#include <mutex>

namespace platform::pm {
namespace {

constexpr ULONG kFirstNamedAtom = 0xc000;

std::mutex g_mutex;
std::map<ULONG, WindowClass> g_classes;      // by atom
std::map<std::string, ULONG> g_atomsByName;  // named classes
ULONG g_nextAtom = kFirstNamedAtom;

// The atom of `name` (under g_mutex); a new one for a name not seen yet
// when `add`, else 0.
ULONG AtomLocked(PCSZ name, bool add) {
  if (IsWcName(name)) return AtomOfWc(name);
  auto it = g_atomsByName.find(name);
  if (it != g_atomsByName.end()) return it->second;
  if (!add) return 0;
  ULONG atom = g_nextAtom++;
  g_atomsByName.emplace(name, atom);
  return atom;
}

void StoreLocked(PCSZ name, PFNWP proc, ULONG style, ULONG windowData, bool system) {
  WindowClass c;
  c.atom = AtomLocked(name, true);
  c.name = IsWcName(name) ? std::string() : std::string(name);
  c.proc = proc;
  c.style = style;
  c.windowData = windowData;
  c.system = system;
  g_classes[c.atom] = std::move(c);
}

}  // namespace

ULONG RegisterSystemClass(PCSZ name, PFNWP proc, ULONG style) {
  std::lock_guard lock(g_mutex);
  StoreLocked(name, proc, style, 0, true);
  return AtomLocked(name, false);
}

ClassError RegisterProgramClass(PCSZ name, PFNWP proc, ULONG style, ULONG windowData) {
  if (name == nullptr) return ClassError::NoName;
  if (proc == nullptr) return ClassError::NoProcedure;
  if (!IsWcName(name) && name[0] == '\0') return ClassError::BadName;
  std::lock_guard lock(g_mutex);
  ULONG atom = AtomLocked(name, false);
  auto it = g_classes.find(atom);
  if (it != g_classes.end() && it->second.system) return ClassError::SystemClass;
  // A WC_ name that is no class of the system's is not a program's to take.
  if (IsWcName(name)) return ClassError::BadName;
  StoreLocked(name, proc, style, windowData, false);
  return ClassError::None;
}

ULONG ClassAtomOf(PCSZ name) {
  if (name == nullptr) return 0;
  std::lock_guard lock(g_mutex);
  ULONG atom = AtomLocked(name, false);
  return g_classes.count(atom) != 0 ? atom : 0;
}

std::optional<WindowClass> FindClass(ULONG atom) {
  std::lock_guard lock(g_mutex);
  auto it = g_classes.find(atom);
  if (it == g_classes.end()) return std::nullopt;
  return it->second;
}

}  // namespace platform::pm
