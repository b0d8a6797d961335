/*
 * Follows systems from their GI files through a solve into the atlas and on to the textures made
 * for display, checking single texels on the way. The mapping is filled first; the manager then
 * loads the folder, gets a flat sky and runs synchronously, so a single Update solves, writes the
 * 64 x 64 atlas and uploads it. The texture job is given its data and atlas position by the test,
 * while debug textures are found from a system's hash. The engine queries and runtime steps are
 * global, so they are set before a manager is made and cleared after each test.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Platform/GIKit/GeoAllocator.h"
#include "Platform/GIKit/KitRecords.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenLightAndEnvironmentSteps.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/GIEnvironment.h"
#include "Runtime/GI/Enlighten/GIKitHooks.h"
#include "Runtime/GI/Enlighten/GIRuntimeTextureJob.h"
#include "Runtime/GI/Enlighten/GISystemTexture.h"
#include "Runtime/GI/Enlighten/RadiosityData.h"
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"
#include "Runtime/Graphics/Format/FloatPixelEncodings.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"
#include "Tests/Runtime/GI/Enlighten/GITestSupport.h"

namespace
{
// Kept outside the fixture because the engine query is a plain function pointer. Inputs returns a
// copy of whatever this holds at the time of the call.
EnlightenFrameInputs s_Inputs;
EnlightenFrameInputs Inputs()
{
    return s_Inputs;
}

// The runtime manager with the engine's own texture, updater, light and environment steps over a GI
// folder of the run's own.
class GIAtlasOutput : public GISceneTest
{
protected:
    void SetUp() override
    {
        GISceneTest::SetUp();
        CreateFileSystem(kMemFile);
        InstallGIKitHooks();
        m_Folder = NewTemporaryFolder("gi") + "/Assets/GI/Scene";
        // Reset first, as values from the previous test would otherwise remain. The mapping is
        // passed by address, so systems added to it later are still seen.
        s_Inputs = EnlightenFrameInputs();
        s_Inputs.realtimeGIEnabled = true;
        s_Inputs.mapping = &m_Mapping;
        SetEnlightenEngineQueries({&Inputs, nullptr});
        // Starts from an empty set of steps, then installs the engine's; clearing after the
        // install would throw them away again.
        SetEnlightenRuntimeSteps({});
        InstallEnlightenLightAndEnvironmentSteps();
    }
    void TearDown() override
    {
        SetEnlightenRuntimeSteps({});
        // The queries lead to s_Inputs, which points at this fixture's mapping, so they are
        // cleared before that member is destroyed.
        SetEnlightenEngineQueries({});
        DestroyFileSystem();
        GISceneTest::TearDown();
    }

    // The atlas of size x size and a system placed at (x, y); its files only when written.
    void AddSystem(const Hash128& hash, int32_t x, int32_t y, bool written)
    {
        // The mapping entry is made even when no files are written; that combination gives a
        // system that the scene expects but the folder lacks.
        AddMappedSystem(m_Mapping, hash, x, y, 64);
        GISystemDescription system;
        system.hash = hash;
        system.outputWidth = 8;
        system.outputHeight = 4;
        if (!written)
            return;
        for (GIFileKind kind : {kGIFileInputWorkspace, kGIFileVisibility, kGIFileSystemCore, kGIFileRGBX,
                                kGIFileChartMap, kGIFileAlbedoWorkspace})
            ASSERT_TRUE(WriteGIFile(m_Folder, hash, kind, MakeGISystemFile(system, kind)));
    }

    // The folder's systems registered under a flat sky of 0.5, solved at the next Update.
    void LoadUnderASky(EnlightenRuntimeManager& manager)
    {
        // Loading comes before the sky. A failing ASSERT leaves only this helper, so a caller has
        // to check for it, either with ASSERT_NO_FATAL_FAILURE or through a later result.
        manager.UpdateSystems(0, false, m_Folder.c_str());
        const std::vector<float> sky(GIEnvironment::GetFloatCount(8), 0.5f);
        ASSERT_TRUE(manager.SetEnvironmentData(sky.data(), sky.size()));
        // In synchronous mode the solve is finished when Update returns, so the tests can read
        // texels right after it.
        manager.SetSynchronousMode(true);
    }

    // The same, solved once; the system's data.
    RadiosityData* SolvedUnderASky(EnlightenRuntimeManager& manager)
    {
        LoadUnderASky(manager);
        manager.Update();
        // The pointer comes from the manager's store, so it is good only while the manager lives;
        // the callers check it for null.
        return manager.GetDataStore().FindRadiosityData(m_Hash);
    }

    std::string m_Folder;
    EnlightenSceneMapping m_Mapping;
    const Hash128 m_Hash = HashOfBytes(0x3f, 0xa0);
};

TEST_F(GIAtlasOutput, ASolvesPixelsArriveInTheAtlasAndTheUploadClearsTheChangedByte)
{
    AddSystem(m_Hash, 16, 8, true);
    EnlightenRuntimeManager manager(1);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    Texture2D* irradiance = manager.GetOutputTexture(m_Hash, 0);
    ASSERT_NE(nullptr, irradiance);
    EXPECT_EQ(kTexFormatRGB9e5Float, irradiance->GetTextureFormat());
    SystemAtlasTextures& atlas = *manager.GetAtlasesByHash().begin()->second;
    const std::vector<float> sky(GIEnvironment::GetFloatCount(8), 0.5f);
    ASSERT_TRUE(manager.SetEnvironmentData(sky.data(), sky.size()));
    manager.SetSynchronousMode(true);
    // Drops the calls made while loading, so that the uploads counted below belong to the Update.
    m_Device.ClearCalls();
    manager.Update();
    EXPECT_EQ(0, atlas.changed[0].load());
    EXPECT_EQ(1, atlas.ready[0].load());
    // The solve, 0.5 x the system's albedo, inside the system's rectangle only.
    const uint8_t* texels = irradiance->GetTextureData()->GetData();
    int32_t lit = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            uint32_t packed;
            // Copied out because the texels are a byte array and the packed format is one 32-bit
            // value.
            std::memcpy(&packed, texels + (y * 64 + x) * 4, 4);
            // The system's place is columns 16 to 23 and rows 8 to 11, 8 x 4 or 32 texels.
            // Everything else must be exactly zero, which catches a write that strays by even one
            // texel.
            const bool inside = x >= 16 && x < 24 && y >= 8 && y < 12;
            if (!inside)
            {
                ASSERT_EQ(0u, packed) << x << ", " << y;
                continue;
            }
            float r, g, b;
            DecodeRGB9E5(packed, r, g, b);
            // 0.5 has an exact shared-exponent form, so the tolerance only has to cover rounding
            // in the solve.
            ASSERT_NEAR(0.5f, r, 1e-3f) << x << ", " << y;
            ASSERT_NEAR(0.5f, b, 1e-3f) << x << ", " << y;
            ++lit;
        }
    EXPECT_EQ(32, lit);
    // Both outputs went to the device.
    Texture2D* directionality = manager.GetOutputTexture(m_Hash, 1);
    ASSERT_NE(nullptr, directionality);
    EXPECT_EQ(0, atlas.changed[1].load());
    // Looks at the fourth byte of the system's first texel: row 8, column 16 is texel 528, so the
    // byte is 2115.
    EXPECT_NE(0, directionality->GetTextureData()->GetData()[(8 * 64 + 16) * 4 + 3]);
    EXPECT_LE(2u, m_Device.CountCalls("UploadTexture2D"));
    // Nothing new solved: no upload.
    m_Device.ClearCalls();
    // The upload inside Update already cleared the changed bytes, so this call finds no work and
    // returns false.
    EXPECT_FALSE(manager.UploadChangedAtlases());
    EXPECT_EQ(0u, m_Device.CountCalls("UploadTexture2D"));
}

TEST_F(GIAtlasOutput, AMissingOutputIsReportedAndTheBlackTextureIsPublished)
{
    const Hash128 missing = HashOfBytes(0x51, 0x02);
    AddSystem(missing, 0, 0, false);
    EnlightenRuntimeManager manager(1);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    const std::string hex = Hash128ToString(missing).c_str();
    EXPECT_EQ(1u, CountLogged("GI output for inputsystem: " + hex + " (" + hex + ") is missing."));
    const std::vector<LightmapTextureEntry>& published = m_Lightmaps->GetSharedData().realtimeTextures;
    // The failed system still gets its entry in the published list, with the black texture in all
    // three slots.
    ASSERT_EQ(1u, published.size());
    const uint32_t black = GetBlackTextureID().m_ID;
    EXPECT_EQ(black, published[0].color);
    EXPECT_EQ(black, published[0].directional);
    EXPECT_EQ(black, published[0].shadowMask);
}

TEST_F(GIAtlasOutput, TheTextureJobShowsASystemsOutputsAndSkipsTilesOutsideItsAtlas)
{
    AddSystem(m_Hash, 16, 8, true);
    EnlightenRuntimeManager manager(1);
    RadiosityData* data = SolvedUnderASky(manager);
    ASSERT_NE(nullptr, data);

    // The directionality output's block at the system's place.
    GIRuntimeTextureSource source;
    source.data = data;
    source.output = manager.GetOutputTexture(m_Hash, 1);
    // The job does not look up the position: it must match the place given to AddSystem, or
    // another part of the atlas would be shown.
    source.outputX = 16;
    source.outputY = 8;
    GIRuntimeTextureResult code;
    Texture2D* shown = RunRuntimeTextureJob(kGITextureDirectionality, source, &code);
    ASSERT_NE(nullptr, shown);
    EXPECT_EQ(kGIRuntimeTextureDone, code);
    ASSERT_EQ(8, shown->GetDataWidth());
    ASSERT_EQ(4, shown->GetDataHeight());
    const uint8_t* atlas = source.output->GetTextureData()->GetData();
    const uint8_t* block = shown->GetTextureData()->GetData();
    // Compared row by row because the strides differ: 64 texels in the atlas, 8 in the block. The
    // first atlas row starts at byte (8 x 64 + 16) x 4 = 2112.
    for (int32_t y = 0; y < 4; ++y)
        EXPECT_EQ(0, std::memcmp(atlas + ((8 + y) * 64 + 16) * 4, block + y * 8 * 4, 8 * 4)) << y;

    // Albedo of a 2 x 1 atlas whose second member claims column 5: only the first tile is drawn.
    uint8_t* albedo = data->GetAlbedoTextureData();
    ASSERT_NE(nullptr, albedo);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(GetRuntimeTextureSize(*data, kGITextureAlbedo, w, h));
    std::memset(albedo, 0x7f, size_t(w) * h * 4);
    GIRuntimeTextureSource tiled;
    tiled.data = data;
    tiled.tilesX = 2;
    // A tile's column is its offset divided by its scale: 0 / 0.5 is column 0, and 2.5 / 0.5 is
    // column 5, outside the two columns. Both tiles use the same data, so drawing the second
    // anywhere in the right half would show up as 0x7f.
    tiled.tiles = {{data, Vector4f(0.5f, 1.0f, 0.0f, 0.0f), Hash128()}, {data, Vector4f(0.5f, 1.0f, 2.5f, 0.0f), Hash128()}};
    Texture2D* albedoShown = RunRuntimeTextureJob(kGITextureAlbedo, tiled, &code);
    ASSERT_NE(nullptr, albedoShown);
    // The skipped tile does not shrink the texture; its half stays zero.
    ASSERT_EQ(2 * w, albedoShown->GetDataWidth());
    const uint8_t* texels = albedoShown->GetTextureData()->GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < 2 * w; ++x)
            ASSERT_EQ(x < w ? 0x7f : 0, texels[(y * 2 * w + x) * 4]) << x << ", " << y;

    // Baked kinds have no realtime size; irradiance needs its output.
    EXPECT_EQ(nullptr, RunRuntimeTextureJob(kGITextureBaked, source, &code));
    EXPECT_EQ(kGIRuntimeTextureNoSize, code);
    // Irradiance does have a size, so without an output the failure is the absent source and not
    // the size.
    source.output = nullptr;
    EXPECT_EQ(nullptr, RunRuntimeTextureJob(kGITextureIrradiance, source, &code));
    EXPECT_EQ(kGIRuntimeTextureNoSource, code);
}

TEST_F(GIAtlasOutput, ADebugTextureIsTheSystemsBlockAndItsHashFollowsTheOutputs)
{
    AddSystem(m_Hash, 16, 8, true);
    EnlightenRuntimeManager manager(1);
    // The helper's ASSERT returns only from the helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(LoadUnderASky(manager));
    // Both hashes are taken before the first Update, so that the later comparison spans exactly
    // one upload.
    const Hash128 before = manager.GetDebugTextureHash(m_Hash, kGITextureIrradiance);
    const Hash128 albedoBefore = manager.GetDebugTextureHash(m_Hash, kGITextureAlbedo);
    manager.Update();
    // The upload moved the output counter, which albedo does not follow.
    EXPECT_NE(before, manager.GetDebugTextureHash(m_Hash, kGITextureIrradiance));
    EXPECT_EQ(albedoBefore, manager.GetDebugTextureHash(m_Hash, kGITextureAlbedo));

    // Shared-exponent irradiance goes through float texels: the solve's 0.5 at the system's place.
    Texture2D* irradiance = manager.CreateDebugTexture(m_Hash, kGITextureIrradiance);
    ASSERT_NE(nullptr, irradiance);
    ASSERT_EQ(8, irradiance->GetDataWidth());
    ASSERT_EQ(4, irradiance->GetDataHeight());
    // The texture holds just the 8 x 4 block, so its texels can be walked as one run of 32 without
    // the atlas stride.
    for (int32_t i = 0; i < 32; ++i)
    {
        uint32_t packed;
        std::memcpy(&packed, irradiance->GetTextureData()->GetData() + i * 4, 4);
        float r, g, b;
        DecodeRGB9E5(packed, r, g, b);
        ASSERT_NEAR(0.5f, r, 1e-3f) << i;
    }
    // An unknown hash gives null.
    EXPECT_EQ(nullptr, manager.CreateDebugTexture(HashOfBytes(0x11, 0x22), kGITextureIrradiance));
}

TEST_F(GIAtlasOutput, AnInputWorkspaceTextureShowsItsPointsAsTheKitLightsThem)
{
    AddSystem(m_Hash, 16, 8, true);
    EnlightenRuntimeManager manager(1);
    RadiosityData* data = SolvedUnderASky(manager);
    ASSERT_NE(nullptr, data);
    // Ten points in its first block; the kit has flushed, so nothing reads the record meanwhile.
    Enlighten::DataBlock& points = data->inputWorkspace->blocks[0];
    // The new memory comes from the same allocator under the same tag as the block it replaces, so
    // it can be freed in the same way. A point takes 16 bytes, so 160 bytes make ten, and m_Length
    // has to be changed along with the pointer.
    Geo::AlignedFree(points.m_DataStart, "DataBlock");
    points.m_DataStart = Geo::AlignedMalloc(160, 16, "DataBlock");
    std::memset(points.m_DataStart, 0, 160);
    points.m_Length = 160;
    Texture2D* shown = manager.CreateDebugTexture(m_Hash, kGITextureInputWorkspace);
    ASSERT_NE(nullptr, shown);
    // Ten points are laid out as 3 x 4, which leaves two of the 12 texels unused.
    ASSERT_EQ(3, shown->GetDataWidth());
    ASSERT_EQ(4, shown->GetDataHeight());
    // Each point is lit by the sky's 0.5 times the default albedo; the two texels past them are 0.
    const uint8_t* texels = shown->GetTextureData()->GetData();
    for (int32_t i = 0; i < 12; ++i)
    {
        // 0.5 x 255 is 127.5, which rounds to 128. Alpha separates a real point, 255, from the
        // unused texels at the end, 0.
        const uint8_t grey = i < 10 ? 128 : 0;
        const uint8_t alpha = i < 10 ? 255 : 0;
        EXPECT_EQ((std::vector<uint8_t>{grey, grey, grey, alpha}), std::vector<uint8_t>(texels + i * 4, texels + i * 4 + 4))
            << i;
    }
    // A block too short for one point: no size, no texture.
    points.m_Length = 8;
    // Only the recorded length was cut; 8 bytes are less than the 16 of one point, so the count
    // comes out as zero.
    EXPECT_EQ(nullptr, manager.CreateDebugTexture(m_Hash, kGITextureInputWorkspace));
}

TEST_F(GIAtlasOutput, AChunkedTerrainsDebugTextureCoversItsChunksAndEmissionComesAsFloats)
{
    const Hash128 second = HashOfBytes(0x3f, 0xa1);
    AddSystem(m_Hash, 0, 0, true);
    // Placed at x = 8, directly beside the first system, which is 8 wide.
    AddSystem(second, 8, 0, true);
    // One terrain renderer over both systems, two chunks side by side.
    m_Mapping.m_Renderers.push_back(EnlightenRendererInformation{42, Vector4f(1, 1, 0, 0), 0, ToHash128Value(m_Hash)});
    // The chunks begin at system 0 and run two across and one down, so they take in both systems
    // added above.
    m_Mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{0, 2, 1});
    EnlightenRuntimeManager manager(1);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    int32_t w = 0, h = 0;
    for (const Hash128& hash : {m_Hash, second})
    {
        // The store is searched by data hash, so the system's hash is translated first.
        RadiosityData* data = manager.GetDataStore().FindRadiosityData(manager.GetDataHash(hash));
        ASSERT_NE(nullptr, data);
        uint8_t* albedo = data->GetAlbedoTextureData();
        uint16_t* halves = reinterpret_cast<uint16_t*>(data->GetEmissiveTextureData());
        ASSERT_NE(nullptr, albedo);
        ASSERT_NE(nullptr, halves);
        ASSERT_TRUE(GetRuntimeTextureSize(*data, kGITextureAlbedo, w, h));
        // Different fills let the albedo check tell which chunk a texel came from. The emission
        // gets the same 2.0 in both, four halves to a texel.
        std::memset(albedo, hash == m_Hash ? 0x20 : 0x60, size_t(w) * h * 4);
        for (int32_t i = 0; i < w * h * 4; ++i)
            halves[i] = 0x4000; // 2.0
    }
    Texture2D* albedo = manager.CreateDebugTexture(m_Hash, kGITextureAlbedo);
    ASSERT_NE(nullptr, albedo);
    // Only the first system was asked for, yet the width covers both chunks.
    ASSERT_EQ(2 * w, albedo->GetDataWidth());
    ASSERT_EQ(h, albedo->GetDataHeight());
    const uint8_t* texels = albedo->GetTextureData()->GetData();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < 2 * w; ++x)
            ASSERT_EQ(x < w ? 0x20 : 0x60, texels[(y * 2 * w + x) * 4]) << x << ", " << y;

    Texture2D* emission = manager.CreateDebugTexture(m_Hash, kGITextureEmissive);
    ASSERT_NE(nullptr, emission);
    std::vector<ColorRGBAf> colours(size_t(2 * w) * h);
    ASSERT_TRUE(emission->GetPixels(0, 0, 2 * w, h, 0, colours.data()));
    // Only the system's own block is filled.
    EXPECT_FLOAT_EQ(2.0f, colours[0].r);
    // The index is the last texel of the left block, at row h - 1 and column w - 1. A value of 2.0
    // also shows that floats above 1 come through without being clamped.
    EXPECT_FLOAT_EQ(2.0f, colours[size_t(h - 1) * 2 * w + w - 1].a);
    // Column w is the first texel of the second chunk. It is zero although that system's emission
    // was filled with 2.0 as well, so emission differs here from albedo.
    EXPECT_FLOAT_EQ(0.0f, colours[size_t(w)].r);
}
} // namespace
