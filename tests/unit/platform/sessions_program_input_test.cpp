// What a session's program is to read waits, bounded, while the program
// does not read, and reaches it whole and in order once it does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "sessions/program_input.h"

namespace {

using platform::sessions::ProgramInput;

// A pipe standing for the pty: the launcher writes into `in`, the program
// reads `out` (or never does).
struct Pipe {
  int out = -1;
  int in = -1;
  Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      out = fds[0];
      in = fds[1];
    }
  }
  ~Pipe() {
    if (out >= 0) close(out);
    if (in >= 0) close(in);
  }
  std::string ReadAll() {
    std::string all;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out, buffer, sizeof buffer)) > 0) all.append(buffer, got);
    return all;
  }
};

constexpr char kAnswer[] = "\033[?1;2c";  // the answer to "device attributes"
constexpr size_t kAnswerLength = sizeof kAnswer - 1;

TEST(ProgramInput, AProgramThatNeverReadsStopsGettingAnswersAtTheBound) {
  Pipe pipe;
  ASSERT_GE(pipe.in, 0);
  ProgramInput input(pipe.in);
  size_t accepted = 0;
  for (int i = 0; i < 200000; ++i) {  // 1.4 MB of answers
    if (input.SendAnswer(kAnswer, kAnswerLength)) ++accepted;
    ASSERT_LE(input.WaitingBytes(), ProgramInput::kAnswerBound);
  }
  EXPECT_TRUE(input.Waiting());
  EXPECT_LT(accepted, 200000u);

  // The program reads at last: every accepted answer arrives whole, in
  // order, and answers are taken again.
  std::string read;
  for (int rounds = 0; rounds < 64 && input.Waiting(); ++rounds) {
    read += pipe.ReadAll();
    input.Flush();
  }
  read += pipe.ReadAll();
  EXPECT_FALSE(input.Waiting());
  ASSERT_EQ(read.size(), accepted * kAnswerLength);
  for (size_t at = 0; at < read.size(); at += kAnswerLength)
    ASSERT_EQ(read.compare(at, kAnswerLength, kAnswer), 0) << "at byte " << at;
  EXPECT_TRUE(input.SendAnswer(kAnswer, kAnswerLength));
  EXPECT_EQ(pipe.ReadAll(), kAnswer);
}

TEST(ProgramInput, KeysOfAReadingProgramNeverWait) {
  Pipe pipe;
  ASSERT_GE(pipe.in, 0);
  ProgramInput input(pipe.in);
  input.SendInput("ls\r", 3);
  EXPECT_FALSE(input.Waiting());
  EXPECT_EQ(pipe.ReadAll(), "ls\r");
}

// A paste far larger than the pty and the answers' bound reaches a program
// that reads it late, whole and in order; answers asked for meanwhile are
// still bounded.
TEST(ProgramInput, WhatTheUserGaveWaitsWholeForASlowProgram) {
  Pipe pipe;
  ASSERT_GE(pipe.in, 0);
  ProgramInput input(pipe.in);
  std::string pasted;
  for (int i = 0; pasted.size() < 1024 * 1024; ++i) pasted += "line " + std::to_string(i) + "\n";
  for (size_t at = 0; at < pasted.size(); at += 4096)
    input.SendInput(pasted.data() + at, std::min<size_t>(4096, pasted.size() - at));
  EXPECT_FALSE(input.SendAnswer(kAnswer, kAnswerLength)) << "the answers' bound is full";
  std::string read;
  for (int rounds = 0; rounds < 10000 && input.Waiting(); ++rounds) {
    read += pipe.ReadAll();
    input.Flush();
  }
  read += pipe.ReadAll();
  EXPECT_EQ(read, pasted);
}

TEST(ProgramInput, NothingIsKeptOnceTheProgramIsGone) {
  Pipe pipe;
  ASSERT_GE(pipe.in, 0);
  ProgramInput input(pipe.in);
  close(pipe.out);
  pipe.out = -1;
  // A pty says EIO where a pipe says EPIPE (and would raise SIGPIPE).
  auto previous = signal(SIGPIPE, SIG_IGN);
  input.SendInput("x", 1);  // taken, and going nowhere
  EXPECT_FALSE(input.Waiting());
  EXPECT_FALSE(input.SendAnswer("y", 1));
  signal(SIGPIPE, previous);
}

}  // namespace
