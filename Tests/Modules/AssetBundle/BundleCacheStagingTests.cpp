/*
 * Follows a downloaded bundle from its staging folder to its place in the disk cache, and checks
 * when it goes to memory instead. A load is first asked to open a cached entry, then fed archive
 * bytes in one or more pieces, finished, and dropped. Staging happens under Temp, and a commit
 * leaves the entry in a folder named after the bundle and its hash. The clock and the library
 * folder are faked, so paths and times are known exactly.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include "Modules/AssetBundle/AssetBundleLoadFromCacheAsyncOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Tests/Modules/AssetBundle/BundleArchiveTestSupport.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheTestSupport.h"

namespace
{
const int64_t kNow = 1800000000;
const uint8_t kHash[kBundleHashSize] = {0xde, 0xad, 0xbe, 0xef, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// The bytes of kHash as lower-case hex, two digits each, as the cache names the folder. The two
// must change together.
const char* const kHashDigits = "deadbeef0102030405060708090a0b0c";

class BundleCacheStagingTest : public ::testing::Test
{
protected:
    BundleCacheStagingTest() : m_Clock(kNow), m_Library(m_Folder.Path()), m_Base(m_Folder / "VuruzCache") {}
    // Waits for the cache's index before the test body starts, so that the cache is not still
    // being indexed under it.
    void SetUp() override { CachingManager::Get().GetDefaultCache()->WaitForIndex(); }
    // Runs before the members are destroyed, so the caching manager shuts down while the fake
    // clock and the folders still exist.
    ~BundleCacheStagingTest() override { CachingManager::Shutdown(); }

    AssetBundleLoadFromCacheAsyncOperation* NewLoad(const char* name, uint32_t crc = 0)
    {
        AssetBundleLoadFromCacheAsyncOperation* operation = VZ_NEW(AssetBundleLoadFromCacheAsyncOperation,
                                                                   kMemTempAlloc)(kMemTempAlloc, "", name, kHash, crc);
        // Staging then runs inside Feed, so the test sees the folder while it is written.
        operation->SetThreadedConversion(false);
        return operation;
    }
    // Each test ends its loads through here. The release gives up the test's reference, so the
    // operation must not be used afterwards.
    static void Drop(AssetBundleLoadFromStreamAsyncOperation* operation)
    {
        operation->Cancel();
        operation->Release();
    }
    std::string Archive(const std::string& payload)
    {
        return MakeTestArchive(m_Folder.Path(), {{"CAB-abc", kArchiveNodeSerializedFile, payload}}, kCompressionLz4);
    }

    FakeCacheClock m_Clock;
    // Must stay declared before m_Library and m_Base: members are initialised in order of
    // declaration, and both are built from this folder.
    TemporaryFolder m_Folder;
    FakeLibraryFolder m_Library;
    std::string m_Base;
};
} // namespace

TEST_F(BundleCacheStagingTest, ACommitLeavesDataAndInfoAndTheLockHoldsWhileWriting)
{
    const std::string archive = Archive(MakeRandomData(200000, 2));
    AssetBundleLoadFromCacheAsyncOperation* operation = NewLoad("bundle");
    EXPECT_FALSE(operation->TryOpenFromCache());
    // Random data hardly shrinks, so 70000 bytes are only the first part of the archive and
    // staging is still under way when the folder is inspected.
    ASSERT_TRUE(operation->Feed(archive.data(), 70000));
    const std::set<std::string> staging = FolderNames(m_Base + "/Temp");
    ASSERT_EQ(1u, staging.size());
    const int descriptor = ::open((m_Base + "/Temp/" + *staging.begin() + "/__lock").c_str(), O_RDWR);
    ASSERT_GE(descriptor, 0);
    // A lock taken with flock belongs to the open file, so a second open conflicts even within one
    // process. LOCK_NB makes the call fail at once instead of waiting for the load to end.
    EXPECT_NE(0, ::flock(descriptor, LOCK_EX | LOCK_NB));
    ::close(descriptor);

    ASSERT_TRUE(operation->Feed(archive.data() + 70000, archive.size() - 70000));
    ASSERT_TRUE(operation->Finish());
    const std::string committed = m_Base + "/Shared/bundle/" + kHashDigits;
    EXPECT_STREQ(committed.c_str(), operation->GetPath().c_str());
    // The lock file is no longer there after the commit, and the check on Temp below shows that
    // the staging folder has gone too.
    EXPECT_EQ((std::set<std::string>{"__data", "__info"}), FolderNames(committed));
    // The second line is the time of the fake clock, which is why the whole text can be compared.
    EXPECT_EQ("-1\n" + std::to_string(kNow) + "\n1\n__data\n", ReadTestFile(committed + "/__info"));
    EXPECT_TRUE(FolderNames(m_Base + "/Temp").empty());
    Drop(operation);
}

TEST_F(BundleCacheStagingTest, TooLittleSpaceLoadsFromMemoryWithOneWarning)
{
    // A limit of 1000 bytes is far below the archive of about 50000. The path in the expected
    // warning shows that the load then uses this added cache and not Shared.
    ASSERT_TRUE(CachingManager::Get().AddCache("Small", 1000));
    const std::string archive = Archive(MakeRandomData(50000, 2));
    AssetBundleLoadFromCacheAsyncOperation* operation = NewLoad("bundle");
    CapturedLogRecords log;
    // Both calls must still succeed: lack of space changes where the bundle is kept, not whether
    // it loads.
    ASSERT_TRUE(operation->Feed(archive.data(), archive.size()) && operation->Finish());
    EXPECT_EQ(0, operation->GetPath().compare(0, 5, "mem:/"));
    const std::string expected =
        "Not enough space in cache to write file '" + m_Base + "/Small/bundle/" + kHashDigits + "'.";
    EXPECT_EQ(std::vector<std::string>{expected}, log.Messages());
    Drop(operation);
}

TEST_F(BundleCacheStagingTest, ATargetThatCouldLeaveTheCacheStagesInMemoryAndDeletesNothing)
{
    MakeTestFolders(m_Base + "/victim");
    WriteTestFile(m_Base + "/victim/kept", "x");
    const std::string archive = Archive(MakeRandomData(5000, 2));
    // In order: an absolute path, a step up to a sibling folder, an empty part, a zero byte inside
    // the name, and a dot part. The length 4 is needed to keep the text after the zero byte, which
    // would otherwise end the string after one letter.
    const std::string rows[] = {"/abs", "../victim", "a//b", std::string("a\0/b", 4), "a/./b"};
    for (const std::string& target : rows)
    {
        AssetBundleLoadFromCacheAsyncOperation* operation = NewLoad("bundle");
        // Passes the size along, so the zero byte reaches the operation as part of the name.
        operation->SetCacheFolder(core::string(target.data(), target.size()));
        CapturedLogRecords log;
        ASSERT_TRUE(operation->Feed(archive.data(), archive.size()) && operation->Finish()) << target;
        EXPECT_EQ(0, operation->GetPath().compare(0, 5, "mem:/")) << target;
        EXPECT_EQ(1u, log.Messages().size()) << target;
        Drop(operation);
    }
    // The second target leads from a cache folder under the base to this very folder, so the file
    // would be lost if the target were cleared before being checked.
    EXPECT_TRUE(TestPathExists(m_Base + "/victim/kept"));
    EXPECT_TRUE(FolderNames(m_Base + "/Temp").empty());
}

TEST_F(BundleCacheStagingTest, ACachedEntryFailingItsCRCIsReplacedByTheDownload)
{
    const std::string stale = Archive(MakeRandomData(30000, 4));
    // Loaded with a CRC of 0, so the stale payload is committed without being held against the
    // value used later.
    AssetBundleLoadFromCacheAsyncOperation* first = NewLoad("bundle");
    ASSERT_TRUE(first->Feed(stale.data(), stale.size()) && first->Finish());
    Drop(first);
    const std::string committed = m_Base + "/Shared/bundle/" + kHashDigits;
    ASSERT_TRUE(TestPathExists(committed + "/__data"));

    const std::string payload = MakeRandomData(30000, 5);
    const std::string fresh = Archive(payload);
    // The CRC covers the unpacked payload, not the archive's bytes. It belongs to the fresh data,
    // so the stale entry cannot match it.
    AssetBundleLoadFromCacheAsyncOperation* second = NewLoad("bundle", TestCrc32(payload));
    EXPECT_FALSE(second->TryOpenFromCache());
    // A mismatch in the cache is not an error of the load. The entry is deleted and the same
    // operation goes on to take the download.
    EXPECT_EQ(0, second->GetErrorCode());
    EXPECT_FALSE(TestPathExists(committed));
    ASSERT_TRUE(second->Feed(fresh.data(), fresh.size()) && second->Finish());
    ASSERT_TRUE(TestPathExists(committed + "/__data"));
    Drop(second);
    // Checked again because dropping the operation must not remove what it has committed.
    ASSERT_TRUE(TestPathExists(committed + "/__data"));

    AssetBundleLoadFromCacheAsyncOperation* third = NewLoad("bundle", TestCrc32(payload));
    // The same name, hash and CRC now open straight from the cache, which shows that the new entry
    // replaced the stale one.
    EXPECT_TRUE(third->TryOpenFromCache());
    Drop(third);
}
