/*
 * Tests the Crunch texture loader against a scripted decoder instead of real compressed data. The
 * fixture installs the decoder as the backend, a test sets what it reports or where it fails, and
 * the loader then calls it to read the information, unpack levels and end the context. The tests
 * compare the recorded calls, the returned buffer, the updated size and format, and the logged
 * error. Buffers that the loader returns belong to the caller and are freed with the same memory
 * label that was passed in.
 */
#include "Platform/Crunch/CrunchDecoder.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/TextureDecompression/CrunchTextureLoader.h"
#include "Tests/Runtime/Graphics/Image/ImageTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// A Crunch decoder driven by the test: what the information says, which step fails, and a record of the
// levels unpacked. Each level of face f is filled with the byte (level * 16 + f + 1).
class ScriptedCrunchDecoder : public CrunchDecoderBackend
{
public:
    bool beginSucceeds = true;
    bool infoSucceeds = true;
    uint32_t userData0 = 1;
    uint32_t format = 0;
    // Compared with the level as a signed number, so -1 matches no level the tests use and nothing
    // fails.
    int failLevel = -1;
    bool endSucceeds = true;

    struct Unpacked
    {
        uint32_t level;
        uint32_t faces;
        // Bytes written to each destination, not the total over the faces.
        uint32_t size;
        uint32_t rowPitch;
    };
    std::vector<Unpacked> unpacked;
    int ended = 0;

    // The decoder is its own context, and the data pointer and size are ignored, so the fixture's
    // zeroed bytes are enough as input.
    CrunchUnpackContext UnpackBegin(const void*, uint32_t) override { return beginSucceeds ? this : nullptr; }
    bool GetTextureInfo(const void*, uint32_t, CrunchTextureInfo* info) override
    {
        if (!infoSucceeds)
            return false;
        info->userData0 = userData0;
        info->format = format;
        return true;
    }
    bool UnpackLevel(CrunchUnpackContext, void** destinations, uint32_t count, uint32_t size, uint32_t rowPitch,
                     uint32_t level) override
    {
        // A failing level returns before it is recorded, so unpacked lists successful levels only.
        if (static_cast<int>(level) == failLevel)
            return false;
        unpacked.push_back({level, count, size, rowPitch});
        // With at most 15 faces the bytes of different levels and faces do not collide: level 2
        // gives 33 for face 0 and 38 for face 5. The whole given size is filled, so a wrong offset
        // or size can overwrite a neighbour's bytes and show up in the checks.
        for (uint32_t f = 0; f < count; ++f)
            std::memset(destinations[f], static_cast<int>(level * 16 + f + 1), size);
        return true;
    }
    bool UnpackEnd(CrunchUnpackContext) override
    {
        ++ended;
        return endSucceeds;
    }
};

class CrunchTextureLoaderTest : public ::testing::Test
{
protected:
    // The backend holds the address of a fixture member, so TearDown has to unregister it before
    // the fixture is destroyed.
    void SetUp() override { SetCrunchDecoderBackend(&decoder); }
    void TearDown() override { SetCrunchDecoderBackend(nullptr); }

    void* Load(int mipCount, int width, int height, int images, int firstMip)
    {
        // The loader replaces size with that of the decoded data, so the input size is set again
        // before every load. The format is replaced too, but is left to the tests, which choose
        // its starting value.
        size = 100;
        return LoadCrunchedTextureData(bytes, &size, &format, mipCount, width, height, images, kMemTexture, firstMip);
    }

    ScriptedCrunchDecoder decoder;
    uint8_t bytes[100] = {};
    uint32_t size = 100;
    TextureFormat format = kTexFormatDXT1Crunched;
};

// A plain TEST without the fixture, so no backend is installed. It also checks that a failed load
// leaves the caller's size and format as they were.
TEST(CrunchTextureLoaderNoDecoderTest, WithoutADecoderTheInformationCannotBeRead)
{
    uint8_t bytes[64] = {};
    uint32_t size = sizeof(bytes);
    TextureFormat format = kTexFormatDXT5Crunched;
    TestLogRecorder log;
    EXPECT_EQ(LoadCrunchedTextureData(bytes, &size, &format, 1, 4, 4, 1, kMemTexture, 0), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Failed getting crunch texture info.");
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(format, kTexFormatDXT5Crunched);
    EXPECT_EQ(size, sizeof(bytes));
}

TEST_F(CrunchTextureLoaderTest, FirstMipOfAChainPerImage)
{
    // 256 x 256, 9 levels, 6 images, from level 2: each image holds the 7 levels 64 x 64 .. 1 x 1.
    void* result = Load(9, 256, 256, 6, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(format, kTexFormatDXT1);
    // The DXT1 levels from 64 x 64 down take 2048 + 512 + 128 + 32 + 8 + 8 + 8 = 2744 bytes, so
    // six images take 16464.
    const int chain = CalculateFullMipChainSize(64, 64, kTexFormatDXT1);
    EXPECT_EQ(size, static_cast<uint32_t>(6 * chain));
    ASSERT_EQ(decoder.unpacked.size(), 7u);
    const uint8_t* data = static_cast<const uint8_t*>(result);
    int offset = 0;
    for (int i = 0; i < 7; ++i)
    {
        const int side = 64 >> i;
        EXPECT_EQ(decoder.unpacked[i].level, static_cast<uint32_t>(2 + i));
        EXPECT_EQ(decoder.unpacked[i].faces, 6u);
        EXPECT_EQ(decoder.unpacked[i].size, static_cast<uint32_t>(CalculateImageSize(side, side, kTexFormatDXT1)));
        // Pitch counts rows of blocks at 8 bytes a block: 128 for side 64, and still 8 for sides 2
        // and 1, which round up to one block.
        EXPECT_EQ(decoder.unpacked[i].rowPitch, static_cast<uint32_t>((side + 3) / 4 * 8));
        // Images follow one another, each with its full chain, although the decoder is called once
        // per level for all six faces. A level of one face is therefore found at face * chain plus
        // the sizes of the larger levels.
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(data[face * chain + offset], (2 + i) * 16 + face + 1) << "level " << i << " face " << face;
        offset += CalculateImageSize(side, side, kTexFormatDXT1);
    }
    EXPECT_EQ(offset, chain);
    EXPECT_EQ(decoder.ended, 1);
    VZ_FREE(kMemTexture, result);
}

TEST_F(CrunchTextureLoaderTest, FormatCodesAndRowPitch)
{
    struct Case
    {
        uint32_t code;
        TextureFormat decoded;
        uint32_t pitchPerBlock;
    };
    const Case cases[] = {{0, kTexFormatDXT1, 8},       {1, kTexFormatDXT3, 16},       {2, kTexFormatDXT5, 16},
                          {10, kTexFormatETC_RGB4, 8},  {12, kTexFormatETC2_RGBA8, 16}};
    for (const Case& c : cases)
    {
        decoder.format = c.code;
        decoder.unpacked.clear();
        // The previous load overwrote format with the decoded one, so each case starts again from
        // a crunched format.
        format = kTexFormatDXT1Crunched;
        void* result = Load(1, 8, 8, 1, 0);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(format, c.decoded) << c.code;
        // A width of 8 is two blocks, hence twice the bytes per block.
        EXPECT_EQ(decoder.unpacked.at(0).rowPitch, 2 * c.pitchPerBlock) << c.code;
        VZ_FREE(kMemTexture, result);
    }
    // Another code keeps the format.
    decoder.format = 5;
    format = kTexFormatDXT5Crunched;
    void* result = Load(1, 8, 8, 1, 0);
    EXPECT_EQ(format, kTexFormatDXT5Crunched);
    VZ_FREE(kMemTexture, result);
}

TEST_F(CrunchTextureLoaderTest, FailuresLogAndReturnNull)
{
    struct Case
    {
        const char* message;
        // Lambdas without captures convert to this plain function pointer.
        void (*setUp)(ScriptedCrunchDecoder&);
    };
    const Case cases[] = {
        {"Failed getting crunch texture info.", [](ScriptedCrunchDecoder& d) { d.infoSucceeds = false; }},
        {"The texture could not be loaded because it has been encoded with an older version of Crunch. This can "
         "happen when loading AssetBundles containing Crunch-compressed textures built with Vuruz version prior to "
         "2017.3",
         [](ScriptedCrunchDecoder& d) { d.userData0 = 0; }},
        {"Failed unpacking crunch mip level.", [](ScriptedCrunchDecoder& d) { d.failLevel = 1; }},
        {"Failed crunch end.", [](ScriptedCrunchDecoder& d) { d.endSucceeds = false; }},
    };
    for (const Case& c : cases)
    {
        // Assignment clears the script, the records and the ended count but keeps the object's
        // address, so the registered backend stays valid.
        decoder = ScriptedCrunchDecoder();
        c.setUp(decoder);
        TestLogRecorder log;
        // Three levels are requested so that failLevel 1 strikes after level 0 has been unpacked.
        // In the last case all levels unpack, and the failed end alone must turn the result into
        // null.
        EXPECT_EQ(Load(3, 16, 16, 2, 0), nullptr) << c.message;
        ASSERT_EQ(log.Entries().size(), 1u) << c.message;
        EXPECT_EQ(log.Entries()[0].message, c.message);
        EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
        // The context is always ended.
        EXPECT_EQ(decoder.ended, 1) << c.message;
    }
}

// A mip count beyond the full chain stops at 1 x 1 instead of writing past the buffer.
TEST_F(CrunchTextureLoaderTest, MipCountBeyondTheChainStaysInside)
{
    void* result = Load(12, 16, 16, 1, 0);
    ASSERT_NE(result, nullptr);
    // A 16 x 16 chain has the five sides 16, 8, 4, 2 and 1, so 12 requested levels give five calls
    // and 184 bytes.
    EXPECT_EQ(decoder.unpacked.size(), 5u);
    EXPECT_EQ(size, static_cast<uint32_t>(CalculateFullMipChainSize(16, 16, kTexFormatDXT1)));
    VZ_FREE(kMemTexture, result);
    // A first level past the last one is the last one.
    decoder.unpacked.clear();
    result = Load(3, 16, 16, 1, 7);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(decoder.unpacked.size(), 1u);
    // With three levels the last index is 2, so the requested level 7 is lowered to 2 and that
    // level alone is unpacked.
    EXPECT_EQ(decoder.unpacked[0].level, 2u);
    VZ_FREE(kMemTexture, result);
}
} // namespace
