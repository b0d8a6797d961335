/*
 * Drives the scene manager's script-facing calls against a fixed list of fake scenes and checks
 * what they return, raise, log and pass on. SetUp overrides one transform hierarchy hook, but the
 * scene manager's hooks stay empty until a test calls UseFakeScenes, so the state without a
 * manager can be tested too. A load or unload uses up the one operation placed in nextOperation,
 * and the binding wraps it in a managed object. That object holds a counted reference, which the
 * tests give back through AsyncOperation_InternalDestroy after suppressing the finaliser. Given
 * back from another thread, the reference is queued until the main thread runs a completion.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/TransformHierarchyHooks.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/SceneManager/SceneManagerHooks.h"
#include "Runtime/Mono/AsyncOperation.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"

namespace
{
// An operation that never completes and reports its own destruction through the caller's flag. The
// flag is borrowed and has to outlive the operation.
class TestOperation : public AsyncOperation
{
public:
    explicit TestOperation(bool* destroyed) : AsyncOperation(kMemDefault), m_Destroyed(destroyed) {}
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.0f; }

protected:
    // Protected, so a test cannot delete an operation directly: its life ends when the last
    // reference is released.
    ~TestOperation() override { *m_Destroyed = true; }

private:
    bool* m_Destroyed;
};

// The new operation starts with one reference, which belongs to the caller. It passes to the
// managed object when a binding wraps the operation; otherwise the test must call Release itself.
TestOperation* NewOperation(bool* destroyed)
{
    // The same memory label is passed to the AsyncOperation constructor above, so change both
    // together.
    return VZ_NEW(TestOperation, kMemDefault)(destroyed);
}

// A scene manager with a fixed scene list; it records what the bindings ask of it.
struct FakeScenes
{
    struct Scene
    {
        int32_t handle;
        std::string name;
        bool loaded;
    };
    struct LoadRequest
    {
        // Tells a null name from an empty one, since both are stored as "" in the name field.
        bool hasName;
        std::string name;
        int32_t buildIndex;
        bool additive;
        int32_t physicsMode;
        bool mustCompleteNextFrame;
    };
    struct Move
    {
        GameObject* gameObject;
        int32_t destination;
        int32_t source;
    };

    std::vector<Scene> scenes;
    int32_t active = 0;
    std::vector<LoadRequest> loads;
    std::vector<Move> moves;
    // Handed out once and then reset to null. A request made without refilling it gets null, which
    // is how the fake refuses a request.
    AsyncOperation* nextOperation = nullptr;
    // The scene that holds each root game object's hierarchy.
    std::vector<std::pair<Vuruz::Component*, int32_t>> roots;

    // The hooks are captureless and find the running test's scenes through this pointer, which is
    // null outside a test.
    static FakeScenes* s_Current;

    static SceneManagerHooks Hooks()
    {
        SceneManagerHooks hooks = {};
        // Counts every listed scene, including those whose loaded flag is false.
        hooks.getLoadedSceneCount = [] { return static_cast<int32_t>(s_Current->scenes.size()); };
        // Does not check the index: the binding has to compare it with the count before asking.
        hooks.getLoadedSceneHandle = [](int32_t index) { return s_Current->scenes[static_cast<size_t>(index)].handle; };
        hooks.getActiveSceneHandle = [] { return s_Current->active; };
        // Both outputs are optional and stay untouched when no scene has the handle, so the return
        // value must be checked before they are used.
        hooks.findScene = [](int32_t handle, core::string* name, bool* isLoaded)
        {
            for (const Scene& scene : s_Current->scenes)
                if (scene.handle == handle)
                {
                    if (name != nullptr)
                        *name = scene.name.c_str();
                    if (isLoaded != nullptr)
                        *isLoaded = scene.loaded;
                    return true;
                }
            return false;
        };
        hooks.loadScene = [](const char* name, int32_t buildIndex, bool additive, int32_t physicsMode,
                             bool mustCompleteNextFrame) -> AsyncOperation*
        {
            // The null test is needed twice: once to record whether a name came, and once because
            // a std::string must not be built from a null pointer.
            s_Current->loads.push_back({name != nullptr, name != nullptr ? name : "", buildIndex, additive,
                                        physicsMode, mustCompleteNextFrame});
            AsyncOperation* operation = s_Current->nextOperation;
            s_Current->nextOperation = nullptr;
            return operation;
        };
        // Ignores its arguments, so an unload test learns only which operation came back, not
        // which scene was asked for.
        hooks.unloadScene = [](int32_t, int32_t) -> AsyncOperation*
        {
            AsyncOperation* operation = s_Current->nextOperation;
            s_Current->nextOperation = nullptr;
            return operation;
        };
        // Records the request without carrying it out: the roots list is unchanged, so a moved
        // object still reports its old scene.
        hooks.moveRootObject = [](GameObject& gameObject, int32_t destination, int32_t source)
        { s_Current->moves.push_back({&gameObject, destination, source}); };
        return hooks;
    }
};
FakeScenes* FakeScenes::s_Current = nullptr;

class SceneManagerBindingsTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        FakeScenes::s_Current = &m_Scenes;
        m_SavedHierarchyHooks = GetTransformHierarchyHooks();
        // Starts from a copy of the installed hooks and replaces one member, so the other
        // hierarchy calls that SetParent and the fixture depend on keep working.
        TransformHierarchyHooks hierarchy = m_SavedHierarchyHooks;
        // Reports the scene for a listed root and -1 for any other transform, which is how a child
        // is recognised as not being a root.
        hierarchy.getRootSceneHandle = [](Vuruz::Component* transform)
        {
            for (const auto& root : FakeScenes::s_Current->roots)
                if (root.first == transform)
                    return root.second;
            return -1;
        };
        SetTransformHierarchyHooks(hierarchy);
    }
    void TearDown() override
    {
        // Resets the scene hooks even if the test never installed them. Both hook sets are put
        // back before the static pointer is cleared, because the fake hooks dereference it.
        SetSceneManagerHooks(SceneManagerHooks{});
        SetTransformHierarchyHooks(m_SavedHierarchyHooks);
        FakeScenes::s_Current = nullptr;
        BehaviourFixture::TearDown();
    }
    // Kept out of SetUp so that a test can run with no scene manager at all.
    void UseFakeScenes() { SetSceneManagerHooks(FakeScenes::Hooks()); }

    static int32_t SceneAt(int32_t index)
    {
        // The start value is neither a handle used here nor the 0 that stands for no scene, so a
        // call that writes nothing would show.
        int32_t handle = -7;
        InternalCalls::SceneManagement_SceneManager_GetSceneAt_Injected(index, &handle);
        return handle;
    }
    static ScriptingObjectPtr Load(const char* name, int32_t buildIndex, int32_t mode, int32_t physicsMode,
                                   bool mustComplete)
    {
        // The binding takes the two load parameters as one block of consecutive integers, mode
        // first and physics mode second; swapping them would change the meaning without a compile
        // error.
        int32_t parameters[2] = {mode, physicsMode};
        return InternalCalls::SceneManagement_SceneManager_LoadSceneAsyncNameIndexInternal_Injected(
            name != nullptr ? scripting_string_new(name) : nullptr, buildIndex, parameters, mustComplete ? 1 : 0);
    }
    // Reads the native pointer stored right after the managed object's header, so it relies on
    // that pointer being the first field of the managed class. The result is borrowed: no
    // reference is added.
    static AsyncOperation* NativeOperationOf(ScriptingObjectPtr managed)
    {
        AsyncOperation* operation;
        std::memcpy(&operation, reinterpret_cast<const char*>(managed) + sizeof(ScriptingObject), sizeof(operation));
        return operation;
    }

    FakeScenes m_Scenes;
    TransformHierarchyHooks m_SavedHierarchyHooks;
};

TEST_F(SceneManagerBindingsTest, SceneAtOutsideTheListThrowsWithTheIndexAndWritesNoScene)
{
    UseFakeScenes();
    m_Scenes.scenes = {{11, "first", true}, {22, "second", true}};
    EXPECT_EQ(11, SceneAt(0));
    EXPECT_EQ(22, SceneAt(1));
    // With two scenes the valid indices are 0 and 1, so 2 is the first one past the end; -1 covers
    // the lower side and 1000 a value far outside.
    for (int32_t index : {2, -1, 1000})
    {
        SCOPED_TRACE(index);
        // Preset to a value other than 0, so the check after the exception proves that the binding
        // cleared the output before raising.
        int32_t handle = -7;
        RaisedException raised =
            RaisedBy([&] { InternalCalls::SceneManagement_SceneManager_GetSceneAt_Injected(index, &handle); });
        EXPECT_EQ("System.IndexOutOfRangeException", raised.klass);
        EXPECT_EQ("Scene index \"" + std::to_string(index) + "\" is out of range.", raised.message);
        EXPECT_EQ(0, handle);
    }
}

TEST_F(SceneManagerBindingsTest, WithoutASceneManagerNothingIsLoadedAndLoadsAreRefusedWithTheManagersMessage)
{
    // No hooks are installed in this test, so the queries fall back to empty answers: a count of
    // 0, handle 0 for the active scene and null for a name. Index 0 is then already out of range.
    EXPECT_EQ(0, InternalCalls::SceneManagement_SceneManager_get_sceneCount());
    int32_t active = -7;
    InternalCalls::SceneManagement_SceneManager_GetActiveScene_Injected(&active);
    EXPECT_EQ(0, active);
    EXPECT_EQ("System.IndexOutOfRangeException", RaisedBy([] { SceneAt(0); }).klass);
    EXPECT_EQ(nullptr, InternalCalls::SceneManagement_Scene_GetNameInternal(5));
    // The message depends on what identifies the scene. A non-empty name is quoted, a missing name
    // with index 3 quotes the index, and a null or empty name with index -1 identifies nothing, so
    // both of those share one message.
    const struct
    {
        const char* name;
        int32_t buildIndex;
        const char* message;
    } cases[] = {
        {"Level", -1,
         "Scene 'Level' couldn't be loaded because it has not been added to the build settings or the AssetBundle has "
         "not been loaded.\nTo add a scene to the build settings use the menu File->Build Settings..."},
        {nullptr, 3,
         "Scene with build index: 3 couldn't be loaded because it has not been added to the build settings.\nTo add a "
         "scene to the build settings use the menu File->Build Settings..."},
        {"", -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1"},
        {nullptr, -1, "Cannot load scene: Invalid scene name (empty string) and invalid build index -1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        // A new capture for each case keeps the expected count at one record.
        CapturedLogRecords log;
        // A refused load is logged as an error and returns null, whereas the unload at the end of
        // this test raises an exception.
        EXPECT_EQ(nullptr, Load(c.name, c.buildIndex, 0, 0, true));
        ASSERT_EQ(1u, log.Records().size());
        EXPECT_EQ(c.message, log.Records()[0].message);
        EXPECT_EQ(kLogModeError, log.Records()[0].mode);
    }
    // With no manager no handle can be found, so any value is an invalid scene here.
    int32_t scene = 5;
    RaisedException raised =
        RaisedBy([&] { InternalCalls::SceneManagement_SceneManager_UnloadSceneAsyncInternal_Injected(&scene, 0); });
    EXPECT_EQ("System.ArgumentException", raised.klass);
    EXPECT_EQ("Scene to unload is invalid", raised.message);
}

TEST_F(SceneManagerBindingsTest, LoadRequestsCarryTheirParametersAndComeBackAsBoundManagedOperations)
{
    // A missing managed class stops the test here, before the loop compares each result's class
    // with it.
    ASSERT_NE(nullptr, GetCoreScriptingClasses().asyncOperation);
    UseFakeScenes();
    // The last column is the additive flag the manager should receive. Mode 1 in the second row
    // gives true, while modes 0 and 7 give false. The physics mode and the build index pass
    // through unchanged.
    const struct
    {
        const char* name;
        int32_t buildIndex;
        int32_t mode;
        int32_t physicsMode;
        bool mustComplete;
        bool additive;
    } cases[] = {
        {"Level", -1, 0, 0, true, false},
        {nullptr, 4, 1, 2, false, true},
        // Any mode but additive loads single.
        {"Other", -1, 7, 1, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.buildIndex);
        bool destroyed = false;
        TestOperation* operation = NewOperation(&destroyed);
        m_Scenes.nextOperation = operation;
        // Cleared for each case, so entry 0 is always the request of the current case.
        m_Scenes.loads.clear();
        ScriptingObjectPtr managed = Load(c.name, c.buildIndex, c.mode, c.physicsMode, c.mustComplete);
        ASSERT_EQ(1u, m_Scenes.loads.size());
        const FakeScenes::LoadRequest& request = m_Scenes.loads[0];
        // A null name has to reach the manager as null, not as an empty string; the text
        // comparison on the next line could not tell them apart.
        EXPECT_EQ(c.name != nullptr, request.hasName);
        EXPECT_EQ(c.name != nullptr ? c.name : "", request.name);
        EXPECT_EQ(c.buildIndex, request.buildIndex);
        EXPECT_EQ(c.additive, request.additive);
        EXPECT_EQ(c.physicsMode, request.physicsMode);
        EXPECT_EQ(c.mustComplete, request.mustCompleteNextFrame);
        ASSERT_NE(nullptr, managed);
        EXPECT_EQ(GetCoreScriptingClasses().asyncOperation, scripting_object_get_class(managed));
        // The link is checked in both directions: the managed object stores the native address,
        // and the operation knows its managed object.
        EXPECT_EQ(operation, NativeOperationOf(managed));
        EXPECT_EQ(managed, operation->GetManagedObject());
        // The managed object holds the caller's reference; its finaliser gives it back.
        // Destroyed here in the finaliser's place: the collector must not run the finaliser later on
        // the freed operation.
        scripting_gc_suppress_finalize(managed);
    // The managed object's reference is the only one left, so giving it back destroys the
    // operation at once. This has to happen inside the loop body, where the flag it writes to
    // still exists.
    InternalCalls::AsyncOperation_InternalDestroy(reinterpret_cast<intptr_t>(operation));
        EXPECT_TRUE(destroyed);
    }
    // A refused request makes no operation, and no managed one either.
    EXPECT_EQ(nullptr, Load("Missing", -1, 0, 0, true));
}

TEST_F(SceneManagerBindingsTest, AnOperationStillReferencedElsewhereOutlivesItsManagedObject)
{
    bool destroyed = false;
    TestOperation* operation = NewOperation(&destroyed);
    // Adds a second reference to the one from creation, making two. InternalDestroy takes the
    // managed object's away and leaves one, and the final Release brings the count to zero.
    operation->Retain();
    UseFakeScenes();
    m_Scenes.nextOperation = operation;
    ScriptingObjectPtr managed = Load("Level", -1, 0, 0, false);
    ASSERT_NE(nullptr, managed);
    // Destroyed here in the finaliser's place: the collector must not run the finaliser later on
    // the freed operation.
    scripting_gc_suppress_finalize(managed);
    InternalCalls::AsyncOperation_InternalDestroy(reinterpret_cast<intptr_t>(operation));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(1, operation->GetReferenceCount());
    // The back link is cleared although the operation lives on, so it no longer points at a
    // managed object the collector may reclaim.
    EXPECT_EQ(nullptr, operation->GetManagedObject());
    operation->Release();
    EXPECT_TRUE(destroyed);
    // A zero address is ignored.
    InternalCalls::AsyncOperation_InternalDestroy(0);
}

TEST_F(SceneManagerBindingsTest, ReleasesFromTheFinalizerThreadWaitForTheMainThread)
{
    // The queue is shared by all operations, so a release left over from an earlier test would
    // upset the counts below.
    ASSERT_EQ(0u, AsyncOperation::GetDeferredReleaseCount());
    bool destroyed = false;
    TestOperation* operation = NewOperation(&destroyed);
    // This operation was never wrapped, so the call gives back the creation reference directly.
    // The plain thread plays the finaliser's part, and it is joined so that the release is certain
    // to be queued before the checks.
    std::thread finalizer([operation] { InternalCalls::AsyncOperation_InternalDestroy(reinterpret_cast<intptr_t>(operation)); });
    finalizer.join();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(1u, AsyncOperation::GetDeferredReleaseCount());
    // Nothing is run off the main thread, even when asked.
    std::thread([] { AsyncOperation::ProcessDeferredReleases(); }).join();
    EXPECT_FALSE(destroyed);
    // The main thread finishes them at the next completion it runs.
    bool otherDestroyed = false;
    TestOperation* other = NewOperation(&otherDestroyed);
    // Completing an unrelated operation is enough to empty the queue: the first operation is
    // destroyed although nobody touches it directly.
    other->InvokeCompletionEvent();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(0u, AsyncOperation::GetDeferredReleaseCount());
    // No managed object was made for this operation, so the test still owns the creation reference
    // and must release it.
    other->Release();
    EXPECT_TRUE(otherDestroyed);
}

TEST_F(SceneManagerBindingsTest, UnloadChecksTheSceneAndReturnsTheManagersOperation)
{
    UseFakeScenes();
    m_Scenes.scenes = {{11, "first", true}};
    int32_t stale = 12;
    EXPECT_EQ("Scene to unload is invalid",
              RaisedBy([&] { InternalCalls::SceneManagement_SceneManager_UnloadSceneAsyncInternal_Injected(&stale, 0); })
                  .message);
    int32_t scene = 11;
    // The scene is valid but nextOperation is empty, so the manager's null answer comes back as
    // null, without an exception.
    EXPECT_EQ(nullptr, InternalCalls::SceneManagement_SceneManager_UnloadSceneAsyncInternal_Injected(&scene, 0));
    bool destroyed = false;
    TestOperation* operation = NewOperation(&destroyed);
    m_Scenes.nextOperation = operation;
    // The same handle works again because the fake never takes an unloaded scene off its list.
    ScriptingObjectPtr managed = InternalCalls::SceneManagement_SceneManager_UnloadSceneAsyncInternal_Injected(&scene, 0);
    ASSERT_NE(nullptr, managed);
    EXPECT_EQ(operation, NativeOperationOf(managed));
    // Destroyed here in the finaliser's place: the collector must not run the finaliser later on
    // the freed operation.
    scripting_gc_suppress_finalize(managed);
    InternalCalls::AsyncOperation_InternalDestroy(reinterpret_cast<intptr_t>(operation));
    EXPECT_TRUE(destroyed);
}

TEST_F(SceneManagerBindingsTest, NamesComeFromTheSceneAndStaleHandlesHaveNone)
{
    UseFakeScenes();
    // The two escaped bytes are the UTF-8 form of a single accented letter. The name goes through
    // a managed string and back, so it survives only if the binding decodes it as UTF-8 and not
    // byte by byte.
    m_Scenes.scenes = {{11, "Caf\xC3\xA9", true}};
    m_Scenes.active = 11;
    EXPECT_EQ("Caf\xC3\xA9", std::string(ScriptingStringToCppString(InternalCalls::SceneManagement_Scene_GetNameInternal(11)).c_str()));
    EXPECT_EQ(nullptr, InternalCalls::SceneManagement_Scene_GetNameInternal(12));
    // Handle 0 is in no list here and behaves like the stale handle 12: the name is null, not an
    // empty string.
    EXPECT_EQ(nullptr, InternalCalls::SceneManagement_Scene_GetNameInternal(0));
    int32_t active = 0;
    InternalCalls::SceneManagement_SceneManager_GetActiveScene_Injected(&active);
    EXPECT_EQ(11, active);
}

TEST_F(SceneManagerBindingsTest, MovingAGameObjectChecksObjectSceneAndRootBeforeTheMove)
{
    UseFakeScenes();
    m_Scenes.scenes = {{11, "source", true}, {22, "destination", true}, {33, "loading", false}};
    GameObject& root = NewGameObject("Root");
    GameObject& child = NewGameObject("Child");
    static_cast<Transform*>(child.GetTransformPtr())->SetParent(static_cast<Transform*>(root.GetTransformPtr()), true);
    // Only the parent is listed, so the hierarchy hook answers 11 for it and -1 for the child.
    m_Scenes.roots = {{root.GetTransformPtr(), 11}};
    ScriptingObjectPtr rootWrapper = GetOrCreateScriptingWrapper(&root);
    // The null and child rows aim at scene 22, which is valid and loaded, so only the object can
    // be at fault. The other rows use the listed root, so only the destination can be. A null
    // message marks the row whose parameter name is checked instead.
    const struct
    {
        ScriptingObjectPtr gameObject;
        int32_t destination;
        const char* klass;
        const char* message;
    } failures[] = {
        {nullptr, 22, "System.ArgumentNullException", nullptr},
        {rootWrapper, 44, "System.ArgumentException", "Destination scene is not valid"},
        {rootWrapper, 0, "System.ArgumentException", "Destination scene is not valid"},
        {rootWrapper, 33, "System.ArgumentException", "Destination scene is not loaded"},
        {GetOrCreateScriptingWrapper(&child), 22, "System.ArgumentException", "Gameobject is not a root in a scene"},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.destination);
        // A writable copy is needed because the call takes the scene by pointer and the table is
        // const.
        int32_t destination = f.destination;
        RaisedException raised = RaisedBy(
            [&] { InternalCalls::SceneManagement_SceneManager_MoveGameObjectToScene_Injected(f.gameObject, &destination); });
        EXPECT_EQ(f.klass, raised.klass);
        if (f.message != nullptr)
        {
            EXPECT_EQ(f.message, raised.message);
        }
        else
        {
            EXPECT_EQ("go", raised.parameter);
        }
    }
    // None of the refused moves may have reached the manager.
    EXPECT_TRUE(m_Scenes.moves.empty());

    // The root is already in scene 11, so the call succeeds without asking the manager for a move.
    int32_t same = 11;
    InternalCalls::SceneManagement_SceneManager_MoveGameObjectToScene_Injected(rootWrapper, &same);
    EXPECT_TRUE(m_Scenes.moves.empty());
    int32_t other = 22;
    InternalCalls::SceneManagement_SceneManager_MoveGameObjectToScene_Injected(rootWrapper, &other);
    ASSERT_EQ(1u, m_Scenes.moves.size());
    EXPECT_EQ(&root, m_Scenes.moves[0].gameObject);
    EXPECT_EQ(22, m_Scenes.moves[0].destination);
    // The source handle was never passed in: the binding got it from the root scene hook.
    EXPECT_EQ(11, m_Scenes.moves[0].source);
}
} // namespace
