#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"

namespace
{
AsyncReadManager* s_AsyncReadManager = nullptr;
}

AsyncReadManager::AsyncReadManager() : m_Queue(kMemFile)
{
    m_Queue.reserve(16);
}

AsyncReadManager::~AsyncReadManager()
{
    if (m_Thread.IsRunning())
    {
        // Quit first, then wake: a wake-up before the flag could be consumed by a pass that still
        // sees the flag clear and goes back to sleep for good.
        m_Thread.SignalQuit();
        m_WorkSemaphore.Signal();
        m_Thread.WaitForExit(true);
    }
    // Whatever was queued after the last pass ends as failed, so that no owner waits forever.
    dynamic_array<AsyncReadCommand*> left(kMemFile);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        left.swap(m_Queue);
    }
    for (AsyncReadCommand* command : left)
        Complete(*command, kAsyncReadFailed);
}

void AsyncReadManager::Start()
{
    m_Thread.SetName("AsyncReadManager");
    m_Thread.Run(&AsyncReadManager::ThreadMain, this);
}

void AsyncReadManager::SyncRequest(AsyncReadCommand& command)
{
    int32_t status;
    {
        Mutex::AutoLock lock(m_SyncMutex);
        status = ReadCommand(command);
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

void* AsyncReadManager::ThreadMain(void* manager)
{
    static_cast<AsyncReadManager*>(manager)->Run();
    return nullptr;
}

void AsyncReadManager::Run()
{
    dynamic_array<AsyncReadCommand*> work(kMemFile);
    while (!m_Thread.IsQuitSignaled())
    {
        m_WorkSemaphore.WaitForSignal();
        for (;;)
        {
            {
                Mutex::AutoLock lock(m_QueueMutex);
                for (AsyncReadCommand* command : m_Queue)
                    work.push_back(command);
                m_Queue.clear();
            }
            if (work.size() == 0)
                break;
            AsyncReadCommand* command = work[0];
            work.erase(work.begin());
            int32_t status;
            {
                Mutex::AutoLock lock(m_ThreadReadMutex);
                status = ReadCommand(*command);
            }
            // The owner may free the command as soon as it learns the status: touch it no more.
            Complete(*command, status);
        }
    }
}

int32_t AsyncReadManager::ReadCommand(AsyncReadCommand& command)
{
    FileAccessor file;
    if (!file.Open(command.path.c_str(), kFileAccessRead))
    {
        DebugStringToFile(FormatString("Could not open file %s for read", command.path.c_str()).c_str(), "", 0,
                          kLogModeError);
        return kAsyncReadFailed;
    }
    uint8_t* out = static_cast<uint8_t*>(command.buffer);
    uint64_t done = 0;
    // Handlers may answer a large range in pieces; a piece of 0 bytes is the end of the file.
    while (done < command.size)
    {
        uint64_t got = 0;
        if (!file.ReadAt(command.offset + done, command.size - done, out + done, got) || got == 0)
            break;
        done += got;
    }
    file.Close();
    return done == command.size ? kAsyncReadFinished : kAsyncReadFailed;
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
}

void DestroyAsyncReadManager()
{
    VZ_DELETE(s_AsyncReadManager, kMemFile);
    s_AsyncReadManager = nullptr;
}

AsyncReadManager* GetAsyncReadManager()
{
    return s_AsyncReadManager;
}
