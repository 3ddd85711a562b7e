// A dialog template as the resource compiler lays it down in the program:
// the dialog's own frame first, then its items in template order.
#pragma once

#include <cstddef>

#include "os2/base.h"

namespace platform::resources {

struct DialogItemTemplate {
  ULONG classAtom;     // low word of the WC_ class: 1 frame, 3 button, 5 static, 6 entry field
  const char* text;    // as written in the script, "~" marks included
  USHORT id;           // 0xffff for -1
  SHORT x, y, cx, cy;  // dialog units, lower-left origin, y upwards
  ULONG style;         // WS_, FS_, ES_, BS_, SS_, DT_ bits exactly as written
  ULONG frameFlags;    // FCF_ bits; frame only
};

struct DialogTemplate {
  ULONG id;
  USHORT codepage;
  USHORT focusItem;                 // index of the item to focus, 0xffff for none
  const DialogItemTemplate* items;  // items[0] is the dialog itself
  size_t itemCount;
};

struct ResourceTable {
  const DialogTemplate* dialogs;
  size_t dialogCount;
};

// Defined by the code that the resource compiler generates from the
// program's resource script; every executable links exactly one.
extern const ResourceTable kProgramResources;

// The dialog template `id` of module `hmod` (NULLHANDLE: the program's own
// resources), or nullptr.
const DialogTemplate* FindDialogTemplate(HMODULE hmod, ULONG id);

}  // namespace platform::resources
