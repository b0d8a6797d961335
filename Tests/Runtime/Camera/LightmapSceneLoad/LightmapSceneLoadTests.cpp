/*
 * Tests how the lightmap indices of renderers move as scenes load additively, change the active
 * scene and unload. Each TestScene has its own settings, renderers and awake queue. Loading B
 * after A merges B's lightmaps and realtime systems into A's settings and shifts B's renderer
 * indices past A's; unloading A shifts them back. The tests switch the settings in the manager
 * context by hand, so the order of those switches and the handler calls matters.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightmapSceneLoad.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/SceneManager/RuntimeScene.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Fixtures/Objects/DeleteAllObjects.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
constexpr int32_t kAdditive = 1;
constexpr int32_t kSingle = 0;
constexpr int32_t kLightmapSettingsSlot = 22;

struct Indices
{
    uint16_t baked;
    uint16_t realtime;
    bool operator==(const Indices& other) const { return baked == other.baked && realtime == other.realtime; }
};
// GoogleTest finds this through the argument's namespace and prints index pairs in failure
// messages instead of raw bytes.
void PrintTo(const Indices& i, std::ostream* out)
{
    *out << "{" << i.baked << ", " << i.realtime << "}";
}

// One scene as the loader leaves it: its lightmap settings and renderers in an awake queue.
struct TestScene
{
    TestScene(const char* path) : scene(kMemDefault, core::string(path), core::string(), -1) {}
    RuntimeScene scene;
    LightmapSettings* settings = nullptr;
    std::vector<SpriteRenderer*> renderers;
    AwakeQueue queue;

    AwakeFromLoadQueue* Loaded() { return reinterpret_cast<AwakeFromLoadQueue*>(&queue); }
    // Takes a copy in creation order, so a test can compare all the renderers of a scene with one
    // expected list.
    std::vector<Indices> RendererIndices() const
    {
        std::vector<Indices> result;
        for (const SpriteRenderer* renderer : renderers)
            result.push_back(Indices{renderer->lightmapIndex, renderer->realtimeLightmapIndex});
        return result;
    }
};

class LightmapSceneLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kMessages);
        InitializeManagerContext();
    }
    void TearDown() override
    {
        // The context is cleared before the objects are deleted, so it never points at settings
        // that are already gone.
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, nullptr);
        DeleteAllObjects();
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }

    // A scene with its own lightmaps, atlases (one system each) and renderers of the given indices.
    void Fill(TestScene& scene, int32_t lightmaps, int32_t atlases, int32_t mode, const std::vector<Indices>& indices)
    {
        scene.settings =
            static_cast<LightmapSettings*>(Produce(LightmapSettings::GetStaticType(), LightmapSettings::GetStaticType(),
                                                   0, kMemBaseObject, kCreateObjectDefault));
        scene.settings->ResetFields();
        // The mode is set per scene so that a test can make the two scenes disagree.
        scene.settings->SetLightmapsMode(mode);
        std::vector<LightmapData> data(static_cast<size_t>(lightmaps));
        // The lightmaps are recorded under this scene's handle, which is also what the unload
        // handler is given to find them by.
        scene.settings->AppendLightmaps(scene.scene.GetHandle(), data.data(), lightmaps);
        EnlightenSceneMapping& mapping = scene.settings->GetSceneMapping();
        for (int32_t i = 0; i < atlases; ++i)
        {
            mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{64, Hash128Value{}, i});
            mapping.m_Systems.push_back(EnlightenSystemInformation{0, 0, i, 0, 0, Hash128Value{}, Hash128Value{}});
        }
        // Done after the loop, once the atlases and systems are in place, as the call receives the
        // scene handle but no counts.
        mapping.ResetSceneRanges(scene.scene.GetHandle());
        scene.scene.SetLevelManager(kLightmapSettingsSlot, scene.settings);
        scene.queue.Add(*scene.settings);
        for (const Indices& index : indices)
        {
            GameObject& gameObject = CreateGameObject("R", "Transform", "SpriteRenderer", nullptr);
            SpriteRenderer* renderer = gameObject.QueryComponent<SpriteRenderer>();
            renderer->lightmapIndex = index.baked;
            renderer->realtimeLightmapIndex = index.realtime;
            scene.renderers.push_back(renderer);
            // The load handler gets a handle, this queue and a load mode, so a renderer has to be
            // queued for its indices to be shifted.
            scene.queue.Add(*renderer);
        }
    }

    // Loads a as the first scene, then b additively.
    void LoadBothScenes(TestScene& a, TestScene& b)
    {
        // A's settings must be in the context before B loads, since they are the ones that B's
        // data is merged into.
        SetManagerPtrInContext(ManagerContext::kLightmapSettings, a.settings);
        LightmapSettings::OnSceneLoaded(a.scene.GetHandle(), a.Loaded(), kSingle);
        LightmapSettings::OnSceneLoaded(b.scene.GetHandle(), b.Loaded(), kAdditive);
    }
};

// Implements the overrides with fixed answers so that a renderer can live on the stack, without a
// game object or the engine fixture.
struct PlainRenderer : BaseRenderer
{
    PlainRenderer() : BaseRenderer(2) {}
    int32_t AddAsRenderNode(RenderNodeQueue&, const RenderNodeAddRequest&) override { return -1; }
    int32_t GetLayer() const override { return 0; }
};

// The rows cover an index pair that shifts in both parts, in the baked part only, in neither, and
// in the realtime part only. The values 65534 and 65535 name no lightmap and must come through
// each load and unload unchanged.
const std::vector<Indices> kSceneBIndices = {{0, 0}, {1, 65535}, {65535, 65535}, {65534, 0}};
} // namespace

TEST_F(LightmapSceneLoadTest, AdditiveLoadShiftsPastTheActiveSceneAndUnloadingItShiftsBack)
{
    TestScene a("A");
    TestScene b("B");
    Fill(a, 3, 2, 1, {{0, 0}, {2, 1}});
    // Mode 0 differs from A's mode 1 on purpose, to bring about the message expected below. A's
    // mode is the one that stays.
    Fill(b, 2, 1, 0, kSceneBIndices);
    {
        TestLogRecorder log;
        LoadBothScenes(a, b);
        EXPECT_EQ(1u, log.Count("The loaded level has a different lightmaps mode than the current one. Current: "
                                "Directional. Loaded: Non-Directional. Will use: Directional."));
    }
    // A holds 3 lightmaps and 2 systems, so B's baked indices move by 3 and its realtime ones by
    // 2: {0, 0} becomes {3, 2} and {1, 65535} becomes {4, 65535}.
    EXPECT_EQ((std::vector<Indices>{{3, 2}, {4, 65535}, {65535, 65535}, {65534, 2}}), b.RendererIndices());
    EXPECT_EQ(5u, a.settings->GetLightmaps().size());
    ASSERT_EQ(2u, a.settings->GetSceneRanges().size());
    EXPECT_EQ(b.scene.GetHandle(), a.settings->GetSceneRanges()[1].sceneHandle);
    // B's baked range starts right after A's lightmaps 0 to 2.
    EXPECT_EQ(3, a.settings->GetSceneRanges()[1].firstA);
    EXPECT_EQ(1, a.settings->GetLightmapsMode());

    // The active scene moves to B, whose manager takes over the merged state; then A goes.
    LightmapSettings::OnActiveSceneChanged(&a.scene, &b.scene);
    // Switched after the handler has run, so A's settings were still in the context during the
    // change. The unload that follows has to find B's.
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, b.settings);
    EXPECT_EQ(5u, b.settings->GetLightmaps().size());
    LightmapSettings::OnSceneUnloaded(a.scene.GetHandle());
    // Removing A takes out 3 lightmaps and 2 systems in front of B, so {3, 2} returns to {0, 0}.
    EXPECT_EQ(kSceneBIndices, b.RendererIndices());
    EXPECT_EQ(2u, b.settings->GetLightmaps().size());
    EXPECT_EQ(1u, b.settings->GetSceneMapping().m_SystemAtlases.size());
}

TEST_F(LightmapSceneLoadTest, RefusedAppendLeavesTheBakedIndicesAndTheUnloadShiftsNothingBaked)
{
    TestScene a("A");
    TestScene b("B");
    // One below the limit of 65533, so A holds 65532 lightmaps. A single one would still fit, but
    // B's two would make 65534, and the append is refused as a whole.
    Fill(a, LightmapSettings::kMaxLightmaps - 1, 2, 1, {});
    Fill(b, 2, 1, 1, kSceneBIndices);
    {
        TestLogRecorder log;
        LoadBothScenes(a, b);
        EXPECT_EQ(1u, log.Count("Can't append 2 lightmaps, since that would exceed the 65533 lightmaps limit. "));
    }
    // The realtime systems were appended, so only their indices move.
    const std::vector<Indices> loaded = {{0, 2}, {1, 65535}, {65535, 65535}, {65534, 2}};
    EXPECT_EQ(loaded, b.RendererIndices());
    EXPECT_EQ(static_cast<size_t>(LightmapSettings::kMaxLightmaps - 1), a.settings->GetLightmaps().size());
    // Only A has a baked range; the refused append must not leave an empty one for B.
    EXPECT_EQ(1u, a.settings->GetSceneRanges().size());
    // No baked range was recorded for B, so its unload has no baked shift to apply (and, being the
    // last realtime range, no realtime one either).
    LightmapSettings::OnSceneUnloaded(b.scene.GetHandle());
    EXPECT_EQ(loaded, b.RendererIndices());
    EXPECT_EQ(static_cast<size_t>(LightmapSettings::kMaxLightmaps - 1), a.settings->GetLightmaps().size());
    // The realtime side did record a range for B, and the unload removes it, leaving A's.
    EXPECT_EQ(1u, a.settings->GetSceneMapping().m_SceneRanges.size());
}

TEST_F(LightmapSceneLoadTest, RegisteredHandlersRunFromTheGlobalCallbacks)
{
    TestScene a("A");
    TestScene b("B");
    Fill(a, 3, 2, 1, {});
    Fill(b, 2, 1, 1, kSceneBIndices);
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, a.settings);
    RegisterLightmapSceneLoadCallbacks();
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // The same sequence as the direct calls in LoadBothScenes, now started through the callbacks,
    // which shows that each handler is attached to the right event.
    callbacks.afterSceneAwake.Invoke(a.scene.GetHandle(), a.Loaded(), kSingle);
    callbacks.afterSceneAwake.Invoke(b.scene.GetHandle(), b.Loaded(), kAdditive);
    // B's first baked index moves from 0 to 3, past A's three lightmaps.
    EXPECT_EQ(3, b.renderers[0]->lightmapIndex);
    callbacks.activeSceneChanged.Invoke(&a.scene, &b.scene);
    EXPECT_EQ(5u, b.settings->GetLightmaps().size());
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, b.settings);
    callbacks.sceneUnloaded.Invoke(a.scene.GetHandle());
    EXPECT_EQ(0, b.renderers[0]->lightmapIndex);
    // The callbacks are global and outlive this test, so handlers left registered would also run
    // in later ones.
    UnregisterLightmapSceneLoadCallbacks();
    // Registered, this load into A's manager would move B's indices again.
    SetManagerPtrInContext(ManagerContext::kLightmapSettings, a.settings);
    callbacks.afterSceneAwake.Invoke(b.scene.GetHandle(), b.Loaded(), kAdditive);
    EXPECT_EQ(0, b.renderers[0]->lightmapIndex);
}

TEST(OffsetRendererLightmapIndices, ShiftsOnlyIndicesFromTheThresholdUpToTheLastLightmap)
{
    struct Case
    {
        uint16_t before;
        LightmapIndexShift shift;
        uint16_t after;
    };
    // The shift is a threshold followed by an offset. With {3, -3}, index 4 becomes 1 while 2 lies
    // below the threshold and stays. Index 65533 is the last that moves: 65534 and 65535 stay put
    // even with a threshold of 0.
    const Case cases[] = {
        {4, {3, -3}, 1},        {2, {3, -3}, 2},         {65533, {0, 1}, 65534},
        {65534, {0, 5}, 65534}, {65535, {0, -1}, 65535}, {7, {0, 0}, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        PlainRenderer renderer;
        renderer.lightmapIndex = c.before;
        // Both indices start out equal but only the baked shift is set, so applying it to the
        // wrong one would show.
        renderer.realtimeLightmapIndex = c.before;
        BaseRenderer* list[] = {&renderer};
        OffsetRendererLightmapIndices(list, 1, c.shift, kNoLightmapIndexShift);
        EXPECT_EQ(c.after, renderer.lightmapIndex);
        EXPECT_EQ(c.before, renderer.realtimeLightmapIndex);
    }
}
