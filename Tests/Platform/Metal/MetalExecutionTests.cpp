/*
 * Runs recorded passes and blits on the device and checks the bytes they leave behind. The tests
 * share one path: describe a pass or open a blit encoder, end it, commit, let the buffer complete,
 * then read texture or buffer memory. Recording alone changes no texel, so results are read after
 * the wait, or after CompleteNextCommandBuffer in the manual test. The cases cover clears,
 * multisample resolve, copies, mip generation and copies that don't fit.
 */
#include "Tests/Platform/Metal/MetalTestFixture.h"

#include <cstring>

namespace
{
class MetalExecutionTest : public MetalTest
{
protected:
    // An empty pass is enough, because the load action does the clearing. The wait needs a device
    // that completes buffers by itself; with manualCompletion set it would not return.
    void ClearAndWait(const std::shared_ptr<MTLTexture>& texture, MTLClearColor color)
    {
        MTLRenderPassDescriptor pass;
        pass.colorAttachments[0]->texture = texture;
        pass.colorAttachments[0]->loadAction = MTLLoadActionClear;
        pass.colorAttachments[0]->storeAction = MTLStoreActionStore;
        pass.colorAttachments[0]->clearColor = color;
        auto commandBuffer = Device().newCommandQueue()->commandBuffer();
        commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
        commandBuffer->commit();
        commandBuffer->waitUntilCompleted();
    }
};

TEST_F(MetalExecutionTest, ClearThenGetBytesGivesTheColourInEachLayout)
{
    struct Case
    {
        MTLPixelFormat format;
        uint8_t expected[4];
    };
    // 0.25 * 255 = 63.75 is stored as 64. In sRGB 0.25 encodes to about 0.537, which gives 137,
    // while alpha stays linear. BGRA swaps red and blue in memory, and the last two RG8 entries
    // aren't compared.
    const Case cases[] = {
        {MTLPixelFormatRGBA8Unorm, {255, 64, 0, 255}},
        {MTLPixelFormatBGRA8Unorm, {0, 64, 255, 255}},
        // The clear colour is linear; the sRGB texture stores it encoded.
        {MTLPixelFormatRGBA8Unorm_sRGB, {255, 137, 0, 255}},
        {MTLPixelFormatRG8Unorm, {255, 64, 0, 0}},
    };
    for (const Case& c : cases)
    {
        auto texture = NewTexture(c.format, 3, 2);
        ClearAndWait(texture, MTLClearColor{1.0, 0.25, 0.0, 1.0});
        const uint32_t bpp = c.format == MTLPixelFormatRG8Unorm ? 2 : 4;
        // The fill of 7 matches no expected channel, so a texel that getBytes missed would fail.
        std::vector<uint8_t> bytes(3 * 2 * bpp, 7);
        texture->getBytes(bytes.data(), 3 * bpp, MTLRegionMake2D(0, 0, 3, 2), 0);
        for (uint32_t pixel = 0; pixel < 6; ++pixel)
            for (uint32_t channel = 0; channel < bpp; ++channel)
                EXPECT_EQ(c.expected[channel], bytes[pixel * bpp + channel]) << "format " << c.format << " pixel " << pixel;
    }
}

TEST_F(MetalExecutionTest, ClearRunsWhenTheCommandBufferRunsNotWhenRecorded)
{
    m_Settings.manualCompletion = true;
    auto texture = NewTexture(MTLPixelFormatR32Float, 2, 2);
    MTLRenderPassDescriptor pass;
    pass.colorAttachments[0]->texture = texture;
    pass.colorAttachments[0]->loadAction = MTLLoadActionClear;
    pass.colorAttachments[0]->clearColor = MTLClearColor{0.25, 0, 0, 1};
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    commandBuffer->commit();
    // Starts at 1 so that the 0 read before completion is known to come from the texture.
    float values[4] = {1, 1, 1, 1};
    texture->getBytes(values, 8, MTLRegionMake2D(0, 0, 2, 2), 0);
    EXPECT_EQ(0.0f, values[0]);
    // Runs the held buffer, and only now does the clear reach the texture.
    ASSERT_TRUE(Device().CompleteNextCommandBuffer());
    texture->getBytes(values, 8, MTLRegionMake2D(0, 0, 2, 2), 0);
    for (float value : values)
        EXPECT_EQ(0.25f, value);
}

TEST_F(MetalExecutionTest, DepthAndStencilClearsOfOneTextureKeepEachOther)
{
    auto texture = NewTexture(MTLPixelFormatDepth32Float_Stencil8, 2, 1);
    MTLRenderPassDescriptor pass;
    pass.depthAttachment->texture = texture;
    pass.depthAttachment->loadAction = MTLLoadActionClear;
    pass.depthAttachment->clearDepth = 0.5;
    pass.stencilAttachment->texture = texture;
    pass.stencilAttachment->loadAction = MTLLoadActionClear;
    pass.stencilAttachment->clearStencil = 7;
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    commandBuffer->renderCommandEncoderWithDescriptor(pass)->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    // Each pixel takes 8 bytes here: a float depth, then the stencil in byte 4.
    const uint8_t* memory = texture->LevelMemory(0, 0);
    for (int pixel = 0; pixel < 2; ++pixel)
    {
        float depth;
        std::memcpy(&depth, memory + 8 * pixel, 4);
        EXPECT_EQ(0.5f, depth);
        EXPECT_EQ(7, memory[8 * pixel + 4]);
    }
}

TEST_F(MetalExecutionTest, MultisampleResolveAtPassEndAveragesTheSamples)
{
    auto msaa = NewTexture(MTLPixelFormatRGBA8Unorm, 2, 2, 1, 4);
    auto target = NewTexture(MTLPixelFormatRGBA8Unorm, 2, 2);
    ASSERT_TRUE(msaa && target);
    // Samples of pixel 0 hold 0, 100, 200, 100 in red: the resolve gives 100.
    uint8_t* samples = msaa->LevelMemory(0, 0);
    // The samples of one pixel lie side by side at 4 bytes each, so the red of sample s is at 4 *
    // s.
    const uint8_t reds[4] = {0, 100, 200, 100};
    for (int s = 0; s < 4; ++s)
        samples[4 * s] = reds[s];
    MTLRenderPassDescriptor pass;
    pass.colorAttachments[0]->texture = msaa;
    // Loading keeps the samples written above; a clear would wipe them before the resolve.
    pass.colorAttachments[0]->loadAction = MTLLoadActionLoad;
    pass.colorAttachments[0]->storeAction = MTLStoreActionUnknown;
    pass.colorAttachments[0]->resolveTexture = target;
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
    // Decided at the end of the pass, as with deferred store actions.
    encoder->setColorStoreAction(MTLStoreActionMultisampleResolve, 0);
    encoder->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    uint8_t texels[16];
    target->getBytes(texels, 8, MTLRegionMake2D(0, 0, 2, 2), 0);
    EXPECT_EQ(100, texels[0]);
    EXPECT_EQ(0, texels[4]);
}

TEST_F(MetalExecutionTest, BlitCopiesMoveTheExpectedTexels)
{
    // Byte values equal their offsets, so with 16-byte rows texel (x, y) starts with 16 * y + 4 *
    // x, which tells where a copied texel came from.
    auto upload = Device().newBufferWithLength(64, 0);
    uint8_t* bytes = static_cast<uint8_t*>(upload->contents());
    for (int i = 0; i < 64; ++i)
        bytes[i] = uint8_t(i);
    auto source = NewTexture(MTLPixelFormatRGBA8Unorm, 4, 4, 1, 1, MTLStorageModePrivate);
    auto target = NewTexture(MTLPixelFormatRGBA8Unorm, 4, 4);
    auto readback = Device().newBufferWithLength(32, 0);
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    // Rows of 16 bytes: the 2 x 2 block of the buffer at (1, 1) lands at (2, 0) of the target.
    blit->copyFromBufferToTexture(upload, 0, 16, 64, MTLSize{4, 4, 1}, source, 0, 0, MTLOrigin{});
    // Relies on the copy above having filled the private source, as the blits of an encoder take
    // effect in order.
    blit->copyFromTexture(source, 0, 0, MTLOrigin{1, 1, 0}, MTLSize{2, 2, 1}, target, 0, 0, MTLOrigin{2, 0, 0});
    // The two rows go to bytes 8 and 16 of the buffer, so the red values found there are 20 and
    // 36.
    blit->copyFromTextureToBuffer(target, 0, 0, MTLOrigin{2, 0, 0}, MTLSize{2, 2, 1}, readback, 8, 8, 0);
    // Copies within one buffer: bytes 8 to 11, just written, also go to 0.
    blit->copyFromBuffer(readback, 8, readback, 0, 4);
    blit->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    uint8_t texels[64];
    target->getBytes(texels, 16, MTLRegionMake2D(0, 0, 4, 4), 0);
    EXPECT_EQ(20, texels[8]);  // (2, 0) <- (1, 1): byte 16 + 4
    EXPECT_EQ(24, texels[12]); // (3, 0) <- (2, 1)
    EXPECT_EQ(36, texels[24]); // (2, 1) <- (1, 2)
    EXPECT_EQ(0, texels[0]);
    const uint8_t* back = static_cast<const uint8_t*>(readback->contents());
    EXPECT_EQ(20, back[8]);
    EXPECT_EQ(36, back[16]);
    EXPECT_EQ(20, back[0]);
}

TEST_F(MetalExecutionTest, MipGenerationBoxFiltersEachLevel)
{
    auto texture = NewTexture(MTLPixelFormatR8Unorm, 4, 4, 3);
    uint8_t level0[16];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            level0[y * 4 + x] = uint8_t(8 * (x + 4 * y));
    texture->replaceRegion(MTLRegionMake2D(0, 0, 4, 4), 0, level0, 4);
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(texture);
    blit->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    uint8_t level1[4], level2[1];
    texture->getBytes(level1, 2, MTLRegionMake2D(0, 0, 2, 2), 1);
    texture->getBytes(level2, 1, MTLRegionMake2D(0, 0, 1, 1), 2);
    // Level 0 holds 8 * x + 32 * y. The block for (1, 1) is 80, 88, 112 and 120, whose mean is 100
    // = 16 + 64 + 20. Level 2 averages 20, 36, 84 and 100 to 60.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(16 * i + 64 * j + 20, level1[j * 2 + i]) << i << "," << j;
    EXPECT_EQ(60, level2[0]);
}

TEST_F(MetalExecutionTest, CopiesOutsideTheirResourcesAreRefusedAndChangeNothing)
{
    auto small = Device().newBufferWithLength(16, 0);
    auto large = Device().newBufferWithLength(64, 0);
    std::memset(small->contents(), 0x11, 16);
    auto texture = NewTexture(MTLPixelFormatRGBA8Unorm, 2, 2);
    auto commandBuffer = Device().newCommandQueue()->commandBuffer();
    auto blit = commandBuffer->blitCommandEncoder();
    // Writes 16 bytes at 8 into a 16-byte buffer, ending at 24.
    blit->copyFromBuffer(large, 0, small, 8, 16);
    // Two texels from x = 1 pass the right edge of a texture 2 wide.
    blit->copyFromBufferToTexture(small, 0, 8, 16, MTLSize{2, 2, 1}, texture, 0, 0, MTLOrigin{1, 0, 0});
    // Two rows of 8 bytes from offset 4 end at 20, past the buffer's 16.
    blit->copyFromTextureToBuffer(texture, 0, 0, MTLOrigin{}, MTLSize{2, 2, 1}, small, 4, 8, 0);
    blit->endEncoding();
    commandBuffer->commit();
    commandBuffer->waitUntilCompleted();
    // One message per refused copy; the fill of 0x11 shows that none wrote a part of its range
    // first.
    EXPECT_EQ(3u, TakeMessages().size());
    const uint8_t* bytes = static_cast<const uint8_t*>(small->contents());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0x11, bytes[i]);
}
} // namespace
