/*
 * Races scene look-ups on four threads against a main thread that registers and unregisters one
 * bundle 300 times. A second bundle stays registered the whole time, so its scene must resolve on
 * each pass, while the moving one may be absent but must never give a mixed result. The threads
 * count mismatches in a shared atomic, which is checked once they have all been joined.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Modules/AssetBundle/AssetBundleManager.h"
#include "Tests/Modules/AssetBundle/AssetBundleTestSupport.h"

namespace
{
AssetBundleArchiveDescription SceneBundle(const char* cab, const char* scenePath)
{
    AssetBundleArchiveDescription description;
    description.cab = cab;
    description.bundleName = cab;
    AssetBundleArchiveDescription::Scene scene;
    scene.path = scenePath;
    description.scenes.push_back(scene);
    return description;
}

class AssetBundleRegistryThreadTest : public AssetBundleTest
{
protected:
    AssetBundle& MountedBundle(const AssetBundleArchiveDescription& description)
    {
        AssetBundle& bundle = ReadBundle(description);
        // ReadBundle gives an object without an archive, so one is written from the same
        // description. TearDown releases the reader through this field.
        bundle.m_ArchiveReader = WriteAndOpenArchive(description, (description.cab + ".bundle").c_str());
        return bundle;
    }
};
} // namespace

TEST_F(AssetBundleRegistryThreadTest, ScenesResolveWhileBundlesComeAndGo)
{
    AssetBundleManager& manager = GetAssetBundleManager();
    AssetBundle& staying = MountedBundle(SceneBundle("stay", "Assets/Scenes/Level2.vuruz"));
    AssetBundle& moving = MountedBundle(SceneBundle("move", "Assets/Scenes/Level1.vuruz"));
    // Registered before the threads start, so a failed look-up of Level2 is an error at any
    // moment.
    manager.RegisterAssetBundle(&staying);

    std::atomic<bool> done(false);
    std::atomic<int> wrong(0);
    std::vector<std::thread> resolvers;
    for (int t = 0; t < 4; ++t)
        resolvers.emplace_back([&, t] {
            const char* movingRequest = t % 2 == 0 ? "Level1" : "Scenes/Level1";
            // The check comes last so that each thread looks up at least once, even if the 300
            // rounds end before it starts.
            do
            {
                core::string resolved, scene, shared;
                if (!manager.ResolveScenePath("Level2", resolved, scene, shared) ||
                    scene != "archive:/CAB-stay/BuildPlayer-Level2")
                    wrong.fetch_add(1);
                core::string movingScene, movingShared;
                // Either absent or whole: never a half-registered bundle.
                if (manager.ResolveScenePath(movingRequest, resolved, movingScene, movingShared) &&
                    (movingScene != "archive:/CAB-move/BuildPlayer-Level1" ||
                     movingShared != "archive:/CAB-move/BuildPlayer-Level1.sharedAssets"))
                    wrong.fetch_add(1);
            } while (!done.load());
        });
    for (int i = 0; i < 300; ++i)
    {
        manager.RegisterAssetBundle(&moving);
        manager.UnregisterAssetBundle(&moving);
    }
    // Must come before the joins: the resolvers loop until they see it, so joining first would
    // hang.
    done.store(true);
    for (std::thread& resolver : resolvers)
        resolver.join();
    EXPECT_EQ(0, wrong.load());

    core::string resolved, scene, shared;
    EXPECT_FALSE(manager.ResolveScenePath("Level1", resolved, scene, shared));
    manager.UnregisterAssetBundle(&staying);
    EXPECT_FALSE(manager.ResolveScenePath("Level2", resolved, scene, shared));
}
