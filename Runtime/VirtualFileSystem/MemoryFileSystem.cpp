/*
 * Keeps in-memory files in one sorted map and hands out MemoryFile objects as the handles of file
 * entries. MakeKey turns a path into a key, the key finds a node, and Open gives a new MemoryFile
 * its own reference to the node's bytes. Reads, writes and seeks then go through that handle
 * without m_Mutex, while work on names and nodes takes it. The open state, set by Open and wound
 * back by Close, keeps new readers and a second writer away from a file being written. Copies
 * share one data object until an Open for writing clones it.
 */
#include "Runtime/VirtualFileSystem/MemoryFileSystem.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/DirectoryListing.h"
#include "Runtime/VirtualFileSystem/MemoryFile.h"
#include "Runtime/VirtualFileSystem/MultiBlocksMemoryFileData.h"
#include "Runtime/VirtualFileSystem/SingleBlockMemoryFileData.h"

namespace
{
// Null while the entry has no open file. Open stores a MemoryFile as the handle, which is what
// makes the cast hold.
MemoryFile* OpenFileOf(FileEntry& entry)
{
    return static_cast<MemoryFile*>(entry.GetHandle());
}

// The size test comes first so that memcmp cannot read past a key shorter than the prefix. An
// empty prefix matches every key.
bool KeyBeginsWith(const core::string& key, const core::string& prefix)
{
    return key.size() >= prefix.size() && std::memcmp(key.data(), prefix.data(), prefix.size()) == 0;
}
} // namespace

MemoryFileSystem::MemoryFileSystem(const char* prefix) : m_Prefix(prefix, kMemFile)
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    Mutex::AutoLock lock(m_Mutex);
    // The root is a directory node under the empty key, so the bare prefix can be looked up like
    // any other path. Delete, CopyFile and MoveFile refuse to remove or replace it.
    GetOrCreateNode("", true);
}

MemoryFileSystem::~MemoryFileSystem()
{
    Mutex::AutoLock lock(m_Mutex);
    // This gives back only the nodes' references; bytes that an open MemoryFile still holds live
    // on until it closes.
    while (!m_Nodes.empty())
        EraseNode(m_Nodes.begin());
}

core::string MemoryFileSystem::MakeDisplayPath(const char* path) const
{
    const char* rest = m_Prefix.empty() ? nullptr : std::strstr(path, m_Prefix.c_str());
    rest = rest != nullptr ? rest + m_Prefix.size() : path;
    while (*rest == '/')
        ++rest;
    size_t length = std::strlen(rest);
    if (length != 0 && rest[length - 1] == '/')
        --length;
    return core::string(rest, length, kMemString);
}

core::string MemoryFileSystem::MakeKey(const char* path) const
{
    core::string key = MakeDisplayPath(path);
    // Letters change one for one, so a key is as long as its display path. MoveFile cuts paths by
    // length and relies on this.
    for (char& c : key)
        c = ToLowerAscii(c);
    return key;
}

MemoryFileSystem::Node* MemoryFileSystem::FindNode(const core::string& key)
{
    const NodeMap::iterator found = m_Nodes.find(key);
    return found != m_Nodes.end() ? found->second : nullptr;
}

MemoryFileSystem::Node* MemoryFileSystem::GetOrCreateNode(const char* path, bool directory, bool withoutData)
{
    // The key is derived from the display text so that a new node can keep the original case:
    // "mem:/Data/A.txt" is stored under "data/a.txt" with the displayName "Data/A.txt".
    core::string display = MakeDisplayPath(path);
    core::string key = display;
    for (char& c : key)
        c = ToLowerAscii(c);
    const NodeMap::iterator found = m_Nodes.find(key);
    if (found != m_Nodes.end())
        return found->second;

    Node* node = VZ_NEW(Node, kMemFile)();
    // Null data is what marks a directory. A caller that asks for a file withoutData must
    // therefore attach the data before it lets go of m_Mutex.
    node->data = directory || withoutData ? nullptr
                                          : VZ_NEW(MultiBlocksMemoryFileData,
                                                   kMemFile)(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    node->modificationTime = 0;
    node->openState = kNodeClosed;
    node->attributes = 0;
    node->shared = false;
    // An empty displayName stands for the key itself, so code that reports a path falls back to
    // the map key.
    if (display != key)
        node->displayName = display;
    m_Nodes.insert(NodeMap::value_type(key, node));
    return node;
}

// The iterator is invalid afterwards; a loop over the map has to take its next position before the
// call.
void MemoryFileSystem::EraseNode(NodeMap::iterator it)
{
    Node* node = it->second;
    if (node->data != nullptr)
        node->data->Release();
    VZ_DELETE(node, kMemFile);
    m_Nodes.erase(it);
}

// Keys with the same beginning are neighbours in the ordered map, so the walk starts at the first
// candidate and stops at the first key outside the directory. visit must not erase the entry it is
// given, because the iterator is advanced after the call.
template <typename Visit> bool MemoryFileSystem::ForEachNodeBelow(const core::string& key, bool recursive, Visit visit)
{
    NodeMap::iterator it;
    core::string below(kMemString);
    if (key.empty())
    {
        // below stays empty for the root and so matches every key. The root's own empty key sorts
        // first and is stepped over.
        it = m_Nodes.begin();
        if (it != m_Nodes.end() && it->first.empty())
            ++it;
    }
    else
    {
        if (m_Nodes.find(key) == m_Nodes.end())
            return false;
        below = key;
        below.push_back('/');
        // Keys such as "dir-x" sort between "dir" and "dir/..." and are not below it.
        it = m_Nodes.lower_bound(below);
    }
    for (; it != m_Nodes.end() && KeyBeginsWith(it->first, below); ++it)
    {
        // A slash in the rest of the key means a deeper level: under "a/", "a/b" is visited and
        // "a/b/c" is not.
        if (!recursive && std::strchr(it->first.c_str() + below.size(), '/') != nullptr)
            continue;
        visit(it);
    }
    return true;
}

// Reading needs an existing node without a writer. The writing modes create a missing node, so the
// file exists from then on even if nothing is written. Readers that are already open do not keep a
// writer out.
bool MemoryFileSystem::Open(FileEntry& entry, int32_t mode, uint32_t)
{
    MemoryFile* file = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (mode == kFileAccessRead)
        {
            Node* node = FindNode(entry.GetPath());
            if (node == nullptr || (node->data != nullptr && node->openState == kNodeOpenForWriting))
                return false;
            node->openState = kNodeOpenForReading;
            file = VZ_NEW(MemoryFile, kMemFile)(kMemFile, node->data, kFileAccessRead);
        }
        else if (mode == kFileAccessWriteTruncate || mode == kFileAccessReadWrite || mode == kFileAccessAppend)
        {
            Node* node = GetOrCreateNode(entry.GetPath(), false);
            if (node->data == nullptr || node->openState == kNodeOpenForWriting)
                return false;
            // Copy on write: the node trades its reference to the shared bytes for a private
            // clone, while the other node and files already open stay on the old data. Only this
            // node's flag is cleared, so the other node still clones before its own next write,
            // even if it is the last holder by then.
            if (node->shared)
            {
                MemoryFileData* own = node->data->Clone();
                if (own != nullptr)
                {
                    node->data->Release();
                    node->data = own;
                    node->shared = false;
                }
            }
            node->openState = kNodeOpenForWriting;
            // Must follow the clone, as the file retains whichever data object it is given here.
            file = VZ_NEW(MemoryFile, kMemFile)(kMemFile, node->data, mode);
            if (mode == kFileAccessWriteTruncate)
                file->SetLength(0);
            else if (mode == kFileAccessAppend && !file->Seek(0, kFileSeekEnd))
                file->Close();
        }
        else
        {
            return false;
        }
    }
    // The constructor leaves every file with a data object, so one that is not open here is an
    // append whose seek to the end failed.
    if (!file->IsOpen())
    {
        VZ_DELETE(file, kMemFile);
        entry.SetError(kFileSystemErrorFailure);
        return false;
    }
    // The handle is set only now, so a failed open does not touch it.
    entry.SetHandle(file);
    entry.Bind(this);
    return true;
}

// Without an open file the answer is false and bytesRead is left as it was, here and in the other
// transfer calls.
bool MemoryFileSystem::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->ReadAt(position, size, buffer, bytesRead);
}

bool MemoryFileSystem::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, bytesRead);
}

bool MemoryFileSystem::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                               uint64_t& bytesWritten)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->WriteAt(position, size, data, bytesWritten);
}

bool MemoryFileSystem::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Write(size, data, bytesWritten);
}

// Closing an entry that has no open file succeeds and changes nothing.
bool MemoryFileSystem::Close(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return true;
    // Kept only to compare addresses: deleting the file may free the object, for example when the
    // node was deleted in the meantime. The path may also lead to other data by now, whose state
    // this writer must not change.
    const MemoryFileData* data = file->GetData();
    const bool wrote = file->GetMode() != kFileAccessRead;
    // Has to come before the count is tested, so that a count of 1 means only the node holds the
    // bytes. With a reader and a writer open the count is 3; when the writer closes it is 2, and
    // the state falls back to reading.
    VZ_DELETE(file, kMemFile);
    entry.SetError(kFileSystemErrorNone);
    entry.SetHandle(nullptr);

    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    // Other files still open on the data keep the node's state, except that the one writer it can have
    // has ended: readers opened before it may still be open.
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->openState = kNodeClosed;
    else if (node != nullptr && wrote && node->data == data && node->openState == kNodeOpenForWriting)
        node->openState = kNodeOpenForReading;
    return true;
}

bool MemoryFileSystem::Seek(FileEntry& entry, int64_t offset, int32_t origin)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t MemoryFileSystem::Position(FileEntry& entry)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr ? file->Position() : 0;
}

bool MemoryFileSystem::Truncate(FileEntry& entry, uint64_t length)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->SetLength(length);
}

uint64_t MemoryFileSystem::Size(FileEntry& entry)
{
    // An open file answers from its own data object, which is no longer the node's once the path
    // was deleted or copied over. Without one the node is asked, and a directory or missing path
    // gives 0.
    MemoryFile* file = OpenFileOf(entry);
    if (file != nullptr)
        return file->Size();
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    return node != nullptr && node->data != nullptr ? node->data->GetDataSize() : 0;
}

const char* MemoryFileSystem::GetName() const
{
    return "Memory";
}

// A match anywhere counts, as in MakeDisplayPath, whereas IsAbsolutePath wants the prefix at the
// start: "x/mem:/a" is claimed but is not absolute.
bool MemoryFileSystem::ClaimsPath(const char* path)
{
    return std::strstr(path, m_Prefix.c_str()) != nullptr;
}

core::string MemoryFileSystem::ToAbsolutePath(const char* path)
{
    return AppendPathName(m_Prefix, path);
}

bool MemoryFileSystem::IsAbsolutePath(const char* path)
{
    return std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

void MemoryFileSystem::BindEntry(FileEntry& entry)
{
    entry.Bind(this);
}

void MemoryFileSystem::ReleaseEntry(FileEntry&) {}

// parent is filled in whatever the answer. False means only that no node exists for it, which is
// normal for a file created without its directory.
bool MemoryFileSystem::GetParentPath(const char* path, core::string& parent)
{
    parent = DeleteLastPathNameComponent(path);
    Mutex::AutoLock lock(m_Mutex);
    // c_str() selects the overload that makes a key from a path; the string overload expects a
    // finished key and would look up the raw text.
    return FindNode(parent.c_str()) != nullptr;
}

// A backslash counts only when the path has no slash at all: "a\b" gives "b", but "a/b\c" gives
// "b\c". The result points into path and lives no longer than it.
const char* MemoryFileSystem::GetLastComponent(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr)
        slash = std::strrchr(path, '\\');
    return slash != nullptr ? slash + 1 : path;
}

bool MemoryFileSystem::IsDirectory(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    return node != nullptr && node->data == nullptr;
}

bool MemoryFileSystem::HasAttributeBit2(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    return node != nullptr && (node->attributes & kFileAttributeBit2) != 0;
}

bool MemoryFileSystem::IsSymbolicLink(FileEntry&)
{
    return false;
}

int64_t MemoryFileSystem::GetModificationTime(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    return node != nullptr ? node->modificationTime : 0;
}

// For an existing node this is the same test by which Open refuses a reader.
bool MemoryFileSystem::IsLocked(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    return node != nullptr && node->data != nullptr && node->openState == kNodeOpenForWriting;
}

bool MemoryFileSystem::ReservedQuery(FileEntry&, int32_t)
{
    return false;
}

bool MemoryFileSystem::SetAttributes(FileEntry& entry, uint32_t mask, uint32_t value)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* node = FindNode(entry.GetPath());
    if (node == nullptr)
        return false;
    // Bits outside the mask are kept: attributes 5 with mask 4 and value 0 become 1.
    node->attributes = value | (node->attributes & ~mask);
    return true;
}

// The look-up is needed because GetOrCreateNode returns an existing node without saying so. Both
// steps run under one lock, so two threads cannot both create the same path.
bool MemoryFileSystem::CreateAsFile(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    if (FindNode(entry.GetPath()) != nullptr)
        return false;
    GetOrCreateNode(entry.GetPath(), false);
    return true;
}

bool MemoryFileSystem::CreateAsDirectory(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    // A file under this path blocks the directory just as an existing directory does.
    if (FindNode(entry.GetPath()) != nullptr)
    {
        entry.SetError(kFileSystemErrorAlreadyExists);
        return false;
    }
    GetOrCreateNode(entry.GetPath(), true);
    entry.SetError(kFileSystemErrorNone);
    return true;
}

// The root is refused. Open states are not looked at: a file still open keeps its bytes through
// its own reference, and its Close accepts that the node is gone.
bool MemoryFileSystem::Delete(FileEntry& entry, bool recursive)
{
    const core::string key = MakeKey(entry.GetPath());
    if (key.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    const NodeMap::iterator found = m_Nodes.find(key);
    if (found == m_Nodes.end())
        return false;
    if (found->second->data == nullptr)
    {
        // Only keys below the directory count: a sibling such as "dir2" next to "dir" neither
        // blocks a plain delete nor goes with a recursive one.
        core::string below = key;
        below.push_back('/');
        NodeMap::iterator child = m_Nodes.lower_bound(below);
        const bool hasChildren = child != m_Nodes.end() && KeyBeginsWith(child->first, below);
        if (hasChildren && !recursive)
            return false;
        while (child != m_Nodes.end() && KeyBeginsWith(child->first, below))
        {
            // Taken before the erase invalidates child. found stays valid throughout, since
            // erasing from a std::map affects only iterators to the erased element.
            const NodeMap::iterator next = std::next(child);
            EraseNode(child);
            child = next;
        }
    }
    EraseNode(found);
    return true;
}

bool MemoryFileSystem::DeleteTree(FileEntry&)
{
    return false;
}

bool MemoryFileSystem::GetCanonicalPath(FileEntry&, FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Lock(FileEntry&, int32_t)
{
    return false;
}

// No bytes are copied: both nodes end up with one data object, and both are marked shared because
// either may be written first. A source being written is refused, as its writer would go on
// changing the bytes under the copy.
bool MemoryFileSystem::CopyFile(FileEntry& source, FileEntry& destination)
{
    Mutex::AutoLock lock(m_Mutex);
    Node* from = FindNode(source.GetPath());
    if (from == nullptr || from->data == nullptr || from->openState == kNodeOpenForWriting)
        return false;
    // The root stays a directory.
    if (MakeKey(destination.GetPath()).empty())
        return false;
    // A new node is made without data, because the source's data object is attached below.
    Node* to = GetOrCreateNode(destination.GetPath(), false, true);
    // A file copied onto itself is already what was asked; releasing its data first would free it.
    if (to == from)
        return true;
    // This reference belongs to the destination node: a source whose data had a count of 1 now has
    // 2. Files still open on the destination's former data keep that object alive.
    from->data->Retain();
    if (to->data != nullptr)
        to->data->Release();
    to->data = from->data;
    to->shared = true;
    from->shared = true;
    return true;
}

// Moves nodes to new keys without copying bytes. Every refusal comes before the first change to
// the map, so a false answer leaves all nodes in place. Refused are the root as source, an
// existing directory as destination, a destination that is the source or is being written, and a
// folder with a file being written below it.
bool MemoryFileSystem::MoveFile(FileEntry& source, FileEntry& destination)
{
    const core::string sourceKey = MakeKey(source.GetPath());
    if (sourceKey.empty())
        return false;
    Mutex::AutoLock lock(m_Mutex);
    Node* target = FindNode(destination.GetPath());
    if (target != nullptr && target->data == nullptr)
        return false;
    const NodeMap::iterator sourceIt = m_Nodes.find(sourceKey);
    if (sourceIt == m_Nodes.end())
        return false;
    Node* const sourceNode = sourceIt->second;
    if (target != nullptr && (target == sourceNode || target->openState == kNodeOpenForWriting))
        return false;

    // Map iterators stay valid until their own element is erased, so they can be collected once
    // and used in several passes.
    dynamic_array<NodeMap::iterator> items(kMemTempAlloc);
    items.push_back(sourceIt);
    if (sourceNode->data == nullptr)
    {
        bool busy = false;
        ForEachNodeBelow(sourceKey, true,
                         [&](NodeMap::iterator it)
                         {
                             busy =
                                 busy || (it->second->data != nullptr && it->second->openState == kNodeOpenForWriting);
                             items.push_back(it);
                         });
        if (busy)
            return false;
    }

    const core::string& from = sourceNode->displayName.empty() ? sourceKey : sourceNode->displayName;
    // Only the length matters, so it makes no difference if a child spells the folder in another
    // case. Moving "Dir" (length 3) to "mem:/New" cuts "dir/A.txt" to "/A.txt" and gives
    // "mem:/New/A.txt"; the source itself has nothing left over and becomes the destination path.
    const size_t fromLength = from.size();
    core::string to(destination.GetPath(), kMemTempAlloc);
    ConvertSeparatorsToSlashes(to);

    // Every node leaves the map before any is placed: a destination that overlaps the source
    // (a folder moved into itself or onto its parent) must not overwrite an item still to move.
    struct Moving
    {
        Node* node;
        core::string newPath;
    };
    dynamic_array<Moving*> moving(kMemTempAlloc);
    for (NodeMap::iterator it : items)
    {
        const Node* node = it->second;
        const core::string& itemPath = node->displayName.empty() ? it->first : node->displayName;
        Moving* entry = VZ_NEW(Moving, kMemTempAlloc)();
        entry->node = it->second;
        entry->newPath = to;
        entry->newPath.append(itemPath.c_str() + fromLength, itemPath.size() - fromLength);
        moving.push_back(entry);
    }
    // The new paths had to be built before this, because they read the map keys. The nodes
    // themselves live on through the moving list.
    for (NodeMap::iterator it : items)
        m_Nodes.erase(it);

    for (Moving* entry : moving)
    {
        Node* old = entry->node;
        // Going through GetOrCreateNode derives the key and display name of a new node from the
        // new path.
        Node* placed = GetOrCreateNode(entry->newPath.c_str(), old->data == nullptr, true);
        if (placed->data != nullptr)
            placed->data->Release();
        // The old node's reference passes to the placed node, hence no Retain here and no Release
        // when the old node is deleted.
        placed->data = old->data;
        placed->modificationTime = old->modificationTime;
        placed->attributes = old->attributes;
        placed->shared = old->shared;
        VZ_DELETE(old, kMemFile);
        VZ_DELETE(entry, kMemTempAlloc);
    }
    return true;
}

FileReservedInfo MemoryFileSystem::GetReservedInfo(FileEntry&)
{
    return FileReservedInfo();
}

bool MemoryFileSystem::IsPlainLocalFile(FileEntry&, uint32_t)
{
    return false;
}

bool MemoryFileSystem::GetFileLocation(FileEntry&, core::string&, uint64_t&, uint64_t&)
{
    return false;
}

// Paths are reported in the form they were asked for: listing "mem:/Data" gives "mem:/Data/A.txt",
// while listing "Data" gives "Data/A.txt". Directories that have no node of their own are not
// reported, even when files exist below them.
bool MemoryFileSystem::Enumerate(FileEntry& entry, DirectoryListing& listing, bool recursive, uint64_t*, uint32_t flags)
{
    const bool withPrefix = IsAbsolutePath(entry.GetPath());
    const core::string key = MakeKey(entry.GetPath());
    Mutex::AutoLock lock(m_Mutex);
    return ForEachNodeBelow(key, recursive,
                            [&](NodeMap::iterator it)
                            {
                                const Node* node = it->second;
                                core::string reported(kMemTempAlloc);
                                if (withPrefix)
                                {
                                    reported = m_Prefix;
                                    reported.push_back('/');
                                }
                                reported.append(node->displayName.empty() ? it->first : node->displayName);
                                const bool isDirectory = node->data == nullptr;
                                // The return leaves only the visitor, so the walk goes on with the
                                // next key. With flags 0 nothing is filtered.
                                if (flags != 0 &&
                                    IsLeftOutOfListing(GetLastComponent(reported.c_str()), isDirectory, flags, false))
                                    return;
                                listing.Append(reported.c_str(), isDirectory, false, false, node->modificationTime);
                            });
}

bool MemoryFileSystem::Touch(FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Exists(FileEntry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    return FindNode(entry.GetPath()) != nullptr;
}

// Without takeOwnership the caller must keep the buffer alive for as long as the file uses it.
FileEntry OpenMemoryBufferAsEntry(MemLabelId label, int32_t mode, void* data, uint64_t size, bool takeOwnership)
{
    SingleBlockMemoryFileData* bytes = VZ_NEW(SingleBlockMemoryFileData, label)(label, data, size, takeOwnership);
    MemoryFile* file = VZ_NEW(MemoryFile, label)(label, bytes, mode);
    // The count is 1 from creation and 2 once the file has retained the data. Dropping the
    // creator's reference leaves the file as sole holder, so closing it also destroys the data
    // object.
    bytes->Release();
    return MakeFileEntryForFile(label, file, true);
}
