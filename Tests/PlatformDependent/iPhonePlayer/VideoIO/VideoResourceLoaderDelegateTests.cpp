/*
 * Serves requests for parts of a clip inside a larger file and checks the bytes, the final state
 * and the return of the read buffers. A request reaches VideoResourceLoaderDelegate directly
 * through Serve or by way of MediaResourceLoader. The delegate reads chunks from the one provider
 * and answers with pieces that wrap pooled buffers. Open has to come first, as it gives the
 * provider its file. The base fixture empties the pool before each test, so buffer counts start at
 * zero.
 */
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>
#include "Platform/Media/MediaResourceLoader.h"
#include "Platform/Media/MediaResourceLoaderData.h"
#include "Platform/Media/MediaResourceLoaderRequest.h"
#include "PlatformDependent/iPhonePlayer/VideoDataFileProvider.h"
#include "PlatformDependent/iPhonePlayer/VideoResourceLoaderDelegate.h"
#include "Runtime/Threads/SimpleLock.h"
#include "Tests/PlatformDependent/iPhonePlayer/VideoIO/VideoIOTestSupport.h"

namespace
{
// An ignored offset shows at the first byte: PatternByte(4096) is 2, PatternByte(0) is 0.
constexpr uint64_t kClipOffset = 4096;

class VideoResourceLoading : public VideoReadBufferTest
{
protected:
    // A clipSize of 0 lets the clip reach to the end of the file.
    void Open(uint64_t fileSize, uint64_t clipSize = 0)
    {
        const std::string path = WritePatternFile("container.bin", fileSize);
        ASSERT_TRUE(m_Provider.Init(path.c_str(), kClipOffset, clipSize));
    }
    static std::shared_ptr<MediaResourceLoaderRequest> DataRequest(int64_t offset, int64_t length)
    {
        // Asks for data without content information; the offset counts from the start of the clip.
        return std::make_shared<MediaResourceLoaderRequest>("rorovozoze:///clips/container.bin", false, true, offset,
                                                            length);
    }
    void ExpectClipBytes(const std::vector<uint8_t>& bytes, uint64_t from)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(PatternByte(kClipOffset + from + i), bytes[i]) << i;
    }

    VideoDataFileProvider m_Provider;
    SimpleLock m_Lock;
    // Declared after the provider and the lock it is built on, so it is destroyed before them.
    VideoResourceLoaderDelegate m_Delegate{m_Provider, m_Lock};
};

TEST_F(VideoResourceLoading, ContentInformationDescribesTheRange)
{
    Open(100000, 5000);
    MediaResourceLoaderRequest request("rorovozoze:///clips/container.bin", true, false, 0, 0);
    ASSERT_TRUE(m_Delegate.Serve(request));
    const MediaResourceLoaderRequest::ContentInformation* information = request.GetContentInformationRequest();
    EXPECT_EQ("public.mpeg-4", information->contentType);
    // The clip's length, not the file's 100000 bytes.
    EXPECT_EQ(5000, information->contentLength);
    EXPECT_TRUE(information->byteRangeAccessSupported);
    EXPECT_EQ(MediaResourceLoaderRequest::kFinished, request.GetState());
}

// Through the asset's loader, as the player asks: a scheme of another kind is refused and fails.
TEST_F(VideoResourceLoading, OtherSchemesAreRefused)
{
    Open(100000);
    MediaResourceLoader loader;
    loader.SetDelegate(&m_Delegate);
    const auto other = std::make_shared<MediaResourceLoaderRequest>("file:///clips/container.bin", true, true, 0, 100);
    const auto ours = DataRequest(0, 100);
    loader.Load(other);
    loader.Load(ours);
    // Load doesn't wait for the answer, so the states can be read only after this.
    loader.WaitForRequests();
    EXPECT_EQ(MediaResourceLoaderRequest::kFailed, other->GetState());
    EXPECT_TRUE(other->GetResponses().empty());
    EXPECT_EQ("", other->GetContentInformationRequest()->contentType);
    EXPECT_EQ(MediaResourceLoaderRequest::kFinished, ours->GetState());
    ExpectClipBytes(ours->CopyResponseBytes(), 0);
    // The comparison of schemes respects case.
    EXPECT_FALSE(IsVideoResourceScheme("RoroVozoze"));
}

// Eight chunks per call at most; the player asks again for the rest.
TEST_F(VideoResourceLoading, ALargeRequestIsAnsweredEightChunksPerCall)
{
    Open(3 << 20);
    m_Delegate.SetReadChunkSize(262144);
    // Eight chunks of 262144 bytes make 2 MiB of the 10 MiB asked for. The file of 3 MiB is long
    // enough that the limit ends the call, not the end of the clip. The request counts as finished
    // all the same.
    const auto request = DataRequest(1000, 10 << 20);
    ASSERT_TRUE(m_Delegate.Serve(*request));
    EXPECT_EQ(MediaResourceLoaderRequest::kFinished, request->GetState());
    for (const auto& piece : request->GetResponses())
        EXPECT_EQ(262144u, piece->GetLength());
    EXPECT_EQ(8u, request->GetResponses().size());
    const std::vector<uint8_t> bytes = request->CopyResponseBytes();
    EXPECT_EQ(size_t(2) << 20, bytes.size());
    ExpectClipBytes(bytes, 1000);
    // The pieces wrap the pool's buffers; they go back when the player lets go of them.
    EXPECT_EQ(0, GetPooledVideoReadBufferCount());
    // The pieces own the buffers, so dropping them is what fills the pool.
    request->DropResponses();
    EXPECT_EQ(8u, GetPooledVideoReadBufferCountInClass(1));
}

TEST_F(VideoResourceLoading, BeforeTheChunkSizeIsKnownReadsAreFourMegabytesTwicePerCall)
{
    Open(12 << 20);
    const auto request = DataRequest(0, 10 << 20);
    ASSERT_TRUE(m_Delegate.Serve(*request));
    const auto pieces = request->GetResponses();
    // Two reads of 4 MiB answer 8 of the 10 MiB; the file of 12 MiB doesn't run out first.
    ASSERT_EQ(2u, pieces.size());
    EXPECT_EQ(4194304u, pieces[1]->GetLength());
}

// A read that comes back empty after earlier pieces fails the request, and every buffer it took,
// answered or not, is back in the pool.
TEST_F(VideoResourceLoading, AnEmptyReadFailsTheRequestAndReturnsItsBuffers)
{
    Open(kClipOffset + 300000);
    m_Delegate.SetReadChunkSize(131072);
    // The clip has 300000 bytes: two full chunks, one of 37856, and a fourth read that finds
    // nothing. That read has taken a buffer too, which makes four to give back.
    const auto request = DataRequest(0, 1 << 20);
    EXPECT_FALSE(m_Delegate.Serve(*request));
    EXPECT_EQ(MediaResourceLoaderRequest::kFailed, request->GetState());
    EXPECT_TRUE(request->GetResponses().empty());
    EXPECT_EQ(4, GetPooledVideoReadBufferCount());
    EXPECT_EQ(4u, GetPooledVideoReadBufferCountInClass(0));
}

// The end of the range ends the request at the last byte.
TEST_F(VideoResourceLoading, ARequestUpToTheEndFinishesWithTheLastPiece)
{
    Open(kClipOffset + 300000);
    m_Delegate.SetReadChunkSize(131072);
    // 200000 + 100000 is exactly the clip's length, and less than a chunk, so one piece answers it
    // and no empty read follows.
    const auto request = DataRequest(200000, 100000);
    ASSERT_TRUE(m_Delegate.Serve(*request));
    EXPECT_EQ(MediaResourceLoaderRequest::kFinished, request->GetState());
    ASSERT_EQ(1u, request->GetResponses().size());
    ExpectClipBytes(request->CopyResponseBytes(), 200000);
}

// Several requests at once share the provider's one file position under the loader's lock.
TEST_F(VideoResourceLoading, ThreadsConcurrentRequestsEachGetTheirOwnBytes)
{
    Open(2 << 20);
    // Each request of 150000 bytes needs two reads, which gives the threads a chance to
    // interleave. A seek by one thread between another's seek and read would bring bytes from the
    // wrong place.
    m_Delegate.SetReadChunkSize(131072);
    MediaResourceLoader loader;
    loader.SetDelegate(&m_Delegate);
    std::vector<std::shared_ptr<MediaResourceLoaderRequest>> requests;
    for (int i = 0; i < 8; ++i)
        requests.push_back(DataRequest(int64_t(i) * 200000 + 7, 150000));
    for (const auto& request : requests)
        loader.Load(request);
    loader.WaitForRequests();
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_EQ(MediaResourceLoaderRequest::kFinished, requests[i]->GetState());
        const std::vector<uint8_t> bytes = requests[i]->CopyResponseBytes();
        ASSERT_EQ(150000u, bytes.size());
        ExpectClipBytes(bytes, uint64_t(i) * 200000 + 7);
    }
    // Released on other threads than they were taken on.
    std::thread([&requests] { requests.clear(); }).join();
    // Eight requests with two pieces each. They were all held until the clear, so no buffer could
    // be reused and 16 come back.
    EXPECT_EQ(16, GetPooledVideoReadBufferCount());
}
} // namespace
