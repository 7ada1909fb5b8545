#include "platform/FreedMemory.h"

#include <cstdlib> // the C library names itself (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace norvane {

void ReleaseFreedMemory() {
#if defined(__GLIBC__)
    // Also returns the free pages inside the heap, not only those at its end.
    malloc_trim(0);
#endif
}

} // namespace norvane
