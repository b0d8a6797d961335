/*
 * Answers questions about files and folders and creates, reads, writes, lists and deletes them
 * through the current file system back end. The usual path is to fetch the back end once, make the
 * given path absolute and pass that on, so both steps reach the same back end even if another is
 * installed meanwhile. Text reading goes through File, while the raw byte functions open an
 * accessor and must close and free it themselves.
 */
#include "Runtime/Utilities/FileUtilities.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileSystemBackend.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GUIDString.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/SystemRandom.h"

core::string ToAbsolutePath(core::string_ref path)
{
    return GetFileSystemBackend().ToAbsolutePath(path);
}

bool IsDirectoryCreated(core::string_ref path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    return fileSystem.Exists(absolute.c_str()) && fileSystem.IsDirectory(absolute.c_str());
}

// Whatever exists and is not a directory counts as a file; a missing path answers false both here
// and in IsDirectoryCreated.
bool IsFileCreated(core::string_ref path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    return fileSystem.Exists(absolute.c_str()) && !fileSystem.IsDirectory(absolute.c_str());
}

int64_t GetFileLength(core::string_ref path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    return fileSystem.GetSize(fileSystem.ToAbsolutePath(path).c_str());
}

bool DeleteFileOrDirectory(core::string_ref path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    return fileSystem.Delete(fileSystem.ToAbsolutePath(path).c_str(), true);
}

bool CreateDirectory(core::string_ref path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    if (fileSystem.Exists(absolute.c_str()))
        return fileSystem.IsDirectory(absolute.c_str());

    int32_t errorCode = 0;
    if (fileSystem.CreateAsDirectory(absolute.c_str(), errorCode))
        return true;
    // Another thread or process made it between the check and the creation.
    if (errorCode == kFileErrorEntryExists && fileSystem.IsDirectory(absolute.c_str()))
        return true;
    // Fetched before the current directory is asked for, since a failure in that call could
    // replace the thread's last error text.
    const core::string error = fileSystem.GetLastErrorText();
    const core::string current = fileSystem.GetCurrentDirectory();
    PrintfConsole("CreateDirectory '%s' failed: %s (current dir: %s)\n", absolute.c_str(), error.c_str(),
                  current.c_str());
    return false;
}

// Climbs until a parent exists, then creates downwards as the calls return. With only /a present,
// /a/b/c first makes /a/b and then /a/b/c. A file in the place of a parent makes CreateDirectory
// answer false, which stops the chain; folders made before a failure stay.
bool CreateDirectoryRecursive(core::string_ref path)
{
    if (!path.empty())
    {
        const core::string parent = DeleteLastPathNameComponent(path);
        // The root and a bare name have no parent to make.
        if (!parent.empty() && !IsDirectoryCreated(parent) && !CreateDirectoryRecursive(parent))
            return false;
    }
    return CreateDirectory(path);
}

bool CreateDirectoryFromText(const char* path, bool recursive)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    if (fileSystem.Exists(absolute.c_str()))
        return fileSystem.IsDirectory(absolute.c_str());
    return recursive ? CreateDirectoryRecursive(absolute) : CreateDirectory(absolute);
}

// An existing file is left as it is and answers true; an existing folder answers false.
bool CreateFileIfMissing(const char* path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    if (fileSystem.Exists(absolute.c_str()))
        return !fileSystem.IsDirectory(absolute.c_str());
    return fileSystem.CreateAsFile(absolute.c_str());
}

bool DeletePathIfExists(const char* path, bool recursive)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    return fileSystem.Exists(absolute.c_str()) && fileSystem.Delete(absolute.c_str(), recursive);
}

bool SetFileFlags(core::string_ref path, uint32_t mask, uint32_t flags)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    return fileSystem.SetFileFlags(fileSystem.ToAbsolutePath(path).c_str(), mask, flags);
}

bool ReadTextFile(core::string& out, core::string_ref path)
{
    File file;
    if (!file.Open(path, kFileReadMode))
        return false;
    // The size is taken once and bounds the read, so bytes appended afterwards are left out. The
    // File destructor closes the file on every return from here on.
    const int64_t size = file.GetSize();
    if (size < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    if (file.Read(0, static_cast<uint64_t>(size), out.data()) != static_cast<uint64_t>(size))
    {
        out.clear();
        return false;
    }
    return true;
}

// A range that runs past the end of the file also answers true, with only the first part of the
// buffer filled.
bool ReadFromFile(core::string_ref path, void* buffer, uint64_t position, uint64_t size)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    FileSystemAccessor* accessor = fileSystem.Open(absolute.c_str(), kFileReadMode, 0);
    if (accessor == nullptr)
        return false;
    uint64_t bytesRead = 0;
    const bool ok = accessor->ReadAt(position, size, buffer, bytesRead);
    // Done whether or not the read succeeded: the accessor belongs to the caller of Open and was
    // allocated under kMemResource.
    accessor->Close();
    VZ_DELETE(accessor, kMemResource);
    return ok;
}

bool WriteBytesToFile(const void* buffer, uint64_t size, core::string_ref path)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    FileSystemAccessor* accessor = fileSystem.Open(absolute.c_str(), kFileWriteMode, 0);
    if (accessor == nullptr)
        return false;
    uint64_t bytesWritten = 0;
    const bool ok = accessor->Write(size, buffer, bytesWritten);
    // A failed close can mean the bytes never reached the disk.
    const bool closed = accessor->Close();
    VZ_DELETE(accessor, kMemResource);
    return ok && closed;
}

bool GetFolderContentsAtPath(core::string_ref path, uint32_t flags, FolderContents& out, int32_t form,
                             core::string_ref base)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    const core::string absolute = fileSystem.ToAbsolutePath(path);
    dynamic_array<core::string> entries(kMemResource);
    fileSystem.Enumerate(absolute.c_str(), flags, entries);

    core::string strip;
    if (form == kFolderContentsRelativeToCurrentDirectory)
        strip = fileSystem.GetCurrentDirectory();
    else if (form == kFolderContentsRelativeToBase)
        strip = core::string(base);
    // Results are added to what the set already holds. It keeps equal names once and iterates in
    // sorted order, not in the order of enumeration.
    for (const core::string& entry : entries)
    {
        if (form == kFolderContentsAsEnumerated)
            out.insert(entry);
        else
            out.insert(core::string(SkipPathPrefix(entry.c_str(), strip.c_str(), strip.size(), true)));
    }
    return true;
}

core::string GetCurrentDirectory()
{
    return GetFileSystemBackend().GetCurrentDirectory();
}

core::string SetCurrentDirectory(core::string_ref path)
{
    return GetFileSystemBackend().SetCurrentDirectory(path);
}

void ResetCurrentDirectory()
{
    GetFileSystemBackend().SetCurrentDirectory("");
}

// The result keeps the form of base: a relative base gives a relative name, though the folder is
// made at its absolute path. With base "tmp/" the folder lies inside tmp; with "tmp" it becomes a
// sibling whose name starts with tmp.
core::string CreateUniqueTemporaryDirectory(core::string_ref base, int attempts)
{
    FileSystemBackend& fileSystem = GetFileSystemBackend();
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        uint8_t bytes[16];
        GenerateUUIDBytes(bytes);
        uint32_t words[4];
        // Copies the 16 bytes into four 32-bit words; reading the byte array through a cast
        // pointer could break alignment and aliasing rules.
        std::memcpy(words, bytes, sizeof(words));
        core::string candidate(base);
        candidate += GUIDToCoreString(words);

        const core::string absolute = fileSystem.ToAbsolutePath(candidate);
        if (fileSystem.Exists(absolute.c_str()))
        {
            const core::string message = FormatString("Temporary cache directory '%s' exists", candidate.c_str());
            DebugStringToFile(message.c_str(), __FILE__, 369, kLogModeScriptingWarning);
            continue;
        }
        int32_t errorCode = 0;
        // An entry that appeared since the check counts as a failure here, unlike in
        // CreateDirectory: the folder must be new to this caller, so the next round tries a fresh
        // UUID.
        if (fileSystem.CreateAsDirectory(absolute.c_str(), errorCode))
            return candidate;
        const core::string message =
            FormatString("Failed to create temporary cache directory '%s'", candidate.c_str());
        DebugStringToFile(message.c_str(), __FILE__, 376, kLogModeScriptingWarning);
    }
    // Also reached at once when attempts is zero or negative.
    return core::string();
}
