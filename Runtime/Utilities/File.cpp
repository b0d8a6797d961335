/*
 * Keeps one file open through the current file system back end and tracks a byte position beside
 * it. Opening stores a copy of the absolute path and asks the back end for an accessor; reads and
 * writes go through that accessor, while the size is asked for by path. Path and accessor are both
 * set after a successful open and both null after Close, which reopening and destruction also run.
 */
#include "Runtime/Utilities/File.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileSystemBackend.h"

namespace
{
File::SleepFunction s_RetrySleep = &SleepSeconds;
}

void File::SetRetrySleepFunctionForTesting(SleepFunction function)
{
    s_RetrySleep = function != nullptr ? function : &SleepSeconds;
}

File::File() : m_Entry(nullptr), m_Accessor(nullptr), m_Position(0)
{
}

File::~File()
{
    Close();
}

bool File::Open(core::string_ref path, int32_t mode, uint32_t flags)
{
    const core::string absolute = GetFileSystemBackend().ToAbsolutePath(path);
    return OpenEntry(absolute, mode, flags);
}

bool File::OpenEntry(core::string_ref entry, int32_t mode, uint32_t flags)
{
    Close();
    // A reopened file starts at its beginning, as the accessor does.
    m_Position = 0;
    m_Entry = VZ_NEW(core::string, kMemResource)(entry, kMemResource);
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    // With the retry flag there are at most 5 attempts with 4 pauses of 0.2 s between them, so a
    // file that stays held fails after about 0.8 s of sleep.
    const int attempts = (flags & kFileOpenFlagRetry) != 0 ? kRetryAttempts : 1;
    for (int attempt = 0; attempt < attempts && m_Accessor == nullptr; ++attempt)
    {
        if (attempt > 0)
            s_RetrySleep(kRetryPause);
        m_Accessor = fileSystem.Open(m_Entry->c_str(), mode, flags);
    }
    if (m_Accessor != nullptr)
        return true;
    // Drops the stored path too, so GetSize answers -1 after a failed open.
    Close();
    return false;
}

uint64_t File::Read(uint64_t position, uint64_t size, void* buffer)
{
    uint64_t bytesRead = 0;
    if (m_Accessor != nullptr)
        m_Accessor->ReadAt(position, size, buffer, bytesRead);
    // Set outright, not advanced: 10 bytes read at 100 leave 110, and without an open file the
    // position becomes the requested one.
    m_Position = position + bytesRead;
    return bytesRead;
}

uint64_t File::ReadNext(void* buffer, uint64_t size)
{
    uint64_t bytesRead = 0;
    if (m_Accessor != nullptr)
        m_Accessor->Read(size, buffer, bytesRead);
    m_Position += bytesRead;
    return bytesRead;
}

bool File::Write(const void* buffer, uint64_t size)
{
    if (m_Accessor == nullptr)
        return false;
    uint64_t bytesWritten = 0;
    const bool ok = m_Accessor->Write(size, buffer, bytesWritten);
    m_Position += bytesWritten;
    return ok && bytesWritten == size;
}

int64_t File::GetSize() const
{
    return m_Entry != nullptr ? GetFileSystemBackend().GetSize(m_Entry->c_str()) : -1;
}

bool File::Close()
{
    bool ok = true;
    if (m_Accessor != nullptr && !m_Accessor->Close())
    {
        // Needs the path, so it is built before the path is freed below.
        const core::string message = core::string("Closing file ") + (m_Entry != nullptr ? m_Entry->c_str() : "");
        DebugStringToFile(message.c_str(), __FILE__, 481, kLogModeError);
        ok = false;
    }
    VZ_DELETE(m_Entry, kMemResource);
    VZ_DELETE(m_Accessor, kMemResource);
    m_Entry = nullptr;
    m_Accessor = nullptr;
    return ok;
}
