#include "engine/core/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void MapLargeBlocksAlone(std::size_t bytes) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));
    // A fixed mapping threshold also stops glibc from raising the trim threshold with it; twice the
    // mapping threshold is where it would have put it, so the heap's top is not handed back and
    // faulted in again for every few hundred kilobytes.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * bytes));
#else
    (void)bytes;
#endif
}

}  // namespace eng
