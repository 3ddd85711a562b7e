// Makes the next heap allocation of `size` bytes by the program's code fail.
#pragma once

#include <cstddef>

void FailNextAllocationOfSize(size_t size);
