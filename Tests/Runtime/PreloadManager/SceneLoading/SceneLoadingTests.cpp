/*
 * Drives scene loading, unloading and merging through the scene manager that the fixture exposes
 * as Scenes(), against level files each test writes first. The usual path is to load build index 0
 * as the first scene, start an operation for another index, and run frames until that operation
 * reports done. Outcomes are read from the scene list, the instance ID map, the managed scene
 * events and the captured log. Tests that compare events clear them after the first load, so that
 * just the step under test is seen. An operation returned by Load carries a reference, which the
 * test gives back through Complete or Release.
 */
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/UnloadSceneOperation.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformSceneHooks.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/PreloadManager/SceneLoading/SceneLoadingTestSupport.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "VuruzEngine/CoreModule/AsyncOperation.h"
#include "VuruzEngine/CoreModule/SceneManager.h"

namespace
{
// Handle 0 stands for no scene, so a change of active scene that starts from nothing reads
// "changed:0:" followed by the new handle.
std::string Handle(const RuntimeScene* scene)
{
    return std::to_string(scene != nullptr ? scene->GetHandle() : 0);
}

class SceneLoadingTest : public SceneLoadingFixture
{
protected:
    void SetUp() override
    {
        SceneLoadingFixture::SetUp();
        // The position in this list is the build index: Menu is 0 and Level is 1, matching the
        // numbers passed to WriteLevel and Load.
        WriteGlobalGameManagers({"Assets/Scenes/Menu.vuruz", "Assets/Scenes/Level.vuruz"});
    }

    // Waits for the operation and gives back the caller's reference.
    void Complete(LoadSceneOperation* operation)
    {
        // A fatal assertion returns from this helper alone. The calling test carries on after it,
        // so a test must still check the scenes it goes on to use.
        ASSERT_NE(nullptr, operation);
        EXPECT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
        // The reference is given back even when the wait above fails, since EXPECT does not
        // return. Callers must not touch the operation afterwards, and must hold their own
        // reference to anything they reached through it.
        operation->Release();
    }

    // Starts a load without running a frame, so the caller can still change the operation or
    // inspect the scene while it is loading.
    LoadSceneOperation* Load(int32_t buildIndex, int32_t mode)
    {
        // The middle value holds the local physics bits; 0 asks for no physics scene of its own.
        const LoadSceneParameters parameters = {mode, 0, false};
        return Scenes().LoadSceneByBuildIndex(nullptr, buildIndex, parameters);
    }
};

// Holds a single load back by refusing activation, and checks that the old scene stays untouched
// until activation is allowed. The collection of unused assets must not show up in the console
// before then.
TEST_F(SceneLoadingTest, AHeldBackSingleLoadWaitsAtNinetyPercentWithTheAssetCollectionBehindIt)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Player", {"Weapon"}}, {"Ground", {}}});
    WriteSharedAssets(1, 2);
    // As the player's start-up asks for it.
    GetPlayerStartupServices().loadFirstScene(false);
    RuntimeScene* menu = SceneWithBuildIndex(0);
    ASSERT_NE(nullptr, menu);
    // The single load removes this scene, so its handle is kept as text for the event check that
    // comes after the pointer has gone stale.
    const std::string menuHandle = Handle(menu);
    EXPECT_EQ(std::vector<std::string>{"Menu"}, RootNames(*menu));
    ManagedSceneEvents().clear();

    LoadSceneOperation* operation = Load(1, LoadSceneOperation::kSingle);
    ASSERT_NE(nullptr, operation);
    // Activation is refused before any frame runs, so the load has no chance to finish first.
    operation->SetAllowSceneActivation(false);
    ASSERT_TRUE(RunFramesUntil([operation] { return operation->GetProgress() >= 0.9f; }));
    // Thirty further frames show that 0.9 is a resting point and not a value the progress happened
    // to pass through.
    RunFrames(30);
    EXPECT_FLOAT_EQ(0.9f, operation->GetProgress());
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(std::string::npos, ConsoleText().find("unused Assets")) << ConsoleText();
    EXPECT_TRUE(ManagedSceneEvents().empty());
    EXPECT_EQ(RuntimeScene::kLoaded, menu->GetLoadingState());

    operation->SetAllowSceneActivation(true);
    ASSERT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    // The scene is reached through the operation, which is why the operation is released as the
    // very last step of the test.
    RuntimeScene& level = operation->GetScene();
    EXPECT_EQ(RuntimeScene::kLoaded, level.GetLoadingState());
    EXPECT_EQ(&level, Scenes().GetActiveScene());
    EXPECT_EQ((std::vector<std::string>{"Player", "Ground"}), RootNames(level));
    EXPECT_EQ(nullptr, SceneWithBuildIndex(0));
    // The old scene goes first, so the change of active scene starts from 0. With handles 1 for
    // the menu and 2 for the level, the list would read "unloaded:1", "changed:0:2", "loaded:2:0",
    // where the final 0 is the single load mode.
    EXPECT_EQ((std::vector<std::string>{"unloaded:" + menuHandle, "changed:0:" + Handle(&level),
                                        "loaded:" + Handle(&level) + ":0"}),
              ManagedSceneEvents());

    // The operation being done does not mean that the collection has logged yet, so its message
    // gets a wait of its own.
    ASSERT_TRUE(RunFramesUntil([this] { return ConsoleText().find("unused Assets") != std::string::npos; }));
    // The match below keeps iterators into the searched text, so the console is copied into a
    // named string that outlives it.
    const std::string console = ConsoleText();
    const size_t unloadTime = console.find("UnloadTime: ");
    ASSERT_NE(std::string::npos, unloadTime) << console;
    std::smatch match;
    // The object counts depend on what is alive in the process, so the pattern fixes the wording
    // and accepts any digits.
    ASSERT_TRUE(std::regex_search(console, match,
                                  std::regex("Unloading [0-9]+ unused Assets to reduce memory usage\\. Loaded "
                                             "Objects now: [0-9]+\\.")))
        << console;
    EXPECT_LT(unloadTime, static_cast<size_t>(match.position(0)));
    operation->Release();
}

// Moves two roots to the scene that survives loads, then replaces the scene they came from.
// Survival and hide flags are both checked, because keeping an object must not alter its flags.
TEST_F(SceneLoadingTest, ASingleLoadKeepsWhatTheDontDestroySceneHoldsWithTheHideFlagsItHad)
{
    WriteLevel(0, {{"Keeper", {"Part"}}, {"Marked", {}}, {"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    Scenes().LoadFirstScene(false);
    RuntimeScene* menu = SceneWithBuildIndex(0);
    ASSERT_NE(nullptr, menu);
    GameObject* keeper = FindRoot(*menu, "Keeper");
    GameObject* marked = FindRoot(*menu, "Marked");
    ASSERT_NE(nullptr, keeper);
    ASSERT_NE(nullptr, marked);
    // Instance IDs are compared instead of pointers, since an ID can still be looked up after its
    // object is destroyed and then yields null.
    const int32_t keeperID = keeper->GetInstanceID();
    const int32_t markedID = marked->GetInstanceID();
    const int32_t menuID = FindRoot(*menu, "Menu")->GetInstanceID();
    Transform& keeperTransform = *static_cast<Transform*>(keeper->QueryComponentByType(&TypeRecords::Transform));
    // Part is a child and is not passed to DontDestroyOnLoad itself. It has to survive because its
    // root does.
    const int32_t partID = keeperTransform.GetChild(0).GetGameObjectPtr()->GetInstanceID();
    // Flags of 5 are set before the move, so the two objects differ: Keeper must come out with 0
    // and Marked with 5. A load that cleared or added flags would fail one of the two checks.
    marked->SetHideFlags(4 | 1);
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(*keeper));
    EXPECT_TRUE(Scenes().DontDestroyOnLoad(*marked));

    Complete(Load(1, LoadSceneOperation::kSingle));
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(menuID));
    ASSERT_NE(nullptr, InstanceIDToObjectMap::find(keeperID));
    ASSERT_NE(nullptr, InstanceIDToObjectMap::find(partID));
    ASSERT_NE(nullptr, InstanceIDToObjectMap::find(markedID));
    EXPECT_EQ(0, InstanceIDToObjectMap::find(keeperID)->GetHideFlags());
    EXPECT_EQ(0, InstanceIDToObjectMap::find(partID)->GetHideFlags());
    EXPECT_EQ(4 | 1, InstanceIDToObjectMap::find(markedID)->GetHideFlags());
    // The roots appear in the order in which they were handed to DontDestroyOnLoad.
    EXPECT_EQ((std::vector<std::string>{"Keeper", "Marked"}), RootNames(Scenes().GetDontDestroyOnLoadScene()));
    ASSERT_NE(nullptr, SceneWithBuildIndex(1));
    EXPECT_EQ(std::vector<std::string>{"Level"}, RootNames(*SceneWithBuildIndex(1)));
}

TEST_F(SceneLoadingTest, DuringTheAwakeStepTheActiveSceneIsTheLoadingOneOnlyWhileNoneIsSet)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    struct Seen
    {
        int32_t loading;
        int32_t active;
    };
    // The callback captures nothing, so it reaches its results through a static. That outlives the
    // test and has to be emptied by hand in case the test runs again in the same process.
    static std::vector<Seen> s_Seen;
    s_Seen.clear();
    auto record = [](int32_t sceneHandle, AwakeFromLoadQueue*, int32_t)
    {
        RuntimeScene* active = GetSceneManager().GetActiveScene();
        s_Seen.push_back({sceneHandle, active != nullptr ? active->GetHandle() : 0});
    };
    // Registered ahead of the first load, so that both scenes are recorded, in load order.
    GetGlobalCallbacks().beforeSceneAwake.Register(record);
    Scenes().LoadFirstScene(false);
    Complete(Load(1, LoadSceneOperation::kAdditive));
    // Unregistering comes before the assertions below, because a failing one leaves the test at
    // once and the callback would stay in the process-wide list.
    GetGlobalCallbacks().beforeSceneAwake.Unregister(record);

    RuntimeScene* menu = SceneWithBuildIndex(0);
    RuntimeScene* level = SceneWithBuildIndex(1);
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, level);
    // One entry per loaded scene. The count is asserted first because the lines below index into
    // the vector.
    ASSERT_EQ(2u, s_Seen.size());
    // The first scene replaced the initial one, so nothing was active while it woke.
    EXPECT_EQ(menu->GetHandle(), s_Seen[0].loading);
    EXPECT_EQ(menu->GetHandle(), s_Seen[0].active);
    EXPECT_EQ(level->GetHandle(), s_Seen[1].loading);
    // An additive load leaves the active scene alone, so here the loading and the active handle
    // differ.
    EXPECT_EQ(menu->GetHandle(), s_Seen[1].active);
    EXPECT_EQ(menu, Scenes().GetActiveScene());
}

// Unloads the active scene of two, which must hand the active role to the other, then tries to
// unload the one that remains, which must be refused.
TEST_F(SceneLoadingTest, UnloadingTheActiveSceneActivatesTheNextAndTheLastOneStays)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    Scenes().LoadFirstScene(false);
    Complete(Load(1, LoadSceneOperation::kAdditive));
    RuntimeScene* menu = SceneWithBuildIndex(0);
    RuntimeScene* level = SceneWithBuildIndex(1);
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, level);
    ASSERT_EQ(menu, Scenes().GetActiveScene());
    // The root's ID and the scene's handle are taken now, because UnloadScene destroys both before
    // it returns.
    const int32_t menuRoot = FindRoot(*menu, "Menu")->GetInstanceID();
    const std::string menuHandle = Handle(menu);
    ManagedSceneEvents().clear();

    EXPECT_TRUE(Scenes().UnloadScene(menu, 0));
    // No frame runs between the call and these checks: the synchronous unload has finished its
    // work on return.
    EXPECT_EQ(level, Scenes().GetActiveScene());
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(menuRoot));
    EXPECT_EQ(nullptr, SceneWithBuildIndex(0));
    // The active scene changes before the old one is reported as unloaded, so both handles in the
    // change are real. With handles 1 and 2 this reads "changed:1:2", then "unloaded:1". A single
    // load reports the two in the opposite order.
    EXPECT_EQ((std::vector<std::string>{"changed:" + menuHandle + ":" + Handle(level), "unloaded:" + menuHandle}),
              ManagedSceneEvents());

    // Capturing starts after the successful unload, so the one message expected below belongs to
    // the refusal.
    CapturedLogRecords log;
    EXPECT_FALSE(Scenes().UnloadScene(level, 0));
    EXPECT_EQ((std::vector<std::string>{"Unloading the last loaded scene Assets/Scenes/Level.vuruz(build index: 1), "
                                        "is not supported. Please use "
                                        "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to "
                                        "another scene."}),
              log.Messages());
    // A refusal must leave the scene usable, not stuck in an unloading state. The asynchronous
    // call refuses the same scene by answering null.
    EXPECT_EQ(RuntimeScene::kLoaded, level->GetLoadingState());
    EXPECT_EQ(nullptr, Scenes().UnloadSceneAsync(level, 0));
}

// A level that cannot be read still yields a loaded but empty scene, along with a logged message.
// Whoever waits for the operation is therefore not left waiting forever.
TEST_F(SceneLoadingTest, AnUnreadableLevelFileIsReportedAndTheLoadStillCompletes)
{
    // The third entry has build index 2, whose data file is level2. Menu stays loaded throughout,
    // so the broken scene is never the last one and can be unloaded after each case.
    UseBuildScenes({"Assets/Scenes/Menu.vuruz", "Assets/Scenes/Level.vuruz", "Assets/Scenes/Broken.vuruz"});
    WriteLevel(0, {{"Menu", {}}});
    Scenes().LoadFirstScene(false);
    const struct
    {
        const char* name;
        bool write;
        const char* message;
    } cases[] = {
        {"missing", false, "Could not open file "},
        {"damaged", true, "level2"},
    };
    // The order of the cases matters: the missing one has to run before the damaged one writes
    // level2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.write)
            WriteRawFile("level2", std::string(64, 'x'));
        else
            MapDataFile("level2");
        // A fresh capture for each case makes the first message belong to this load and not to the
        // previous one.
        CapturedLogRecords log;
        LoadSceneOperation* operation = Load(2, LoadSceneOperation::kAdditive);
        ASSERT_NE(nullptr, operation);
        RuntimeScene& broken = operation->GetScene();
        // Complete gives up the operation, yet the scene is inspected and unloaded afterwards.
        // This extra reference keeps it valid until the Release at the end of the loop body.
        broken.Retain();
        Complete(operation);
        EXPECT_EQ(RuntimeScene::kLoaded, broken.GetLoadingState());
        EXPECT_FALSE(broken.HasRoots());
        // Asserted because the next line reads the first message. The missing case must say that
        // the file could not be opened, while the damaged one merely has to name the file.
        ASSERT_FALSE(log.Messages().empty());
        EXPECT_NE(std::string::npos, log.Messages()[0].find(c.message)) << log.Messages()[0];
        EXPECT_TRUE(Scenes().UnloadScene(&broken, 0));
        broken.Release();
    }
}
// Goes through the functions behind the managed SceneManager class and checks that they act on the
// same scene list as the native calls.
TEST_F(SceneLoadingTest, TheManagedSceneApiLoadsAndListsThroughTheSceneManager)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    Scenes().LoadFirstScene(false);
    ManagedSceneEvents().clear();
    static std::vector<std::string> s_LoadTimes;
    s_LoadTimes.clear();
    // Turns each report into text such as "1:Level". A negative total would append ":negative" and
    // so fail the comparison below without a separate check.
    auto reportTimes = [](void*, int32_t buildIndex, double, double, double, double total, const char* name)
    { s_LoadTimes.push_back(std::to_string(buildIndex) + ":" + name + (total >= 0.0 ? "" : ":negative")); };
    ASSERT_TRUE(Scenes().GetSceneLoadTimeCallbacks().Register(reportTimes, nullptr));
    // The scene is picked by its name, with -1 given as the index. Mode 1 makes the load additive,
    // which shows up as the final 1 in the event below.
    ScriptingObject* managed = SceneManager_LoadSceneAsyncNameIndexInternal(scripting_string_new("Level"), -1,
                                                                            ManagedLoadSceneParameters{1, 0}, false);
    ASSERT_NE(nullptr, managed);
    // The managed object carries the native operation in m_Ptr, and that is what the test polls
    // while it runs frames.
    AsyncOperation* operation =
        reinterpret_cast<AsyncOperation*>(reinterpret_cast<VuruzEngine_AsyncOperation*>(managed)->m_Ptr);
    ASSERT_NE(nullptr, operation);
    ASSERT_TRUE(RunFramesUntil([operation] { return operation->IsDone(); }));
    RuntimeScene* level = SceneWithBuildIndex(1);
    ASSERT_NE(nullptr, level);
    EXPECT_EQ(std::vector<std::string>{"loaded:" + Handle(level) + ":1"}, ManagedSceneEvents());
    EXPECT_EQ(std::vector<std::string>{"1:Level"}, s_LoadTimes);
    EXPECT_EQ(2, SceneManager_get_sceneCount());
    // The scene loaded second sits at position 1, while the first scene stays active.
    EXPECT_EQ(level->GetHandle(), SceneManager_GetSceneAt(1).m_Handle);
    EXPECT_EQ(SceneWithBuildIndex(0)->GetHandle(), SceneManager_GetActiveScene().m_Handle);

    CapturedLogRecords log;
    // Index 99 lies beyond the two build scenes. The call answers with handle 0, logs one message
    // and adds no scene to the list.
    EXPECT_EQ(0, SceneManager_LoadSceneByIndex(99).m_Handle);
    EXPECT_EQ((std::vector<std::string>{"Scene with build index: 99 couldn't be loaded because it has not been added "
                                        "to the build settings.\nTo add a scene to the build settings use the menu "
                                        "File->Build Settings..."}),
              log.Messages());
    EXPECT_EQ(2u, Scenes().GetSceneCount());
}

// An asynchronous unload marks the scene at once but removes it later, while frames run.
TEST_F(SceneLoadingTest, AnAsyncUnloadRemovesTheSceneWhenItsTurnComes)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    Scenes().LoadFirstScene(false);
    LoadSceneOperation* loading = Load(1, LoadSceneOperation::kAdditive);
    ASSERT_NE(nullptr, loading);
    // A scene still loading is refused without a word.
    CapturedLogRecords log;
    // No frame has run since the load began, so its scene cannot have finished loading.
    EXPECT_FALSE(Scenes().CanUnloadScene(&loading->GetScene()));
    EXPECT_TRUE(log.Messages().empty());
    Complete(loading);

    RuntimeScene* level = SceneWithBuildIndex(1);
    ASSERT_NE(nullptr, level);
    const int32_t levelRoot = FindRoot(*level, "Level")->GetInstanceID();
    const std::string levelHandle = Handle(level);
    ManagedSceneEvents().clear();
    UnloadSceneOperation* unloading = Scenes().UnloadSceneAsync(level, 0);
    ASSERT_NE(nullptr, unloading);
    EXPECT_EQ(RuntimeScene::kUnloading, level->GetLoadingState());
    // The state set by the first request makes a second one answer null, so a scene cannot be
    // queued for unloading twice.
    EXPECT_EQ(nullptr, Scenes().UnloadSceneAsync(level, 0));
    ASSERT_TRUE(RunFramesUntil([unloading] { return unloading->IsDone(); }));
    EXPECT_FLOAT_EQ(1.0f, unloading->GetProgress());
    unloading->Release();
    EXPECT_EQ(nullptr, SceneWithBuildIndex(1));
    EXPECT_EQ(nullptr, InstanceIDToObjectMap::find(levelRoot));
    // The level was not the active scene, so no change of active scene is reported.
    EXPECT_EQ(std::vector<std::string>{"unloaded:" + levelHandle}, ManagedSceneEvents());
    // The capture spans the whole test: neither the early refusal nor the repeated request may
    // log, unlike the refusal to unload the last scene.
    EXPECT_TRUE(log.Messages().empty());
}
// Stands in for 2D physics: hands out scene handles from 1 and records which are destroyed.
class RecordingPhysics2D : public IPhysics2D
{
public:
    RecordingPhysics2D() { SetIPhysics2D(this); }
    ~RecordingPhysics2D() override { SetIPhysics2D(nullptr); }
    void FixedUpdate() override {}
    void Update() override {}
    void FindParticleCollisions(int32_t, const float[4], const dynamic_array<ParticleBlock2D>&, int,
                                const ParticleCollisionSettings2D&, dynamic_array<ParticleCollisionEvent2D>&,
                                dynamic_array<ParticleForce2D>&) override
    {
    }
    void TestParticlesInsideColliders(dynamic_array<ParticleInsideBlock2D>&, Collider2D* const*, int) override {}
    void ApplyParticleForces(const dynamic_array<ParticleForce2D>&) override {}
    Vector2f GetRigidbodyVelocity(Rigidbody2D*) override { return Vector2f(0.0f, 0.0f); }
    bool IsRigidbodyKinematic(Rigidbody2D*) override { return false; }
    void AutoSyncTransforms() override {}
    void SetAutoSyncTransforms(bool) override {}
    bool GetAutoSyncTransforms() override { return false; }
    // Counting up before returning makes the first handle 1, which leaves 0 free for the default
    // scene. The counter therefore also equals the last handle given out.
    int32_t CreatePhysicsScene() override { return ++created; }
    void DestroyPhysicsScene(int32_t handle) override { destroyed.push_back(handle); }
    bool IsDefaultPhysicsScene(int32_t handle) override { return handle == 0; }
    int32_t GetDefaultPhysicsSceneHandle() override { return 0; }
    int32_t GetPhysicsSceneHandleForGameObject(GameObject*) override { return 0; }
    ScriptingObjectPtr BuildScriptCollision(const void*) override { return nullptr; }

    int32_t created = 0;
    std::vector<int32_t> destroyed;
};

// Loads the same level twice with different physics bits and follows the 2D scene handle from
// creation to destruction.
TEST_F(SceneLoadingTest, OnlyALoadAskingForLocal2DPhysicsGetsAPhysicsSceneOfItsOwn)
{
    // Declared before any load, so scene creation already goes through it. It must outlive the
    // unloads below, which report to it.
    RecordingPhysics2D physics;
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    Scenes().LoadFirstScene(false);
    // Bit 1 asks for a local 3D scene and is not the 2D side's business.
    const LoadSceneParameters shared = {LoadSceneOperation::kAdditive, 2, false};
    Complete(Scenes().LoadSceneByBuildIndex(nullptr, 1, shared));
    // Bit 0 asks for a local 2D scene, so of the two loads this is the one that raises the created
    // count to 1.
    const LoadSceneParameters local = {LoadSceneOperation::kAdditive, 1, false};
    Complete(Scenes().LoadSceneByBuildIndex(nullptr, 1, local));
    ASSERT_EQ(1, physics.created);
    // Two scenes now share build index 1, so a lookup by index cannot tell them apart. Walking the
    // list keeps load order: the shared one comes first, the local one second.
    std::vector<RuntimeScene*> levels;
    for (size_t i = 0; i < Scenes().GetSceneCount(); ++i)
    {
        RuntimeScene* scene = Scenes().GetSceneAt(i);
        if (scene->GetBuildIndex() == 1)
            levels.push_back(scene);
        else
            EXPECT_EQ(0, scene->GetPhysics2DSceneHandle());
    }
    ASSERT_EQ(2u, levels.size());
    EXPECT_EQ(0, levels[0]->GetPhysics2DSceneHandle());
    EXPECT_EQ(1, levels[1]->GetPhysics2DSceneHandle());
    // 2D physics asks for a scene's handle through the transform's scene hooks.
    ASSERT_NE(nullptr, GetTransformSceneHooks().physics2DSceneHandle);
    EXPECT_EQ(1, GetTransformSceneHooks().physics2DSceneHandle(*levels[1]));

    // Both levels are unloaded, although one destroyed handle is expected: the level with handle 0
    // must not cause a call. Menu remains, so neither unload is refused as the last scene.
    for (RuntimeScene* level : levels)
    {
        UnloadSceneOperation* unloading = Scenes().UnloadSceneAsync(level, 0);
        ASSERT_NE(nullptr, unloading);
        ASSERT_TRUE(RunFramesUntil([unloading] { return unloading->IsDone(); }));
        unloading->Release();
    }
    // The shared default scene is never destroyed with a scene.
    EXPECT_EQ(std::vector<int32_t>{1}, physics.destroyed);
}

// Merging moves root objects, and their children with them, into the destination and then drops
// the emptied source scene.
TEST_F(SceneLoadingTest, MergingMovesTheRootsOverAndUnloadsTheSource)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {"Door"}}, {"Sky", {}}});
    Scenes().LoadFirstScene(false);
    Complete(Load(1, LoadSceneOperation::kAdditive));
    RuntimeScene* menu = SceneWithBuildIndex(0);
    RuntimeScene* level = SceneWithBuildIndex(1);
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, level);
    static std::vector<std::string> s_Merged;
    s_Merged.clear();
    auto merged = [](RuntimeScene* source, RuntimeScene* destination)
    { s_Merged.push_back(Handle(source) + ">" + Handle(destination)); };
    GetGlobalCallbacks().scenesMerged.Register(merged);
    // The source scene is gone after the merge, so its handle is saved beforehand. Sky itself is
    // moved and not recreated, which is why its pointer can still be used below.
    const std::string levelHandle = Handle(level);
    GameObject* sky = FindRoot(*level, "Sky");
    ASSERT_NE(nullptr, sky);
    // Merging a scene with itself must change nothing: the callback list below holds one entry,
    // from the second call.
    Scenes().MergeScenes(menu, menu);
    Scenes().MergeScenes(level, menu);
    GetGlobalCallbacks().scenesMerged.Unregister(merged);

    EXPECT_EQ(std::vector<std::string>{levelHandle + ">" + Handle(menu)}, s_Merged);
    // Moved roots are appended after those already there, in their old order. Door is missing from
    // the list because it is a child of Level.
    EXPECT_EQ((std::vector<std::string>{"Menu", "Level", "Sky"}), RootNames(*menu));
    EXPECT_EQ(menu, static_cast<Transform*>(sky->QueryComponentByType(&TypeRecords::Transform))->GetRootScene());
    EXPECT_EQ(nullptr, SceneWithBuildIndex(1));
    EXPECT_EQ(1u, Scenes().GetSceneCount());
}
} // namespace

namespace
{
int s_AfterLoadCalls = 0;
int CountAfterLoadCall(Object*, void*)
{
    ++s_AfterLoadCalls;
    return 0;
}
} // namespace

// Queues one call that waits for a scene load and one that is far from due, then shows that
// completing a load runs the first and leaves the second alone.
TEST_F(SceneLoadingTest, CallsWaitingForASceneLoadRunOnceWhenItCompletes)
{
    WriteLevel(0, {{"Menu", {}}});
    WriteLevel(1, {{"Level", {}}});
    Scenes().LoadFirstScene(false);
    // The fixture's player has neither clock nor delayed calls of its own.
    TimeManager* ownTime = nullptr;
    // Each manager is created only when the context lacks one. The local pointers stay null
    // otherwise, and the end of the test uses them to remove just what it added.
    if (GetTimeManagerPtr() == nullptr)
    {
        ownTime = static_cast<TimeManager*>(&MakeObject(&TypeRecords::TimeManager));
        ownTime->ResetFields();
        SetManagerPtrInContext(ManagerContext::kTimeManager, ownTime);
        ownTime->ResetTime(true);
    }
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    DelayedCallManager* own = nullptr;
    if (calls == nullptr)
    {
        own = static_cast<DelayedCallManager*>(&MakeObject(&TypeRecords::DelayedCallManager));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, own);
        calls = own;
    }
    s_AfterLoadCalls = 0;
    calls->CallDelayed(&CountAfterLoadCall, 0, nullptr, nullptr, AfterSceneLoad, 0.0f, 0.0f);
    // Uses the same function with a delay of 1000, so it would raise the same counter if a scene
    // load wrongly ran calls of another mode.
    calls->CallDelayed(&CountAfterLoadCall, 0, nullptr, nullptr, DynamicPass, 1000.0f, 0.0f);
    // Updating the other passes must not run the call that waits for a scene load, even though its
    // delay is 0.
    calls->Update(DynamicPass | EndOfFramePass);
    EXPECT_EQ(0, s_AfterLoadCalls);

    Complete(Load(1, LoadSceneOperation::kAdditive));
    EXPECT_EQ(1, s_AfterLoadCalls);
    // Runs the scene-load pass by hand. A call still queued would raise the counter to 2.
    calls->Update(AfterSceneLoad);
    EXPECT_EQ(1, s_AfterLoadCalls) << "a one-shot call is gone once it ran";
    // Removes the call with the long delay, which is still queued. The manager may not belong to
    // this test and would otherwise keep it.
    calls->CancelCallDelayed(0, &CountAfterLoadCall, nullptr, nullptr);
    if (own != nullptr)
    {
        // The context pointer is cleared before the object is destroyed, so the context does not
        // point at a dead manager. The clock was set up first and goes last.
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, nullptr);
        DestroySingleObject(own);
    }
    if (ownTime != nullptr)
    {
        SetManagerPtrInContext(ManagerContext::kTimeManager, nullptr);
        DestroySingleObject(ownTime);
    }
}
