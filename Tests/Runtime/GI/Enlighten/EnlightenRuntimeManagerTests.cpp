/*
 * Drives the realtime GI runtime manager with small generated GI files and checks its worker
 * count, preloading, atlas placement, removal, threading and probe output. The fixture gives the
 * manager its surroundings through hooks: the frame settings come from s_Inputs, and textures and
 * output updaters come from the functions below. A typical test writes systems and their mapping
 * entries, calls UpdateSystems to load and queue them, and flushes the update manager before
 * asking what is registered. The probe tests add light probes and a solve, then follow who holds
 * the output array.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>
#include "Platform/GIKit/UpdateManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/SharedLightProbeData.h"
#include "Runtime/GI/Enlighten/AtlasedSystem.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GI/Enlighten/HLRTThreadGroup.h"
#include "Runtime/GI/Enlighten/SystemAtlasTextures.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Fixtures/Graphics/GraphicsObjectTest.h"
#include "Tests/Runtime/GI/Enlighten/GITestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
// The manager gets a copy of this through Inputs each time it asks, so a test changes the scene or
// the settings by writing here between calls.
EnlightenFrameInputs s_Inputs;
std::atomic<int32_t> s_TexturesBuilt{0};

EnlightenFrameInputs Inputs()
{
    return s_Inputs;
}

// Hands back an instance ID, so tests can later ask through InstanceIDToObject whether the texture
// still exists. A texel takes 4 bytes, so an atlas 256 wide has rows of 1024 bytes.
int32_t BuildRGBA32Texture(int32_t width, int32_t height, int32_t)
{
    Object* object = Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemTexture, kCreateObjectDefault);
    object->ResetFields();
    static_cast<Texture2D*>(object)->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1);
    ++s_TexturesBuilt;
    return object->GetInstanceID();
}

// Four-float texels over the system's rectangle at the address the runtime gave, so a quarter as
// many per row.
class AtlasRectUpdater : public Enlighten::IGpuTextureUpdater
{
public:
    AtlasRectUpdater(uint8_t* address, uint32_t pitch, int32_t width, int32_t height)
        : m_Address(address), m_Pitch(pitch), m_Width(width), m_Height(height)
    {
    }
    // Works only for an updater made with new, as CreateUpdater does; the pointer is dead
    // afterwards. The memory at m_Address is not owned and stays.
    void Release() override { delete this; }
    void* GetTextureData(int32_t) override { return m_Address; }
    int32_t GetRowPitch() override { return int32_t(m_Pitch); }
    int32_t GetSlicePitch() override { return 0; }
    int32_t GetLayerCount() override { return 1; }
    void EndUpdate() override {}
    void Reserved1() override {}
    void BeginUpdate() override {}
    void Reserved2() override {}
    bool IsFormat(int32_t format) override { return format == Enlighten::kGpuTextureFormatRGBA32F; }
    // A four-float texel is 16 bytes, the room of four RGBA32 texels, so a rectangle 32 wide
    // reports 8. The row pitch is in bytes and needs no such conversion.
    int32_t GetWidth() override { return m_Width / 4; }
    int32_t GetHeight() override { return m_Height; }

private:
    uint8_t* m_Address;
    uint32_t m_Pitch;
    int32_t m_Width, m_Height;
};

Enlighten::IGpuTextureUpdater* CreateUpdater(int32_t, uint32_t pitch, int32_t width, int32_t height, uint8_t* address,
                                             int32_t)
{
    // No address means there is nowhere to write, so no updater is made. PlaceSystemInAtlas gives
    // null for a hash the mapping does not hold.
    return address != nullptr ? new AtlasRectUpdater(address, pitch, width, height) : nullptr;
}

// The object system, the kit's hooks and a GI folder; the manager reads the frame from s_Inputs.
class EnlightenRuntimeTest : public GIFilesTest
{
protected:
    void SetUp() override
    {
        // The object system starts before everything else and ends last in TearDown, because the
        // textures the manager has built are objects in it.
        m_Objects.Begin();
        GIFilesTest::SetUp();
        s_Inputs = EnlightenFrameInputs();
        s_Inputs.realtimeGIEnabled = true;
        s_Inputs.mapping = &m_Mapping;
        s_TexturesBuilt = 0;
        SetEnlightenEngineQueries({&Inputs, nullptr});
        EnlightenRuntimeSteps steps = {};
        steps.buildSystemTexture = &BuildRGBA32Texture;
        steps.createOutputUpdater = &CreateUpdater;
        SetEnlightenRuntimeSteps(steps);
    }
    void TearDown() override
    {
        // The hooks are taken out because they reach s_Inputs, whose mapping pointer refers to a
        // member of this fixture and would dangle in a later test.
        SetEnlightenRuntimeSteps({});
        SetEnlightenEngineQueries({});
        GIFilesTest::TearDown();
        m_Objects.End();
    }

    // One atlas of size x size; each system is placed at its offset in it.
    void AddSystem(const Hash128& hash, int32_t x, int32_t y, int32_t atlasSize = 256)
    {
        // A system needs both halves: the mapping entry says where it goes in the atlas, the file
        // written below holds its data. Outputs are 32 x 16, so systems at x offsets 0 and 64 do
        // not overlap.
        AddMappedSystem(m_Mapping, hash, x, y, atlasSize);
        GISystemDescription system;
        system.hash = hash;
        system.outputWidth = 32;
        system.outputHeight = 16;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(WriteSystem(system));
    }

    // Held as a member because the fixture already derives from GIFilesTest. TestBody is pure
    // virtual in the base and must exist for the object to be created, while Begin and End open up
    // the protected SetUp and TearDown.
    struct Objects : GraphicsObjectTest
    {
        void TestBody() override {}
        void Begin() { SetUp(); }
        void End() { TearDown(); }
    } m_Objects;
    core::string Folder() const { return core::string(m_Folder.c_str()); }
    EnlightenSceneMapping m_Mapping;
};

// Solves every system on the group threads and commits on the kit's worker.
TEST(HLRTThreadGroup, RunsEveryPhaseOnItsThreadsAndStopsThemWithTheManager)
{
    // One four-float texel per system. Its updater gets width 4, which it reports as one texel,
    // and a pitch of 16 bytes.
    float texels[7][4] = {};
    std::vector<std::unique_ptr<AtlasRectUpdater>> outputs;
    for (float* texel : texels)
        outputs.emplace_back(new AtlasRectUpdater(reinterpret_cast<uint8_t*>(texel), 16, 4, 1));
    Enlighten::UpdateManagerProperties properties;
    properties.threadGroup = VZ_NEW(HLRTThreadGroup, kMemGI)(3);
    HLRTManager* manager = HLRTManager::Create(properties);
    float environment[4] = {0.5f, 1.0f, 2.0f, 1.0f};
    manager->SetEnvironment(environment, 1);
    for (int i = 0; i < 7; ++i)
    {
        const float albedo[3] = {float(i), 1.0f, 0.25f};
        manager->AddSystem(uint64_t(i + 1), albedo, outputs[i].get());
    }
    for (int frame = 0; frame < 3; ++frame)
        manager->Solve();
    // Commits run on another thread, so the texels may be read only after this.
    manager->Flush();
    for (int i = 0; i < 7; ++i)
    {
        // Each channel is environment times albedo: system 3 gives 0.5 * 3 = 1.5 in red, and blue
        // is 2.0 * 0.25 = 0.5 for all of them.
        EXPECT_EQ(0.5f * float(i), texels[i][0]);
        EXPECT_EQ(0.5f, texels[i][2]);
    }
    EXPECT_EQ(3u, manager->GetSolveCount());
    manager->Release();
}

// The share is rounded down and kept between 1 and the processor count: 33% of 6 is 1.98 and gives
// 1, 34% is 2.04 and gives 2. Shares of 0 or below still give one worker, and 250% of 4 stays at
// 4.
TEST(GIWorkerCount, FollowsTheTierShareOfTheProcessors)
{
    struct Case
    {
        int32_t processors, usage, workers;
    };
    for (const Case& c : {Case{4, 25, 1}, Case{4, 50, 2}, Case{4, 100, 4}, Case{4, 0, 1}, Case{4, -20, 1},
                          Case{4, 250, 4}, Case{1, 100, 1}, Case{6, 33, 1}, Case{6, 34, 2}})
        EXPECT_EQ(c.workers, CalculateGIWorkerCount(c.processors, c.usage)) << c.processors << " at " << c.usage;
}

// The hold ends only with a preload that reports everything loaded. A budget of 0 loads one
// system, then returns false, so the caller has to call again.
TEST_F(EnlightenRuntimeTest, APreloadWithNoTimeKeepsTheHoldAndOneWithTimeLiftsIt)
{
    AddSystem(m_Hash, 0, 0);
    EnlightenRuntimeManager manager(4);
    manager.HoldUpdates();
    EXPECT_FALSE(manager.PreloadSceneData(0, Folder(), m_Mapping));
    EXPECT_TRUE(manager.IsHoldingUpdates());
    // The first system loaded before the time check, so a full budget finds nothing left to load.
    EXPECT_NE(nullptr, manager.GetDataStore().FindRadiosityData(m_Hash));
    EXPECT_TRUE(manager.PreloadSceneData(0x7FFFFFFF, Folder(), m_Mapping));
    EXPECT_FALSE(manager.IsHoldingUpdates());
}

TEST_F(EnlightenRuntimeTest, ATierChangeRecreatesTheWorkersAtTheNextUpdateButNotWhileHeld)
{
    AddSystem(m_Hash, 0, 0);
    // The manager is told of 4 processors, so shares of 25, 50 and 100 percent mean 1, 2 and 4
    // workers.
    s_Inputs.realtimeGICPUUsage = 25;
    EnlightenRuntimeManager manager(4);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    ASSERT_EQ(1, manager.GetWorkerCount());
    manager.GetUpdateManager()->Flush();
    ASSERT_TRUE(manager.HasSystem(m_Hash));

    s_Inputs.realtimeGICPUUsage = 50;
    manager.HoldUpdates();
    // The new share asks for 2 workers, but a held manager must keep the one it has.
    manager.Update();
    EXPECT_EQ(1, manager.GetWorkerCount());

    // The only system is loaded already; this call is here to lift the hold.
    ASSERT_TRUE(manager.PreloadSceneData(0x7FFFFFFF, Folder(), m_Mapping));
    manager.Update();
    EXPECT_EQ(2, manager.GetWorkerCount());
    s_Inputs.realtimeGICPUUsage = 100;
    manager.Update();
    EXPECT_EQ(4, manager.GetWorkerCount());
    manager.GetUpdateManager()->Flush();
    // The systems left the old manager and joined the new one.
    EXPECT_TRUE(manager.HasSystem(m_Hash));
    // Exactly one: the move neither dropped the system nor registered it twice.
    EXPECT_EQ(1u, manager.GetUpdateManager()->GetSystemCount());
}

TEST_F(EnlightenRuntimeTest, TwoSystemsInOneAtlasShareOneRecordUntilBothAreGone)
{
    const Hash128 other = HashOfBytes(0x51, 0x02);
    AddSystem(m_Hash, 0, 0);
    AddSystem(other, 64, 0);
    EnlightenRuntimeManager manager(2);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    ASSERT_EQ(1u, manager.GetAtlasesByHash().size());
    SystemAtlasTextures& atlas = *manager.GetAtlasesByHash().begin()->second;
    // Each of the two systems is placed twice, once for irradiance and once for directionality,
    // which makes four users.
    EXPECT_EQ(4, atlas.users.load());
    // Three textures serve the whole atlas; the second system joins the record and builds none.
    EXPECT_EQ(3, s_TexturesBuilt.load());
    EXPECT_EQ(manager.GetOutputTexture(m_Hash, 0), manager.GetOutputTexture(other, 0));
    // Copied now because the atlas reference is dead once the record is erased below.
    const int32_t irradiance = atlas.textures[0];

    m_Mapping.m_Systems.clear();
    m_Mapping.m_SystemAtlases.clear();
    manager.UpdateSystems(0, false, m_Folder.c_str());
    manager.GetUpdateManager()->Flush();
    // After the flush nobody uses the record, yet it still exists. The next Update removes it
    // together with its textures, so the reference must not be used past that call.
    EXPECT_EQ(0, atlas.users.load());
    manager.Update();
    EXPECT_TRUE(manager.GetAtlasesByHash().empty());
    EXPECT_EQ(nullptr, InstanceIDToObject(irradiance));
}

TEST_F(EnlightenRuntimeTest, APlacedSystemWritesAtItsOffsetWithTheAtlasRowPitch)
{
    AddSystem(m_Hash, 32, 8);
    EnlightenRuntimeManager manager(1);
    AtlasedSystem system(0);
    EXPECT_EQ(1024u, manager.GetOutputRowPitch(m_Hash, 1, m_Mapping));
    uint8_t* address = manager.PlaceSystemInAtlas(m_Hash, system, 1, m_Mapping);
    ASSERT_NE(nullptr, system.m_Atlas);
    Texture2D* texture = static_cast<Texture2D*>(InstanceIDToObject(system.m_Atlas->textures[1]));
    ASSERT_NE(nullptr, texture);
    // 8 rows of 1024 bytes plus 32 texels of 4 bytes: 8192 + 128 = 8320.
    EXPECT_EQ(texture->GetWritableImageData(0) + 8320, address);
    EXPECT_EQ(1, system.m_Atlas->ready[2].load());
    EXPECT_EQ(nullptr, manager.PlaceSystemInAtlas(HashOfBytes(1, 1), system, 0, m_Mapping));
}

TEST_F(EnlightenRuntimeTest, SolvesReachTheAtlasWhileTheMainThreadUploads)
{
    AddSystem(m_Hash, 0, 0);
    AddSystem(HashOfBytes(0x51, 0x02), 64, 0);
    s_Inputs.realtimeGICPUUsage = 100;
    EnlightenRuntimeManager manager(3);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    // The system is registered but nothing has been solved, so there is no data to show yet.
    EXPECT_FALSE(manager.IsRuntimeDataReady());
    // Synchronous frames finish before the upload, so the pixels are never written while read.
    manager.SetSynchronousMode(true);
    manager.Update();
    // This flag keeps the state found before the frame was solved, so it trails IsRuntimeDataReady
    // by one update: false after the first Update, true after the second.
    EXPECT_FALSE(manager.GetRuntimeDataReadyAtLastUpdate());
    EXPECT_TRUE(manager.IsRuntimeDataReady());
    manager.Update();
    EXPECT_TRUE(manager.GetRuntimeDataReadyAtLastUpdate());
}

TEST_F(EnlightenRuntimeTest, ASystemWithoutItsFilesIsReportedAndSkippedWhileTheOthersRegister)
{
    AddSystem(m_Hash, 0, 0);
    const Hash128 missing(0x1111, 0x2222);
    // Entered in the mapping only, with no file written, unlike what AddSystem does.
    m_Mapping.m_Systems.push_back(EnlightenSystemInformation{0, 0, 0, 64, 0, ToHash128Value(missing), ToHash128Value(missing)});
    TestLogRecorder log;
    EnlightenRuntimeManager manager(1);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    manager.GetUpdateManager()->Flush();
    const std::string hex = Hash128ToString(missing).c_str();
    // The loader and the registration each report the missing system, and each does so once.
    EXPECT_EQ(1u, log.Count("Failed loading Enlighten system data for hash: 0x" + hex));
    EXPECT_EQ(1u, log.Count("Error adding Enlighten system data: " + hex + ". RadiosityData is missing."));
    EXPECT_TRUE(manager.HasSystem(m_Hash));
    EXPECT_FALSE(manager.HasSystem(missing));
}

TEST_F(EnlightenRuntimeTest, ASystemWantedAgainAfterItsRemovalStartsOver)
{
    AddSystem(m_Hash, 0, 0);
    EnlightenSceneMapping full = m_Mapping;
    EnlightenRuntimeManager manager(1);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    // The system is moved by hand from the refresh queue to the apply queue, so its removal has to
    // clean up an albedo update that is half done.
    manager.GetAlbedoRefreshQueue().clear();
    manager.GetAlbedoApplyQueue().push_back(m_Hash);

    m_Mapping = EnlightenSceneMapping();
    manager.UpdateSystems(0, false, m_Folder.c_str());
    EXPECT_TRUE(manager.GetAlbedoApplyQueue().empty());
    EXPECT_EQ(nullptr, manager.GetDataStore().FindRadiosityData(m_Hash));

    // No flush comes between the removal and this return, so the manager must cope with a system
    // wanted again while its removal may still be under way.
    m_Mapping = full;
    manager.UpdateSystems(0, false, m_Folder.c_str());
    manager.GetUpdateManager()->Flush();
    EXPECT_TRUE(manager.HasSystem(m_Hash));
    // Exactly one refresh is queued, so the returning system gets its albedo anew and without a
    // duplicate.
    ASSERT_EQ(1u, manager.GetAlbedoRefreshQueue().size());
    EXPECT_EQ(m_Hash, manager.GetAlbedoRefreshQueue()[0]);
    // One system placed twice: irradiance and directionality.
    EXPECT_EQ(2, manager.GetAtlasesByHash().begin()->second->users.load());
}

TEST_F(EnlightenRuntimeTest, ALoadingThreadPreloadsWhileTheMainThreadUpdates)
{
    AddSystem(m_Hash, 0, 0);
    EnlightenRuntimeManager manager(2);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    const Hash128 other = HashOfBytes(0x51, 0x02);
    // Mapping and files are complete before the thread starts, so both threads only read them from
    // then on.
    AddSystem(other, 64, 0);
    std::atomic<bool> loaded{false};
    manager.SetSynchronousMode(true);
    // Held before the loader starts. The main thread may then call Update at any moment, and the
    // preload lifts the hold once all is loaded.
    manager.HoldUpdates();
    std::thread loader([&] {
        EXPECT_TRUE(manager.PreloadSceneData(0x7FFFFFFF, Folder(), m_Mapping));
        manager.RequestAllAlbedoUpdates();
        manager.InvalidateEnvironment();
        // Set last, so the main thread leaves its loop only after all three requests were made.
        loaded = true;
    });
    while (!loaded)
        manager.Update();
    loader.join();
    manager.Update();
    // InvalidateEnvironment leaves a hash of all one bits, which is still in place after the
    // update.
    EXPECT_EQ(Hash128(~0ull, ~0ull), manager.GetEnvironmentHash());
    manager.UpdateSystems(0, false, m_Folder.c_str());
    manager.GetUpdateManager()->Flush();
    EXPECT_TRUE(manager.HasSystem(other));
    // One refresh for each of the two systems, although the request was made before the second was
    // registered.
    EXPECT_EQ(2u, manager.GetPendingAlbedoRefreshCount());
}

// Probe sets by (hash, first probe, probe count) over light probes of probeCount probes.
struct ProbeLayout
{
    int32_t probeCount;
    std::vector<std::tuple<Hash128, int32_t, int32_t>> sets;
};

LightProbes* MakeLightProbes(const ProbeLayout& layout)
{
    LightProbes& probes = *static_cast<LightProbes*>(
        Produce(&TypeRecords::LightProbes, &TypeRecords::LightProbes, 0, kMemDefault, kCreateObjectDefault));
    probes.ResetFields();
    // Only the number of positions matters to these tests; their values stay at the default.
    probes.m_Data.positions.resize(size_t(layout.probeCount));
    for (const auto& set : layout.sets)
    {
        ProbeSetIndex index{};
        // The hash is copied as raw bytes because the two hash types hold it in different members.
        std::memcpy(index.hash.words, std::get<0>(set).u64, sizeof(index.hash.words));
        index.offset = std::get<1>(set);
        index.size = std::get<2>(set);
        probes.m_Data.probeSets.push_back(index);
    }
    return &probes;
}

struct ProbeLayoutChange
{
    const char* name;
    ProbeLayout before;
    // False means the scene has no light probes at all afterwards; the test then passes null and
    // expects an empty output.
    bool probesAfter;
    ProbeLayout after;
    // The output keeps its solved records rather than being laid out anew.
    bool kept;
};

class GIProbeLayoutTest : public EnlightenRuntimeTest, public ::testing::WithParamInterface<ProbeLayoutChange>
{
protected:
    // Writes both files a probe set needs and lists it in the mapping. The tests choose by their
    // light probes, not by the mapping, which sets take part.
    void WriteProbeSet(const Hash128& hash, int32_t probeCount)
    {
        GIProbeSetDescription probeSet;
        probeSet.hash = hash;
        probeSet.probeCount = probeCount;
        ASSERT_TRUE(Write(kGIFileProbeSetCore, MakeGIProbeSetFile(probeSet, kGIFileProbeSetCore), hash));
        ASSERT_TRUE(Write(kGIFileProbePositions, MakeGIProbeSetFile(probeSet, kGIFileProbePositions), hash));
        m_Mapping.m_Probesets.push_back(ToHash128Value(hash));
    }
    // Every probe set writes the environment's average into its records.
    static void Solve(EnlightenRuntimeManager& manager)
    {
        // With every value at 0.5 the average is 0.5 too, so a solved record is easily told from a
        // cleared one.
        std::vector<float> sky(24, 0.5f);
        manager.GetUpdateManager()->UpdateEnvironment(manager.GetEnvironmentGuid(), 1, sky.data());
        manager.GetUpdateManager()->FrameUpdate();
        // The output may be read only once the queued work is done.
        manager.GetUpdateManager()->Flush();
    }
};

const Hash128 kSetA = HashOfBytes(0x21, 0x01);
const Hash128 kSetB = HashOfBytes(0x22, 0x02);

TEST_P(GIProbeLayoutTest, TheOutputFollowsTheLightProbesAndTheirOffsets)
{
    const ProbeLayoutChange& change = GetParam();
    WriteProbeSet(kSetA, 4);
    WriteProbeSet(kSetB, 3);
    s_Inputs.lightProbes = MakeLightProbes(change.before);
    EnlightenRuntimeManager manager(1);
    manager.UpdateSystems(0, false, m_Folder.c_str());
    Solve(manager);
    // Every starting layout has a set that covers probe 0, so its first term must be solved by
    // now.
    ASSERT_EQ(0.5f, manager.GetProbeOutput()[0]);

    s_Inputs.lightProbes = change.probesAfter ? MakeLightProbes(change.after) : nullptr;
    manager.UpdateSystems(0, false, m_Folder.c_str());
    std::vector<float>& output = manager.GetProbeOutput();
    const int32_t probeCount = change.probesAfter ? change.after.probeCount : 0;
    // Each probe takes 27 floats, nine coefficients for each of three colour channels: 7 probes
    // make 189.
    ASSERT_EQ(size_t(probeCount) * 27, output.size());
    if (probeCount > 0)
    {
        // Read before the next solve, while the old 0.5 still tells a kept output from one laid
        // out anew, which starts at zero.
        EXPECT_EQ(change.kept ? 0.5f : 0.0f, output[0]);
    }
    if (s_Inputs.lightProbes != nullptr)
    {
        // The light probes point at the output array itself, not at a copy, so the pointer has to
        // be renewed whenever the array is laid out again.
        EXPECT_EQ(static_cast<const void*>(output.data()), s_Inputs.lightProbes->GetRealtimeCoefficients());
        EXPECT_EQ(size_t(probeCount), s_Inputs.lightProbes->GetRealtimeCoefficientCount());
    }

    Solve(manager);
    manager.GetUpdateManager()->Flush();
    // Probes outside any set must stay at zero. When set B is lost, set A covers probes 3 to 6, so
    // probes 0 to 2 are expected to be 0 and the rest 0.5.
    std::vector<float> wantedFirstTerms(size_t(probeCount), 0.0f);
    for (const auto& set : change.after.sets)
    {
        EXPECT_TRUE(!change.probesAfter || manager.HasProbeSet(std::get<0>(set)));
        for (int32_t i = 0; change.probesAfter && i < std::get<2>(set); ++i)
            wantedFirstTerms[size_t(std::get<1>(set) + i)] = 0.5f;
    }
    for (size_t probe = 0; probe < wantedFirstTerms.size(); ++probe)
        EXPECT_EQ(wantedFirstTerms[probe], output[probe * 27]) << "probe " << probe;
    if (!change.probesAfter)
    {
        EXPECT_FALSE(manager.HasProbeSet(kSetA) || manager.HasProbeSet(kSetB));
    }
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation. The first two cases gain the same set; they differ in whether the probe count grows
// from 4 to 7 or is 7 all along, and only the latter keeps the output.
INSTANTIATE_TEST_SUITE_P(
    Changes, GIProbeLayoutTest,
    ::testing::Values(
        ProbeLayoutChange{"AGainedSetThatGrowsTheProbesLaysOutAnew", {4, {{kSetA, 0, 4}}}, true,
                          {7, {{kSetA, 0, 4}, {kSetB, 4, 3}}}, false},
        ProbeLayoutChange{"AGainedSetWithinTheProbesJoinsTheOutput", {7, {{kSetA, 0, 4}}}, true,
                          {7, {{kSetA, 0, 4}, {kSetB, 4, 3}}}, true},
        ProbeLayoutChange{"ALostSetLaysOutAnew", {7, {{kSetA, 3, 4}, {kSetB, 0, 3}}}, true,
                          {7, {{kSetA, 3, 4}}}, false},
        ProbeLayoutChange{"NoLightProbesEmptyTheOutput", {4, {{kSetA, 0, 4}}}, false, {0, {}}, false}),
    [](const ::testing::TestParamInfo<ProbeLayoutChange>& info) { return std::string(info.param.name); });

// Light probes of four probes whose baked coefficients all read 0.25.
class GIProbeHandOverTest : public GIProbeLayoutTest
{
protected:
    LightProbes* MakeBakedProbes()
    {
        LightProbes* probes = MakeLightProbes({4, {{kSetA, 0, 4}}});
        SphericalHarmonicsL2 baked;
        std::fill(baked.GetPtr(), baked.GetPtr() + SphericalHarmonicsL2::kFloatCount, 0.25f);
        // Baked 0.25 differs from the solved 0.5, so a single term shows which source the probes
        // are read from.
        probes->m_BakedCoefficients.assign(4, baked);
        return probes;
    }
    // The scene's light probes become these; the manager resynchronises with them.
    void SyncWith(LightProbes* probes, EnlightenRuntimeManager& manager)
    {
        s_Inputs.lightProbes = probes;
        manager.UpdateSystems(0, false, m_Folder.c_str());
    }
    // Reads through the shared data, as a user of the probes would. The term is copied out before
    // Release, and -1 stands for no coefficients at all.
    static float FirstTermReadFrom(const LightProbes& probes)
    {
        SharedLightProbeData* data = CreateLightProbeData(probes);
        const float term = data->coefficients != nullptr ? data->coefficients->GetPtr()[0] : -1.0f;
        data->Release();
        return term;
    }
};

// The manager lives in an inner block so that its destruction can be observed on the probes, which
// outlive it. The fixture takes parameters but this is a TEST_F, so nothing called from here may
// use GetParam.
TEST_F(GIProbeHandOverTest, TheLightProbesGiveTheOutputBackWhenTheManagerGoes)
{
    WriteProbeSet(kSetA, 4);
    LightProbes* probes = MakeBakedProbes();
    {
        EnlightenRuntimeManager manager(1);
        SyncWith(probes, manager);
        Solve(manager);
        ASSERT_EQ(static_cast<const void*>(manager.GetProbeOutput().data()), probes->GetRealtimeCoefficients());
        EXPECT_EQ(0.5f, FirstTermReadFrom(*probes));
        // The scene's settings may name other probes by then; the holder still gives the output back.
        s_Inputs.lightProbes = nullptr;
    }
    EXPECT_EQ(nullptr, probes->GetRealtimeCoefficients());
    EXPECT_EQ(0u, probes->GetRealtimeCoefficientCount());
    // With the output gone, the probes fall back to their baked values.
    EXPECT_EQ(0.25f, FirstTermReadFrom(*probes));
}

TEST_F(GIProbeHandOverTest, ProbesThatLostTheOutputToOthersOrToALayoutChangeHoldNone)
{
    WriteProbeSet(kSetA, 4);
    LightProbes* first = MakeBakedProbes();
    EnlightenRuntimeManager manager(1);
    SyncWith(first, manager);

    LightProbes* second = MakeBakedProbes();
    SyncWith(second, manager);
    // The output has one holder at a time: giving it to the second probes takes it from the first.
    EXPECT_EQ(nullptr, first->GetRealtimeCoefficients());
    EXPECT_EQ(static_cast<const void*>(manager.GetProbeOutput().data()), second->GetRealtimeCoefficients());

    // Seven probes re-lay the output; the old four-probe holder refuses the new array and is left
    // without one rather than with the freed one.
    const uint32_t versionBefore = second->GetDataVersion();
    s_Inputs.lightProbes = MakeLightProbes({7, {{kSetA, 0, 4}}});
    manager.RebuildProbeLayout(s_Inputs.lightProbes);
    EXPECT_EQ(size_t(7 * 27), manager.GetProbeOutput().size());
    EXPECT_EQ(nullptr, second->GetRealtimeCoefficients());
    // The version changes although the probes only lost their array, so anyone comparing versions
    // notices that the data is different.
    EXPECT_NE(versionBefore, second->GetDataVersion());
    // Handing it over directly is refused as well: the output holds 189 floats, while four probes
    // need 108.
    manager.HandProbeOutputTo(second);
    EXPECT_EQ(nullptr, second->GetRealtimeCoefficients());
    EXPECT_EQ(0.25f, FirstTermReadFrom(*second));
}
} // namespace
