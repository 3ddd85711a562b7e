// The test back end of the start services.
#include "testing/start_requests.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "host/drives.h"
#include "host/spawn_launch.h"
#include "shell/host_starter.h"
#include "shell/running_programs.h"

namespace platform::testing {
namespace {

// Takes the place of the program starter, so that a test can see the start requests and decide how
// they end. The one TestStarter copies each request into a record, then returns a failure the test
// has set, passes the request to HostStarter, or in a dry run makes up a pid with no process
// behind it. For a made-up program it keeps the callback from WatchEnd until the test ends that
// program. The free functions at the end of the file reach this starter, whose mutex guards the
// state they share.
std::optional<std::string> Copy(const void* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(static_cast<const char*>(text));
}

// A null block stays nullopt, so a test can tell "no environment given" from an empty one.
std::optional<std::vector<std::string>> CopyBlock(const void* block) {
  if (block == nullptr) return std::nullopt;
  return host::EnvironmentOfBlock(static_cast<const char*>(block));
}

// Records the request's own fields, which a test can set against the structures as received that
// the two functions below copy.
NormalisedStart NormalisedOf(const shell::StartRequest& request) {
  NormalisedStart normalised;
  normalised.presentation = request.presentation;
  normalised.foreground = request.foreground;
  normalised.title = request.title;
  normalised.program = Copy(request.program);
  normalised.parameters = Copy(request.parameters);
  normalised.startupDir = Copy(request.startupDir);
  normalised.environment = CopyBlock(request.environment);
  normalised.terminationQueue = request.report.terminationQueue;
  normalised.notify = request.report.notify;
  return normalised;
}

SessionStartRecord SessionRecordOf(const shell::StartRequest& request) {
  // Dereferenced without a check, so this is only for requests of kind kSession, as Start ensures.
  const STARTDATA& data = *request.received.session;
  SessionStartRecord record;
  // A shallow copy: the pointers inside still refer to the caller's memory. Once the start has
  // returned, read the strings copied below instead.
  record.data = data;
  record.pgmTitle = Copy(data.PgmTitle);
  record.pgmName = Copy(data.PgmName);
  record.pgmInputs = Copy(data.PgmInputs);
  record.termQ = Copy(data.TermQ);
  record.iconFile = Copy(data.IconFile);
  record.environment = CopyBlock(data.Environment);
  // Drive and directory belong to the process and may change later, so they are taken at the
  // moment of the start.
  record.currentDrive = host::CurrentDriveNumber();
  record.currentDir = host::CurrentDirectoryText();
  record.normalised = NormalisedOf(request);
  return record;
}

AppStartRecord AppRecordOf(const shell::StartRequest& request) {
  const shell::ReceivedRecords& received = request.received;
  const PROGDETAILS& details = *received.details;
  AppStartRecord record;
  // Shallow as well; the strings that follow are the lasting copies.
  record.details = details;
  record.title = Copy(details.pszTitle);
  record.executable = Copy(details.pszExecutable);
  record.parameters = Copy(details.pszParameters);
  record.startupDir = Copy(details.pszStartupDir);
  record.icon = Copy(details.pszIcon);
  record.environment = CopyBlock(details.pszEnvironment);
  record.params = Copy(received.params);
  record.reserved = received.reserved;
  record.options = received.options;
  record.notify = received.notify;
  record.currentDrive = host::CurrentDriveNumber();
  record.currentDir = host::CurrentDirectoryText();
  record.normalised = NormalisedOf(request);
  return record;
}

class TestStarter : public shell::Starter {
 public:
  shell::StartOutcome Start(const shell::StartRequest& request) override {
    shell::StartOutcome outcome;
    bool dryRun;
    bool delayed;
    {
      std::lock_guard lock(mutex_);
      if (request.kind == shell::ProgramKind::kSession) {
        sessions_.push_back(SessionRecordOf(request));
        // The exchange clears the forced result as it reads it, so it affects one session start
        // and the next runs normally.
        if (auto forced = std::exchange(nextSessionResult_, std::nullopt)) {
          // These two codes mean that the session did start, so the start goes on and the code is
          // reported with it. Any other code ends here, after the request was recorded.
          if (*forced != NO_ERROR && *forced != ERROR_SMG_START_IN_BACKGROUND) {
            outcome.error = *forced;
            return outcome;
          }
          outcome.startedCode = *forced;
        }
      } else {
        apps_.push_back(AppRecordOf(request));
        if (auto forced = std::exchange(nextAppError_, std::nullopt)) {
          outcome.error = ERROR_ACCESS_DENIED;  // any failure: the error id is given
          outcome.errorId = *forced;
          return outcome;
        }
      }
      // The flags are copied so that the lock can be dropped before the host start, which must not
      // hold up other users of this starter.
      dryRun = dryRun_;
      delayed = entryDelayed_;
    }
    if (!dryRun) {
      shell::StartOutcome started = host_.Start(request);
      // The host's code gives way to the one from above: the forced code, or the outcome's initial
      // value when none was set.
      started.startedCode = outcome.startedCode;
      return started;
    }
    std::lock_guard lock(mutex_);
    outcome.pid = nextPid_++;
    // The empty entry marks the pid as made up from now on. WatchEnd and HangUp look for it to
    // decide whether to keep the call here or pass it to host_.
    madeUp_[outcome.pid] = nullptr;
    if (delayed) {
      // Tells the shell not to show the entry yet; the pid waits in the set for
      // ShowDelayedEntries.
      outcome.entryNow = false;
      waitingForEntry_.insert(outcome.pid);
    }
    return outcome;
  }

  void WatchEnd(PID pid, std::function<void(int)> onEnd) override {
    {
      std::lock_guard lock(mutex_);
      auto it = madeUp_.find(pid);
      if (it != madeUp_.end()) {
        // Fills the empty entry made by Start; until then End has nothing to call and returns
        // false.
        it->second = std::move(onEnd);
        return;
      }
    }
    host_.WatchEnd(pid, std::move(onEnd));
  }

  bool HangUp(PID pid, HWND window) override {
    {
      std::lock_guard lock(mutex_);
      if (madeUp_.count(pid) != 0) {
        // Only noted: the made-up program goes on until the test ends it.
        hungUp_.push_back(pid);
        return true;
      }
    }
    return host_.HangUp(pid, window);
  }

  // Ends a made-up program as its process would end.
  bool End(PID pid, int resultCode) {
    std::function<void(int)> onEnd;
    {
      std::lock_guard lock(mutex_);
      auto it = madeUp_.find(pid);
      // Fails for an unknown pid and for one not watched yet. The latter stays in the map, so End
      // can succeed later.
      if (it == madeUp_.end() || !it->second) return false;
      onEnd = std::move(it->second);
      madeUp_.erase(it);
      waitingForEntry_.erase(pid);
    }
    // Called after the entry is erased and the lock released, so the callback may use this starter
    // again. A second End for the same pid returns false.
    onEnd(resultCode);
    return true;
  }

  void ShowDelayedEntries() {
    std::set<PID> waiting;
    {
      std::lock_guard lock(mutex_);
      // Taking the whole set shows each entry once and lets the shell be called without the lock.
      // Programs already ended are gone from it, because End removes them.
      waiting.swap(waitingForEntry_);
    }
    for (PID pid : waiting) shell::ShowProgramEntry(pid);
  }

  void Reset() {
    std::map<PID, std::function<void(int)>> madeUp;
    {
      std::lock_guard lock(mutex_);
      sessions_.clear();
      apps_.clear();
      nextSessionResult_.reset();
      nextAppError_.reset();
      dryRun_ = false;
      entryDelayed_ = false;
      waitingForEntry_.clear();
      hungUp_.clear();
      madeUp.swap(madeUp_);
    }
    // Takes the made-up programs out of the shell's books without running their end callbacks.
    // Programs started through host_ are not touched.
    for (const auto& made : madeUp) shell::ForgetProgram(made.first);
  }

  std::mutex mutex_;
  std::vector<SessionStartRecord> sessions_;
  std::vector<AppStartRecord> apps_;
  std::optional<APIRET> nextSessionResult_;
  std::optional<ERRORID> nextAppError_;
  bool dryRun_ = false;
  bool entryDelayed_ = false;
  std::vector<PID> hungUp_;

 private:
  shell::HostStarter host_;
  // Starts at 1073741824, far above Linux's highest pid of 4194304, so a made-up pid cannot match
  // a real process. Reset does not rewind it, so a stale pid does not name a newer program.
  PID nextPid_ = 0x40000000;
  std::map<PID, std::function<void(int)>> madeUp_;  // and their ends
  std::set<PID> waitingForEntry_;
};

// Installed on first use; lives as long as the process, since the reaper
// may report a real end to it at any time.
TestStarter& Starter() {
  // The initialiser runs once, even with several threads. The shared pointer itself is on the heap
  // and is not deleted, so the cleanup of statics at exit leaves the starter alive.
  static std::shared_ptr<TestStarter>* starter = [] {
    auto* made = new std::shared_ptr<TestStarter>(std::make_shared<TestStarter>());
    shell::InstallStarter(*made);
    return made;
  }();
  return **starter;
}

// Installed before any test runs, so that every start is recorded.
[[maybe_unused]] TestStarter& g_installed = Starter();

}  // namespace

// Returns a copy made under the lock, which later starts or a reset do not change.
std::vector<SessionStartRecord> SessionStartRequests() {
  std::lock_guard lock(Starter().mutex_);
  return Starter().sessions_;
}

std::optional<SessionStartRecord> LastSessionStartRequest() {
  std::lock_guard lock(Starter().mutex_);
  if (Starter().sessions_.empty()) return std::nullopt;
  return Starter().sessions_.back();
}

std::vector<AppStartRecord> AppStartRequests() {
  std::lock_guard lock(Starter().mutex_);
  return Starter().apps_;
}

std::optional<AppStartRecord> LastAppStartRequest() {
  std::lock_guard lock(Starter().mutex_);
  if (Starter().apps_.empty()) return std::nullopt;
  return Starter().apps_.back();
}

// Setting a second code before the next session start replaces the first. App starts do not use it
// up.
void SetNextSessionStartResult(APIRET code) {
  std::lock_guard lock(Starter().mutex_);
  Starter().nextSessionResult_ = code;
}

void SetNextAppStartError(ERRORID error) {
  std::lock_guard lock(Starter().mutex_);
  Starter().nextAppError_ = error;
}

void SetStartDryRun(bool on) {
  std::lock_guard lock(Starter().mutex_);
  Starter().dryRun_ = on;
}

void SetWindowListEntryDelayed(bool on) {
  std::lock_guard lock(Starter().mutex_);
  Starter().entryDelayed_ = on;
}

void ShowDelayedEntries() { Starter().ShowDelayedEntries(); }

// False when the shell knows no process for the id, or when the process was started through host_.
// Otherwise the end callback has already run, on this thread, when this returns.
bool EndDryRunSession(ULONG idSession, int resultCode) {
  auto pid = shell::ProcessOfProgram(shell::ProgramKind::kSession, idSession);
  return pid && Starter().End(*pid, resultCode);
}

bool EndDryRunApp(HAPP happ, int resultCode) {
  auto pid = shell::ProcessOfProgram(shell::ProgramKind::kApp, happ);
  return pid && Starter().End(*pid, resultCode);
}

void ResetStartRequests() { Starter().Reset(); }

// In the order of the requests, with a pid repeated if it was hung up twice; the list is kept
// until ResetStartRequests.
std::vector<PID> HungUpDryRunPrograms() {
  std::lock_guard lock(Starter().mutex_);
  return Starter().hungUp_;
}

}  // namespace platform::testing
