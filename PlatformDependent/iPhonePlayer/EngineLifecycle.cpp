/*
 * Brings the engine up for the platform's shell, passes it pause, focus and memory events, and
 * takes it down again. Start-up has two halves: the first brings up the scripting runtime, the
 * file handler and the device-free engine, the second the graphics device and what is built on it.
 * Both end the process on failure, so code after them can count on a started engine. Pause and
 * resume travel either straight to the scripts or through a small queue that the frame loop
 * empties, with one flag deciding which. The clean-up releases what both halves made, in an order
 * set by what still uses what.
 */
#include <cstdio>
#include <cstdlib>
#include <deque>
#include "Platform/Device/OnScreenKeyboard.h"
#include "Platform/Foundation/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/GameCenterCallbacks.h"
#include "PlatformDependent/iPhonePlayer/GameCenterScriptingService.h"
#include "PlatformDependent/iPhonePlayer/InputEntryPoints.h"
#include "PlatformDependent/iPhonePlayer/PlayerRendering.h"
#include "PlatformDependent/iPhonePlayer/SendMessageQueue.h"
#include "PlatformDependent/iPhonePlayer/WindManager.h"
#include "PlatformDependent/iPhonePlayer/AVFoundationMediaLoader.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/CameraRendering.h"
#include "Runtime/Camera/GPUFencePool.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Director/Core/DirectorManager.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/GfxDevice/DelayedDeletor.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/CustomRenderTextureDrawing.h"
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/PreloadManager/LoadOperation.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTargetFrameSteps.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/EndOfFrameCallbacks.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/VirtualFileSystem/AssetCatalogFileSystemHandler.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
// Mounted by the no-graphics start-up, unmounted by the clean-up.
AssetCatalogFileSystemHandler* s_ResourceHandler = nullptr;

// Pause and resume reach the scripts in the next frame's early update; the flag tells VuruzPause
// that the queued event already carries the message.
enum PlatformEvent
{
    kPauseEvent,
    kResumeEvent,
};
// Filled by iPhonePlayerWillPause and iPhonePlayerWillResume, emptied in order of arrival by
// DeliverPlatformEvents. It has no lock, so these must share one thread.
std::deque<PlatformEvent> s_PendingEvents;
bool s_PauseMessageHandled = false;
// A stop request cleans up at once; the system's termination may come later and finds it done.
bool s_CleanedUp = false;

// The message is flushed before the workers are stopped, so it is out even if stopping them takes
// long. The workers stop before std::exit because that runs static destructors, whose objects a
// running thread could still be using.
[[noreturn]] void FailStartup(const char* message)
{
    std::printf("   %s\n", message);
    std::fflush(stdout);
    StopWorkersAfterFailedStartup();
    std::exit(1);
}

bool IsEventPending(PlatformEvent event)
{
    for (PlatformEvent pending : s_PendingEvents)
        if (pending == event)
            return true;
    return false;
}

// Only prints: the caller carries on whatever thread it is on.
void WarnUnlessMainThread()
{
    if (!CurrentThreadIsMainThread())
    {
        std::printf("Warning: Calling VuruzPause functions should be done on the main thread!");
        std::fflush(stdout);
    }
}

void SendPauseMessage(bool paused)
{
    SendMessageToAllGameObjects(EngineMessages::OnApplicationPause,
                                MessageData::FromBool(&TypeRecords::PseudoType_bool, paused));
}

// Runs inside the frame through the hook set in iPhonePlayerInitNoGraphics. The display list goes
// first, so a script that handles the pause message already sees the current displays.
void DeliverPlatformEvents()
{
    if (DisplayListChangedSincePublished())
        PublishDisplayListToScripts(true);
    while (!s_PendingEvents.empty())
    {
        // The event is copied and removed before it is sent. A handler that leads to a new event
        // then appends to a consistent queue, and this same loop delivers it.
        const PlatformEvent event = s_PendingEvents.front();
        s_PendingEvents.pop_front();
        SendPauseMessage(event == kPauseEvent);
    }
}

// Player settings orientation 0..4 as the engine orientation it requests.
int32_t EngineOrientationForDefault(int32_t defaultOrientation)
{
    // Index 2 gives 4 and index 3 gives 3, so the two middle values are not in numeric order.
    // Anything outside 0..4, such as 7 or -1, gives 0, which ApplyScreenSettings takes as no
    // request.
    static const int32_t kOrientations[] = {1, 2, 4, 3, 5};
    return defaultOrientation >= 0 && defaultOrientation <= 4 ? kOrientations[defaultOrientation] : 0;
}

void ApplyScreenSettings(const PlayerSettings& settings)
{
    ScreenManager& screen = GetScreenManager();
    // Each permitted orientation has its own bit, so the four calls do not disturb one another.
    // Landscape right is 8 and landscape left is 4.
    screen.SetScreenFlags(1, settings.allowedAutorotateToPortrait);
    screen.SetScreenFlags(2, settings.allowedAutorotateToPortraitUpsideDown);
    screen.SetScreenFlags(8, settings.allowedAutorotateToLandscapeRight);
    screen.SetScreenFlags(4, settings.allowedAutorotateToLandscapeLeft);
    const int32_t orientation = EngineOrientationForDefault(settings.defaultScreenOrientation);
    if (orientation != 0)
        screen.RequestOrientation(orientation);
}

// What waits for an end of frame may still delete device buffers: it runs while the device is up.
// The render thread goes idle first, so it neither queues more nor still holds what was queued;
// two triggers run both queues, the next frame's as well.
void DrainGfxEndOfFrameQueue()
{
    // The clean-up also runs when the graphics half never did; then there is no render thread work
    // to finish.
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    SetGfxEndOfFrameQueue(nullptr);
    TriggerEndOfFrameCallbacks();
    TriggerEndOfFrameCallbacks();
}

// Compute dispatches read the global properties of the pass context when no sheet is given.
const ShaderPropertySheet* GlobalShaderProperties()
{
    return &GetDefaultPassContext().GetProperties();
}
} // namespace

// First half of the start-up, to be run before iPhonePlayerInitGraphics. The frame hooks are
// installed last, when the engine objects they work on exist.
void iPhonePlayerInitNoGraphics(const char* bundlePath)
{
    // A bundle path of "/App" gives "/App/Data" for the engine and "/App/Data/Managed" for the
    // scripting runtime.
    const core::string data = AppendPathName(bundlePath, "Data");
    const core::string managed = AppendPathName(data, "Managed");
    const char* const arguments[] = {""};
    // The player registers every internal call of the list before the scripting runtime starts.
    InstallInternalCallTable();
    if (!PlayerStartScriptingRuntime(managed.c_str(), managed.c_str(), 1, arguments))
        FailStartup("VO2ROD intialization failed");

    // Mounted before the engine starts, so "res:" paths can be resolved during its initialization.
    // Ownership stays with this pointer: the clean-up unmounts and deletes the handler.
    s_ResourceHandler = VZ_NEW(AssetCatalogFileSystemHandler, kMemFile)("res:");
    GetFileSystem().MountHandler(s_ResourceHandler);

    if (!PlayerInitEngineNoGraphics(data.c_str(), bundlePath))
        FailStartup("engine intialization failed");
    // While the display and the device are made.
    PrepareBuiltinTextureValues();

    GetPlayerFrameServices().deliverPlatformEvents = &DeliverPlatformEvents;
    GetPlayerFrameServices().processWebSendMessages = &ProcessQueuedSendMessages;
    InstallWindManager();
    InstallMediaFrameSteps();
    GameCenter::InstallGameCenterCallbackStep();
    GameCenter::InstallGameCenterScriptingService();
    // Without player settings the screen manager simply keeps the state it has.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        ApplyScreenSettings(*settings);
}

// Second half of the start-up. The device comes first, since the fence pool takes it as an
// argument and the engine's graphics initialization builds on it.
void iPhonePlayerInitGraphics()
{
    // Before the device: what it replaces while starting waits for the loop's end of frame too.
    SetGfxEndOfFrameQueue(&QueueEndOfFrameFunction);
    if (InitializeGfxDevice() == nullptr)
        FailStartup("gfx device intialization failed");
    CreateGPUFencePool(GetGfxDevice());
    InstallCameraRendering();
    InstallPlayerRendering();
    if (!PlayerInitEngineGraphics())
        FailStartup("gfx intialization failed");
    InitializePassApplication();
    SetComputeShaderHooks(ComputeShaderHooks{&GlobalShaderProperties, nullptr});
    RegisterShaderHandleErrorsStep();
    InstallCustomRenderTextureDrawing();
    CustomRenderTextureManager::Create();
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Missing settings count as old input manager on and native backends off. The motion sensors
    // are started here only for the old input manager.
    const bool legacyInputOff = settings != nullptr && settings->disableOldInputManagerSupport;
    if (!legacyInputOff)
        ShellStartMotionSensors();
    InitNewInputSystem(legacyInputOff, settings != nullptr && settings->enableNativePlatformBackendsForNewInputSystem);
}

// Takes the engine down in dependency order: input and queued results, the file handler, the
// player, the graphics hooks and caches, the device, and the runtime last. Moving a step can leave
// a later one with a destroyed object.
void iPhonePlayerCleanup()
{
    if (s_CleanedUp)
        return;
    // Set before the work, so a call that comes back in from one of the steps below returns at
    // once.
    s_CleanedUp = true;
    ShutdownNewInputSystem();
    // Results still queued hold managed objects; the runtime goes below.
    GameCenter::ClearQueuedCallbacks();
    // Null when start-up never got as far as mounting it. Unmounting precedes deletion, or the
    // file system would keep a pointer to freed memory; if the file system is already gone, the
    // handler is still freed.
    if (s_ResourceHandler != nullptr)
    {
        if (FileSystem* fileSystem = GetFileSystemPointer())
            fileSystem->UnmountHandler(s_ResourceHandler);
        VZ_DELETE(s_ResourceHandler, kMemFile);
        s_ResourceHandler = nullptr;
    }
    PlayerCleanup(true);
    SetIsPlaying(false);
    // The loop steps go before the manager they drive, so no step is left that could call a
    // destroyed manager.
    DirectorManager::RemovePlayerLoopSteps();
    DestroyDirectorManager();
    CustomRenderTextureManager::Destroy();
    RemoveCustomRenderTextureDrawing();
    UnregisterShaderHandleErrorsStep();
    SetComputeShaderHooks(ComputeShaderHooks{nullptr, nullptr});
    ClearBlitMaterials();
    CleanupPassApplication();
    Shader::CleanupGraphics();
    RemoveRenderTargetFrameSteps();
    RemoveTextureStreaming();
    RemoveRenderTargetCameraHooks();
    SetLoadUploadHooks(LoadUploadHooks{nullptr, nullptr});
    RemovePlayerRendering();
    RemoveCameraRendering();
    ReleaseSkyboxBuffers();
    // Comes after the releases above, so buffers they handed to the queue are deleted too, and
    // before the fence pool and device that such deletions may need.
    DrainGfxEndOfFrameQueue();
    DestroyGPUFencePool();
    ShellReleaseDisplayRenderBuffers();
    DestroyGfxDevice();
    // The shell's keyboard lives on the engine heap: freed later, by a static destructor, its blocks
    // would reach allocators that RuntimeCleanup has torn down.
    ResetOnScreenKeyboard();
    RuntimeCleanup();
    // Events still waiting are dropped unsent, as the scripts that would receive them are gone.
    s_PendingEvents.clear();
}

void iPhonePlayerSetFocus(bool focused)
{
    SetPlayerFocus(focused, false);
}

void iPhonePlayerLowMemory()
{
    NotifyLowMemory();
}

// Switches the player state and makes sure the scripts hear of it once. VuruzPause(1) on its own
// sends the message now. After iPhonePlayerWillPause the flag is set, so the message is left to
// the queued event.
void VuruzPause(int32_t pause)
{
    WarnUnlessMainThread();
    if (!s_PauseMessageHandled)
        SendPauseMessage(pause == 1);
    // Cleared after each call, so the flag covers a single pause or resume and the next direct
    // call sends its own message.
    s_PauseMessageHandled = false;
    SetPlayerPause(pause != 0 ? kPlayerPausedByApplication : kPlayerRunning, true);
    // iOS can end a suspended app without running any more of its code, so the preferences are
    // synced while there is still time.
    PlayerPrefs::Sync();
}

// Tests for the application's own pause alone; another pause state reads as false here.
bool iPhonePlayerIsPaused()
{
    return GetPlayerPause() == kPlayerPausedByApplication;
}

void iPhonePlayerWillPause()
{
    WarnUnlessMainThread();
    // Nothing to announce when the player is already paused, or while a resume has yet to reach
    // the scripts. The flag stays as it was, so a false flag still lets VuruzPause send the
    // message itself.
    if (GetPlayerPause() == kPlayerPausedByApplication || IsEventPending(kResumeEvent))
        return;
    s_PauseMessageHandled = true;
    s_PendingEvents.push_back(kPauseEvent);
}

// Mirror of iPhonePlayerWillPause: queues a resume only for a player paused by the application,
// and not while the pause event is still undelivered.
void iPhonePlayerWillResume()
{
    WarnUnlessMainThread();
    if (GetPlayerPause() != kPlayerPausedByApplication || IsEventPending(kPauseEvent))
        return;
    s_PauseMessageHandled = true;
    s_PendingEvents.push_back(kResumeEvent);
}

// Fills the shell's array with the graphics APIs to try, in the order of the build settings, and
// returns how many were written. The array needs room for maxCount entries. With maxCount 2 and a
// list of Metal, OpenGL ES 3 and OpenGL ES 2, the first two are written and 2 is returned.
int32_t iPhonePlayerRenderingAPIs(int32_t maxCount, int32_t* apis)
{
    int32_t written = 0;
    if (const BuildSettings* settings = GetBuildSettingsPtr())
    {
        // A negative maxCount becomes 0 before the cast; as size_t, -1 would turn into a huge
        // limit. At most three list entries are looked at.
        const size_t considered = std::min<size_t>(std::min<size_t>(3, static_cast<size_t>(std::max(maxCount, 0))),
                                                   settings->m_GraphicsAPIs.size());
        for (size_t i = 0; i < considered; ++i)
        {
            const int32_t renderer = settings->m_GraphicsAPIs[i];
            const int32_t shellAPI = renderer == kGfxRendererOpenGLES20   ? kShellAPIOpenGLES2
                                     : renderer == kGfxRendererOpenGLES3x ? kShellAPIOpenGLES3
                                     : renderer == kGfxRendererMetal      ? kShellAPIMetal
                                                                          : kShellAPINone;
            // Unknown renderers are skipped without leaving a gap, so written can fall behind i.
            // They still use up one of the considered entries.
            if (shellAPI != kShellAPINone)
                apis[written++] = shellAPI;
        }
    }
    // An empty result falls back to OpenGL ES 2, provided the array has room for one entry.
    if (written == 0 && maxCount > 0)
        apis[written++] = kShellAPIOpenGLES2;
    return written;
}
