#include <gtest/gtest.h>
#include "Modules/AssetBundle/AssetBundleInterfaceImpl.h"
#include "Modules/AssetBundle/AssetBundleManager.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Tests/Modules/AssetBundle/AssetBundleTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
AssetBundleArchiveDescription SceneBundle(const char* cab, std::vector<const char*> scenes)
{
    AssetBundleArchiveDescription description;
    description.cab = cab;
    description.bundleName = std::string("scenes-") + cab;
    for (const char* path : scenes)
    {
        AssetBundleArchiveDescription::Scene scene;
        scene.path = path;
        scene.gameObjects = {"Hero"};
        description.scenes.push_back(scene);
    }
    return description;
}

struct Resolved
{
    bool found = false;
    std::string resolved, scene, shared;
};

Resolved Resolve(const char* path)
{
    Resolved result;
    core::string resolved, scene, shared;
    result.found = GetAssetBundleManager().ResolveScenePath(path, resolved, scene, shared);
    result.resolved = resolved.c_str();
    result.scene = scene.c_str();
    result.shared = shared.c_str();
    return result;
}

class AssetBundleManagerTest : public AssetBundleTest
{
protected:
    void TearDown() override
    {
        for (AssetBundle* bundle : m_Registered)
            GetAssetBundleManager().UnregisterAssetBundle(bundle);
        AssetBundleTest::TearDown();
    }
    // Read from the tool's body and mounted as a load leaves it, then registered.
    AssetBundle& LoadedBundle(const AssetBundleArchiveDescription& description)
    {
        AssetBundle& bundle = ReadBundle(description);
        bundle.SetName(description.bundleName.c_str());
        bundle.m_ArchiveReader = WriteAndOpenArchive(description, (description.bundleName + ".bundle").c_str());
        GetAssetBundleManager().RegisterAssetBundle(&bundle);
        m_Registered.push_back(&bundle);
        return bundle;
    }
    AssetBundle& NamedBundle(const char* name)
    {
        AssetBundle& bundle = NewBundle();
        bundle.m_AssetBundleName.AssignText(name, kMemTempAlloc);
        GetAssetBundleManager().RegisterAssetBundle(&bundle);
        m_Registered.push_back(&bundle);
        return bundle;
    }
    std::vector<AssetBundle*> m_Registered;
};
} // namespace

TEST_F(AssetBundleManagerTest, SceneRequestsResolveToTheBundlesFiles)
{
    LoadedBundle(SceneBundle("abc", {"Assets/Scenes/Level1.vuruz"}));
    for (const char* request : {"Level1", "Scenes/Level1", "Assets/Scenes/Level1.vuruz"})
    {
        SCOPED_TRACE(request);
        const Resolved result = Resolve(request);
        ASSERT_TRUE(result.found);
        EXPECT_EQ("Assets/Scenes/Level1.vuruz", result.resolved);
        EXPECT_EQ("archive:/CAB-abc/BuildPlayer-Level1", result.scene);
        EXPECT_EQ("archive:/CAB-abc/BuildPlayer-Level1.sharedAssets", result.shared);
    }
    // The path table compares bytes.
    for (const char* request : {"assets/scenes/level1.vuruz", "level1", "Other/Level1", "Level2"})
        EXPECT_FALSE(Resolve(request).found) << request;
}

TEST_F(AssetBundleManagerTest, AStoredSceneHashNamesTheSceneFile)
{
    AssetBundle& bundle = LoadedBundle(SceneBundle("def", {"Assets/Menu.vuruz"}));
    bundle.m_SceneHashes.insert(core::string("Assets/Menu.vuruz"), core::string("a1b2c3"));
    const Resolved result = Resolve("Menu");
    ASSERT_TRUE(result.found);
    EXPECT_EQ("archive:/CAB-def/a1b2c3", result.scene);
}

TEST_F(AssetBundleManagerTest, ASceneOfTwoBundlesStaysWithTheFirstAndWarns)
{
    AssetBundle& first = LoadedBundle(SceneBundle("abc", {"Assets/Scenes/Level1.vuruz"}));
    TestLogRecorder log;
    AssetBundle& second = LoadedBundle(SceneBundle("xyz", {"Assets/Scenes/Level1.vuruz", "Assets/Scenes/Level2.vuruz"}));
    EXPECT_EQ(1u, log.Count("Scene 'Assets/Scenes/Level1.vuruz' from AssetBundle 'scenes-xyz' is already registered "
                            "with another AssetBundle 'scenes-abc'."));
    EXPECT_EQ("archive:/CAB-abc/BuildPlayer-Level1", Resolve("Level1").scene);
    EXPECT_EQ("archive:/CAB-xyz/BuildPlayer-Level2", Resolve("Level2").scene);
    // The second bundle's leaving keeps what the first registered.
    GetAssetBundleManager().UnregisterAssetBundle(&second);
    EXPECT_EQ("archive:/CAB-abc/BuildPlayer-Level1", Resolve("Scenes/Level1").scene);
    EXPECT_FALSE(Resolve("Level2").found);
    GetAssetBundleManager().UnregisterAssetBundle(&first);
    EXPECT_FALSE(Resolve("Level1").found);
}

TEST_F(AssetBundleManagerTest, UnregisteringDropsANameOnlyForItsOwnBundle)
{
    AssetBundle& earlier = NamedBundle("props");
    AssetBundle& later = NamedBundle("props");
    AssetBundleManager& manager = GetAssetBundleManager();
    ASSERT_NE(manager.EndOfNames(), manager.FindBundleByName("props"));
    EXPECT_EQ(&later, manager.FindBundleByName("props")->second);
    manager.UnregisterAssetBundle(&earlier);
    ASSERT_NE(manager.EndOfNames(), manager.FindBundleByName("props"));
    EXPECT_EQ(&later, manager.FindBundleByName("props")->second);
    manager.UnregisterAssetBundle(&later);
    EXPECT_EQ(manager.EndOfNames(), manager.FindBundleByName("props"));
}

TEST_F(AssetBundleManagerTest, PreloadDependenciesFollowNamedBundles)
{
    // "base" knows asset 2 (preloading 3); "top", searched first by name, knows 50 (preloading 2).
    AssetBundleArchiveDescription base;
    base.bundleName = "base";
    base.assets = {Asset("a.txt", {1}), Asset("b.txt")};
    AssetBundle& baseBundle = ReadBundle(base);
    baseBundle.m_AssetBundleName.AssignText("base", kMemTempAlloc);
    GetAssetBundleManager().RegisterAssetBundle(&baseBundle);
    m_Registered.push_back(&baseBundle);
    AssetBundle& top = NamedBundle("top");
    AssetInfo info;
    info.preloadSize = 1;
    info.asset = PPtr<Object>(50);
    top.m_PreloadTable.push_back(PPtr<Object>(2));
    top.m_Container.insert(std::make_pair(core::string("top.txt"), info));
    top.m_Dependencies.emplace_back("base", kMemTempAlloc);
    top.RebuildLookupTables();

    const std::vector<ConstantString> names{ConstantString("top", kMemTempAlloc)};
    dynamic_array<int32_t> ids(kMemTempAlloc);
    ids.push_back(50);
    ids.push_back(50);
    GetAssetBundleManager().CollectPreloadDependencies(nullptr, names, ids, false, false);
    EXPECT_EQ(std::vector<int32_t>({2, 3, 50}), std::vector<int32_t>(ids.begin(), ids.end()));

    // An object already in memory keeps its place but brings nothing.
    AssetBundle& live = NewBundle();
    dynamic_array<int32_t> liveIDs(kMemTempAlloc);
    liveIDs.push_back(live.GetInstanceID());
    GetAssetBundleManager().CollectPreloadDependencies(nullptr, names, liveIDs, false, false);
    EXPECT_EQ(std::vector<int32_t>{live.GetInstanceID()}, std::vector<int32_t>(liveIDs.begin(), liveIDs.end()));
}

TEST_F(AssetBundleManagerTest, TheModuleInstallsItsInterfaceOnce)
{
    InitializeAssetBundleModule();
    IAssetBundle* module = GetIAssetBundle();
    ASSERT_NE(nullptr, module);
    EXPECT_STREQ("archive:/", module->GetArchivePrefix());
    EXPECT_TRUE(module->IsAssetBundleClass(AssetBundle::GetStaticType()));
    EXPECT_FALSE(module->IsAssetBundleClass(&TypeRecords::NamedObject));

    AssetBundleArchiveDescription description;
    description.assets = {Asset("assets/hero.png", {1}), Asset("assets/cape.png")};
    AssetBundle& bundle = ReadBundle(description);
    dynamic_array<int32_t> ids(kMemTempAlloc);
    EXPECT_TRUE(module->AppendAssetPreloadIDs(&bundle, "Hero", ids));
    EXPECT_EQ(std::vector<int32_t>{3}, std::vector<int32_t>(ids.begin(), ids.end()));
    EXPECT_FALSE(module->AppendAssetPreloadIDs(&bundle, "nothing", ids));
    EXPECT_FALSE(module->AppendAssetPreloadIDs(nullptr, "Hero", ids));
    CleanupAssetBundleModule();
    EXPECT_EQ(nullptr, GetIAssetBundle());
}

TEST(BeginsWithPathCaseInsensitive, ComparesDirectoriesIgnoringCase)
{
    struct Case
    {
        const char* path;
        const char* prefix;
        bool begins;
    };
    const Case cases[] = {{"Assets", "Assets/", true},      {"assets/x", "Assets/", true},
                          {"AssetsX/y", "Assets/", false},  {"Asset", "Assets/", false},
                          {"anything", "", true},           {"ASSETS/Scenes/A.vuruz", "assets", true},
                          {"Assets/", "Assets", true},      {"Other/Assets/x", "Assets/", false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.begins, BeginsWithPathCaseInsensitive(c.path, c.prefix)) << c.path << " / " << c.prefix;
}
