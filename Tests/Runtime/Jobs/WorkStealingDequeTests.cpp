#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>
#include "Runtime/Jobs/WorkStealingDeque.h"

namespace
{
void* Item(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

constexpr uintptr_t kMaxSteal = WorkStealingDeque::kMaxSteal;
} // namespace

TEST(WorkStealingDeque, OwnerTakesNewestThievesTakeHalfOfTheOldest)
{
    WorkStealingDeque deque;
    void* stolen[WorkStealingDeque::kMaxSteal];
    EXPECT_TRUE(deque.IsEmpty());
    EXPECT_EQ(nullptr, deque.Pop());
    EXPECT_EQ(0, deque.Steal(stolen, 8));

    const uintptr_t count = 4 * kMaxSteal;
    for (uintptr_t i = 1; i <= count; ++i)
        ASSERT_TRUE(deque.Push(Item(i)));
    EXPECT_EQ(Item(count), deque.Pop());
    // At most kMaxSteal, at most what the caller has room for, at most half of what is there.
    ASSERT_EQ(static_cast<int32_t>(kMaxSteal), deque.Steal(stolen, 100));
    for (uintptr_t i = 0; i < kMaxSteal; ++i)
        EXPECT_EQ(Item(1 + i), stolen[i]);
    ASSERT_EQ(2, deque.Steal(stolen, 2));
    EXPECT_EQ(Item(kMaxSteal + 1), stolen[0]);
    EXPECT_EQ(Item(kMaxSteal + 2), stolen[1]);
    // Entries kMaxSteal + 3 .. count - 1 are left.
    uintptr_t left = count - kMaxSteal - 3;
    ASSERT_EQ(static_cast<int32_t>((left + 1) / 2 < kMaxSteal ? (left + 1) / 2 : kMaxSteal),
              deque.Steal(stolen, 100));
    EXPECT_EQ(Item(kMaxSteal + 3), stolen[0]);
    while (deque.Steal(stolen, 1) == 1)
        left = reinterpret_cast<uintptr_t>(stolen[0]);
    EXPECT_EQ(count - 1, left);
    EXPECT_TRUE(deque.IsEmpty());

    // Wrapped round the ring several times, then filled: the next push is refused, and every entry
    // comes back once.
    for (uintptr_t i = 1; i <= 3 * WorkStealingDeque::kCapacity; ++i)
    {
        ASSERT_TRUE(deque.Push(Item(i)));
        ASSERT_EQ(Item(i), deque.Pop());
    }
    for (uintptr_t i = 1; i <= WorkStealingDeque::kCapacity; ++i)
        ASSERT_TRUE(deque.Push(Item(i)));
    EXPECT_FALSE(deque.Push(Item(0)));
    std::vector<int> seen(WorkStealingDeque::kCapacity + 1);
    while (void* item = deque.Pop())
        ++seen[reinterpret_cast<uintptr_t>(item)];
    for (uintptr_t i = 1; i <= WorkStealingDeque::kCapacity; ++i)
        ASSERT_EQ(1, seen[i]) << i;
}

TEST(WorkStealingDeque, EveryEntryIsTakenExactlyOnceUnderStealing)
{
    constexpr uintptr_t kItems = 150000;
    WorkStealingDeque deque;
    std::vector<std::atomic<int>> taken(kItems + 1);
    std::atomic<bool> done{false};
    auto take = [&](void* item)
    {
        if (item != nullptr)
            taken[reinterpret_cast<uintptr_t>(item)].fetch_add(1);
    };
    std::vector<std::thread> thieves;
    for (int t = 0; t < 3; ++t)
        thieves.emplace_back(
            [&, t]
            {
                void* items[WorkStealingDeque::kMaxSteal];
                // One thief takes single entries, the others batches.
                const int32_t room = t == 0 ? 1 : WorkStealingDeque::kMaxSteal;
                while (!done.load() || !deque.IsEmpty())
                {
                    const int32_t count = deque.Steal(items, room);
                    for (int32_t i = 0; i < count; ++i)
                        take(items[i]);
                }
            });
    // Bursts of every length from 1 up, about half popped back by the owner: the owner meets the
    // thieves both deep in the deque and at its last entries, and the ring wraps many times.
    uintptr_t next = 1;
    for (uintptr_t burst = 1; next <= kItems; burst = burst % 64 + 1)
    {
        for (uintptr_t i = 0; i < burst && next <= kItems; ++i, ++next)
            while (!deque.Push(Item(next)))
                take(deque.Pop());
        for (uintptr_t i = 0; i <= burst / 2; ++i)
            take(deque.Pop());
    }
    done.store(true);
    for (std::thread& thief : thieves)
        thief.join();
    while (void* item = deque.Pop())
        take(item);
    for (uintptr_t i = 1; i <= kItems; ++i)
        ASSERT_EQ(1, taken[i].load()) << "entry " << i;
}
