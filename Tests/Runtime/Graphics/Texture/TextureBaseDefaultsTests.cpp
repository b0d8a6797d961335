/*
 * Pins down what the texture base class does by itself: its default answers, the sampler settings
 * it sends, the reupload after a change of the master limit, and the end of a streamed upload. A
 * minimal subclass stands in where the base behaviour is wanted, while the reupload test uses real
 * 2D textures because it needs pixel data. Results are read from the fixture's recording device
 * and log.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
// A texture class that answers only what every class must; the rest is the base's.
class PlainTexture : public Texture
{
public:
    // The mip count is a base member and is set directly, so a test can claim any count without
    // pixel data behind it.
    PlainTexture(int32_t width, int32_t height, int32_t mipCount)
        : Texture(kMemTexture, kCreateObjectFromNonMainThread), m_Width(width), m_Height(height)
    {
        m_MipCount = mipCount;
    }
    // Not a registered object: nothing else gives its id back.
    ~PlainTexture() override { Texture::MainThreadCleanup(); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetDimension() const override { return kTexDim2D; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(const ImageReference&, ImageBlitMode, bool, int32_t) const override { return false; }

private:
    int32_t m_Width;
    int32_t m_Height;
};

TEST_F(TextureTest, AClassWithoutOverridesGetsTheBaseAnswers)
{
    PlainTexture texture(100, 64, 1);
    // No power-of-two rounding happens here: the width of 100 comes back unchanged.
    EXPECT_EQ(100, texture.GetGLWidth());
    EXPECT_EQ(64, texture.GetGLHeight());
    EXPECT_EQ(1, texture.CountMipmaps());
    EXPECT_FALSE(texture.HasMipMap());
    EXPECT_EQ(kTexCompareKeepDeviceState, texture.GetShadowSamplingMode());
    EXPECT_FALSE(texture.IsDepthTexture());
    EXPECT_FALSE(texture.SupportsNonPowerOfTwoUse());
    EXPECT_TRUE(texture.HasDataForReupload());
    EXPECT_TRUE(texture.IsReadable());
    AsyncTextureUploadRequest request;
    EXPECT_FALSE(texture.FillAsyncUploadRequest(request));
    // A refused request must also leave the structure as it was constructed.
    EXPECT_TRUE(request.path.empty());
    EXPECT_EQ(0u, request.dataSize);
    // Nothing streamed: nothing to wait for and nothing to report.
    EXPECT_FALSE(texture.CompleteStreamedUpload());
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(TextureTest, BaseSettingsFollowTheMipsAndThePowerOfTwoSize)
{
    // The fixture grants full support with 2. At 1 the expected wrap mode depends on whether both
    // sides are powers of two.
    GetGraphicsCapsForUpdate().npotSupport = 1;
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t mipCount;
        int32_t filter;
        int32_t wrap;
    };
    // Every case asks for trilinear and repeat, and the last two columns are what must reach the
    // device. One level lowers trilinear to bilinear; a side of 100 turns repeat into clamp,
    // whichever side it is.
    const Case cases[] = {
        {100, 64, 1, kTexFilterBilinear, kTexWrapClamp},
        {128, 64, 1, kTexFilterBilinear, kTexWrapRepeat},
        {128, 64, 8, kTexFilterTrilinear, kTexWrapRepeat},
        {64, 100, 7, kTexFilterTrilinear, kTexWrapClamp},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " mips " << c.mipCount);
        PlainTexture texture(c.width, c.height, c.mipCount);
        GLTextureSettings& settings = texture.GetSettingsForUpdate();
        settings.m_FilterMode = kTexFilterTrilinear;
        settings.m_WrapU = settings.m_WrapV = settings.m_WrapW = kTexWrapRepeat;
        texture.ApplySettings();
        // at() throws when no settings were sent for this texture, so a missing call fails the
        // test instead of comparing default values.
        const GfxSamplerSettings& sent = m_Device.samplers.at(texture.GetTextureID());
        EXPECT_EQ(c.filter, sent.filter);
        EXPECT_EQ(c.wrap, sent.wrapU);
        EXPECT_EQ(c.wrap, sent.wrapV);
        EXPECT_EQ(c.mipCount > 1 ? 1 : 0, sent.hasMipMaps);
        EXPECT_EQ(kTexCompareKeepDeviceState, sent.compareMode);
    }
}

TEST_F(TextureTest, ANewMasterLimitReuploadsOnlyTexturesWithMipsAndData)
{
    Texture2D& mipped = NewTexture();
    ASSERT_TRUE(mipped.InitTexture(64, 64, kTexFormatRGBA32, kTextureCreateMipChain));
    mipped.Apply(true, false);
    Texture2D& single = NewTexture();
    ASSERT_TRUE(single.InitTexture(64, 64, kTexFormatRGBA32, 0));
    single.Apply(false, false);
    ASSERT_EQ(2u, m_Device.uploads.size());

    // The first call asks for the reupload and the second puts the limit back without one, so just
    // one upload is added to the two above. The limit is set through a static method and would
    // otherwise outlast this test.
    Texture::SetMasterTextureLimit(1, true);
    Texture::SetMasterTextureLimit(0, false);
    ASSERT_EQ(3u, m_Device.uploads.size());
    const TextureRecordingDevice::Upload& again = m_Device.uploads[2];
    EXPECT_EQ(mipped.GetTextureID(), again.texture);
    // Limit 1 skips the largest level: 64x64 with 7 levels is sent as 32x32 with 6.
    EXPECT_EQ(32, again.width);
    EXPECT_EQ(mipped.CountMipmaps() - 1, again.mipCount);
}

TEST_F(TextureTest, AStreamedTextureWithoutAQueuedReadReportsThatItHasNoData)
{
    PlainTexture texture(16, 16, 1);
    // A path alone marks the texture as streamed. With an empty path the same call also returns
    // false, but logs nothing.
    texture.GetStreamDataForUpdate().path = "textures.resS";
    EXPECT_FALSE(texture.CompleteStreamedUpload());
    EXPECT_EQ(1u, CountLogged("No texture data available. Please mark the texture readable or don't instantiate it."));
}
} // namespace
