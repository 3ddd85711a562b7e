// The start records the tests fill.
#include "start_records.h"

#include <cstring>

namespace start_records {

STARTDATA ChildSession(const char* program, const char* environment) {
  STARTDATA data;
  // Clearing the whole record first means any field not set below reaches the system as zero or
  // null, not as leftover stack bytes.
  memset(&data, 0, sizeof data);
  data.Length = sizeof data;
  data.Related = SSF_RELATED_CHILD;
  data.FgBg = SSF_FGBG_BACK;
  // The record keeps the caller's pointers, not copies, so both strings must outlive its use. The
  // casts only fit the OS/2 types, which lack const.
  data.PgmName = const_cast<PSZ>(program);
  data.Environment = reinterpret_cast<PBYTE>(const_cast<char*>(environment));
  data.InheritOpt = SSF_INHERTOPT_PARENT;
  data.SessionType = SSF_TYPE_WINDOWABLEVIO;
  return data;
}

PROGDETAILS Details(const char* program, const char* environment) {
  PROGDETAILS details;
  memset(&details, 0, sizeof details);
  details.Length = sizeof details;
  details.progt.progc = PROG_WINDOWABLEVIO;
  details.progt.fbVisible = SHE_VISIBLE;
  details.pszExecutable = const_cast<PSZ>(program);
  details.pszEnvironment = const_cast<PSZ>(environment);
  details.swpInitial.hwndInsertBehind = HWND_BOTTOM;
  return details;
}

}  // namespace start_records
