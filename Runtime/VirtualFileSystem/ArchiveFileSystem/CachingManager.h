#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"

class BundleCache;

// Owns the caches of downloaded bundles under "<library folder>/VuruzCache". Used from the main
// thread; the caches guard their own state.
class CachingManager
{
public:
    static constexpr const char* kBaseFolderName = "VuruzCache";
    static constexpr const char* kSharedCacheName = "Shared";
    static constexpr const char* kTempFolderName = "Temp";
    static constexpr int kWorkFolderAttempts = 100;

    // Created on first use.
    static CachingManager& Get();
    // Null before the first Get: loads that never cache must not create the cache folders.
    static CachingManager* GetIfCreated();
    static void Shutdown();

    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    void Initialize();
    void Clear();
    // False when there is no base folder or the name would leave it.
    bool AddCache(core::string_ref name, uint64_t maximumBytes);
    bool Find(core::string_ref url, core::string_ref name, const uint8_t (&hash)[kBundleHashSize], BundleCache*& outCache,
              core::string& outEntryPath, std::vector<core::string>& outFileNames);
    void EndUse(core::string_ref entryPath);
    // Empty when the base folder cannot be found.
    core::string NewWorkFolder();

    // Empty when the platform gives no library folder.
    static core::string GetBaseFolder();

    const dynamic_array<BundleCache*>& GetCaches() const { return m_Caches; }
    BundleCache* GetCurrentCache() const { return m_CurrentCache; }
    BundleCache* GetDefaultCache() const { return m_DefaultCache; }
    bool IsCompressionEnabled() const { return m_CompressionEnabled; }
    void SetCompressionEnabled(bool enabled) { m_CompressionEnabled = enabled; }

private:
    void RemoveStaleWorkFolders();

    dynamic_array<BundleCache*> m_Caches;
    BundleCache* m_CurrentCache;
    BundleCache* m_DefaultCache;
    bool m_CompressionEnabled;
};
