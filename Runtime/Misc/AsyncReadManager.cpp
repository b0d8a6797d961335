#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/CachedFileHooks.h"

namespace
{
AsyncReadManager* s_AsyncReadManager = nullptr;

// Handlers may answer a large range in pieces; a piece of 0 bytes is the end of the file.
bool ReadRange(FileAccessor& file, uint64_t offset, uint64_t size, void* buffer)
{
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < size)
    {
        uint64_t got = 0;
        if (!file.ReadAt(offset + done, size - done, out + done, got) || got == 0)
            break;
        done += got;
    }
    return done == size;
}

// A file system that drops files (an archive whose reader goes) has them closed here first, so that
// no cached accessor outlives the handler it was opened through.
void CloseCachedFileOfManager(const core::string& path)
{
    if (s_AsyncReadManager != nullptr)
        s_AsyncReadManager->CloseCachedFile(path);
}

// An unmounted file system likewise: its handler may be destroyed right after.
void CloseCachedFilesOfHandlerOfManager(const FileSystemHandler* handler)
{
    if (s_AsyncReadManager != nullptr)
        s_AsyncReadManager->CloseCachedFilesOf(handler);
}
} // namespace

AsyncReadManager::AsyncReadManager() : m_Queue(kMemFile)
{
    m_Queue.reserve(16);
}

AsyncReadManager::~AsyncReadManager()
{
    if (m_Thread.IsRunning())
    {
        // Quit first, then wake: a wake-up before the flag could be consumed by a pass that still
        // sees the flag clear and goes back to sleep for good, and the join would never return.
        m_Thread.SignalQuit();
        m_WorkSemaphore.Signal();
        m_Thread.WaitForExit(true);
    }
    // Whatever was queued after the thread's last pass ends as failed, so that no owner waits forever.
    dynamic_array<AsyncReadCommand*> left(kMemFile);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        left.swap(m_Queue);
    }
    for (AsyncReadCommand* command : left)
        Complete(*command, kAsyncReadFailed);
    {
        Mutex::AutoLock lock(m_ThreadCacheMutex);
        m_ThreadCache.CloseAll();
    }
    Mutex::AutoLock lock(m_SyncCacheMutex);
    m_SyncCache.CloseAll();
}

void AsyncReadManager::Start()
{
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&AsyncReadManager::ThreadMain, this);
}

void AsyncReadManager::SyncRequest(AsyncReadCommand& command)
{
    int32_t status = kAsyncReadFailed;
    {
        Mutex::AutoLock lock(m_SyncCacheMutex);
        FileAccessor* file = m_SyncCache.Open(command.path);
        if (file != nullptr && ReadRange(*file, command.offset, command.size, command.buffer))
            status = kAsyncReadFinished;
    }
    Complete(command, status);
}

void AsyncReadManager::Request(AsyncReadCommand& command)
{
    {
        Mutex::AutoLock lock(m_QueueMutex);
        command.status = kAsyncReadInProgress;
        m_Queue.push_back(&command);
    }
    m_WorkSemaphore.Signal();
}

void AsyncReadManager::CloseCachedFile(const core::string& path)
{
    {
        Mutex::AutoLock lock(m_ThreadCacheMutex);
        m_ThreadCache.Close(path);
    }
    Mutex::AutoLock lock(m_SyncCacheMutex);
    m_SyncCache.Close(path);
}

void AsyncReadManager::CloseCachedFilesOf(const FileSystemHandler* handler)
{
    {
        Mutex::AutoLock lock(m_ThreadCacheMutex);
        m_ThreadCache.CloseFilesOf(handler);
    }
    Mutex::AutoLock lock(m_SyncCacheMutex);
    m_SyncCache.CloseFilesOf(handler);
}

void* AsyncReadManager::ThreadMain(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->Run();
    return nullptr;
}

void AsyncReadManager::Run()
{
    dynamic_array<AsyncReadCommand*> normal(kMemFile);
    dynamic_array<AsyncReadCommand*> high(kMemFile);
    while (!m_Thread.IsQuitSignaled())
    {
        m_WorkSemaphore.WaitForSignal();
        for (;;)
        {
            {
                Mutex::AutoLock lock(m_QueueMutex);
                for (AsyncReadCommand* command : m_Queue)
                    (command->priority != 0 ? high : normal).push_back(command);
                m_Queue.clear();
            }
            dynamic_array<AsyncReadCommand*>& list = high.empty() ? normal : high;
            if (list.empty())
                break;
            AsyncReadCommand* command = list[0];
            const int32_t status = ReadOnThread(*command);
            // The owner may free the command as soon as it learns the status: touch it no more.
            list.erase(list.begin());
            Complete(*command, status);
        }
    }
}

int32_t AsyncReadManager::ReadOnThread(AsyncReadCommand& command)
{
    if (command.skip != 0)
        return kAsyncReadFailed;
    Mutex::AutoLock lock(m_ThreadCacheMutex);
    FileAccessor* file = m_ThreadCache.Open(command.path);
    if (file == nullptr)
        return kAsyncReadFailed;
    if (command.subReadCount == 0)
        return ReadRange(*file, command.offset, command.size, command.buffer) ? kAsyncReadFinished : kAsyncReadFailed;
    for (uint32_t i = 0; i < command.subReadCount; ++i)
    {
        const AsyncReadSubRead& part = command.subReads[i];
        if (!ReadRange(*file, part.offset, part.size, part.buffer))
            return kAsyncReadFailed;
    }
    return kAsyncReadFinished;
}

void AsyncReadManager::Complete(AsyncReadCommand& command, int32_t status)
{
    if (command.callback != nullptr)
        command.callback(command, status);
    else
        command.status = status;
}

void StartAsyncReadManager()
{
    if (s_AsyncReadManager != nullptr)
        return;
    s_AsyncReadManager = VZ_NEW(AsyncReadManager, kMemFile)();
    s_AsyncReadManager->Start();
    SetCloseCachedFileHook(&CloseCachedFileOfManager);
    SetCloseCachedFilesOfHandlerHook(&CloseCachedFilesOfHandlerOfManager);
}

void DestroyAsyncReadManager()
{
    if (s_AsyncReadManager != nullptr)
    {
        SetCloseCachedFileHook(nullptr);
        SetCloseCachedFilesOfHandlerHook(nullptr);
    }
    VZ_DELETE(s_AsyncReadManager, kMemFile);
    s_AsyncReadManager = nullptr;
}

AsyncReadManager* GetAsyncReadManager()
{
    return s_AsyncReadManager;
}
