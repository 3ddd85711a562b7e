// Memory that the platform hands to a program as the data of a queue
// element; the program gives it back with DosFreeMem.
#pragma once

#include <cstddef>

namespace platform::host {

// A block of `size` bytes (at least one) that DosFreeMem accepts; null when
// the memory cannot be had.
void* AllocateElementMemory(size_t size);

// Gives back a block of AllocateElementMemory that no program received (the
// element was never read); anything else is left alone.
void ReleaseElementMemory(void* block);

}  // namespace platform::host
