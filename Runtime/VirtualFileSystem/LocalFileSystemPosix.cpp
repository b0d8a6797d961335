/*
 * Carries out file operations with POSIX calls, either on a path or on a descriptor kept in a
 * small heap record behind the entry's handle. Open stores that record, the transfer and seek
 * methods reach it through GetDescriptor, and Close frees it, so a failed Open needs a Close too.
 * Size, Truncate, Exists and the attribute queries work from the path instead. ReadAt and WriteAt
 * move the descriptor's offset before the transfer, so threads must not share one entry without a
 * lock. The application folders build on each other through virtual calls, so overriding one also
 * moves those derived from it.
 */
#include "Runtime/VirtualFileSystem/LocalFileSystemPosix.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utime.h>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
constexpr uint64_t kCopyChunkSize = 65536;
// The process umask is taken off these bits on creation: with umask 022 a new file gets 0644.
constexpr mode_t kCreatedFilePermissions = 0666;
constexpr size_t kListedNameLimit = 1024;

// The open state of an entry: created by every Open, successful or not, freed by Close.
struct LocalFileHandle
{
    // -1 after a failed open; the record then exists only to be reused by the next Open or freed
    // by Close.
    int descriptor;
};

// Maps errno to the engine's codes. EXDEV, which rename gives for paths on different mounts, has
// its own code so that a caller can tell it from a plain failure.
int32_t ErrorCodeFromErrno(int error)
{
    switch (error)
    {
    case 0:
        return kFileSystemErrorNone;
    case EPERM:
    case EACCES:
        return kFileSystemErrorAccessDenied;
    case ENOENT:
        return kFileSystemErrorNotFound;
    case EEXIST:
        return kFileSystemErrorAlreadyExists;
    case EXDEV:
        return kFileSystemErrorOtherHandler;
    default:
        return kFileSystemErrorFailure;
    }
}

// Must run straight after the failed call, because any later library call may overwrite errno.
void StoreErrno(FileEntry& entry)
{
    entry.SetError(ErrorCodeFromErrno(errno));
}

// Fits calls that report failure as -1, whether they return int, ssize_t or off_t. The errno of
// the last attempt is left in place for StoreErrno.
template <typename Call> auto RetryOnInterrupt(Call call) -> decltype(call())
{
    decltype(call()) result;
    do
    {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// The cast holds only for entries whose handle was set by Open of this class; null means the entry
// is not open.
LocalFileHandle* HandleOf(const FileEntry& entry)
{
    return static_cast<LocalFileHandle*>(entry.GetHandle());
}

// Follows symbolic links, so info describes the target and a dangling link fails. LstatPath
// describes the link itself.
bool StatPath(const char* path, struct stat& info)
{
    return RetryOnInterrupt([&] { return ::stat(path, &info); }) == 0;
}

bool LstatPath(const char* path, struct stat& info)
{
    return RetryOnInterrupt([&] { return ::lstat(path, &info); }) == 0;
}

// Shifts Unix seconds to the engine's tick scale: 0 seconds gives kUnixEpochTicks, and 2 seconds
// give that plus 2 * kTicksPerSecond.
int64_t TicksFromSeconds(int64_t seconds)
{
    return seconds * kTicksPerSecond + kUnixEpochTicks;
}
} // namespace

LocalFileSystemPosix::LocalFileSystemPosix() : m_HomeDirectory(kMemString) {}

int LocalFileSystemPosix::GetDescriptor(const FileEntry& entry)
{
    const LocalFileHandle* handle = HandleOf(entry);
    return handle != nullptr ? handle->descriptor : -1;
}

// Binds the entry and records the outcome even when opening fails, so the caller can read the
// error afterwards. Modes without a case of their own open for reading.
bool LocalFileSystemPosix::Open(FileEntry& entry, int32_t mode, uint32_t)
{
    const char* path = entry.GetPath();
    int descriptor = -1;
    switch (mode)
    {
    case kFileAccessWriteTruncate:
        descriptor = RetryOnInterrupt(
            [&] { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kCreatedFilePermissions); });
        break;
    case kFileAccessReadWrite:
        // The first attempt neither creates nor truncates, so an existing file keeps its contents;
        // the creating attempt follows only when this one fails.
        descriptor = RetryOnInterrupt([&] { return ::open(path, O_RDWR | O_CLOEXEC); });
        if (descriptor < 0)
            descriptor = RetryOnInterrupt(
                [&] { return ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kCreatedFilePermissions); });
        break;
    case kFileAccessAppend:
        descriptor = RetryOnInterrupt(
            [&] { return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kCreatedFilePermissions); });
        // O_APPEND moves to the end at each write anyway; the seek makes Position report the end
        // before the first write.
        if (descriptor >= 0)
            ::lseek(descriptor, 0, SEEK_END);
        break;
    default:
        descriptor = RetryOnInterrupt([&] { return ::open(path, O_RDONLY | O_CLOEXEC); });
        break;
    }
    // Saved at once, since the allocation below may change errno. A successful open yields 0,
    // which clears an error left on the entry earlier.
    const int openError = descriptor < 0 ? errno : 0;

    // A record left by an earlier failed open is reused rather than leaked.
    LocalFileHandle* handle = HandleOf(entry);
    if (handle == nullptr || handle->descriptor >= 0)
        handle = VZ_NEW(LocalFileHandle, kMemFile)();
    handle->descriptor = descriptor;
    entry.SetHandle(handle);
    entry.Bind(this);
    entry.SetError(ErrorCodeFromErrno(openError));
    return descriptor >= 0;
}

// False when the seek or the first read delivers nothing, true once some bytes arrived, so the
// caller must check bytesRead. Reading 50 bytes at position 100 of a 120-byte file gets 20, then
// the next Read meets the end and the result is true with bytesRead 20.
bool LocalFileSystemPosix::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    if (!Seek(entry, static_cast<int64_t>(position), kFileSeekBegin) || !Read(entry, size, buffer, bytesRead))
        return false;
    // A read may stop short of the request without reaching the end (a signal, a pipe-backed or
    // network file): the caller asked for the range, so go on until it is complete or the file ends.
    while (bytesRead < size)
    {
        uint64_t more = 0;
        if (!Read(entry, size - bytesRead, static_cast<uint8_t*>(buffer) + bytesRead, more))
            break;
        bytesRead += more;
    }
    return true;
}

bool LocalFileSystemPosix::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    const int descriptor = GetDescriptor(entry);
    if (descriptor < 0)
        return false;
    // POSIX leaves requests above SSIZE_MAX implementation-defined, and a larger count could not
    // be returned in ssize_t.
    const size_t request = size > static_cast<uint64_t>(SSIZE_MAX) ? static_cast<size_t>(SSIZE_MAX) : size;
    // A read that returns 0 leaves errno alone, so a stale value from an earlier call would
    // otherwise be recorded as an error at the end of the file.
    errno = 0;
    const ssize_t got = RetryOnInterrupt([&] { return ::read(descriptor, buffer, request); });
    if (got > 0)
    {
        bytesRead = static_cast<uint64_t>(got);
        return true;
    }
    // At the end of the file errno stays 0, so no error is recorded.
    StoreErrno(entry);
    return false;
}

// If the seek fails nothing is written and bytesWritten stays 0. On an entry opened for append the
// data still lands at the end, because O_APPEND overrides the seek.
bool LocalFileSystemPosix::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                                   uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return Seek(entry, static_cast<int64_t>(position), kFileSeekBegin) && Write(entry, size, data, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    const int descriptor = GetDescriptor(entry);
    if (descriptor < 0)
        return false;
    const size_t request = size > static_cast<uint64_t>(SSIZE_MAX) ? static_cast<size_t>(SSIZE_MAX) : size;
    const ssize_t put = RetryOnInterrupt([&] { return ::write(descriptor, data, request); });
    if (put < 0)
    {
        StoreErrno(entry);
        return false;
    }
    bytesWritten = static_cast<uint64_t>(put);
    return true;
}

bool LocalFileSystemPosix::Close(FileEntry& entry)
{
    LocalFileHandle* handle = HandleOf(entry);
    if (handle == nullptr)
        return true;
    // Copied out because the record is freed before the descriptor is closed; the entry is thus
    // detached even when close reports an error.
    const int descriptor = handle->descriptor;
    VZ_DELETE(handle, kMemFile);
    entry.SetHandle(nullptr);
    // Returns before the error is reset, so closing after a failed Open keeps the reason for that
    // failure on the entry.
    if (descriptor < 0)
        return true;
    entry.SetError(kFileSystemErrorNone);
    // Not retried: Linux releases the descriptor even when close is interrupted, and a second close
    // could hit a descriptor another thread has just opened.
    if (::close(descriptor) == 0)
        return true;
    StoreErrno(entry);
    return false;
}

bool LocalFileSystemPosix::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    const int descriptor = GetDescriptor(entry);
    if (descriptor < 0)
        return false;
    // Any origin other than current or end counts from the beginning.
    const int whence = origin == kFileSeekCurrent ? SEEK_CUR : origin == kFileSeekEnd ? SEEK_END : SEEK_SET;
    const off_t position = RetryOnInterrupt([&] { return ::lseek(descriptor, static_cast<off_t>(offset), whence); });
    return position >= 0;
}

// Gives 0 for an entry that is not open, but all bits set when lseek fails, as it does on a pipe.
uint64_t LocalFileSystemPosix::Position(FileEntry& entry)
{
    const int descriptor = GetDescriptor(entry);
    if (descriptor < 0)
        return 0;
    const off_t position = RetryOnInterrupt([&] { return ::lseek(descriptor, 0, SEEK_CUR); });
    return position < 0 ? ~uint64_t(0) : static_cast<uint64_t>(position);
}

// Works on the path, so the entry need not be open. A length beyond the current end extends the
// file with zeros, and the offset of an open descriptor does not move.
bool LocalFileSystemPosix::Truncate(FileEntry& entry, uint64_t length)
{
    const char* path = entry.GetPath();
    return RetryOnInterrupt([&] { return ::truncate(path, static_cast<off_t>(length)); }) == 0;
}

// A failed lookup also gives 0, so a missing file cannot be told from an empty one here.
uint64_t LocalFileSystemPosix::Size(FileEntry& entry)
{
    struct stat info;
    return StatPath(entry.GetPath(), info) ? static_cast<uint64_t>(info.st_size) : 0;
}

bool LocalFileSystemPosix::ClaimsPath(const char*)
{
    return true;
}

// Looks the folder up once and keeps it, so later changes to HOME go unnoticed. The user database
// is asked only when HOME is unset; an empty HOME leaves the cache empty and is read again next
// time. The returned copy is made while the lock is still held.
core::string LocalFileSystemPosix::GetHomeDirectory()
{
    Mutex::AutoLock lock(m_HomeDirectoryLock);
    if (m_HomeDirectory.empty())
    {
        const char* home = std::getenv("HOME");
        if (home != nullptr)
        {
            m_HomeDirectory = home;
        }
        else
        {
            struct passwd record;
            struct passwd* found = nullptr;
            // The strings in record point into this buffer, so pw_dir has to be copied before the
            // block ends.
            char buffer[4096];
            if (::getpwuid_r(::getuid(), &record, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
                found->pw_dir != nullptr)
                m_HomeDirectory = found->pw_dir;
        }
    }
    return m_HomeDirectory;
}

// With home "/home/u", "~/a" becomes "/home/u/a"; other relative paths are joined to the current
// directory, and null counts as an empty path.
core::string LocalFileSystemPosix::ToAbsolutePath(const char* path)
{
    if (IsAbsolutePath(path))
        return core::string(path);
    if (path != nullptr && path[0] == '~')
        return GetHomeDirectory() + (path + 1);
    return AppendPathName(FileSystem::GetCurrentDirectoryText(), path != nullptr ? path : "");
}

bool LocalFileSystemPosix::IsAbsolutePath(const char* path)
{
    return path != nullptr && path[0] == '/';
}

void LocalFileSystemPosix::BindEntry(FileEntry& entry)
{
    entry.Bind(this);
}

// BindEntry only points the entry at this handler, so there is nothing to undo; an open record is
// freed by Close.
void LocalFileSystemPosix::ReleaseEntry(FileEntry&) {}

const char* LocalFileSystemPosix::GetName() const
{
    return "Local";
}

// Trailing separators are dropped first, so "a/b/" gives "a". A path under the root, "/a",
// succeeds with an empty parent, while "a" and "/" have no slash left and return false without
// touching parent.
bool LocalFileSystemPosix::GetParentPath(const char* path, core::string& parent)
{
    core::string text(path);
    ConvertSeparatorsToSlashes(text);
    size_t length = text.size();
    while (length > 0 && (text[length - 1] == '/' || text[length - 1] == '\\'))
        --length;
    text.resize(length);
    const size_t slash = text.rfind('/');
    if (slash == core::string::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

// Returns a pointer into path, valid only as long as path is. A backslash counts only when there
// is no slash at all, and a trailing slash gives an empty name.
const char* LocalFileSystemPosix::GetLastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(path, '\\');
    return backslash != nullptr ? backslash + 1 : path;
}

bool LocalFileSystemPosix::IsDirectory(FileEntry& entry)
{
    struct stat info;
    return StatPath(entry.GetPath(), info) && S_ISDIR(info.st_mode);
}

bool LocalFileSystemPosix::HasAttributeBit2(FileEntry&)
{
    return false;
}

bool LocalFileSystemPosix::IsSymbolicLink(FileEntry& entry)
{
    struct stat info;
    return LstatPath(entry.GetPath(), info) && S_ISLNK(info.st_mode);
}

// Looks only at the owner's write bit, so it does not tell whether this process may write. A
// failed lookup counts as not read-only.
bool LocalFileSystemPosix::IsReadOnly(FileEntry& entry)
{
    struct stat info;
    return LstatPath(entry.GetPath(), info) && (info.st_mode & S_IWUSR) == 0;
}

// Precise to whole seconds; 0 stands for a failed lookup.
int64_t LocalFileSystemPosix::GetModificationTime(FileEntry& entry)
{
    struct stat info;
    return StatPath(entry.GetPath(), info) ? TicksFromSeconds(static_cast<int64_t>(info.st_mtime)) : 0;
}

// A folder counts as locked as soon as one item in it does, and nested folders are reached through
// the item's own IsLocked. A file is tested by trying to take an exclusive lock, which any shared
// or exclusive flock held elsewhere refuses.
bool LocalFileSystemPosix::IsLocked(FileEntry& entry)
{
    const char* path = entry.GetPath();
    if (IsDirectoryCreated(path))
    {
        FolderContents contents;
        GetFolderContentsAtPath(path, 0, contents, kFolderContentsAsEnumerated, "");
        for (const core::string& item : contents)
        {
            FileEntry itemEntry(item.c_str());
            if (itemEntry.IsLocked())
                return true;
        }
        return false;
    }
    if (!IsFileCreated(path))
        return false;

    // flock belongs to the open file description, so the test needs a descriptor of its own: that
    // way it also meets locks this process holds through other entries.
    FileEntry probe(entry);
    if (!Open(probe, kFileAccessRead, 0))
    {
        // A file that exists but cannot be opened for reading is reported as locked. Close frees
        // the record the failed Open left.
        Close(probe);
        return true;
    }
    const int descriptor = GetDescriptor(probe);
    const bool taken = RetryOnInterrupt([&] { return ::flock(descriptor, LOCK_EX | LOCK_NB); }) == 0;
    RetryOnInterrupt([&] { return ::flock(descriptor, LOCK_UN | LOCK_NB); });
    Close(probe);
    return !taken;
}

bool LocalFileSystemPosix::ReservedQuery(FileEntry&, int32_t)
{
    return false;
}

// Reports success without doing anything, so attributes this file system does not keep are not
// treated as errors. LocalFileSystemiPhone overrides it.
bool LocalFileSystemPosix::SetAttributes(FileEntry&, uint32_t, uint32_t)
{
    return true;
}

bool LocalFileSystemPosix::CreateAsFile(FileEntry& entry)
{
    // fopen with "w" would empty an existing file, so an existing path is refused first.
    if (Exists(entry))
        return false;
    std::FILE* file = std::fopen(entry.GetPath(), "w");
    if (file == nullptr)
        return false;
    return std::fclose(file) == 0;
}

// Makes a single level: a missing parent fails with the not-found code, and a path that is already
// there with the already-exists code.
bool LocalFileSystemPosix::CreateAsDirectory(FileEntry& entry)
{
    const char* path = entry.GetPath();
    if (RetryOnInterrupt([&] { return ::mkdir(path, 0755); }) == 0)
        return true;
    StoreErrno(entry);
    return false;
}

bool LocalFileSystemPosix::Delete(FileEntry& entry, bool recursive)
{
    const char* path = entry.GetPath();
    // IsDirectory follows links, so a link to a folder needs the second test: it goes to unlink,
    // which removes the link and leaves the target's contents alone.
    if (IsDirectory(entry) && !IsSymbolicLink(entry))
    {
        if (recursive)
        {
            DirectoryListing listing(kMemDynamicArray);
            // Lists one level only, as Delete(true) on each item handles what lies below it. The
            // items' results are not checked; anything left behind makes the rmdir fail, and so
            // the whole call.
            EnumerateFolder(path, listing, false, nullptr, 0);
            for (uint64_t i = 0; i < listing.size(); ++i)
            {
                FileEntry item(listing[i].path);
                item.Delete(true);
            }
        }
        return RetryOnInterrupt([&] { return ::rmdir(path); }) == 0;
    }
    return RetryOnInterrupt([&] { return ::unlink(path); }) == 0;
}

// realpath resolves links and dot components and needs the path to exist; on failure canonical
// keeps its old path.
bool LocalFileSystemPosix::GetCanonicalPath(FileEntry& entry, FileEntry& canonical)
{
    char resolved[PATH_MAX];
    if (::realpath(entry.GetPath(), resolved) == nullptr)
        return false;
    canonical.SetPath(resolved);
    return true;
}

// The lock lives as long as the open descriptor, so locking leaves the entry open and unlocking
// closes it. LOCK_NB makes a conflicting lock fail at once instead of waiting.
bool LocalFileSystemPosix::Lock(FileEntry& entry, int32_t operation)
{
    if (operation == kFileLockUnlock)
    {
        const int descriptor = GetDescriptor(entry);
        if (descriptor < 0)
            return false;
        if (RetryOnInterrupt([&] { return ::flock(descriptor, LOCK_UN); }) != 0)
            return false;
        return Close(entry);
    }

    // An entry that is not open yet is opened for reading and writing, which creates the file if
    // it is missing.
    if (GetDescriptor(entry) < 0 && !Open(entry, kFileAccessReadWrite, 0))
    {
        Close(entry);
        return false;
    }
    const int descriptor = GetDescriptor(entry);
    const int kind = operation == kFileLockShared ? LOCK_SH : LOCK_EX;
    if (RetryOnInterrupt([&] { return ::flock(descriptor, kind | LOCK_NB); }) == 0)
        return true;
    // A refused lock closes the entry, including one the caller had open before.
    Close(entry);
    return false;
}

bool LocalFileSystemPosix::SetReadOnly(FileEntry& entry, bool readOnly)
{
    const char* path = entry.GetPath();
    struct stat info;
    if (!LstatPath(path, info))
        return false;
    // Read-only clears all three write bits, but the way back sets only the owner's: 0666 becomes
    // 0444 and then 0644. The 07777 below strips the file type bits, which chmod does not take.
    const mode_t mode = readOnly ? (info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (info.st_mode | S_IWUSR);
    return RetryOnInterrupt([&] { return ::chmod(path, mode & 07777); }) == 0;
}

// Copies the contents first and the permission bits last. A failure part way returns false and
// leaves the partly written destination in place.
bool LocalFileSystemPosix::CopyFile(FileEntry& source, FileEntry& destination)
{
    FileAccessor reader;
    if (!reader.OpenEntry(source, kFileAccessRead, 0))
        return false;
    FileAccessor writer;
    if (!writer.OpenEntry(destination, kFileAccessWriteTruncate, 0))
        return false;

    // The size is taken once, before the loop. For 150000 bytes with full reads, the chunks are
    // 65536, 65536 and 18928.
    const uint64_t size = reader.GetSize();
    if (size != 0)
    {
        const uint64_t chunk = size < kCopyChunkSize ? size : kCopyChunkSize;
        char* buffer = static_cast<char*>(VZ_MALLOC(kMemTempAlloc, static_cast<size_t>(chunk)));
        uint64_t written = 0;
        bool ok = true;
        while (ok && written < size)
        {
            uint64_t bytesRead = 0;
            // The source shrank: nothing more will come, so stop instead of spinning.
            ok = reader.Read(chunk, buffer, bytesRead) && bytesRead != 0 && WriteFully(writer, buffer, bytesRead);
            written += bytesRead;
        }
        VZ_FREE(kMemTempAlloc, buffer);
        if (!ok)
            return false;
    }

    struct stat info;
    if (!StatPath(source.GetPath(), info))
    {
        StoreErrno(source);
        return false;
    }
    // Replaces the mode that creation and the umask gave the destination. Coming after the writer
    // was opened, a read-only source mode does not get in the way of writing.
    const char* destinationPath = destination.GetPath();
    if (RetryOnInterrupt([&] { return ::chmod(destinationPath, info.st_mode & 07777); }) != 0)
    {
        StoreErrno(destination);
        return false;
    }
    return true;
}

// rename replaces an existing destination file. The error is stored on the source entry, with its
// own code when the two paths lie on different mounts.
bool LocalFileSystemPosix::MoveFile(FileEntry& source, FileEntry& destination)
{
    const core::string from = ToAbsolutePath(source.GetPath());
    const core::string to = ToAbsolutePath(destination.GetPath());
    if (RetryOnInterrupt([&] { return ::rename(from.c_str(), to.c_str()); }) == 0)
        return true;
    StoreErrno(source);
    return false;
}

FileReservedInfo LocalFileSystemPosix::GetReservedInfo(FileEntry&)
{
    return FileReservedInfo();
}

// Bit 0 of flags rules the entry out before the disk is asked.
bool LocalFileSystemPosix::IsPlainLocalFile(FileEntry& entry, uint32_t flags)
{
    return (flags & 1) == 0 && Exists(entry);
}

// A file on disk is its own container, so it starts at offset 0 and spans its full size. The
// outputs are untouched when the path does not exist.
bool LocalFileSystemPosix::GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size)
{
    if (!Exists(entry))
        return false;
    filePath = entry.GetPath();
    offset = 0;
    size = Size(entry);
    return true;
}

bool LocalFileSystemPosix::Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t* sizeTotal,
                                     uint32_t flags)
{
    return EnumerateFolder(entry.GetPath(), listing, recursive, sizeTotal, flags);
}

// In size mode it only adds file sizes to sizeTotal, which the caller must have set to a start
// value; otherwise it appends items, a folder before its contents. A subfolder that cannot be
// opened ends the whole walk with false, and what was gathered until then stays.
bool LocalFileSystemPosix::EnumerateFolder(const char* path, DirectoryListing& listing, bool recursive,
                                           uint64_t* sizeTotal, uint32_t flags)
{
    DIR* folder = nullptr;
    // opendir reports failure as null, not -1, so RetryOnInterrupt does not fit it.
    do
    {
        folder = ::opendir(path);
    } while (folder == nullptr && errno == EINTR);
    if (folder == nullptr)
        return false;

    core::string base(path, kMemTempAlloc);
    // Makes "/a" and "/a/" both yield "/a/name".
    if (base.empty() || base.back() != '/')
        base += "/";
    const bool sizeMode = (flags & kEnumerateSizeMode) != 0;
    bool ok = true;
    while (dirent* item = ::readdir(folder))
    {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        char name[kListedNameLimit + 1];
        StrCpyTruncate(name, item->d_name, sizeof(name), std::strlen(item->d_name));
        core::string fullPath(base, kMemTempAlloc);
        fullPath += name;

        struct stat info;
        // An item that cannot be looked up, such as a dangling link, is treated as a non-folder,
        // adds no size and is listed with time 0.
        const bool known = StatPath(fullPath.c_str(), info);
        const bool isDirectory = known && S_ISDIR(info.st_mode);
        if (IsLeftOutOfListing(name, isDirectory, flags, true))
            continue;

        if (sizeMode)
        {
            if (isDirectory)
            {
                if (recursive && !EnumerateFolder(fullPath.c_str(), listing, recursive, sizeTotal, flags))
                {
                    ok = false;
                    break;
                }
            }
            else if (sizeTotal != nullptr && known)
            {
                *sizeTotal += static_cast<uint64_t>(info.st_size);
            }
            continue;
        }

        listing.Append(fullPath.c_str(), isDirectory, known && S_ISLNK(info.st_mode), name[0] == '.',
                       known ? TicksFromSeconds(static_cast<int64_t>(info.st_mtime)) : 0);
        if (isDirectory && recursive && !EnumerateFolder(fullPath.c_str(), listing, recursive, sizeTotal, flags))
        {
            ok = false;
            break;
        }
    }
    ::closedir(folder);
    return ok;
}

// A null time sets access and modification time to now; a missing file is not created.
bool LocalFileSystemPosix::Touch(FileEntry& entry)
{
    const char* path = entry.GetPath();
    return RetryOnInterrupt([&] { return ::utime(path, nullptr); }) == 0;
}

// access follows links, so a dangling link counts as missing.
bool LocalFileSystemPosix::Exists(FileEntry& entry)
{
    const char* path = entry.GetPath();
    return RetryOnInterrupt([&] { return ::access(path, F_OK); }) == 0;
}

bool LocalFileSystemPosix::ResolvesRelativePaths(const char*)
{
    return true;
}

core::string LocalFileSystemPosix::ToNativePath(const char* path)
{
    return core::string(path);
}

// Empty here; a platform class overrides it, and the contents, data, managed and executable paths
// follow from the override.
core::string LocalFileSystemPosix::GetApplicationPath()
{
    return core::string();
}

core::string LocalFileSystemPosix::GetApplicationContentsPath()
{
    return DeleteLastPathNameComponent(GetApplicationPath());
}

core::string LocalFileSystemPosix::GetManagedFolder()
{
    return AppendPathName(GetDataFolder(), "Managed");
}

core::string LocalFileSystemPosix::GetDataFolder()
{
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

core::string LocalFileSystemPosix::GetExecutablePath()
{
    return GetApplicationPath();
}

core::string LocalFileSystemPosix::GetCachesFolder()
{
    const core::string library = GetLibraryFolder();
    if (library.empty())
        return core::string();
    const core::string caches = AppendPathName(library, "Caches");
    // The result is not checked, so the path is returned whether or not the folder could be made.
    CreateDirectory(caches);
    return caches;
}

core::string LocalFileSystemPosix::GetLibraryFolder()
{
    return GetUserConfigFolder();
}

// Reads HOME on each call instead of using the cached home folder, and returns an empty string
// when it is unset or empty. Folders made here are open to the owner only.
core::string LocalFileSystemPosix::GetUserConfigFolder()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == 0)
        return core::string();
    const core::string configParent = AppendPathName(home, ".config");
    const core::string folder = AppendPathName(configParent, "zorov3i");
    if (!IsDirectoryCreated(folder))
    {
        PrintfConsole("Creating user config folder: %s\n", folder.c_str());
        // A fresh home has no ".config" yet; without it the folder below could never be made.
        if (!IsDirectoryCreated(configParent))
            ::mkdir(configParent.c_str(), 0700);
        ::mkdir(folder.c_str(), 0700);
    }
    return folder;
}

core::string LocalFileSystemPosix::GetReservedText()
{
    return core::string();
}

core::string LocalFileSystemPosix::GetLastErrorText()
{
    return core::string();
}

uint64_t LocalFileSystemPosix::GetReservedValue()
{
    return 0;
}

bool LocalFileSystemPosix::GetFreeSpace(const char* path, uint64_t& bytes)
{
    struct statvfs info;
    if (RetryOnInterrupt([&] { return ::statvfs(path, &info); }) != 0)
    {
        PrintfConsole("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize: 1000 blocks of
    // 4096 give 4096000 bytes. Widening before the product keeps it from overflowing where these
    // fields are 32 bits. On failure bytes is left as it was.
    bytes = static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
    return true;
}
