/*
 * Exercises cube maps and cube map arrays through creation, upload and loading, with a device that
 * records calls and a log whose entries are compared by text. Graphics caps are set before the
 * InitTexture call they govern. Refusals are judged by the logged message and by what the object
 * holds afterwards: no pixels for a fresh cube, the earlier layout for an array already set up.
 * The loading test stores a good cube as bytes, patches integers at fixed offsets and reads the
 * result back.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

namespace
{
// Offsets in a stored body with an empty name, as for 2D textures.
constexpr size_t kStoredWidth = 12;
constexpr size_t kStoredHeight = 16;
constexpr size_t kStoredImageSize = 20;
constexpr size_t kStoredImageCount = 40;

// Patches four bytes in place in the host's byte order, so the body keeps its length. Nothing
// checks the range: offset + 4 must not pass the end of the vector.
void WriteInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}
} // namespace

TEST_F(TextureTest, CubemapInitTextureRefusesNonSquareAndUnsupportedSizes)
{
    struct Case
    {
        int32_t width, height, npotSupport, mipCount;
        const char* error;
    };
    // The first row has full support, so only the shape can fail it. The last two rows differ only
    // in the mip count: at support level 1 a 100 x 100 cube is refused with 7 levels (100, 50, 25,
    // 12, 6, 3, 1) and accepted with -1.
    const Case cases[] = {
        {64, 32, 2, -1, "Cubemap faces must be square"},
        {100, 100, 0, -1, "NPOT Cubemaps are not supported"},
        {100, 100, 1, 7, "NPOT Cubemaps are not supported"},
        {100, 100, 1, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " npot " << c.npotSupport);
        GetGraphicsCapsForUpdate().npotSupport = c.npotSupport;
        Cubemap& cube = NewObject<Cubemap>();
        const size_t logged = m_Log.Entries().size();
        EXPECT_EQ(c.error == nullptr, cube.InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 1, c.mipCount));
        if (c.error != nullptr)
        {
            // Stops here if nothing was logged, since back() needs a non-empty log.
            ASSERT_EQ(logged + 1, m_Log.Entries().size());
            EXPECT_EQ(c.error, m_Log.Entries().back().message);
            EXPECT_EQ(nullptr, cube.GetTextureData());
        }
        else
            EXPECT_EQ(6, cube.GetTextureData()->GetImageCount());
        DeleteObject(&cube);
    }
}

TEST_F(TextureTest, CubemapUploadSendsSixClampedFacesAndDropsPixelsWhenNotReadable)
{
    for (const bool readable : {true, false})
    {
        SCOPED_TRACE(readable);
        Cubemap& cube = NewObject<Cubemap>();
        ASSERT_TRUE(cube.InitTexture(8, 8, kTexFormatRGBA32));
        // Repeat is set first so that the clamp read after Apply must have replaced it.
        cube.GetSettingsForUpdate().m_WrapU = kTexWrapRepeat;
        cube.SetIsReadable(readable);
        m_Device.ClearCalls();
        cube.Apply(false, false);
        EXPECT_EQ(1u, m_Device.CountCalls("UploadTextureCube"));
        EXPECT_EQ(kTexWrapClamp, cube.GetSettings().m_WrapU);
        EXPECT_EQ(kTexWrapClamp, cube.GetSettings().m_WrapW);
        // Without the readable flag the pixels are gone once Apply has uploaded them.
        EXPECT_EQ(readable, cube.GetTextureData() != nullptr);
        DeleteObject(&cube);
    }
}

// A stored cube map is held to InitTexture's checks, and its image data must cover all six faces.
TEST_F(TextureTest, CubemapLoadingRefusesBadSizesAndShortImageData)
{
    Cubemap& source = NewObject<Cubemap>();
    ASSERT_TRUE(source.InitTexture(16, 16, kTexFormatRGBA32));
    const std::vector<uint8_t> stored = MakeObjectBody(source).bytes;
    DeleteObject(&source);

    struct Case
    {
        const char* name;
        size_t offset;
        int32_t value;
        const char* error;
    };
    // The source holds 16 * 16 * 4 = 1024 bytes a face, 6144 for six. Calling it 32 x 32 raises
    // the need to 32 * 32 * 4 * 6 = 24576.
    const Case cases[] = {
        {"not square", kStoredHeight, 8, "Cubemap faces must be square"},
        {"too few faces", kStoredImageCount, 1, "Cubemap must have 6 faces"},
        {"short data", kStoredWidth, 32, "Texture image data holds 6144 bytes, its images need 24576"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body = stored;
        WriteInt(body, c.offset, c.value);
        // The image size has to follow the patched width or height, or the load could be refused
        // for that mismatch instead of the reason under test. The stored pixel bytes stay at 6144
        // throughout.
        if (c.offset == kStoredHeight)
            WriteInt(body, kStoredImageSize, 16 * 8 * 4);
        if (c.offset == kStoredWidth)
        {
            WriteInt(body, kStoredHeight, 32);
            WriteInt(body, kStoredImageSize, 32 * 32 * 4);
        }
        Cubemap& cube = NewObject<Cubemap>();
        const size_t logged = m_Log.Entries().size();
        m_Device.ClearCalls();
        StoredBytes(body).ReadBinary(cube);
        // Run even after a refused read, to show that waking an object without pixels uploads
        // nothing.
        cube.AwakeFromLoad(kAwakeFromLoadDidLoad);
        EXPECT_EQ(nullptr, cube.GetTextureData());
        EXPECT_EQ(0u, m_Device.CountCalls("UploadTextureCube"));
        ASSERT_LT(logged, m_Log.Entries().size());
        EXPECT_EQ(c.error, m_Log.Entries()[logged].message);
        DeleteObject(&cube);
    }
    // The untouched body loads.
    Cubemap& cube = NewObject<Cubemap>();
    StoredBytes(stored).ReadBinary(cube);
    ASSERT_NE(nullptr, cube.GetTextureData());
    EXPECT_EQ(6, cube.GetTextureData()->GetImageCount());
    // The face list is carried as six empty references.
    ASSERT_EQ(6u, cube.GetSourceTextures().size());
    for (const PPtr<Texture2D>& face : cube.GetSourceTextures())
        EXPECT_TRUE(face.IsNull());
}

TEST_F(TextureTest, CubemapArrayRefusalsKeepTheOldLayout)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    caps.shaderCaps |= kShaderCapsCubeArray;
    // Slices count faces, so 12 of them allow 12 / 6 = 2 cube maps.
    caps.maxTextureArraySlices = 12;
    struct Case
    {
        int32_t width, count;
        const char* error;
    };
    // At 8 bytes a pixel, one 16384 x 16384 half-float face already takes 2 GiB, and a cube map
    // has six.
    const Case cases[] = {
        {16384, 1, "TextureCubeArray is too large; only support up to 2GB sizes"},
        {4, 3, "TextureCubeArray has out of range cubemap count (got 3 max supported 2)"},
        {0, 1, "TextureCubeArray has out of range width (got 0 max supported 16384)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        CubemapArray& array = NewObject<CubemapArray>();
        ASSERT_TRUE(array.InitTexture(4, 4, 2, kTexFormatRGBA32, true));
        const uint8_t* data = array.GetData();
        EXPECT_EQ(0xFF, data[0]);
        const size_t logged = m_Log.Entries().size();
        // Format and mip flag also differ from the first call, so a field written before the
        // checks finish would show up below.
        EXPECT_FALSE(array.InitTexture(c.width, c.width, c.count, kTexFormatRGBAHalf, false));
        ASSERT_EQ(logged + 1, m_Log.Entries().size());
        EXPECT_EQ(c.error, m_Log.Entries().back().message);
        EXPECT_EQ(4, array.GetDataWidth());
        EXPECT_EQ(2, array.GetCubemapCount());
        EXPECT_EQ(kTexFormatRGBA32, array.GetTextureFormat());
        EXPECT_EQ(3, array.GetMipmapCount());
        // The same pointer means the old block was kept, not freed and allocated anew.
        EXPECT_EQ(data, array.GetData());
        EXPECT_EQ((64u + 16u + 4u) * 12u, array.GetDataSize());
        DeleteObject(&array);
    }
}
