// A hook for the moment a message loop would block: a scripted display
// (tests) runs its next action there, and bounds how long the loop may
// wait with nothing to do.
#pragma once

namespace platform::pm {

class IdleHook {
 public:
  virtual ~IdleHook() = default;
  // Runs the next scripted action; false when there is none.
  virtual bool RunNextAction() = 0;
  // How long the loop may block with nothing scripted (milliseconds, -1:
  // for ever).
  virtual int IdleLimitMillis() const = 0;
  // The loop waited IdleLimitMillis() and nothing came.
  virtual void IdleLimitReached() = 0;
};

// Installed by the display that owns it; nullptr removes it.
void SetIdleHook(IdleHook* hook);
IdleHook* CurrentIdleHook();

}  // namespace platform::pm
