/*
 * Binds a path to a file system handler and carries out path operations through it. Storing a path
 * looks the handler up in the global file system, so that has to exist first; copying an entry
 * reuses the handler the other one has. Single operations are passed straight on, while copy and
 * move are put together here. A move tries the handler's own move first, then falls back to
 * copying and deleting, with steps that undo the work when one of them fails.
 */
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/IFileAdapter.h"

namespace
{
constexpr uint64_t kCopyChunkSize = 65536;

void PostFileError(const core::string& message)
{
    DebugStringToFile(message.c_str(), "", 0, kLogModeError);
}

bool IsHandOverError(int32_t error)
{
    // The handler cannot do it itself; a copy can.
    return error == kFileSystemErrorOtherHandler || error == kFileSystemErrorNotSupported;
}
} // namespace

FileEntry::FileEntry() : m_Handler(nullptr), m_IO(nullptr), m_Handle(nullptr), m_Error(0), m_PathTruncated(false)
{
    m_Path[0] = 0;
}

FileEntry::FileEntry(const char* path) : FileEntry()
{
    SetPath(path);
}

// The default constructor runs first because Assign begins with Release, which reads m_Handler.
FileEntry::FileEntry(const FileEntry& other) : FileEntry()
{
    Assign(other);
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    Assign(other);
    return *this;
}

FileEntry::~FileEntry()
{
    Release();
}

// Leaves m_Handler as it is, so the callers that go on using the entry overwrite it right after.
// An entry that has only an I/O object is not touched.
void FileEntry::Release()
{
    if (m_Handler != nullptr)
        m_Handler->ReleaseEntry(*this);
}

void FileEntry::StorePathAndBind(const char* path, bool convertSeparators)
{
    // The old handler is told while the entry still holds its old path and handle.
    Release();
    m_Handler = nullptr;
    m_IO = nullptr;
    m_Handle = nullptr;
    m_Error = 0;
    const size_t length = path != nullptr ? std::strlen(path) : 0;
    // A path of exactly kFilePathMaxLength bytes still fits; one byte more sets the flag.
    m_PathTruncated = length > kFilePathMaxLength;
    StrCpyTruncate(m_Path, path != nullptr ? path : "", sizeof(m_Path), length);
    if (convertSeparators)
    {
        for (char* c = m_Path; *c != 0; ++c)
        {
            if (*c == '\\')
                *c = '/';
        }
    }
    // Looked up after the conversion, so handlers judge the path in the form that is stored.
    GetFileSystem().FindHandler(m_Path)->BindEntry(*this);
}

void FileEntry::SetPath(const char* path)
{
    StorePathAndBind(path, true);
}

void FileEntry::SetPathKeepingSeparators(const char* path)
{
    StorePathAndBind(path, false);
}

void FileEntry::Assign(const FileEntry& other)
{
    // Without this test, Release would give up the very binding that is about to be copied.
    if (this == &other)
        return;
    Release();
    std::memcpy(m_Path, other.m_Path, sizeof(m_Path));
    m_PathTruncated = other.m_PathTruncated;
    m_Handler = other.m_Handler;
    m_IO = other.m_IO;
    // The open handle stays with the other entry, so the two do not both answer for one open file.
    m_Handle = nullptr;
    m_Error = 0;
    if (m_Handler != nullptr)
        m_Handler->BindEntry(*this);
}

void FileEntry::Bind(FileSystemHandler* handler)
{
    m_Handler = handler;
    m_IO = handler;
}

// For "a/b\c" the answer is "b\c", because backslashes count only when there is no slash at all. A
// path that ends in a slash gives an empty name.
const char* FileEntry::GetLastComponent() const
{
    const char* slash = std::strrchr(m_Path, '/');
    if (slash != nullptr)
        return slash + 1;
    const char* backslash = std::strrchr(m_Path, '\\');
    return backslash != nullptr ? backslash + 1 : m_Path;
}

// Two entries without any binding compare equal too, so a match does not prove that there is a
// handler.
bool FileEntry::IsOnSameHandler(const FileEntry& other) const
{
    return m_Handler == other.m_Handler && m_IO == other.m_IO;
}

bool FileEntry::AllowsModification()
{
    if (!m_PathTruncated)
        return true;
    m_Error = kFileSystemErrorFailure;
    return false;
}

bool FileEntry::Exists()
{
    return m_Handler != nullptr && m_Handler->Exists(*this);
}

bool FileEntry::IsDirectory()
{
    return m_Handler != nullptr && m_Handler->IsDirectory(*this);
}

bool FileEntry::IsExistingDirectory()
{
    return IsDirectory() && Exists();
}

bool FileEntry::CreateAsFile()
{
    // The order of the tests matters: the handler is not reached with a cut path, and an entry
    // without a handler fails without an error code being set. The other modifying forwarders
    // follow the same order.
    return m_Handler != nullptr && AllowsModification() && m_Handler->CreateAsFile(*this);
}

bool FileEntry::CreateAsDirectory()
{
    return m_Handler != nullptr && AllowsModification() && m_Handler->CreateAsDirectory(*this);
}

bool FileEntry::Delete(bool recursive)
{
    return m_Handler != nullptr && AllowsModification() && m_Handler->Delete(*this, recursive);
}

bool FileEntry::SetAttributes(uint32_t mask, uint32_t value)
{
    return m_Handler != nullptr && AllowsModification() && m_Handler->SetAttributes(*this, mask, value);
}

bool FileEntry::IsLocked()
{
    return m_Handler != nullptr && m_Handler->IsLocked(*this);
}

bool FileEntry::GetFileLocation(core::string& filePath, uint64_t& offset, uint64_t& size)
{
    return m_Handler != nullptr && m_Handler->GetFileLocation(*this, filePath, offset, size);
}

uint64_t FileEntry::GetSize()
{
    return m_IO != nullptr ? m_IO->Size(*this) : 0;
}

bool FileEntry::Lock(int32_t operation, FileAccessor* accessor)
{
    // Locking opens the file for writing and may create it.
    if (m_Handler == nullptr || !AllowsModification() || !m_Handler->Lock(*this, operation))
        return false;
    if (accessor != nullptr)
    {
        FileEntry& target = accessor->GetEntry();
        target.Assign(*this);
        // Has to follow Assign, which clears the handle. Both entries then refer to the same open
        // file.
        target.SetHandle(m_Handle);
    }
    return true;
}

// Copies the bytes through two accessors, for entries whose handlers cannot do it between
// themselves. On failure the partly written destination is left for the caller to deal with.
bool FileEntry::CopyFileAcrossHandlers(FileEntry& destination)
{
    FileAccessor source;
    if (!source.OpenEntry(*this, kFileAccessRead, 0))
        return false;
    FileAccessor target;
    if (!target.OpenEntry(destination, kFileAccessWriteTruncate, 0))
        return false;
    const uint64_t size = source.GetSize();
    // Nothing to transfer: opening the target in the truncating mode was all the work, and the
    // destructors close both files.
    if (size == 0)
        return true;

    const uint64_t chunk = size < kCopyChunkSize ? size : kCopyChunkSize;
    char* buffer = static_cast<char*>(VZ_MALLOC(kMemTempAlloc, static_cast<size_t>(chunk)));
    uint64_t written = 0;
    bool ok = true;
    // The size is taken once, before the loop. With full reads, 150000 bytes go through as 65536,
    // 65536 and 18928.
    while (written < size)
    {
        uint64_t bytesRead = 0;
        // Nothing read before the end (the source shrank): stop rather than spin.
        if (!source.Read(chunk, buffer, bytesRead) || bytesRead == 0)
        {
            ok = false;
            break;
        }
        if (!WriteFully(target, buffer, bytesRead))
        {
            ok = false;
            break;
        }
        written += bytesRead;
    }
    VZ_FREE(kMemTempAlloc, buffer);
    // The target is closed by hand because a failing close has to fail the copy; the destructor
    // would discard that answer.
    return ok && target.Close();
}

// Copies a file, or a folder item by item through recursion. It stops at the first item that fails
// and leaves what was copied until then in place.
bool FileEntry::CopyTo(FileEntry& destination, uint32_t flags)
{
    if (m_Handler == nullptr || destination.m_Handler == nullptr)
        return false;
    if (!destination.AllowsModification())
        return false;
    // This happens before the source is examined, and the answer is ignored since there may be
    // nothing to delete.
    if ((flags & kFileTransferDeleteDestination) != 0)
        destination.m_Handler->Delete(destination, true);

    if (IsDirectory())
    {
        DirectoryListing listing(kMemDynamicArray);
        // One level only, as each subfolder lists itself in its own CopyTo call. The listing is
        // taken before the destination is created, so a new folder inside the source does not turn
        // up as one of its items.
        m_Handler->Enumerate(*this, listing, false, nullptr, 0);
        destination.m_Handler->CreateAsDirectory(destination);
        for (uint64_t i = 0; i < listing.size(); ++i)
        {
            // Bound by its own path, so an item may belong to another handler than its folder.
            FileEntry itemSource(listing[i].path);
            core::string itemPath(destination.m_Path);
            itemPath += "/";
            itemPath += itemSource.GetLastComponent();
            // Copying "a/b" to "x/y" turns the item "a/b/c.txt" into "x/y/c.txt". If the joined
            // path is too long, the nested call refuses it and the whole copy fails.
            FileEntry itemDestination(itemPath.c_str());
            if (!itemSource.CopyTo(itemDestination, flags))
                return false;
        }
        return true;
    }

    // An existing file counts as success without being touched. MoveByCopy relies on this when it
    // restores a partly deleted source.
    if ((flags & kFileTransferNoOverwrite) != 0 && destination.Exists())
        return true;
    if (IsOnSameHandler(destination))
        return m_Handler->CopyFile(*this, destination);
    return CopyFileAcrossHandlers(destination);
}

// A failed move within one handler goes on to the copy only for the errors that IsHandOverError
// accepts; other errors end it here. From there on, an existing destination can be set aside as a
// backup until the outcome is known.
bool FileEntry::MoveTo(FileEntry& destination, uint32_t flags)
{
    if (!AllowsModification() || !destination.AllowsModification())
        return false;
    if (IsOnSameHandler(destination))
    {
        if (m_Handler != nullptr && m_Handler->MoveFile(*this, destination))
            return true;
        if (!IsHandOverError(m_Error))
            return false;
    }
    else
    {
        m_Error = kFileSystemErrorOtherHandler;
    }

    FileEntry backup;
    bool hasBackup = false;
    // The two low bits are compared as one value, so the backup is made only when they match
    // exactly.
    if ((flags & 3) == kFileTransferBackupDestination && destination.m_Handler != nullptr && destination.Exists())
    {
        const core::string backupPath = core::string(destination.m_Path) + ".bak";
        backup.SetPath(backupPath.c_str());
        // The handler is chosen by path, so the name with ".bak" may be claimed by a different
        // one, and MoveFile works within a single handler. The refusal is recorded in the
        // destination; this entry keeps the error that led to the copy.
        if (!backup.IsOnSameHandler(destination))
        {
            destination.m_Error = kFileSystemErrorOtherHandler;
            return false;
        }
        if (!backup.AllowsModification())
        {
            destination.m_Error = backup.m_Error;
            return false;
        }
        if (!destination.m_Handler->MoveFile(destination, backup))
            return false;
        // The third attribute is in the mask but not in the value, so it is passed as unset. The
        // answer is not checked: the backup serves its purpose without the attributes.
        backup.SetAttributes(kFileAttributeTemporary | kFileAttributeBit1 | kFileAttributeExcludeFromBackup,
                             kFileAttributeTemporary | kFileAttributeBit1);
        hasBackup = true;
    }

    if (MoveByCopy(destination, flags))
    {
        // The move itself has succeeded by now, so a leftover backup is only logged.
        if (hasBackup && !backup.Delete(true))
            PostFileError(FormatString("Unable to delete backup after file move operation from '%s' to '%s'.", m_Path,
                                       destination.m_Path));
        return true;
    }

    if (!hasBackup)
        return false;
    if (backup.IsOnSameHandler(destination))
    {
        // A restored backup still ends in false, because the move failed. Going past this point
        // means the old destination remains under its backup name, which the message gives.
        if (backup.m_Handler->MoveFile(backup, destination))
            return false;
    }
    else
    {
        backup.m_Error = kFileSystemErrorOtherHandler;
    }
    PostFileError(FormatString("Error while rolling data back after failed file move operation from '%s' to '%s'. "
                               "Backup is located at '%s'",
                               m_Path, destination.m_Path, backup.m_Path));
    return false;
}

// Copies first and deletes the source only once the copy is complete. When the source cannot be
// removed, a file's copy is deleted again, while a folder's copy is kept if deletion had already
// begun.
bool FileEntry::MoveByCopy(FileEntry& destination, uint32_t flags)
{
    const core::string cleanupMessage =
        FormatString("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", m_Path,
                     destination.m_Path);
    if (!CopyTo(destination, flags))
    {
        if (destination.m_Handler == nullptr || !destination.Delete(true))
            PostFileError(cleanupMessage);
        return false;
    }

    if (m_Handler != nullptr)
    {
        if (IsDirectory())
        {
            // The folder "/a/b" is first renamed to "/a/b.tmp", so that a deletion that stops
            // halfway does not leave a partial folder under the original name.
            const core::string temporaryPath = core::string(m_Path) + ".tmp";
            FileEntry temporary(temporaryPath.c_str());
            if (temporary.IsPathTruncated())
            {
                // The cut name is some other path: delete the source in place instead.
                temporary.Assign(*this);
            }
            else if (temporary.IsOnSameHandler(*this))
            {
                if (!m_Handler->MoveFile(*this, temporary))
                {
                    // A handler that merely cannot rename gets the folder deleted in place. Any
                    // other error means the source is still whole, so the copy is removed and the
                    // move fails.
                    if (!IsHandOverError(m_Error))
                    {
                        if (!destination.Delete(true))
                            PostFileError(cleanupMessage);
                        return false;
                    }
                    temporary.Assign(*this);
                }
            }
            else
            {
                m_Error = kFileSystemErrorOtherHandler;
                temporary.Assign(*this);
            }

            if (temporary.Delete(true))
                return true;
            // Callers look at this entry's error, not at that of the local one.
            m_Error = temporary.m_Error;
            // Put back only what is missing; the copy at the destination stays.
            if (!destination.CopyTo(*this, kFileTransferNoOverwrite))
                PostFileError(FormatString("Error while rolling data back after failed file move operation from "
                                           "'%s' to '%s'. Backup is located at '%s'",
                                           m_Path, destination.m_Path, destination.m_Path));
            return false;
        }
        if (Delete(false))
            return true;
    }

    // CopyTo has already refused a source without a handler, so this is reached when deleting the
    // source file failed.
    if (!destination.Delete(false))
        PostFileError(cleanupMessage);
    return false;
}

// With no handler, path queries answer false and only the I/O operations work. If the return
// copies the entry, Assign carries the I/O pointer along and Release leaves the adapter alone.
FileEntry MakeFileEntryForFile(MemLabelId label, IFile* file, bool owns)
{
    FileEntry entry;
    entry.SetIO(VZ_NEW(IFileAdapter, label)(file, label, owns));
    return entry;
}
