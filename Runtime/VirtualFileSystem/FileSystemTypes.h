#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>

// Constants shared by every file-system handler and its callers.

// Paths travel in fixed buffers the size of the system's longest path: at most PATH_MAX - 1 bytes
// of text (4095 on Linux) and the terminating zero. Any shorter bound refuses paths the system takes.
constexpr size_t kFilePathCapacity = PATH_MAX;
constexpr size_t kFilePathMaxLength = kFilePathCapacity - 1;

// Why an entry operation failed; handlers store one in the entry's error field.
enum FileSystemErrorCode : int32_t
{
    kFileSystemErrorNone = 0,
    kFileSystemErrorNotFound = 1,
    kFileSystemErrorAlreadyExists = 7,
    kFileSystemErrorAccessDenied = 9,
    // The two entries of a move or copy live on different devices or handlers.
    kFileSystemErrorOtherHandler = 10,
    kFileSystemErrorFailure = 14,
    kFileSystemErrorNotSupported = 15,
};

// The mode argument of FileAccessorHandler::Open.
enum FileAccessMode : int32_t
{
    kFileAccessRead = 0,
    kFileAccessWriteTruncate = 1,
    kFileAccessReadWrite = 2,
    kFileAccessAppend = 3,
};

enum FileSeekOrigin : int32_t
{
    kFileSeekBegin = 1,
    kFileSeekCurrent = 2,
    kFileSeekEnd = 3,
};

// Where a seek by offset from origin lands in a file of length bytes that stands at position; false
// when it would land before the start or past the end, or for another origin.
bool ComputeSeekTarget(int64_t offset, int32_t origin, uint64_t position, uint64_t length, uint64_t& target);

// The operation argument of FileSystemHandler::Lock. Locks never block.
enum FileLockOperation : int32_t
{
    kFileLockShared = 1,
    kFileLockExclusive = 2,
    kFileLockUnlock = 8,
};

// Bits of FileSystemHandler::SetAttributes (new = value | (old & ~mask)).
enum FileAttributeBits : uint32_t
{
    kFileAttributeTemporary = 1,
    // Set by callers together with the others; no handler acts on it.
    kFileAttributeBit1 = 2,
    // The bit that HasAttributeBit2 reports (memory handler only).
    kFileAttributeBit2 = 4,
    kFileAttributeExcludeFromBackup = 8,
};

// The filter flags of FileSystemHandler::Enumerate; 0 lists everything.
enum DirectoryEnumerationFlags : uint32_t
{
    kEnumerateSkipDotFiles = 2,
    kEnumerateSkipDotDirectories = 4,
    kEnumerateSkipPlainFiles = 8,
    kEnumerateSkipPlainDirectories = 16,
    // Dot-named items, "cvs" in any case, and names ending in "~".
    kEnumerateSkipHiddenAndVersionControl = 0x20,
    // Files ending in ".tmp" in any case.
    kEnumerateSkipTemporaryFiles = 0x40,
    // Nothing is listed; the sizes of passing files add to the caller's total (local handler only).
    kEnumerateSizeMode = 0x80,
    // Skip both kinds of file: what callers pass to list directories only.
    kEnumerateDirectoriesOnly = kEnumerateSkipDotFiles | kEnumerateSkipPlainFiles,
};

// The flags of FileEntry::CopyTo, MoveTo and MoveByCopy.
enum FileTransferFlags : uint32_t
{
    kFileTransferDeleteDestination = 1,
    // MoveTo: set an existing destination aside and restore it when the move fails.
    kFileTransferBackupDestination = 2,
    // CopyTo: an existing destination file is kept and counts as copied.
    kFileTransferNoOverwrite = 4,
};

// The 16-byte answer of FileSystemHandler::GetReservedInfo; zero from every handler here.
struct FileReservedInfo
{
    uint64_t words[2] = {0, 0};

    bool IsZero() const { return words[0] == 0 && words[1] == 0; }
};
