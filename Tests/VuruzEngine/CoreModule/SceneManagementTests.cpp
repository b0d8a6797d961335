/*
 * Checks the managed scene, playable, text asset and async operation calls against a fake scene
 * manager that stands behind the engine's hooks. A test calls a managed entry point, the call
 * reaches a hook, and the fake records the request and either appends a scene handle or logs a
 * refusal. Event listeners registered as a script class write what they receive to one shared
 * list, whose order the tests compare. Hooks, the current fake and the static fields of the scene
 * manager class are global, so the fixture sets them before a test and resets them afterwards. The
 * last test follows an operation from garbage collection to its release on the main thread.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Misc/ResourceManagerHooks.h"
#include "Runtime/SceneManager/SceneManagerHooks.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Mono/AsyncOperation.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/AsyncOperation.h"
#include "VuruzEngine/CoreModule/PlayableAsset.h"
#include "VuruzEngine/CoreModule/Resources.h"
#include "VuruzEngine/CoreModule/TextAsset.h"
#include "VuruzEngine/CoreModule/SceneManager.h"

// Listeners of the scene events and a playable asset written as game scripts would write them.
struct SceneTests_Listener
{
    // The class has static methods alone and delegates to it carry a null target, so the object
    // header is its entire layout.
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(SceneTests_Listener);

struct SceneTests_CountingAsset
{
    // Must stay the first member: the test casts a new object to this struct and passes
    // &asset->base to the engine calls as the asset itself.
    VuruzEngine_Playables_PlayableAsset base;
};
VO2ROD_DECLARE_CLASS(SceneTests_CountingAsset);

namespace
{
// Shared by the listeners because they are static functions with no instance to write to. The
// order of entries is the order of calls, across different events too.
std::vector<std::string> s_Heard;

// Builds "who:handle:extra". A load of scene 5 in mode 1 heard by "first" gives "first:5:1"; for
// an unload the extra is 0, and for a change it is the handle of the next scene.
std::string SceneText(const char* who, VuruzEngine_SceneManagement_Scene scene, int32_t extra)
{
    return std::string(who) + ":" + std::to_string(scene.m_Handle) + ":" + std::to_string(extra);
}

void Listener_First(VuruzEngine_SceneManagement_Scene scene, int32_t mode)
{
    s_Heard.push_back(SceneText("first", scene, mode));
}

void Listener_Throws(VuruzEngine_SceneManagement_Scene scene, int32_t mode)
{
    // Recorded before the raise, since the exception leaves the function here and the call would
    // otherwise leave no trace in s_Heard.
    s_Heard.push_back(SceneText("throws", scene, mode));
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "listener failed"));
}

void Listener_Last(VuruzEngine_SceneManagement_Scene scene, int32_t mode)
{
    s_Heard.push_back(SceneText("last", scene, mode));
}

void Listener_Unloaded(VuruzEngine_SceneManagement_Scene scene)
{
    s_Heard.push_back(SceneText("unloaded", scene, 0));
}

void Listener_UnloadedThrows(VuruzEngine_SceneManagement_Scene scene)
{
    s_Heard.push_back(SceneText("unloadedThrows", scene, 0));
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "listener failed"));
}

void Listener_Changed(VuruzEngine_SceneManagement_Scene previous, VuruzEngine_SceneManagement_Scene next)
{
    // The next scene's handle takes the place of the extra number, so a change from 5 to 6 reads
    // "changed:5:6".
    s_Heard.push_back(SceneText("changed", previous, next.m_Handle));
}

void Listener_ChangedThrows(VuruzEngine_SceneManagement_Scene previous, VuruzEngine_SceneManagement_Scene next)
{
    s_Heard.push_back(SceneText("changedThrows", previous, next.m_Handle));
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "listener failed"));
}

// Tells whether the override was reached at all; the test that uses it sets it back to zero first.
int s_CreatePlayableCalls = 0;

// Derives the handle from the graph, so a result proves that the graph was passed on and that this
// override supplied it: graph {40, 3} gives {41, 7}.
VuruzEngine_Playables_Playable CountingAsset_CreatePlayable(SceneTests_CountingAsset*,
                                                            VuruzEngine_Playables_PlayableGraph graph,
                                                            VuruzEngine_GameObject*)
{
    ++s_CreatePlayableCalls;
    return VuruzEngine_Playables_Playable{{graph.m_Handle + 1, 7}};
}
} // namespace

// Sealed and abstract together are how metadata describes a static class, which fits methods that
// are called without an instance.
VO2ROD_CLASS_BEGIN(SceneTests_Listener, VUZ_TEST_IMAGE, "SceneTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // These parameter lists have to agree with the C++ signatures of the functions registered with
    // them: scene and mode here, two scenes in the next one.
    const char* const loaded = "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.LoadSceneMode";
    const char* const pair = "VuruzEngine.SceneManagement.Scene,VuruzEngine.SceneManagement.Scene";
    // Listener() looks methods up by these names, so a renamed entry must be renamed in the tests
    // as well.
    VO2ROD_METHOD("First", Listener_First, "System.Void", loaded, flags);
    VO2ROD_METHOD("Throws", Listener_Throws, "System.Void", loaded, flags);
    VO2ROD_METHOD("Last", Listener_Last, "System.Void", loaded, flags);
    VO2ROD_METHOD("Unloaded", Listener_Unloaded, "System.Void", "VuruzEngine.SceneManagement.Scene", flags);
    VO2ROD_METHOD("UnloadedThrows", Listener_UnloadedThrows, "System.Void", "VuruzEngine.SceneManagement.Scene", flags);
    VO2ROD_METHOD("Changed", Listener_Changed, "System.Void", pair, flags);
    VO2ROD_METHOD("ChangedThrows", Listener_ChangedThrows, "System.Void", pair, flags);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SceneTests_CountingAsset, VUZ_TEST_IMAGE, "SceneTests", "CountingAsset",
                   VO2ROD_DEF(VuruzEngine_Playables_PlayableAsset), kTypeAttrPublic)
    VO2ROD_METHOD("CreatePlayable", CountingAsset_CreatePlayable, "VuruzEngine.Playables.Playable",
                  "VuruzEngine.Playables.PlayableGraph,VuruzEngine.GameObject", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

namespace
{
// Counts its destructions, and on which thread they ran.
int s_OperationsDestroyed = 0;
int s_OperationsDestroyedOffMainThread = 0;

// Reports itself unfinished with no progress, so polling cannot complete it. A test that needs
// completion calls InvokeCompletionEvent itself.
class NeverDoneOperation : public AsyncOperation
{
public:
    NeverDoneOperation() : AsyncOperation(kMemDefault) {}
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.0f; }

protected:
    // Protected, so code outside the class hierarchy cannot delete an operation directly and gives
    // it up through Release() instead. The count taken here therefore shows when the release
    // really took effect.
    ~NeverDoneOperation() override
    {
        ++s_OperationsDestroyed;
        if (!CurrentThreadIsMainThread())
            ++s_OperationsDestroyedOffMainThread;
    }
};

// A scene manager whose build holds the scenes "Menu" (build index 0) and "Level" (1); a load appends
// a new loaded scene, a refusal logs and makes nothing.
struct FakeSceneManager
{
    // One call of the loadScene hook with its arguments as they arrived, kept for refused loads
    // too.
    struct Request
    {
        // Separates a null name from an empty one, because a null name is stored below as an empty
        // string.
        bool hasName;
        std::string name;
        // Loads by name are expected to arrive with -1 here, loads by index with the index and no
        // name.
        int32_t buildIndex;
        bool additive;
        int32_t physicsMode;
        bool mustCompleteNextFrame;
    };
    // Handles in load order. The position in this vector is the scene index that the hooks answer
    // for, and the newest scene is at the back.
    std::vector<int32_t> loaded;
    std::vector<Request> requests;
    // Starts well above the handles 7 and 8 that tests put in by hand, so a newly loaded scene
    // cannot be mistaken for one of them.
    int32_t nextHandle = 100;
    // The hook lambdas capture nothing and find their fake through this pointer, so it must be set
    // whenever one of them can run.
    static FakeSceneManager* s_Current;

    static SceneManagerHooks Hooks()
    {
        SceneManagerHooks hooks = {};
        hooks.getLoadedSceneCount = [] { return static_cast<int32_t>(s_Current->loaded.size()); };
        // The index is not checked here; a caller has to keep it within 0 and count - 1.
        hooks.getLoadedSceneHandle = [](int32_t index) { return s_Current->loaded[static_cast<size_t>(index)]; };
        hooks.loadScene = [](const char* name, int32_t buildIndex, bool additive, int32_t physicsMode,
                             bool mustComplete) -> AsyncOperation*
        {
            // Recorded before the build is consulted, so a test can inspect a request whatever its
            // outcome. The null check comes first because std::string cannot be built from a null
            // pointer.
            s_Current->requests.push_back(
                {name != nullptr, name != nullptr ? name : "", buildIndex, additive, physicsMode, mustComplete});
            // Names are compared exactly, including case. A load by name brings index -1, which
            // matches neither 0 nor 1, so the name alone decides; a load by index 9 brings no name
            // and is refused.
            const bool known = (name != nullptr && (std::strcmp(name, "Menu") == 0 || std::strcmp(name, "Level") == 0)) ||
                               buildIndex == 0 || buildIndex == 1;
            if (!known)
            {
                // Tests compare the captured log with this exact text.
                ErrorString("not in the build");
                return nullptr;
            }
            // The scene counts as loaded at once, for asynchronous loads too, even though the
            // operation returned below never reports that it is done.
            s_Current->loaded.push_back(s_Current->nextHandle++);
            return VZ_NEW(NeverDoneOperation, kMemDefault)();
        };
        return hooks;
    }
};
FakeSceneManager* FakeSceneManager::s_Current = nullptr;

// Assigning a freshly constructed value through this pointer resets the static state of the class,
// so nothing that one test stored there reaches the next.
VuruzEngine_SceneManagement_SceneManager_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_SceneManagement_SceneManager);
}

// Creates a new delegate on each call, with a null target because the listeners are static. The
// method is found by name alone, which works because each name is registered once in the class.
template <typename Callback>
Callback* Listener(ScriptingClass* callbackClass, const char* method)
{
    ScriptingMethodPtr target = scripting_class_get_method_from_name(VO2ROD_CLASS(SceneTests_Listener), method, -1);
    return reinterpret_cast<Callback*>(ManagedDelegate::Create(callbackClass, nullptr, target));
}

ScriptingString* Text(const char* text)
{
    return scripting_string_new(text);
}

class SceneManagementTest : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        // Comes first because the steps below use script classes. A failed assertion returns from
        // SetUp before any hook is installed.
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        BehaviourFixture::SetUp();
        *Statics() = VuruzEngine_SceneManagement_SceneManager_StaticFields();
        s_Heard.clear();
        // Set before the hooks go in, since they dereference it without a check.
        FakeSceneManager::s_Current = &m_Scenes;
        SetSceneManagerHooks(FakeSceneManager::Hooks());
    }
    void TearDown() override
    {
        // The reverse of SetUp: the hooks go first, so none of them can run once s_Current is
        // null.
        SetSceneManagerHooks(SceneManagerHooks{});
        FakeSceneManager::s_Current = nullptr;
        *Statics() = VuruzEngine_SceneManagement_SceneManager_StaticFields();
        BehaviourFixture::TearDown();
    }
    // The framework constructs a new fixture for each test, so the lists start empty and handles
    // start again at 100.
    FakeSceneManager m_Scenes;
};

TEST_F(SceneManagementTest, SynchronousLoadsCompleteNextFrameAndGiveTheAppendedScene)
{
    // An earlier scene has to be present, otherwise the first loaded scene and the appended one
    // would be the same.
    m_Scenes.loaded = {7};
    // Each row pairs a way of loading with the request it should produce.
    // ManagedLoadSceneParameters{1, 2}, for example, should arrive as additive with physics mode
    // 2, and the overloads without parameters as not additive with physics mode 0.
    const struct
    {
        const char* what;
        std::function<VuruzEngine_SceneManagement_Scene()> load;
        bool hasName;
        int32_t buildIndex;
        bool additive;
        int32_t physicsMode;
    } cases[] = {
        {"by name", [] { return SceneManager_LoadSceneByName(Text("Level")); }, true, -1, false, 0},
        {"by name additively", [] { return SceneManager_LoadSceneByNameWithMode(Text("Level"), kLoadSceneModeAdditive); },
         true, -1, true, 0},
        {"by name with parameters",
         [] { return SceneManager_LoadSceneByNameWithParameters(Text("Menu"), ManagedLoadSceneParameters{1, 2}); }, true,
         -1, true, 2},
        {"by index", [] { return SceneManager_LoadSceneByIndex(1); }, false, 1, false, 0},
        {"by index with parameters",
         [] { return SceneManager_LoadSceneByIndexWithParameters(0, ManagedLoadSceneParameters{1, 1}); }, false, 0, true,
         1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Requests are cleared for each row but loaded scenes are not, so the five rows yield the
        // handles 100 to 104.
        m_Scenes.requests.clear();
        VuruzEngine_SceneManagement_Scene scene = c.load();
        // Stops the test here if nothing was recorded, because the next line reads element 0.
        ASSERT_EQ(1u, m_Scenes.requests.size());
        const FakeSceneManager::Request& request = m_Scenes.requests[0];
        EXPECT_EQ(c.hasName, request.hasName);
        EXPECT_EQ(c.buildIndex, request.buildIndex);
        EXPECT_EQ(c.additive, request.additive);
        EXPECT_EQ(c.physicsMode, request.physicsMode);
        EXPECT_TRUE(request.mustCompleteNextFrame);
        // The fake has already appended the scene by now, so back() is the handle made by this
        // very load.
        EXPECT_EQ(m_Scenes.loaded.back(), scene.m_Handle);
    }
}

TEST_F(SceneManagementTest, ASynchronousLoadTheEngineRefusesGivesNoSceneInsteadOfTheLastOne)
{
    // With scenes present, simply taking the last one after a refused load would give 8, which the
    // expected 0 tells apart.
    m_Scenes.loaded = {7, 8};
    // Both lambdas are wrapped explicitly because each has its own type, and a braced list in a
    // range-for needs a single element type.
    for (const auto& load : {std::function<VuruzEngine_SceneManagement_Scene()>(
                                 [] { return SceneManager_LoadSceneByName(Text("Nowhere")); }),
                             std::function<VuruzEngine_SceneManagement_Scene()>(
                                 [] { return SceneManager_LoadSceneByIndex(9); })})
    {
        // Declared inside the loop so that each refusal is compared with a log holding its own
        // message alone.
        CapturedLogRecords log;
        VuruzEngine_SceneManagement_Scene scene = load();
        EXPECT_EQ(0, scene.m_Handle);
        EXPECT_EQ(std::vector<std::string>{"not in the build"}, log.Messages());
    }
    // Without a scene manager the refusal names the scene.
    SetSceneManagerHooks(SceneManagerHooks{});
    CapturedLogRecords log;
    EXPECT_EQ(0, SceneManager_LoadSceneByName(Text("Nowhere")).m_Handle);
    ASSERT_EQ(1u, log.Records().size());
    // A position of 0 means that the message begins with this text; what follows it is left open.
    EXPECT_EQ(0u, log.Records()[0].message.find("Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(SceneManagementTest, AsynchronousLoadsDoNotCompleteNextFrameAndReturnTheOperation)
{
    ScriptingObject* operation = SceneManager_LoadSceneAsyncWithMode(Text("Level"), kLoadSceneModeAdditive);
    ASSERT_EQ(1u, m_Scenes.requests.size());
    // This flag is what tells the engine an asynchronous load from a synchronous one, where it is
    // expected to be true.
    EXPECT_FALSE(m_Scenes.requests[0].mustCompleteNextFrame);
    EXPECT_TRUE(m_Scenes.requests[0].additive);
    EXPECT_EQ(-1, m_Scenes.requests[0].buildIndex);
    // Asserted rather than expected, because the next line reads the class of the object.
    ASSERT_NE(nullptr, operation);
    EXPECT_EQ(VO2ROD_CLASS(VuruzEngine_AsyncOperation), scripting_object_get_class(operation));
    // A refused load gives the script null instead of an operation that wraps nothing.
    EXPECT_EQ(nullptr, SceneManager_LoadSceneAsyncWithParameters(Text("Nowhere"), ManagedLoadSceneParameters{0, 0}));
}

TEST_F(SceneManagementTest, SceneAtTheSceneCountThrowsWithTheIndex)
{
    m_Scenes.loaded = {7, 8};
    EXPECT_EQ(2, SceneManager_get_sceneCount());
    EXPECT_EQ(8, SceneManager_GetSceneAt(1).m_Handle);
    // The count is the first index out of range: with two scenes, 1 still gives handle 8 and 2
    // throws.
    RaisedException raised = RaisedBy([] { SceneManager_GetSceneAt(SceneManager_get_sceneCount()); });
    EXPECT_EQ("System.IndexOutOfRangeException", raised.klass);
    EXPECT_EQ("Scene index \"2\" is out of range.", raised.message);
}

TEST_F(SceneManagementTest, AThrowingSceneListenerIsLoggedAndTheLaterOnesStillRun)
{
    ScriptingClass* loadedClass = SceneLoadedCallbackRecords::Class();
    // The throwing listener sits in the middle, so the test sees that the one before it ran and
    // that the one after it was not skipped.
    for (const char* method : {"First", "Throws", "Last"})
        SceneManager_add_sceneLoaded(Listener<SceneLoadedCallback>(loadedClass, method));
    // Here and for the scene change the throwing listener comes first, so the second entry appears
    // only if the call goes on after an exception.
    SceneManager_add_sceneUnloaded(Listener<SceneCallback>(SceneCallbackRecords::Class(), "UnloadedThrows"));
    SceneManager_add_sceneUnloaded(Listener<SceneCallback>(SceneCallbackRecords::Class(), "Unloaded"));
    SceneManager_add_activeSceneChanged(Listener<SceneChangedCallback>(SceneChangedCallbackRecords::Class(), "ChangedThrows"));
    SceneManager_add_activeSceneChanged(Listener<SceneChangedCallback>(SceneChangedCallbackRecords::Class(), "Changed"));

    CapturedLogRecords log;
    SceneManager_Internal_SceneLoaded(VuruzEngine_SceneManagement_Scene{5}, kLoadSceneModeAdditive);
    SceneManager_Internal_SceneUnloaded(VuruzEngine_SceneManagement_Scene{6});
    SceneManager_Internal_ActiveSceneChanged(VuruzEngine_SceneManagement_Scene{5}, VuruzEngine_SceneManagement_Scene{6});
    EXPECT_EQ((std::vector<std::string>{"first:5:1", "throws:5:1", "last:5:1", "unloadedThrows:6:0", "unloaded:6:0",
                                        "changedThrows:5:6", "changed:5:6"}),
              s_Heard);
    // Each of the three events has one throwing listener, hence three records; an exception that
    // escaped would have ended the test earlier.
    ASSERT_EQ(3u, log.Records().size());
    for (const CapturedLogRecords::Record& record : log.Records())
        EXPECT_NE(std::string::npos, record.message.find("listener failed")) << record.message;

    // Removing takes the listener out of the list.
    s_Heard.clear();
    // This delegate is a new object, not the one added above, so removal has to match by target
    // and method rather than by identity.
    SceneManager_remove_sceneLoaded(Listener<SceneLoadedCallback>(loadedClass, "Throws"));
    SceneManager_Internal_SceneLoaded(VuruzEngine_SceneManagement_Scene{5}, kLoadSceneModeSingle);
    EXPECT_EQ((std::vector<std::string>{"first:5:0", "last:5:0"}), s_Heard);
}

TEST_F(SceneManagementTest, WithoutListenersTheEngineCallsDoNothing)
{
    // Captures the log so that an error raised by calling an empty event would show up, even if it
    // were caught and logged.
    CapturedLogRecords log;
    SceneManager_Internal_SceneLoaded(VuruzEngine_SceneManagement_Scene{5}, 0);
    SceneManager_Internal_SceneUnloaded(VuruzEngine_SceneManagement_Scene{5});
    SceneManager_Internal_ActiveSceneChanged(VuruzEngine_SceneManagement_Scene{5}, VuruzEngine_SceneManagement_Scene{6});
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(SceneManagementTest, ABoxedSceneEqualsASceneWithItsHandleAndABoxedIntDoesNot)
{
    VuruzEngine_SceneManagement_Scene scene{42};
    VuruzEngine_SceneManagement_Scene same{42};
    VuruzEngine_SceneManagement_Scene other{43};
    // Holds the same number as the scene's handle, so only a check of the boxed object's class can
    // tell the two apart.
    const int32_t handle = 42;
    EXPECT_TRUE(Scene_Equals(&scene, scripting_value_box(VO2ROD_CLASS(VuruzEngine_SceneManagement_Scene), &same)));
    EXPECT_FALSE(Scene_Equals(&scene, scripting_value_box(VO2ROD_CLASS(VuruzEngine_SceneManagement_Scene), &other)));
    EXPECT_FALSE(Scene_Equals(&scene, scripting_value_box(VO2ROD_CLASS(System_Int32), &handle)));
    EXPECT_FALSE(Scene_Equals(&scene, nullptr));
}

TEST_F(SceneManagementTest, HandlesAreEqualOnlyWhenPointerAndVersionMatch)
{
    // The second row differs in version alone and the third in pointer alone, so a comparison that
    // ignored either field would fail one of them.
    const struct
    {
        ManagedPlayableHandle a;
        ManagedPlayableHandle b;
        bool equal;
    } cases[] = {
        {{16, 1}, {16, 1}, true},
        {{16, 1}, {16, 2}, false},
        {{16, 1}, {32, 1}, false},
        {PlayableHandle_get_Null(), {0, 0}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.b.m_Version);
        // A copy, because the row is const while the Equals calls are given a non-const pointer.
        ManagedPlayableHandle a = c.a;
        EXPECT_EQ(c.equal, PlayableHandle_op_Equality(c.a, c.b));
        EXPECT_EQ(!c.equal, PlayableHandle_op_Inequality(c.a, c.b));
        EXPECT_EQ(c.equal, PlayableHandle_Equals(&a, c.b));
        EXPECT_EQ(c.equal,
                  PlayableHandle_Equals(&a, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Playables_PlayableHandle), &c.b)));
        // A playable wraps a handle, so its equality must give the same answer as that of the
        // handles inside.
        ManagedPlayable pa{c.a};
        EXPECT_EQ(c.equal, Playable_Equals(&pa, ManagedPlayable{c.b}));
    }
    // Both types carry the same two numbers, so the boxed comparison must be refused on type and
    // not on content.
    ManagedPlayableHandle handle{16, 1};
    ManagedPlayableOutputHandle output{16, 1};
    EXPECT_FALSE(PlayableHandle_Equals(
        &handle, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Playables_PlayableOutputHandle), &output)));
    EXPECT_TRUE(PlayableOutputHandle_Equals(
        &output, scripting_value_box(VO2ROD_CLASS(VuruzEngine_Playables_PlayableOutputHandle), &output)));
}

TEST_F(SceneManagementTest, CreatingAPlayableAsksOnlyALiveAssetAndTheDefaultDurationIsInfinite)
{
    s_CreatePlayableCalls = 0;
    // A wrapper that no native object backs compares equal to null, as a destroyed asset does.
    SceneTests_CountingAsset* asset =
        reinterpret_cast<SceneTests_CountingAsset*>(scripting_object_new(VO2ROD_CLASS(SceneTests_CountingAsset)));
    ASSERT_NE(nullptr, asset);
    // Filled with 99 beforehand, so the zeros checked below can be there only if the call wrote
    // them.
    VuruzEngine_Playables_Playable result{{99, 99}};
    VuruzEngine_Playables_PlayableGraph graph{40, 3};
    // The result travels as an address in an integer, and the call writes through it; the variable
    // has to outlive the call.
    PlayableAsset_Internal_CreatePlayable(&asset->base, graph, nullptr, reinterpret_cast<intptr_t>(&result));
    EXPECT_EQ(0, s_CreatePlayableCalls);
    EXPECT_EQ(0, result.m_Handle.m_Handle);
    EXPECT_EQ(0, result.m_Handle.m_Version);

    // A live one: any non-zero native address makes the wrapper compare unequal to null.
    GameObject& owner = NewGameObject("Owner");
    // The address is merely a non-zero value for the null comparison. Nothing may use it as a
    // native playable asset, since it belongs to a GameObject.
    asset->base.base.base.m_CachedPtr = reinterpret_cast<intptr_t>(&owner);
    PlayableAsset_Internal_CreatePlayable(&asset->base, graph, nullptr, reinterpret_cast<intptr_t>(&result));
    // Taken back straight after the call, so the wrapper does not keep pointing at an object that
    // is not its own. The calls below therefore run on a wrapper without a native object.
    asset->base.base.base.m_CachedPtr = 0;
    EXPECT_EQ(1, s_CreatePlayableCalls);
    // 40 from the graph plus 1, and version 7, both set by the override.
    EXPECT_EQ(41, result.m_Handle.m_Handle);
    EXPECT_EQ(7, result.m_Handle.m_Version);

    // An asset that does not override its outputs gives an empty array, so callers can read its
    // length without a null check.
    ScriptingArray* outputs = PlayableAsset_get_outputs(&asset->base);
    ASSERT_NE(nullptr, outputs);
    EXPECT_EQ(0, scripting_array_length32(outputs));

    // Starts finite, so infinity must have been written by the call. The sign is checked as well
    // because isinf accepts negative infinity.
    double duration = 0.0;
    PlayableAsset_Internal_GetPlayableAssetDuration(&asset->base, reinterpret_cast<intptr_t>(&duration));
    EXPECT_TRUE(std::isinf(duration) && duration > 0.0);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] {
                                                   PlayableAsset_Internal_GetPlayableAssetDuration(
                                                       nullptr, reinterpret_cast<intptr_t>(&duration));
                                               }).klass);
}
// Path and instance ID pairs that stand in for the resource index. It is global, like the list of
// asked paths, because the hook lambda captures nothing.
std::vector<std::pair<std::string, int32_t>> s_Stored;
std::vector<std::string> s_AskedPaths;

TEST_F(SceneManagementTest, LoadingByPathAloneAsksForAnyObjectAndATextAssetPrintsAsItsText)
{
    Object* object = Produce(TextAsset::GetStaticType(), TextAsset::GetStaticType(), 0, kMemBaseObject,
                             kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    TextAsset& text = *static_cast<TextAsset*>(object);
    // The two escaped bytes are one accented letter in UTF-8, so the comparison below also covers
    // conversion to a managed string and back.
    text.SetText("Caf\xC3\xA9 notes");
    s_Stored = {{"notes/readme", text.GetInstanceID()}};
    s_AskedPaths.clear();
    ResourceManagerHooks hooks = {};
    // Compares paths exactly, so an entry is found only if the caller has already brought the path
    // into its stored form.
    hooks.getPathRange = [](const core::string& path, std::vector<int32_t>& ids)
    {
        s_AskedPaths.push_back(path.c_str());
        for (const auto& entry : s_Stored)
            if (entry.first == path.c_str())
                ids.push_back(entry.second);
    };
    SetResourceManagerHooks(hooks);
    // Differs from the stored path in case and separator: "Notes\ReadMe" has to reach the hook as
    // "notes/readme".
    VuruzEngine_Object* loaded = Resources_Load(Text("Notes\\ReadMe"));
    // Removed before the assertions, because a failed ASSERT leaves the test and would otherwise
    // leave the hook installed for later ones.
    SetResourceManagerHooks(ResourceManagerHooks{});
    EXPECT_EQ(std::vector<std::string>{"notes/readme"}, s_AskedPaths);
    ASSERT_EQ(reinterpret_cast<VuruzEngine_Object*>(GetOrCreateScriptingWrapper(&text)), loaded);
    // Checked before the cast below, which relies on the object having the layout of a text asset.
    ASSERT_EQ(VO2ROD_CLASS(VuruzEngine_TextAsset), scripting_object_get_class(&loaded->header));
    VuruzEngine_TextAsset* asset = reinterpret_cast<VuruzEngine_TextAsset*>(loaded);
    EXPECT_EQ("Caf\xC3\xA9 notes", scripting_string_to_utf8(TextAsset_ToString(asset)));
    EXPECT_EQ(scripting_string_to_utf8(TextAsset_get_text(asset)), scripting_string_to_utf8(TextAsset_ToString(asset)));
    // Last, because the managed reads above still need the native text.
    DestroyObjectChecked(&text, false);
}
TEST_F(SceneManagementTest, AnOperationWhoseManagedObjectIsCollectedIsDestroyedOnTheMainThread)
{
    // The release under test starts in the finaliser; without one the collection would leave the
    // native operation untouched.
    ASSERT_TRUE(VO2ROD_CLASS(VuruzEngine_AsyncOperation)->hasFinalizer);
    // Drains what earlier tests left behind. It has to precede the zeroing of the counters, since
    // the operations destroyed here would otherwise be counted.
    AsyncOperation::ProcessDeferredReleases();
    s_OperationsDestroyed = 0;
    s_OperationsDestroyedOffMainThread = 0;
    uint32_t weak = 0;
    // Runs on another thread so that no reference to the managed object stays on this thread's
    // stack, where the collector could take it for a live one.
    OnShortLivedThread([&] {
        ScriptingObject* operation = SceneManager_LoadSceneAsyncWithMode(Text("Level"), kLoadSceneModeSingle);
        // A weak handle lets the test see whether the object was collected without keeping it
        // alive.
        weak = scripting_gchandle_new_weakref(operation, false);
        // The native operation holds its managed object until it completes.
        reinterpret_cast<AsyncOperation*>(reinterpret_cast<VuruzEngine_AsyncOperation*>(operation)->m_Ptr)
            ->InvokeCompletionEvent();
    });
    CollectOnClearedStack();
    // Finalisers run after the collection on their own thread, so the release is certain to be
    // queued only after this wait.
    scripting_gc_wait_for_pending_finalizers();
    // Read into a variable first, so the handle is freed even when the assertion below ends the
    // test.
    const bool kept = scripting_gchandle_get_target(weak) != nullptr;
    scripting_gchandle_free(weak);
    ASSERT_FALSE(kept);
    // The finaliser handed the release over instead of destroying the operation on its own thread.
    // Operations of earlier tests whose managed objects this collection found wait with it.
    EXPECT_EQ(0, s_OperationsDestroyed);
    // At least one rather than exactly one, because operations from earlier tests may be in the
    // queue too.
    const size_t waiting = AsyncOperation::GetDeferredReleaseCount();
    EXPECT_GE(waiting, 1u);
    NeverDoneOperation* other = VZ_NEW(NeverDoneOperation, kMemDefault)();
    // Completing any operation on this thread also works off the queue: the count of destroyed
    // operations reaches what was waiting and the queue is empty.
    other->InvokeCompletionEvent();
    EXPECT_GE(s_OperationsDestroyed, static_cast<int>(waiting));
    EXPECT_EQ(0u, AsyncOperation::GetDeferredReleaseCount());
    // Gives up the reference held since creation; the queue above concerned the other operations.
    other->Release();
    // Checked at the very end, so it covers the queued operations as well as this last release.
    EXPECT_EQ(0, s_OperationsDestroyedOffMainThread);
}
} // namespace
