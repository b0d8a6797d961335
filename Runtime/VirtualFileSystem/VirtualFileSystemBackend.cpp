/*
 * Answers path questions through a FileEntry built for the one call or through the file system
 * itself, so this class carries nothing from call to call. Open differs: it returns a
 * heap-allocated accessor that holds its file and loops over the handler's partial reads until the
 * request is met or no more bytes come.
 */
#include "Runtime/VirtualFileSystem/VirtualFileSystemBackend.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// The helpers' accessor contract: reads fill the buffer unless the end comes first (true with a
// short count); writes put every byte. The handlers' single calls are looped to meet it.
class VirtualFileAccessor : public FileSystemAccessor
{
public:
    FileAccessor& Accessor() { return m_Accessor; }

    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = 0;
        // Moves the accessor's own position, so a plain Read afterwards continues behind these
        // bytes.
        if (!m_Accessor.Seek(static_cast<int64_t>(position), kFileSeekBegin))
            return false;
        return Read(size, buffer, bytesRead);
    }

    bool Read(uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        bytesRead = 0;
        char* out = static_cast<char*>(buffer);
        while (bytesRead < size)
        {
            FileEntry& entry = m_Accessor.GetEntry();
            // Cleared on every pass: the end-of-file test below relies on the error coming from
            // this read and not from an earlier call.
            entry.SetError(kFileSystemErrorNone);
            uint64_t got = 0;
            const bool ok = m_Accessor.Read(size - bytesRead, out + bytesRead, got);
            // With 60 bytes left and 100 asked for, the first pass gets 60 and the second gets 0
            // without an error: the result is true with bytesRead 60. A failed read with a
            // recorded error gives false, and bytesRead still tells what arrived before it.
            if (got == 0)
                // The local handler answers false at the end of the file, with no error recorded.
                return ok || entry.GetError() == kFileSystemErrorNone;
            bytesRead += got;
        }
        return true;
    }

    bool Write(uint64_t size, const void* buffer, uint64_t& bytesWritten) override
    {
        return WriteFully(m_Accessor, static_cast<const char*>(buffer), size, bytesWritten);
    }

    bool Close() override { return m_Accessor.Close(); }

private:
    FileAccessor m_Accessor;
};
} // namespace

core::string VirtualFileSystemBackend::ToAbsolutePath(core::string_ref path)
{
    // A string_ref need not end in a null character; the copy supplies one for c_str.
    const core::string text(path);
    return GetFileSystem().ToAbsolutePath(text.c_str());
}

bool VirtualFileSystemBackend::Exists(const char* path)
{
    FileEntry entry(path);
    return entry.Exists();
}

bool VirtualFileSystemBackend::IsDirectory(const char* path)
{
    FileEntry entry(path);
    return entry.IsDirectory();
}

int64_t VirtualFileSystemBackend::GetSize(const char* path)
{
    FileEntry entry(path);
    // The -1 separates a missing path or a directory from an empty file, whose size is 0.
    if (!entry.Exists() || entry.IsDirectory())
        return -1;
    return static_cast<int64_t>(entry.GetSize());
}

bool VirtualFileSystemBackend::CreateAsDirectory(const char* path, int32_t& errorCode)
{
    FileEntry entry(path);
    const bool created = entry.CreateAsDirectory();
    // The error is taken from the same entry that made the attempt; success always reports 0.
    errorCode = created ? 0 : entry.GetError();
    return created;
}

bool VirtualFileSystemBackend::CreateAsFile(const char* path)
{
    FileEntry entry(path);
    return entry.CreateAsFile();
}

bool VirtualFileSystemBackend::Delete(const char* path, bool recursive)
{
    return GetFileSystem().Delete(path, recursive);
}

bool VirtualFileSystemBackend::SetFileFlags(const char* path, uint32_t mask, uint32_t flags)
{
    FileEntry entry(path);
    return entry.SetAttributes(mask, flags);
}

void VirtualFileSystemBackend::Enumerate(const char* path, uint32_t flags, dynamic_array<core::string>& out)
{
    DirectoryListing listing(kMemDynamicArray);
    GetFileSystem().Enumerate(path, listing, false, flags);
    // Paths are copied out because the listing goes away on return; they are added after whatever
    // out already holds.
    for (uint64_t i = 0; i < listing.size(); ++i)
        out.push_back(core::string(listing[i].path));
}

FileSystemAccessor* VirtualFileSystemBackend::Open(const char* path, int32_t mode, uint32_t flags)
{
    VirtualFileAccessor* accessor = VZ_NEW(VirtualFileAccessor, kMemResource)();
    if (!accessor->Accessor().Open(path, mode, flags))
    {
        // The caller gets just null from a failed open, so the accessor has to be freed here;
        // after a successful one it passes to the caller.
        VZ_DELETE(accessor, kMemResource);
        return nullptr;
    }
    return accessor;
}

core::string VirtualFileSystemBackend::GetLastErrorText()
{
    return GetFileSystem().GetLastErrorText();
}

core::string VirtualFileSystemBackend::GetCurrentDirectory()
{
    return FileSystem::GetCurrentDirectory();
}

core::string VirtualFileSystemBackend::SetCurrentDirectory(core::string_ref path)
{
    return FileSystem::SetCurrentDirectory(path);
}
