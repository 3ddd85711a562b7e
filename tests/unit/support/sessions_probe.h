// Helpers for tests that start the probe program: a temporary folder, the
// probe's report read back, and bounded waits.
#pragma once

#include <gtest/gtest.h>
#include <os2.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../../probe/hex.h"
#include "temp_folder.h"

namespace sessions_probe {

namespace fs = std::filesystem;

constexpr const char* kProbe = QUINTREL_PROBE_PATH;

struct ProbeReport {
  std::string cwd;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<int> fds;
  std::string stdinTarget, stdoutTarget, stderrTarget;
  long pid = 0;
  long sid = 0;
  bool ctty = false;
  std::string size;  // columns x rows of its terminal
  std::string keys;  // what it read, as Hex() writes it
};

inline ProbeReport ParseReport(const fs::path& path) {
  ProbeReport report;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "cwd")
      report.cwd = value;
    else if (key.rfind("arg", 0) == 0 && key != "argc")
      report.args.push_back(value);
    else if (key == "env")
      report.env.push_back(value);
    else if (key == "fd")
      report.fds.push_back(std::stoi(value));
    else if (key == "stdin")
      report.stdinTarget = value;
    else if (key == "stdout")
      report.stdoutTarget = value;
    else if (key == "stderr")
      report.stderrTarget = value;
    else if (key == "pid")
      report.pid = std::stol(value);
    else if (key == "sid")
      report.sid = std::stol(value);
    else if (key == "ctty")
      report.ctty = value == "1";
    else if (key == "size")
      report.size = value;
    else if (key == "keys")
      report.keys = value;
  }
  return report;
}

// Waits until `done` holds, for at most ten seconds; false if it never did.
inline bool WaitUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline bool WaitForReport(const fs::path& path, ProbeReport& report) {
  if (!WaitUntil([&] { return fs::exists(path); })) return false;
  report = ParseReport(path);
  return true;
}

using test_support::TempFolder;

// An environment block of NUL-terminated strings ended by an empty one.
inline std::string Block(const std::vector<std::string>& strings) {
  std::string block;
  for (const std::string& s : strings) block += s + '\0';
  return block + '\0';
}

// The host path as a path on drive C: (C: is the host's root).
inline std::string OnDriveC(const fs::path& host) {
  std::string out = "C:" + host.string();
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

// A window-list entry of the test process itself, made the active one, as
// the launcher's own entry would be.
inline HSWITCH AddOwnActiveEntry() {
  SWCNTRL own;
  memset(&own, 0, sizeof own);
  own.idProcess = static_cast<PID>(getpid());
  own.uchVisibility = SWL_VISIBLE;
  own.fbJump = SWL_JUMPABLE;
  strcpy(own.szSwtitle, "Launcher");
  HSWITCH entry = WinAddSwitchEntry(&own);
  WinSwitchToProgram(entry);
  return entry;
}

}  // namespace sessions_probe
