/*
 * Checks when command buffers complete, what runs at that moment and what is released.
 * MetalCompletionTest runs its cases twice: once with the device completing buffers on its own
 * timeline, and once in manual mode, where a committed buffer waits for the test to call
 * CompleteNextCommandBuffer. Two further tests cover a wait ended from another thread and the
 * reuse of heap space.
 */
#include "Tests/Platform/Metal/MetalTestFixture.h"

#include <atomic>
#include <thread>

namespace
{
class MetalCompletionTest : public MetalTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        MetalTest::SetUp();
        m_Settings.manualCompletion = GetParam();
    }

    // Completes the buffer the way the mode does: the test in manual mode, the timeline otherwise.
    void Complete(MTLCommandBuffer& commandBuffer)
    {
        if (GetParam())
        {
            EXPECT_TRUE(Device().CompleteNextCommandBuffer());
        }
        commandBuffer.waitUntilCompleted();
    }
};

TEST_P(MetalCompletionTest, HandlersRunOnceWhenTheBufferCompletes)
{
    auto queue = Device().newCommandQueue();
    auto commandBuffer = queue->commandBuffer();
    std::atomic<int> scheduled{0}, completed{0};
    // In timeline mode the completed handler runs on another thread, hence the atomics;
    // handlerThread is read only after Complete returns.
    std::atomic<uint32_t> statusInHandler{0};
    std::thread::id handlerThread;
    commandBuffer->addScheduledHandler([&](MTLCommandBuffer&) { ++scheduled; });
    commandBuffer->addCompletedHandler([&](MTLCommandBuffer& cb) {
        statusInHandler = cb.status();
        handlerThread = std::this_thread::get_id();
        ++completed;
    });
    EXPECT_EQ(MTLCommandBufferStatusNotEnqueued, commandBuffer->status());
    commandBuffer->commit();
    // The held state can be checked only in manual mode; on the timeline the buffer may complete
    // at any moment after commit.
    if (GetParam())
    {
        EXPECT_EQ(0, completed.load());
        EXPECT_EQ(MTLCommandBufferStatusScheduled, commandBuffer->status());
        EXPECT_EQ(1u, Device().GetPendingCommandBufferCount());
    }
    Complete(*commandBuffer);
    EXPECT_EQ(1, scheduled.load());
    EXPECT_EQ(1, completed.load());
    EXPECT_EQ(MTLCommandBufferStatusCompleted, statusInHandler.load());
    EXPECT_EQ(MTLCommandBufferStatusCompleted, commandBuffer->status());
    // Manual completion runs the handler on the calling thread, the timeline on a different one.
    EXPECT_EQ(GetParam(), handlerThread == std::this_thread::get_id());
    // Nothing is left to complete, and a second wait doesn't run the handlers again.
    EXPECT_FALSE(Device().CompleteNextCommandBuffer());
    commandBuffer->waitUntilCompleted();
    EXPECT_EQ(1, completed.load());
}

TEST_P(MetalCompletionTest, BuffersRunInTheOrderTheyWereEnqueued)
{
    auto queue = Device().newCommandQueue();
    auto first = queue->commandBuffer();
    auto second = queue->commandBuffer();
    std::vector<int> order;
    std::mutex mutex;
    first->addCompletedHandler([&](MTLCommandBuffer&) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(1);
    });
    second->addCompletedHandler([&](MTLCommandBuffer&) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(2);
    });
    // Takes the first place in the queue without committing, so the second, though committed, is
    // held back and not yet counted as pending.
    first->enqueue();
    second->commit();
    // The second waits for the first, enqueued earlier, to be committed.
    EXPECT_EQ(MTLCommandBufferStatusCommitted, second->status());
    EXPECT_EQ(0u, Device().GetPendingCommandBufferCount());
    first->commit();
    if (GetParam())
        Device().CompleteAllCommandBuffers();
    second->waitUntilCompleted();
    first->waitUntilCompleted();
    EXPECT_EQ((std::vector<int>{1, 2}), order);
}

TEST_P(MetalCompletionTest, UsedObjectsLiveUntilCompletion)
{
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    // Watches the texture without owning it: after the inner block the command buffer's references
    // are what keep it alive.
    std::weak_ptr<MTLTexture> watched;
    {
        auto texture = NewTexture(MTLPixelFormatRGBA8Unorm, 2, 2);
        auto buffer = Device().newBufferWithLength(16, 0);
        watched = texture;
        auto blit = commandBuffer->blitCommandEncoder();
        blit->copyFromTextureToBuffer(texture, 0, 0, MTLOrigin{}, MTLSize{2, 2, 1}, buffer, 0, 8, 0);
        blit->endEncoding();
    }
    commandBuffer->commit();
    // Checked only in manual mode, since the timeline may have completed the buffer already.
    if (GetParam())
    {
        EXPECT_FALSE(watched.expired());
    }
    Complete(*commandBuffer);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(0u, commandBuffer->GetRetainedCount());
}

INSTANTIATE_TEST_SUITE_P(Modes, MetalCompletionTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Manual" : "Timeline"; });

TEST_F(MetalTest, WaitingForAHeldBufferReturnsWhenAnotherThreadCompletesIt)
{
    m_Settings.manualCompletion = true;
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    commandBuffer->commit();
    std::thread gpu([this] {
        // Retries until there was a buffer to complete; the wait below must return whether it
        // starts before or after that.
        while (!Device().CompleteNextCommandBuffer())
            std::this_thread::yield();
    });
    commandBuffer->waitUntilCompleted();
    gpu.join();
    EXPECT_EQ(MTLCommandBufferStatusCompleted, commandBuffer->status());
}

TEST_F(MetalTest, HeapSpaceIsReusedAfterItsResourceGoes)
{
    MTLHeapDescriptor descriptor;
    descriptor.size = 1024;
    descriptor.storageMode = MTLStorageModeShared;
    auto heap = Device().newHeapWithDescriptor(descriptor);
    ASSERT_TRUE(heap);
    auto a = heap->newBufferWithLength(512, 0);
    auto b = heap->newBufferWithLength(300, 0);
    ASSERT_TRUE(a && b);
    // 512 + 300 = 812 bytes are taken, so the 212 left can't hold another 300.
    EXPECT_EQ(nullptr, heap->newBufferWithLength(300, 0));
    EXPECT_EQ(812u, heap->usedSize());
    a.reset();
    // Releasing the first buffer gives back its 512 bytes in one piece, which is where the 400 can
    // go.
    EXPECT_EQ(512u, heap->maxAvailableSizeWithAlignment(256));
    EXPECT_TRUE(heap->newBufferWithLength(400, 0));
}
} // namespace
