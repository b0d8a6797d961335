/*
 * Starts, joins and reprioritises a pthread on behalf of a Thread. Create records the scheduling
 * priority the new thread was given, and UpdatePriority later takes that value as normal, placing
 * the other levels between the policy's minimum and maximum. The m_HasThread flag guards Join and
 * IsCurrentThread, as the handle alone cannot say whether a thread exists.
 */
#include "Runtime/Threads/PlatformThread.h"
#include <cerrno>
#include <cstdio>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadScheduler.h"

namespace
{
void LogThreadError(const char* format, int value)
{
    char message[128];
    std::snprintf(message, sizeof(message), format, value);
    ErrorString(message);
}
} // namespace

int ThreadPriorityToQualityOfServiceClass(int priority)
{
    switch (priority)
    {
        case kThreadPriorityLow: return 0x09;         // background
        case kThreadPriorityBelowNormal: return 0x11; // utility
        case kThreadPriorityHigh: return 0x19;        // user-initiated
        case kThreadPriorityRealtime: return 0x21;    // user-interactive
        default: return 0x15;                         // default
    }
}

// Below normal lies halfway from the minimum to the creation priority. With minimum 0, maximum 40
// and creation priority 20 it gives 10, normal 20, high and realtime both 40, and low or an
// unknown level 0.
int ThreadPriorityToSchedulingPriority(int priority, int minimum, int maximum, int creationPriority)
{
    switch (priority)
    {
        case kThreadPriorityBelowNormal: return minimum + (creationPriority - minimum) / 2;
        case kThreadPriorityNormal: return creationPriority;
        case kThreadPriorityHigh:
        case kThreadPriorityRealtime: return maximum;
        default: return minimum;
    }
}

PlatformThread::PlatformThread()
    : m_Thread()
    , m_HasThread(false)
    , m_CreationPriority(0)
    , m_ProcessorMask(0)
{
}

bool PlatformThread::Create(Thread* thread, size_t stackSize, int processorMask)
{
    ThreadScheduler& scheduler = GetThreadScheduler();
    m_CreationPriority = 0;
    m_ProcessorMask = processorMask;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize);
    else
        scheduler.SetQualityOfServiceClass(&attributes, ThreadPriorityToQualityOfServiceClass(thread->m_Priority), 0);

    const int result = pthread_create(&m_Thread, &attributes, &Thread::ThreadEntry, thread);
    pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        // Without this the handle would be garbage and a later join would crash.
        m_HasThread = false;
        LogThreadError("Error creating thread: %d", result);
        return false;
    }
    m_HasThread = true;

    int policy = 0;
    int priority = 0;
    if (scheduler.GetParameters(m_Thread, &policy, &priority) == 0)
        m_CreationPriority = priority;

    if (thread->m_Priority != kThreadPriorityNormal)
        UpdatePriority(thread);
    return true;
}

int PlatformThread::Join(const Thread* thread)
{
    if (thread->IsCurrentThread())
    {
        core::string message("***Thread '", kMemTempAlloc);
        message.append(thread->GetName());
        message.append("' tried to join itself!***");
        ErrorString(message.c_str());
        return EDEADLK;
    }
    // A second join, or one after a failed Create, finds no thread and reports success.
    if (!m_HasThread)
        return 0;

    const int result = pthread_join(m_Thread, nullptr);
    if (result != 0)
        LogThreadError("Error joining threads: %d", result);
    // Cleared even when the join failed, so this object does not join the same handle again.
    m_Thread = pthread_t();
    m_HasThread = false;
    return result;
}

void PlatformThread::UpdatePriority(Thread* thread)
{
    ThreadScheduler& scheduler = GetThreadScheduler();
    int policy = 0;
    int present = 0;
    scheduler.GetParameters(m_Thread, &policy, &present);
    const int minimum = scheduler.GetPriorityMin(policy);
    const int maximum = scheduler.GetPriorityMax(policy);
    const int halfway = minimum + (m_CreationPriority - minimum) / 2;

    const int target = ThreadPriorityToSchedulingPriority(thread->m_Priority, minimum, maximum, m_CreationPriority);
    // Under a policy whose minimum and maximum are both 0, a thread created at 0 gets target 0 for
    // every level and the update ends here.
    if (target == present)
        return;

    scheduler.SetParameters(m_Thread, policy, target);
    int kept = target;
    // Read back, because the platform may keep another value than the one asked for. In the checks
    // below the first match wins where two values coincide, and a value that matches none leaves
    // m_Priority as it was.
    scheduler.GetParameters(m_Thread, &policy, &kept);
    if (kept == target)
        return;

    // Report what the platform chose, so that a later SetPriority compares against the truth.
    if (kept == minimum)
        thread->m_Priority = kThreadPriorityLow;
    else if (kept == halfway)
        thread->m_Priority = kThreadPriorityBelowNormal;
    else if (kept == m_CreationPriority)
        thread->m_Priority = kThreadPriorityNormal;
    else if (kept == maximum)
        thread->m_Priority = kThreadPriorityHigh;
}

bool PlatformThread::IsCurrentThread() const
{
    // The flag is tested first because a cleared handle is no valid argument for pthread_equal.
    return m_HasThread && pthread_equal(m_Thread, pthread_self()) != 0;
}
