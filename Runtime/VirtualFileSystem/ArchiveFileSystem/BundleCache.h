#pragma once
#include <atomic>
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CoreString.h"

// One version of a cached bundle: its folder inside the cache root.
struct BundleCacheEntry
{
    core::string folder;
    uint64_t size;
    int32_t number;
    uint64_t time;
};

// A folder tree of cached bundle versions with an in-memory index, a size limit with
// least-recently-used eviction and age-based expiry. The index is read on its own thread;
// every change of the index happens under the mutex.
class BundleCache
{
public:
    // Seconds since 1970; replaceable so that tests control expiry.
    typedef int64_t (*TimeFunction)();
    static TimeFunction SetTimeFunctionForTesting(TimeFunction function);
    static int64_t Now();

    static constexpr int32_t kExpiryDelay = 12960000; // 150 days

    BundleCache(MemLabelId label, int32_t id, core::string_ref name, core::string_ref root, uint64_t maximumBytes);
    // Holders call Release; the destructor stops a running scan first.
    ~BundleCache();
    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    void Retain();
    // The holder that drops the count to 0 destroys the cache.
    void Release();

    // read: scan the folder tree on the index thread; otherwise the index counts as complete.
    void StartReadingIndex(bool read);
    // Joins a running scan.
    void WaitForIndex();

    bool Lookup(core::string_ref relativePath, core::string& outPath, std::vector<core::string>& outFileNames);
    // Empty for an unsafe relative path, or when create is set and the folder cannot be made.
    core::string GetEntryPath(core::string_ref relativePath, bool create);
    void AddEntry(core::string_ref folder, uint64_t size);
    // Bytes written, 0 on failure.
    uint64_t WriteEntryInfo(core::string_ref folder, const std::vector<core::string>& fileNames);
    uint64_t WriteEntryInfo(core::string_ref folder, const std::vector<core::string>& fileNames, int64_t time);
    void MarkUsed(core::string_ref folder, uint64_t time);
    bool BeginUse(core::string_ref folder);
    bool EndUse(core::string_ref folder);
    uint64_t GetFreeSpace();
    bool MakeRoom(uint64_t bytes);
    void WriteCacheInfo(bool updateExpiration);

    int32_t GetID() const { return m_ID; }
    bool IsReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool readOnly) { m_ReadOnly = readOnly; }
    const core::string& GetName() const { return m_Name; }
    const core::string& GetRoot() const { return m_Root; }
    uint64_t GetExpirationTime() const { return m_ExpirationTime; }
    uint64_t GetUsedBytes();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    bool IsReady() const { return m_Ready.load(); }
    // A copy of the index in eviction order.
    std::vector<BundleCacheEntry> GetEntries();
    MemLabelId GetMemoryLabel() const { return m_Label; }

private:
    struct EntryTimeLess
    {
        bool operator()(const BundleCacheEntry& a, const BundleCacheEntry& b) const { return a.time < b.time; }
    };
    typedef std::multiset<BundleCacheEntry, EntryTimeLess> EntrySet;

    static void* IndexThreadMain(void* cache);
    void ReadIndex();
    bool IsInsideRoot(core::string_ref folder) const;
    uint64_t GetFreeSpaceLocked();

    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
    int32_t m_ID;
    bool m_ReadOnly;
    core::string m_Name;
    core::string m_Root;
    uint64_t m_ExpirationTime;
    uint64_t m_UsedBytes;
    uint64_t m_MaximumBytes;
    int32_t m_ExpiryDelay;
    Thread m_IndexThread;
    std::atomic<bool> m_Ready;
    Mutex m_Mutex;
    EntrySet m_Entries;
    std::set<core::string> m_InUse;
};
