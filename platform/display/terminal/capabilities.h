// The open terminal's description, read by name. The terminal library's
// own look-up (tigetstr and its kin) builds an index of every name on its
// first call and keeps it, some 8 KB, for the life of the process; the few
// names read here, once each, are found without it: a standard name in the
// library's tables of names, a name the description adds (Ss, Ms, RGB...)
// in the list the description keeps of those.
#pragma once

namespace platform::display::terminal {

// The string capability `name`, or nullptr when the description has none
// (absent, cancelled, or not a string capability).
const char* StringCapability(const char* name);
// True when the description sets the flag `name`.
bool FlagCapability(const char* name);
// The number `name`, or -1 when the description has none; a number past
// 32767 reads as 32767.
int NumberCapability(const char* name);

}  // namespace platform::display::terminal
