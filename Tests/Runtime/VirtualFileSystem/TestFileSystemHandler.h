/*
 * Keeps file contents in a map and serves them through the file system handler interface, so that
 * tests can set up files and faults directly. Open hangs an OpenFile with a path and position on
 * the entry; reads and writes look the contents up by that path, and Close deletes it. Calls such
 * as Size, Truncate, Delete and MoveFile use the entry's path and need no open handle. ScopedMount
 * registers a handler with the global file system and takes it out again when the scope ends.
 */
#pragma once
#include <cstring>
#include <map>
#include <string>
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemHandler.h"

// A handler over a map of files for paths beginning with its prefix, with switches for the
// misbehaviour a real disk will not show on demand.
class TestFileSystemHandler : public FileSystemHandler
{
public:
    // The state of one opening. The contents stay in the map, so two entries open on the same path
    // see each other's writes but move separately.
    struct OpenFile
    {
        std::string path;
        uint64_t position;
    };

    // Contents by full path, prefix included, as the entries pass it.
    std::map<std::string, std::string> files;
    // Reads answer true with 0 bytes once the position reaches this.
    uint64_t stallReadsAt = ~uint64_t(0);
    // Writes put at most this many bytes per call.
    uint64_t maxWriteChunk = ~uint64_t(0);
    // Reads bring at most this many bytes per call, as a pipe or a network file may.
    uint64_t maxReadChunk = ~uint64_t(0);
    // Makes Read answer false with 0 bytes; the call is still counted in readCalls.
    bool failReads = false;
    bool failMoves = false;
    // Counts Read calls, failed and stalled ones too, and those made through ReadAt.
    int readCalls = 0;
    // Opened and not yet closed.
    int openFiles = 0;

    TestFileSystemHandler(const char* prefix, const char* name) : m_Prefix(prefix), m_Name(name) {}

    // A missing file is an error for kFileAccessRead alone. Truncating creates or empties it at
    // once; other modes leave the map alone until the file is used.
    bool Open(FileEntry& entry, int32_t mode, uint32_t) override
    {
        std::map<std::string, std::string>::iterator found = files.find(entry.GetPath());
        if (mode == kFileAccessRead && found == files.end())
        {
            entry.SetError(kFileSystemErrorNotFound);
            return false;
        }
        if (mode == kFileAccessWriteTruncate)
            files[entry.GetPath()].clear();
        // The entry's handle owns this allocation until Close deletes it.
        entry.SetHandle(new OpenFile{entry.GetPath(), 0});
        entry.Bind(this);
        ++openFiles;
        return true;
    }
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        // Moves the shared position, so a following Read goes on after these bytes.
        return Seek(entry, static_cast<int64_t>(position), kFileSeekBegin) && Read(entry, size, buffer, bytesRead);
    }
    // Cuts the size by what is left, then by maxReadChunk, then by the stall point. With 10 bytes,
    // position 2, a chunk limit of 5 and a stall at 6, a request for 8 becomes 5 and then 4; the
    // next read answers true with 0.
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override
    {
        ++readCalls;
        bytesRead = 0;
        OpenFile* file = static_cast<OpenFile*>(entry.GetHandle());
        if (file == nullptr || failReads)
            return false;
        const std::string& data = files[file->path];
        if (file->position >= stallReadsAt)
            return true;
        // A seek may leave the position past the end; the comparison keeps the unsigned
        // subtraction from wrapping.
        const uint64_t available = data.size() > file->position ? data.size() - file->position : 0;
        bytesRead = size < available ? size : available;
        if (bytesRead > maxReadChunk)
            bytesRead = maxReadChunk;
        if (file->position + bytesRead > stallReadsAt)
            bytesRead = stallReadsAt - file->position;
        std::memcpy(buffer, data.data() + file->position, static_cast<size_t>(bytesRead));
        file->position += bytesRead;
        return true;
    }
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& written) override
    {
        return Seek(entry, static_cast<int64_t>(position), kFileSeekBegin) && Write(entry, size, data, written);
    }
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& written) override
    {
        OpenFile* file = static_cast<OpenFile*>(entry.GetHandle());
        // Set before the handle is checked, so a failed write reports 0 bytes.
        written = 0;
        if (file == nullptr)
            return false;
        // A short write still answers true, so callers have to look at written.
        written = size < maxWriteChunk ? size : maxWriteChunk;
        std::string& text = files[file->path];
        // Grows the text and fills a gap with zero bytes: with 5 bytes, position 8 and 3 to write,
        // it becomes 11 long and bytes 5 to 7 are zero.
        if (text.size() < file->position + written)
            text.resize(static_cast<size_t>(file->position + written));
        std::memcpy(&text[static_cast<size_t>(file->position)], data, static_cast<size_t>(written));
        file->position += written;
        return true;
    }
    bool Close(FileEntry& entry) override
    {
        // The handle is cleared below, so closing twice lowers the count once.
        if (entry.GetHandle() != nullptr)
            --openFiles;
        delete static_cast<OpenFile*>(entry.GetHandle());
        entry.SetHandle(nullptr);
        return true;
    }
    // Takes the offset as an absolute position whatever the origin, and does not check it against
    // the size.
    bool Seek(FileEntry& entry, int64_t offset, int32_t) override
    {
        OpenFile* file = static_cast<OpenFile*>(entry.GetHandle());
        if (file == nullptr)
            return false;
        file->position = static_cast<uint64_t>(offset);
        return true;
    }
    uint64_t Position(FileEntry& entry) override
    {
        OpenFile* file = static_cast<OpenFile*>(entry.GetHandle());
        return file != nullptr ? file->position : 0;
    }
    bool Truncate(FileEntry& entry, uint64_t length) override
    {
        // Also lengthens with zero bytes, and creates the file when the map has none.
        files[entry.GetPath()].resize(static_cast<size_t>(length));
        return true;
    }
    uint64_t Size(FileEntry& entry) override
    {
        // Looks up with find because operator[] would create an empty file just by asking.
        std::map<std::string, std::string>::iterator found = files.find(entry.GetPath());
        return found != files.end() ? found->second.size() : 0;
    }

    bool ClaimsPath(const char* path) override { return BeginsWith(path, m_Prefix); }
    core::string ToAbsolutePath(const char* path) override { return core::string(path); }
    bool IsAbsolutePath(const char* path) override { return BeginsWith(path, m_Prefix); }
    void BindEntry(FileEntry& entry) override { entry.Bind(this); }
    void ReleaseEntry(FileEntry&) override {}
    const char* GetName() const override { return m_Name; }
    bool IsDirectory(FileEntry&) override { return false; }
    bool CreateAsDirectory(FileEntry&) override { return false; }
    bool Delete(FileEntry& entry, bool) override { return files.erase(entry.GetPath()) != 0; }
    bool MoveFile(FileEntry& source, FileEntry& destination) override
    {
        // A forced failure and a missing source give the same error, set on the source entry, and
        // leave the map unchanged.
        if (failMoves || files.count(source.GetPath()) == 0)
        {
            source.SetError(kFileSystemErrorFailure);
            return false;
        }
        // Replaces a destination that already exists.
        files[destination.GetPath()] = files[source.GetPath()];
        files.erase(source.GetPath());
        return true;
    }
    bool GetFileLocation(FileEntry&, core::string&, uint64_t&, uint64_t&) override { return false; }
    // Lists the whole map by full path, whichever directory is asked for; false when there are no
    // files.
    bool Enumerate(FileEntry&, DirectoryListing& listing, bool, uint64_t*, uint32_t) override
    {
        for (const auto& file : files)
            listing.Append(file.first.c_str(), false, false, false, 0);
        return !files.empty();
    }
    bool Exists(FileEntry& entry) override { return files.count(entry.GetPath()) != 0; }

private:
    // Both pointers are kept without a copy, so the strings must outlive the handler; literals do.
    const char* m_Prefix;
    const char* m_Name;
};

// Mounts a handler for the lifetime of the object.
class ScopedMount
{
public:
    // The file system is given the handler's address, so the handler must outlive this object:
    // declare it first.
    explicit ScopedMount(FileSystemHandler& handler) : m_Handler(handler) { GetFileSystem().MountHandler(&handler); }
    ~ScopedMount() { GetFileSystem().UnmountHandler(&m_Handler); }
    // A copy would unmount the same handler a second time.
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

private:
    FileSystemHandler& m_Handler;
};
