// Lightmapped scenes written to level files and loaded through the scene manager, with the lightmap
// handlers registered as the player registers them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/LightmapSceneLoad.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"

namespace
{
// Lightmap index pair of one renderer. A component of 65535 is expected to stay as it is through
// merging and unloading, while other values shift with their scene's place in the merged lists.
struct Indices
{
    uint16_t baked;
    uint16_t realtime;
    bool operator==(const Indices& other) const { return baked == other.baked && realtime == other.realtime; }
};
// gtest finds this through the namespace of Indices, so a failed vector comparison prints {3, 2}
// rather than raw bytes.
void PrintTo(const Indices& i, std::ostream* out)
{
    *out << "{" << i.baked << ", " << i.realtime << "}";
}

// SettingsOf looks the manager up by this number, so it must match the slot under which the scene
// keeps its lightmap settings.
constexpr int32_t kLightmapSettingsSlot = 22;

class LightmapSceneFileTest : public SceneLoadingFixture
{
protected:
    // The base fixture comes first because the level list is written through it. The position in
    // that list is the build index: A.vuruz is 0 and B.vuruz is 1, the indices the test writes and
    // loads.
    void SetUp() override
    {
        SceneLoadingFixture::SetUp();
        WriteGlobalGameManagers({"Assets/Scenes/A.vuruz", "Assets/Scenes/B.vuruz"});
        RegisterLightmapSceneLoadCallbacks();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the callbacks are gone before the base fixture
        // is torn down.
        UnregisterLightmapSceneLoadCallbacks();
        SceneLoadingFixture::TearDown();
    }

    // A level whose lightmap settings hold the lightmaps and the GI atlases (one system each), and
    // one root with a sprite renderer per index pair, named "R0", "R1" ...
    void WriteLightmappedLevel(int index, int32_t lightmaps, int32_t atlases, const std::vector<Indices>& renderers)
    {
        std::vector<Object*> objects;
        LightmapSettings& settings = static_cast<LightmapSettings&>(MakeObject(LightmapSettings::GetStaticType()));
        std::vector<LightmapData> data(static_cast<size_t>(lightmaps));
        settings.AppendLightmaps(0, data.data(), lightmaps);
        EnlightenSceneMapping& mapping = settings.GetSceneMapping();
        for (int32_t i = 0; i < atlases; ++i)
        {
            // Atlas i and system i are added as a pair, the system holding i as its atlas index.
            // With two atlases the systems refer to 0 and 1.
            mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{64, Hash128Value{}, i});
            mapping.m_Systems.push_back(EnlightenSystemInformation{0, 0, i, 0, 0, Hash128Value{}, Hash128Value{}});
        }
        objects.push_back(&settings);
        for (size_t r = 0; r < renderers.size(); ++r)
        {
            GameObject& gameObject = static_cast<GameObject&>(MakeObject(&TypeRecords::GameObject));
            gameObject.SetName(("R" + std::to_string(r)).c_str());
            Transform& transform = static_cast<Transform&>(MakeObject(&TypeRecords::Transform));
            SpriteRenderer& renderer = static_cast<SpriteRenderer&>(MakeObject(SpriteRenderer::GetStaticType()));
            // These are scene-local indices as they go into the file. In a level with 3 lightmaps
            // and 2 atlases, {2, 1} names the last of each.
            renderer.lightmapIndex = renderers[r].baked;
            renderer.realtimeLightmapIndex = renderers[r].realtime;
            gameObject.AppendComponentPair(transform);
            gameObject.AppendComponentPair(renderer);
            objects.push_back(&gameObject);
            objects.push_back(&transform);
            objects.push_back(&renderer);
        }
        WriteLevelObjects(index, objects);
    }

    RuntimeScene& Load(int32_t buildIndex, int32_t mode)
    {
        const LoadSceneParameters parameters = {mode, 0, false};
        LoadSceneOperation* operation = Scenes().LoadSceneByBuildIndex(nullptr, buildIndex, parameters);
        EXPECT_NE(nullptr, operation);
        EXPECT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
        // The scene reference is taken while the operation is still held; after Release the
        // operation must not be used again.
        RuntimeScene& scene = operation->GetScene();
        operation->Release();
        return scene;
    }

    // Finds the roots by the names WriteLightmappedLevel gave them. A root or renderer that is not
    // found reads as {0, 0}, so the result has count entries in any case.
    static std::vector<Indices> RendererIndices(RuntimeScene& scene, size_t count)
    {
        std::vector<Indices> result;
        for (size_t r = 0; r < count; ++r)
        {
            GameObject* root = FindRoot(scene, "R" + std::to_string(r));
            const SpriteRenderer* renderer = root != nullptr ? root->QueryComponent<SpriteRenderer>() : nullptr;
            result.push_back(renderer != nullptr ? Indices{renderer->lightmapIndex, renderer->realtimeLightmapIndex}
                                                 : Indices{0, 0});
        }
        return result;
    }

    static LightmapSettings* SettingsOf(RuntimeScene& scene)
    {
        return dynamic_cast<LightmapSettings*>(scene.GetLevelManager(kLightmapSettingsSlot));
    }
};

// One renderer with both indices, one with only a baked index and one with neither. The same list
// is written to the file and expected again once scene A is gone.
const std::vector<Indices> kSceneBIndices = {{0, 0}, {1, 65535}, {65535, 65535}};
} // namespace

TEST_F(LightmapSceneFileTest, AnAdditiveSceneMergesItsLightmapsAndUnloadingTheFirstMovesThemBack)
{
    WriteLightmappedLevel(0, 3, 2, {{0, 0}, {2, 1}});
    WriteLightmappedLevel(1, 2, 1, kSceneBIndices);
    RuntimeScene& a = Load(0, LoadSceneOperation::kSingle);
    RuntimeScene& b = Load(1, LoadSceneOperation::kAdditive);
    ASSERT_NE(nullptr, SettingsOf(a));
    ASSERT_NE(nullptr, SettingsOf(b));
    EXPECT_EQ(&a, Scenes().GetActiveScene());
    // B's lightmaps follow A's 3 and its atlases follow A's 2, so baked 0 and 1 become 3 and 4,
    // and realtime 0 becomes 2.
    EXPECT_EQ((std::vector<Indices>{{3, 2}, {4, 65535}, {65535, 65535}}), RendererIndices(b, 3));
    EXPECT_EQ((std::vector<Indices>{{0, 0}, {2, 1}}), RendererIndices(a, 2));
    // The single load made A's manager the active one.
    ASSERT_EQ(SettingsOf(a), GetLightmapSettingsPtr());
    // The active manager holds the merged data: 3 + 2 lightmaps, one range per scene, and 2 + 1
    // atlases.
    EXPECT_EQ(5u, SettingsOf(a)->GetLightmaps().size());
    ASSERT_EQ(2u, SettingsOf(a)->GetSceneRanges().size());
    EXPECT_EQ(3u, SettingsOf(a)->GetSceneMapping().m_SystemAtlases.size());

    // Activating B makes its manager carry the merged set of five, so the data outlives the
    // unloading of A.
    ASSERT_TRUE(Scenes().SetActiveScene(&b));
    EXPECT_EQ(5u, SettingsOf(b)->GetLightmaps().size());
    ASSERT_TRUE(Scenes().UnloadScene(&a, 0));
    // Removing A's 3 lightmaps and 2 atlases from the front moves B back down: 3 and 4 return to 0
    // and 1, and 5 - 3 leaves 2 lightmaps.
    EXPECT_EQ(kSceneBIndices, RendererIndices(b, 3));
    ASSERT_EQ(SettingsOf(b), GetLightmapSettingsPtr());
    EXPECT_EQ(2u, SettingsOf(b)->GetLightmaps().size());
    EXPECT_EQ(1u, SettingsOf(b)->GetSceneMapping().m_SystemAtlases.size());
}
