/*
 * Keeps the list of the player's scenes and moves each through its states, from loading to loaded,
 * unloading and not loaded. A load creates a scene, lists it and queues an operation; its
 * integration ends in SceneLoadIntegrated, which marks the scene loaded and may make it active. An
 * unload hands the active role on, destroys the roots, tells the listeners and drops the list's
 * reference. The scene list and the loading list each own one reference to a scene, while the
 * active pointer and the integration stack merely borrow. Objects kept across loads sit in a
 * member scene outside the list.
 */
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/SceneManager/SceneManagerStartup.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/AwakeQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/PreloadManager/PreloadManager.h"
#include "Runtime/PreloadManager/UnloadSceneOperation.h"
#include "Runtime/PreloadManager/UnloadUnusedAssetsOperation.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Transform/Transform.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Platform/Device/OnScreenKeyboard.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// Null before CreateSceneManager and after DestroySceneManager. Code that may run outside that
// span has to use GetSceneManagerPtr and test the result, since GetSceneManager dereferences this
// unchecked.
RuntimeSceneManager* s_SceneManager = nullptr;

const char* const kDontDestroyOnLoadScenePath = "DontDestroyOnLoad";

// The managed notifications below test this first, so scene changes made while scripting is down
// reach native listeners alone. The order matters too: the Mono manager is asked for only once the
// runtime is initialised.
bool IsScriptingRunning()
{
    return vo2rod_is_initialized() && GetMonoManagerPtr() != nullptr;
}

// The managed scene value is the handle alone.
void InvokeManagedSceneMethod(ScriptingMethodPtr method, int32_t firstHandle, int32_t second, bool secondIsScene)
{
    // A null method means the managed side has no such entry point; the notification is then
    // dropped without an error.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddStruct(&firstHandle);
    // The second argument is either another scene, passed like the first as its handle, or the
    // load mode, passed as an enum.
    if (secondIsScene)
        invocation.AddStruct(&second);
    else
        invocation.AddEnum(second);
    invocation.Invoke();
}

void OnSceneUnloaded(int32_t handle)
{
    if (!IsScriptingRunning())
        return;
    ScriptingMethodPtr method = GetCoreScriptingClasses().sceneManager_Internal_SceneUnloaded;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddStruct(&handle);
    invocation.Invoke();
}

// A null scene is reported to managed code as handle 0. After UnloadAllScenes has cleared the
// active scene, the next activation therefore arrives as the pair (0, new handle), not with the
// handle of the scene that went away.
void OnActiveSceneChanged(RuntimeScene* previous, RuntimeScene* active)
{
    if (!IsScriptingRunning())
        return;
    InvokeManagedSceneMethod(GetCoreScriptingClasses().sceneManager_Internal_ActiveSceneChanged,
                             previous != nullptr ? previous->GetHandle() : 0,
                             active != nullptr ? active->GetHandle() : 0, true);
}

// Not registered as a global callback like the two above; SceneLoadIntegrated calls it directly as
// its last step.
void InvokeSceneLoaded(RuntimeScene& scene, int32_t mode)
{
    if (!IsScriptingRunning())
        return;
    InvokeManagedSceneMethod(GetCoreScriptingClasses().sceneManager_Internal_SceneLoaded, scene.GetHandle(), mode,
                             false);
}

// The unused-asset collection keeps every listed scene's managers.
void MarkLevelManagersAsUsed(UnusedAssetsMarkingContext* context)
{
    // The constructor registers this callback before CreateSceneManager has stored the pointer, so
    // a null manager has to be tolerated here.
    if (s_SceneManager == nullptr)
        return;
    for (size_t i = 0; i < s_SceneManager->GetSceneCount(); ++i)
    {
        const RuntimeScene& scene = *s_SceneManager->GetSceneAt(i);
        for (int32_t slot = RuntimeScene::kFirstLevelManagerSlot;
             slot < RuntimeScene::kFirstLevelManagerSlot + RuntimeScene::kLevelManagerCount; ++slot)
        {
            // Instance ID 0 stands for an empty slot, so there is nothing to mark.
            const int32_t instanceID = scene.GetLevelManagerInstanceID(slot);
            if (instanceID != 0)
                MarkObjectAsUsed(context, instanceID);
        }
    }
}

// Accepts a game object or one of its components and gives the game object. Other kinds of object
// give null, which DontDestroyOnLoad turns into a plain false without a warning.
GameObject* GameObjectOf(Object& object)
{
    if (object.IsDerivedFrom(&TypeRecords::GameObject))
        return static_cast<GameObject*>(&object);
    if (object.IsDerivedFrom(&TypeRecords::Component))
        return static_cast<Vuruz::Component&>(object).GetGameObjectPtr();
    return nullptr;
}

Transform* TransformOf(GameObject& gameObject)
{
    Vuruz::Component* transform = gameObject.QueryComponentByType(&TypeRecords::Transform);
    return static_cast<Transform*>(transform);
}

// Empties the root list by taking its first entry anew on each pass. A saved next pointer would
// not do, because destroying one root can unlink others as well.
void DestroyRoots(RuntimeScene& scene)
{
    ListNode<Transform>& roots = scene.GetRoots();
    while (!roots.IsEmptyList())
    {
        Transform* root = roots.GetNext()->GetData();
        GameObject* gameObject = root->GetGameObjectPtr();
        // A root without a game object has nothing to destroy; the check below then takes it off
        // the list, so each pass still removes the entry it looked at.
        if (gameObject != nullptr)
            DestroyObjectChecked(gameObject, false);
        // A refused destruction must not keep the loop going.
        if (!roots.IsEmptyList() && roots.GetNext()->GetData() == root)
            root->RemoveFromSceneRoots();
    }
}
} // namespace

// The do-not-destroy scene is a member held by value, not an entry of m_Scenes. That keeps it out
// of UnloadAllScenes and makes CanUnloadScene refuse it. Its build index is -1 because it comes
// from no build settings entry.
RuntimeSceneManager::RuntimeSceneManager()
    : m_Scenes(kMemSceneManager), m_LoadingScenes(kMemSceneManager), m_ActiveScene(nullptr),
      m_IntegratingScenes(kMemSceneManager),
      m_DontDestroyOnLoadScene(kMemSceneManager, core::string(kDontDestroyOnLoadScenePath), core::string(), -1)
{
    // No load operation ever runs for this scene, so its state is set by hand.
    m_DontDestroyOnLoadScene.SetLoadingState(RuntimeScene::kLoaded);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.unloadUnusedAssets.Register(&MarkLevelManagersAsUsed);
    callbacks.sceneUnloaded.Register(&OnSceneUnloaded);
    callbacks.activeSceneChanged.Register(&OnActiveSceneChanged);
}

RuntimeSceneManager::~RuntimeSceneManager()
{
    // The callbacks go first, so the destruction below no longer reaches functions that work on
    // this manager.
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.unloadUnusedAssets.Unregister(&MarkLevelManagersAsUsed);
    callbacks.sceneUnloaded.Unregister(&OnSceneUnloaded);
    callbacks.activeSceneChanged.Unregister(&OnActiveSceneChanged);
    DestroyRoots(m_DontDestroyOnLoadScene);
    // A scene still loading is in both lists and holds one reference for each, so it is released
    // once here and once in the loop below. That is not a double release.
    for (size_t i = 0; i < m_LoadingScenes.size(); ++i)
        m_LoadingScenes[i]->Release();
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        // The roots are cleared before the release, because that release may be the last one and
        // end the scene.
        m_Scenes[i]->ClearRoots();
        m_Scenes[i]->Release();
    }
}

// Compares addresses without reading the scene, so the answer does not depend on what the pointer
// refers to. Null counts as not listed, and so does the do-not-destroy scene.
bool RuntimeSceneManager::IsListed(const RuntimeScene* scene) const
{
    return scene != nullptr && std::find(m_Scenes.begin(), m_Scenes.end(), scene) != m_Scenes.end();
}

RuntimeScene* RuntimeSceneManager::GetSceneByHandle(int32_t handle)
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i]->GetHandle() == handle)
            return m_Scenes[i];
    if (m_DontDestroyOnLoadScene.GetHandle() == handle)
        return &m_DontDestroyOnLoadScene;
    return nullptr;
}

// --- Loading ----------------------------------------------------------------------------------------

LoadSceneOperation* RuntimeSceneManager::LoadSceneAsync(const core::string& scenePath, const core::string& levelFile,
                                                        const core::string& sharedAssetsFile, int32_t buildIndex,
                                                        const LoadSceneParameters& parameters, RuntimeScene** outScene)
{
    RuntimeScene* scene = RuntimeScene::Create(kMemSceneLoad, scenePath, sharedAssetsFile, buildIndex);
    // The creator's reference becomes the list's.
    m_Scenes.push_back(scene);
    // Bit 0 asks for a 2D physics scene of the scene's own; without it the scene shares the default one.
    IPhysics2D* physics2D = GetIPhysics2D();
    // The setter takes both physics handles at once, so the current value of the other one is
    // passed back unchanged. A localPhysicsMode of 1 gives 1 & 1 = 1 and creates a 2D scene; 0
    // leaves the handles as they were. Without a 2D physics module the request is ignored.
    if ((parameters.localPhysicsMode & 1) != 0 && physics2D != nullptr)
        scene->SetPhysicsSceneHandles(scene->GetPhysicsSceneHandle(), physics2D->CreatePhysicsScene());

    LoadSceneOperation* operation = VZ_NEW(LoadSceneOperation, kMemFile)(
        kMemFile, *scene, levelFile, parameters.loadSceneMode, parameters.mustCompleteNextFrame);
    // The state has to be set before the operation is queued: UnloadAllScenes keeps just the
    // scenes marked as loading, and in a single-mode load this scene must outlive that purge.
    scene->SetLoadingState(RuntimeScene::kLoading);
    // This second reference belongs to the loading list. RemoveFromLoadingList drops it when the
    // load is integrated, or ReleaseLoadingScenes does so at quit.
    scene->Retain();
    m_LoadingScenes.push_back(scene);
    GetPreloadManager().AddToQueue(operation);
    if (parameters.loadSceneMode == LoadSceneOperation::kSingle)
    {
        // The scene that opened the keyboard goes away with this load.
        TouchScreenKeyboard_Hide();
        // Queued after the load itself, so that what the old scenes leave unused can be collected.
        // Nobody here waits for the collection, so the reference returned for it is given up at
        // once.
        UnloadUnusedAssetsOperation::CreateAndQueue(true, false)->Release();
    }
    if (outScene != nullptr)
        *outScene = scene;
    // The scene is listed already but still loading. SetActiveScene and CanUnloadScene both refuse
    // it until SceneLoadIntegrated has run.
    return operation;
}

RuntimeScene* RuntimeSceneManager::LoadScene(const core::string& scenePath, const core::string& levelFile,
                                             const core::string& sharedAssetsFile, int32_t buildIndex,
                                             const LoadSceneParameters& parameters)
{
    // The caller's parameters are const, so the flag is forced on a copy and the caller's own
    // setting for it has no effect.
    LoadSceneParameters forced = parameters;
    forced.mustCompleteNextFrame = true;
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation = LoadSceneAsync(scenePath, levelFile, sharedAssetsFile, buildIndex, forced, &scene);
    // This waits for the whole queue, not just for this load, so operations queued earlier are
    // finished as well when it returns.
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
    return scene;
}

namespace
{
// The bundle module writes into locals, and names is filled only after it has succeeded. A failed
// lookup leaves the caller's names as they were.
bool ResolveSceneFromBundles(const char* name, LevelAndSharedAssetsNames& names)
{
    IAssetBundle* bundles = GetIAssetBundle();
    core::string scenePath, levelFile, sharedAssetsFile;
    if (bundles == nullptr || !bundles->ResolveScenePath(core::string(name), scenePath, levelFile, sharedAssetsFile))
        return false;
    names.scenePath = scenePath;
    names.levelFile = levelFile;
    names.sharedAssetsFile = sharedAssetsFile;
    // A bundle scene has no place in the build settings, so it carries -1 even though it was
    // found.
    names.buildIndex = -1;
    return true;
}
} // namespace

// An index other than -1 decides alone and the name is ignored; only -1 makes the name count. The
// result in names is meaningful only when this returns true, since a late refusal can leave it
// partly filled.
bool RuntimeSceneManager::GetLevelAndSharedAssetsNames(const char* name, int32_t buildIndex,
                                                       LevelAndSharedAssetsNames& names)
{
    names = LevelAndSharedAssetsNames();
    const BuildSettings* settings = GetBuildSettingsPtr();
    int32_t index = buildIndex;
    if (buildIndex == -1)
    {
        if (name == nullptr || name[0] == '\0')
            return false;
        // Without build settings a name is treated like one they do not list, which still gives
        // the bundles a chance to resolve it.
        index = settings != nullptr ? settings->GetSceneIndex(core::string(name)) : -1;
        // A scene the build settings lack may come from a loaded bundle.
        if (index < 0)
            return ResolveSceneFromBundles(name, names);
    }
    if (settings == nullptr)
        return false;
    // Any index outside the scene list names no scene; reading there would run past the list.
    const int32_t count = static_cast<int32_t>(settings->scenes.size());
    // With three scenes the valid indices are 0 to 2, so 3 is refused, and so is -2, which skipped
    // the name lookup above.
    if (index < 0 || index >= count)
        return false;
    names.scenePath = settings->GetScenePathAt(index);
    names.levelFile = settings->GetLevelFileNameAt(index);
    names.buildIndex = index;
    // An entry with neither a path nor a level file gives the loader nothing to open, so it is
    // treated as no scene.
    if (names.scenePath.empty() && names.levelFile.empty())
        return false;
    // The shared assets file is derived from the index alone: index 2 gives
    // "sharedassets2.assets".
    names.sharedAssetsFile = FormatString("sharedassets%d.assets", index);
    return true;
}

LoadSceneOperation* RuntimeSceneManager::LoadSceneByBuildIndex(const char* name, int32_t buildIndex,
                                                               const LoadSceneParameters& parameters)
{
    LevelAndSharedAssetsNames names;
    if (GetLevelAndSharedAssetsNames(name, buildIndex, names))
        return LoadSceneAsync(names.scenePath, names.levelFile, names.sharedAssetsFile, names.buildIndex, parameters,
                              nullptr);
    core::string message;
    // The message follows what the caller asked by. Index 7 reports the index even if a name was
    // passed along, -1 with a name reports the name, and -1 with no name reports that both are
    // invalid.
    if (buildIndex >= 0)
        message = FormatString("Scene with build index: %d couldn't be loaded because it has not been added to the "
                               "build settings.\nTo add a scene to the build settings use the menu File->Build "
                               "Settings...",
                               buildIndex);
    else if (name != nullptr && name[0] != '\0')
        message = FormatString("Scene '%s' couldn't be loaded because it has not been added to the build settings or "
                               "the AssetBundle has not been loaded.\nTo add a scene to the build settings use the "
                               "menu File->Build Settings...",
                               name);
    else
        message =
            FormatString("Cannot load scene: Invalid scene name (empty string) and invalid build index %d", buildIndex);
    ErrorString(message.c_str());
    return nullptr;
}

// Gives null for a synchronous load, because LoadScene has then already waited for the operation
// and released it. Null here does not mean failure.
LoadSceneOperation* RuntimeSceneManager::LoadFirstScene(bool async)
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime(true);
    // An empty scene is made active first, so an active scene with its level managers exists while
    // the first level is still loading.
    if (m_Scenes.empty())
        CreateInitialActiveScene();
    const BuildSettings* settings = GetBuildSettingsPtr();
    const core::string path = settings != nullptr ? settings->GetScenePathAt(0) : core::string();
    const LoadSceneParameters parameters = {LoadSceneOperation::kFirstScene, 0, false};
    if (async)
        return LoadSceneAsync(path, core::string("level0"), core::string("sharedassets0.assets"), 0, parameters,
                              nullptr);
    LoadScene(path, core::string("level0"), core::string("sharedassets0.assets"), 0, parameters);
    return nullptr;
}

// --- Active scene -----------------------------------------------------------------------------------

RuntimeScene* RuntimeSceneManager::GetActiveScene()
{
    // After a single-mode purge nothing is active until the new scene is integrated. The fallback
    // lets code that runs during that integration still get a scene.
    if (m_ActiveScene != nullptr)
        return m_ActiveScene;
    return m_IntegratingScenes.empty() ? nullptr : m_IntegratingScenes.back();
}

// Gives false not only for a null or not yet loaded scene but also for the one already active, so
// false can simply mean that nothing changed and no listener was called.
bool RuntimeSceneManager::SetActiveScene(RuntimeScene* scene)
{
    if (scene == nullptr || scene->GetLoadingState() != RuntimeScene::kLoaded || scene == m_ActiveScene)
        return false;
    RuntimeScene* previous = m_ActiveScene;
    m_ActiveScene = scene;
    // The managers are switched before the listeners run, so a listener that reads a level manager
    // gets the one of the new scene.
    MakeLevelManagersCurrent(*scene);
    GetGlobalCallbacks().activeSceneChanged.Invoke(previous, scene);
    return true;
}

RuntimeScene* RuntimeSceneManager::GetSceneForNewRoot()
{
    // The order is the reverse of GetActiveScene. While scene B is added and A stays active, new
    // roots join B, although GetActiveScene still answers A.
    if (!m_IntegratingScenes.empty())
        return m_IntegratingScenes.back();
    return GetActiveScene();
}

// --- Unloading --------------------------------------------------------------------------------------

bool RuntimeSceneManager::CanUnloadScene(RuntimeScene* scene)
{
    if (!IsListed(scene))
        return false;
    const int32_t state = scene->GetLoadingState();
    // A listed scene that is not loaded has no bearing on the last-scene rule below and may simply
    // be dropped.
    if (state == RuntimeScene::kNotLoaded)
        return true;
    // Scenes still loading or already unloading are refused, which also stops a second unload of
    // the same scene.
    if (state != RuntimeScene::kLoaded)
        return false;
    // Only fully loaded scenes count. With A and B loaded, an asynchronous unload of B marks it as
    // unloading at once; a request for A then counts one loaded scene and is refused, so the two
    // requests cannot leave the player without a scene.
    size_t loaded = 0;
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i]->GetLoadingState() == RuntimeScene::kLoaded)
            ++loaded;
    if (loaded <= 1)
    {
        WarningString(FormatString("Unloading the last loaded scene %s(build index: %d), is not supported. Please use "
                                   "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another "
                                   "scene.",
                                   scene->GetPath().c_str(), scene->GetBuildIndex())
                          .c_str());
        return false;
    }
    return true;
}

// The scene pointer may be dead after a true result, because RemoveScene drops the list's
// reference.
bool RuntimeSceneManager::UnloadScene(RuntimeScene* scene, int32_t options)
{
    if (!CanUnloadScene(scene))
        return false;
    // Set before anything is destroyed, so a callback that asks to unload the same scene again is
    // turned down by CanUnloadScene.
    scene->SetLoadingState(RuntimeScene::kUnloading);
    UnloadSceneInternal(scene, options);
    RemoveScene(scene);
    return true;
}

UnloadSceneOperation* RuntimeSceneManager::UnloadSceneAsync(RuntimeScene* scene, int32_t options)
{
    if (!CanUnloadScene(scene))
        return nullptr;
    // The operation is given the handle, not the pointer, and no reference is taken for it here.
    UnloadSceneOperation* operation =
        VZ_NEW(UnloadSceneOperation, kMemDefault)(kMemDefault, scene->GetHandle(), options);
    // Marked now rather than when the operation runs, so that the scene stops counting as loaded
    // from this call on.
    scene->SetLoadingState(RuntimeScene::kUnloading);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

// Does the work of an unload but leaves the scene in the list; UnloadScene and
// ReleaseLoadingScenes call RemoveScene afterwards. It does not ask CanUnloadScene, so callers
// decide whether the scene may go.
void RuntimeSceneManager::UnloadSceneInternal(RuntimeScene* scene, int32_t options)
{
    if (scene == nullptr)
        return;
    // The list holds a reference, but the unload below may remove the scene from it.
    scene->Retain();
    // The active role moves on before any object is destroyed. Listeners thus get a previous scene
    // whose contents still exist, and the successor's managers are current before this scene's own
    // are destroyed.
    if (scene == m_ActiveScene)
    {
        for (size_t i = 0; i < m_Scenes.size(); ++i)
        {
            if (m_Scenes[i] != scene && m_Scenes[i]->GetLoadingState() == RuntimeScene::kLoaded)
            {
                SetActiveScene(m_Scenes[i]);
                break;
            }
        }
        // No other loaded scene: nothing may stay active that is going away.
        if (m_ActiveScene == scene)
            m_ActiveScene = nullptr;
    }
    // From here the order is objects, listeners, managers, state: when sceneUnloaded fires, the
    // roots have been dealt with but the level managers are not yet destroyed.
    DestroyRoots(*scene);
    if ((options & kUnloadAllEmbeddedSceneObjects) != 0)
    {
        // The owned objects are destroyed only on request through bit 0 of the options; with
        // options 0 the list is left alone.
        dynamic_array<int32_t>& owned = scene->GetOwnedObjects();
        for (size_t i = 0; i < owned.size(); ++i)
            DestroyObjectChecked(InstanceIDToObject(owned[i]), true);
        owned.clear_dealloc();
    }
    GetGlobalCallbacks().sceneUnloaded.Invoke(scene->GetHandle());
    scene->DestroyLevelManagers();
    scene->SetLoadingState(RuntimeScene::kNotLoaded);
    scene->Release();
}

// Drops the list's reference, so a caller that needs the scene afterwards must hold one of its
// own. A scene that is not listed gives false and is not released.
bool RuntimeSceneManager::RemoveScene(RuntimeScene* scene)
{
    dynamic_array<RuntimeScene*>::iterator found = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    if (found == m_Scenes.end())
        return false;
    m_Scenes.erase(found);
    if (m_ActiveScene == scene)
        m_ActiveScene = nullptr;
    // The active pointer owns nothing, so it had to be cleared before this release, which may end
    // the scene.
    scene->Release();
    return true;
}

void RuntimeSceneManager::MarkLoadedScenesUnloading()
{
    // Scenes that are still loading keep their state. With A loaded and B loading, A becomes
    // unloading and B stays as it is, which is how UnloadAllScenes later tells them apart.
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i]->GetLoadingState() == RuntimeScene::kLoaded)
            m_Scenes[i]->SetLoadingState(RuntimeScene::kUnloading);
}

void RuntimeSceneManager::UnloadAllScenes()
{
    // The first pass notifies while all scenes are still listed and referenced, so a listener can
    // look up any of them. Removal waits for the second pass.
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        RuntimeScene& scene = *m_Scenes[i];
        const int32_t state = scene.GetLoadingState();
        if (state != RuntimeScene::kLoaded && state != RuntimeScene::kUnloading)
            continue;
        scene.SetLoadingState(RuntimeScene::kUnloading);
        GetGlobalCallbacks().sceneUnloaded.Invoke(scene.GetHandle());
    }
    dynamic_array<RuntimeScene*> kept(kMemSceneManager);
    for (size_t i = 0; i < m_Scenes.size(); ++i)
    {
        RuntimeScene* scene = m_Scenes[i];
        if (scene->GetLoadingState() == RuntimeScene::kLoading)
        {
            // The reference moves over with the pointer, so there is neither a retain here nor a
            // release for kept scenes.
            kept.push_back(scene);
            continue;
        }
        if (scene->GetLoadingState() == RuntimeScene::kUnloading)
        {
            // The managers go with the next unused-asset collection, which no longer sees them as used.
            for (int32_t slot = RuntimeScene::kFirstLevelManagerSlot;
                 slot < RuntimeScene::kFirstLevelManagerSlot + RuntimeScene::kLevelManagerCount; ++slot)
                scene->SetLevelManager(slot, nullptr);
            scene->ClearRoots();
        }
        // Scenes that were listed but not loaded get here too and leave the list without a
        // notification.
        scene->Release();
    }
    m_Scenes.swap(kept);
    // Cleared without calling activeSceneChanged. Being null is what makes SceneLoadIntegrated
    // activate the incoming scene.
    m_ActiveScene = nullptr;
}

void RuntimeSceneManager::RemoveFromLoadingList(RuntimeScene* scene)
{
    dynamic_array<RuntimeScene*>::iterator found = std::find(m_LoadingScenes.begin(), m_LoadingScenes.end(), scene);
    // A scene that is not in the list is not released, so the loading reference can be dropped
    // only once.
    if (found == m_LoadingScenes.end())
        return;
    m_LoadingScenes.erase(found);
    scene->Release();
}

void RuntimeSceneManager::ReleaseLoadingScenes()
{
    dynamic_array<RuntimeScene*> loading(kMemTempAlloc);
    // Swapping leaves the member list empty while the scenes go. Code reached from the unload can
    // then neither change the array being walked nor release the same reference through
    // RemoveFromLoadingList.
    loading.swap(m_LoadingScenes);
    for (size_t i = 0; i < loading.size(); ++i)
    {
        RuntimeScene* scene = loading[i];
        // The scene list keeps it alive while it goes.
        UnloadSceneInternal(scene, 0);
        RemoveScene(scene);
        // This is the loading list's reference; RemoveScene has just dropped the scene list's one.
        scene->Release();
    }
}

// --- Roots ------------------------------------------------------------------------------------------

void RuntimeSceneManager::MergeScenes(RuntimeScene* source, RuntimeScene* destination)
{
    if (source == nullptr || destination == nullptr || source->GetHandle() == destination->GetHandle())
        return;
    ListNode<Transform>& roots = source->GetRoots();
    // Each root is told about its new scene while it is still linked in the source. After the
    // splice this list would be empty and the walk would find nothing.
    for (ListNode<Transform>* node = roots.GetNext(); node != &roots; node = node->GetNext())
    {
        Transform* root = node->GetData();
        root->SetSceneInternal(destination);
        if (GameObject* gameObject = root->GetGameObjectPtr())
            RuntimeScene::MoveRootObject(*gameObject, destination, source);
    }
    ListNode<Transform>::SpliceBefore(destination->GetRoots(), roots);
    // Listeners run before the source is unloaded, so both scenes are still there for them.
    GetGlobalCallbacks().scenesMerged.Invoke(source, destination);
    // The roots have moved by now, so the unload does not destroy them. The usual checks apply,
    // and a source that CanUnloadScene refuses stays behind without its roots.
    UnloadScene(source, 0);
}

bool RuntimeSceneManager::DontDestroyOnLoad(Object& object)
{
    GameObject* gameObject = GameObjectOf(object);
    if (gameObject == nullptr)
        return false;
    Transform* transform = TransformOf(*gameObject);
    if (transform == nullptr || transform->GetParent() != nullptr)
    {
        WarningString("DontDestroyOnLoad only work for root GameObjects or components on root GameObjects.");
        return false;
    }
    // The transform's scene is used only if the transform is really linked as a root; otherwise
    // the move below is reported with no old scene.
    RuntimeScene* oldScene = transform->GetSceneRootNode().IsInList() ? transform->GetSceneInternal() : nullptr;
    // A repeated call for the same object succeeds without moving it again.
    if (oldScene == &m_DontDestroyOnLoadScene)
        return true;
    // A transform has a single root node, so it must leave the old list before it joins the new
    // one.
    transform->RemoveFromSceneRoots();
    m_DontDestroyOnLoadScene.AddRootObject(*transform);
    RuntimeScene::MoveRootObject(*gameObject, &m_DontDestroyOnLoadScene, oldScene);
    return true;
}

// Adds to the set without clearing it. An object referenced from several kept roots ends up in it
// once.
void RuntimeSceneManager::CollectDontDestroyOnLoadObjects(std::set<int32_t>& instanceIDs)
{
    ListNode<Transform>& roots = m_DontDestroyOnLoadScene.GetRoots();
    for (ListNode<Transform>* node = roots.GetNext(); node != &roots; node = node->GetNext())
        if (GameObject* gameObject = node->GetData()->GetGameObjectPtr())
            CollectReferencedObjectIDs(gameObject, instanceIDs);
}

// --- Integration ------------------------------------------------------------------------------------

void RuntimeSceneManager::PushIntegratingScene(RuntimeScene* scene)
{
    // The stack takes no reference; the loading list and the operation keep the scene alive while
    // it is integrated. The last scene pushed is the one new roots join.
    m_IntegratingScenes.push_back(scene);
}

void RuntimeSceneManager::SceneLoadIntegrated(RuntimeScene* scene, int32_t mode)
{
    // Without a preceding PushIntegratingScene nothing happens at all: no state change, no release
    // and no managed notification.
    if (m_IntegratingScenes.empty())
        return;
    RuntimeScene* integrated = m_IntegratingScenes.back();
    // Must come before SetActiveScene, which refuses a scene that is not loaded.
    integrated->SetLoadingState(RuntimeScene::kLoaded);
    // The loading list's reference goes; the operation still holds one while this runs.
    RemoveFromLoadingList(scene);
    m_IntegratingScenes.pop_back();
    // A scene added next to an active one does not take over; it becomes active here only if there
    // is none.
    if (m_ActiveScene == nullptr)
        SetActiveScene(integrated);
    InvokeSceneLoaded(*scene, mode);
}

// Fills the scene's manager slots from the objects that came with the load and creates a default
// one where none was found. An empty queue therefore gives a full set of defaults, which
// CreateInitialActiveScene relies on.
void RuntimeSceneManager::ExtractLevelManagers(RuntimeScene& scene, AwakeQueue& awakeQueue)
{
    for (int32_t slot = RuntimeScene::kFirstLevelManagerSlot;
         slot < RuntimeScene::kFirstLevelManagerSlot + RuntimeScene::kLevelManagerCount; ++slot)
        scene.SetLevelManager(slot, nullptr);

    dynamic_array<int32_t> managers(kMemTempAlloc);
    awakeQueue.GetInstanceIDs(AwakeQueue::kManagerQueue, managers);
    const ManagerContext& context = GetManagerContext();
    for (int32_t slot = RuntimeScene::kFirstLevelManagerSlot;
         slot < RuntimeScene::kFirstLevelManagerSlot + RuntimeScene::kLevelManagerCount; ++slot)
    {
        const Vuruz::Type* type = context.m_ManagerTypes[slot];
        // Slots without a registered type have nothing to match or create and stay empty.
        if (type == nullptr)
            continue;
        bool found = false;
        for (size_t i = 0; i < managers.size(); ++i)
        {
            Object* object = InstanceIDToObjectMap::find(managers[i]);
            // The type must match exactly; an object of a derived type does not fill the slot.
            if (object == nullptr || object->GetType() != type)
                continue;
            // The first match wins. If the queue holds two managers of one type, the first goes
            // into the slot and the second is only reported.
            if (found)
            {
                ErrorString(FormatString("Multiple managers are loaded of type: %s", type->GetName()).c_str());
                continue;
            }
            found = true;
            if (object->IsDerivedFrom(&TypeRecords::LevelGameManager))
                scene.SetLevelManager(slot, object);
        }
        if (scene.GetLevelManagerInstanceID(slot) != 0)
            continue;
        Object* created = Produce(type, type, 0, scene.GetMemoryLabel(), kCreateObjectDefault);
        if (created == nullptr)
            continue;
        // A produced object has no loaded data, so it gets its defaults from Reset before it is
        // woken, and it is put in the slot only once it is ready.
        created->Reset();
        created->AwakeFromLoad(kAwakeFromLoadInactive);
        created->SetName(type->GetName());
        scene.SetLevelManager(slot, created);
    }
}

// Empty slots are skipped, so the context keeps whatever manager it had there before.
void RuntimeSceneManager::MakeLevelManagersCurrent(RuntimeScene& scene)
{
    for (int32_t slot = RuntimeScene::kFirstLevelManagerSlot;
         slot < RuntimeScene::kFirstLevelManagerSlot + RuntimeScene::kLevelManagerCount; ++slot)
        if (Object* manager = scene.GetLevelManager(slot))
            SetManagerPtrInContext(slot, manager);
}

void RuntimeSceneManager::CreateInitialActiveScene()
{
    RuntimeScene* scene = RuntimeScene::Create(kMemSceneManager, core::string(), core::string(), -1);
    m_Scenes.push_back(scene);
    AwakeQueue empty(kMemTempAlloc);
    ExtractLevelManagers(*scene, empty);
    // SetActiveScene accepts only loaded scenes, so the state has to be set first. It also makes
    // the managers just created current.
    scene->SetLoadingState(RuntimeScene::kLoaded);
    SetActiveScene(scene);
}

// Appends without clearing the array and takes no references, so the pointers last only as long as
// the scenes stay listed.
void RuntimeSceneManager::GetLoadedScenes(dynamic_array<RuntimeScene*>& scenes) const
{
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i]->GetLoadingState() != RuntimeScene::kNotLoaded)
            scenes.push_back(m_Scenes[i]);
}

RuntimeSceneManager& GetSceneManager()
{
    return *s_SceneManager;
}

RuntimeSceneManager* GetSceneManagerPtr()
{
    return s_SceneManager;
}

namespace
{
void CreateSceneManagerAtStartup(void*)
{
    CreateSceneManager();
}

void DestroySceneManagerAtCleanup(void*)
{
    DestroySceneManager();
}

// The engine's start-up creates the manager and its clean-up destroys it.
StaticInitRegistration s_SceneManagerLifetime(&CreateSceneManagerAtStartup, &DestroySceneManagerAtCleanup);
} // namespace

void CreateSceneManager()
{
    if (s_SceneManager != nullptr)
        return;
    // The pointer is stored before the hooks are installed, so what is reached through them finds
    // a manager.
    s_SceneManager = VZ_NEW(RuntimeSceneManager, kMemSceneManager)();
    InstallSceneManagerHooks();
}

void DestroySceneManager()
{
    if (s_SceneManager == nullptr)
        return;
    // Taken down in reverse: the hooks go before the manager they lead to.
    UninstallSceneManagerHooks();
    RuntimeSceneManager* manager = s_SceneManager;
    VZ_DELETE(manager, kMemSceneManager);
    // Cleared only after the deletion, because the destructor still destroys game objects, and
    // code that runs then can ask for the manager.
    s_SceneManager = nullptr;
}
