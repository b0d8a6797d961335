/*
 * Encodes small textures to PNG and JPEG and loads encoded bytes back, checking size, format,
 * pixels and uploads. Input files are mostly made by the encoders themselves; broken ones are cut
 * short or built by hand. Loading replaces the size and format the texture had, so the load tests
 * start from a layout unlike the expected one. The recorded uploads are shared by the whole test,
 * and loops clear them before the load they measure.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Texture/ImageConversion.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
// A texture of the size and format whose stored pixel bytes count up from the first.
Texture2D& MakeCountingTexture(Texture2D& texture, int32_t width, int32_t height, TextureFormat format)
{
    EXPECT_TRUE(texture.InitTexture(width, height, format));
    ImageReference image;
    EXPECT_TRUE(texture.GetWritableImageReference(image, 0, 0));
    // The step of 7 wraps at 256 but repeats only after 256 bytes, so nearby rows differ and a
    // swapped row is noticed. With 9-byte rows the second one starts at 63.
    for (int32_t i = 0; i < image.GetRowBytes() * height; ++i)
        image.GetImageData()[i] = static_cast<uint8_t>(i * 7);
    return texture;
}

// Copies the encoder's temporary buffer into a vector the caller can keep, slice and compare. A
// failed encode is recorded but does not stop the test, so the result may then be unusable.
std::vector<uint8_t> EncodePNG(Texture2D& texture)
{
    dynamic_array<uint8_t> out(kMemTempAlloc);
    EXPECT_TRUE(EncodeTextureToPNG(texture, out));
    return std::vector<uint8_t>(out.begin(), out.end());
}

// PNG stores its integers with the highest byte first: 13 becomes 0, 0, 0, 13.
void AppendBigEndian(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A PNG signature and a well-formed header chunk of that size, and nothing more.
std::vector<uint8_t> PNGHeaderOnly(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length counts the data alone: width 4, height 4 and five single bytes. The checksum
    // below also covers the four letters of the chunk type, hence 17 bytes.
    AppendBigEndian(bytes, 13);
    const size_t chunk = bytes.size();
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    AppendBigEndian(bytes, width);
    AppendBigEndian(bytes, height);
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    bytes.insert(bytes.end(), {8, 2, 0, 0, 0});
    AppendBigEndian(bytes, static_cast<uint32_t>(crc32(0, bytes.data() + chunk, 17)));
    return bytes;
}

std::vector<uint8_t> PlaceholderPixels()
{
    // The fill gets a bare pointer and no length, so the vector must already have room for three
    // bytes a pixel: 8 * 8 * 3 = 192.
    std::vector<uint8_t> pixels(kPlaceholderImageSize * kPlaceholderImageSize * 3);
    FillPlaceholderImage(pixels.data());
    return pixels;
}
} // namespace

TEST_F(TextureTest, EncodeToPNGWritesRGB24AsAnRGBFileTopRowFirst)
{
    Texture2D& texture = MakeCountingTexture(NewTexture(), 3, 2, kTexFormatRGB24);
    const std::vector<uint8_t> file = EncodePNG(texture);

    png_image image;
    // libpng's simplified reader needs a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size()));
    EXPECT_EQ(static_cast<png_uint_32>(PNG_FORMAT_RGB), image.format);
    ASSERT_EQ(3u, image.width);
    ASSERT_EQ(2u, image.height);
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(image));
    // A stride of 0 asks for tightly packed rows, top row first: 2 rows of 9 bytes.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));

    const uint8_t* stored = texture.GetTextureData()->GetData();
    // Textures store the bottom row first and the file starts with the top one, so stored bytes 9
    // to 17 come out first and 0 to 8 second.
    EXPECT_EQ(std::vector<uint8_t>(stored + 9, stored + 18), std::vector<uint8_t>(rows.begin(), rows.begin() + 9));
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 9), std::vector<uint8_t>(rows.begin() + 9, rows.end()));
}

TEST_F(TextureTest, EncodeToJPGClampsTheQualityTo100)
{
    Texture2D& texture = MakeCountingTexture(NewTexture(), 16, 16, kTexFormatRGB24);
    dynamic_array<uint8_t> asked(kMemTempAlloc), best(kMemTempAlloc), lower(kMemTempAlloc);
    ASSERT_TRUE(EncodeTextureToJPG(texture, 150, asked));
    ASSERT_TRUE(EncodeTextureToJPG(texture, 100, best));
    ASSERT_TRUE(EncodeTextureToJPG(texture, 99, lower));
    EXPECT_TRUE(asked.size() == best.size() && std::memcmp(asked.data(), best.data(), best.size()) == 0);
    // Quality 99 has to give other bytes; otherwise the match between 150 and 100 could just mean
    // that quality has no effect on this picture.
    EXPECT_FALSE(asked.size() == lower.size() && std::memcmp(asked.data(), lower.data(), lower.size()) == 0);
}

TEST_F(TextureTest, LoadImageOfAJPEGGivesRGB24OfTheFileSize)
{
    ImageBuffer source(300, 200, kTexFormatRGB24);
    std::memset(source.GetImageData(), 0x5A, source.GetRowBytes() * 200);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToJPG(source, file, 90));

    Texture2D& texture = NewTexture();
    ASSERT_TRUE(texture.InitTexture(64, 64, kTexFormatARGB32));
    EXPECT_TRUE(LoadImage(texture, file.data(), file.size(), false));
    EXPECT_EQ(300, texture.GetDataWidth());
    EXPECT_EQ(200, texture.GetDataHeight());
    EXPECT_EQ(kTexFormatRGB24, texture.GetTextureFormat());
    // Nothing was cleared after InitTexture, so the single upload, 300 wide, also shows that
    // InitTexture sent none.
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(300, m_Device.uploads[0].width);
}

// Bytes that do not decode leave the 8 x 8 placeholder, uploaded, and the call reports the failure.
TEST_F(TextureTest, UndecodableBytesGiveTheUploadedPlaceholderAndFalse)
{
    Texture2D& source = MakeCountingTexture(NewTexture(), 32, 32, kTexFormatRGBA32);
    const std::vector<uint8_t> png = EncodePNG(source);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The first case has a valid start but loses its second half, the next declares a width above
    // the 16384 limit and has no pixel data, and the last matches neither signature.
    const Case cases[] = {
        {"truncated PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"PNG 20000 wide", PNGHeaderOnly(20000, 4)},
        {"neither PNG nor JPEG", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Texture2D& texture = NewTexture();
        ASSERT_TRUE(texture.InitTexture(64, 64, kTexFormatARGB32));
        m_Device.uploads.clear();
        EXPECT_FALSE(LoadImage(texture, c.bytes.data(), c.bytes.size(), false));
        // These must hold before the pixels are read, because the comparison takes the
        // placeholder's byte count from the raw pointer.
        ASSERT_EQ(kPlaceholderImageSize, texture.GetDataWidth());
        ASSERT_EQ(kPlaceholderImageSize, texture.GetDataHeight());
        ASSERT_EQ(kTexFormatRGB24, texture.GetTextureFormat());
        const uint8_t* pixels = texture.GetTextureData()->GetData();
        EXPECT_EQ(PlaceholderPixels(), std::vector<uint8_t>(pixels, pixels + PlaceholderPixels().size()));
        ASSERT_EQ(1u, m_Device.uploads.size());
        EXPECT_EQ(kPlaceholderImageSize, m_Device.uploads[0].width);
        DeleteObject(&texture);
    }
}

// A DXT texture asks for compression: a device that samples DXT5 would want it met, which cannot be
// done here, so the texture stays as it was; elsewhere the request is dropped and the image loads.
TEST_F(TextureTest, ACompressionRequestIsRefusedOnlyWhereTheDeviceSamplesDXT5)
{
    Texture2D& source = MakeCountingTexture(NewTexture(), 8, 4, kTexFormatRGBA32);
    const std::vector<uint8_t> png = EncodePNG(source);
    for (const bool samplesDXT5 : {true, false})
    {
        SCOPED_TRACE(samplesDXT5 ? "DXT5 sampled" : "DXT5 not sampled");
        // A reference into the shared caps, so the assignment below changes what LoadImage sees.
        // The first pass adds the sample bit; the second clears the whole entry.
        uint32_t& usage = GetGraphicsCapsForUpdate().formatUsage[GetGraphicsFormatFromTextureFormat(kTexFormatDXT5, false)];
        usage = samplesDXT5 ? usage | (1u << GraphicsCaps::kFormatUsageSample) : 0u;
        Texture2D& texture = NewTexture();
        ASSERT_TRUE(texture.InitTexture(16, 16, kTexFormatDXT5));
        // Compared only in the refused case, where the same address shows the old block was left
        // in place. After a successful load it must not be read.
        const uint8_t* before = texture.GetTextureData()->GetData();
        m_Device.uploads.clear();
        EXPECT_EQ(!samplesDXT5, LoadImage(texture, png.data(), png.size(), false));
        EXPECT_EQ(samplesDXT5 ? 16 : 8, texture.GetDataWidth());
        EXPECT_EQ(samplesDXT5 ? kTexFormatDXT5 : kTexFormatARGB32, texture.GetTextureFormat());
        if (samplesDXT5)
        {
            EXPECT_EQ(before, texture.GetTextureData()->GetData());
        }
        EXPECT_EQ(samplesDXT5 ? 0u : 1u, m_Device.uploads.size());
        DeleteObject(&texture);
    }
}
