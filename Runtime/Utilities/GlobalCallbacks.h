/*
 * Gathers the engine's events in one struct of typed callback arrays, and GetGlobalCallbacks gives
 * all subsystems the same instance. The template arguments of each array are the arguments its
 * event carries. The number after each member is its position, running from 0 to 68, with
 * rendererTypeCallbacks taking 14 of them. Adding, removing or reordering a member in the middle
 * shifts every later position, so the placeholders matter as much as the live events.
 */
#pragma once
#include <cstdint>
#include "Runtime/Utilities/CallbackArray.h"

// Argument types of later subsystems: only ever passed through as pointers here.
class Camera;
class GameObject;
class MonoScriptCache;
class RuntimeScene;
class AwakeFromLoadQueue;
struct UnusedAssetsMarkingContext;
struct CullingData;
struct CullingResults;
struct CustomRendererCullContext;
struct CustomRendererCullOutput;
struct RendererListContext;
class BaseRenderer;
// Passed by const reference rather than by pointer; an incomplete type is enough for that too.
struct LogRecord;
// The fixed underlying type makes this a complete type here, so logCallbacks can take it by value.
// The full definition must name the same underlying type.
enum LogType : int32_t;

// The engine's event arrays, by position. Members named unusedNN keep the numbering: they are
// registered into by a few subsystems but never invoked, or not used at all.
struct GlobalCallbacks
{
    enum
    {
        // Sets how many positions rendererTypeCallbacks takes up. Raising it to 15 would move
        // logCallbacks from 61 to 62 and everything after it by one as well.
        kRendererTypeCount = 14
    };

    // Lets a namespace-scope instance be initialised at compile time, before any static
    // constructor runs. This holds only while every member can itself be constant-initialised, so
    // a new member that needs run-time set-up would break it.
    constexpr GlobalCallbacks() {}

    CallbackArray<> afterSceneLoadCompleted;                                          // 0
    CallbackArray<> afterTimeReset;                                                   // 1
    CallbackArray<> releaseManagedCaches;                                             // 2
    CallbackArray<int32_t> sceneUnloaded;                                             // 3 scene handle
    CallbackArray<> afterReplacedScenesUnloaded;                                      // 4
    CallbackArray<> loadingThreadStep;                                                // 5 loading thread
    // Shares its signature with afterSceneAwake, so registering in the wrong one of the two still
    // compiles.
    CallbackArray<int32_t, AwakeFromLoadQueue*, int32_t> beforeSceneAwake;            // 6 scene, queue, load mode
    CallbackArray<int32_t, AwakeFromLoadQueue*, int32_t> afterSceneAwake;             // 7
    // Carries the scene along with the object; the matching event after the move passes the object
    // alone.
    CallbackArray<GameObject*, RuntimeScene*> beforeRootMovedToScene;                 // 8
    CallbackArray<GameObject*> afterRootMovedToScene;                                 // 9
    CallbackArray<int32_t> splashScreenStateChanged;                                  // 10
    CallbackArray<UnusedAssetsMarkingContext*> unloadUnusedAssets;                    // 11
    CallbackArray<MonoScriptCache*> scriptCacheCreated;                               // 12
    CallbackArray<> afterSceneActivated;                                              // 13
    // Removing this and the next placeholder would move afterEngineInitNoGraphics from 16 to 14.
    CallbackArray<> unused14;                                                         // 14
    CallbackArray<> unused15;                                                         // 15
    CallbackArray<> afterEngineInitNoGraphics;                                        // 16
    CallbackArray<> beforeGraphicsDeviceCreated;                                      // 17
    CallbackArray<> afterInitializeEngineGraphics;                                    // 18
    CallbackArray<> afterPlayerInitEngineGraphics;                                    // 19
    CallbackArray<> afterGraphicsCapsInitialized;                                     // 20
    CallbackArray<> unused21;                                                         // 21
    CallbackArray<> beforeEngineCleanup;                                              // 22
    CallbackArray<> engineCleanupObjectsDestroyed;                                    // 23
    CallbackArray<> afterEngineCleanup;                                               // 24
    CallbackArray<> beforeDomainUnload;                                               // 25
    CallbackArray<> unused26;                                                         // 26
    CallbackArray<> unused27;                                                         // 27
    CallbackArray<> afterScriptingManagerLoaded;                                      // 28
    CallbackArray<> unused29;                                                         // 29
    CallbackArray<> unused30;                                                         // 30
    CallbackArray<> unused31;                                                         // 31
    CallbackArray<> audioConfigurationChanged;                                        // 32
    CallbackArray<int32_t, uint64_t, uint64_t, uint64_t, int32_t> analyticsSessionEvent; // 33 session state
    CallbackArray<bool> playerPauseChanged;                                           // 34 deep pause
    CallbackArray<> unused35;                                                         // 35
    CallbackArray<> lowMemory;                                                        // 36
    CallbackArray<> playerQuit;                                                       // 37
    // Four placeholders in a row hold 38 to 41, which keeps exitPlayMode at 42.
    CallbackArray<> unused38;                                                         // 38
    CallbackArray<> unused39;                                                         // 39
    CallbackArray<> unused40;                                                         // 40
    CallbackArray<> unused41;                                                         // 41
    CallbackArray<> exitPlayMode;                                                     // 42
    CallbackArray<> beforeFirstSceneLoad;                                             // 43
    CallbackArray<Camera*> beforeCameraRender;                                        // 44
    CallbackArray<Camera*> beforeCameraCull;                                          // 45
    CallbackArray<CullingData*, CullingResults*> cullingFinished;                     // 46
    // One array per renderer type, with index i at position 47 + i: index 0 is 47 and index 13 is
    // 60. Valid indices end at kRendererTypeCount - 1.
    CallbackArray<BaseRenderer**, uint32_t, RendererListContext*> rendererTypeCallbacks[kRendererTypeCount]; // 47-60
    // A callback here may run off the main thread, so it has to synchronise whatever state it
    // shares with other threads.
    CallbackArray<const LogRecord&, LogType, bool> logCallbacks;    // 61 any thread
    // Both arguments have the same type, so the compiler cannot catch a callback that swaps them;
    // the same goes for scenesMerged.
    CallbackArray<RuntimeScene*, RuntimeScene*> activeSceneChanged; // 62 previous, new
    CallbackArray<RuntimeScene*, RuntimeScene*> scenesMerged;       // 63 source, destination
    // The pass kind skips 1, so a table indexed directly by it needs three slots, not two.
    CallbackArray<CustomRendererCullContext*, CullingResults*, CustomRendererCullOutput*, uint32_t*, int32_t>
        cullCustomRenderers;                    // 64 pass kind 0 or 2
    CallbackArray<> lightProbesChanged;         // 65
    CallbackArray<bool> loadingIntegrationStep; // 66
    CallbackArray<> unused67;                   // 67
    // Holds the last position; a new event added after it leaves the existing numbers alone.
    CallbackArray<int32_t> graphicsDeviceEvent; // 68 event type
};

// Constant-initialised and never destroyed, so any static constructor or late clean-up may use it.
GlobalCallbacks& GetGlobalCallbacks();
