/*
 * Checks how the choice of software decoding follows what the device can sample. The test walks
 * through three sources of the answer in order: no format table yet, a table whose sample bits are
 * cleared one by one, and a callback from the back end. Each step builds on the capabilities left
 * by the one before.
 */
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

TEST_F(TextureTest, SoftwareDecodingAsksTheDeviceFormatTable)
{
    // Before a back end has described its formats, every format counts as sampled.
    EXPECT_EQ(kTexFormatRGBAHalf, GetDecompressedTextureFormat(kTexFormatBC6H));
    EXPECT_FALSE(NeedsSoftwareDecompression(kTexFormatETC_RGB4, false));

    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.formatTableReady = true;
    // The fixture gave every format the sample bit, so making the table count changes nothing yet.
    EXPECT_EQ(kTexFormatRGBAHalf, GetDecompressedTextureFormat(kTexFormatBC6H));
    // BC6H decodes to half floats only while those can be sampled; without the bit the result
    // falls back to RGBA32.
    caps.formatUsage[kFormatRGBA16_SFloat] &= ~(1u << GraphicsCaps::kFormatUsageSample);
    EXPECT_EQ(kTexFormatRGBA32, GetDecompressedTextureFormat(kTexFormatBC6H));
    const GraphicsFormat etc = GetGraphicsFormatFromTextureFormat(kTexFormatETC_RGB4, false);
    caps.formatUsage[etc] &= ~(1u << GraphicsCaps::kFormatUsageSample);
    EXPECT_TRUE(NeedsSoftwareDecompression(kTexFormatETC_RGB4, false));

    // A back end's own answer wins over the table.
    caps.isFormatSupported = [](GraphicsFormat format, int32_t, bool) { return format == kFormatRGBA16_SFloat; };
    EXPECT_EQ(kTexFormatRGBAHalf, GetDecompressedTextureFormat(kTexFormatBC6H));
    caps.isFormatSupported = nullptr;
}
