// Queue names belong to their user: a second account can neither hold a
// name of ours nor, whatever it puts in our way, make our copy lose its
// queue (and with it the reports of its ends). Needs root to make the
// second account; skips, saying why, where it cannot.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <os2.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/queues_name.h"
#include "host/queues_name_place.h"
#include "host/termination_queue.h"
#include "queues_child_process.h"
#include "temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr char kQueueName[] = "\\QUEUES\\QUINTREL.QUE";
// The claim file of kQueueName in a claim directory, for this test's scope.
std::string ClaimFileName() {
  return platform::host::QueueClaimScope() + ".%5CQUEUES%5CQUINTREL.QUE";
}

// Runs a program with arguments, no shell; its exit status, or -1.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A process of the second account that does one thing and then holds
// whatever it made (an open, locked file) until it is released. Between
// fork and _exit it makes system calls only.
class Intruder {
 public:
  // `act` runs in the child after it has become `uid`/`gid`; it returns 0
  // or an errno, which Result() gives.
  Intruder(uid_t uid, gid_t gid, const std::function<int()>& act) {
    int result[2], hold[2];
    if (pipe2(result, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(result[0]);
      close(hold[1]);
      int error = 0;
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        error = errno;
      else
        error = act();
      [[maybe_unused]] ssize_t n = write(result[1], &error, sizeof error);
      char byte;
      while (read(hold[0], &byte, 1) > 0) {
      }
      _exit(0);
    }
    close(result[1]);
    close(hold[0]);
    holdFd_ = hold[1];
    if (pid_ < 0 || read(result[0], &result_, sizeof result_) != sizeof result_) result_ = -1;
    close(result[0]);
  }
  ~Intruder() {
    if (holdFd_ >= 0) close(holdFd_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  Intruder(const Intruder&) = delete;
  Intruder& operator=(const Intruder&) = delete;
  int Result() const { return result_; }

 private:
  pid_t pid_ = -1;
  int holdFd_ = -1;
  int result_ = -1;
};

// Creates the file and locks it, as a claim would.
int CreateAndLock(const char* path) {
  int fd = open(path, O_RDWR | O_CREAT, 0666);
  if (fd < 0) return errno;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;
  return 0;  // the descriptor stays open: the lock is held
}

class SecondAccount : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "making a second account needs root";
    name_ = "qtq" + std::to_string(getpid());
    if (RunProgram({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin",
                    name_}) != 0)
      GTEST_SKIP() << "no second account can be made here (useradd failed or is missing)";
    made_ = true;
    passwd* entry = getpwnam(name_.c_str());
    ASSERT_NE(entry, nullptr);
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;

    folder_.emplace("quintrel-accounts");
    root_ = folder_->path();
    fs::permissions(root_, fs::perms::all);
    fs::create_directories(root_ / "tmp");
    fs::permissions(root_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    fs::create_directories(root_ / "home");
    fs::permissions(root_ / "home", fs::perms::owner_all);
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR", "HOME"}) {
      const char* value = std::getenv(variable);
      saved_.push_back({variable, value ? std::optional<std::string>(value) : std::nullopt});
    }
    unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) {
      if (value)
        setenv(variable.c_str(), value->c_str(), 1);
      else
        unsetenv(variable.c_str());
    }
    folder_.reset();
    if (made_) RunProgram({"userdel", name_});
  }

  // Our queue works: created, and a termination element written for it
  // is there to read.
  void ExpectOwnQueueReportsEnds() {
    HQUEUE hq = NULLHANDLE;
    ASSERT_EQ(DosCreateQueue(&hq, QUE_FIFO | QUE_CONVERT_ADDRESS, kQueueName), NO_ERROR);
    HQUEUE second = NULLHANDLE;
    EXPECT_EQ(DosCreateQueue(&second, QUE_FIFO, kQueueName), ERROR_QUE_DUPLICATE)
        << "the name is still unique for us";
    platform::host::WriteTerminationElement(kQueueName, 7, 3);
    REQUESTDATA request{};
    ULONG cb = 0;
    PVOID data = nullptr;
    BYTE priority = 0;
    ASSERT_EQ(DosReadQueue(hq, &request, &cb, &data, 0, DCWW_NOWAIT, &priority, NULLHANDLE),
              NO_ERROR);
    EXPECT_EQ(cb, 4u);
    DosFreeMem(data);
    EXPECT_EQ(DosCloseQueue(hq), NO_ERROR);
  }

  std::string name_;
  bool made_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::optional<test_support::TempFolder> folder_;  // made only when the test runs
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SecondAccount, CannotHoldOrOpenANameOfOurs) {
  platform::host::NameClaim claim;
  ASSERT_EQ(claim.Claim(kQueueName), platform::host::ClaimOutcome::kClaimed);
  std::string path = claim.Path();
  std::string other = fs::path(path).parent_path() / "other.%5CQUEUES%5CX";
  Intruder opener(uid_, gid_, [&] { return CreateAndLock(path.c_str()); });
  EXPECT_EQ(opener.Result(), EACCES) << "our claim file cannot be opened";
  Intruder maker(uid_, gid_, [&] { return CreateAndLock(other.c_str()); });
  EXPECT_EQ(maker.Result(), EACCES) << "nothing can be made in our claim directory";
}

TEST_F(SecondAccount, ClaimingOurNameFirstInOurPlaceDoesNotTakeOurQueue) {
  // The account makes the folder where our claims would go, open to all,
  // and holds our queue's name in it before we start.
  std::string squat = (root_ / "tmp" / ("quintrel-" + std::to_string(geteuid()))).string();
  std::string file = squat + "/" + ClaimFileName();
  Intruder squatter(uid_, gid_, [&] {
    if (mkdir(squat.c_str(), 0777) != 0) return errno;
    if (chmod(squat.c_str(), 0777) != 0) return errno;
    return CreateAndLock(file.c_str());
  });
  ASSERT_EQ(squatter.Result(), 0);
  ExpectOwnQueueReportsEnds();
  auto directory = platform::host::PrivateClaimDirectory();
  ASSERT_TRUE(directory.has_value());
  EXPECT_EQ(*directory, (root_ / "home" / ".quintrel-queues").string())
      << "the folder the account made is passed over";
}

TEST_F(SecondAccount, ARuntimeFolderOfAnotherAccountIsNotUsed) {
  fs::path theirs = root_ / "theirs";
  fs::create_directories(theirs);
  fs::permissions(theirs, fs::perms::owner_all);
  ASSERT_EQ(chown(theirs.c_str(), uid_, gid_), 0);
  setenv("XDG_RUNTIME_DIR", theirs.c_str(), 1);
  ExpectOwnQueueReportsEnds();
  auto directory = platform::host::PrivateClaimDirectory();
  ASSERT_TRUE(directory.has_value());
  EXPECT_EQ(directory->rfind(theirs.string(), 0), std::string::npos);
}

}  // namespace
