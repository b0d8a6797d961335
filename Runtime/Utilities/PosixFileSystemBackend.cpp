/*
 * Carries out file operations through direct POSIX calls and hands out accessors that own one
 * descriptor each. Failures that are reported to the caller go through Fail, which saves errno for
 * the calling thread; GetLastErrorText later turns the saved number into text. Open checks what it
 * has opened before it builds an accessor, whose reads and writes then loop over partial
 * transfers. System calls get paths as they stand, so a caller that wants the engine's current
 * directory applied calls ToAbsolutePath first.
 */
#include "Runtime/Utilities/PosixFileSystemBackend.h"
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace
{
// Success does not reset this, so it has meaning only after a call that reported failure. Being
// per thread, it is not overwritten by failures elsewhere.
thread_local int s_LastError = 0;

// Must run before any other call that can change errno. The constant false lets callers write
// "call == 0 || Fail()".
bool Fail()
{
    s_LastError = errno;
    return false;
}

// Calls read(out + done, count left, done) until size bytes are in or it reports the end; interrupted
// calls are repeated.
template <class ReadCall> bool ReadFully(uint64_t size, char* out, uint64_t& bytesRead, const ReadCall& read)
{
    bytesRead = 0;
    while (bytesRead < size)
    {
        // A call may deliver less than asked: with size 100 and 60 bytes in, the next call gets
        // out + 60, a count of 40 and done = 60.
        const ssize_t got = read(out + bytesRead, static_cast<size_t>(size - bytesRead), bytesRead);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return Fail();
        }
        bytesRead += static_cast<uint64_t>(got);
    }
    // An early end is still success: asking for 100 bytes with 30 left gives true and bytesRead =
    // 30, so callers must compare the count.
    return true;
}

class PosixFileAccessor : public FileSystemAccessor
{
public:
    explicit PosixFileAccessor(int descriptor) : m_Descriptor(descriptor) {}
    ~PosixFileAccessor() override
    {
        if (m_Descriptor >= 0)
            ::close(m_Descriptor);
    }

    // pread takes its own offset and leaves the descriptor's position alone, so this can be mixed
    // with Read, which starts at that position and advances it.
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        const auto readAt = [&](char* out, size_t count, uint64_t done)
        { return ::pread(m_Descriptor, out, count, static_cast<off_t>(position + done)); };
        return ReadFully(size, static_cast<char*>(buffer), bytesRead, readAt);
    }

    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        const auto read = [&](char* out, size_t count, uint64_t) { return ::read(m_Descriptor, out, count); };
        return ReadFully(size, static_cast<char*>(buffer), bytesRead, read);
    }

    bool Write(uint64_t size, const void* buffer, uint64_t& bytesWritten) override
    {
        bytesWritten = 0;
        const char* in = static_cast<const char*>(buffer);
        while (bytesWritten < size)
        {
            const ssize_t put = ::write(m_Descriptor, in + bytesWritten, static_cast<size_t>(size - bytesWritten));
            if (put < 0)
            {
                if (errno == EINTR)
                    continue;
                return Fail();
            }
            bytesWritten += static_cast<uint64_t>(put);
        }
        return true;
    }

    // A second call finds -1 and succeeds without a system call; the destructor skips the
    // descriptor for the same reason.
    bool Close() override
    {
        const int descriptor = m_Descriptor;
        m_Descriptor = -1;
        // The descriptor is gone even when close reports an error; never close it twice.
        return descriptor < 0 || ::close(descriptor) == 0 || Fail();
    }

private:
    int m_Descriptor;
};

bool DeleteRecursively(const char* path)
{
    // lstat does not follow symbolic links, so a link to a folder is unlinked itself and the
    // folder behind it keeps its contents.
    struct stat info;
    if (::lstat(path, &info) != 0)
        return Fail();
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path) == 0 || Fail();

    DIR* folder = ::opendir(path);
    if (folder == nullptr)
        return Fail();
    bool ok = true;
    while (dirent* entry = ::readdir(folder))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const core::string child = AppendPathName(path, entry->d_name);
        // The recursive call stands before ok so that the remaining entries are still deleted
        // after one has failed; the other way round, short-circuiting would skip them.
        ok = DeleteRecursively(child.c_str()) && ok;
    }
    ::closedir(folder);
    // rmdir would fail on the entry that stayed; leaving here keeps that entry's own error as the
    // recorded one.
    if (!ok)
        return false;
    return ::rmdir(path) == 0 || Fail();
}
} // namespace

PosixFileSystemBackend::PosixFileSystemBackend()
{
    m_CurrentDirectory[0] = 0;
}

core::string PosixFileSystemBackend::ToAbsolutePath(core::string_ref path)
{
    if (!path.empty() && path[0] == '/')
        return core::string(path);
    return AppendPathName(GetCurrentDirectory(), path);
}

bool PosixFileSystemBackend::Exists(const char* path)
{
    struct stat info;
    return ::stat(path, &info) == 0 || Fail();
}

bool PosixFileSystemBackend::IsDirectory(const char* path)
{
    struct stat info;
    if (::stat(path, &info) != 0)
        return Fail();
    // A path that exists but is no folder gives false without recording an error.
    return S_ISDIR(info.st_mode);
}

int64_t PosixFileSystemBackend::GetSize(const char* path)
{
    struct stat info;
    if (::stat(path, &info) != 0)
    {
        Fail();
        return -1;
    }
    return S_ISREG(info.st_mode) ? static_cast<int64_t>(info.st_size) : -1;
}

bool PosixFileSystemBackend::CreateAsDirectory(const char* path, int32_t& errorCode)
{
    if (::mkdir(path, 0777) == 0)
    {
        errorCode = 0;
        return true;
    }
    // Any existing entry counts here, a plain file as well as a folder.
    errorCode = errno == EEXIST ? kFileErrorEntryExists : kFileErrorFailed;
    return Fail();
}

bool PosixFileSystemBackend::CreateAsFile(const char* path)
{
    // O_EXCL makes the call fail when the path exists, so an existing file keeps its contents and
    // only one of two racing creators succeeds.
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return Fail();
    ::close(descriptor);
    return true;
}

bool PosixFileSystemBackend::Delete(const char* path, bool recursive)
{
    if (recursive)
        return DeleteRecursively(path);
    struct stat info;
    if (::lstat(path, &info) != 0)
        return Fail();
    return (S_ISDIR(info.st_mode) ? ::rmdir(path) : ::unlink(path)) == 0 || Fail();
}

bool PosixFileSystemBackend::SetFileFlags(const char* path, uint32_t mask, uint32_t flags)
{
    uint32_t word = 0;
    const ssize_t got = ::getxattr(path, kFileFlagsAttribute, &word, sizeof(word));
    // A file without the attribute is the normal first use and counts as having no flags set.
    if (got < 0 && errno != ENODATA)
        return Fail();
    if (got != static_cast<ssize_t>(sizeof(word)))
        word = 0;
    // Only bits inside mask change: word 0101, mask 0011 and flags 0010 (binary) give 0110.
    word = (word & ~mask) | (flags & mask);
    return ::setxattr(path, kFileFlagsAttribute, &word, sizeof(word), 0) == 0 || Fail();
}

// Appends direct children only, as path plus name in the order readdir yields them; what out
// already holds stays.
void PosixFileSystemBackend::Enumerate(const char* path, uint32_t, dynamic_array<core::string>& out)
{
    DIR* folder = ::opendir(path);
    if (folder == nullptr)
    {
        Fail();
        return;
    }
    while (dirent* entry = ::readdir(folder))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        out.push_back(AppendPathName(path, entry->d_name));
    }
    ::closedir(folder);
}

FileSystemAccessor* PosixFileSystemBackend::Open(const char* path, int32_t mode, uint32_t)
{
    int descriptor = -1;
    if (mode == kFileReadMode)
        descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
    else if (mode == kFileWriteMode)
        descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    else
        errno = EINVAL;
    if (descriptor < 0)
    {
        Fail();
        return nullptr;
    }
    // Linux opens folders for reading; a folder is not a file to read.
    struct stat info;
    const bool statFailed = ::fstat(descriptor, &info) != 0;
    if (statFailed || S_ISDIR(info.st_mode))
    {
        if (!statFailed)
            errno = EISDIR;
        // Recorded before the close below, which could overwrite errno.
        Fail();
        ::close(descriptor);
        return nullptr;
    }
    return VZ_NEW(PosixFileAccessor, kMemResource)(descriptor);
}

core::string PosixFileSystemBackend::GetLastErrorText()
{
    return core::string(std::strerror(s_LastError));
}

core::string PosixFileSystemBackend::GetCurrentDirectory()
{
    {
        Mutex::AutoLock lock(m_CurrentDirectoryLock);
        if (m_CurrentDirectory[0] != 0)
            return core::string(m_CurrentDirectory);
    }
    char working[kCurrentDirectoryCapacity * 4];
    if (::getcwd(working, sizeof(working)) == nullptr)
    {
        Fail();
        return core::string();
    }
    return core::string(working);
}

// Returns the stored text from before, which is empty if none was set. The process's own working
// directory is not changed, and the path is not checked.
core::string PosixFileSystemBackend::SetCurrentDirectory(core::string_ref path)
{
    Mutex::AutoLock lock(m_CurrentDirectoryLock);
    core::string previous(m_CurrentDirectory);
    StrCpyTruncate(m_CurrentDirectory, path.data(), sizeof(m_CurrentDirectory), path.size());
    return previous;
}
