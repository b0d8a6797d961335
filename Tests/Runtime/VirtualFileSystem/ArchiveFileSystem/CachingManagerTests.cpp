/*
 * Checks the manager that owns the bundle caches: start-up, lookup by URL and hash, added caches
 * and temporary work folders. The fixture points the library folder at a temporary one, so the
 * caches lie in its VuruzCache subfolder. CachingManager is a singleton that does its start-up
 * work in the first Get, so whatever start-up must find has to be on disk before StartManager.
 * Each test ends with Shutdown, so the next one starts afresh.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheNaming.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheTestSupport.h"

namespace
{
const int64_t kNow = 1800000000;
const uint8_t kZeroHash[kBundleHashSize] = {};
const uint8_t kHash[kBundleHashSize] = {0xde, 0xad, 0xbe, 0xef, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

class CachingManagerTest : public ::testing::Test
{
protected:
    CachingManagerTest()
        : m_Clock(kNow), m_Library(m_Folder.Path()), m_Base(m_Folder / "VuruzCache"), m_Shared(m_Base + "/Shared")
    {
    }
    // Shuts down in the destructor body, while the fake clock, the library folder and the files
    // are still in place.
    ~CachingManagerTest() override { CachingManager::Shutdown(); }

    CachingManager& StartManager()
    {
        CachingManager& manager = CachingManager::Get();
        // Waits for the scan, so tests do not race with it over the files in the default cache.
        manager.GetDefaultCache()->WaitForIndex();
        return manager;
    }

    FakeCacheClock m_Clock;
    // Must stay ahead of m_Library, m_Base and m_Shared, which are initialised from it in that
    // order.
    TemporaryFolder m_Folder;
    FakeLibraryFolder m_Library;
    std::string m_Base;
    std::string m_Shared;
};

TEST_F(CachingManagerTest, StartUpMakesTheSharedCache)
{
    CachingManager& manager = StartManager();
    ASSERT_EQ(1u, manager.GetCaches().size());
    BundleCache* shared = manager.GetCaches()[0];
    EXPECT_EQ(shared, manager.GetDefaultCache());
    EXPECT_EQ(shared, manager.GetCurrentCache());
    EXPECT_STREQ("Shared", shared->GetName().c_str());
    EXPECT_EQ(m_Shared, shared->GetRoot().c_str());
    // The index scan writes this file, and StartManager has waited for the scan to end.
    EXPECT_TRUE(TestPathExists(m_Shared + "/__info"));
    EXPECT_TRUE(manager.IsCompressionEnabled());
}

TEST_F(CachingManagerTest, StartUpRemovesWorkFoldersNobodyHolds)
{
    const std::string held = m_Base + "/Temp/held";
    const std::string released = m_Base + "/Temp/released";
    const std::string unlocked = m_Base + "/Temp/nolock";
    // Three cases: a lock file that is held, a lock file nobody holds, and no lock file at all.
    // Only the first keeps its folder.
    for (const std::string& folder : {held, released, unlocked})
        MakeTestFolders(folder);
    WriteTestFile(held + "/__lock", "");
    WriteTestFile(held + "/__data", "partial");
    WriteTestFile(released + "/__lock", "");
    WriteTestFile(unlocked + "/__data", "partial");
    FileEntry lockEntry((held + "/__lock").c_str());
    FileAccessor holder;
    // Taken before StartManager, because the clean-up happens during start-up.
    ASSERT_TRUE(lockEntry.Lock(kFileLockExclusive, &holder));

    StartManager();
    EXPECT_TRUE(TestPathExists(held + "/__data"));
    EXPECT_FALSE(TestPathExists(released));
    EXPECT_FALSE(TestPathExists(unlocked));
    EXPECT_TRUE(lockEntry.Lock(kFileLockUnlock, nullptr));
}

TEST_F(CachingManagerTest, FindServesAStoredBundle)
{
    CachingManager& manager = StartManager();
    const char* url = "https://cdn.example.com/bundles/level1.bundle?v=3";
    BundleCache* cache = nullptr;
    core::string path;
    std::vector<core::string> names;
    EXPECT_FALSE(manager.Find(url, "", kZeroHash, cache, path, names));

    // What a loader does after converting the download.
    BundleCache* current = manager.GetCurrentCache();
    // The same relative path that Find derives from the URL: the file name without query and
    // extension, then the hash digits.
    const core::string folder = current->GetEntryPath(("level1/" + std::string(32, '0')).c_str(), true);
    ASSERT_FALSE(folder.empty());
    WriteTestFile(std::string(folder.c_str()) + "/__data", "bundle");
    // The info file is written while the argument is evaluated, so it exists before the entry is
    // added, and Find needs it. The size is 6 bytes of data plus the bytes of that file.
    current->AddEntry(folder, 6 + current->WriteEntryInfo(folder, {"__data"}));

    ASSERT_TRUE(manager.Find(url, "", kZeroHash, cache, path, names));
    EXPECT_EQ(current, cache);
    EXPECT_EQ(m_Shared + "/level1/" + std::string(32, '0'), path.c_str());
    ASSERT_EQ(1u, names.size());
    EXPECT_STREQ("__data", names[0].c_str());

    EXPECT_TRUE(current->BeginUse(folder));
    // The manager gets only the folder and has to find the cache that owns it. The use begun on
    // the cache is then gone, so ending it again fails.
    manager.EndUse(folder);
    EXPECT_FALSE(current->EndUse(folder));
}

TEST_F(CachingManagerTest, FindRefusesNamesThatLeaveTheCache)
{
    CachingManager& manager = StartManager();
    // A complete entry just outside the shared cache, so "../victim" would find something if the
    // name were followed.
    MakeTestEntry(m_Base + "/victim/" + std::string(32, '0'), 4, kNow);
    BundleCache* cache = nullptr;
    core::string path;
    std::vector<core::string> names;
    for (const char* name : {"../victim", "/etc/x", "a/../../victim"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(manager.Find("https://h/x.bundle", name, kZeroHash, cache, path, names));
        EXPECT_EQ(nullptr, cache);
    }
    // Cache names are held to the same rule, and a refused one leaves the list unchanged.
    EXPECT_FALSE(manager.AddCache("../outside", 100));
    EXPECT_EQ(1u, manager.GetCaches().size());
}

TEST_F(CachingManagerTest, FindMovesAnOlderSchemeFolderIntoPlace)
{
    const char* url = "https://cdn.example.com/bundles/menu.bundle?v=1";
    const std::string legacy = m_Shared + "/" + MakeLegacyBundleFolderName(url, kHash).c_str();
    // Laid out under the legacy name before start-up, so the scan already knows the folder when
    // Find moves it.
    MakeTestEntry(legacy, 8, kNow);
    CachingManager& manager = StartManager();

    BundleCache* cache = nullptr;
    core::string path;
    std::vector<core::string> names;
    ASSERT_TRUE(manager.Find(url, "", kHash, cache, path, names));
    const std::string expected = m_Shared + "/menu/deadbeef0102030405060708090a0b0c";
    EXPECT_EQ(expected, path.c_str());
    EXPECT_EQ(manager.GetCurrentCache(), cache);
    // The folder is moved, not copied: the old path is gone and the 8 data bytes turn up under the
    // new one.
    EXPECT_FALSE(TestPathExists(legacy));
    EXPECT_EQ(std::string(8, 'd'), ReadTestFile(expected + "/__data"));
    ASSERT_EQ(1u, names.size());
}

TEST_F(CachingManagerTest, AddedCacheBecomesCurrent)
{
    CachingManager& manager = StartManager();
    ASSERT_TRUE(manager.AddCache("Second", 1000));
    BundleCache* second = manager.GetCurrentCache();
    // StartManager waited only for the first cache, so this one needs a wait of its own.
    second->WaitForIndex();
    // The added cache takes over as default as well as current, while the shared one keeps its
    // place at the front of the list.
    EXPECT_EQ(second, manager.GetDefaultCache());
    EXPECT_EQ(2u, manager.GetCaches().size());
    EXPECT_EQ(1000u, second->GetMaximumBytes());
    EXPECT_NE(manager.GetCaches()[0]->GetID(), second->GetID());
    EXPECT_TRUE(TestPathExists(m_Base + "/Second"));
}

TEST_F(CachingManagerTest, NewWorkFolderLiesInTemp)
{
    CachingManager& manager = StartManager();
    const core::string first = manager.NewWorkFolder();
    const core::string second = manager.NewWorkFolder();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(0u, std::string(first.c_str()).find(m_Base + "/Temp/"));
    // The folder exists as soon as its path is returned, and a second call gives a different one.
    EXPECT_TRUE(TestPathExists(first.c_str()));
    EXPECT_NE(std::string(first.c_str()), std::string(second.c_str()));
}

// A plain TEST, because the fixture would supply a usable library folder. Here the manager comes
// up without caches, and a request for a work folder returns an empty path and logs an error.
TEST(CachingManagerNoLibrary, NewWorkFolderFailsWithoutABaseFolder)
{
    FakeLibraryFolder library("");
    LogRecorder log;
    CachingManager& manager = CachingManager::Get();
    EXPECT_TRUE(manager.GetCaches().empty());
    EXPECT_TRUE(manager.NewWorkFolder().empty());
    EXPECT_NE(-1, log.ModeOf("Failed to get Caching Temp directory!"));
    // No fixture does this here. It runs before the recorder and the fake library folder go out of
    // scope.
    CachingManager::Shutdown();
}
} // namespace
