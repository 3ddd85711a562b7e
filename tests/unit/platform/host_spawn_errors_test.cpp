// A start that the host refuses is reported with the system's nearest error
// number, never a made-up "access denied".
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/spawn.h"
#include "os2/errors.h"

namespace {

TEST(SpawnErrors, AProgramBeingWrittenIsASharingViolation) {
  char path[] = "/tmp/quintrel-busy-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "#!/bin/sh\n", 10), 10);
  fchmod(fd, 0700);
  platform::host::SpawnRequest request;
  request.program = path;
  request.arguments = {path};
  request.directory = "/";
  platform::host::SpawnResult result = platform::host::SpawnProgram(request);
  close(fd);
  unlink(path);
  EXPECT_EQ(result.error, static_cast<APIRET>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(result.pid, -1);
}

}  // namespace
