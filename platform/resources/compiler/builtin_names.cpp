// The platform's style and class names, taken from its own headers so that
// the values cannot drift apart.
#include "builtin_names.h"

#include "os2/base.h"
#include "os2/dialogs.h"
#include "os2/windows.h"

namespace qrc {
namespace {

// Builds the table that gives names in a resource script their numeric values, and searches it. A
// row is written once as an identifier, from which a macro makes both the text and the value.
// BuiltinNames builds the table on first use and keeps it; LookUpBuiltin scans it for the parser,
// which asks only after the script's own macros. The # operator takes its operand unexpanded, so
// the text is the identifier itself even where a header defines it as a macro.
#define QRC_NAME(name) \
  BuiltinName { #name, static_cast < uint32_t>(name) }
// The cast goes through uintptr_t because a pointer cannot be cast straight to a narrower integer;
// the low 32 bits kept hold marker and number, for instance 0xffff0003 for class 3.
#define QRC_CLASS(name) \
  BuiltinName { #name, static_cast < uint32_t>(reinterpret_cast <uintptr_t>(name)) }

std::vector<BuiltinName> MakeNames() {
  return {
      // Window styles.
      QRC_NAME(WS_VISIBLE),
      QRC_NAME(WS_DISABLED),
      QRC_NAME(WS_CLIPCHILDREN),
      QRC_NAME(WS_CLIPSIBLINGS),
      QRC_NAME(WS_PARENTCLIP),
      QRC_NAME(WS_SAVEBITS),
      QRC_NAME(WS_SYNCPAINT),
      QRC_NAME(WS_GROUP),
      QRC_NAME(WS_TABSTOP),
      // Frame styles and frame creation flags.
      QRC_NAME(FS_ICON),
      QRC_NAME(FS_ACCELTABLE),
      QRC_NAME(FS_SHELLPOSITION),
      QRC_NAME(FS_TASKLIST),
      QRC_NAME(FS_NOBYTEALIGN),
      QRC_NAME(FS_NOMOVEWITHOWNER),
      QRC_NAME(FS_SYSMODAL),
      QRC_NAME(FS_DLGBORDER),
      QRC_NAME(FS_BORDER),
      QRC_NAME(FS_SCREENALIGN),
      QRC_NAME(FS_MOUSEALIGN),
      QRC_NAME(FS_SIZEBORDER),
      QRC_NAME(FCF_TITLEBAR),
      QRC_NAME(FCF_SYSMENU),
      QRC_NAME(FCF_MENU),
      QRC_NAME(FCF_SIZEBORDER),
      QRC_NAME(FCF_MINBUTTON),
      QRC_NAME(FCF_MAXBUTTON),
      // Entry fields.
      QRC_NAME(ES_LEFT),
      QRC_NAME(ES_CENTER),
      QRC_NAME(ES_RIGHT),
      QRC_NAME(ES_AUTOSCROLL),
      QRC_NAME(ES_MARGIN),
      QRC_NAME(ES_AUTOTAB),
      QRC_NAME(ES_READONLY),
      // Buttons.
      QRC_NAME(BS_PUSHBUTTON),
      QRC_NAME(BS_CHECKBOX),
      QRC_NAME(BS_AUTOCHECKBOX),
      QRC_NAME(BS_RADIOBUTTON),
      QRC_NAME(BS_AUTORADIOBUTTON),
      QRC_NAME(BS_3STATE),
      QRC_NAME(BS_AUTO3STATE),
      QRC_NAME(BS_USERBUTTON),
      QRC_NAME(BS_PRIMARYSTYLES),
      QRC_NAME(BS_HELP),
      QRC_NAME(BS_SYSCOMMAND),
      QRC_NAME(BS_DEFAULT),
      QRC_NAME(BS_NOPOINTERFOCUS),
      QRC_NAME(BS_NOBORDER),
      QRC_NAME(BS_NOCURSORSELECT),
      QRC_NAME(BS_AUTOSIZE),
      // Statics and their text.
      QRC_NAME(SS_TEXT),
      QRC_NAME(SS_GROUPBOX),
      QRC_NAME(DT_LEFT),
      QRC_NAME(DT_QUERYEXTENT),
      QRC_NAME(DT_UNDERSCORE),
      QRC_NAME(DT_STRIKEOUT),
      QRC_NAME(DT_TEXTATTRS),
      QRC_NAME(DT_EXTERNALLEADING),
      QRC_NAME(DT_CENTER),
      QRC_NAME(DT_RIGHT),
      QRC_NAME(DT_TOP),
      QRC_NAME(DT_VCENTER),
      QRC_NAME(DT_BOTTOM),
      QRC_NAME(DT_HALFTONE),
      QRC_NAME(DT_MNEMONIC),
      QRC_NAME(DT_WORDBREAK),
      // Dialog command ids.
      QRC_NAME(DID_OK),
      QRC_NAME(DID_CANCEL),
      QRC_NAME(DID_ERROR),
      // Classes of the system's controls.
      QRC_CLASS(WC_FRAME),
      QRC_CLASS(WC_BUTTON),
      QRC_CLASS(WC_STATIC),
      QRC_CLASS(WC_ENTRYFIELD),
  };
}

#undef QRC_NAME
#undef QRC_CLASS

}  // namespace

const std::vector<BuiltinName>& BuiltinNames() {
  // Built once, on the first call. The views in it point at string literals, so they stay valid
  // for the whole run.
  static const std::vector<BuiltinName> names = MakeNames();
  return names;
}

// A linear, case-sensitive search. An empty result makes the parser report an unknown name.
std::optional<uint32_t> LookUpBuiltin(std::string_view name) {
  for (const BuiltinName& entry : BuiltinNames())
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

}  // namespace qrc
