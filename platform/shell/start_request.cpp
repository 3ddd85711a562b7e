// What DosStartSession and WinStartApp decode alike from their records.
#include "shell/start_request.h"

namespace platform::shell {

static_assert(SSF_TYPE_FULLSCREEN == PROG_FULLSCREEN &&
              SSF_TYPE_WINDOWABLEVIO == PROG_WINDOWABLEVIO && SSF_TYPE_VDM == PROG_VDM &&
              SSF_TYPE_WINDOWEDVDM == PROG_WINDOWEDVDM && SSF_TYPE_PM == PROG_PM &&
              SSF_TYPE_DEFAULT == PROG_DEFAULT);

Presentation PresentationOf(ULONG typeOrCategory) {
  switch (typeOrCategory) {
    case SSF_TYPE_FULLSCREEN:  // OS/2 Fullscreen
    case SSF_TYPE_VDM:         // DOS Fullscreen
      return Presentation::kFullScreen;
    case SSF_TYPE_WINDOWABLEVIO:  // OS/2 Window
    case SSF_TYPE_WINDOWEDVDM:    // DOS Window
      return Presentation::kWindow;
    default:
      return Presentation::kDetached;
  }
}

std::string TitleOf(const char* title, const char* program) {
  if (title != nullptr && title[0] != '\0') return title;
  return program != nullptr ? program : "";
}

}  // namespace platform::shell
