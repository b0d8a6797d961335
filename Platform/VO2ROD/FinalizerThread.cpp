/*
 * Runs one worker thread that drains the collector's finalizer queue. Notify and WaitForPending
 * raise a request counter; Run copies it, drains with the mutex released, then publishes the copy
 * as completed, which frees the waiters it covers. Waiting has no effect before Start, and Stop
 * ends the loop without draining requests still open.
 */
#include "Platform/VO2ROD/FinalizerThread.h"
#include <gc/gc.h>
#include <pthread.h>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/GarbageCollector.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

FinalizerThread::~FinalizerThread()
{
    // An owner that never stopped the thread lets it go rather than block.
    if (m_Thread.joinable())
        m_Thread.detach();
}

void FinalizerThread::Start()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_Running)
        return;
    m_Quit = false;
    m_Ready = false;
    m_Running = true;
    m_Thread = std::thread(&FinalizerThread::Run, this);
    m_ThreadId = m_Thread.get_id();
    // Start-up returns only once the thread is attached, so it never attaches during exit.
    m_Done.wait(lock, [&] { return m_Ready; });
}

void FinalizerThread::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Running)
            return;
        m_Quit = true;
    }
    m_Wake.notify_all();
    // Joined with the mutex released, because Run must take it again to leave its wait; holding it
    // here would deadlock.
    m_Thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Running = false;
    m_ThreadId = std::thread::id();
    // Frees waiters whose tickets the worker left unfinished: their condition also accepts a
    // stopped thread.
    m_Done.notify_all();
}

void FinalizerThread::Notify()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++m_Requested;
    }
    m_Wake.notify_one();
}

void FinalizerThread::WaitForPending()
{
    // A finalizer that waited here would block the one thread able to complete its ticket.
    if (IsCurrentThread())
        return;
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_Running)
        return;
    uint64_t ticket = ++m_Requested;
    m_Wake.notify_one();
    m_Done.wait(lock, [&] { return m_Completed >= ticket || !m_Running; });
}

bool FinalizerThread::IsCurrentThread() const
{
    return std::this_thread::get_id() == m_ThreadId;
}

void FinalizerThread::Run()
{
    pthread_setname_np(pthread_self(), "finalizer");
    scripting_thread_attach(scripting_domain_get());
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Ready = true;
    m_Done.notify_all();
    for (;;)
    {
        m_Wake.wait(lock, [&] { return m_Quit || m_Requested != m_Completed; });
        if (m_Quit)
            break;
        // Requests that arrive during the drain stay above this copy: if it is 3 and the counter
        // reaches 4 meanwhile, 3 is published and the next wait falls through for another pass.
        uint64_t target = m_Requested;
        lock.unlock();
        while (GC_should_invoke_finalizers())
            GC_invoke_finalizers();
        lock.lock();
        m_Completed = target;
        m_Done.notify_all();
    }
}

void FinalizerThread::FinalizeObject(ScriptingObject* object)
{
    ScriptingClass* objectClass = VO2ROD_CLASS(System_Object);
    const ScriptingMethod* finalize = objectClass != nullptr ? objectClass->FindMethod("Finalize", 0) : nullptr;
    if (finalize == nullptr)
        return;
    // Resolved on the object's own class, so the most derived override runs rather than the base
    // method found above.
    const ScriptingMethod* target = scripting_object_get_virtual_method(object, finalize);
    ScriptingExceptionPtr exception = nullptr;
    scripting_method_invoke(target, object, nullptr, &exception);
}
