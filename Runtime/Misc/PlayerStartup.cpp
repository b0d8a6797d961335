/*
 * Starts the engine in two halves, without and then with graphics, and tears it down again at
 * quit. RuntimeInitialize comes first, since the halves need its memory and file system. The half
 * without graphics sets up jobs, classes and modules and loads the global managers from the data
 * folder; the second starts graphics and runs a second manager load using the path the first one
 * stored. Work owned by higher layers goes through optional hooks, and a null hook is skipped. At
 * quit, PlayerCleanup asks whether the player may stop and dismantles the engine once the answer
 * is yes.
 */
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Jobs/BuiltinModuleRegistration.h"
#include "Runtime/Allocator/MemoryManager.h"
#include <cstdlib>
#include <cstring>
#include "Platform/Foundation/PlayerPrefs.h"
#include "Platform/VO2ROD/VO2RODRuntime.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessage.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/AsyncReadManager.h"
#include "Runtime/Misc/BootConfig.h"
#include "Runtime/Misc/BootConfigBoolParameter.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerLoopCoreSteps.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/ManagedAttributeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Scripting/CoreScriptingClasses.h"
#include "Runtime/Scripting/EngineManagedCalls.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/ClassIDRemap.h"
#include "Runtime/Serialize/PersistentGlobalManagerLoader.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/ModuleRegistration.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/StringUtilities.h"
#include "Runtime/Utilities/Version.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/PlayerDataArchive.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// Live for the whole process.
bool s_RuntimeInitialized = false;
// Set near the end of InitializeEngineGraphics and cleared by CleanupEngineGraphics, so a repeated
// start returns at once and a cleanup without a start does nothing.
bool s_GraphicsInitialized = false;
// The prompt flags are set after an alert has been shown, so each prompt appears at most once per
// process, while a call that was skipped can still prompt later.
bool s_NativeDebuggerPromptShown = false;
bool s_ManagedDebuggerPromptShown = false;

const char* const kGlobalManagersFile = "globalgamemanagers";
const char* const kGlobalManagersAssetsFile = "globalgamemanagers.assets";

// The class units that fill their hooks from static initialisers. A static library drops a unit
// nobody references, and with it the class's factory, so start-up names each one here.
typedef const Vuruz::Type* (*StaticTypeFunction)();
// A class unit that registers itself through static initialisers alone needs an entry here.
const StaticTypeFunction kRegisteredClassUnits[] = {
    &GameObject::GetStaticType,
    &Vuruz::Component::GetStaticType,
    &Behaviour::GetStaticType,
    &Transform::GetStaticType,
    &RectTransform::GetStaticType,
    &TagManager::GetStaticType,
    &InputManager::GetStaticType,
    &TimeManager::GetStaticType,
    &DelayedCallManager::GetStaticType,
    &PlayerSettings::GetStaticType,
    &BuildSettings::GetStaticType,
    &ResourceManager::GetStaticType,
    &RuntimeInitializeOnLoadManager::GetStaticType,
    &MonoManager::GetStaticType,
    &MonoScript::GetStaticType,
    &MonoBehaviour::GetStaticType,
    &TextAsset::GetStaticType,
    &Motion::GetStaticType,
    &AnimationClip::GetStaticType,
    &RuntimeAnimatorController::GetStaticType,
    &Animator::GetStaticType,
};

// What counts is the link-time reference: taking a function's address pulls its unit out of the
// static library together with the initialisers in it. The returned types are not needed.
void ReferenceRegisteredClassUnits()
{
    for (StaticTypeFunction staticType : kRegisteredClassUnits)
        (void)staticType();
}

// The data folder PlayerInitEngineNoGraphics was given; the graphics half reads from it too.
core::string s_DataPath;

void WaitForNativeDebugger()
{
    // Local to the function, so it is built on the first call and not among the static
    // initialisers, whose order across files is not fixed.
    static BootConfigBoolParameter s_WaitForNativeDebugger(GetBootConfig(), "wait-for-native-debugger", false);
    // Without a shell alert there is no prompt to show, and none is recorded as shown.
    if (s_NativeDebuggerPromptShown || GetPlayerStartupServices().showBlockingAlert == nullptr ||
        !s_WaitForNativeDebugger.Get())
        return;
    GetPlayerStartupServices().showBlockingAlert("You can attach a native debugger now if you want");
    s_NativeDebuggerPromptShown = true;
}

void WaitForManagedDebugger()
{
    static BootConfigBoolParameter s_WaitForManagedDebugger(GetBootConfig(), "wait-for-managed-debugger", false);
    if (s_ManagedDebuggerPromptShown || GetPlayerStartupServices().showBlockingAlert == nullptr)
        return;
    // Either source is enough. The variable's value is not looked at, so setting it to 0 still
    // shows the prompt; it has to be unset to count as absent.
    if (std::getenv("VURUZ_GIVE_CHANCE_TO_ATTACH_DEBUGGER") == nullptr && !s_WaitForManagedDebugger.Get())
        return;
    GetPlayerStartupServices().showBlockingAlert("You can attach a managed debugger now if you want");
    s_ManagedDebuggerPromptShown = true;
}

void RegisterBuiltinResourceFiles(const char* appPath)
{
    PersistentManager& manager = GetPersistentManager();
    manager.SetPathRemap("library/vuruz default resources", AppendPathName(appPath, "Data/vuruz default resources"));
    core::string extra("Resources/vuruz_builtin_extra");
    core::string lowered(extra);
    // The remap key is lower case while the target keeps its spelling:
    // "resources/vuruz_builtin_extra" leads to "Resources/vuruz_builtin_extra", which matters on a
    // case-sensitive file system. This target stays relative, unlike the first, which is built
    // from the application path.
    for (size_t i = 0; i < lowered.size(); ++i)
        lowered[i] = ToLowerAscii(lowered[i]);
    manager.SetPathRemap(lowered, extra);
}

bool IsScriptingAvailable()
{
    // A running runtime is not enough, because it can be up before the scripting manager has
    // loaded. Callers test both before they enter managed code.
    return vo2rod_is_initialized() && GetMonoManagerPtr() != nullptr;
}

bool IsLinearColorSpace()
{
    // While slot 0 is empty the answer is false, so code that runs before the settings load gets
    // the non-linear choice.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr && settings->m_ActiveColorSpace == 1;
}

void TellDeviceColorSpace()
{
    const PlayerFrameServices& frame = GetPlayerFrameServices();
    if (frame.deviceSetLinearColorSpace != nullptr)
        frame.deviceSetLinearColorSpace(IsLinearColorSpace());
}

// Hooks may be null in a program that lacks the layer behind them, so steps without arguments or
// results go through here.
void Run(void (*step)())
{
    if (step != nullptr)
        step();
}

// Live objects of a class, by instance ID: destroying one object may destroy others (a game object's
// components, a root's children), so each is looked up again before it is destroyed.
void CollectInstanceIDs(const Vuruz::Type* type, dynamic_array<int32_t>& ids)
{
    ids.clear();
    FindInstanceIDsOfType(type, ids, true);
}

bool IsGlobalManager(const Object& object)
{
    // Managers are deleted slot by slot in UnloadAllObjectsAtShutdown, so the general sweeps have
    // to pass over them.
    return object.IsDerivedFrom(&TypeRecords::GlobalGameManager);
}

bool IsRootGameObject(const GameObject& gameObject)
{
    // An object without a transform counts as a root: it has no parent whose destruction would
    // take it along.
    const Transform* transform =
        static_cast<const Transform*>(GetTransformOfObject(const_cast<GameObject*>(&gameObject)));
    return transform == nullptr || transform->GetParent() == nullptr;
}

void DestroyRootGameObjects(bool includePersistent)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    // The list is a snapshot, so objects created while the loop runs are not visited in this pass.
    CollectInstanceIDs(&TypeRecords::GameObject, ids);
    for (int32_t id : ids)
    {
        Object* object = InstanceIDToObjectMap::find(id);
        if (object == nullptr)
            continue;
        GameObject& gameObject = *static_cast<GameObject*>(object);
        // Children are left to their root. With root A and child B, B is skipped if it comes
        // first, and if A comes first B is gone by the time its ID is looked up.
        if (!IsRootGameObject(gameObject) || gameObject.IsDestroying())
            continue;
        if (!includePersistent && gameObject.IsPersistent())
            continue;
        DestroyObjectInternal(&gameObject);
    }
}

// Takes what the root sweeps left behind, such as assets and loose objects. Passing false spares
// the persistent ones, so they outlive the objects that may refer to them.
void DestroyObjectsOutsideManagers(bool includePersistent)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    CollectInstanceIDs(&TypeRecords::Object, ids);
    for (int32_t id : ids)
    {
        Object* object = InstanceIDToObjectMap::find(id);
        if (object == nullptr || IsGlobalManager(*object))
            continue;
        if (!includePersistent && object->IsPersistent())
            continue;
        DestroyObjectInternal(object);
    }
}

// The last sweep has no filter: persistent objects and managers go too, including the player
// settings that the slot loop leaves alone.
void DestroyEveryObject()
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    CollectInstanceIDs(&TypeRecords::Object, ids);
    for (int32_t id : ids)
    {
        Object* object = InstanceIDToObjectMap::find(id);
        if (object != nullptr)
            DeleteObject(object);
    }
}

void CleanupEngineGraphics()
{
    if (!s_GraphicsInitialized)
        return;
    // The reverse of start-up, where the built-in resources are set up after the graphics systems;
    // they are unloaded while those systems still exist.
    GetBuiltinResourceTable().UnloadAllResources();
    Run(GetPlayerStartupServices().cleanupGraphicsSystems);
    s_GraphicsInitialized = false;
}
} // namespace

bool IsRuntimeInitialized()
{
    return s_RuntimeInitialized;
}

bool IsEngineGraphicsInitialized()
{
    return s_GraphicsInitialized;
}

void RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return;
    // Set before the work begins, so a nested call from one of the steps below returns at once
    // instead of starting over.
    s_RuntimeInitialized = true;
    InitializeMainThreadID();
    // The main thread's allocators and temporary stack; engine threads set up their own when they start.
    constexpr size_t kMainThreadTemporaryStack = 1048576;
    if (!GetMemoryManager().IsInitialized())
        GetMemoryManager().ThreadInitialize(kMainThreadTemporaryStack);
    if (GetFileSystemPointer() == nullptr)
        CreateFileSystem(kMemFile);
    // Runs last, so the registered initialisers find the allocators and the file system ready.
    RunStaticInitializers();
}

void RuntimeCleanup()
{
    if (!s_RuntimeInitialized)
        return;
    s_RuntimeInitialized = false;
    FileSystem::SetCurrentDirectory("");
    // Mirrors start-up: the registered cleanups run while the file system still exists.
    RunStaticCleanup();
    if (GetFileSystemPointer() != nullptr)
        DestroyFileSystem();
    ShutdownPlayerLoop();
    // Memory goes last, because the steps above may still free through it.
    GetMemoryManager().FrameMaintenance(true);
    GetMemoryManager().ThreadCleanup();
}

bool PlayerStartScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argc,
                                 const char* const argv[])
{
    // Before the scripting manager loads: its load fills the field-transfer tables.
    InstallManagedFieldTransfer();
    // PlayerCleanup undoes these two in reverse: the runtime stops before the field transfer is
    // removed.
    return StartScriptingRuntime(configurationFolder, dataFolder, argc, argv);
}

// False means start-up cannot go on. Nothing is rolled back here, so whatever was created before
// the failing step stays in place.
bool PlayerInitEngineNoGraphics(const char* dataPath, const char* appPath)
{
    WaitForNativeDebugger();
    s_DataPath = dataPath;
    // Level and shared-asset files are named relative to the data folder.
    FileSystem::SetCurrentDirectory(dataPath);
    // The manager has to exist before the next two calls, which install the global manager loader
    // on it and add its path remaps.
    CreatePersistentManager();
    InstallPersistentGlobalManagerLoader(GetPersistentManager());
    RegisterBuiltinResourceFiles(appPath);

    if (!InitializeEngine())
    {
        PrintfConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }

    InstallPlayerDataArchiveSupport();
    // Mounted before the managers file is looked for, so the check below can also find files
    // served from the archive. A missing archive is no error; start-up then goes on with the loose
    // files.
    const core::string archive = AppendPathName(s_DataPath, "data.zorov3i");
    if (IsFileCreated(archive))
        GetFileSystem().MountPlayerDataArchive(dataPath, archive.c_str());

    const core::string managers = AppendPathName(s_DataPath, kGlobalManagersFile);
    if (!IsFileCreated(managers))
    {
        PrintfConsole("No GlobalGameManagers file was found at %s, quitting player!\n", dataPath);
        return false;
    }
    // The loader reports failure as text, and an empty string means success.
    const core::string error = LoadGlobalManagersForEngine(managers.c_str());
    if (!error.empty())
    {
        PrintfConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    // Invoked after the load, so listeners can already read the managers it brought in.
    GetGlobalCallbacks().afterEngineInitNoGraphics.Invoke();
    return true;
}

bool InitializeEngine()
{
    const PlayerStartupServices& services = GetPlayerStartupServices();
    InitializeMainThreadID();
    CreateJobSystems();
    Run(services.startBatchDeleteThread);

    ReferenceRegisteredClassUnits();
    RegisterNativeClassesByModule();
    // Needs the complete set of classes, so both registration steps come before it. A class
    // registered later would miss this pass.
    TypeManager::Get().InitializeAllTypes();
    // Former and alias class ids are read as the classes that list them.
    BuildClassIDRemapTable();

    CreateManagedAttributeManager();
    StartAsyncReadManager();

    // Class start-ups register message handlers by message ID, so the messages are numbered first;
    // the handler table itself is built once every class has registered (graphics start-up).
    FinalizeEngineMessages();
    GetMessageHandler().SetRootType(&TypeRecords::Object);

    InitializeManagerContext();
    Run(services.createRenderBufferManager);
    // Before the classes initialise: their start-up looks for the module interfaces (the sprite
    // renderer's animation binding, the 2D physics settings' manager).
    ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
    // The two functions are only stored here. InitializeModules must follow to use them, and
    // moduleLoad is invoked after that, when the modules have had their chance to add callbacks.
    SetBuiltinModuleRegistration(&RegisterBuiltinModule);
    SetModuleListRegistration(&RegisterStaticModules);
    InitializeModules(modules);
    modules.moduleLoad.Invoke();
    Run(services.createScreenManager);
    // The first of two class start-up passes. Work that needs graphics belongs in the second,
    // CallPostInitializeClass, which InitializeEngineGraphics runs.
    TypeManager::Get().CallInitializeClass();
    RegisterPlayerLoopStepCallbacks();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintfConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const PlayerStartupServices& services = GetPlayerStartupServices();
    // Asked after graphics start-up, when there is a device to judge. A missing hook, a null
    // reason and an empty reason all count as supported.
    const char* reason = services.gpuNotSupportedReason != nullptr ? services.gpuNotSupportedReason() : nullptr;
    if (reason != nullptr && reason[0] != '\0')
    {
        PrintfConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", reason);
        return false;
    }
    WaitForManagedDebugger();

    const core::string managers = AppendPathName(s_DataPath, kGlobalManagersFile);
    const core::string assets = AppendPathName(s_DataPath, kGlobalManagersAssetsFile);
    // One bit per slot, from bit 0 up: a count of 4 would give 16 - 1 = 15, binary 1111. The count
    // must stay below 32, since shifting a 32-bit value by 32 is undefined.
    const uint32_t everyGlobalSlot = (1u << ManagerContext::kGlobalManagerCount) - 1;
    const core::string error = LoadGlobalManagersForGraphics(managers.c_str(), assets.c_str(), everyGlobalSlot);
    if (!error.empty())
    {
        // The loader only misses the preload object; a missing file is the likelier cause and is named.
        if (!IsFileCreated(assets))
            ReportMissingSerializedFile(assets);
        PrintfConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    // InitializeEngineGraphics has already told the device once, but the load above may have
    // changed the settings, so it is told again.
    TellDeviceColorSpace();
    GetGlobalCallbacks().afterPlayerInitEngineGraphics.Invoke();
    return true;
}

// Stops the worker threads and nothing more. Unlike CleanupEngine it touches no objects, modules
// or graphics, so it does not depend on how far start-up got.
void StopWorkersAfterFailedStartup()
{
    StopJobWorkers();
}

bool InitializeEngineGraphics()
{
    if (s_GraphicsInitialized)
        return true;
    const char* fullVersion = GetVuruzFullVersionText();
    // The text after the first underscore is printed as the revision: "1.2.3_abc" gives "(abc)",
    // and a version without an underscore gives empty brackets.
    const char* revision = std::strchr(fullVersion, '_');
    PrintfConsole("Initialize engine version: %s (%s)\n", GetVuruzVersionText(),
                  revision != nullptr ? revision + 1 : "");

    const PlayerStartupServices& services = GetPlayerStartupServices();
    // Comes before the second class pass, whose hooks may need graphics; the player settings, for
    // one, set the default cursor there.
    Run(services.initializeGraphicsSystems);
    TypeManager::Get().CallPostInitializeClass();
    GetMessageHandler().Initialize();
    InitializeBuiltinResources();
    Run(services.initializeBuiltinGraphicsResources);
    // The slot may be empty at this point, and then there are no settings to apply.
    if (GetManagerPtrFromContext(ManagerContext::kGraphicsSettings) != nullptr)
        Run(services.applyGraphicsSettings);
    Run(services.registerRendererSceneCallback);

    // Set before the callback below, so listeners that ask IsEngineGraphicsInitialized get true.
    s_GraphicsInitialized = true;
    TellDeviceColorSpace();
    GetGlobalCallbacks().afterInitializeEngineGraphics.Invoke();
    return true;
}

AsyncOperation* LoadFirstSceneIfAllowed(bool async)
{
    // Invoked even when no scene follows, so listeners must not take it as a promise of a load.
    GetGlobalCallbacks().beforeFirstSceneLoad.Invoke();
    const PlayerStartupServices& services = GetPlayerStartupServices();
    // Null is not an error here: it also means that XR has taken over the first frame or that
    // there is no scene loader.
    if (services.xrTakesOverFirstFrame != nullptr && services.xrTakesOverFirstFrame())
        return nullptr;
    return services.loadFirstScene != nullptr ? services.loadFirstScene(async) : nullptr;
}

bool RequestPlayerQuit(bool force)
{
    // Without player settings the global managers are not loaded, so there is nobody to ask and
    // the quit is granted.
    if (GetPlayerSettingsPtr() == nullptr)
        return true;
    // The shell reads the request from the input manager; without one the answer below still stands.
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr)
        input->QuitApplication(0);
    bool quitting = true;
    // Sent before managed code is asked for consent, so game objects receive this message even
    // when the quit is then refused.
    SendMessageToAllGameObjects(EngineMessages::OnApplicationQuit, MessageData());

    const bool scripting = IsScriptingAvailable();
    // Only a managed handler can refuse; without the managed Application class nobody was asked.
    if (scripting && GetCoreScriptingClassesPublic().application_Internal_ApplicationWantsToQuit != nullptr &&
        !InvokeApplicationWantsToQuit() && !force)
    {
        // Reached on a refusal without force. With force set, managed code is still asked but a
        // false answer is ignored: the refusal makes the second test true, !force is false, and
        // the branch is skipped.
        quitting = false;
        if (input != nullptr)
            input->CancelQuit();
    }
    if (!quitting)
        return false;

    // From here the quit is final. Scripts are told first, while audio and the scenes still exist
    // for their handlers to use.
    if (scripting)
        InvokeApplicationQuit();
    const PlayerStartupServices& services = GetPlayerStartupServices();
    Run(services.stopAudio);
    Run(services.resetScreenOrientation);
    Run(services.stopPreloadManager);
    Run(services.unloadAllScenes);
    return true;
}

// Returns false when the quit was refused; the player then runs on and no system has been
// dismantled. After true, the managers and objects are gone.
bool PlayerCleanup(bool force)
{
    // The player counts as paused while the quit is being decided, and a refusal below sets it
    // running again.
    SetPlayerPauseRaw(kPlayerPausedByApplication);
    if (!RequestPlayerQuit(force))
    {
        SetPlayerPauseRaw(kPlayerRunning);
        return false;
    }
    GetGlobalCallbacks().playerQuit.Invoke();
    const PlayerStartupServices& services = GetPlayerStartupServices();
    Run(services.destroyPreloadManager);
    // Placed after the quit handlers and the playerQuit callbacks, so preferences they changed are
    // written too.
    PlayerPrefs::Sync();
    Run(services.releaseInputDevices);

    // Objects go while the scripting runtime, the job systems and the persistent manager still
    // exist, because destroying them may need all three. Moving one of the later steps above this
    // call would break that.
    CleanupEngine();

    DestroyAsyncReadManager();
    if (vo2rod_is_initialized())
        StopScriptingRuntime();
    RemoveManagedFieldTransfer();
    DestroyJobSystems();
    // The loader was installed on the persistent manager, so it is removed before that manager is
    // destroyed.
    UninstallPersistentGlobalManagerLoader();
    DestroyPersistentManager();
    return true;
}

void UnloadAllObjectsAtShutdown()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.beforeEngineCleanup.Invoke();
    // Scene objects go before persistent ones, so an instance is gone before the persistent object
    // it may have been made from.
    DestroyRootGameObjects(false);
    DestroyRootGameObjects(true);

    // The lock covers just this hook. The pair must stay matched if steps are added between them.
    LockObjectCreation();
    Run(GetPlayerStartupServices().notifyTextRenderingOfShutdown);
    UnlockObjectCreation();

    DestroyObjectsOutsideManagers(false);
    // Listeners run at a midpoint: the non-persistent objects have been swept, while the
    // persistent ones and the managers are still there.
    callbacks.engineCleanupObjectsDestroyed.Invoke();
    DestroyObjectsOutsideManagers(true);

    // Slot 0 (the player settings) stays for the last sweep: the managers below may read it.
    for (int32_t slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerPtrFromContext(slot);
        if (manager != nullptr)
            DeleteObject(manager);
        // Emptied right after the deletion, so a manager deleted later, from a lower slot, finds
        // null here and not a dangling pointer.
        SetManagerPtrInContext(slot, nullptr);
    }
    DestroyEveryObject();
    // The sweep has just deleted the settings object, so slot 0 is cleared before the last
    // callback can look at it.
    SetManagerPtrInContext(ManagerContext::kPlayerSettings, nullptr);
    callbacks.afterEngineCleanup.Invoke();
}

void CleanupEngine()
{
    const PlayerStartupServices& services = GetPlayerStartupServices();
    // Rendering is finished before any object goes, since work still in flight may use their
    // resources. Without a device there is nothing to wait for.
    if (services.graphicsDeviceExists != nullptr && services.graphicsDeviceExists())
        Run(services.finishRendering);

    UnloadAllObjectsAtShutdown();

    DestroyManagedAttributeManager();
    // Class cleanup comes after the sweeps, when no instance should be left that relies on what
    // its class set up.
    TypeManager::Get().CallCleanupClass();
    ClearClassIDRemapTable();
    GetMessageHandler().Cleanup();

    // Registers nothing a second time; a start-up that never got this far still unloads nothing.
    ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
    InitializeModules(modules);
    modules.moduleUnload.Invoke();
    Run(services.releasePendingGpuBuffers);
    Run(services.destroyRenderBufferManager);
    // The graphics systems outlast the buffers and the render buffer manager released above, which
    // may need the device to let go of their resources.
    CleanupEngineGraphics();

    Run(services.stopBatchDeleteThread);
    Run(services.releaseScreenManager);
    // Workers stop last, so the steps above can still use jobs. The job systems themselves remain
    // until PlayerCleanup destroys them.
    StopJobWorkers();
}

void NotifyLowMemory()
{
    // Native listeners are told first, and also when no scripting is available.
    GetGlobalCallbacks().lowMemory.Invoke();
    if (!IsScriptingAvailable())
        return;
    ScriptingMethodPtr method = GetCoreScriptingClassesPublic().application_CallLowMemory;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    // An exception from the managed handler is caught here and dropped, so a failing script does
    // not disturb the caller.
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
