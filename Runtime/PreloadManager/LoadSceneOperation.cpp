#include "Runtime/PreloadManager/LoadSceneOperation.h"
#include "Runtime/BaseClasses/IAssetBundle.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/PreloadManager/PreloadData.h"
#include <set>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GlobalManagerLoader.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr int64_t kPreloadDataLocalID = 1;
constexpr int32_t kDontUnloadHideFlag = 4;
SceneLoadGIHooks s_GIHooks = {};

// Kept out of the awake list: they wake through the integration queues (or need no scene awake).
bool IsAssetClass(const Vuruz::Type* type)
{
    return type->IsDerivedFrom(&TypeRecords::Material) || type->IsDerivedFrom(&TypeRecords::Sprite) ||
           type->IsDerivedFrom(&TypeRecords::AnimationClip) || type->IsDerivedFrom(&TypeRecords::Texture) ||
           type->IsDerivedFrom(&TypeRecords::AudioClip) || type->IsDerivedFrom(&TypeRecords::Mesh);
}

bool IsOwnedClass(const Vuruz::Type* type)
{
    return !type->IsDerivedFrom(&TypeRecords::GameObject) && !type->IsDerivedFrom(&TypeRecords::Component) &&
           !type->IsDerivedFrom(&TypeRecords::LevelGameManager);
}

// A level file that cannot be opened would otherwise load as an empty scene without a word. The
// reader reports damaged files itself; a missing one is reported here.
void ReportUnreadableSceneFile(PersistentManager& persistentManager, const core::string& path)
{
    const core::string actual = persistentManager.RemapToAbsolutePath(path);
    if (!IsFileCreated(actual))
        ReportMissingSerializedFile(actual);
}
} // namespace

LoadSceneOperation::LoadSceneOperation(MemLabelId label, RuntimeScene& scene, const core::string& sceneFilePath,
                                       int32_t mode, bool mustCompleteNextFrame)
    : LoadOperation(label), m_Scene(&scene), m_SceneFilePath(sceneFilePath, kMemSceneLoad), m_AwakeQueue(kMemSceneLoad),
      m_LoadingMode(mode), m_AllowSceneActivation(1), m_ActivationDelayed(0),
      m_MustCompleteNextFrame(mustCompleteNextFrame ? 1 : 0)
{
    scene.Retain();
}

LoadSceneOperation::~LoadSceneOperation()
{
    m_Scene->Release();
}

void LoadSceneOperation::ReportLoadTimes(double performMs, double integrateMainThreadMs, double integrateTimeSlicedMs,
                                         double totalMs)
{
    RuntimeSceneManager* manager = GetSceneManagerPtr();
    if (manager == nullptr)
        return;
    manager->GetSceneLoadTimeCallbacks().Invoke(m_Scene->GetBuildIndex(), performMs, integrateMainThreadMs,
                                                integrateTimeSlicedMs, totalMs, m_Scene->GetName().c_str());
}

void LoadSceneOperation::ReadPreloadList(dynamic_array<int32_t>& preloadIDs)
{
    const core::string& sharedAssets = m_Scene->GetSharedAssetsPath();
    GlobalManagerLoader* loader = GetGlobalManagerLoader();
    if (sharedAssets.empty() || loader == nullptr)
        return;
    PersistentManager& persistentManager = GetPersistentManager();
    const int32_t instanceID = persistentManager.GetInstanceIDFromPathAndLocalID(sharedAssets, kPreloadDataLocalID);
    Object* preload = InstanceIDToObjectMap::find(instanceID);
    if (preload == nullptr)
        preload = persistentManager.ReadObjectThreaded(instanceID);
    // Anything else at that place is ignored: the scene then loads without a preload list.
    if (preload == nullptr || !preload->IsDerivedFrom(&TypeRecords::PreloadData))
        return;
    loader->CopyPreloadDataInstanceIDs(*preload, preloadIDs);
    // A scene read from a bundle also needs what its assets preload in the bundles it names.
    IAssetBundle* bundles = GetIAssetBundle();
    if (bundles == nullptr)
        return;
    std::vector<ConstantString> names;
    for (const core::string& name : static_cast<const PreloadData*>(preload)->m_Dependencies)
        names.emplace_back(name.c_str(), kMemTempAlloc);
    bundles->CollectPreloadDependencies(names, preloadIDs, false);
}

void SetSceneLoadGIHooks(const SceneLoadGIHooks& hooks)
{
    s_GIHooks = hooks;
}

void LoadSceneOperation::Perform()
{
    if (s_GIHooks.loadStarted != nullptr)
        s_GIHooks.loadStarted(m_LoadingMode);
    PersistentManager& persistentManager = GetPersistentManager();
    dynamic_array<int32_t> preloadIDs(kMemTempAlloc);
    ReadPreloadList(preloadIDs);

    // The scene file's objects: what to read, which wake in the scene's awake step and which the
    // scene owns outright.
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<const Vuruz::Type*> classes(kMemTempAlloc);
    dynamic_array<int64_t> loadList(kMemTempAlloc);
    std::vector<size_t> ownedPositions;
    std::vector<size_t> awakePositions;
    persistentManager.Lock(kMutexLock);
    const bool sceneFileOpen = persistentManager.GetSerializedFile(m_SceneFilePath) != nullptr;
    if (sceneFileOpen)
        persistentManager.GetObjectsOfFile(m_SceneFilePath, localIDs, classes);
    persistentManager.Unlock(kMutexLock);
    if (!sceneFileOpen)
        ReportUnreadableSceneFile(persistentManager, m_SceneFilePath);
    for (size_t i = 0; i < localIDs.size(); ++i)
    {
        const Vuruz::Type* type = classes[i];
        if (type == nullptr || type->IsDerivedFrom(&TypeRecords::GlobalGameManager))
            continue;
        if (IsOwnedClass(type))
            ownedPositions.push_back(loadList.size());
        if (!IsAssetClass(type))
            awakePositions.push_back(loadList.size());
        loadList.push_back(localIDs[i]);
    }

    LoadProgress progress;
    InitializeLoadProgress(progress, static_cast<float>(loadList.size() + preloadIDs.size()));

    persistentManager.LoadObjectsThreaded(preloadIDs.data(), static_cast<int32_t>(preloadIDs.size()), &progress, true);
    preloadIDs.clear_dealloc();

    const core::string& sharedAssets = m_Scene->GetSharedAssetsPath();
    if (!sharedAssets.empty())
        persistentManager.LoadFileCompletely(sharedAssets, nullptr, nullptr, -1, 0, &progress);
    QueueThreadedObjects();

    persistentManager.Lock(kMutexLock);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    if (!loadList.empty())
        persistentManager.LoadFileCompletely(m_SceneFilePath, loadList.data(), &instanceIDs,
                                             static_cast<int32_t>(loadList.size()),
                                             kLoadFileAsRange | kLoadFileProduceEagerly, &progress);
    if (instanceIDs.size() == loadList.size())
    {
        dynamic_array<int32_t> awakeIDs(kMemTempAlloc);
        awakeIDs.reserve(awakePositions.size());
        for (size_t position : awakePositions)
            if (instanceIDs[position] != 0)
                awakeIDs.push_back(instanceIDs[position]);
        persistentManager.ExtractThreadedObjects(awakeIDs.data(), awakeIDs.size(), m_AwakeQueue);
        if (s_GIHooks.objectsRead != nullptr)
            s_GIHooks.objectsRead(m_Scene->GetHandle(), m_AwakeQueue, m_LoadingMode);
        dynamic_array<int32_t>& owned = m_Scene->GetOwnedObjects();
        for (size_t position : ownedPositions)
            if (instanceIDs[position] != 0)
                owned.push_back(instanceIDs[position]);
    }
    QueueThreadedObjects();
    persistentManager.Unlock(kMutexLock);

    // The files stay open while the scene lives; a file that could not be opened is not kept.
    const core::string* const keptFiles[] = {&m_SceneFilePath, &sharedAssets};
    for (const core::string* path : keptFiles)
        if (!path->empty() && persistentManager.IsStreamOpen(*path) && !persistentManager.IsStreamLoaded(*path))
            persistentManager.MarkStreamLoaded(*path);
    SetProgress(0.9f);
}

bool LoadSceneOperation::IntegrateTimeSliced(int budgetMilliseconds)
{
    if (!LoadOperation::IntegrateTimeSliced(budgetMilliseconds))
        return false;
    if (m_ActivationDelayed != 0 || GetState() != kPerformed)
        return true;
    // One more call before the scene may integrate, so that the frame that drained the queues ends.
    m_ActivationDelayed = 1;
    return false;
}

void LoadSceneOperation::CollectOwnedScripts()
{
    // Script objects without a game object (the scene's scriptable objects) belong to the scene.
    dynamic_array<int32_t> scripts(kMemTempAlloc);
    m_AwakeQueue.GetInstanceIDs(AwakeQueue::kScriptQueue, scripts);
    for (size_t i = 0; i < scripts.size(); ++i)
    {
        Object* object = InstanceIDToObjectMap::find(scripts[i]);
        if (object != nullptr && object->IsDerivedFrom(&TypeRecords::MonoBehaviour) &&
            static_cast<Vuruz::Component*>(object)->GetGameObjectPtr() == nullptr)
            m_Scene->GetOwnedObjects().push_back(scripts[i]);
    }
}

void LoadSceneOperation::AwakeScene(bool makeManagersCurrent)
{
    RuntimeSceneManager& manager = GetSceneManager();
    manager.ExtractLevelManagers(*m_Scene, m_AwakeQueue);
    if (makeManagersCurrent)
        manager.MakeLevelManagersCurrent(*m_Scene);
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // The callbacks' argument names the queue by its earlier class name.
    AwakeFromLoadQueue* queue = reinterpret_cast<AwakeFromLoadQueue*>(&m_AwakeQueue);
    callbacks.beforeSceneAwake.Invoke(m_Scene->GetHandle(), queue, m_LoadingMode);
    m_AwakeQueue.CheckConsistencyAll();
    m_AwakeQueue.AwakeAll(kAwakeFromLoadDidLoad);
    callbacks.afterSceneAwake.Invoke(m_Scene->GetHandle(), queue, m_LoadingMode);
}

void LoadSceneOperation::IntegrateReplacingScenes()
{
    RuntimeSceneManager& manager = GetSceneManager();
    // What the do-not-destroy scene reaches survives the world destruction; flags it carried
    // before stay as they were.
    std::set<int32_t> kept;
    manager.CollectDontDestroyOnLoadObjects(kept);
    dynamic_array<int32_t> marked(kMemTempAlloc);
    for (int32_t instanceID : kept)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr || (object->GetHideFlags() & kDontUnloadHideFlag) != 0)
            continue;
        object->SetHideFlags(object->GetHideFlags() | kDontUnloadHideFlag);
        marked.push_back(instanceID);
    }
    DestroyObjectsOfUnloadedScenes();
    for (size_t i = 0; i < marked.size(); ++i)
        if (Object* object = InstanceIDToObject(marked[i]))
            object->SetHideFlags(object->GetHideFlags() & ~kDontUnloadHideFlag);
}

void LoadSceneOperation::IntegrateMainThread()
{
    RuntimeSceneManager& manager = GetSceneManager();
    manager.PushIntegratingScene(m_Scene);
    FreeIntegrationQueues();

    if (m_LoadingMode == kSingle || m_LoadingMode == kFirstScene)
    {
        IntegrateReplacingScenes();
        m_AwakeQueue.RegisterAll();
        CollectOwnedScripts();
        AwakeScene(true);
        GetGlobalCallbacks().afterSceneLoadCompleted.Invoke();
        if (m_LoadingMode == kSingle)
        {
            SendMessageToAllGameObjects(EngineMessages::OnLevelWasLoaded,
                                        MessageData::FromInt(&TypeRecords::PseudoType_int, m_Scene->GetBuildIndex()));
            if (TimeManager* time = GetTimeManagerPtr())
                time->DidLoadScene();
        }
    }
    else
    {
        m_AwakeQueue.RegisterAll();
        CollectOwnedScripts();
        AwakeScene(false);
    }

    manager.SceneLoadIntegrated(m_Scene, m_LoadingMode);
    if (m_LoadingMode == kFirstScene)
        if (RuntimeInitializeOnLoadManager* methods = GetRuntimeInitializeOnLoadManager())
            RuntimeInitializeOnLoadManager::ExecuteMethods(*methods, RuntimeInitializeOnLoadManager::kAfterSceneLoad);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(AfterSceneLoad);

    m_AwakeQueue.Clear();
    FreeIntegrationQueues();
    SetProgress(1.0f);
}
