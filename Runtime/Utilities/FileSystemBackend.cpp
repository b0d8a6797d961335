/*
 * Holds the one process-wide back end pointer; null there stands for the POSIX back end, which is
 * built on first need and handed out in its place.
 */
#include "Runtime/Utilities/FileSystemBackend.h"
#include <atomic>
#include <new>
#include "Runtime/Utilities/PosixFileSystemBackend.h"

namespace
{
// Never destroyed: files may still be touched while static objects go away at exit.
alignas(PosixFileSystemBackend) unsigned char s_PosixStorage[sizeof(PosixFileSystemBackend)];
std::atomic<FileSystemBackend*> s_Backend{nullptr};

FileSystemBackend* PosixBackend()
{
    static FileSystemBackend* const backend = new (s_PosixStorage) PosixFileSystemBackend();
    return backend;
}
} // namespace

FileSystemBackend& GetFileSystemBackend()
{
    FileSystemBackend* backend = s_Backend.load(std::memory_order_acquire);
    return backend != nullptr ? *backend : *PosixBackend();
}

FileSystemBackend* SetFileSystemBackend(FileSystemBackend* backend)
{
    FileSystemBackend* previous = s_Backend.exchange(backend, std::memory_order_acq_rel);
    // Never null, so the caller can pass the result back later to restore what was active.
    return previous != nullptr ? previous : PosixBackend();
}
