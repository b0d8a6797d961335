#pragma once
#include <csetjmp>

// Saved contexts through which an aborting compiled job returns to the code that started it.
// Slot numbers are 1-based; 0 means "no slot".
class BlazeRecoverySlots
{
public:
    static constexpr int kSlotCount = 128;

    // A free slot number, or 0 when all are taken.
    static int Acquire();
    static void Release(int slot);
    static int FreeCount();

    // The calling thread's slot (0 when it has none).
    static int GetThreadSlot();

    // Runs job(data) under a slot of its own; false when the job was abandoned through BlazeAbort or
    // no slot was free (the job then does not run). Jobs must not own objects with destructors
    // across a possible abort: the abandoned frames are not unwound.
    static bool RunGuarded(void (*job)(void*), void* data);

    // Returns into the context saved for the calling thread; ends the process when none was saved.
    [[noreturn]] static void ResumeThreadSlot();
};
