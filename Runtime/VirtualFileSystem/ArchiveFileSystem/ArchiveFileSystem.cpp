/*
 * Serves the nodes of mounted archives through the file handler interface, read-only. Mounting
 * fills a sorted map from node key to reader and node; lookups strip the root or an archive folder
 * from a path and search that map. Open turns a match into an ArchiveReadFile kept as the entry's
 * handle, and the read, seek and position calls go to that object. The mutex guards the tables and
 * is left before files are opened or closed, since those calls can come back into this handler.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveFileSystem.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveReadFile.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/CachedFileHooks.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"

namespace
{
// Compares text, not path components: "/data" is also a prefix of "/database". An empty prefix
// matches every path.
bool BeginsWith(const char* path, const core::string& prefix)
{
    return std::strncmp(path, prefix.c_str(), prefix.size()) == 0;
}

bool KeyBeginsWith(const core::string& key, const core::string& prefix)
{
    return key.size() >= prefix.size() && std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
}

// Null while the entry is not open, which the callers below turn into a failure or a zero.
ArchiveReadFile* OpenFileOf(FileEntry& entry)
{
    return static_cast<ArchiveReadFile*>(entry.GetHandle());
}

const char* LastComponentOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}
} // namespace

ArchiveFileSystem::ArchiveFileSystem(MemLabelId label, const char* root)
    : m_Root(root != nullptr ? root : "", label), m_Readers(label), m_Label(label)
{
    if (!m_Root.empty() && m_Root.back() == '/')
        m_Root.pop_back();
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    // Readers from Mount hold a reference that belongs to the table. Those passed straight to
    // AddReader belong to their caller and are not released here.
    for (MountTable::value_type& mounted : m_MountTable)
        mounted.second->Release();
    m_MountTable.clear();
    m_Nodes.clear();
}

bool ArchiveFileSystem::Mount(const char* archivePath, const char* mountPrefix)
{
    // The header is read before the mutex is taken, because reading it opens the archive through
    // the file system. A duplicate path is therefore noticed only after the read, and the new
    // reader is released again.
    ArchiveStorageReader* reader = VZ_NEW(ArchiveStorageReader, kMemFile)(kMemFile);
    FileEntry entry(archivePath);
    if (reader->ReadHeader(entry, 0, true, true) != kArchiveHeaderOk)
    {
        reader->Release();
        return false;
    }
    // The prefix has to be set before AddReader, which builds the keys from it, and must stay the
    // same until RemoveReader builds the same keys again.
    reader->SetMountPrefix(core::string(mountPrefix != nullptr ? mountPrefix : "", kMemFile));
    bool added = false;
    {
        Mutex::AutoLock lock(m_Mutex);
        const core::string path(archivePath, m_Label);
        if (m_MountTable.find(path) == m_MountTable.end())
        {
            m_MountTable.insert(MountTable::value_type(path, reader));
            reader->SetArchiveFolder(DeleteLastPathNameComponent(path));
            // AddReader locks the mutex again on this thread, so the mutex has to be recursive.
            AddReader(reader);
            added = true;
        }
    }
    // The header read left the file open; files opened on nodes open it again when they read.
    // Closing goes to the file's own handler, so it happens outside the mutex.
    reader->ReleaseFile();
    if (!added)
        reader->Release();
    return added;
}

bool ArchiveFileSystem::AddReader(ArchiveStorageReader* reader)
{
    Mutex::AutoLock lock(m_Mutex);
    // No reference is taken here.
    m_Readers.push_back(reader);
    const dynamic_array<ArchiveStorageNode>& directory = reader->GetDirectory();
    for (const ArchiveStorageNode& node : directory)
    {
        core::string key(reader->GetMountPrefix(), m_Label);
        key += node.path;
        // The map points into the reader's own directory array, so that array must not change
        // while the reader is added. On equal keys the reader added last wins.
        m_Nodes[key] = NodeRef{reader, &node};
    }
    return true;
}

bool ArchiveFileSystem::RemoveReader(ArchiveStorageReader* reader)
{
    // Both are filled under the mutex and used after it is left. For a reader that is not in the
    // list they stay empty, nothing is closed, and the result is still true.
    dynamic_array<core::string> removed(kMemTempAlloc);
    core::string folder(kMemTempAlloc);
    {
        Mutex::AutoLock lock(m_Mutex);
        for (size_t i = 0; i < m_Readers.size(); ++i)
        {
            if (m_Readers[i] != reader)
                continue;
            for (const ArchiveStorageNode& node : reader->GetDirectory())
            {
                core::string key(reader->GetMountPrefix(), m_Label);
                key += node.path;
                m_Nodes.erase(key);
                removed.push_back(key);
            }
            folder = reader->GetArchiveFolder();
            m_Readers.erase(m_Readers.begin() + i);
            break;
        }
    }
    // Readers above may keep the nodes open by path; their files must be closed while the reader and
    // this handler are still there. Outside the mutex: a cache closes under its own lock, and may be
    // opening through this handler at the same time. No key answers any more, so nothing reopens them.
    // A node answers both with and without a slash after its root or folder ("archive:/n", "archive:n"),
    // and a reader keeps it open by the text it was opened with.
    for (const core::string& key : removed)
    {
        CloseCachedFileAbove(m_Root.empty() ? key : AppendPathName(m_Root, key));
        if (!m_Root.empty())
            CloseCachedFileAbove(m_Root + key);
        if (!folder.empty())
        {
            CloseCachedFileAbove(AppendPathName(folder, key));
            CloseCachedFileAbove(folder + key);
        }
    }
    return true;
}

bool ArchiveFileSystem::HasReaders()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Readers.empty();
}

core::string ArchiveFileSystem::PathToNode(const char* path)
{
    Mutex::AutoLock lock(m_Mutex);
    return PathToNodeLocked(path);
}

// Strips the root, or else the first matching archive folder, and then one slash. With the root
// "archive:", both "archive:/data/a" and "archive:data/a" give "data/a"; with an archive in
// "/pak", "/pak/data/a" gives the same key. A path that matches neither is used as a key itself.
core::string ArchiveFileSystem::PathToNodeLocked(const char* path) const
{
    const char* rest = path;
    if (BeginsWith(path, m_Root))
        rest = path + m_Root.size();
    else
    {
        for (ArchiveStorageReader* reader : m_Readers)
        {
            // A reader added without a folder of its own answers only under the root.
            const core::string& folder = reader->GetArchiveFolder();
            if (!folder.empty() && BeginsWith(path, folder))
            {
                rest = path + folder.size();
                break;
            }
        }
    }
    if (*rest == '/')
        ++rest;
    return core::string(rest, kMemTempAlloc);
}

// Copies the two pointers out and leaves the mutex without taking a reference to the reader.
bool ArchiveFileSystem::FindNode(const char* path, NodeRef& found)
{
    Mutex::AutoLock lock(m_Mutex);
    const NodeMap::const_iterator it = m_Nodes.find(PathToNodeLocked(path));
    if (it == m_Nodes.end())
        return false;
    found = it->second;
    return true;
}

bool ArchiveFileSystem::Open(FileEntry& entry, int32_t mode, uint32_t)
{
    if (mode != kFileAccessRead)
        return false;
    NodeRef found;
    {
        // FindNode would not do here: it gives up the mutex before a reference could be taken, and
        // the reader might be removed in between.
        Mutex::AutoLock lock(m_Mutex);
        const NodeMap::const_iterator it = m_Nodes.find(PathToNodeLocked(entry.GetPath()));
        if (it == m_Nodes.end())
            return false;
        // The reference keeps the reader alive once the mutex is left.
        found = it->second;
        found.reader->AddRef();
    }
    // Opening the archive file goes through the file system again, and may come back here when
    // this handler sits in the default chain: it must not run under the mutex.
    ArchiveReadFile* file = VZ_NEW(ArchiveReadFile, kMemFile)(found.reader, found.node);
    // The reference taken under the mutex covers just the construction of the file object.
    found.reader->Release();
    entry.SetHandle(file);
    entry.Bind(this);
    return true;
}

bool ArchiveFileSystem::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    ArchiveReadFile* file = OpenFileOf(entry);
    return file != nullptr && file->ReadAt(position, size, buffer, bytesRead);
}

bool ArchiveFileSystem::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    ArchiveReadFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, bytesRead);
}

// The write calls report zero bytes written along with the failure, so a caller that looks at the
// count alone is not misled.
bool ArchiveFileSystem::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveFileSystem::Write(FileEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool ArchiveFileSystem::Close(FileEntry& entry)
{
    ArchiveReadFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return false;
    // Clearing the handle afterwards makes a second Close return false instead of deleting the
    // object twice.
    VZ_DELETE(file, kMemFile);
    entry.SetHandle(nullptr);
    entry.SetError(kFileSystemErrorNone);
    return true;
}

bool ArchiveFileSystem::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    ArchiveReadFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t ArchiveFileSystem::Position(FileEntry& entry)
{
    ArchiveReadFile* file = OpenFileOf(entry);
    return file != nullptr ? file->Position() : 0;
}

bool ArchiveFileSystem::Truncate(FileEntry&, uint64_t)
{
    return false;
}

uint64_t ArchiveFileSystem::Size(FileEntry& entry)
{
    // An open entry answers from its file object. A closed one is looked up by path, where 0 can
    // mean an empty node as well as a missing one.
    ArchiveReadFile* file = OpenFileOf(entry);
    if (file != nullptr)
        return file->Size();
    NodeRef found;
    return FindNode(entry.GetPath(), found) ? found.node->size : 0;
}

// Tests prefixes without looking for a node: an ordinary file lying in the folder of a mounted
// archive is claimed too. Exists tells whether there really is a node.
bool ArchiveFileSystem::ClaimsPath(const char* path)
{
    Mutex::AutoLock lock(m_Mutex);
    if (BeginsWith(path, m_Root))
        return true;
    for (ArchiveStorageReader* reader : m_Readers)
    {
        const core::string& folder = reader->GetArchiveFolder();
        if (!folder.empty() && BeginsWith(path, folder))
            return true;
    }
    return false;
}

core::string ArchiveFileSystem::ToAbsolutePath(const char* path)
{
    return AppendPathName(m_Root, path);
}

bool ArchiveFileSystem::IsAbsolutePath(const char* path)
{
    return ClaimsPath(path);
}

void ArchiveFileSystem::BindEntry(FileEntry& entry)
{
    entry.Bind(this);
}

void ArchiveFileSystem::ReleaseEntry(FileEntry&) {}

const char* ArchiveFileSystem::GetName() const
{
    return "Archive";
}

bool ArchiveFileSystem::GetParentPath(const char* path, core::string& parent)
{
    // The parent text is written in either case; the result says whether that parent is itself a
    // node. "archive:/a/b" gives "archive:/a" and true only if "a" has a node.
    parent = DeleteLastPathNameComponent(path);
    NodeRef found;
    return FindNode(parent.c_str(), found);
}

const char* ArchiveFileSystem::GetLastComponent(const char* path)
{
    return path;
}

bool ArchiveFileSystem::IsDirectory(FileEntry& entry)
{
    // A path without a node is no directory, even when other keys lie below it.
    NodeRef found;
    return FindNode(entry.GetPath(), found) && (found.node->flags & kArchiveNodeDirectory) != 0;
}

bool ArchiveFileSystem::HasAttributeBit2(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::IsSymbolicLink(FileEntry&)
{
    return false;
}

int64_t ArchiveFileSystem::GetModificationTime(FileEntry&)
{
    return 0;
}

bool ArchiveFileSystem::IsLocked(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::ReservedQuery(FileEntry&, int32_t)
{
    return false;
}

bool ArchiveFileSystem::SetAttributes(FileEntry&, uint32_t, uint32_t)
{
    return false;
}

bool ArchiveFileSystem::CreateAsFile(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::CreateAsDirectory(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Delete(FileEntry&, bool)
{
    return false;
}

bool ArchiveFileSystem::DeleteTree(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::GetCanonicalPath(FileEntry&, FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Lock(FileEntry&, int32_t)
{
    return false;
}

bool ArchiveFileSystem::CopyFile(FileEntry&, FileEntry&)
{
    return false;
}

FileReservedInfo ArchiveFileSystem::GetReservedInfo(FileEntry&)
{
    return FileReservedInfo();
}

bool ArchiveFileSystem::IsPlainLocalFile(FileEntry&, uint32_t)
{
    return false;
}

// Lets the reader translate the node into a file path and a byte range; its answer is passed on as
// it is.
bool ArchiveFileSystem::GetFileLocation(FileEntry& entry, core::string& filePath, uint64_t& offset, uint64_t& size)
{
    NodeRef found;
    if (!FindNode(entry.GetPath(), found))
        return false;
    return found.reader->GetNodeLocation(*found.node, filePath, offset, size);
}

// Lists the nodes below a path by walking the sorted map from the directory's own key. Take the
// keys "dir", "dir-x", "dir/a", "dir/a/b" and "e": listing "dir" without recursion starts after
// "dir", skips "dir-x", reports "dir/a", skips "dir/a/b" and stops at "e".
bool ArchiveFileSystem::Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t*,
                                  uint32_t flags)
{
    const bool absolute = IsAbsolutePath(entry.GetPath());
    // Held to the end, because the iterator and the node pointers are valid only while no reader
    // is added or removed.
    Mutex::AutoLock lock(m_Mutex);
    core::string directory = PathToNodeLocked(entry.GetPath());
    if (!directory.empty() && directory.back() == '/')
        directory.pop_back();
    NodeMap::const_iterator it = m_Nodes.begin();
    // An empty key means the root, where the walk covers the whole map. Otherwise the directory
    // needs a node of its own, or the call fails.
    if (!directory.empty())
    {
        it = m_Nodes.find(directory);
        if (it == m_Nodes.end())
            return false;
        ++it;
    }
    // Keys below d begin with "d/"; the first child sits after the separator.
    const size_t childStart = directory.empty() ? 0 : directory.size() + 1;
    core::string reported(kMemTempAlloc);
    for (; it != m_Nodes.end(); ++it)
    {
        const core::string& key = it->first;
        if (!directory.empty())
        {
            // Keys that share a prefix are neighbours in the sorted map, so the first one without
            // it ends the walk.
            if (!KeyBeginsWith(key, directory))
                break;
            // "dir-x" sorts between "dir" and "dir/a" and begins with "dir", yet is no child of it.
            if (key.size() <= directory.size() || key[directory.size()] != '/')
                continue;
        }
        // A further slash after the child's name means a deeper level: with childStart 4,
        // "dir/a/b" has one at index 5.
        if (!recursive && key.size() > childStart &&
            std::memchr(key.data() + childStart, '/', key.size() - childStart) != nullptr)
            continue;
        // Names come back in the form they were asked for: an absolute request gets the archive's
        // folder in front, any other the bare key.
        if (absolute)
        {
            reported = it->second.reader->GetArchiveFolder();
            reported += "/";
            reported += key;
        }
        else
        {
            reported = key;
        }
        const bool isDirectory = (it->second.node->flags & kArchiveNodeDirectory) != 0;
        // With flags of 0 nothing is filtered. The filter sees the last component, not the whole
        // path.
        if (flags != 0 && IsLeftOutOfListing(LastComponentOf(reported.c_str()), isDirectory, flags, false))
            continue;
        listing.Append(reported.c_str(), isDirectory, false, false, 0);
    }
    return true;
}

bool ArchiveFileSystem::Touch(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Exists(FileEntry& entry)
{
    NodeRef found;
    return FindNode(entry.GetPath(), found);
}
