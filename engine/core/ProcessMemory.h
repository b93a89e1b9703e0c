// How the process's allocator treats large blocks; set once at start-up, before any worker runs.
#pragma once

#include <cstddef>

namespace eng {

// Blocks of at least `bytes` are mapped on their own and handed back to the system when freed,
// whichever thread frees them. glibc otherwise raises its mapping threshold each time a large
// block is freed and serves later ones from the asking thread's arena, and a worker's arena keeps
// their pages afterwards: an image decoded ahead on a worker stayed resident for the rest of the
// run. Nothing where the allocator is not glibc's.
void MapLargeBlocksAlone(std::size_t bytes = std::size_t(1) << 20);

}  // namespace eng
