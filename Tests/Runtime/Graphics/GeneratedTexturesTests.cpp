/*
 * Checks the built-in textures that InitializeBuiltinTextures makes and files into numbered slots:
 * their texels, their fallbacks when the device lacks a feature, and what clean-up leaves behind.
 * Tests that change device caps do so before initialising, because that is when formats and
 * optional textures are decided. The textures are then found through a getter, a slot or the
 * default for a dimension, and Pixels gives access to their bytes.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include <cstring>
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

class GeneratedTexturesTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        // 16-bit single-channel sampling: formatUsage already allows every format.
    }
    void TearDown() override
    {
        // The textures are held globally, and initialising again while they exist creates nothing.
        // Leaving them would hand the next test textures made under this test's caps.
        CleanupBuiltinTextures();
        RenderTargetTest::TearDown();
    }

    // The pointer leads into the texture's own pixels, so it is good only while the texture lives;
    // the local image is just a view. The check is EXPECT because ASSERT returns without a value
    // and works only in void functions.
    static const uint8_t* Pixels(Texture2D* texture)
    {
        ImageReference image;
        EXPECT_TRUE(texture->GetWritableImageReference(image, 0, 0));
        return image.GetImageData();
    }

    static size_t CountObjects()
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::Texture, objects, false);
        return objects.size();
    }
};

TEST_F(GeneratedTexturesTest, SlotZeroIsWhiteAndTheFirstSlotsHoldTheirTextures)
{
    InitializeBuiltinTextures();
    Texture2D* white = GetWhiteTexture();
    ASSERT_NE(nullptr, white);
    EXPECT_STREQ("VuruzWhite", white->GetName());
    EXPECT_STREQ("white", GetBuiltinTextureSlot(0).name);
    EXPECT_EQ(white->GetTextureID(), GetBuiltinTextureSlot(0).texture.m_ID);
    const uint8_t* pixels = Pixels(white);
    // Each of the 4 x 4 texels has four bytes, all 255, so the check holds for any channel order.
    for (int32_t i = 0; i < 4 * 4 * 4; ++i)
        ASSERT_EQ(255, pixels[i]) << i;
    EXPECT_EQ(GetBlackTextureID(), GetBuiltinTextureSlot(11).texture);
    EXPECT_EQ(GetBlackCubeTextureID(), GetBuiltinTextureSlot(22).texture);
    EXPECT_TRUE(IsBuiltinTextureStateDirty());
}

TEST_F(GeneratedTexturesTest, AttenuationRunsFromFullBrightnessToZero)
{
    InitializeBuiltinTextures();
    Texture2D* attenuation = GetAttenuationTexture();
    ASSERT_NE(nullptr, attenuation);
    EXPECT_EQ(kTexFormatR16, attenuation->GetTextureFormat());
    const uint8_t* pixels = Pixels(attenuation);
    // Both start at a wrong answer, so a copy that did nothing would fail. The ramp has 1024
    // texels of 2 bytes, which puts the last at byte 2 * 1023.
    uint16_t first = 0, last = 1;
    std::memcpy(&first, pixels, 2);
    std::memcpy(&last, pixels + 2 * 1023, 2);
    EXPECT_EQ(65535, first);
    EXPECT_EQ(0, last);
}

TEST_F(GeneratedTexturesTest, UnsupportedAttenuationFormatFallsBackToAlpha8)
{
    GetRenderTargetCaps().attenuationFormat = 4;
    InitializeBuiltinTextures();
    EXPECT_EQ(1u, CountLogged("TextureFormat 4 is not supported as attenuation texture, falling back to Alpha8"));
    EXPECT_EQ(kTexFormatAlpha8, GetAttenuationTexture()->GetTextureFormat());
    EXPECT_EQ(255, Pixels(GetAttenuationTexture())[0]);
}

TEST_F(GeneratedTexturesTest, HaloCentreIsAlmostOpaqueAndCornersClear)
{
    InitializeBuiltinTextures();
    const uint8_t* halo = Pixels(GetHaloTexture());
    // With 64 texels a side the centre falls between texels 31 and 32, so these two are equally
    // far from it and must match.
    EXPECT_EQ(254, halo[32 * 64 + 32]);
    EXPECT_EQ(254, halo[31 * 64 + 31]);
    EXPECT_EQ(0, halo[0]);
    EXPECT_EQ(0, halo[63 * 64 + 63]);
}

TEST_F(GeneratedTexturesTest, DitherLevelsRunFromClearToOpaque)
{
    InitializeBuiltinTextures();
    Texture2D* dither = static_cast<Texture2D*>(Texture::FindTextureByID(GetBuiltinTextureSlot(19).texture));
    ASSERT_NE(nullptr, dither);
    const uint8_t* pixels = Pixels(dither);
    // Each level is one 4x4 pattern of 16 bytes, stored one after another. At level 8 the cells
    // numbered 7 or 9 are opaque, nine of the sixteen, and the other seven are clear.
    const uint8_t pattern[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int32_t i = 0; i < 16; ++i)
    {
        EXPECT_EQ(0, pixels[i]) << "level 0, " << i;
        EXPECT_EQ(255, pixels[15 * 16 + i]) << "level 15, " << i;
        EXPECT_EQ(pattern[i] == 7 || pattern[i] == 9 ? 255 : 0, pixels[8 * 16 + i]) << "level 8, " << i;
    }
}

TEST_F(GeneratedTexturesTest, WithoutThreeDTexturesTheOptionalOnesAreSkipped)
{
    GetGraphicsCapsForUpdate().has3DTextures = false;
    InitializeBuiltinTextures();
    EXPECT_EQ(0u, GetDefaultTextureIDForDimension(3).m_ID);
    EXPECT_EQ(0u, GetBuiltinTextureSlot(18).texture.m_ID);
    // Dimension 1 has no texture of its own and shares the 2D default.
    EXPECT_EQ(GetDefaultTextureIDForDimension(2), GetDefaultTextureIDForDimension(1));
    EXPECT_NE(0u, GetDefaultTextureIDForDimension(4).m_ID);
    EXPECT_EQ(GetDefaultTextureIDForDimension(4), GetDefaultTexEnv(4, false).texture);
}

TEST_F(GeneratedTexturesTest, ArrayDefaultsAreMadeOnlyWhenTheDeviceHasArrays)
{
    struct Case
    {
        int32_t arraySlices;
        bool cubeArrays;
    };
    // The cases cover each mix of the two caps: {256, false} gives only the 2D array, {256, true}
    // gives both, and a single slice gives neither, with or without the cube-array bit.
    for (const Case& c : {Case{1, false}, Case{256, false}, Case{1, true}, Case{256, true}})
    {
        // The trace number joins both caps: 256 slices with cube arrays reads 2561.
        SCOPED_TRACE(c.arraySlices * 10 + c.cubeArrays);
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        caps.maxTextureArraySlices = c.arraySlices;
        caps.shaderCaps = c.cubeArrays ? kShaderCapsCubeArray : 0u;
        InitializeBuiltinTextures();
        // A device with the cube-array bit but room for no cube of slices: the texture class refuses it.
        const bool expected[2] = {c.arraySlices > 1, c.cubeArrays && c.arraySlices >= 6};
        const char* names[2] = {"VuruzDefault2DArray", "VuruzDefaultCubeArray"};
        for (int32_t dimension : {5, 6})
        {
            const TextureID id = GetDefaultTextureIDForDimension(dimension);
            EXPECT_EQ(id, GetDefaultTexEnv(dimension, false).texture);
            // Searching the live textures by name shows whether an object was really made; a zero
            // ID alone could hide one that was created and then not registered.
            Texture* found = nullptr;
            dynamic_array<Object*> objects(kMemTempAlloc);
            Object::FindObjectsOfType(&TypeRecords::Texture, objects, false);
            for (Object* object : objects)
                if (std::strcmp(object->GetName(), names[dimension - 5]) == 0)
                    found = static_cast<Texture*>(object);
            if (!expected[dimension - 5])
            {
                EXPECT_EQ(0u, id.m_ID) << dimension;
                EXPECT_EQ(nullptr, found) << dimension;
                continue;
            }
            ASSERT_NE(nullptr, found) << dimension;
            EXPECT_EQ(found->GetTextureID(), id.m_ID) << dimension;
            EXPECT_EQ(dimension, found->GetDimension());
            EXPECT_EQ(61, found->GetHideFlags());
            const uint8_t* data = dimension == 5 ? static_cast<Texture2DArray*>(found)->GetData()
                                                 : static_cast<CubemapArray*>(found)->GetData();
            // One four-byte texel per slice; the cube array holds a single cube, so six faces.
            const size_t bytes = dimension == 5 ? 4u : 6u * 4u;
            for (size_t i = 0; i < bytes; ++i)
                ASSERT_EQ(128, data[i]) << dimension << ", byte " << i;
        }
        // Without clean-up the next case's initialisation would keep this case's textures.
        // Deleting the objects also keeps leftovers out of the search by name.
        CleanupBuiltinTextures();
        DeleteAllObjects();
    }
}

TEST_F(GeneratedTexturesTest, ASecondCallCreatesNothing)
{
    InitializeBuiltinTextures();
    const size_t count = CountObjects();
    Texture2D* white = GetWhiteTexture();
    InitializeBuiltinTextures();
    EXPECT_EQ(count, CountObjects());
    EXPECT_EQ(white, GetWhiteTexture());
    CleanupBuiltinTextures();
    // Clean-up resets the getter and the default table too, so later lookups get null or ID 0
    // rather than a stale texture.
    EXPECT_EQ(nullptr, GetWhiteTexture());
    EXPECT_EQ(0u, GetDefaultTexEnv(2, false).texture.m_ID);
}

TEST_F(GeneratedTexturesTest, GreyAndLinearGreyDifferOnlyInColourSpace)
{
    InitializeBuiltinTextures();
    Texture2D* grey = static_cast<Texture2D*>(Texture::FindTextureByID(GetBuiltinTextureSlot(3).texture));
    Texture2D* linear = static_cast<Texture2D*>(Texture::FindTextureByID(GetBuiltinTextureSlot(5).texture));
    ASSERT_NE(nullptr, grey);
    ASSERT_NE(nullptr, linear);
    // Both are 4x4 with four bytes a texel, 64 in all. The stored bytes match, so only the colour
    // space changes how they are read.
    EXPECT_EQ(0, std::memcmp(Pixels(grey), Pixels(linear), 64));
    EXPECT_EQ(1, grey->GetColorSpace());
    EXPECT_EQ(0, linear->GetColorSpace());
}

// The roughness lookup's texels, pinned: shaders sample them, and frames hash what shaders draw. Made
// alone, then from the values a start-up works out beforehand on a job.
TEST_F(GeneratedTexturesTest, TheRoughnessLookupKeepsItsTexels)
{
    for (const bool prepared : {false, true})
    {
        SCOPED_TRACE(prepared ? "prepared" : "alone");
        // This has to come before initialising, which is when the prepared values are used.
        if (prepared)
            PrepareBuiltinTextureValues();
        InitializeBuiltinTextures();
        Texture2D* lookup = static_cast<Texture2D*>(Texture::FindTextureByID(GetBuiltinTextureSlot(21).texture));
        ASSERT_NE(nullptr, lookup);
        ASSERT_STREQ("VuruzNHxRoughness", lookup->GetName());
        ASSERT_EQ(kTexFormatR16, lookup->GetTextureFormat());
        const uint8_t* pixels = Pixels(lookup);
        // A 64-bit FNV-1a hash over 256 x 64 texels of 2 bytes; a single changed byte fails the
        // test.
        uint64_t hash = 14695981039346656037ull;
        for (int32_t i = 0; i < 256 * 64 * 2; ++i)
            hash = (hash ^ pixels[i]) * 1099511628211ull;
        EXPECT_EQ(17550606768879704628ull, hash);
        // Without this the second pass would hash the first pass's texture and prove nothing about
        // the prepared values.
        CleanupBuiltinTextures();
    }
}
