#include "Runtime/Allocator/PoolChunkRegions.h"
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace
{
constexpr size_t kChunkSize = PoolChunkRegions::kChunkSize;
constexpr size_t kChunksPerPage = PoolChunkRegions::kPageSize / kChunkSize;

uintptr_t PageOf(const void* chunk)
{
    return reinterpret_cast<uintptr_t>(chunk) & ~(PoolChunkRegions::kPageSize - 1);
}

// How many of the 4 KB pages of a 2 MB page are resident.
size_t ResidentPages(uintptr_t page)
{
    const size_t small = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> flags(PoolChunkRegions::kPageSize / small);
    if (mincore(reinterpret_cast<void*>(page), PoolChunkRegions::kPageSize, flags.data()) != 0)
        return SIZE_MAX;
    size_t resident = 0;
    for (unsigned char f : flags)
        resident += f & 1;
    return resident;
}
} // namespace

// Chunks are whole, apart and kept as written; a 2 MB page whose chunks are all freed goes back to the
// system at once (its memory reads as zero when carved again), while a page with one chunk still held
// keeps every byte of that chunk.
TEST(PoolChunkRegions, ChunksAreDisjointAndAPageGoesBackWithItsLastChunk)
{
    std::vector<char*> chunks;
    for (size_t i = 0; i < 3 * kChunksPerPage; ++i)
    {
        char* chunk = static_cast<char*>(PoolChunkRegions::Malloc(kChunkSize));
        ASSERT_NE(chunk, nullptr);
        ASSERT_TRUE(PoolChunkRegions::Owns(chunk));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk) % kChunkSize, 0u);
        std::memset(chunk, static_cast<int>(i % 251) + 1, kChunkSize);
        chunks.push_back(chunk);
    }
    std::map<uintptr_t, std::vector<size_t>> byPage;
    for (size_t i = 0; i < chunks.size(); ++i)
        byPage[PageOf(chunks[i])].push_back(i);
    // Three pages' worth of chunks fill at least two pages alone, whatever else carved before.
    std::vector<uintptr_t> full;
    for (const auto& entry : byPage)
        if (entry.second.size() == kChunksPerPage)
            full.push_back(entry.first);
    ASSERT_GE(full.size(), 2u);
    for (size_t i = 0; i < chunks.size(); ++i)
        for (size_t offset = 0; offset < kChunkSize; offset += 4096)
            ASSERT_EQ(chunks[i][offset], static_cast<char>(i % 251 + 1)) << "chunks overlap";

    // All of the first full page go, all of the second but one.
    const std::vector<size_t>& first = byPage[full[0]];
    const std::vector<size_t>& second = byPage[full[1]];
    for (size_t i : first)
        PoolChunkRegions::Free(chunks[i], kChunkSize);
    for (size_t k = 1; k < second.size(); ++k)
        PoolChunkRegions::Free(chunks[second[k]], kChunkSize);
    EXPECT_EQ(ResidentPages(full[0]), 0u);
    const size_t kept = second[0];
    for (size_t offset = 0; offset < kChunkSize; ++offset)
        ASSERT_EQ(chunks[kept][offset], static_cast<char>(kept % 251 + 1));

    // Freed chunks are carved again; those of the page that went back come as zeros.
    std::vector<char*> again;
    for (size_t i = 0; i < 2 * kChunksPerPage; ++i)
        again.push_back(static_cast<char*>(PoolChunkRegions::Malloc(kChunkSize)));
    size_t fromReturnedPage = 0;
    for (char* chunk : again)
    {
        ASSERT_NE(chunk, nullptr);
        if (PageOf(chunk) != full[0])
            continue;
        ++fromReturnedPage;
        for (size_t offset = 0; offset < kChunkSize; offset += 512)
            ASSERT_EQ(chunk[offset], 0);
    }
    EXPECT_EQ(fromReturnedPage, kChunksPerPage);
    for (char* chunk : again)
        PoolChunkRegions::Free(chunk, kChunkSize);
    for (const auto& entry : byPage)
        if (entry.first != full[0] && entry.first != full[1])
            for (size_t i : entry.second)
                PoolChunkRegions::Free(chunks[i], kChunkSize);
    PoolChunkRegions::Free(chunks[kept], kChunkSize);
}

// Other sizes come from the system heap and go back there.
TEST(PoolChunkRegions, OtherSizesComeFromTheSystemHeap)
{
    for (size_t size : {size_t(16), kChunkSize - 16, kChunkSize + 16, size_t(1) << 20})
    {
        SCOPED_TRACE(size);
        char* block = static_cast<char*>(PoolChunkRegions::Malloc(size));
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(PoolChunkRegions::Owns(block));
        std::memset(block, 0x5A, size);
        PoolChunkRegions::Free(block, size);
    }
}

// Threads taking and freeing chunks at once never get one that another thread holds.
TEST(PoolChunkRegions, ThreadsTakingAndFreeingChunksNeverShareOne)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    std::vector<int> wrong(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &wrong] {
            std::vector<char*> held;
            for (int round = 0; round < kRounds; ++round)
            {
                char* chunk = static_cast<char*>(PoolChunkRegions::Malloc(kChunkSize));
                if (chunk == nullptr)
                {
                    ++wrong[t];
                    continue;
                }
                std::memset(chunk, t + 1, 64);
                std::memset(chunk + kChunkSize - 64, t + 1, 64);
                held.push_back(chunk);
                if (round % 3 == 2)
                {
                    char* old = held[held.size() / 2];
                    held.erase(held.begin() + static_cast<long>(held.size() / 2));
                    wrong[t] += old[0] != t + 1 || old[kChunkSize - 1] != t + 1;
                    PoolChunkRegions::Free(old, kChunkSize);
                }
            }
            for (char* chunk : held)
            {
                wrong[t] += chunk[0] != t + 1 || chunk[kChunkSize - 1] != t + 1;
                PoolChunkRegions::Free(chunk, kChunkSize);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}
