#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Misc/AsyncReadFileCache.h"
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

// One piece of a scattered read: size bytes at offset go to buffer.
struct AsyncReadSubRead
{
    void* buffer;
    uint64_t offset;
    uint64_t size;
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
    // Non-zero: nothing is read and the command ends as failed.
    int32_t skip = 0;
    // When subReadCount is not 0 these are read in order instead of the single range.
    const AsyncReadSubRead* subReads = nullptr;
    uint32_t subReadCount = 0;
    AsyncReadCallback callback = nullptr;
    // Non-zero: read before every waiting command without it.
    int32_t priority = 0;
    void* userData = nullptr;
};

// Reads byte ranges of files through the virtual file system, on the caller's thread or on the
// "AsyncReadManager" thread. Each of the two roads keeps its own cache of open files under its own
// mutex, so a synchronous read and the thread never share a file handle.
class AsyncReadManager
{
public:
    AsyncReadManager();
    // Stops the thread, then fails the commands still queued, so that nobody waits for them forever.
    ~AsyncReadManager();
    AsyncReadManager(const AsyncReadManager&) = delete;
    AsyncReadManager& operator=(const AsyncReadManager&) = delete;

    void Start();
    // Reads the single range on the calling thread.
    void SyncRequest(AsyncReadCommand& command);
    // Queues the read for the manager's thread; the status becomes "in progress".
    void Request(AsyncReadCommand& command);
    // Closes the path in both caches; call it before deleting or replacing the file.
    void CloseCachedFile(const core::string& path);
    // Closes, in both caches, every file opened through the handler; call it before the handler goes.
    void CloseCachedFilesOf(const FileSystemHandler* handler);

private:
    static void* ThreadMain(void* manager);
    void Run();
    int32_t ReadOnThread(AsyncReadCommand& command);
    static void Complete(AsyncReadCommand& command, int32_t status);

    Mutex m_QueueMutex;
    dynamic_array<AsyncReadCommand*> m_Queue;
    Thread m_Thread;
    Semaphore m_WorkSemaphore;
    Mutex m_ThreadCacheMutex;
    AsyncReadFileCache m_ThreadCache;
    Mutex m_SyncCacheMutex;
    AsyncReadFileCache m_SyncCache;
};

// Explicit start-up and shutdown: the player starts the manager during engine initialisation and
// destroys it during clean-up, after every reader that uses it.
void StartAsyncReadManager();
void DestroyAsyncReadManager();
// Null before StartAsyncReadManager and after DestroyAsyncReadManager.
AsyncReadManager* GetAsyncReadManager();
