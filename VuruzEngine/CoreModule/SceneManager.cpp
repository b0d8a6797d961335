/*
 * Forwards scene loading, unloading and lookup to the engine's internal calls, and passes the
 * engine's scene notices on to subscribed callbacks. Loads of all kinds end in
 * SceneManager_LoadSceneAsyncNameIndexInternal; the synchronous ones get there through
 * LoadSceneSynchronously, which then looks up the new scene. The three static event fields are the
 * shared state: the accessors replace them atomically with whole delegate lists, and a raise reads
 * its field once and walks that list. A subscription changed during a raise therefore counts from
 * the next one.
 */
#include "VuruzEngine/CoreModule/SceneManager.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
VuruzEngine_SceneManagement_SceneManager_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_SceneManagement_SceneManager);
}

// Serves the overloads that take a mode or nothing at all: they get no local physics mode, and
// callers who want one must pass full parameters.
ManagedLoadSceneParameters Parameters(int32_t mode)
{
    ManagedLoadSceneParameters parameters;
    LoadSceneParameters_ctor(&parameters, mode, kLocalPhysicsModeNone);
    return parameters;
}

// Read, combine or remove, publish; again when another thread changed the field meanwhile.
template <typename Callback>
void Subscribe(Callback** field, Callback* value, bool add)
{
    // The acquire pairs with the release in the exchange below, so a thread that sees a new
    // delegate list also sees its contents.
    Callback* current = __atomic_load_n(field, __ATOMIC_ACQUIRE);
    for (;;)
    {
        System_MulticastDelegate* list = reinterpret_cast<System_MulticastDelegate*>(current);
        System_MulticastDelegate* change = reinterpret_cast<System_MulticastDelegate*>(value);
        // Combining and removing produce a new value and leave the current list as it was, which
        // is why a raise still walking the old list is not disturbed. Taking out the last
        // subscriber gives null, the empty state that RaiseToEach tests for.
        Callback* next = reinterpret_cast<Callback*>(add ? ManagedDelegate::Combine(list, change)
                                                         : ManagedDelegate::Remove(list, change));
        // A failed exchange stores the field's present value in current, so the loop needs no new
        // load. Say the field holds X while one thread adds Y and another adds Z: if Y is
        // published first, the second exchange fails, current becomes X and Y, and the retry
        // publishes X, Y and Z. A plain store would lose Y.
        if (__atomic_compare_exchange_n(field, &current, next, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            return;
    }
}

// One subscriber's exception must not keep the later ones from hearing about the scene.
template <typename Callback>
void RaiseToEach(Callback** field, void** arguments)
{
    // Read once, so the count and the entries below come from the same list even if a subscriber
    // removes itself while running.
    System_MulticastDelegate* handlers =
        reinterpret_cast<System_MulticastDelegate*>(__atomic_load_n(field, __ATOMIC_ACQUIRE));
    if (handlers == nullptr)
        return;
    const uintptr_t count = ManagedDelegate::GetInvocationCount(handlers);
    for (uintptr_t i = 0; i < count; ++i)
    {
        // Declared inside the loop so that it starts as null for each subscriber; otherwise one
        // failure would be logged again after each later call.
        ScriptingObject* exception = nullptr;
        // Entries are invoked one by one because invoking the combined delegate would stop at the
        // first exception.
        ManagedDelegate::Invoke(ManagedDelegate::GetInvocationEntry(handlers, i), arguments, &exception);
        if (exception != nullptr)
            Debug_LogException(exception);
    }
}

// The scene a synchronous request appended; none when the engine refused it and made no operation,
// rather than whichever scene happens to be last.
ManagedScene LoadSceneSynchronously(ScriptingString* sceneName, int32_t sceneBuildIndex,
                                    ManagedLoadSceneParameters parameters)
{
    // The final true is mustCompleteNextFrame, which the asynchronous overloads pass as false.
    ScriptingObject* operation =
        SceneManager_LoadSceneAsyncNameIndexInternal(sceneName, sceneBuildIndex, parameters, true);
    if (operation == nullptr)
        return ManagedScene{0};
    // The count has to be read after the request, when it includes the appended scene: if it is
    // now 3, the new scene is at index 2.
    return SceneManager_GetSceneAt(SceneManager_get_sceneCount() - 1);
}
} // namespace

int32_t SceneManager_get_sceneCount()
{
    return Binding::SceneManagement_SceneManager_get_sceneCount::Call();
}

ManagedScene SceneManager_GetActiveScene()
{
    // The engine returns the scene through the pointer. Starting from 0 means the caller gets a
    // value that names no scene if nothing is written.
    ManagedScene scene = {0};
    Binding::SceneManagement_SceneManager_GetActiveScene_Injected::Call(&scene);
    return scene;
}

ManagedScene SceneManager_GetSceneAt(int32_t index)
{
    // The index is not checked here but goes to the engine as given.
    ManagedScene scene = {0};
    Binding::SceneManagement_SceneManager_GetSceneAt_Injected::Call(index, &scene);
    return scene;
}

ManagedScene SceneManager_LoadSceneByName(ScriptingString* sceneName)
{
    return SceneManager_LoadSceneByNameWithParameters(sceneName, Parameters(kLoadSceneModeSingle));
}

ManagedScene SceneManager_LoadSceneByNameWithMode(ScriptingString* sceneName, int32_t mode)
{
    return SceneManager_LoadSceneByNameWithParameters(sceneName, Parameters(mode));
}

ManagedScene SceneManager_LoadSceneByNameWithParameters(ScriptingString* sceneName,
                                                        ManagedLoadSceneParameters parameters)
{
    // The scene is identified by name, so the build index is passed as -1. The overloads by index
    // do the reverse and pass a null name.
    return LoadSceneSynchronously(sceneName, -1, parameters);
}

ManagedScene SceneManager_LoadSceneByIndex(int32_t sceneBuildIndex)
{
    return SceneManager_LoadSceneByIndexWithParameters(sceneBuildIndex, Parameters(kLoadSceneModeSingle));
}

ManagedScene SceneManager_LoadSceneByIndexWithParameters(int32_t sceneBuildIndex,
                                                         ManagedLoadSceneParameters parameters)
{
    return LoadSceneSynchronously(nullptr, sceneBuildIndex, parameters);
}

ScriptingObject* SceneManager_LoadSceneAsyncWithMode(ScriptingString* sceneName, int32_t mode)
{
    return SceneManager_LoadSceneAsyncWithParameters(sceneName, Parameters(mode));
}

ScriptingObject* SceneManager_LoadSceneAsyncWithParameters(ScriptingString* sceneName,
                                                           ManagedLoadSceneParameters parameters)
{
    return SceneManager_LoadSceneAsyncNameIndexInternal(sceneName, -1, parameters, false);
}

ScriptingObject* SceneManager_LoadSceneAsyncNameIndexInternal(ScriptingString* sceneName, int32_t sceneBuildIndex,
                                                              ManagedLoadSceneParameters parameters,
                                                              bool mustCompleteNextFrame)
{
    // The engine takes the parameters by address; this copy lives on the stack, so the address is
    // good only for the duration of the call.
    ManagedLoadSceneParameters local = parameters;
    // A null result means that no operation was made, and LoadSceneSynchronously depends on it to
    // tell a refused request.
    return Binding::SceneManagement_SceneManager_LoadSceneAsyncNameIndexInternal_Injected::Call(
        sceneName, sceneBuildIndex, &local, mustCompleteNextFrame ? 1 : 0);
}

ScriptingObject* SceneManager_UnloadSceneAsync(ManagedScene scene)
{
    // The address is that of this call's own copy, so the caller's scene value stays as it was.
    return Binding::SceneManagement_SceneManager_UnloadSceneAsyncInternal_Injected::Call(&scene, 0);
}

void SceneManager_MoveGameObjectToScene(VuruzEngine_GameObject* gameObject, ManagedScene scene)
{
    // Neither argument is checked here: a null object or a scene with handle 0 is passed on
    // unchanged.
    Binding::SceneManagement_SceneManager_MoveGameObjectToScene_Injected::Call(
        reinterpret_cast<ScriptingObjectPtr>(gameObject), &scene);
}

void SceneManager_add_sceneLoaded(SceneLoadedCallback* value)
{
    // Subscribing the same callback twice makes it run twice per event, and one removal takes out
    // only one of the two.
    Subscribe(&Statics()->sceneLoaded, value, true);
}

void SceneManager_remove_sceneLoaded(SceneLoadedCallback* value)
{
    // Removing a callback that was not subscribed leaves the list with the same subscribers.
    Subscribe(&Statics()->sceneLoaded, value, false);
}

void SceneManager_add_sceneUnloaded(SceneCallback* value)
{
    Subscribe(&Statics()->sceneUnloaded, value, true);
}

void SceneManager_remove_sceneUnloaded(SceneCallback* value)
{
    Subscribe(&Statics()->sceneUnloaded, value, false);
}

void SceneManager_add_activeSceneChanged(SceneChangedCallback* value)
{
    Subscribe(&Statics()->activeSceneChanged, value, true);
}

void SceneManager_remove_activeSceneChanged(SceneChangedCallback* value)
{
    Subscribe(&Statics()->activeSceneChanged, value, false);
}

void SceneManager_Internal_SceneLoaded(ManagedScene scene, int32_t mode)
{
    // Both arguments are value types, so each slot holds an address. They point at this function's
    // parameters, which stay valid because RaiseToEach runs the subscribers before it returns.
    void* arguments[] = {&scene, &mode};
    RaiseToEach(&Statics()->sceneLoaded, arguments);
}

void SceneManager_Internal_SceneUnloaded(ManagedScene scene)
{
    void* arguments[] = {&scene};
    RaiseToEach(&Statics()->sceneUnloaded, arguments);
}

void SceneManager_Internal_ActiveSceneChanged(ManagedScene previousActiveScene, ManagedScene newActiveScene)
{
    // The slots must keep the order previous, new. Both are scenes, so no type check would notice
    // a swap; subscribers would just get them reversed.
    void* arguments[] = {&previousActiveScene, &newActiveScene};
    RaiseToEach(&Statics()->activeSceneChanged, arguments);
}

#define SCENE "VuruzEngine.SceneManagement.Scene"
#define PARAMETERS "VuruzEngine.SceneManagement.LoadSceneParameters"
#define MODE "VuruzEngine.SceneManagement.LoadSceneMode"
// Adjacent literals join into one type name, with no space after the comma between the arguments.
// The fields and accessors below share these macros so that their spelling cannot drift apart.
#define LOADED_CALLBACK "VuruzEngine.Events.EventCallback`2<" SCENE "," MODE ">"
#define UNLOADED_CALLBACK "VuruzEngine.Events.EventCallback`1<" SCENE ">"
#define CHANGED_CALLBACK "VuruzEngine.Events.EventCallback`2<" SCENE "," SCENE ">"

VO2ROD_CLASS_BEGIN(VuruzEngine_SceneManagement_SceneManager, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.SceneManagement",
                   "SceneManager", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    (void)SceneCallbackRecords::Class();
    (void)SceneLoadedCallbackRecords::Class();
    (void)SceneChangedCallbackRecords::Class();
    // The fields are private, so scripts subscribe through the public add_ and remove_ accessors
    // and their atomic update.
    const uint32_t field = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_SceneManager_StaticFields, sceneLoaded, LOADED_CALLBACK, field);
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_SceneManager_StaticFields, sceneUnloaded, UNLOADED_CALLBACK, field);
    VO2ROD_STATIC_FIELD(VuruzEngine_SceneManagement_SceneManager_StaticFields, activeSceneChanged, CHANGED_CALLBACK,
                        field);
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    const uint32_t accessor = api | kMethodAttrSpecialName;
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("get_sceneCount", SceneManager_get_sceneCount, "System.Int32", "", accessor);
    VO2ROD_METHOD("GetActiveScene", SceneManager_GetActiveScene, SCENE, "", api);
    VO2ROD_METHOD("GetSceneAt", SceneManager_GetSceneAt, SCENE, "System.Int32", api);
    // Five overloads share the managed name LoadScene, so the parameter list is what tells them
    // apart: System.String alone selects the load by name, System.Int32 alone the load by build
    // index.
    VO2ROD_METHOD("LoadScene", SceneManager_LoadSceneByName, SCENE, "System.String", api);
    VO2ROD_METHOD("LoadScene", SceneManager_LoadSceneByNameWithMode, SCENE, "System.String," MODE, api);
    VO2ROD_METHOD("LoadScene", SceneManager_LoadSceneByNameWithParameters, SCENE, "System.String," PARAMETERS, api);
    VO2ROD_METHOD("LoadScene", SceneManager_LoadSceneByIndex, SCENE, "System.Int32", api);
    VO2ROD_METHOD("LoadScene", SceneManager_LoadSceneByIndexWithParameters, SCENE, "System.Int32," PARAMETERS, api);
    VO2ROD_METHOD("LoadSceneAsync", SceneManager_LoadSceneAsyncWithMode, "VuruzEngine.AsyncOperation",
                  "System.String," MODE, api);
    VO2ROD_METHOD("LoadSceneAsync", SceneManager_LoadSceneAsyncWithParameters, "VuruzEngine.AsyncOperation",
                  "System.String," PARAMETERS, api);
    VO2ROD_METHOD("LoadSceneAsyncNameIndexInternal", SceneManager_LoadSceneAsyncNameIndexInternal,
                  "VuruzEngine.AsyncOperation", "System.String,System.Int32," PARAMETERS ",System.Boolean",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("UnloadSceneAsync", SceneManager_UnloadSceneAsync, "VuruzEngine.AsyncOperation", SCENE, api);
    VO2ROD_METHOD("MoveGameObjectToScene", SceneManager_MoveGameObjectToScene, "System.Void",
                  "VuruzEngine.GameObject," SCENE, api);
    VO2ROD_METHOD("add_sceneLoaded", SceneManager_add_sceneLoaded, "System.Void", LOADED_CALLBACK, accessor);
    VO2ROD_METHOD("remove_sceneLoaded", SceneManager_remove_sceneLoaded, "System.Void", LOADED_CALLBACK, accessor);
    VO2ROD_METHOD("add_sceneUnloaded", SceneManager_add_sceneUnloaded, "System.Void", UNLOADED_CALLBACK, accessor);
    VO2ROD_METHOD("remove_sceneUnloaded", SceneManager_remove_sceneUnloaded, "System.Void", UNLOADED_CALLBACK,
                  accessor);
    VO2ROD_METHOD("add_activeSceneChanged", SceneManager_add_activeSceneChanged, "System.Void", CHANGED_CALLBACK,
                  accessor);
    VO2ROD_METHOD("remove_activeSceneChanged", SceneManager_remove_activeSceneChanged, "System.Void",
                  CHANGED_CALLBACK, accessor);
    // Registered as private, which keeps raising the events out of the public script interface.
    // The parameter order here must match the C++ signatures.
    VO2ROD_METHOD("Internal_SceneLoaded", SceneManager_Internal_SceneLoaded, "System.Void", SCENE "," MODE, entry);
    VO2ROD_METHOD("Internal_SceneUnloaded", SceneManager_Internal_SceneUnloaded, "System.Void", SCENE, entry);
    VO2ROD_METHOD("Internal_ActiveSceneChanged", SceneManager_Internal_ActiveSceneChanged, "System.Void",
                  SCENE "," SCENE, entry);
VO2ROD_CLASS_END()
