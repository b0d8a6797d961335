/*
 * Builds blit programs, draws with them into small render targets and compares the pixels read
 * back. The blit is given a texture id, not a GL name, and finds the texture through the global id
 * map, where MakeTexture registers the fixture's record. That map outlives each test, so tear-down
 * has to take the entry out again.
 */
#include <cstdlib>
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GLESTexture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestSupport.h"
#include "Tests/Runtime/GfxDevice/opengles/GLSLProgramTestSupport.h"

namespace
{
const TextureID kTextureID(5);

class BlitProgramGLESTest : public GLESTestBase
{
protected:
    void SetUp() override
    {
        InitApi(3);
        device.reset(new TestProgramDevice(api));
    }
    void TearDown() override
    {
        // The program is released while the API can still delete it. The map was given the address
        // of record, so its entry is cleared before the fixture goes away.
        blit.Release(api);
        GetTextureIdMap().UpdateResource(kTextureID, nullptr);
        if (record.name != 0)
            api.DeleteGLTexture(record.name);
        // The device was built on the API, so it goes before the base class tears that down.
        device.reset();
        GLESTestBase::TearDown();
    }
    // A 2x2 texture whose texel (1, 0) is the given colour; the others are black.
    void MakeTexture(const uint8_t texel[4])
    {
        uint8_t pixels[16] = {0};
        std::memcpy(pixels + 4, texel, 4);
        record.name = api.CreateGLTexture(kFormatRGBA8_UNorm, GL_TEXTURE_2D, 1, 1, 2, 2, 1);
        api.BindTextureToUnit(0, record.name, GL_TEXTURE_2D);
        api.gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // One texel is stretched over the whole target, and linear filtering would mix its black
        // neighbours into the edges.
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        api.gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        record.width = record.height = 2;
        GetTextureIdMap().UpdateResource(kTextureID, &record);
    }

    std::unique_ptr<TestProgramDevice> device;
    BlitProgramGLES blit;
    GLESTexture record;
};

TEST_F(BlitProgramGLESTest, StagesThatDoNotCompileMakeCreateAnswerFalse)
{
    // A desktop version line, which the ES compiler refuses.
    Caps().level = 5;
    CapturedOutput captured;
    EXPECT_FALSE(blit.Create(*device, BlitProgramGLES::kAlphaOpaque, false));
    // A failed Create must leave no half-built program behind.
    EXPECT_EQ(0u, blit.GetProgram());
    EXPECT_FALSE(captured.console.empty()) << "the compile log is printed";
}

TEST_F(BlitProgramGLESTest, RectangleOfTheTextureFillsTheDestination)
{
    struct Case
    {
        int alphaMode;
        bool convertToSRGB;
        uint8_t texel[4];
        // Opaque mode turns alpha 128 into 255. The second case keeps alpha at 128 although red
        // 128 becomes 188, so the conversion must leave alpha alone; 0 and 255 are the same in
        // both encodings.
        uint8_t expected[4];
    };
    // Linear 128/255 is sRGB 188.
    const Case cases[] = {
        {BlitProgramGLES::kAlphaOpaque, false, {255, 0, 64, 128}, {255, 0, 64, 255}},
        {BlitProgramGLES::kAlphaKeep, true, {128, 0, 255, 128}, {188, 0, 255, 128}},
    };
    for (const Case& c : cases)
    {
        // On the first pass nothing has been created yet, so Release has to accept an empty
        // program.
        blit.Release(api);
        if (record.name != 0)
            api.DeleteGLTexture(record.name);
        MakeTexture(c.texel);
        ASSERT_TRUE(blit.Create(*device, c.alphaMode, c.convertToSRGB));
        RenderTargetGLES target(api, 4, 4);
        ASSERT_TRUE(target.IsComplete());
        GfxRectInt destination;
        destination.width = 4;
        destination.height = 4;
        // The source is the single texel at (1, 0) of a 2x2 texture, so all 16 pixels must show
        // its colour. A wrong offset or scale would bring in black.
        blit.BlitRect(*device, 2, 2, kTextureID, 1, 0, 1, 1, destination);
        const std::vector<uint8_t> pixels = target.Read();
        // One step of difference is allowed for rounding in the shader and in the conversion to
        // eight bits.
        for (size_t p = 0; p < pixels.size(); p += 4)
            for (int k = 0; k < 4; ++k)
                ASSERT_LE(std::abs(int(pixels[p + k]) - int(c.expected[k])), 1)
                    << "pixel " << p / 4 << " channel " << k << " alpha mode " << c.alphaMode;
    }
}

TEST_F(BlitProgramGLESTest, TextureIdOutOfRangeIsReportedAndDrawsNothing)
{
    ASSERT_TRUE(blit.Create(*device, BlitProgramGLES::kAlphaOpaque, false));
    RenderTargetGLES target(api, 2, 2);
    CapturedOutput captured;
    GLCallCounter counter(api);
    // 0x100000 is 1048576, the first id past the maximum of 1048575, so this tests the exact edge
    // of the range.
    blit.Blit(*device, TextureID(0x100000));
    EXPECT_EQ(1, captured.CountMessages("Resource ID out of range in GetResource: 1048576 (max is 1048575)"));
    // Only the draw is ruled out; other GL calls made before the lookup fails would not break this
    // test.
    EXPECT_EQ(0, counter.Count(glcount::k_glDrawElements));
}
} // namespace
