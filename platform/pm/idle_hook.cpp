// The idle hook of the message loop.
#include "pm/idle_hook.h"

#include <atomic>

namespace platform::pm {
namespace {

std::atomic<IdleHook*> g_hook{nullptr};

}  // namespace

void SetIdleHook(IdleHook* hook) { g_hook = hook; }
IdleHook* CurrentIdleHook() { return g_hook.load(); }

}  // namespace platform::pm
