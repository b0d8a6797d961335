#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

struct ScriptingObject;

// Runs the collector's pending finalizers, off every allocating thread, when the collector reports
// that some are ready or a caller waits for them.
class FinalizerThread
{
public:
    FinalizerThread() = default;
    ~FinalizerThread();
    FinalizerThread(const FinalizerThread&) = delete;
    FinalizerThread& operator=(const FinalizerThread&) = delete;

    void Start();
    void Stop();
    void Notify();
    void WaitForPending();
    bool IsCurrentThread() const;

    // Calls the object's Finalize override; a managed exception it throws is dropped.
    static void FinalizeObject(ScriptingObject* object);

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done; // also signals m_Ready
    std::thread m_Thread;
    std::thread::id m_ThreadId;
    uint64_t m_Requested = 0;
    uint64_t m_Completed = 0;
    bool m_Running = false;
    bool m_Ready = false; // attached to the runtime
    bool m_Quit = false;
};
