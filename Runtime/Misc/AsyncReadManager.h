#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

enum AsyncReadStatus : int32_t
{
    kAsyncReadFinished = 0,
    kAsyncReadInProgress = 1,
    kAsyncReadFailed = 2,
    kAsyncReadNeverIssued = 3,
};

struct AsyncReadCommand;
// Called instead of storing the final status.
typedef void (*AsyncReadCallback)(AsyncReadCommand& command, int32_t status);

// Filled and owned by the caller; it must stay alive until its status leaves "in progress".
struct AsyncReadCommand
{
    core::string path;
    void* buffer = nullptr;
    uint64_t size = 0;
    uint64_t offset = 0;
    // Written by the reading thread, polled by the owner.
    std::atomic<int32_t> status{kAsyncReadNeverIssued};
    AsyncReadCallback callback = nullptr;
    void* userData = nullptr;
};

// Reads byte ranges of files through the virtual file system, on the caller's thread or on the
// "AsyncReadManager" thread.
class AsyncReadManager
{
public:
    AsyncReadManager();
    // Fails the commands still queued, so that nobody waits for them forever.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void Start();
    // Reads on the calling thread, under the manager's lock.
    void SyncRequest(AsyncReadCommand& command);
    // Queues the read for the manager's thread; the status becomes "in progress".
    void Request(AsyncReadCommand& command);

private:
    static void* ThreadMain(void* manager);
    void Run();
    static int32_t ReadCommand(AsyncReadCommand& command);
    static void Complete(AsyncReadCommand& command, int32_t status);

    Mutex m_QueueMutex;
    dynamic_array<AsyncReadCommand*> m_Queue;
    Thread m_Thread;
    Semaphore m_WorkSemaphore;
    Mutex m_SyncMutex;
    Mutex m_ThreadReadMutex;
};

// Explicit start-up and shutdown: the player starts the manager during engine initialisation and
// destroys it during clean-up, after every reader that uses it.
void StartAsyncReadManager();
void DestroyAsyncReadManager();
// Null before StartAsyncReadManager and after DestroyAsyncReadManager.
AsyncReadManager* GetAsyncReadManager();
