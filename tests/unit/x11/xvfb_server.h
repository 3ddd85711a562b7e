// A private X server for one test program: Xvfb on a display number it
// chooses itself (-displayfd), so that nothing else on the machine is in
// the way; stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <string>

namespace x11_test {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const { return pid_ > 0; }
  // ":N", the name to connect to.
  const std::string& Name() const { return name_; }
  // Ends the server at once (a crash of the desktop).
  void Kill();
  // XDG_CACHE_HOME while the server lives: a folder of its own.
  const std::string& CacheFolder() const { return cacheFolder_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string cacheFolder_;
};

}  // namespace x11_test
