/*
 * Checks the life of a render texture: its defaults, creation and refusal, release, lookup,
 * loading from stored data, and use as a target. Tests change a description while the texture is
 * not created, trigger creation directly or through a call that needs surfaces, then inspect the
 * texture, the log and the recording device. Surface lookup and the memory counter are static and
 * shared by the textures, so tests have to leave them balanced. Capabilities are adjusted before
 * creation, since that is when they decide between success, a smaller size and refusal.
 */
#include "Tests/Runtime/Graphics/RenderTargetTestSupport.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"

// Later tests build on these values, such as the 256 x 256 size and the depth buffer, without
// setting them again.
TEST_F(RenderTargetTest, NewTextureHasTheDefaultDescriptionAndIsNotCreated)
{
    RenderTexture& texture = NewRenderTexture();
    const RenderTextureDesc& desc = texture.GetDesc();
    EXPECT_EQ(256, desc.width);
    EXPECT_EQ(256, desc.height);
    EXPECT_EQ(1, desc.antiAliasing);
    EXPECT_EQ(2, desc.dimension);
    EXPECT_EQ(0, desc.colorFormat);
    EXPECT_EQ(2, desc.depthBufferFormat);
    EXPECT_EQ(kRTCreationAutoGenerateMips | kRTCreationAllowVerticalFlip, desc.flags);
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTargetTest, CreationRefusalsLogTheirMessageAndLeaveTheTextureNotCreated)
{
    struct Case
    {
        int32_t width, height, dimension, depth;
        bool has3D;
        const char* error;
    };
    // Each row is meant to reach one particular check. 3000 is over the limit and not a power of
    // two, so it is refused rather than halved. 256 x 128 has power of two sides, so the cube map
    // fails on unequal sides. The 3D row turns 3D support on, as it would otherwise not get as far
    // as the depth check.
    const Case cases[] = {
        {0, 0, 2, 2, false, "RenderTexture.Create failed: width & height must be larger than 0"},
        {3000, 3000, 2, 2, false, "RenderTexture.Create failed: requested size is too large."},
        {256, 128, 4, 2, false,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {64, 64, 3, 2, true, "RenderTexture.Create failed: 3D textures with depth are not supported."},
        {64, 64, 5, 0, false, "RenderTexture.Create failed: 2DArray textures are not supported."},
        {64, 64, 6, 0, false, "RenderTexture.Create failed: CubeArray textures are not supported."},
    };
    // Lowered from the fixture's 4096, under which 3000 would fit.
    GetGraphicsCapsForUpdate().maxRenderTextureSize = 2048;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        GetGraphicsCapsForUpdate().has3DTextures = c.has3D;
        GetRenderTargetCaps().hasRenderTo3D = c.has3D;
        RenderTexture& texture = NewRenderTexture();
        texture.SetWidth(c.width);
        texture.SetHeight(c.height);
        texture.SetDimension(c.dimension);
        texture.SetDepthFormat(c.depth);
        // The log keeps the messages of earlier rows, so the test compares sizes to prove that a
        // refusal logs exactly one message.
        const size_t logged = m_Log.Entries().size();
        EXPECT_FALSE(texture.Create());
        EXPECT_FALSE(texture.IsCreated());
        ASSERT_EQ(logged + 1, m_Log.Entries().size());
        EXPECT_EQ(c.error, m_Log.Entries().back().message);
        // A refused creation must not add to the static memory counter.
        EXPECT_EQ(0, RenderTexture::GetCreatedMemory());
        DeleteObject(&texture);
    }
}

TEST_F(RenderTargetTest, ArrayTexturesAreCreatedOnDevicesWhoseCapabilitiesHaveThem)
{
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // Both capabilities are needed for the loop: array slices for dimension 5 and the cube array
    // bit for dimension 6. The refusal test above shows both dimensions failing without them.
    caps.maxTextureArraySlices = 256;
    caps.shaderCaps |= kShaderCapsCubeArray;
    for (int32_t dimension : {5, 6})
    {
        SCOPED_TRACE(dimension);
        RenderTexture& texture = NewRenderTexture();
        texture.SetWidth(64);
        texture.SetHeight(64);
        texture.SetDimension(dimension);
        texture.SetVolumeDepth(4);
        texture.SetDepthFormat(0);
        EXPECT_TRUE(texture.Create());
        EXPECT_TRUE(texture.IsCreated());
        ASSERT_NE(nullptr, texture.GetColorSurface());
        EXPECT_EQ(dimension, texture.GetColorSurface()->dimension);
        DeleteObject(&texture);
    }
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(RenderTargetTest, OversizedPowerOfTwoSidesAreHalvedSilently)
{
    GetGraphicsCapsForUpdate().maxRenderTextureSize = 2048;
    RenderTexture& texture = NewRenderTexture();
    // One halving brings 4096 to 2048, which fits. The smaller size is written back to the
    // description, so callers must read the size again after creation.
    texture.SetWidth(4096);
    texture.SetHeight(4096);
    EXPECT_TRUE(texture.Create());
    EXPECT_EQ(2048, texture.GetDesc().width);
    EXPECT_EQ(2048, texture.GetDesc().height);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(RenderTargetTest, SettersOfACreatedTextureAreRefusedAndKeepTheOldValue)
{
    RenderTexture& texture = NewRenderTexture();
    ASSERT_TRUE(texture.Create());
    // Even the width it already has is refused, so callers cannot rely on an unchanged value being
    // accepted.
    texture.SetWidth(256);
    EXPECT_EQ(1u, CountLogged("Setting width of already created render texture is not supported!"));
    texture.SetWidth(512);
    EXPECT_EQ(2u, CountLogged("Setting width of already created render texture is not supported!"));
    EXPECT_EQ(256, texture.GetDesc().width);
    const size_t logged = m_Log.Entries().size();
    // Unlike the width, a depth format equal to the present one passes silently.
    texture.SetDepthFormat(2);
    EXPECT_EQ(logged, m_Log.Entries().size());
    // For 0 the message about the invalid value is expected, although the texture is already
    // created.
    texture.SetAntiAliasing(0);
    EXPECT_EQ(1u, CountLogged("Invalid antiAliasing value (must be at least 1)"));
    EXPECT_EQ(1, texture.GetDesc().antiAliasing);
    texture.SetColorFormat(4);
    EXPECT_EQ(1u, CountLogged("Setting color format of already created render texture is not supported!"));
    EXPECT_EQ(0, texture.GetDesc().colorFormat);
}

TEST_F(RenderTargetTest, RefusedSurfaceLeavesBothHandlesNullAndTheMemoryCounterUnchanged)
{
    RenderTexture& texture = NewRenderTexture();
    // Makes the device refuse surfaces, so creation fails after the description itself has been
    // accepted.
    m_Device.failSurfaceCreation = true;
    const int64_t before = RenderTexture::GetCreatedMemory();
    EXPECT_FALSE(texture.Create());
    EXPECT_EQ(1u, CountLogged("RenderTexture.Create failed"));
    EXPECT_EQ(nullptr, texture.GetColorSurface());
    EXPECT_EQ(nullptr, texture.GetDepthSurface());
    EXPECT_EQ(before, RenderTexture::GetCreatedMemory());
    m_Device.failSurfaceCreation = false;
    // A failed attempt must leave the texture fit for another try, without a reset in between.
    EXPECT_TRUE(texture.Create());
    // 256 * 256 pixels at 8 bytes are 524288 bytes, and the release below has to take off the same
    // amount.
    EXPECT_EQ(before + 256 * 256 * 8, RenderTexture::GetCreatedMemory());
    texture.Release();
    EXPECT_EQ(before, RenderTexture::GetCreatedMemory());
}

TEST_F(RenderTargetTest, CreatedTextureIsFoundByIdAndSurface)
{
    RenderTexture& texture = NewRenderTexture();
    texture.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(&texture, RenderTexture::FindByID(TextureID(texture.GetTextureID())));
    EXPECT_EQ(&texture, RenderTexture::FindBySurface(texture.GetColorSurface()));
    // Colour and depth surfaces are both registered, so either one leads back to the texture.
    EXPECT_EQ(&texture, RenderTexture::FindBySurface(texture.GetDepthSurface()));
    // Releases the surfaces but not the objects, which is why the texture can still be asked for
    // its id afterwards.
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(texture.IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::FindByID(TextureID(texture.GetTextureID())));
}

TEST_F(RenderTargetTest, GenerateMipsChecksInOrder)
{
    RenderTexture& texture = NewRenderTexture();
    // The texture has no surfaces yet, so this check comes first, before the one for automatic
    // mipmaps.
    texture.GenerateMips();
    EXPECT_EQ(1u, CountLogged("RenderTexture.GenerateMips failed: render texture is not rendered into yet, or does "
                              "not have a color surface."));
    // Mipmaps have to be turned on before creation. Automatic generation is on by default, which
    // makes the second call fail with the other message.
    texture.SetMipMap(true);
    ASSERT_TRUE(texture.Create());
    texture.GenerateMips();
    EXPECT_EQ(1u, CountLogged("RenderTexture.GenerateMips failed:  mipmaps for this render texture are generated "
                              "automatically (set autoGenerateMips to false to disable that behavior)."));
    // Halving 256 down to 1 takes eight steps, so the chain has 8 + 1 = 9 levels.
    EXPECT_EQ(9, texture.GetMipmapCount());
}

TEST_F(RenderTargetTest, ShadowmapWithoutDepthBufferGetsSixteenBitsAndSamplingModeZero)
{
    GetGraphicsCapsForUpdate().hasNativeShadowMaps = true;
    RenderTexture& texture = NewRenderTexture();
    texture.SetColorFormat(3);
    // A shadow map cannot do without depth. Creation therefore changes format 0 to format 1, the
    // 16 bit one, and logs the change instead of failing.
    texture.SetDepthFormat(0);
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(1, texture.GetDesc().depthBufferFormat);
    EXPECT_EQ(0, texture.GetDesc().shadowSamplingMode);
    EXPECT_EQ(1u, CountLogged("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth "
                              "buffer. Changing to a 16 bit depth buffer."));
}

#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Textures/RenderTextureWriter.h"

TEST_F(RenderTargetTest, StoredAssetReadsBackItsDescriptionAndLeavesOtherFieldsAtDefaults)
{
    RenderTextureDescription description;
    description.name = "PaintMask";
    description.desc.width = 512;
    description.desc.height = 128;
    description.desc.colorFormat = 16;
    description.desc.depthBufferFormat = 0;
    // Automatic mip generation is left out on purpose to be read back as off, although it is on by
    // default. The anisotropy flag is set but not stored, so it must be missing after loading.
    description.desc.flags = kRTCreationMipMap | kRTCreationSRGB | kRTCreationBindMS | kRTCreationNoAnisotropy;
    // This field is not stored either, and the value of 1 is expected to come back as 0.
    description.desc.surfaceUsage = 1;
    description.settings.m_FilterMode = 0;
    // The data tool writes the body and the runtime reads it, so a field that the two treat
    // differently shows up here.
    const ObjectBody body = MakeRenderTextureBody(description);
    RenderTexture& texture = NewRenderTexture();
    StoredBytes(body.bytes).ReadConverting(texture, *body.tree);
    texture.AwakeFromLoad(kAwakeFromLoadDidLoad);
    const RenderTextureDesc& desc = texture.GetDesc();
    EXPECT_STREQ("PaintMask", texture.GetName());
    EXPECT_EQ(512, desc.width);
    EXPECT_EQ(128, desc.height);
    EXPECT_EQ(16, desc.colorFormat);
    EXPECT_EQ(0, desc.depthBufferFormat);
    // Only the five stored flags travel; the rest stay at the defaults.
    EXPECT_EQ(kRTCreationMipMap | kRTCreationSRGB | kRTCreationBindMS | kRTCreationAllowVerticalFlip, desc.flags);
    EXPECT_EQ(0, desc.surfaceUsage);
    EXPECT_EQ(0, texture.GetSettings().m_FilterMode);
    // Loading restores the description alone; surfaces are made later, when something needs them.
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTargetTest, SurfaceMapKeepsOneEntryPerSurface)
{
    RenderTexture& a = NewRenderTexture();
    RenderTexture& b = NewRenderTexture();
    RenderSurfaceBase surface = {};
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(nullptr));
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(&surface));
    RenderTexture::RegisterSurface(&surface, &a);
    // A second registration of the same surface replaces the owner, so the lookup below finds b
    // and no longer a.
    RenderTexture::RegisterSurface(&surface, &b);
    // A null surface must be ignored, or lookups of null would start to return a texture.
    RenderTexture::RegisterSurface(nullptr, &a);
    EXPECT_EQ(&b, RenderTexture::FindBySurface(&surface));
    // The map is static and the surface is a local, so the entry has to be removed before the test
    // ends. The second call returns false because nothing is left to remove.
    EXPECT_TRUE(RenderTexture::UnregisterSurface(&surface));
    EXPECT_FALSE(RenderTexture::UnregisterSurface(&surface));
}

TEST_F(RenderTargetTest, GrabPixelsClampsTheRectangleIntoTheRightSurface)
{
    struct Case
    {
        int32_t antiAliasing;
        uint32_t memoryless;
        int32_t x, y, width, height;
        bool grabbed;
        bool intoResolved;
        GfxRectInt expected;
    };
    // A negative start moves to 0 and the part cut off is taken from the size: y = -4 with height
    // 10 becomes y = 0 with height 6. In the first row 100 - 10 = 90 is still too wide and is cut
    // to the texture's 64, as is the height of 300.
    const Case cases[] = {
        {1, 0, -10, 5, 100, 300, true, false, {0, 5, 64, 64}},
        {1, 0, 3, -4, 20, 10, true, false, {3, 0, 20, 6}},
        {4, 0, 2, 3, 10, 10, true, true, {2, 3, 10, 10}},
        {1, kRTMemorylessColor, 0, 0, 8, 8, false, false, {}},
    };
    for (const Case& c : cases)
    {
        // Gives each row its own number: four samples at x = 2 yield 402, one sample at x = 3
        // yields 103.
        SCOPED_TRACE(c.antiAliasing * 100 + c.x);
        m_Device.grabRects.clear();
        // A recorder made anew for each case lets the checks below look at its first entry and its
        // total size.
        TestLogRecorder log;
        RenderTexture& texture = NewRenderTexture();
        texture.SetWidth(64);
        texture.SetHeight(64);
        texture.SetDepthFormat(0);
        texture.SetAntiAliasing(c.antiAliasing);
        // The memoryless mode is changed on a copy of the description, which is then stored as a
        // whole before creation.
        RenderTextureDesc desc = texture.GetDesc();
        desc.memorylessMode = c.memoryless;
        texture.SetRenderTextureDesc(desc);
        // The device's grab counter keeps running across the cases, so only the difference counts.
        const uint32_t grabsBefore = m_Device.GetFrameStats().draws.grabs;
        texture.GrabPixels(c.x, c.y, c.width, c.height);
        // GrabPixels creates the texture on demand, and this holds for the refused memoryless case
        // too.
        ASSERT_TRUE(texture.IsCreated());
        EXPECT_EQ(grabsBefore + (c.grabbed ? 1u : 0u), m_Device.GetFrameStats().draws.grabs);
        if (!c.grabbed)
        {
            EXPECT_TRUE(m_Device.grabRects.empty());
            ASSERT_EQ(1u, log.Entries().size());
            EXPECT_EQ("Cannot grab pixels into RenderTexture from memoryless texture. Remove memoryless flag from "
                      "Texture.",
                      log.Entries()[0].message);
            continue;
        }
        ASSERT_EQ(1u, m_Device.grabRects.size());
        const GfxRectInt& rect = m_Device.grabRects[0];
        EXPECT_EQ(c.expected.x, rect.x);
        EXPECT_EQ(c.expected.y, rect.y);
        EXPECT_EQ(c.expected.width, rect.width);
        EXPECT_EQ(c.expected.height, rect.height);
        // With several samples the pixels go into the resolved surface, which has one sample per
        // pixel, and not into the multisampled colour surface.
        RenderSurfaceBase* target = c.intoResolved ? texture.GetResolvedSurface() : texture.GetColorSurface();
        ASSERT_NE(nullptr, target);
        EXPECT_EQ(target, m_Device.grabbedSurfaces.back());
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(RenderTargetTest, SurfaceHintsReachEachExistingSurfaceOnlyOnceCreated)
{
    RenderTexture& texture = NewRenderTexture();
    texture.SetRenderTextureDesc(RenderTextureDesc());
    // Before creation there is no surface to pass the hints to, so the calls must return without
    // reaching the device.
    texture.SetSurfaceActionHints(0x1E, 0, 1, 0, 1.0f);
    texture.NotifySurfacesReleased(0);
    EXPECT_EQ(0u, m_Device.CountCalls("SetColorSurfaceClearValue") + m_Device.CountCalls("MarkColorSurface"));

    ASSERT_TRUE(texture.Create());
    // Calls made during creation are dropped, so the counts below belong to the hints alone.
    m_Device.ClearCalls();
    // Colour and depth (aspect 1); no resolved surface on a single-sample texture.
    texture.SetSurfaceActionHints(0x2 | 0x4 | 0x10, 5, 6, 7, 0.5f);
    ASSERT_EQ(1u, m_Device.CountCalls("SetColorSurfaceClearValue"));
    // The colour and depth calls carry the same four values; the depth call has the aspect in
    // front of them.
    EXPECT_EQ("ptr,5,6,7,0.5", m_Device.FindCall("SetColorSurfaceClearValue")->arguments);
    ASSERT_EQ(1u, m_Device.CountCalls("SetDepthSurfaceClearValue"));
    EXPECT_EQ("ptr,1,5,6,7,0.5", m_Device.FindCall("SetDepthSurfaceClearValue")->arguments);
    texture.NotifySurfacesReleased(3);
    EXPECT_EQ(1u, m_Device.CountCalls("MarkColorSurface"));
    ASSERT_EQ(1u, m_Device.CountCalls("MarkDepthSurface"));
    // The value given to NotifySurfacesReleased reaches the device unchanged.
    EXPECT_EQ("ptr,3", m_Device.FindCall("MarkDepthSurface")->arguments);
}

TEST_F(RenderTargetTest, TargetSetupUsesTheTexturesSurfacesOrTheBackBufferWithTheMipClamped)
{
    RenderSurfaceBase backColor = {};
    backColor.colorSurface = true;
    RenderSurfaceBase backDepth = {};
    m_Device.SetBackBufferColorDepthSurface(&backColor, &backDepth);
    RenderTexture& plain = NewRenderTexture();
    RenderTexture& mipped = NewRenderTexture();
    mipped.SetMipMap(true);
    struct Case
    {
        const char* name;
        RenderTexture* texture;
        int32_t mip;
        int32_t expectedMip;
    };
    // 256 x 256 with mips has nine levels.
    const Case cases[] = {
        {"back buffer", nullptr, 3, 0},          {"no mips", &plain, 3, 0},    {"inside the chain", &mipped, 3, 3},
        {"past the last level", &mipped, 20, 8}, {"negative", &mipped, -2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderTargetsDesc setup;
        // A stale count shows that the set-up is overwritten with a single colour target and not
        // added to.
        setup.colorCount = 5;
        RenderTexture* used = RenderTexture::MakeTargetSetup(setup, c.texture, c.mip, 2, 1, 0);
        EXPECT_EQ(c.texture, used);
        EXPECT_EQ(1u, setup.colorCount);
        EXPECT_EQ(c.expectedMip, setup.mipLevel);
        EXPECT_EQ(2, setup.cubemapFace);
        EXPECT_EQ(1, setup.depthSlice);
        if (c.texture == nullptr)
        {
            EXPECT_EQ(m_Device.GetBackBufferColorSurface(), setup.color[0]);
            EXPECT_EQ(m_Device.GetBackBufferDepthSurface(), setup.depth);
        }
        else
        {
            // Made on demand.
            EXPECT_TRUE(c.texture->IsCreated());
            EXPECT_EQ(c.texture->GetColorSurface(), setup.color[0]);
            EXPECT_EQ(c.texture->GetDepthSurface(), setup.depth);
        }
    }

    // Discard bits 2 and 3 become set-up bits 0 and 1, bit 1 becomes bit 3, bits 4 and 5 stay.
    const struct
    {
        uint32_t flags;
        uint32_t setupFlags;
    } flagCases[] = {{0x4u, 0x1u}, {0x8u, 0x2u}, {0x2u, 0x8u}, {0x30u, 0x30u}, {0x1u, 0x0u}};
    for (const auto& c : flagCases)
    {
        RenderTargetsDesc setup;
        RenderTexture::MakeTargetSetup(setup, &plain, 0, -1, 0, c.flags);
        EXPECT_EQ(c.setupFlags, setup.flags) << c.flags;
    }
}

TEST_F(RenderTargetTest, ActivatedTargetsGetTheViewportOfTheirMipUnlessItIsKept)
{
    RenderTexture& texture = NewRenderTexture();
    texture.SetWidth(64);
    texture.SetHeight(32);
    texture.SetMipMap(true);
    RenderTargetsDesc setup;
    // Building the set-up also creates the texture, so its surfaces exist by the time they are
    // activated.
    RenderTexture* used = RenderTexture::MakeTargetSetup(setup, &texture, 1, -1, 0, 0);
    // These odd values make it plain whether the activation has written the viewport.
    m_Device.viewport = GfxRectInt{1, 2, 3, 4};
    m_Device.renderTargetSetups.clear();
    // Flag 1 keeps the viewport, so the width of 3 must survive while the device still receives
    // the new targets.
    ASSERT_TRUE(RenderTexture::SetActiveTargets(setup, used, 1));
    ASSERT_EQ(1u, m_Device.renderTargetSetups.size());
    EXPECT_EQ(texture.GetColorSurface(), m_Device.renderTargetSetups[0].color[0]);
    EXPECT_EQ(3, m_Device.viewport.width);
    // Without the flag the viewport follows the mip in the set-up: level 1 of 64 x 32 is 32 x 16.
    ASSERT_TRUE(RenderTexture::SetActiveTargets(setup, used, 0));
    EXPECT_EQ(0, m_Device.viewport.x);
    EXPECT_EQ(32, m_Device.viewport.width);
    EXPECT_EQ(16, m_Device.viewport.height);
}
