// Small numbers handed out to running sessions and applications: the
// smallest free one from 1 upward, free again once given back. Not locked:
// its owner guards it with its own mutex.
#pragma once

#include <set>

#include "os2/base.h"

namespace platform::host {

class SmallIdPool {
 public:
  ULONG Take() {
    ULONG id = 1;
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

}  // namespace platform::host
