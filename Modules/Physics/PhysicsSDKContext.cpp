/*
 * Starts and stops the physics kit and hooks the physics manager into the player loop. Start-up
 * makes the foundation, debugger link, SDK and cooking in that order, then the default scene, and
 * then fills three loop slots whose functions forward to the manager; shutdown destroys the scenes
 * before the kit objects. Both work on one shared context: a set m_Physics makes a second start-up
 * return at once, and a null one ends shutdown early. The debugger connection goes through the
 * default scene, so it is made after that scene.
 */
#include "Modules/Physics/PhysicsSDKContext.h"
#include <strings.h>
#include <string>
#include "Modules/Physics/CollisionScriptObject.h"
#include "Modules/Physics/MeshCooking.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Modules/Physics/PhysicsSceneRegistry.h"
#include "Platform/PhysicsKit/PxCooking.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxPvd.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Everything but debug and performance warnings reaches the error stream.
constexpr uint32_t kReportedErrorCodes = ~(uint32_t(physx::eDEBUG_WARNING) | uint32_t(physx::ePERF_WARNING));
constexpr int32_t kDebuggerPort = 5425;
constexpr uint32_t kDebuggerTimeoutMilliseconds = 10;

std::string& DebuggerHost()
{
    static std::string host = "127.0.0.1";
    return host;
}

void PhysicsFixedUpdateStep()
{
    if (IsWorldPlayingThisFrame())
        GetPhysicsManager().FixedUpdate();
    else
        GetPhysicsManager().SyncTransforms();
}

void PhysicsUpdateStep()
{
    PhysicsManager& manager = GetPhysicsManager();
    const TimeManager* time = GetTimeManagerPtr();
    if (IsWorldPlayingThisFrame() && time != nullptr)
        manager.InterpolatePoses(time->GetCurTime());
}

// Poses are reset only when a fixed step is due in this frame; in a frame without one the
// interpolated poses stay as they are. A missing time manager counts as no step due.
void PhysicsResetInterpolatedTransformPositionStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr || !IsWorldPlayingThisFrame() || !time->IsFixedStepDue())
        return;
    GetPhysicsManager().ResetInterpolatedPoses();
}

void ResetEmptyScenesCallback()
{
    GetPhysicsManager().ResetEmptyScenes();
}

// Takes the pointer by reference and nulls it, so a second release does nothing and a released
// m_Physics reads as a kit that isn't loaded.
template <class T> void ReleaseKitObject(T*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}
} // namespace

// The context is allocated and never deleted, so no destructor runs at exit and the allocator and
// error stream handed to the foundation stay valid for the life of the process.
PhysicsSDKContext& GetPhysicsSDKContext()
{
    static PhysicsSDKContext* s_Context = new PhysicsSDKContext();
    return *s_Context;
}

bool IsPhysicsKitLoaded()
{
    return GetPhysicsSDKContext().m_Physics != nullptr;
}

// Returns with m_Physics still null when the foundation or the SDK can't be made, so a later call
// tries again from the start. Once the SDK exists, a failure of the extensions is only logged and
// start-up goes on.
void InitializePhysicsKit()
{
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    if (context.m_Physics != nullptr)
        return;
    context.m_Foundation =
        physx::PxCreateFoundation(physx::PX_FOUNDATION_VERSION, context.m_Allocator, context.m_ErrorStream);
    if (context.m_Foundation == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    // The debugger link is optional: a null m_Pvd is passed on to the SDK and the extensions, and
    // the connect and disconnect functions test for it.
    context.m_Pvd = physx::PxCreatePvd(*context.m_Foundation);
    if (context.m_Pvd != nullptr)
        DebugStringToFile("PVD is available in this build of Vuruz.", "", 0, kLogModeLog);
    context.m_Foundation->setErrorLevel(kReportedErrorCodes);

    // One scale serves the SDK and the cooking parameters below, so meshes are cooked for the same
    // tolerances the SDK works with; scenes read it back from the SDK.
    physx::PxTolerancesScale scale;
    scale.length = 1.0f;
    scale.mass = 1000.0f;
    scale.speed = 10.0f;
    context.m_Physics =
        physx::PxCreatePhysics(physx::PX_PHYSICS_VERSION, *context.m_Foundation, scale, false, context.m_Pvd);
    if (context.m_Physics == nullptr)
    {
        ErrorString("Couldn't load physics");
        ReleaseKitObject(context.m_Pvd);
        ReleaseKitObject(context.m_Foundation);
        return;
    }
    // The kit's first material is the project's default one; the manager keeps its values.
    context.m_Physics->createMaterial(0.6f, 0.6f, 0.0f);
    if (!physx::PxInitExtensions(*context.m_Physics, context.m_Pvd))
        ErrorString("PxInitExtensions failed!");
    physx::PxCookingParams cooking(scale);
    cooking.planeTolerance = 0.0007f;
    cooking.convexMeshCookingType = 1;
    cooking.meshSizePerformanceTradeOff = 0.55f;
    cooking.meshWeldTolerance = 0.0f;
    cooking.midphase = 2;
    cooking.gaussMapLimit = 32;
    context.m_Cooking = physx::PxCreateCooking(physx::PX_PHYSICS_VERSION, *context.m_Foundation, cooking);
    InstallCollisionMeshHooks();

    PhysicsManager& manager = GetPhysicsManager();
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    registry.m_DefaultHandle = manager.CreatePhysicsScene();
    registry.m_DefaultScene = manager.GetPhysicsSceneFromHandle(registry.m_DefaultHandle);
    // Needs the default scene made above: without its kit scene there is no debugger client and
    // the call returns without connecting.
    ConnectVisualDebugger();
    manager.RegisterChangeSystems();
    manager.SetInterpolationEnabled(true);
    manager.ApplyDefaultMaterial();

    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    slots[kPlayerLoopSystem_FixedUpdate_PhysicsFixedUpdate] = &PhysicsFixedUpdateStep;
    slots[kPlayerLoopSystem_PreUpdate_PhysicsUpdate] = &PhysicsUpdateStep;
    slots[kPlayerLoopSystem_EarlyUpdate_PhysicsResetInterpolatedTransformPosition] =
        &PhysicsResetInterpolatedTransformPositionStep;
    // The check keeps a repeated start-up from registering the callback a second time.
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    if (!callbacks.afterReplacedScenesUnloaded.IsRegistered(&ResetEmptyScenesCallback))
        callbacks.afterReplacedScenesUnloaded.Register(&ResetEmptyScenesCallback);
    registry.m_Initialised = true;
}

void CleanupPhysicsKit()
{
    PhysicsSceneRegistry& registry = GetPhysicsSceneRegistry();
    registry.m_Initialised = false;
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    if (context.m_Physics == nullptr)
        return;
    PhysicsManager& manager = GetPhysicsManager();
    manager.UnregisterChangeSystems();
    manager.SetInterpolationEnabled(false);
    DisconnectVisualDebugger();

    // Each slot is emptied only if it still holds the function put there at start-up, so a
    // replacement set by other code stays.
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    if (slots[kPlayerLoopSystem_FixedUpdate_PhysicsFixedUpdate] == &PhysicsFixedUpdateStep)
        slots[kPlayerLoopSystem_FixedUpdate_PhysicsFixedUpdate] = nullptr;
    if (slots[kPlayerLoopSystem_PreUpdate_PhysicsUpdate] == &PhysicsUpdateStep)
        slots[kPlayerLoopSystem_PreUpdate_PhysicsUpdate] = nullptr;
    if (slots[kPlayerLoopSystem_EarlyUpdate_PhysicsResetInterpolatedTransformPosition] ==
        &PhysicsResetInterpolatedTransformPositionStep)
        slots[kPlayerLoopSystem_EarlyUpdate_PhysicsResetInterpolatedTransformPosition] = nullptr;

    // Every scene goes with the kit, not only the default one, so a later start-up may issue handles
    // from 0 again without naming anything that is left.
    dynamic_array<int32_t> handles(kMemTempAlloc);
    // Handles are copied first so that the map isn't being walked while DestroyPhysicsScene works
    // on the scenes.
    for (auto it = registry.m_Scenes.begin(); it != registry.m_Scenes.end(); ++it)
        handles.push_back(it->key);
    for (int32_t handle : handles)
        manager.DestroyPhysicsScene(handle);
    // The registry outlives the memory manager: its buckets go now, not at exit when no allocator frees them.
    registry.m_Scenes.clear();
    registry.m_DefaultHandle = -1;
    registry.m_NextHandle = 0;

    ReleaseCollisionScriptObjects();
    // The foundation goes last because the others were made from it, and the extensions are closed
    // while the SDK they were opened on still exists.
    ReleaseKitObject(context.m_Cooking);
    physx::PxCloseExtensions();
    ReleaseKitObject(context.m_Physics);
    ReleaseKitObject(context.m_Pvd);
    ReleaseKitObject(context.m_Foundation);
}

// A set m_PvdTransport marks the transport as made, so a repeated call returns early until
// DisconnectVisualDebugger has cleared it. Without a default scene, or a debugger client on it,
// nothing is opened.
void ConnectVisualDebugger()
{
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    PhysicsScene* scene = GetPhysicsManager().GetDefaultPhysicsScenePtr();
    physx::PxScene* kitScene = scene != nullptr ? scene->GetKitScene() : nullptr;
    physx::PxPvdSceneClient* client = kitScene != nullptr ? kitScene->getScenePvdClient() : nullptr;
    if (client == nullptr || context.m_PvdTransport != nullptr)
        return;
    for (const char* mode : {"batchmode", "automated", "runTests", "runEditorTests"})
        if (HasCommandLineArgument(mode))
            return;
    DisconnectVisualDebugger();
    const std::string& host = DebuggerHost();
    if (strncasecmp(host.c_str(), "file:", 5) == 0)
        context.m_PvdTransport = physx::PxDefaultPvdFileTransportCreate(host.c_str());
    else
        context.m_PvdTransport =
            physx::PxDefaultPvdSocketTransportCreate(host.c_str(), kDebuggerPort, kDebuggerTimeoutMilliseconds);
    if (context.m_Pvd != nullptr && context.m_PvdTransport != nullptr)
    {
        context.m_Pvd->connect(*context.m_PvdTransport, physx::eALL);
        for (uint32_t flag : {1u, 2u, 4u})
            client->setScenePvdFlag(flag, true);
    }
}

void DisconnectVisualDebugger()
{
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    // The link lets go of the transport before the transport is released. Both steps accept null,
    // so this may be called with nothing connected.
    if (context.m_Pvd != nullptr)
        context.m_Pvd->disconnect();
    ReleaseKitObject(context.m_PvdTransport);
}
