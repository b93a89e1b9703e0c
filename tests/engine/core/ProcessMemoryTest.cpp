// Large blocks made on a worker are the system's own mappings, not pages kept by its arena.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/ProcessMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The compiler drops a block that is made and freed unseen; one that passes through here is kept.
void* volatile seen;
void* Seen(void* block) {
    seen = block;
    return seen;
}

// Bytes glibc holds in blocks mapped on their own, while a block of `bytes` made on a worker lives.
std::size_t MappedWhileAWorkerHolds(std::size_t bytes) {
    std::size_t mapped = 0;
    std::thread([&] {
        void* block = Seen(std::malloc(bytes));
        std::memset(block, 1, bytes);
        mapped = mallinfo2().hblkhd;
        std::free(Seen(block));
    }).join();
    return mapped;
}
#endif

TEST(ProcessMemory, LargeBlocksOfAWorkerAreMappedAlone) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "glibc's allocator only";
#else
    constexpr std::size_t kBlock = 6u << 20;
    // What glibc does on its own: a large block freed raises its threshold past the next one.
    std::free(Seen(std::malloc(2 * kBlock)));
    const std::size_t before = mallinfo2().hblkhd;
    ASSERT_LT(MappedWhileAWorkerHolds(kBlock), before + kBlock) << "served from the worker's arena";

    // Larger than what that arena kept of it, which it would hand out again first.
    eng::MapLargeBlocksAlone();
    EXPECT_GE(MappedWhileAWorkerHolds(kBlock * 3 / 2), before + kBlock * 3 / 2);
    // Handed back when freed.
    EXPECT_LT(mallinfo2().hblkhd, before + kBlock);
#endif
}

}  // namespace
