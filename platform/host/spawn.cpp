// Where every setting of a started process comes from:
//   program      the host path found by the caller (never a shell)
//   argv         the caller's list; argv[0] is the program text as given
//   environment  the caller's block, or this process's environment
//   directory    the caller's host directory (the current drive's current
//                directory, or a startup directory)
//   stdin/out/err  the null device, or the caller's terminal device
//   session      a process session of its own (setsid), so the terminal
//                of the launcher neither feeds nor signals it; the session
//                is made before the descriptors are opened, so a terminal
//                device becomes its controlling terminal
//   descriptors  none of ours: everything above 2 is closed
//   signals      all at their defaults, none blocked; also those the
//                launcher inherited as ignored (nohup's SIGHUP, a
//                background job's SIGINT): the program has a terminal of
//                its own, where Ctrl+C and a hang-up must reach it. The C
//                library's child sets every signal anyway, so naming them
//                all costs nothing
// posix_spawn reports a failed exec as its result before it returns, so a
// program that cannot run is an error number and never a process.
#include "host/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os2/errors.h"

extern char** environ;

namespace platform::host {
namespace {

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class Attributes {
 public:
  Attributes() { posix_spawnattr_init(&attr_); }
  ~Attributes() { posix_spawnattr_destroy(&attr_); }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  posix_spawnattr_t* get() { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

int PrepareActions(FileActions& actions, const SpawnRequest& request) {
  posix_spawn_file_actions_t* fa = actions.get();
  int rc = posix_spawn_file_actions_addchdir_np(fa, request.directory.c_str());
  if (request.terminal.empty()) {
    if (rc == 0) rc = posix_spawn_file_actions_addopen(fa, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_addopen(fa, 1, "/dev/null", O_WRONLY, 0);
  } else {
    if (rc == 0) rc = posix_spawn_file_actions_addopen(fa, 0, request.terminal.c_str(), O_RDWR, 0);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(fa, 0, 1);
  }
  if (rc == 0) rc = posix_spawn_file_actions_adddup2(fa, 1, 2);
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(fa, 3);
  return rc;
}

int PrepareAttributes(Attributes& attr) {
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  int rc = posix_spawnattr_setflags(
      attr.get(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (rc == 0) rc = posix_spawnattr_setsigmask(attr.get(), &none);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(attr.get(), &all);
  return rc;
}

std::vector<char*> PointerList(const std::vector<std::string>& texts) {
  std::vector<char*> list;
  list.reserve(texts.size() + 1);
  for (const std::string& text : texts) list.push_back(const_cast<char*>(text.c_str()));
  list.push_back(nullptr);
  return list;
}

bool IsHostDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// The nearest error number of the system for each host error of a start;
// an error that has none is a general failure, never a made-up "access
// denied".
APIRET ErrorOfSpawnErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return ERROR_FILE_NOT_FOUND;
    case EMFILE:
    case ENFILE:
    case ENOSPC:  // no pty left: the system's table of them is full
      return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case EAGAIN:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EIO:
      return ERROR_READ_FAULT;
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case E2BIG:
      return ERROR_INVALID_PARAMETER;
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
      return ERROR_BAD_EXE_FORMAT;
    default:
      return ERROR_GEN_FAILURE;
  }
}

SpawnResult SpawnProgram(const SpawnRequest& request) {
  if (!IsHostDirectory(request.directory)) return {ERROR_PATH_NOT_FOUND, -1};
  FileActions actions;
  Attributes attr;
  int rc = PrepareActions(actions, request);
  if (rc == 0) rc = PrepareAttributes(attr);
  if (rc != 0) return {ErrorOfSpawnErrno(rc), -1};

  std::vector<char*> argv = PointerList(request.arguments);
  std::vector<char*> envp;
  if (request.hasEnvironment) envp = PointerList(request.environment);
  char* const* env = request.hasEnvironment ? envp.data() : environ;

  pid_t pid = -1;
  rc = posix_spawn(&pid, request.program.c_str(), actions.get(), attr.get(), argv.data(), env);
  if (rc == 0) return {NO_ERROR, pid};
  // The directory is entered before the program is looked at; a directory
  // that went away meanwhile fails with the same errno as a missing program.
  if ((rc == ENOENT || rc == ENOTDIR) && !IsHostDirectory(request.directory))
    return {ERROR_PATH_NOT_FOUND, -1};
  return {ErrorOfSpawnErrno(rc), -1};
}

}  // namespace platform::host
