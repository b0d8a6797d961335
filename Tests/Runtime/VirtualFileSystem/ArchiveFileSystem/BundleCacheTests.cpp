/*
 * Runs a BundleCache over a temporary root and checks its index, its info files and the way it
 * deletes entries to make room. Tests lay out folders by hand, open the cache, which scans the
 * root, and then compare the cache's answers with what is left on disk. What must be seen by the
 * scan has to be written before OpenCache; later entries are announced through AddEntry. Time
 * comes from a fake clock fixed at kNow, so expiry limits can be tested to the second.
 */
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCache.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheInfoFile.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheTestSupport.h"

namespace
{
const int64_t kNow = 1800000000;

class BundleCacheTest : public ::testing::Test
{
protected:
    // m_Root is built from m_Folder, so m_Folder must stay declared before it.
    BundleCacheTest() : m_Clock(kNow), m_Root(m_Folder / "Shared") { MakeTestFolders(m_Root); }
    ~BundleCacheTest() override
    {
        // Released in the destructor body, while the clock and the folder still exist. m_Cache is
        // null if the test never opened a cache.
        if (m_Cache != nullptr)
            m_Cache->Release();
    }

    // A cache over the root with its index read to the end.
    BundleCache& OpenCache(uint64_t maximumBytes = std::numeric_limits<int64_t>::max())
    {
        // Call this once per test, as the destructor releases just the cache stored here.
        m_Cache = VZ_NEW(BundleCache, kMemDefault)(kMemDefault, 1, "Shared", m_Root.c_str(), maximumBytes);
        m_Cache->StartReadingIndex(true);
        m_Cache->WaitForIndex();
        EXPECT_TRUE(m_Cache->IsReady());
        return *m_Cache;
    }

    FakeCacheClock m_Clock;
    TemporaryFolder m_Folder;
    std::string m_Root;
    BundleCache* m_Cache = nullptr;
};

TEST_F(BundleCacheTest, IndexScanDeletesExpiredFoldersAndKeepsTheRest)
{
    const int64_t delay = BundleCache::kExpiryDelay;
    // One second past the delay is deleted, while an age of exactly the delay is kept. Time 0 and
    // a missing info file do not count as expired.
    MakeTestEntry(m_Root + "/old/aa", 10, kNow - delay - 1);
    MakeTestEntry(m_Root + "/edge/aa", 20, kNow - delay);
    MakeTestEntry(m_Root + "/recent@7/aa", 30, kNow - 5);
    MakeTestEntry(m_Root + "/timeless/aa", 40, 0);
    MakeTestEntry(m_Root + "/noinfo/aa", 50, -1);
    // Neither files directly in the root nor empty folders are entries.
    WriteTestFile(m_Root + "/stray", "xxxx");
    MakeTestFolders(m_Root + "/empty/aa");

    BundleCache& cache = OpenCache();
    EXPECT_FALSE(TestPathExists(m_Root + "/old/aa"));
    EXPECT_TRUE(TestPathExists(m_Root + "/edge/aa"));
    EXPECT_TRUE(TestPathExists(m_Root + "/timeless/aa"));
    EXPECT_TRUE(TestPathExists(m_Root + "/noinfo/aa"));

    const std::vector<BundleCacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(4u, entries.size());
    // Least recently used first; equal times keep path order.
    EXPECT_EQ(m_Root + "/noinfo/aa", entries[0].folder.c_str());
    EXPECT_EQ(m_Root + "/timeless/aa", entries[1].folder.c_str());
    EXPECT_EQ(m_Root + "/edge/aa", entries[2].folder.c_str());
    EXPECT_EQ(m_Root + "/recent@7/aa", entries[3].folder.c_str());
    // The "@7" stands in the parent folder's name; the number is taken from the entry folder's own
    // name, which is "aa".
    EXPECT_EQ(0, entries[3].number);
    EXPECT_EQ(uint64_t(kNow - 5), entries[3].time);
    uint64_t infoBytes = 0;
    for (const char* folder : {"/edge/aa", "/recent@7/aa", "/timeless/aa"})
        infoBytes += ReadTestFile(m_Root + folder + "/__info").size();
    // Data and info files both count: 140 data bytes plus three info files, as "noinfo" has none.
    // The stray file in the root is left out.
    EXPECT_EQ(20 + 30 + 40 + 50 + infoBytes, cache.GetUsedBytes());

    // The scan writes the cache info without moving the expiration.
    EXPECT_EQ(std::to_string(kNow + delay) + "\n1\n0\n", ReadTestFile(m_Root + "/__info"));
}

TEST_F(BundleCacheTest, EntryNumberComesAfterTheLastAtSign)
{
    BundleCache& cache = OpenCache();
    MakeTestEntry(m_Root + "/b/v@1@12", 5, kNow);
    cache.AddEntry((m_Root + "/b/v@1@12").c_str(), 5);
    ASSERT_EQ(1u, cache.GetEntries().size());
    EXPECT_EQ(12, cache.GetEntries()[0].number);
}

TEST_F(BundleCacheTest, StoredExpirationIsKept)
{
    // Written before the cache opens, so that reading the index picks it up. Only
    // WriteCacheInfo(true) then moves the expiration to now plus the delay.
    WriteTestFile(m_Root + "/__info", "5000000000\n1\n0\n");
    BundleCache& cache = OpenCache();
    EXPECT_EQ(5000000000ULL, cache.GetExpirationTime());
    cache.WriteCacheInfo(true);
    EXPECT_EQ(uint64_t(kNow + BundleCache::kExpiryDelay), cache.GetExpirationTime());
}

TEST_F(BundleCacheTest, LookupNeedsAValidInfoFile)
{
    BundleCache& cache = OpenCache();
    // These folders appear after the scan and without AddEntry, and hold no data file, so Lookup
    // has to go by the info file on disk.
    MakeTestFolders(m_Root + "/good/00");
    WriteTestFile(m_Root + "/good/00/__info", "-1\n1700000000\n1\n__data\n");
    MakeTestFolders(m_Root + "/bad/00");
    WriteTestFile(m_Root + "/bad/00/__info", "0\n1700000000\n1\n__data\n");

    core::string path;
    std::vector<core::string> names;
    ASSERT_TRUE(cache.Lookup("good/00", path, names));
    EXPECT_EQ(m_Root + "/good/00", path.c_str());
    ASSERT_EQ(1u, names.size());
    EXPECT_STREQ("__data", names[0].c_str());
    EXPECT_FALSE(cache.Lookup("bad/00", path, names));
    EXPECT_FALSE(cache.Lookup("missing/00", path, names));
    // This path leads back to the valid entry, yet is refused for its ".." component.
    EXPECT_FALSE(cache.Lookup("../Shared/good/00", path, names));
}

TEST_F(BundleCacheTest, EntryPathCreatesFoldersAndRefusesEscapes)
{
    BundleCache& cache = OpenCache();
    EXPECT_EQ(m_Root + "/a/b/00", cache.GetEntryPath("a/b/00", true).c_str());
    EXPECT_TRUE(TestPathExists(m_Root + "/a/b/00"));
    // An empty result means refusal, and no folder is created even though creation was asked for.
    EXPECT_TRUE(cache.GetEntryPath("../x", true).empty());
    EXPECT_TRUE(cache.GetEntryPath("/tmp/x", false).empty());
    EXPECT_FALSE(TestPathExists(m_Folder / "x"));
}

TEST_F(BundleCacheTest, WriteEntryInfoReturnsTheBytesWritten)
{
    BundleCache& cache = OpenCache();
    MakeTestFolders(m_Root + "/e/00");
    // The time is the fake clock's. The text is 3 + 11 + 2 + 7 = 23 bytes long; 0 is returned when
    // the folder does not exist.
    const uint64_t written = cache.WriteEntryInfo((m_Root + "/e/00").c_str(), {"__data"});
    const std::string expected = "-1\n" + std::to_string(kNow) + "\n1\n__data\n";
    EXPECT_EQ(expected.size(), written);
    EXPECT_EQ(expected, ReadTestFile(m_Root + "/e/00/__info"));
    EXPECT_EQ(0u, cache.WriteEntryInfo((m_Root + "/missing/00").c_str(), {"__data"}, 1));
}

TEST_F(BundleCacheTest, AddEntryNeverDeletesOutsideTheRoot)
{
    BundleCache& cache = OpenCache();
    const std::string outside = m_Folder / "outside";
    MakeTestEntry(outside, 10, 1);
    cache.AddEntry(outside.c_str(), 10);
    // This path begins with the root but leads to the same outside folder, so comparing prefixes
    // alone would let it through.
    cache.AddEntry((m_Root + "/../outside").c_str(), 10);
    EXPECT_TRUE(TestPathExists(outside + "/__data"));
    EXPECT_TRUE(cache.GetEntries().empty());
    EXPECT_EQ(0u, cache.GetUsedBytes());
}

class BundleCacheRoomTest : public BundleCacheTest
{
protected:
    // Three entries of 100 bytes, used at times 100, 200 and 300, in a cache that is exactly full.
    BundleCache& OpenFullCache()
    {
        // The folders are still empty when the cache opens, so the scan finds no entries and the
        // sizes come from AddEntry alone: 3 * 100 = 300, the whole limit.
        for (int i = 1; i <= 3; ++i)
            MakeTestFolders(Folder(i));
        BundleCache& cache = OpenCache(300);
        for (int i = 1; i <= 3; ++i)
        {
            WriteTestFile(Folder(i) + "/__data", std::string(100, 'd'));
            cache.AddEntry(Folder(i).c_str(), 100);
            cache.MarkUsed(Folder(i).c_str(), 100 * i);
        }
        EXPECT_EQ(0u, cache.GetFreeSpace());
        return cache;
    }
    std::string Folder(int i) const { return m_Root + "/b" + std::to_string(i) + "/00"; }
};

TEST_F(BundleCacheRoomTest, MakeRoomSkipsTheInUseLeastRecentlyUsedEntry)
{
    BundleCache& cache = OpenFullCache();
    EXPECT_TRUE(cache.BeginUse(Folder(1).c_str()));
    // Entry 1 is oldest but in use, so entry 2 goes. That frees the 100 bytes asked for and entry
    // 3 is not touched.
    EXPECT_TRUE(cache.MakeRoom(100));
    EXPECT_TRUE(TestPathExists(Folder(1)));
    EXPECT_FALSE(TestPathExists(Folder(2)));
    EXPECT_TRUE(TestPathExists(Folder(3)));
    EXPECT_EQ(200u, cache.GetUsedBytes());
    EXPECT_EQ(100u, cache.GetFreeSpace());

    EXPECT_TRUE(cache.EndUse(Folder(1).c_str()));
    // The single BeginUse has been balanced already, so a second EndUse reports false.
    EXPECT_FALSE(cache.EndUse(Folder(1).c_str()));
    // 100 bytes are free already, so one more entry is enough: entry 1, now unused and the oldest.
    EXPECT_TRUE(cache.MakeRoom(200));
    EXPECT_FALSE(TestPathExists(Folder(1)));
    EXPECT_TRUE(TestPathExists(Folder(3)));
}

TEST_F(BundleCacheRoomTest, MakeRoomSkipsLockedAndMissingEntriesAndReportsShortfall)
{
    BundleCache& cache = OpenFullCache();
    FileEntry lockEntry((Folder(1) + "/__data").c_str());
    FileAccessor holder;
    ASSERT_TRUE(lockEntry.Lock(kFileLockExclusive, &holder));
    TemporaryFolder elsewhere;
    ASSERT_EQ(0, ::rename(Folder(2).c_str(), (elsewhere / "moved").c_str()));

    // Entry 1 is locked and entry 2 has been moved away, so only entry 3 can go and 100 of the 200
    // bytes are freed. The two skipped entries stay in the index and in the used bytes.
    EXPECT_FALSE(cache.MakeRoom(200));
    EXPECT_TRUE(TestPathExists(Folder(1)));
    EXPECT_FALSE(TestPathExists(Folder(3)));
    EXPECT_EQ(200u, cache.GetUsedBytes());
    ASSERT_EQ(2u, cache.GetEntries().size());
    EXPECT_TRUE(lockEntry.Lock(kFileLockUnlock, nullptr));
}

TEST_F(BundleCacheRoomTest, MarkUsedMovesTheEntryToItsNewPlace)
{
    BundleCache& cache = OpenFullCache();
    // 250 lies between the times of entries 2 and 3, so the order becomes 2, 1, 3 and entry 2 is
    // the next to be deleted.
    cache.MarkUsed(Folder(1).c_str(), 250);
    const std::vector<BundleCacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ(Folder(2), entries[0].folder.c_str());
    EXPECT_EQ(Folder(1), entries[1].folder.c_str());
    EXPECT_TRUE(cache.MakeRoom(100));
    EXPECT_FALSE(TestPathExists(Folder(2)));
}
} // namespace
