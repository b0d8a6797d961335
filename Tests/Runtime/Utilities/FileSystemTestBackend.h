/*
 * Puts itself in place as the active file system back end when constructed and restores the
 * previous one when destroyed, so a test switches behaviour by declaring a local. Calls that no
 * switch affects go on to the POSIX back end and touch the real disk. Nested instances must be
 * destroyed in reverse order of creation, or a wrong back end is restored.
 */
#pragma once
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/FileSystemBackend.h"
#include "Runtime/Utilities/PosixFileSystemBackend.h"

// The POSIX back end with switches for the failures a local disk will not produce on demand.
class FileSystemTestBackend : public PosixFileSystemBackend
{
public:
    bool failOpen = false;
    bool failClose = false;
    bool reportEverythingExists = false;
    bool failDirectoryCreation = false;
    // A rival creates the folder just before us: creation fails with "exists".
    bool racedDirectoryCreation = false;
    // Both counters rise before the switches are looked at, so calls that are made to fail are
    // counted too.
    int openCalls = 0;
    int existsCalls = 0;

    FileSystemTestBackend() : m_Previous(SetFileSystemBackend(this)) {}
    ~FileSystemTestBackend() override { SetFileSystemBackend(m_Previous); }

    bool Exists(const char* path) override
    {
        ++existsCalls;
        return reportEverythingExists || PosixFileSystemBackend::Exists(path);
    }

    bool CreateAsDirectory(const char* path, int32_t& errorCode) override
    {
        // The first call makes the folder, and the second runs into it, so the error code is the
        // one the real back end reports. This switch takes precedence over failDirectoryCreation.
        if (racedDirectoryCreation)
        {
            PosixFileSystemBackend::CreateAsDirectory(path, errorCode);
            return PosixFileSystemBackend::CreateAsDirectory(path, errorCode);
        }
        if (failDirectoryCreation)
        {
            errorCode = kFileErrorFailed;
            return false;
        }
        return PosixFileSystemBackend::CreateAsDirectory(path, errorCode);
    }

    FileSystemAccessor* Open(const char* path, int32_t mode, uint32_t flags) override
    {
        ++openCalls;
        if (failOpen)
            return nullptr;
        FileSystemAccessor* accessor = PosixFileSystemBackend::Open(path, mode, flags);
        // failClose is read when the file is opened; setting it later does not affect accessors
        // already handed out.
        if (accessor == nullptr || !failClose)
            return accessor;
        return VZ_NEW(FailingCloseAccessor, kMemResource)(accessor);
    }

private:
    class FailingCloseAccessor : public FileSystemAccessor
    {
    public:
        explicit FailingCloseAccessor(FileSystemAccessor* inner) : m_Inner(inner) {}
        // The wrapper owns the real accessor and deletes it under the label used for the wrapper
        // itself.
        ~FailingCloseAccessor() override { VZ_DELETE(m_Inner, kMemResource); }
        bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
        {
            return m_Inner->ReadAt(position, size, buffer, bytesRead);
        }
        bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override
        {
            return m_Inner->Read(size, buffer, bytesRead);
        }
        bool Write(uint64_t size, const void* buffer, uint64_t& bytesWritten) override
        {
            return m_Inner->Write(size, buffer, bytesWritten);
        }
        bool Close() override
        {
            // The real file is still closed; only the result is replaced.
            m_Inner->Close();
            return false;
        }

    private:
        FileSystemAccessor* m_Inner;
    };

    FileSystemBackend* m_Previous;
};
