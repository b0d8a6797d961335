#include "Runtime/Threads/Thread.h"
#include <cstdio>
#include <dlfcn.h>
#include "Runtime/Allocator/MemoryManager.h"

namespace
{
pthread_t gMainThreadID;
// Set by the thread entry: the new thread may ask before its creator has stored the handle.
thread_local const Thread* tCurrentThreadObject = nullptr;

// Before ordinary static constructors, so that none of them sees an unset main thread.
__attribute__((constructor(101))) void RecordMainThreadAtLoad()
{
    InitializeMainThreadID();
}
} // namespace

Thread::Thread()
    : m_UserData(nullptr)
    , m_Function(nullptr)
    , m_Running(false)
    , m_QuitRequested(false)
    , m_Priority(kThreadPriorityNormal)
    , m_TempAllocatorSize(kDefaultTempAllocatorSize)
    , m_Name(kMemThread)
{
}

Thread::~Thread()
{
}

void Thread::Run(ThreadFunction function, void* userData, size_t stackSize, int processorMask)
{
    m_QuitRequested.store(false);
    m_Function = function;
    m_UserData = userData;
    m_Running.store(true);
    if (!m_Thread.Create(this, stackSize, processorMask))
        m_Running.store(false);
}

void Thread::SignalQuit()
{
    m_QuitRequested.store(true); // sequentially consistent: a full barrier
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load() && signalQuit)
        SignalQuit();
    const bool selfJoin = IsCurrentThread();
    m_Thread.Join(this);
    // A refused self-join keeps the handle: the thread is alive and still running.
    if (!selfJoin)
        m_Running.store(false);
}

bool Thread::IsCurrentThread() const
{
    return tCurrentThreadObject == this || m_Thread.IsCurrentThread();
}

void Thread::SetPriority(int priority)
{
    if (m_Priority == priority)
        return;
    m_Priority = priority;
    if (m_Running.load() && m_Thread.IsValid())
        m_Thread.UpdatePriority(this);
}

void Thread::SetName(const char* name)
{
    m_Name.assign(name != nullptr ? name : "");
}

void Thread::Sleep(double seconds)
{
    SleepSeconds(seconds);
}

void* Thread::ThreadEntry(void* threadObject)
{
    Thread* thread = static_cast<Thread*>(threadObject);
    tCurrentThreadObject = thread;
    GetMemoryManager().ThreadInitialize(static_cast<size_t>(thread->m_TempAllocatorSize));
    SetCurrentThreadName(thread->m_Name.c_str());
    void* result = thread->m_Function(thread->m_UserData);
    // The owner may destroy the thread object as soon as it sees this; touch it no more.
    tCurrentThreadObject = nullptr;
    thread->m_Running.store(false);
    GetMemoryManager().ThreadCleanup();
    return result;
}

CurrentThread::ThreadID CurrentThread::GetID()
{
    return pthread_self();
}

void InitializeMainThreadID()
{
    gMainThreadID = pthread_self();
}

bool CurrentThreadIsMainThread()
{
    return pthread_equal(pthread_self(), gMainThreadID) != 0;
}

void SetCurrentThreadName(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return;
    // Looked up on each call as the call is optional; Linux takes (thread, name) and refuses
    // names beyond 15 bytes, so the name is cut rather than lost.
    typedef int (*SetNameFunction)(pthread_t, const char*);
    void* symbol = dlsym(RTLD_DEFAULT, "pthread_setname_np");
    if (symbol == nullptr)
        return;
    char shortName[16];
    std::snprintf(shortName, sizeof(shortName), "%s", name);
    reinterpret_cast<SetNameFunction>(symbol)(pthread_self(), shortName);
}

timespec SecondsToSleepInterval(double seconds)
{
    float rounded = static_cast<float>(seconds);
    if (seconds < 0.0)
        rounded -= 0.99999994f;
    const time_t whole = static_cast<time_t>(rounded);
    timespec interval;
    interval.tv_sec = whole;
    interval.tv_nsec = static_cast<long>(static_cast<int>((seconds - static_cast<double>(whole)) * 1000000.0)) * 1000;
    return interval;
}

void SleepSeconds(double seconds)
{
    const timespec interval = SecondsToSleepInterval(seconds);
    nanosleep(&interval, nullptr);
}

bool PlatformFlagQuery()
{
    return false;
}
