/*
 * Drives the async readback manager against a device that only records what it is asked to copy. A
 * request is validated first; if it passes, it reaches SubmitAsyncReadback and stays pending until
 * the manager's Update polls the device, which then reports it done. The tests follow that path
 * from rejected arguments through the submitted fields to callbacks and the end of a request's
 * life. They share one global manager, so the fixture cleans it up after each test.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include <vector>
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxAsyncReadbackRequest.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
// Copies start pending and finish at the next poll.
class ReadbackDevice : public RecordingGfxDevice
{
public:
    void SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request, int32_t) override
    {
        data->status = GfxAsyncReadbackData::kStatusPending;
        ++submitted;
        // Kept by value, so a test can inspect the fields after the call that sent them has
        // returned.
        lastRequest = request;
    }
    void WaitAsyncReadback(GfxAsyncReadbackData* data, bool, int32_t) override
    {
        if (finishOnPoll)
            data->status = GfxAsyncReadbackData::kStatusDone;
    }
    int32_t submitted = 0;
    bool finishOnPoll = true;
    GfxAsyncReadbackRequest lastRequest = {};
};
} // namespace

class AsyncGPUReadbackTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        // Set after the base SetUp, so that this device is the current one when the test body
        // runs.
        SetGfxDevice(&m_Readback);
    }
    void TearDown() override
    {
        // The manager outlives the fixture, so its requests are cleared while m_Readback still
        // exists.
        CleanupAsyncReadbackManager();
        RenderTargetTest::TearDown();
    }

    Texture2D& NewTexture(int32_t size, bool mips)
    {
        Object* object = Produce(Texture2D::GetStaticType(), Texture2D::GetStaticType(), 0, kMemTexture,
                                 kCreateObjectDefault);
        object->ResetFields();
        Texture2D& texture = static_cast<Texture2D&>(*object);
        EXPECT_TRUE(texture.InitTexture(size, size, kTexFormatRGBA32, mips ? kTextureCreateMipChain : 0u));
        return texture;
    }

    ReadbackDevice m_Readback;
};

TEST_F(AsyncGPUReadbackTest, InvalidArgumentsLogTheirMessageAndYieldAnInvalidRequest)
{
    Texture2D& single = NewTexture(64, false);
    Texture2D& mipped = NewTexture(64, true);
    struct Case
    {
        Texture* texture;
        int32_t mip, x, width, height;
        const char* error;
    };
    // The rows fail for different reasons: a texture without a mip chain has no mip 7; mip 3 of a
    // 64-texel texture is 64 >> 3 = 8 wide, too small for 16; a width of zero is refused; and so
    // is a null texture.
    const Case cases[] = {
        {&single, 7, 0, 1, 1, "AsyncGPUReadback - Invalid mipIndex: 7"},
        {&mipped, 3, 0, 16, 8,
         "AsyncGPUReadback - Out of bounds arguments - src offset:(0,0,0) dst dim:(16,8,1) src dim:(8,8,1)"},
        {&mipped, 0, 0, 0, 8, "AsyncGPUReadback - width, height and depth cannot be 0"},
        {nullptr, 0, 0, 1, 1, "AsyncGPUReadback - Texture is NULL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        const size_t logged = m_Log.Entries().size();
        // Each axis is passed as offset then extent: x and width, y = 0 and height, z = 0 and
        // depth = 1.
        const AsyncGPUReadbackRequest request = GetAsyncReadbackManager().RequestTexture(
            c.texture, c.mip, c.x, c.width, 0, c.height, 0, 1, kTexFormatRGBA32);
        EXPECT_EQ(nullptr, request.node);
        EXPECT_EQ(0, request.version);
        EXPECT_EQ(GfxAsyncReadbackData::kStatusFailed, request.GetStatus());
        // Exactly one message per bad request. This must stop the test on failure, because the
        // next line takes the last entry to be the new one.
        ASSERT_EQ(logged + 1, m_Log.Entries().size());
        EXPECT_EQ(c.error, m_Log.Entries().back().message);
    }
    EXPECT_EQ(0, m_Readback.submitted);
}

TEST_F(AsyncGPUReadbackTest, AFittingRequestIsSubmitted)
{
    Texture2D& mipped = NewTexture(64, true);
    const AsyncGPUReadbackRequest request =
        GetAsyncReadbackManager().RequestTexture(&mipped, 3, 0, 8, 0, 8, 0, 1, kTexFormatRGBA32);
    ASSERT_NE(nullptr, request.node);
    EXPECT_EQ(1, m_Readback.submitted);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusPending, request.GetStatus());
    // Mip 3 is 8 by 8 texels at 4 bytes each, so the result buffer holds 256 bytes.
    EXPECT_EQ(8u * 8u * 4u, request.GetBuffer()->GetSize());
}

TEST_F(AsyncGPUReadbackTest, CallbacksRunInRequestOrderAtALaterUpdate)
{
    Texture2D& texture = NewTexture(16, false);
    std::vector<int> order;
    AsyncReadbackManager& manager = GetAsyncReadbackManager();
    const AsyncGPUReadbackRequest first = manager.RequestTexture(&texture, 0, 0, 4, 0, 4, 0, 1, kTexFormatRGBA32);
    const AsyncGPUReadbackRequest second = manager.RequestTexture(&texture, 0, 0, 8, 0, 8, 0, 1, kTexFormatRGBA32);
    // The callbacks are attached in reverse, so the order 1, 2 can only come from the order of the
    // requests.
    manager.SetCallback(second.node, [&](const AsyncGPUReadbackRequest&) { order.push_back(2); });
    manager.SetCallback(first.node, [&](const AsyncGPUReadbackRequest&) { order.push_back(1); });
    EXPECT_TRUE(order.empty());
    manager.Update();
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    EXPECT_EQ(GfxAsyncReadbackData::kStatusDone, first.GetStatus());
    // A finished request stays readable until the next Update. That one retires it, so the handle
    // turns invalid and the callbacks do not run a second time.
    manager.Update();
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST_F(AsyncGPUReadbackTest, ACallbackAttachedAfterTheCopyFinishedRunsAtOnce)
{
    Texture2D& texture = NewTexture(16, false);
    AsyncReadbackManager& manager = GetAsyncReadbackManager();
    const AsyncGPUReadbackRequest request = manager.RequestTexture(&texture, 0, 0, 4, 0, 4, 0, 1, kTexFormatRGBA32);
    manager.Update();
    int calls = 0;
    // The copy is done but the request has not been retired yet, so SetCallback calls straight
    // away instead of waiting for an Update.
    manager.SetCallback(request.node, [&](const AsyncGPUReadbackRequest&) { ++calls; });
    EXPECT_EQ(1, calls);
}

TEST_F(AsyncGPUReadbackTest, BufferOfSizeZeroIsOutOfBounds)
{
    GfxBufferDesc desc;
    desc.bufferID = 5;
    GfxBuffer buffer(desc);
    // The source size in the message comes from the count and stride passed here, 4 * 4 = 16; the
    // last two arguments are the size and the offset to read.
    const AsyncGPUReadbackRequest request = GetAsyncReadbackManager().RequestBuffer(&buffer, 4, 4, 0, 0);
    EXPECT_EQ(nullptr, request.node);
    EXPECT_EQ(1u, CountLogged("AsyncGPUReadback - Out of bounds arguments - src offset:0 dst size:0 src size:16"));
}

TEST_F(AsyncGPUReadbackTest, ABufferRequestNamesTheBufferByItsComputeBufferID)
{
    // Devices look compute buffers up by this id; an address cut to 31 bits names nothing.
    struct Case
    {
        uint32_t id;
        bool submitted;
    };
    // The second id has its top bit set: cut to 31 bits it would become 0x7FFFFFF0 and no longer
    // match. An id of 0 is refused before the device is called.
    const Case cases[] = {{0x12345u, true}, {0xFFFFFFF0u, true}, {0, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        GfxBufferDesc desc;
        desc.size = 64;
        desc.target = 0x10;
        desc.bufferID = c.id;
        GfxBuffer buffer(desc);
        const int32_t before = m_Readback.submitted;
        // Taken before the call, because the device's counter and the log carry over from one case
        // to the next.
        const size_t invalid = CountLogged("AsyncGPUReadback - ComputeBufferID is invalid");
        const AsyncGPUReadbackRequest request = GetAsyncReadbackManager().RequestBuffer(&buffer, 16, 4, 24, 8);
        ASSERT_EQ(c.submitted, request.node != nullptr);
        if (!c.submitted)
        {
            EXPECT_EQ(before, m_Readback.submitted);
            EXPECT_EQ(invalid + 1, CountLogged("AsyncGPUReadback - ComputeBufferID is invalid"));
            continue;
        }
        ASSERT_EQ(before + 1, m_Readback.submitted);
        const GfxAsyncReadbackRequest& sent = m_Readback.lastRequest;
        EXPECT_EQ(c.id, sent.resourceID);
        // The device is given the request's own buffer as its target, so the result lands where
        // the caller reads it.
        EXPECT_EQ(request.GetBuffer()->GetData(), sent.output);
        EXPECT_EQ(0, sent.format);
        EXPECT_EQ(0, sent.kind);
        // A buffer read is sent as a single row: the byte offset 8 becomes x and the size 24
        // becomes the width, with height and depth 1.
        EXPECT_EQ(8, sent.x);
        EXPECT_EQ(24, sent.width);
        EXPECT_EQ(1, sent.height);
        EXPECT_EQ(1, sent.depth);
    }
}
