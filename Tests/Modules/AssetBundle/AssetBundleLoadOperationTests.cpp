#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Modules/AssetBundle/AssetBundleArchiveNaming.h"
#include "Modules/AssetBundle/AssetBundleLoadFromMemoryAsyncOperation.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/FileEntry.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageReader.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Tests/Modules/AssetBundle/BundleArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"

namespace
{
typedef AssetBundleLoadFromAsyncOperation Base;

AssetBundleLoadFromMemoryAsyncOperation* NewMemoryLoad(uint32_t crc = 0)
{
    AssetBundleLoadFromMemoryAsyncOperation* operation =
        VZ_NEW(AssetBundleLoadFromMemoryAsyncOperation, kMemTempAlloc)(kMemTempAlloc);
    operation->SetExpectedCRC(crc);
    return operation;
}

// Gives up both references of an operation that was not integrated.
void Drop(AssetBundleLoadFromStreamAsyncOperation* operation)
{
    operation->Cancel();
    operation->Release();
}

bool MemoryPathExists(const core::string& path)
{
    GetFileSystem().AcquireMemoryFileSystem();
    const bool exists = FileEntry(path.c_str()).Exists();
    GetFileSystem().ReleaseMemoryFileSystem();
    return exists;
}

std::vector<TestArchiveNode> BundleNodes()
{
    return {{"CAB-abc", kArchiveNodeSerializedFile, MakeRandomData(70000, 3) + MakeCompressibleData(20000, 4)},
            {"CAB-abc.resS", 0, MakeCompressibleData(30000, 5)}};
}

const int32_t kCompressions[] = {kCompressionNone, kCompressionLz4, kCompressionLz4HC, kCompressionLzma};

class StreamLoadTest : public ::testing::Test
{
protected:
    // Feeds the archive and finishes; the path of the staged archive is kept for the checks after.
    bool FeedAndFinish(AssetBundleLoadFromStreamAsyncOperation& operation, const std::string& archive)
    {
        const bool done = operation.Feed(archive.data(), archive.size()) && operation.Finish();
        m_StagedPath = operation.GetPath();
        return done;
    }

    TemporaryFolder m_Folder;
    core::string m_StagedPath;
};
} // namespace

TEST(AssetBundleLoadErrors, EachCodeHasItsTextWithTheName)
{
    const struct
    {
        int32_t code;
        const char* text;
    } rows[] = {
        {0, ""},
        {1, "Cancelled loading AssetBundle 'B'."},
        {2, "AssetBundle 'B' has invalid crc!"},
        {3, "Failed to initialize cache for the AssetBundle 'B'."},
        {4, "The 'B' file is not a valid AssetBundle."},
        {5, "The AssetBundle 'B' can't be loaded because it doesn't have serialized data."},
        {6, "The AssetBundle 'B' can't be loaded because it was not built with the right version or build target."},
        {7, "The AssetBundle 'B' can't be loaded because another AssetBundle with the same files is already loaded."},
        {8, "Failed to read data for the AssetBundle 'B'."},
        {9, "Failed to decompress data for the AssetBundle 'B'."},
        {10, "The AssetBundle 'B' can't be loaded because of internal error."},
        {11, "Failed to delete the target of a Recompression operation 'B' ahead of swapping temp file (it may be "
             "locked or in use)."},
        {12, "The AssetBundle 'B' can't be loaded because of internal error."},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(row.text, Base::FormatErrorMessage(row.code, "B").c_str()) << row.code;
}

TEST(AssetBundleLoadErrors, TheFirstErrorKeepsItsTextAndCancellingIsNotLogged)
{
    AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
    EXPECT_FALSE(operation->IsDone());
    operation->SetError(Base::kErrorInvalidCRC, "first");
    operation->SetError(Base::kErrorDecompressionFailed);
    EXPECT_EQ(Base::kErrorInvalidCRC, operation->GetErrorCode());
    EXPECT_STREQ("first", operation->GetErrorMessage().c_str());
    EXPECT_TRUE(operation->IsDone());
    Drop(operation);

    CapturedLogRecords log;
    AssetBundleLoadFromMemoryAsyncOperation* cancelled = NewMemoryLoad();
    cancelled->SetDisplayName("<no name>");
    cancelled->Cancel();
    EXPECT_STREQ("Cancelled loading AssetBundle '<no name>'.", cancelled->GetErrorMessage().c_str());
    cancelled->LogError();
    EXPECT_TRUE(log.Messages().empty());
    cancelled->Release();
}

TEST(AssetBundleLoadErrors, AReaderThatSeesACodeFindsThatCodesText)
{
    for (int round = 0; round < 20; ++round)
    {
        AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
        std::atomic<bool> go(false);
        std::vector<std::thread> writers;
        for (int code = 2; code <= 9; ++code)
            writers.emplace_back([&, code] {
                while (!go.load())
                {
                }
                operation->SetError(code, FormatString("text %d", code));
            });
        std::string seen;
        int32_t seenCode = 0;
        std::thread reader([&] {
            while ((seenCode = operation->GetErrorCode()) == 0)
            {
            }
            seen = operation->GetErrorMessage().c_str();
        });
        go = true;
        for (std::thread& writer : writers)
            writer.join();
        reader.join();
        EXPECT_EQ(FormatString("text %d", seenCode).c_str(), seen);
        Drop(operation);
    }
}

TEST(AssetBundleArchiveNaming, OnlyBundleFileNamesGetAMountFolder)
{
    EXPECT_STREQ("CAB-1234/", GetArchiveMountFolder("CAB-1234").c_str());
    EXPECT_STREQ("BuildPlayer-Level1/", GetArchiveMountFolder("BuildPlayer-Level1.sharedAssets").c_str());
    EXPECT_STREQ("CustomAssetBundle-x/", GetArchiveMountFolder("CustomAssetBundle-x").c_str());
    EXPECT_STREQ("", GetArchiveMountFolder("data").c_str());
    EXPECT_STREQ("", GetArchiveMountFolder("cab-1234").c_str());
    EXPECT_STREQ("archive:/CAB-1234/", GetArchiveRootPath("CAB-1234").c_str());
}

TEST_F(StreamLoadTest, AWrongCRCIsReportedInHexForCopiedAndRecompressedArchives)
{
    const std::vector<TestArchiveNode> nodes = BundleNodes();
    const std::string expected =
        FormatString("CRC Mismatch. Provided 1a2b, calculated %x from data. Will not load AssetBundle 'Memory'",
                     TestCrc32(TestArchiveData(nodes)))
            .c_str();
    for (int32_t compression : kCompressions)
    {
        AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad(6699);
        EXPECT_FALSE(FeedAndFinish(*operation, MakeTestArchive(m_Folder.Path(), nodes, compression)));
        EXPECT_EQ(Base::kErrorInvalidCRC, operation->GetErrorCode()) << compression;
        EXPECT_EQ(expected, operation->GetErrorMessage().c_str()) << compression;
        EXPECT_EQ(nullptr, operation->GetReader());
        Drop(operation);
        EXPECT_FALSE(MemoryPathExists(m_StagedPath)) << compression;
    }
}

TEST_F(StreamLoadTest, TheRightCRCOpensTheWrittenArchiveInMemory)
{
    const std::vector<TestArchiveNode> nodes = BundleNodes();
    for (int32_t compression : kCompressions)
    {
        AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad(TestCrc32(TestArchiveData(nodes)));
        ASSERT_TRUE(FeedAndFinish(*operation, MakeTestArchive(m_Folder.Path(), nodes, compression))) << compression;
        ASSERT_NE(nullptr, operation->GetReader());
        EXPECT_EQ(2u, operation->GetReader()->GetDirectory().size());
        EXPECT_EQ(0, m_StagedPath.compare(0, 12, "mem:/CAB-abc")) << m_StagedPath.c_str();
        EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
        Drop(operation);
        EXPECT_FALSE(MemoryPathExists(m_StagedPath));
    }
}

// Several staged blocks and a short last one: the check reads block by block and must cover every byte once.
TEST_F(StreamLoadTest, TheCRCCoversEveryBlockOfALargerArchive)
{
    const std::vector<TestArchiveNode> nodes = {
        {"CAB-abc", kArchiveNodeSerializedFile, MakeRandomData(300000, 6) + MakeCompressibleData(123457, 7)},
        {"CAB-abc.resS", 0, MakeCompressibleData(70001, 8)}};
    const uint32_t crc = TestCrc32(TestArchiveData(nodes));
    for (int32_t compression : kCompressions)
    {
        AssetBundleLoadFromMemoryAsyncOperation* right = NewMemoryLoad(crc);
        EXPECT_TRUE(FeedAndFinish(*right, MakeTestArchive(m_Folder.Path(), nodes, compression))) << compression;
        Drop(right);
        AssetBundleLoadFromMemoryAsyncOperation* wrong = NewMemoryLoad(crc ^ 1u);
        EXPECT_FALSE(FeedAndFinish(*wrong, MakeTestArchive(m_Folder.Path(), nodes, compression))) << compression;
        EXPECT_NE(std::string::npos,
                  std::string(wrong->GetErrorMessage().c_str()).find(FormatString("calculated %x ", crc).c_str()))
            << compression;
        Drop(wrong);
    }
}

TEST_F(StreamLoadTest, AnArchiveOfResourcesOnlyIsNotABundle)
{
    const std::vector<TestArchiveNode> nodes = {{"CAB-abc.resS", 0, std::string(5000, 'r')}};
    for (int32_t compression : kCompressions)
    {
        AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
        EXPECT_FALSE(FeedAndFinish(*operation, MakeTestArchive(m_Folder.Path(), nodes, compression)));
        EXPECT_EQ(Base::kErrorNotABundle, operation->GetErrorCode());
        EXPECT_STREQ("The 'Memory' file is not a valid AssetBundle.", operation->GetErrorMessage().c_str());
        Drop(operation);
    }
}

TEST_F(StreamLoadTest, ACorruptBlockFailsToDecompress)
{
    std::string archive = MakeTestArchive(m_Folder.Path(), BundleNodes(), kCompressionLzma);
    ASSERT_GT(archive.size(), 60000u);
    for (size_t at = archive.size() - 30000; at < archive.size() - 20000; ++at)
        archive[at] = static_cast<char>(0xA5 ^ at);
    AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
    EXPECT_FALSE(FeedAndFinish(*operation, archive));
    EXPECT_STREQ("Failed to decompress data for the AssetBundle 'Memory'.", operation->GetErrorMessage().c_str());
    Drop(operation);
    EXPECT_FALSE(MemoryPathExists(m_StagedPath));
}

TEST_F(StreamLoadTest, DamagedArchivesLoadNothingAndLeaveNothingStaged)
{
    const std::string good = MakeTestArchive(m_Folder.Path(), BundleNodes(), kCompressionLz4);
    std::string wrongMagic = good;
    wrongMagic[6] = 'X';
    std::string flipped = good;
    flipped[9] ^= 0x40; // the format version
    // One LZMA block (re-stored, so decoded here) that claims four times the bytes it decodes to.
    const std::string data = MakeRandomData(20000, 9);
    const std::string packed = EncodeLzmaForTest(data);
    ArchiveBytes blob;
    blob.Zeros(kArchiveHashSize).U32(1).Block(uint32_t(data.size() * 4), uint32_t(packed.size()), kCompressionLzma);
    blob.U32(1).Node(0, data.size() * 4, kArchiveNodeSerializedFile, "CAB-abc");
    const std::string lying =
        ArchiveBytes()
            .FsHeader(50 + blob.Size() + packed.size(), uint32_t(blob.Size()), uint32_t(blob.Size()), 0x40)
            .Str() +
        blob.Str() + packed;
    const struct
    {
        const char* name;
        std::string bytes;
    } rows[] = {{"truncated", good.substr(0, good.size() / 2)},
                {"wrong magic", wrongMagic},
                {"version bit flipped", flipped},
                {"lying block size", lying}};
    for (const auto& row : rows)
    {
        AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
        EXPECT_FALSE(FeedAndFinish(*operation, row.bytes)) << row.name;
        EXPECT_NE(0, operation->GetErrorCode()) << row.name;
        EXPECT_EQ(nullptr, operation->GetReader()) << row.name;
        Drop(operation);
        if (!m_StagedPath.empty())
        {
            EXPECT_FALSE(MemoryPathExists(m_StagedPath)) << row.name;
        }
    }
}

TEST_F(StreamLoadTest, CancelEndsFeedingAndGivesUpThePendingReferenceOnce)
{
    const std::string archive = MakeTestArchive(m_Folder.Path(), BundleNodes(), kCompressionLzma);
    AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
    EXPECT_EQ(2, operation->GetReferenceCount());
    ASSERT_TRUE(operation->Feed(archive.data(), archive.size() / 2));
    operation->Cancel();
    EXPECT_EQ(1, operation->GetReferenceCount());
    EXPECT_FALSE(operation->Feed(archive.data() + archive.size() / 2, archive.size() - archive.size() / 2));
    EXPECT_FALSE(operation->Finish());
    EXPECT_EQ(Base::kErrorCancelled, operation->GetErrorCode());
    // Neither a second cancel nor the synchronous end gives up the pending work's reference again.
    operation->Cancel();
    operation->CompleteSynchronously();
    EXPECT_EQ(1, operation->GetReferenceCount());
    operation->Release();
}

TEST_F(StreamLoadTest, CancelAfterAnErrorKeepsItAndStillReleasesOnce)
{
    AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad(6699);
    EXPECT_FALSE(FeedAndFinish(*operation, MakeTestArchive(m_Folder.Path(), BundleNodes(), kCompressionLz4)));
    operation->Cancel();
    EXPECT_EQ(Base::kErrorInvalidCRC, operation->GetErrorCode());
    EXPECT_EQ(1, operation->GetReferenceCount());
    operation->Release();
}

TEST_F(StreamLoadTest, CancelWaitsForARunningFeedFromAnotherThread)
{
    const std::string archive = MakeTestArchive(m_Folder.Path(), BundleNodes(), kCompressionLzma);
    for (int round = 0; round < 10; ++round)
    {
        AssetBundleLoadFromMemoryAsyncOperation* operation = NewMemoryLoad();
        std::atomic<bool> started(false);
        std::thread feeder([&] {
            for (size_t at = 0; at < archive.size(); at += 512)
            {
                if (!operation->Feed(archive.data() + at, std::min<size_t>(512, archive.size() - at)))
                    return;
                started = true;
            }
        });
        while (!started.load())
        {
        }
        operation->Cancel();
        // Whatever the feeder was doing, nothing after the cancel is taken.
        EXPECT_FALSE(operation->Feed(archive.data(), 1));
        feeder.join();
        EXPECT_EQ(Base::kErrorCancelled, operation->GetErrorCode());
        EXPECT_EQ(1, operation->GetReferenceCount());
        operation->Release();
    }
}
