/*
 * Gives a handler's optional path operations their fallback answers, so a concrete handler
 * overrides the ones it can do. Refusals come in two forms: those through NotSupported leave an
 * error code in the entry, the others answer false, null, zero or empty text and leave the entry
 * untouched. DeleteTree alone does real work, by calling the virtual Delete.
 */
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"

bool FileSystemHandler::NotSupported(FileEntry& entry)
{
    entry.SetError(kFileSystemErrorNotSupported);
    return false;
}

bool FileSystemHandler::GetParentPath(const char*, core::string&)
{
    return false;
}

const char* FileSystemHandler::GetLastComponent(const char*)
{
    return nullptr;
}

bool FileSystemHandler::HasAttributeBit2(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::IsSymbolicLink(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::IsReadOnly(FileEntry& entry)
{
    return NotSupported(entry);
}

// The stored error is what tells an unsupported query from a time that is really zero.
int64_t FileSystemHandler::GetModificationTime(FileEntry& entry)
{
    NotSupported(entry);
    return 0;
}

bool FileSystemHandler::IsLocked(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::ReservedQuery(FileEntry&, int32_t)
{
    return false;
}

bool FileSystemHandler::SetAttributes(FileEntry&, uint32_t, uint32_t)
{
    return false;
}

bool FileSystemHandler::CreateAsFile(FileEntry&)
{
    return false;
}

// Goes through the virtual Delete, so a handler that implements only that still gets tree
// deletion; HandlerChain overrides this to pass the real result on.
bool FileSystemHandler::DeleteTree(FileEntry& entry)
{
    Delete(entry, true);
    return true;
}

bool FileSystemHandler::GetCanonicalPath(FileEntry& entry, FileEntry&)
{
    return NotSupported(entry);
}

bool FileSystemHandler::Lock(FileEntry& entry, int32_t)
{
    return NotSupported(entry);
}

bool FileSystemHandler::SetReadOnly(FileEntry& entry, bool)
{
    return NotSupported(entry);
}

// The error goes to the source entry; the destination is not touched.
bool FileSystemHandler::CopyFile(FileEntry& source, FileEntry&)
{
    return NotSupported(source);
}

bool FileSystemHandler::MoveFile(FileEntry& source, FileEntry&)
{
    return NotSupported(source);
}

FileReservedInfo FileSystemHandler::GetReservedInfo(FileEntry&)
{
    return FileReservedInfo();
}

bool FileSystemHandler::IsPlainLocalFile(FileEntry& entry, uint32_t)
{
    return NotSupported(entry);
}

bool FileSystemHandler::Touch(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::ReservedOperation(FileEntry& entry)
{
    return NotSupported(entry);
}

bool FileSystemHandler::ResolvesRelativePaths(const char*)
{
    return false;
}

core::string FileSystemHandler::ToNativePath(const char*)
{
    return core::string();
}
