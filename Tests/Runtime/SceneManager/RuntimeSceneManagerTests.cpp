/*
 * Drives the scene manager and the load operations behind it through refused loads, name lookup,
 * unloading, the move to the DontDestroyOnLoad scene, time-sliced integration and load-time
 * callbacks. Each test starts from a build list of two scenes, index 0 Menu and index 1 Level,
 * plus an initial active scene. Log text is compared as a whole list, so an extra message fails a
 * test as surely as a missing one. Callbacks write to function-local statics, which outlive a test
 * run and so are reset before use.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/SceneLoadTimeCallbacks.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"

namespace
{
class RuntimeSceneManagerTest : public SceneLoadingFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the build list and the initial scene are added on top
        // of what it prepares.
        SceneLoadingFixture::SetUp();
        UseBuildScenes({"Assets/Scenes/Menu.vuruz", "Assets/Scenes/Level.vuruz"});
        // This scene has no place in the build list; the refused unload below reports it with
        // build index -1.
        Scenes().CreateInitialActiveScene();
    }

    static Transform& TransformOf(GameObject& gameObject)
    {
        // The result is dereferenced unchecked, so the game object must have a Transform.
        return *static_cast<Transform*>(gameObject.QueryComponentByType(&TypeRecords::Transform));
    }
};

TEST_F(RuntimeSceneManagerTest, RefusedLoadsLogTheReasonAndGiveNoOperation)
{
    // A null name and an empty one count as the same. A usable name is looked up only when the
    // index is -1; with a null name and an index past the list, the message speaks of the index.
    const struct
    {
        const char* name;
        int32_t buildIndex;
        const char* message;
    } cases[] = {
        {nullptr, 99,
         "Scene with build index: 99 couldn't be loaded because it has not been added to the build settings.\nTo add "
         "a scene to the build settings use the menu File->Build Settings..."},
        // One past the list, and below it: neither reads beyond the scene list.
        {nullptr, 2,
         "Scene with build index: 2 couldn't be loaded because it has not been added to the build settings.\nTo add "
         "a scene to the build settings use the menu File->Build Settings..."},
        {"", -7, "Cannot load scene: Invalid scene name (empty string) and invalid build index -7"},
        {"", -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1"},
        {nullptr, -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1"},
        {"Nowhere", -1,
         "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
         "has not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings..."},
    };
    // Taken before the loop, so that a scene added and left behind by a refused load would show up
    // in the count.
    const size_t scenesBefore = Scenes().GetSceneCount();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A new recorder for each case, so the list holds this case's message and nothing from the
        // one before.
        CapturedLogRecords log;
        const LoadSceneParameters parameters = {LoadSceneOperation::kAdditive, 0, false};
        EXPECT_EQ(nullptr, Scenes().LoadSceneByBuildIndex(c.name, c.buildIndex, parameters));
        EXPECT_EQ(std::vector<std::string>{c.message}, log.Messages());
        EXPECT_EQ(scenesBefore, Scenes().GetSceneCount());
    }
}

TEST_F(RuntimeSceneManagerTest, NamesResolveByBuildIndexOrCaseInsensitiveSceneName)
{
    LevelAndSharedAssetsNames names;
    // Index -1 leaves the search to the name. "level" matches the file name without folder,
    // extension or case, which is entry 1, and that number gives "level1" and
    // "sharedassets1.assets".
    ASSERT_TRUE(Scenes().GetLevelAndSharedAssetsNames("level", -1, names));
    EXPECT_EQ("Assets/Scenes/Level.vuruz", std::string(names.scenePath.c_str()));
    EXPECT_EQ("level1", std::string(names.levelFile.c_str()));
    EXPECT_EQ("sharedassets1.assets", std::string(names.sharedAssetsFile.c_str()));
    EXPECT_EQ(1, names.buildIndex);
    // With a null name the index alone decides: 0 gives "level0".
    ASSERT_TRUE(Scenes().GetLevelAndSharedAssetsNames(nullptr, 0, names));
    EXPECT_EQ("level0", std::string(names.levelFile.c_str()));
    // names still holds the values of the successful lookup above. A failed lookup must overwrite
    // them, so the file name is empty here and not "level0".
    EXPECT_FALSE(Scenes().GetLevelAndSharedAssetsNames(nullptr, -3, names));
    EXPECT_EQ(-1, names.buildIndex);
    EXPECT_TRUE(names.levelFile.empty());
}

TEST_F(RuntimeSceneManagerTest, TheOnlyLoadedSceneCannotBeUnloaded)
{
    RuntimeScene* initial = Scenes().GetActiveScene();
    ASSERT_NE(nullptr, initial);
    EXPECT_EQ(RuntimeScene::kLoaded, initial->GetLoadingState());
    CapturedLogRecords log;
    // The refusal is checked three ways: the result is false, one message is logged, and the scene
    // is still the active one.
    EXPECT_FALSE(Scenes().UnloadScene(initial, 0));
    EXPECT_EQ((std::vector<std::string>{"Unloading the last loaded scene (build index: -1), is not supported. Please "
                                        "use SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to "
                                        "another scene."}),
              log.Messages());
    EXPECT_EQ(initial, Scenes().GetActiveScene());
    // The scene that receives the DontDestroyOnLoad objects can't be unloaded either, whatever the
    // number of other scenes.
    EXPECT_FALSE(Scenes().CanUnloadScene(&Scenes().GetDontDestroyOnLoadScene()));
}

TEST_F(RuntimeSceneManagerTest, DontDestroyOnLoadTakesRootsOnlyAndReportsAMoveOnce)
{
    // Static storage lets the lambda below use the list without a capture.
    static std::vector<std::string> s_Moves;
    s_Moves.clear();
    auto before = [](GameObject* gameObject, RuntimeScene*)
    { s_Moves.push_back(std::string("before ") + gameObject->GetName()); };
    GetGlobalCallbacks().beforeRootMovedToScene.Register(before);

    GameObject& root = CreateRuntimeGameObject("Root");
    GameObject& child = CreateRuntimeGameObject("Child");
    // From here on Child is no root, so the scene's root list holds "Root" alone.
    TransformOf(child).SetParent(&TransformOf(root), false);
    RuntimeScene* initial = Scenes().GetActiveScene();
    ASSERT_EQ(std::vector<std::string>{"Root"}, RootNames(*initial));
    // Drops whatever creating and parenting the objects reported; entries after this come from the
    // DontDestroyOnLoad calls.
    s_Moves.clear();

    CapturedLogRecords log;
    // A refused child costs one log message, leaves the root list as it was and must not reach the
    // move callback.
    EXPECT_FALSE(Scenes().DontDestroyOnLoad(TransformOf(child)));
    EXPECT_EQ(std::vector<std::string>{"DontDestroyOnLoad only work for root GameObjects or components on root "
                                       "GameObjects."},
              log.Messages());
    EXPECT_EQ(std::vector<std::string>{"Root"}, RootNames(*initial));
    EXPECT_TRUE(s_Moves.empty());

    // A component stands for its game object; a second request finds it already there.
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(TransformOf(root)));
    // True although nothing moves: the object is already in the target scene, so "before Root" is
    // expected once and not twice.
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(root));
    // The callback list is global, so the lambda is taken out again before the test ends.
    GetGlobalCallbacks().beforeRootMovedToScene.Unregister(before);
    EXPECT_EQ(std::vector<std::string>{"before Root"}, s_Moves);
    EXPECT_TRUE(RootNames(*initial).empty());
    EXPECT_EQ(std::vector<std::string>{"Root"}, RootNames(Scenes().GetDontDestroyOnLoadScene()));
    EXPECT_EQ(&Scenes().GetDontDestroyOnLoadScene(), TransformOf(root).GetRootScene());
    // Still the one message from the refused child: the two successful requests logged nothing.
    EXPECT_EQ(1u, log.Messages().size());
    // Objects that are not part of a game object are refused without a word.
    EXPECT_FALSE(Scenes().DontDestroyOnLoad(*GetManagerFromContext(ManagerContext::kBuildSettings)));
    EXPECT_EQ(1u, log.Messages().size());
}

TEST_F(RuntimeSceneManagerTest, ASceneIntegratesOneCallAfterItsQueuesWereFoundEmpty)
{
    RuntimeScene* scene =
        RuntimeScene::Create(kMemSceneLoad, core::string("Assets/Scenes/Level.vuruz"), core::string(), 1);
    LoadSceneOperation* operation = VZ_NEW(LoadSceneOperation, kMemFile)(kMemFile, *scene, core::string("level1"),
                                                                         LoadSceneOperation::kAdditive, false);
    // The test gives up its own reference and doesn't touch scene again; from here the operation
    // is what uses it.
    scene->Release();
    // Not performed yet: drained queues are enough, nothing is held back.
    EXPECT_TRUE(operation->IntegrateTimeSliced(16));
    // Once performed, the first call finds the queues empty and still answers false; the next
    // answers true, and so does any repeat checked here.
    operation->SetState(PreloadManagerOperation::kPerformed);
    EXPECT_FALSE(operation->IntegrateTimeSliced(16));
    EXPECT_TRUE(operation->IntegrateTimeSliced(16));
    EXPECT_TRUE(operation->IntegrateTimeSliced(16));
    operation->Release();
}

TEST_F(RuntimeSceneManagerTest, AnUploadStillRunningAtTheFrontEndsTheSliceAndHoldsTheOtherQueue)
{
    // Static so that the captureless hook can read it; reset because it keeps its value between
    // runs.
    static bool s_Uploaded = false;
    s_Uploaded = false;
    // Fence 7 counts as finished once s_Uploaded is set; any other fence counts as finished at
    // once.
    SetLoadUploadHooks(LoadUploadHooks{nullptr, [](uint64_t fence, uint64_t) { return fence != 7 || s_Uploaded; }});
    LoadOperation* operation = VZ_NEW(LoadOperation, kMemFile)(kMemFile);
    // The upload waits on fence 7. Entry 1002 in the other queue has no fence of its own, yet must
    // wait behind it.
    operation->GetUploadQueue()->Push(PendingUploadEntry{7, 0, 1001});
    operation->GetIntegrationQueue()->Push(1002);
    // Neither queue may move while the front upload is running, even with a budget of 1000. The
    // second call shows that repeating it changes nothing.
    EXPECT_FALSE(operation->IntegrateTimeSliced(1000));
    EXPECT_FALSE(operation->GetUploadQueue()->IsEmpty());
    EXPECT_FALSE(operation->GetIntegrationQueue()->IsEmpty());
    EXPECT_FALSE(operation->IntegrateTimeSliced(1000));
    s_Uploaded = true;
    // With the fence finished, one call empties both queues.
    EXPECT_TRUE(operation->IntegrateTimeSliced(1000));
    EXPECT_TRUE(operation->GetUploadQueue()->IsEmpty());
    EXPECT_TRUE(operation->GetIntegrationQueue()->IsEmpty());
    // The hooks are shared state; default ones go back in so that later tests don't call this
    // lambda.
    SetLoadUploadHooks(LoadUploadHooks{});
    operation->Release();
}

TEST_F(RuntimeSceneManagerTest, SceneLoadTimeCallbacksHoldAFixedNumberInRegistrationOrder)
{
    static std::vector<std::string> s_Heard;
    s_Heard.clear();
    SceneLoadTimeCallbacks callbacks;
    // Each call is noted as user data, build index, perform time, total time and name; the two
    // unnamed times are left out.
    auto callback =
        [](void* userData, int32_t buildIndex, double perform, double, double, double total, const char* name)
    {
        s_Heard.push_back(std::to_string(reinterpret_cast<intptr_t>(userData)) + ":" + std::to_string(buildIndex) +
                          ":" + std::to_string(static_cast<int>(perform)) + ":" +
                          std::to_string(static_cast<int>(total)) + ":" + name);
    };
    // The same function goes in 128 times, told apart by its user data alone. That fills the
    // table, and the 129th registration must fail.
    for (intptr_t i = 0; i < 128; ++i)
        ASSERT_TRUE(callbacks.Register(callback, reinterpret_cast<void*>(i)));
    EXPECT_FALSE(callbacks.Register(callback, reinterpret_cast<void*>(intptr_t(128))));
    // Removal matches function and user data together, so taking out 2 to 127 leaves the entries 0
    // and 1.
    for (intptr_t i = 2; i < 128; ++i)
        callbacks.Unregister(callback, reinterpret_cast<void*>(i));
    // Perform time 5 and total 9 give "0:3:5:9:Level", then the same for user data 1, in the order
    // of registration.
    callbacks.Invoke(3, 5.0, 1.0, 2.0, 9.0, "Level");
    EXPECT_EQ((std::vector<std::string>{"0:3:5:9:Level", "1:3:5:9:Level"}), s_Heard);
}
} // namespace
