// A description keeps its values in three arrays (flags, numbers,
// strings), the standard capabilities first in the order of the library's
// tables of names, then those it adds, whose names are listed together:
// the added flags' names, then the numbers', then the strings'. Read-only
// use of the description is what the library's headers offer it for.
#include "display/terminal/capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace platform::display::terminal {
namespace {

const TERMTYPE* Description() { return reinterpret_cast<const TERMTYPE*>(cur_term); }

// The position of `name` in one of the description's arrays of `total`
// values, whose last `added` are named in ext_Names from `namesFrom` on;
// -1 when it is not there.
int Find(const TERMTYPE& type, const char* name, NCURSES_CONST char* const* standard,
         int standardCount, int total, int added, int namesFrom) {
  for (int i = 0; i < standardCount && i < total - added; ++i)
    if (std::strcmp(standard[i], name) == 0) return i;
  for (int i = 0; i < added; ++i)
    if (std::strcmp(type.ext_Names[namesFrom + i], name) == 0) return total - added + i;
  return -1;
}

// A string the description cancels (name@) reads as this.
const char* const kCancelled = reinterpret_cast<const char*>(-1);

}  // namespace

const char* StringCapability(const char* name) {
  const TERMTYPE* type = Description();
  if (type == nullptr) return nullptr;
  int i = Find(*type, name, strnames, STRCOUNT, type->num_Strings, type->ext_Strings,
               type->ext_Booleans + type->ext_Numbers);
  if (i < 0) return nullptr;
  const char* value = type->Strings[i];
  return value == kCancelled ? nullptr : value;
}

bool FlagCapability(const char* name) {
  const TERMTYPE* type = Description();
  if (type == nullptr) return false;
  int i = Find(*type, name, boolnames, BOOLCOUNT, type->num_Booleans, type->ext_Booleans, 0);
  return i >= 0 && type->Booleans[i] > 0;
}

int NumberCapability(const char* name) {
  const TERMTYPE* type = Description();
  if (type == nullptr) return -1;
  int i = Find(*type, name, numnames, NUMCOUNT, type->num_Numbers, type->ext_Numbers,
               type->ext_Booleans);
  return i >= 0 && type->Numbers[i] >= 0 ? type->Numbers[i] : -1;
}

}  // namespace platform::display::terminal
