#pragma once
#include <cstddef>
#include <pthread.h>

class Thread;

// The POSIX side of a Thread: handle, the priority the thread was created with (the reference
// for later priority changes) and the processor mask, which is kept but not applied.
class PlatformThread
{
public:
    PlatformThread();

    // Starts Thread::ThreadEntry on the thread object. Returns false when the platform refused
    // to create the thread; the handle then stays null.
    bool Create(Thread* thread, size_t stackSize, int processorMask);
    // Joins and clears the handle. A join from the thread itself is refused (EDEADLK) and the
    // handle kept, so the owner can still join the live thread later.
    int Join(const Thread* thread);
    // Applies the thread's engine priority as a scheduling priority; may correct the engine
    // priority to what the platform actually kept.
    void UpdatePriority(Thread* thread);

    bool IsValid() const { return m_HasThread; }
    bool IsCurrentThread() const;
    pthread_t GetHandle() const { return m_Thread; }
    int GetCreationPriority() const { return m_CreationPriority; }
    int GetProcessorMask() const { return m_ProcessorMask; }

private:
    pthread_t m_Thread;
    bool m_HasThread; // pthread_t has no portable null value
    int m_CreationPriority;
    int m_ProcessorMask;
};

// Quality-of-service classes used at creation, and the scheduling priority applied on a change.
int ThreadPriorityToQualityOfServiceClass(int priority);
int ThreadPriorityToSchedulingPriority(int priority, int minimum, int maximum, int creationPriority);
