/*
 * Keeps a folder tree of cached bundles together with an index ordered by last use. A scan on the
 * index thread sums the file sizes of the folders below the root and hands them to AddEntry, which
 * deletes expired folders and indexes the rest; MakeRoom later evicts from the oldest end.
 * Last-use times are stored in the "__info" text of an entry's folder, so they outlast the
 * process. m_Mutex guards the index, the byte total and the in-use set, while m_Ready doubles as
 * the stop signal for a running scan.
 */
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include <ctime>
#include <limits>
#include <map>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileSystemBackend.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileLockQuery.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/LocalFileSystemHandler.h"

namespace
{
int64_t SystemNow()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// Atomic because the index thread reads the clock through Now while another thread may swap the
// function.
std::atomic<BundleCache::TimeFunction> s_TimeFunction{&SystemNow};

// Marks the file as kept out of the device backup, then writes it whole.
uint64_t WriteCacheTextFile(const core::string& path, const core::string& text)
{
    FileEntry entry(path.c_str());
    entry.SetAttributes(kFileAttributeBit1 | kFileAttributeExcludeFromBackup,
                        kFileAttributeBit1 | kFileAttributeExcludeFromBackup);
    File file;
    if (!file.Open(path, kFileWriteMode))
        return 0;
    const bool written = file.Write(text.data(), text.size());
    // Close runs even after a failed write, and a failure of either one gives 0.
    const bool closed = file.Close();
    return written && closed ? text.size() : 0;
}

// Every folder below the root that directly holds files, with the total size of those files.
void CollectEntryFolders(const core::string& folder, std::map<core::string, uint64_t>& out)
{
    FolderContents contents;
    GetFolderContentsAtPath(folder, 0, contents, kFolderContentsAsEnumerated, "");
    uint64_t total = 0;
    for (const core::string& item : contents)
    {
        // A subfolder is recorded under its own path and adds nothing to this total: if "a/h"
        // holds files of 100 and 20 bytes, out gets "a/h" = 120 and "a", which holds only that
        // folder, gets no record.
        if (IsDirectoryCreated(item))
            CollectEntryFolders(item, out);
        else
        {
            const int64_t length = GetFileLength(item);
            if (length > 0)
                total += static_cast<uint64_t>(length);
        }
    }
    if (total > 0)
        out[folder] = total;
}
} // namespace

BundleCache::TimeFunction BundleCache::SetTimeFunctionForTesting(TimeFunction function)
{
    // Null puts the system clock back. The returned function lets a test restore what was set
    // before.
    return s_TimeFunction.exchange(function != nullptr ? function : &SystemNow);
}

int64_t BundleCache::Now()
{
    return s_TimeFunction.load()();
}

BundleCache::BundleCache(MemLabelId label, int32_t id, core::string_ref name, core::string_ref root,
                         uint64_t maximumBytes)
    : m_Label(label)
    , m_RefCount(1)
    , m_ID(id)
    , m_ReadOnly(false)
    , m_Name(name)
    , m_Root(root)
    , m_ExpirationTime(static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    , m_UsedBytes(0)
    , m_MaximumBytes(maximumBytes)
    , m_ExpiryDelay(kExpiryDelay)
    , m_Ready(false)
{
    m_IndexThread.SetName("ReadCacheIndex");
}

BundleCache::~BundleCache()
{
    // Makes ReadIndex leave its loop at the next folder. The join must still follow, because that
    // thread uses this object's members.
    m_Ready = true;
    WaitForIndex();
}

void BundleCache::Retain()
{
    m_RefCount.fetch_add(1);
}

void BundleCache::Release()
{
    if (m_RefCount.fetch_sub(1) == 1)
    {
        // Copied out first, because the member goes away with the object. fetch_sub returns the
        // count before the call, so 1 means the last holder has let go.
        const MemLabelId label = m_Label;
        VZ_DELETE(this, label);
    }
}

void BundleCache::StartReadingIndex(bool read)
{
    // An earlier scan uses the same expiration time and index, so it has to end before they are
    // changed below.
    WaitForIndex();
    m_ExpirationTime = static_cast<uint64_t>(Now() + m_ExpiryDelay);
    core::string text;
    if (ReadTextFile(text, AppendPathName(m_Root, kBundleCacheInfoFileName)))
    {
        const BundleCacheRootInfo info = ParseBundleCacheRootInfo(text);
        if (info.hasExpiration)
            m_ExpirationTime = info.expiration;
    }
    if (!read)
    {
        m_Ready = true;
        return;
    }
    {
        Mutex::AutoLock lock(m_Mutex);
        // Must be false before the thread starts, or ReadIndex would take it as the stop signal
        // and index nothing.
        m_Ready = false;
        m_UsedBytes = 0;
        m_Entries.clear();
    }
    m_IndexThread.Run(&BundleCache::IndexThreadMain, this);
}

// Skips the join on the index thread itself, which would otherwise wait for its own end.
void BundleCache::WaitForIndex()
{
    // A finished scan still has to be joined, so its running flag is not asked.
    if (!m_IndexThread.IsCurrentThread())
        m_IndexThread.WaitForExit(false);
}

void* BundleCache::IndexThreadMain(void* cache)
{
    static_cast<BundleCache*>(cache)->ReadIndex();
    return nullptr;
}

// Collects the folders without the lock, and AddEntry then locks per folder, so other threads can
// use the cache in between. Collection starts at the subfolders of the root, which keeps the
// root's own info file out of the byte total.
void BundleCache::ReadIndex()
{
    std::map<core::string, uint64_t> folders;
    FolderContents top;
    GetFolderContentsAtPath(m_Root, 0, top, kFolderContentsAsEnumerated, "");
    for (const core::string& item : top)
        if (IsDirectoryCreated(item))
            CollectEntryFolders(item, folders);

    for (const auto& folder : folders)
    {
        if (m_Ready.load() || m_IndexThread.IsQuitSignaled())
            break;
        AddEntry(folder.first, folder.second);
    }

    // WriteCacheInfo locks the mutex again, so this relies on a mutex that its holder may lock
    // twice. A scan that was stopped early passes here too.
    Mutex::AutoLock lock(m_Mutex);
    WriteCacheInfo(false);
    m_Ready = true;
}

// The character after the root must be "/", so with root "/c/Shared" the folder "/c/Shared2/x" is
// refused. The rest must be a safe relative path, which refuses "/c/Shared/../x" and the root
// itself.
bool BundleCache::IsInsideRoot(core::string_ref folder) const
{
    const core::string text(folder);
    const size_t rootLength = m_Root.size();
    if (text.size() <= rootLength + 1 || text.compare(0, rootLength, m_Root.c_str()) != 0 || text[rootLength] != '/')
        return false;
    return IsSafeBundleRelativePath(text.substr(rootLength + 1));
}

bool BundleCache::Lookup(core::string_ref relativePath, core::string& outPath, std::vector<core::string>& outFileNames)
{
    if (!IsSafeBundleRelativePath(relativePath))
        return false;
    const core::string folder = AppendPathName(m_Root, relativePath);
    // A read-only cache goes by the index alone. Otherwise the entry's info file on disk decides,
    // so a bundle is found even before the scan has reached it.
    if (m_ReadOnly)
    {
        Mutex::AutoLock lock(m_Mutex);
        for (const BundleCacheEntry& entry : m_Entries)
            if (entry.folder.compare(folder) == 0)
                return true;
        return false;
    }
    // Set before the info file is read, so a false result can still leave a path here.
    outPath = folder;
    core::string text;
    if (!ReadTextFile(text, AppendPathName(folder, kBundleCacheInfoFileName)))
        return false;
    BundleCacheEntryInfo info = ParseBundleCacheEntryInfo(text);
    if (!info.valid)
        return false;
    outFileNames.swap(info.fileNames);
    return true;
}

core::string BundleCache::GetEntryPath(core::string_ref relativePath, bool create)
{
    if (!IsSafeBundleRelativePath(relativePath))
        return core::string();
    const core::string folder = AppendPathName(m_Root, relativePath);
    if (create && !CreateDirectoryRecursive(folder))
        return core::string();
    return folder;
}

void BundleCache::AddEntry(core::string_ref folder, uint64_t size)
{
    // Expired entries are deleted: only ever a folder of this cache.
    if (!IsInsideRoot(folder))
        return;
    const core::string path(folder);
    int64_t time = 0;
    core::string text;
    if (ReadTextFile(text, AppendPathName(path, kBundleCacheInfoFileName)))
    {
        const BundleCacheEntryInfo info = ParseBundleCacheEntryInfo(text);
        if (info.hasTime)
            time = info.time;
    }
    // A missing time is 0 and does not count as expired. With Now at 1700000000 the limit is
    // 1687040000: an entry stamped 1687039999 is deleted, one stamped 1687040000 stays.
    if (time > 0 && time < Now() - m_ExpiryDelay)
    {
        DeleteFileOrDirectory(path);
        return;
    }

    BundleCacheEntry entry;
    entry.folder = path;
    entry.size = size;
    entry.number = 0;
    // Entries without a time get 0, which sorts them to the front, where eviction starts.
    entry.time = time > 0 ? static_cast<uint64_t>(time) : 0;
    const core::string last = GetLastPathNameComponent(path);
    // The number follows the last "@" of the folder name: "level@7" gives 7, and a name without
    // "@" keeps 0.
    const size_t at = last.rfind('@');
    if (at != core::string::npos)
        entry.number = StringToInt(last.substr(at + 1));

    // Locked only now, so that the file access above does not hold up other threads. Existing
    // entries are not searched, so callers must add a folder once or its size counts twice.
    Mutex::AutoLock lock(m_Mutex);
    m_UsedBytes += size;
    m_Entries.insert(entry);
}

uint64_t BundleCache::WriteEntryInfo(core::string_ref folder, const std::vector<core::string>& fileNames)
{
    return WriteEntryInfo(folder, fileNames, Now());
}

uint64_t BundleCache::WriteEntryInfo(core::string_ref folder, const std::vector<core::string>& fileNames, int64_t time)
{
    return WriteCacheTextFile(AppendPathName(folder, kBundleCacheInfoFileName),
                              FormatBundleCacheEntryInfo(time, fileNames));
}

// Changes the index only; a time that has to outlast the process is stored with WriteEntryInfo. An
// unknown folder is ignored.
void BundleCache::MarkUsed(core::string_ref folder, uint64_t time)
{
    const core::string path(folder);
    Mutex::AutoLock lock(m_Mutex);
    for (EntrySet::iterator it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->folder.compare(path) != 0)
            continue;
        // The set is ordered by time and its elements are const, so the entry is copied, erased
        // and inserted again to reach its new place. The erase invalidates the iterator, which is
        // why the loop ends here.
        BundleCacheEntry entry = *it;
        m_Entries.erase(it);
        entry.time = time;
        m_Entries.insert(entry);
        return;
    }
}

// The set keeps no count: a second BeginUse for the same folder returns false, and a single EndUse
// frees it. MakeRoom compares path text, so the folder must be spelled as in the index.
bool BundleCache::BeginUse(core::string_ref folder)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_InUse.insert(core::string(folder)).second;
}

bool BundleCache::EndUse(core::string_ref folder)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_InUse.erase(core::string(folder)) != 0;
}

uint64_t BundleCache::GetUsedBytes()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_UsedBytes;
}

std::vector<BundleCacheEntry> BundleCache::GetEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    return std::vector<BundleCacheEntry>(m_Entries.begin(), m_Entries.end());
}

uint64_t BundleCache::GetFreeSpace()
{
    Mutex::AutoLock lock(m_Mutex);
    return GetFreeSpaceLocked();
}

// The caller must hold m_Mutex. The result is the smaller of the remaining quota and the free
// space of the volume: a maximum of 100 with 40 used leaves 60, but 25 free on the volume gives
// 25. A total above the maximum gives 0 instead of wrapping around.
uint64_t BundleCache::GetFreeSpaceLocked()
{
    uint64_t space = m_MaximumBytes > m_UsedBytes ? m_MaximumBytes - m_UsedBytes : 0;
    FileSystem* fileSystem = GetFileSystemPointer();
    LocalFileSystemHandler* local = fileSystem != nullptr ? fileSystem->GetLocalHandler() : nullptr;
    uint64_t volume = 0;
    if (local != nullptr && local->GetFreeSpace(m_Root.c_str(), volume) && volume < space)
        space = volume;
    return space;
}

// Evicts from the least recently used entry on until enough is gained. With 10 free, 50 wanted and
// entries of 30 (in use), 25 and 20, the first is skipped and the others go, giving 55. Entries
// already deleted stay deleted when the result is false.
bool BundleCache::MakeRoom(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Mutex);
    const uint64_t space = GetFreeSpaceLocked();
    if (space >= bytes)
        return true;
    uint64_t gained = 0;
    EntrySet::iterator it = m_Entries.begin();
    while (it != m_Entries.end() && space + gained < bytes)
    {
        const core::string& folder = it->folder;
        // Evaluated left to right, so the delete is tried only on an existing folder that is
        // neither in use nor locked. If any condition fails, the entry stays in the index and in
        // the byte total.
        const bool evicted = IsDirectoryCreated(folder) && m_InUse.find(folder) == m_InUse.end() &&
                             !IsFileLocked(folder.c_str()) && DeleteFileOrDirectory(folder);
        if (!evicted)
        {
            ++it;
            continue;
        }
        // The size is read before the erase below, which destroys the entry.
        m_UsedBytes = m_UsedBytes > it->size ? m_UsedBytes - it->size : 0;
        gained += it->size;
        it = m_Entries.erase(it);
    }
    return space + gained >= bytes;
}

void BundleCache::WriteCacheInfo(bool updateExpiration)
{
    Mutex::AutoLock lock(m_Mutex);
    if (m_ReadOnly || !IsDirectoryCreated(m_Root))
        return;
    if (updateExpiration)
        m_ExpirationTime = static_cast<uint64_t>(Now() + m_ExpiryDelay);
    // The index is sorted by time, so its first entry is the least recently used one.
    const uint64_t leastRecent = m_Entries.empty() ? 0 : m_Entries.begin()->time;
    WriteCacheTextFile(AppendPathName(m_Root, kBundleCacheInfoFileName),
                       FormatBundleCacheRootInfo(m_ExpirationTime, leastRecent));
}
