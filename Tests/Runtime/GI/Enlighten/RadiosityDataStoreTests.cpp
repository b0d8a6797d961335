#include <gtest/gtest.h>
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GI/Enlighten/GIChartMap.h"
#include "Runtime/GI/Enlighten/RadiosityDataStore.h"
#include "Tests/Runtime/GI/Enlighten/GITestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
TEST_F(GIFilesTest, ABadTextureAfterTheCoreDropsTheWholeRecord)
{
    GISystemDescription system;
    system.hash = m_Hash;
    ASSERT_TRUE(WriteSystem(system));
    ASSERT_TRUE(Write(kGIFileRGBX, CorruptGIFile(MakeGISystemFile(system, kGIFileRGBX), kGIFileRGBX, kGICorruptTruncated),
                      m_Hash));
    const core::string base(m_Folder.c_str());
    TestLogRecorder log;
    {
        RadiosityDataStore store;
        ASSERT_TRUE(store.LoadSystemInputWorkspace(base, m_Hash));
        ASSERT_NE(nullptr, store.FindRadiosityData(m_Hash));
        EXPECT_FALSE(store.LoadSystemCoreData(base, m_Hash));
        EXPECT_EQ(nullptr, store.FindRadiosityData(m_Hash));
        EXPECT_FALSE(store.GetNewSystems().Find(m_Hash));
        EXPECT_EQ(0, Outstanding());
    }
    EXPECT_EQ(1u, log.Count("Failed reading from: '"));
}

TEST_F(GIFilesTest, AFullyLoadedSystemMakesItsWorkingBuffersAtHalfSize)
{
    GISystemDescription system;
    system.hash = m_Hash;
    system.outputWidth = 16;
    system.outputHeight = 8;
    ASSERT_TRUE(WriteSystem(system));
    const core::string base(m_Folder.c_str());
    {
        RadiosityDataStore store;
        ASSERT_TRUE(store.LoadSystemCoreData(base, m_Hash));
        RadiosityData& data = *store.FindRadiosityData(m_Hash);
        // Without material data and input workspace nothing is made.
        EXPECT_EQ(nullptr, data.GetAlbedoTextureData());
        EXPECT_EQ(nullptr, data.GetEmissiveBuffer());
        EXPECT_EQ(nullptr, data.albedoBuffer);
        ASSERT_TRUE(store.LoadSystemInputWorkspace(base, m_Hash));
        ASSERT_TRUE(store.LoadSystemVisibility(base, m_Hash));
        ASSERT_TRUE(store.LoadSystemAlbedoWorkspace(base, m_Hash));
        int32_t width = 0, height = 0;
        ASSERT_TRUE(data.GetOutputSize(width, height));
        EXPECT_EQ(8, width);
        EXPECT_EQ(4, height);
        uint8_t* albedo = data.GetAlbedoTextureData();
        ASSERT_NE(nullptr, albedo);
        EXPECT_EQ(0, albedo[8 * 4 * 4 - 1]);
        EXPECT_NE(nullptr, data.GetDynamicMaterialWorkspace());
        store.CommitLoadedItems();
        EXPECT_TRUE(store.GetLoadedSystems().Find(m_Hash));
        EXPECT_EQ(0u, store.GetNewSystems().Size());
        Hash128SortedSet none;
        store.UnloadSystemsNotIn(none);
        EXPECT_EQ(nullptr, store.FindRadiosityData(m_Hash));
    }
    EXPECT_EQ(0, Outstanding());
}

TEST_F(GIFilesTest, TheFolderOfASceneHoldsWhatItsLightmapSettingsName)
{
    LightmapSettings settings(kMemBaseObject, kCreateObjectDefault);
    EnlightenSceneMapping& mapping = settings.GetSceneMapping();
    const Hash128 systems[] = {HashOfBytes(0x10, 1), HashOfBytes(0x20, 2)};
    for (const Hash128& hash : systems)
    {
        EnlightenSystemInformation info{};
        std::memcpy(info.inputSystemHash.bytes, hash.u64, 16);
        mapping.m_Systems.push_back(info);
    }
    Hash128Value probeSet;
    const Hash128 probeHash = HashOfBytes(0x30, 3);
    std::memcpy(probeSet.bytes, probeHash.u64, 16);
    mapping.m_Probesets.push_back(probeSet);
    const std::string folder = NewTemporaryFolder("scene") + "/" + GetSceneGIFolder("Assets/a.b/Scene.vuruz").c_str();
    ASSERT_TRUE(WriteSceneGIFolder(folder, settings));
    const core::string base(folder.c_str());
    RadiosityDataStore store;
    for (const Hash128& hash : systems)
    {
        EXPECT_TRUE(store.LoadSystemInputWorkspace(base, hash));
        EXPECT_TRUE(store.LoadSystemVisibility(base, hash));
        EXPECT_TRUE(store.LoadSystemCoreData(base, hash));
        EXPECT_TRUE(store.LoadSystemAlbedoWorkspace(base, hash));
    }
    EXPECT_TRUE(store.LoadProbeSetData(base, probeHash));
    store.CommitLoadedItems();
    EXPECT_EQ(2u, store.GetLoadedSystems().Size());
    EXPECT_NE(nullptr, store.FindProbeSetData(probeHash)->positions);
}
} // namespace
