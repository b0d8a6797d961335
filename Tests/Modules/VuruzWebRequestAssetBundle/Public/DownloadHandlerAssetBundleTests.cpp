#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include "Modules/VuruzWebRequestAssetBundle/Public/DownloadHandlerAssetBundle.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveStorageRecords.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CachingManager.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionType.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Classes/Vuruz/LoopbackWebServer.h"
#include "Tests/Modules/AssetBundle/BundleArchiveTestSupport.h"
#include "Tests/Modules/VuruzWebRequest/Public/WebRequestTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/ArchiveTestSupport.h"
#include "Tests/Runtime/VirtualFileSystem/ArchiveFileSystem/BundleCacheTestSupport.h"

namespace
{
const char* const kURL = "http://127.0.0.1/bundle";
const Hash128 kHash(0x0807060504030201ull, 0x100f0e0d0c0b0a09ull);
const char* const kHashDigits = "0102030405060708090a0b0c0d0e0f10";

// The bundle cache in a library folder of the test, and archives of one serialized file.
class BundleCacheScope
{
public:
    BundleCacheScope() : m_Clock(1800000000), m_Library(m_Folder.Path()), m_Base(m_Folder / "VuruzCache")
    {
        CachingManager::Get().GetDefaultCache()->WaitForIndex();
    }
    ~BundleCacheScope() { CachingManager::Shutdown(); }

    std::string Archive(const std::string& payload)
    {
        return MakeTestArchive(m_Folder.Path(), {{"CAB-abc", kArchiveNodeSerializedFile, payload}}, kCompressionLz4);
    }
    std::string EntryPath() const { return m_Base + "/Shared/bundle/" + kHashDigits; }

private:
    FakeCacheClock m_Clock;
    TemporaryFolder m_Folder;
    FakeLibraryFolder m_Library;
    std::string m_Base;
};

DownloadHandlerAssetBundle* NewHandler(uint32_t crc)
{
    return DownloadHandlerAssetBundle::Create(nullptr, kURL, "bundle", kHash, crc);
}

// What the transport does with a body, from a thread of its own, in pieces.
void DeliverOnAThread(DownloadHandlerAssetBundle& handler, const std::string& body, uint64_t& accepted)
{
    std::thread transport([&] {
        accepted = 0;
        for (size_t offset = 0; offset < body.size(); offset += 7000)
        {
            const size_t length = std::min<size_t>(7000, body.size() - offset);
            accepted += handler.ReceiveData(body.data() + offset, length);
        }
        handler.CompleteContent();
    });
    transport.join();
}

// Staging folders and archives are opened by path through the global file system.
class BundleDownloadEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RunStaticInitializers();
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
    }
};
::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new BundleDownloadEnvironment);

class BundleDownloadTest : public ::testing::Test
{
protected:
    BundleCacheScope m_Cache;
};
} // namespace

TEST_F(BundleDownloadTest, ADownloadFillsTheCacheAndTheNextOneTransfersNothing)
{
    const std::string payload = MakeRandomData(60000, 1);
    const std::string archive = m_Cache.Archive(payload);
    DownloadHandlerAssetBundle* first = NewHandler(TestCrc32(payload));
    EXPECT_EQ(0u, first->OnStart());
    EXPECT_FALSE(first->IsComplete());
    uint64_t accepted = 0;
    DeliverOnAThread(*first, archive, accepted);
    EXPECT_EQ(archive.size(), accepted);
    EXPECT_EQ(archive.size(), first->GetReceivedBytes());
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateReady, first->GetState());
    EXPECT_TRUE(first->IsComplete());
    EXPECT_EQ(0u, first->GetCompletionError());
    EXPECT_EQ(nullptr, first->GetData());
    first->Release();
    EXPECT_EQ((std::set<std::string>{"__data", "__info"}), FolderNames(m_Cache.EntryPath()));

    DownloadHandlerAssetBundle* second = NewHandler(TestCrc32(payload));
    EXPECT_EQ(1u, second->OnStart());
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateReady, second->GetState());
    EXPECT_TRUE(second->IsComplete());
    // Whatever still arrives is taken and dropped.
    EXPECT_EQ(5u, second->ReceiveData("extra", 5));
    EXPECT_EQ(0u, second->GetReceivedBytes());
    second->Release();
}

TEST_F(BundleDownloadTest, AnEmptyBodyFailsOnceWithNoData)
{
    DownloadHandlerAssetBundle* handler = NewHandler(0);
    ASSERT_EQ(0u, handler->OnStart());
    TestLogRecorder log;
    uint64_t accepted = 0;
    DeliverOnAThread(*handler, "", accepted);
    // A second completion finds the failure and only lets the load go.
    handler->CompleteContent();
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateFailed, handler->GetState());
    EXPECT_EQ(19u, handler->GetCompletionError());
    EXPECT_TRUE(handler->IsComplete());
    EXPECT_EQ(1.0f, handler->GetProgress());
    EXPECT_EQ(nullptr, handler->GetAssetBundle());
    EXPECT_EQ(std::vector<std::string>{"Asset Bundle download is complete, but no data have been received"},
              log.Messages());
    handler->Release();
}

TEST_F(BundleDownloadTest, ABodyOfAnotherCRCIsReportedAndGivesNoBundle)
{
    const std::string payload = MakeRandomData(20000, 2);
    const std::string archive = m_Cache.Archive(payload);
    const uint32_t calculated = TestCrc32(payload);
    DownloadHandlerAssetBundle* handler = NewHandler(0x1a2b);
    ASSERT_EQ(0u, handler->OnStart());
    TestLogRecorder log;
    uint64_t accepted = 0;
    DeliverOnAThread(*handler, archive, accepted);
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateFailed, handler->GetState());
    EXPECT_EQ(0u, handler->GetCompletionError());
    EXPECT_EQ(nullptr, handler->GetAssetBundle());
    char calculatedHex[16];
    std::snprintf(calculatedHex, sizeof(calculatedHex), "%x", calculated);
    EXPECT_EQ(std::vector<std::string>{std::string("Error while downloading Asset Bundle: CRC Mismatch. Provided 1a2b, "
                                                   "calculated ") +
                                       calculatedHex + " from data. Will not load AssetBundle '" + kURL + "'"},
              log.Messages());
    handler->Release();
    EXPECT_TRUE(FolderNames(m_Cache.EntryPath()).empty());
}

TEST_F(BundleDownloadTest, ACachedEntryFailingItsCRCIsDeletedAndTheDownloadWritesAFreshOne)
{
    const std::string stale = m_Cache.Archive(MakeRandomData(20000, 3));
    DownloadHandlerAssetBundle* first = NewHandler(0);
    ASSERT_EQ(0u, first->OnStart());
    uint64_t accepted = 0;
    DeliverOnAThread(*first, stale, accepted);
    ASSERT_EQ(DownloadHandlerAssetBundle::kStateReady, first->GetState());
    first->Release();

    const std::string payload = MakeRandomData(20000, 4);
    const std::string fresh = m_Cache.Archive(payload);
    DownloadHandlerAssetBundle* second = NewHandler(TestCrc32(payload));
    TestLogRecorder log;
    EXPECT_EQ(0u, second->OnStart());
    EXPECT_TRUE(FolderNames(m_Cache.EntryPath()).empty());
    DeliverOnAThread(*second, fresh, accepted);
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateReady, second->GetState());
    EXPECT_TRUE(log.Messages().empty());
    second->Release();
    EXPECT_EQ((std::set<std::string>{"__data", "__info"}), FolderNames(m_Cache.EntryPath()));

    DownloadHandlerAssetBundle* third = NewHandler(TestCrc32(payload));
    EXPECT_EQ(1u, third->OnStart());
    third->Release();
}

TEST_F(BundleDownloadTest, AnAbortedTransferFailsAndRefusesLaterData)
{
    const std::string archive = m_Cache.Archive(MakeRandomData(40000, 5));
    DownloadHandlerAssetBundle* handler = NewHandler(0);
    ASSERT_EQ(0u, handler->OnStart());
    ASSERT_EQ(10000u, handler->ReceiveData(archive.data(), 10000));
    std::thread aborter([&] { handler->OnAbort(); });
    aborter.join();
    EXPECT_EQ(DownloadHandlerAssetBundle::kStateFailed, handler->GetState());
    EXPECT_TRUE(handler->IsAborted());
    EXPECT_EQ(0u, handler->ReceiveData(archive.data() + 10000, 10000));
    handler->CompleteContent();
    EXPECT_EQ(0u, handler->GetCompletionError());
    EXPECT_EQ(nullptr, handler->GetAssetBundle());
    handler->Release();
}

namespace
{
class BundleDownloadHttpTest : public WebRequestTest
{
protected:
    BundleCacheScope m_Cache;
};
} // namespace

TEST_F(BundleDownloadHttpTest, TheServersBodyReachesTheCacheAndACachedBundleSendsNoRequest)
{
    const std::string payload = MakeRandomData(50000, 6);
    const std::string archive = m_Cache.Archive(payload);
    LoopbackWebServer server([&](const LoopbackRequest&) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(archive.size()) + "\r\n\r\n" + archive;
    });
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        VuruzWebRequest* request = VuruzWebRequest::Create();
        request->SetUrl(server.URL("/bundle").c_str());
        DownloadHandlerAssetBundle* handler =
            DownloadHandlerAssetBundle::Create(nullptr, server.URL("/bundle").c_str(), "bundle", kHash,
                                               TestCrc32(payload));
        request->SetDownloadHandler(handler);
        TestLogRecorder log;
        const uint32_t sent = request->Send();
        ASSERT_TRUE(sent == 0 || sent == 1) << sent;
        ASSERT_TRUE(WaitUntilDone(*request));
        EXPECT_EQ(DownloadHandlerAssetBundle::kStateReady, handler->GetState());
        EXPECT_EQ(round == 0 ? archive.size() : 0u, handler->GetReceivedBytes());
        EXPECT_TRUE(log.Messages().empty());
        request->Release();
        handler->Release();
    }
    EXPECT_EQ(1u, server.GetRequests().size());
    EXPECT_EQ((std::set<std::string>{"__data", "__info"}), FolderNames(m_Cache.EntryPath()));
}
