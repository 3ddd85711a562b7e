// The table of running programs. An entry lives from the start of its
// program until the back end reports the end; then the end is reported
// (a termination element, or a posted WM_APPTERMINATENOTIFY), and only
// after that does the window-list entry go, so a program whose entry is
// gone has had its end reported.
#include "shell/running_programs.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "host/termination_queue.h"
#include "pm/system_post.h"
#include "shell/program_windows.h"
#include "shell/switch_list.h"
#include "text/utf8.h"

namespace platform::shell {
namespace {

// Small numbers handed out to running programs: the smallest free one from
// 1 upward, free again once given back.
class IdPool {
 public:
  static constexpr ULONG kFirstId = 1;

  ULONG Take() {
    ULONG id = kFirstId;
    for (ULONG used : used_) {
      if (used != id) break;
      ++id;
    }
    used_.insert(id);
    return id;
  }
  void Give(ULONG id) { used_.erase(id); }

 private:
  std::set<ULONG> used_;  // ordered, so the first gap is the smallest free id
};

struct Program {
  PID pid = 0;
  HWND window = NULLHANDLE;
  std::string title;
  EndReport report;
  bool activate = false;
  HSWITCH hsw = NULLHANDLE;
  std::shared_ptr<Starter> starter;  // that started it
};

using Key = std::pair<ProgramKind, ULONG>;

std::mutex g_mutex;
std::map<Key, Program> g_programs;
IdPool g_pools[2];  // by ProgramKind

IdPool& PoolOf(ProgramKind kind) { return g_pools[kind == ProgramKind::kSession ? 0 : 1]; }

// A visible, jumpable entry; it carries the session id of a session, the
// application handle of an application, so that the window list can tell
// copies of one program apart.
HSWITCH AddEntry(const Key& key, const Program& program) {
  SWCNTRL entry;
  memset(&entry, 0, sizeof entry);
  entry.hwnd = program.window;
  entry.idProcess = program.pid;
  entry.idSession = key.second;
  entry.uchVisibility = SWL_VISIBLE;
  entry.fbJump = SWL_JUMPABLE;
  std::string cut =
      program.title.substr(0, text::FitUtf8(program.title, sizeof entry.szSwtitle - 1));
  memcpy(entry.szSwtitle, cut.c_str(), cut.size() + 1);
  HSWITCH hsw = AddSwitchEntry(entry);
  if (program.activate) ActivateSwitchEntry(hsw);
  return hsw;
}

void Report(const Key& key, const EndReport& report, int resultCode) {
  if (report.terminationQueue)
    host::WriteTerminationElement(*report.terminationQueue, static_cast<USHORT>(key.second),
                                  static_cast<USHORT>(resultCode));
  if (report.notify != NULLHANDLE)
    pm::PostSystemMsg(report.notify, WM_APPTERMINATENOTIFY, MPFROMLONG(key.second),
                      MPFROMLONG(static_cast<LONG>(resultCode)));
}

// Takes the program out of the table; its id is free again.
std::optional<Program> TakeOut(const Key& key) {
  std::lock_guard lock(g_mutex);
  auto it = g_programs.find(key);
  if (it == g_programs.end()) return std::nullopt;
  Program program = std::move(it->second);
  g_programs.erase(it);
  PoolOf(key.first).Give(key.second);
  return program;
}

std::optional<Key> KeyOfProcess(PID pid) {
  std::lock_guard lock(g_mutex);
  for (const auto& [key, program] : g_programs)
    if (program.pid == pid) return key;
  return std::nullopt;
}

}  // namespace

StartOutcome StartProgram(const StartRequest& request, ULONG& id) {
  std::shared_ptr<Starter> starter = CurrentStarter();
  StartOutcome outcome = starter->Start(request);
  if (outcome.error != NO_ERROR) return outcome;
  // A program without a window of ours shows its own, if any: the display
  // looks for it (before the entry, whose switch may ask for it).
  if (request.presentation == Presentation::kDetached && outcome.window == NULLHANDLE)
    WatchWindowOfProgram(outcome.pid, request.foreground);
  Program program;
  program.pid = outcome.pid;
  program.window = outcome.window;
  program.title = request.title;
  program.report = request.report;
  program.activate = request.foreground;
  program.starter = starter;
  {
    // The entry is made under the lock, so that it exists before the end
    // (which cannot come before WatchEnd below) or a delayed entry can
    // look for it.
    std::lock_guard lock(g_mutex);
    Key key{request.kind, PoolOf(request.kind).Take()};
    if (outcome.entryNow) program.hsw = AddEntry(key, program);
    g_programs.emplace(key, std::move(program));
    id = key.second;
  }
  Key watched{request.kind, id};
  starter->WatchEnd(outcome.pid, [watched](int resultCode) {
    EndProgram(watched.first, watched.second, resultCode);
  });
  return outcome;
}

bool EndProgram(ProgramKind kind, ULONG id, int resultCode) {
  Key key{kind, id};
  std::optional<Program> program = TakeOut(key);
  if (!program) return false;
  Report(key, program->report, resultCode);
  if (program->hsw != NULLHANDLE) RemoveSwitchEntry(program->hsw);
  return true;
}

std::optional<PID> ProcessOfProgram(ProgramKind kind, ULONG id) {
  std::lock_guard lock(g_mutex);
  auto it = g_programs.find(Key{kind, id});
  if (it == g_programs.end()) return std::nullopt;
  return it->second.pid;
}

bool ShowProgramEntry(PID pid) {
  std::lock_guard lock(g_mutex);
  for (auto& [key, program] : g_programs) {
    if (program.pid != pid) continue;
    if (program.hsw == NULLHANDLE) program.hsw = AddEntry(key, program);
    return true;
  }
  return false;
}

bool CloseProgramOfEntry(HSWITCH hsw) {
  if (hsw == NULLHANDLE) return false;
  std::shared_ptr<Starter> starter;
  PID pid = 0;
  HWND window = NULLHANDLE;
  {
    std::lock_guard lock(g_mutex);
    for (const auto& [key, program] : g_programs) {
      if (program.hsw != hsw) continue;
      starter = program.starter;
      pid = program.pid;
      window = program.window;
    }
  }
  if (starter == nullptr) return false;
  // Its own window is asked to close first; the hang-up follows with its
  // grace. Outside the lock: the end may be reported at once.
  CloseWindowOfProgram(pid);
  return starter->HangUp(pid, window);
}

bool ForgetProgram(PID pid) {
  std::optional<Key> key = KeyOfProcess(pid);
  if (!key) return false;
  std::optional<Program> program = TakeOut(*key);
  if (!program) return false;
  if (program->hsw != NULLHANDLE) RemoveSwitchEntry(program->hsw);
  return true;
}

}  // namespace platform::shell
