#include <gtest/gtest.h>
#include <cstring>
#include "Platform/Crunch/CrunchDecoder.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"

namespace
{
// Offsets in a stored body with an empty name: name length, fallback format, downscale flag, then these.
constexpr size_t kStoredWidth = 12;
constexpr size_t kStoredHeight = 16;
constexpr size_t kStoredImageSize = 20;
constexpr size_t kStoredFormat = 24;
constexpr size_t kStoredMipCount = 28;
constexpr size_t kStoredImageCount = 40;

int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

void WriteInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}
} // namespace

TEST_F(TextureTest, InitTextureChecksSizeAndFormat)
{
    struct Case
    {
        int32_t width, height;
        TextureFormat format;
        bool accepted;
        const char* error;
    };
    const Case cases[] = {
        {16385, 1, kTexFormatRGBA32, false, "Texture has out of range width / height"},
        {16384, 16384, kTexFormatAlpha8, true, nullptr},
        {100, 60, static_cast<TextureFormat>(35), false, "Invalid texture format (35) for Texture2D"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        Texture2D& texture = NewTexture();
        const size_t logged = m_Log.Entries().size();
        EXPECT_EQ(c.accepted, texture.InitTexture(c.width, c.height, c.format, kTextureCreateNoFill));
        EXPECT_EQ(c.accepted ? c.width : 0, texture.GetDataWidth());
        ASSERT_EQ(logged + (c.accepted ? 0 : 1), m_Log.Entries().size());
        if (!c.accepted)
        {
            EXPECT_EQ(c.error, m_Log.Entries().back().message);
        }
        DeleteObject(&texture);
    }
}

TEST_F(TextureTest, FullNonPowerOfTwoSupportUploadsTheImageOnce)
{
    Texture2D& texture = LoadTexture(MakeBody(100, 60));
    ASSERT_EQ(1u, m_Device.uploads.size());
    EXPECT_EQ(texture.GetTextureID(), m_Device.uploads[0].texture);
    EXPECT_EQ(100, m_Device.uploads[0].width);
    EXPECT_EQ(60, m_Device.uploads[0].height);
    EXPECT_FLOAT_EQ(0.01f, texture.GetTexelSize().x);
    EXPECT_FLOAT_EQ(1.0f / 60.0f, texture.GetTexelSize().y);
    EXPECT_FALSE(texture.HasUnscaledTexture());
}

TEST_F(TextureTest, WithoutNonPowerOfTwoSupportScaledAndPaddedImagesGoToTheTwoIds)
{
    GetGraphicsCapsForUpdate().npotSupport = 0;
    const std::vector<uint8_t> body = MakeBody(100, 60);
    Texture2D& texture = LoadTexture(body);
    ASSERT_EQ(2u, m_Device.uploads.size());
    const TextureRecordingDevice::Upload& scaled = m_Device.uploads[0];
    const TextureRecordingDevice::Upload& padded = m_Device.uploads[1];
    EXPECT_EQ(texture.GetTextureID(), scaled.texture);
    EXPECT_EQ(texture.GetUnscaledTextureID().m_ID, padded.texture);
    EXPECT_EQ(padded.texture, texture.GetBindingTextureID());
    for (const TextureRecordingDevice::Upload* upload : {&scaled, &padded})
    {
        EXPECT_EQ(128, upload->width);
        EXPECT_EQ(64, upload->height);
        ASSERT_EQ(128u * 64u * 4u, upload->bytes.size());
    }
    // The padded image holds the source rows unscaled at the start of its own rows; the scaled one
    // stretches them over the whole width.
    const uint8_t* pixels = texture.GetTextureData()->GetData();
    for (int32_t y = 0; y < 60; ++y)
        ASSERT_EQ(0, std::memcmp(pixels + y * 400, padded.bytes.data() + y * 512, 400)) << "row " << y;
    EXPECT_NE(0, std::memcmp(pixels, scaled.bytes.data(), 400));
    EXPECT_EQ(pixels[0], scaled.bytes[0]);
    EXPECT_FLOAT_EQ(0.01f, texture.GetTexelSize().x);
}

TEST_F(TextureTest, MirrorOnceWithoutDeviceSupportBecomesMirrorWithOneWarning)
{
    GetGraphicsCapsForUpdate().hasMirrorOnceWrap = false;
    GLTextureSettings settings;
    settings.m_WrapU = kTexWrapMirrorOnce;
    settings.m_WrapV = kTexWrapRepeat;
    settings.m_WrapW = kTexWrapMirrorOnce;
    Texture2D& texture = LoadTexture(MakeBody(64, 64, settings));
    ASSERT_EQ(1u, m_Device.samplers.count(texture.GetTextureID()));
    const GfxSamplerSettings& sent = m_Device.samplers[texture.GetTextureID()];
    EXPECT_EQ(kTexWrapMirror, sent.wrapU);
    EXPECT_EQ(kTexWrapRepeat, sent.wrapV);
    EXPECT_EQ(kTexWrapMirror, sent.wrapW);
    EXPECT_EQ(1u, CountLogged("Using mirror once texture wrap mode which is not supported by the platform. Using "
                              "mirror wrap mode instead, check SystemInfo.supportsTextureWrapMirrorOnce before "
                              "using.\n"));
}

// Stored layouts InitTexture would refuse, and image data shorter than the layout, leave the texture
// without pixels, with the reason logged, and nothing is uploaded.
TEST_F(TextureTest, LoadingRefusesLayoutsTheImageDataDoesNotCover)
{
    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
        const char* error;
        // The stored image data cut to none, as for pixels that a readable texture allocates and fills.
        bool noBytes = false;
    };
    const Case cases[] = {
        {"width", kStoredWidth, 16385, "Texture has out of range width / height"},
        {"format", kStoredFormat, 35, "Invalid texture format (35) for Texture2D"},
        {"short data", kStoredHeight, 120, "Texture image data holds 24000 bytes, its images need 48000"},
        // Refused before any chain is summed: a loop over two billion levels would stall the load.
        {"mip count", kStoredMipCount, 0x7FFFFFFF,
         "Texture data of 100x60 format 4 with 2147483647 mips and 1 images does not match its image size 24000"},
        // No images and no bytes: the upload would still send one image from an empty block.
        {"no images", kStoredImageCount, 0,
         "Texture data of 100x60 format 4 with 1 mips and 0 images does not match its image size 24000", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body = MakeBody(100, 60);
        ASSERT_EQ(100, ReadInt(body, kStoredWidth));
        ASSERT_EQ(60, ReadInt(body, kStoredHeight));
        ASSERT_EQ(24000, ReadInt(body, kStoredImageSize));
        ASSERT_EQ(kTexFormatRGBA32, ReadInt(body, kStoredFormat));
        ASSERT_EQ(1, ReadInt(body, kStoredMipCount));
        ASSERT_EQ(1, ReadInt(body, kStoredImageCount));
        if (c.noBytes)
        {
            // The image data's length is the first 24000 after the image count; its bytes follow it.
            size_t length = kStoredImageCount + 4;
            while (length + 4 <= body.size() && ReadInt(body, length) != 24000)
                length += 4;
            ASSERT_LE(length + 4 + 24000, body.size());
            WriteInt(body, length, 0);
            body.erase(body.begin() + static_cast<std::ptrdiff_t>(length + 4),
                       body.begin() + static_cast<std::ptrdiff_t>(length + 4 + 24000));
        }
        WriteInt(body, c.offset, c.value);
        if (c.offset == kStoredHeight)
            WriteInt(body, kStoredImageSize, 100 * 120 * 4);
        m_Device.uploads.clear();
        Texture2D& texture = LoadTexture(body);
        EXPECT_EQ(nullptr, texture.GetTextureData());
        EXPECT_EQ(0, texture.GetDataWidth());
        EXPECT_TRUE(m_Device.uploads.empty());
        EXPECT_EQ(1u, CountLogged(c.error));
        DeleteObject(&texture);
    }
}

namespace
{
// Unpacks every level of every face as ETC1 blocks of one colour: base (31, 0, 31) in 5 bits, differential
// mode, table 0, every pixel +2.
class SolidCrunch : public CrunchDecoderBackend
{
public:
    CrunchUnpackContext UnpackBegin(const void*, uint32_t) override { return this; }
    bool GetTextureInfo(const void*, uint32_t, CrunchTextureInfo* info) override
    {
        info->userData0 = 1;
        info->format = 10; // ETC1
        return true;
    }
    bool UnpackLevel(CrunchUnpackContext, void** destinations, uint32_t count, uint32_t size, uint32_t,
                     uint32_t) override
    {
        static const uint8_t kBlock[8] = {0xF8, 0x00, 0xF8, 0x02, 0, 0, 0, 0};
        for (uint32_t face = 0; face < count; ++face)
            for (uint32_t at = 0; at + 8 <= size; at += 8)
                std::memcpy(static_cast<uint8_t*>(destinations[face]) + at, kBlock, 8);
        return true;
    }
    bool UnpackEnd(CrunchUnpackContext) override { return true; }
};
} // namespace

// A 6x6 Crunch texture is decoded before it is scaled into the 8x8 the device gets.
TEST_F(TextureTest, CrunchDataThatNeedsScalingUploadsItsDecodedImage)
{
    std::vector<uint8_t> body = MakeBody(4, 4);
    WriteInt(body, kStoredWidth, 6);
    WriteInt(body, kStoredHeight, 6);
    WriteInt(body, kStoredFormat, kTexFormatETC_RGB4Crunched);
    SolidCrunch decoder;
    SetCrunchDecoderBackend(&decoder);
    Texture2D& texture = LoadTexture(body);
    SetCrunchDecoderBackend(nullptr);
    ASSERT_EQ(1u, m_Device.uploads.size());
    const TextureRecordingDevice::Upload& scaled = m_Device.uploads[0];
    EXPECT_EQ(8, scaled.width);
    EXPECT_EQ(8, scaled.height);
    ASSERT_EQ(8u * 8u * 4u, scaled.bytes.size());
    for (size_t i = 0; i < scaled.bytes.size(); i += 4)
        ASSERT_EQ((std::vector<uint8_t>{255, 2, 255, 255}),
                  std::vector<uint8_t>(scaled.bytes.begin() + i, scaled.bytes.begin() + i + 4))
            << "pixel " << i / 4;
    EXPECT_EQ(0u, CountLogged("Decrunching failed."));
    DeleteObject(&texture);
}
