// Lets a test make the next heap allocation of a given size fail. Forced
// into the program's sources when they are built for the tests; the
// programs themselves are built without it.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdlib>

#ifdef __cplusplus
extern "C" {
#endif
void* QuintrelTestMalloc(size_t size);
#ifdef __cplusplus
}
#endif

#define malloc(size) QuintrelTestMalloc(size)
