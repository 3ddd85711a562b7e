// The registration of the controls' classes.
#include "controls/control_classes.h"

#include "controls/button.h"
#include "controls/entry_field.h"
#include "controls/frame.h"
#include "controls/static.h"
#include "os2/windows.h"
#include "pm/window_classes.h"

namespace platform::controls {

// Binds four window classes to the procedures that handle their windows' messages. Only the
// frame's class carries a style, CS_FRAME; the other three pass 0.
void RegisterControlClasses() {
  pm::RegisterSystemClass(WC_FRAME, FrameProc, CS_FRAME);
  pm::RegisterSystemClass(WC_BUTTON, ButtonProc, 0);
  pm::RegisterSystemClass(WC_STATIC, StaticProc, 0);
  pm::RegisterSystemClass(WC_ENTRYFIELD, EntryFieldProc, 0);
}

}  // namespace platform::controls
