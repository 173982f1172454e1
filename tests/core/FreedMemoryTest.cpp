// Freed blocks of a megabyte or more that glibc's allocator keeps inside its
// heap (blocks allocated between them keep the heap from shrinking) are given
// back to the system, on request and by a running application every few
// seconds: the resident size falls by them.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/FreedMemory.h"
#include "support/ProcessStatus.h"
#include "support/TestApplication.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
constexpr bool OwnAllocator = false;
#else
constexpr bool OwnAllocator = true;
#endif

using TestSupport::ResidentKb;

void* volatile s_Sink = nullptr;

// Blocks of a megabyte, touched, every other one freed again: holes of 16 MB
// in the heap between blocks that stay.
class HeapHoles {
public:
    static constexpr long Kb = 16 * 1024;

    HeapHoles()
    {
        constexpr std::size_t Block = 1u << 20;
        // The first big block freed makes the allocator take later ones of
        // its size and below from its heap rather than map them (written to,
        // so that the compiler keeps it).
        void* first = std::malloc(2 * Block);
        std::memset(first, 1, 2 * Block);
        s_Sink = first;
        std::free(first);
        for (int i = 0; i < 32; ++i) {
            m_Blocks.push_back(std::malloc(Block));
            std::memset(m_Blocks.back(), 1, Block);
        }
        for (std::size_t i = 0; i < m_Blocks.size(); i += 2) {
            std::free(m_Blocks[i]);
            m_Blocks[i] = nullptr;
        }
    }
    ~HeapHoles()
    {
        for (void* block : m_Blocks)
            std::free(block);
    }
    HeapHoles(const HeapHoles&) = delete;
    HeapHoles& operator=(const HeapHoles&) = delete;

private:
    std::vector<void*> m_Blocks;
};

} // namespace

TEST(FreedMemory, FreedBlocksInsideTheHeapLeaveTheResidentSize)
{
    if (!OwnAllocator)
        GTEST_SKIP() << "only glibc's own allocator keeps freed blocks this way";
    HeapHoles holes;
    const long before = ResidentKb();
    Engine::ReturnFreedMemory();
    const long after = ResidentKb();
    EXPECT_GT(before - after, HeapHoles::Kb * 5 / 6) << "from " << before << " kB to " << after << " kB";
}

TEST(FreedMemory, ARunningApplicationReturnsThemWithinSeconds)
{
    if (!OwnAllocator)
        GTEST_SKIP() << "only glibc's own allocator keeps freed blocks this way";
    TestSupport::TestApplication app;
    app.RunFrame();
    HeapHoles holes;
    const long before = ResidentKb();
    // Two frames, the second after more than five seconds; few frames, so
    // that little of what they allocate lands in the holes.
    app.RunFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5200));
    app.RunFrame();
    const long after = ResidentKb();
    EXPECT_GT(before - after, HeapHoles::Kb * 5 / 6) << "from " << before << " kB to " << after << " kB";
}
