// The lookup of dialog templates among a module's resources. Only the
// program itself carries resources; other modules have none.
#include "resources/dialog_template.h"

namespace platform::resources {

const DialogTemplate* FindDialogTemplate(HMODULE hmod, ULONG id) {
  if (hmod != NULLHANDLE) return nullptr;
  for (size_t i = 0; i < kProgramResources.dialogCount; ++i) {
    const DialogTemplate& dialog = kProgramResources.dialogs[i];
    if (dialog.id == id) return &dialog;
  }
  return nullptr;
}

}  // namespace platform::resources
