/*
 * Lets an aborting job return to its starter through setjmp and longjmp. RunGuarded takes a slot
 * from a free list under a mutex, saves its context there and notes the slot in a thread-local,
 * which tells ResumeThreadSlot where to jump. The normal and the aborted path both restore the
 * previous slot and release this one.
 */
#include "Runtime/Jobs/BlazeRecoverySlots.h"
#include <cstdlib>
#include <mutex>

namespace
{
struct alignas(64) FreeEntry
{
    int next;
};

struct Slots
{
    std::jmp_buf contexts[BlazeRecoverySlots::kSlotCount];
    FreeEntry freeList[BlazeRecoverySlots::kSlotCount];
    int head = 0;
    int freeCount = BlazeRecoverySlots::kSlotCount;
    std::mutex lock;

    Slots()
    {
        // Links 0 to 1, 1 to 2 and so on up to 127, whose -1 ends the list.
        for (int i = 0; i < BlazeRecoverySlots::kSlotCount; ++i)
            freeList[i].next = i + 1 < BlazeRecoverySlots::kSlotCount ? i + 1 : -1;
    }
};

Slots& GetSlots()
{
    static Slots slots;
    return slots;
}

thread_local int tSlot = 0;
} // namespace

int BlazeRecoverySlots::Acquire()
{
    Slots& s = GetSlots();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.head < 0)
        return 0;
    const int index = s.head;
    s.head = s.freeList[index].next;
    --s.freeCount;
    // The list holds 0-based indices: the first call takes index 0, moves head to 1 and returns
    // slot 1.
    return index + 1;
}

void BlazeRecoverySlots::Release(int slot)
{
    if (slot <= 0 || slot > kSlotCount)
        return;
    Slots& s = GetSlots();
    std::lock_guard<std::mutex> guard(s.lock);
    s.freeList[slot - 1].next = s.head;
    s.head = slot - 1;
    ++s.freeCount;
}

int BlazeRecoverySlots::FreeCount()
{
    Slots& s = GetSlots();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.freeCount;
}

int BlazeRecoverySlots::GetThreadSlot()
{
    return tSlot;
}

bool BlazeRecoverySlots::RunGuarded(void (*job)(void*), void* data)
{
    const int slot = Acquire();
    if (slot == 0)
        return false;
    // Kept for nested calls: once an inner job is over, an abort in the outer job must still reach
    // the outer context.
    const int outer = tSlot;
    // volatile: read back after a possible longjmp.
    volatile bool completed = false;
    // setjmp gives 0 when called directly and 1 after the jump from ResumeThreadSlot, which skips
    // the block and leaves completed false.
    if (setjmp(GetSlots().contexts[slot - 1]) == 0)
    {
        tSlot = slot;
        job(data);
        completed = true;
    }
    tSlot = outer;
    Release(slot);
    return completed;
}

void BlazeRecoverySlots::ResumeThreadSlot()
{
    const int slot = tSlot;
    if (slot <= 0 || slot > kSlotCount)
        std::abort();
    std::longjmp(GetSlots().contexts[slot - 1], 1);
}
