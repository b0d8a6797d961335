#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include "Runtime/Threads/PlatformThread.h"
#include "Runtime/Utilities/CoreString.h"

typedef void* (*ThreadFunction)(void* userData);

// Engine thread priorities (3 and unknown values behave like the low end on a change).
enum ThreadPriority : int
{
    kThreadPriorityLow = 0,
    kThreadPriorityBelowNormal = 1,
    kThreadPriorityNormal = 2,
    kThreadPriorityHigh = 4,
    kThreadPriorityRealtime = 5,
};

class Thread
{
public:
    enum
    {
        kDefaultTempAllocatorSize = 65536,
    };

    Thread();
    // Does not join: owners call WaitForExit first.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // A stack size of 0 means the platform default.
    void Run(ThreadFunction function, void* userData, size_t stackSize = 0, int processorMask = -1);
    // Raises the quit flag when asked and joins. Called on the thread itself it logs and returns
    // without touching the handle or the running flag.
    void WaitForExit(bool signalQuit = true);
    void SignalQuit();

    bool IsRunning() const { return m_Running.load(); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }
    // True on the thread this object runs, from the first line of its function on.
    bool IsCurrentThread() const;

    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // Used by the thread entry; set it before Run.
    void SetName(const char* name);
    const core::string& GetName() const { return m_Name; }

    void SetTempAllocatorSize(uint64_t size) { m_TempAllocatorSize = size; }
    uint64_t GetTempAllocatorSize() const { return m_TempAllocatorSize; }

    const PlatformThread& GetPlatformThread() const { return m_Thread; }

    static void Sleep(double seconds);
    static void* ThreadEntry(void* threadObject);

private:
    friend class PlatformThread;

    PlatformThread m_Thread;
    void* m_UserData;
    ThreadFunction m_Function;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitRequested;
    int m_Priority;
    uint64_t m_TempAllocatorSize;
    core::string m_Name;
};

namespace CurrentThread
{
typedef pthread_t ThreadID;
ThreadID GetID();
} // namespace CurrentThread

// Records the calling thread as the main thread; runs before the program's static constructors.
void InitializeMainThreadID();
bool CurrentThreadIsMainThread();

// Names the calling thread as the OS shows it (Linux keeps 15 bytes); empty or null is ignored.
void SetCurrentThreadName(const char* name);

// The interval SleepSeconds passes to the OS: microsecond resolution, negative times rounded
// down to the next whole second.
timespec SecondsToSleepInterval(double seconds);
// 0 seconds is a bare yield to the OS.
void SleepSeconds(double seconds);

bool PlatformFlagQuery();

// Spin-wait hint for busy loops.
inline void CpuYield()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}
