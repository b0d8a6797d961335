/*
 * Runs the life cycle of the particle system component: class start-up and shutdown, building and
 * freeing its data blocks, waking, deactivating, culling and access to settings. Simulation runs
 * in jobs, so Deactivate and the mesh-modified callback call SyncJobs before they touch what a job
 * reads; SyncJobs also runs AfterUpdate for a pending update. The manager's list and each system's
 * own index into it are kept in step by AddToManager and RemoveFromManager. Particles and modules
 * are shared through a count, while state and settings are freed with the component.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/ParticleSystem/ParticleSystemLights.h"
#include "Runtime/ParticleSystem/ForceFieldRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/PiecewisePolyCurve.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"

namespace
{
// Ids handed out by the change dispatchers; -1 means not registered, and the code that uses them
// tests for it.
int32_t s_TRSInterest = -1;
int32_t s_HierarchyInterest = -1;
// Raised as the last step of InitializeClass and dropped as the first of CleanupClass, so
// SyncAllJobs does nothing while the class is only partly set up.
bool s_ClassStarted = false;

void OnDidModifyMeshDelete(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->GetModules().shape.OnMeshDeleted();
}

void OnDidModifyMesh(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    // The update job reads the emission elements; it ends before they are rebuilt.
    ParticleSystem* system = static_cast<ParticleSystem*>(receiver);
    system->SyncJobs(false);
    system->GetModules().shape.BuildEmissionElements();
}

void InitializeParticleSystemClass()
{
    ParticleSystem::InitializeClass();
}

void CleanupParticleSystemClass()
{
    ParticleSystem::CleanupClass();
}

// The value itself is of no interest: initialising it registers the factory and the class hooks
// during static initialisation.
const bool s_ParticleSystemHooksSet = SetNativeClassHooks(
    TypeRecords::ParticleSystem,
    NativeClassHooks{&NativeObjectFactory<ParticleSystem>, static_cast<int32_t>(sizeof(ParticleSystem)),
                     &InitializeParticleSystemClass, nullptr, &CleanupParticleSystemClass});

// A curve qualifies when the curves its mode uses have no more pieces than the polynomial forms hold.
bool CurveQualifies(const MinMaxCurve& curve)
{
    // Only the curves in use are looked at, so a minimum curve left over from another mode does
    // not disqualify a single-curve setting. A missing curve does.
    switch (curve.GetMode())
    {
    case kMinMaxCurveScalar:
    case kMinMaxCurveTwoScalars:
        return true;
    case kMinMaxCurveCurve:
        return curve.GetMaxCurve() != nullptr && CountPolySegments(*curve.GetMaxCurve()) == 0;
    case kMinMaxCurveTwoCurves:
        return curve.GetMaxCurve() != nullptr && curve.GetMinCurve() != nullptr &&
               CountPolySegments(*curve.GetMaxCurve()) == 0 && CountPolySegments(*curve.GetMinCurve()) == 0;
    default:
        return false;
    }
}

Transform* TransformOf(const Vuruz::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// Looks the renderer up by its type record and returns it as a plain component; null without a
// game object or a renderer.
Vuruz::Component* RendererOf(const Vuruz::Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentByType(&TypeRecords::ParticleSystemRenderer) : nullptr;
}

} // namespace

// Reads 0 when there is no time manager, so callers need no check of their own.
double ParticleSystem::GetGameTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

ParticleSystem::ParticleSystem(MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), m_Particles(nullptr), m_ReadOnlyState(nullptr), m_State(nullptr),
      m_Modules(nullptr), m_CollisionQuality(0), m_CollisionQueryPeriod(0), m_CollisionQueryCountdown(0),
      m_RaycastBudget(0), m_ManagerIndex(-1), m_UpdateJobPending(false)
{
    (void)s_ParticleSystemHooksSet;
    // A throwing constructor frees its own block; the ones built before it go in reverse order.
    m_State = VZ_NEW(ParticleSystemState, label)(label);
    // Each catch frees one block and rethrows to the next level out. If the particle store throws,
    // the modules, the settings and the state are freed in that order. The destructor cannot do
    // this, since it does not run for an object whose constructor threw.
    try
    {
        m_ReadOnlyState = VZ_NEW(ParticleSystemReadOnlyState, label)(label);
        try
        {
            m_Modules = VZ_NEW_ALIGNED(ParticleSystemModules, label, 16)(label);
            try
            {
                m_Particles = VZ_NEW(ParticleStorage, label)(label);
            }
            catch (...)
            {
                VZ_DELETE(m_Modules, label);
                throw;
            }
        }
        catch (...)
        {
            VZ_DELETE(m_ReadOnlyState, label);
            throw;
        }
    }
    catch (...)
    {
        VZ_DELETE(m_State, label);
        throw;
    }
}

ParticleSystem::~ParticleSystem()
{
    const MemLabelId label = GetMemoryLabel();
    VZ_DELETE(m_State, label);
    VZ_DELETE(m_ReadOnlyState, label);
    // Another owner may still be reading particles and modules, so these two are only released
    // here, and the last owner deletes them.
    ReleaseShare(*m_Particles, *m_Modules);
}

void ParticleSystem::AcquireShare(ParticleStorage& particles)
{
    particles.acquireShare();
}

// Static, so that an owner can let go of the blocks without the component, which may be gone by
// then. The count lives in the particle store and covers the modules too, so the pair must be
// acquired and released together. Returns true when this call freed them.
bool ParticleSystem::ReleaseShare(ParticleStorage& particles, ParticleSystemModules& modules)
{
    if (!particles.releaseShare())
        return false;
    // With no component to ask, the label comes from a curve inside the modules; it has to be read
    // before that block is deleted.
    const MemLabelId label = modules.initial.startLifetime.GetMemoryLabel();
    ParticleStorage* store = &particles;
    ParticleSystemModules* block = &modules;
    VZ_DELETE(store, label);
    VZ_DELETE(block, label);
    return true;
}

const Vuruz::Type* ParticleSystem::GetStaticType()
{
    return &TypeRecords::ParticleSystem;
}

const Vuruz::Type* ParticleSystem::GetType() const
{
    return &TypeRecords::ParticleSystem;
}

void ParticleSystem::InitializeClass()
{
    RegisterFieldRename("ParticleSystem", "speed", "simulationSpeed");
    ForceFieldRegistry::Create();
    CreateParticleSystemManager();
    // Without a dispatcher the id stays -1, and the mask and the interest calls then have no
    // effect.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        s_TRSInterest = dispatch->RegisterSystem(
            "gParticleSystemTRSInterest", kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        s_HierarchyInterest = dispatch->RegisterSystem("gParticleSystemHierarchyInterest", kHierarchyChangeParent,
                                                       &ParticleSystem::OnHierarchyChanged);
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::ParticleSystem, EngineMessages::OnDidModifyMeshDelete,
                                                &OnDidModifyMeshDelete, &TypeRecords::Mesh);
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::ParticleSystem, EngineMessages::OnDidModifyMesh,
                                                &OnDidModifyMesh, nullptr);
    CreateParticleSystemPropertyBinding();
    RegisterParticleLightGathering();
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    slots[kPlayerLoopSystem_PreLateUpdate_ParticleSystemBeginUpdateAll] = &ParticleSystem::BeginUpdateAllStep;
    slots[kPlayerLoopSystem_PostLateUpdate_ParticleSystemEndUpdateAll] = &ParticleSystem::EndUpdateAll;
    CallbackArray<>& sceneCleanup = GetGlobalCallbacks().afterReplacedScenesUnloaded;
    // The check keeps UpdateAll from being registered twice if the class is started again.
    if (!sceneCleanup.IsRegistered(&ParticleSystem::UpdateAll))
        sceneCleanup.Register(&ParticleSystem::UpdateAll);
    s_ClassStarted = true;
}

void ParticleSystem::CleanupClass()
{
    s_ClassStarted = false;
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    // A slot is cleared only while it still holds this class's function, so a step installed by
    // someone else survives.
    if (slots[kPlayerLoopSystem_PreLateUpdate_ParticleSystemBeginUpdateAll] == &ParticleSystem::BeginUpdateAllStep)
        slots[kPlayerLoopSystem_PreLateUpdate_ParticleSystemBeginUpdateAll] = nullptr;
    if (slots[kPlayerLoopSystem_PostLateUpdate_ParticleSystemEndUpdateAll] == &ParticleSystem::EndUpdateAll)
        slots[kPlayerLoopSystem_PostLateUpdate_ParticleSystemEndUpdateAll] = nullptr;
    GetGlobalCallbacks().afterReplacedScenesUnloaded.Unregister(&ParticleSystem::UpdateAll);
    // Geometry jobs may still read particles: their fences are waited on before the nodes go.
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        manager->SyncGeometryJobs();
    UnregisterParticleLightGathering();
    DestroyParticleSystemManager();
    ForceFieldRegistry::Destroy();
    DestroyParticleSystemPropertyBinding();
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        if (s_TRSInterest >= 0)
            dispatch->UnregisterSystem(s_TRSInterest);
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        if (s_HierarchyInterest >= 0)
            dispatch->UnregisterSystem(s_HierarchyInterest);
    // Back to -1, so GetTransformChangeMask returns 0 and SetTransformInterest returns early after
    // shutdown.
    s_TRSInterest = -1;
    s_HierarchyInterest = -1;
}

uint64_t ParticleSystem::GetTransformChangeMask()
{
    // One bit per registered id: id 5 gives 32. The shift is done in 64 bits so that ids above 31
    // also get a bit.
    return s_TRSInterest >= 0 ? (uint64_t(1) << s_TRSInterest) : 0;
}

void ParticleSystem::MainThreadCleanup()
{
    m_Modules->shape.Cleanup();
    m_Modules->lights.MainThreadCleanup();
    Vuruz::Component::MainThreadCleanup();
}

// Starts the modules' random sequences again from the one stored seed and returns the noise scroll
// to its start. It does not draw a new seed; ApplyRandomSeed does that first when the settings ask
// for it.
void ParticleSystem::ReseedModules()
{
    const uint32_t seed = m_ReadOnlyState->randomSeed;
    m_Modules->initial.SetRandomSeed(seed);
    m_Modules->shape.ResetSeed(seed);
    m_Modules->collision.ResetSeed(seed);
    m_Modules->lights.SeedRandom(seed);
    m_Modules->force.random.SetSeed(seed);
    m_Modules->noise.ResetScrollOffset();
}

void ParticleSystem::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    // Mode 16 is an animation-driven re-read: nothing restarts.
    if (static_cast<int32_t>(mode) == 16 || gameObject == nullptr || mode == kAwakeFromLoadInactive ||
        !gameObject->IsActive())
        return;
    ReseedModules();
    m_Modules->shape.AwakeFromLoad(this, m_ReadOnlyState->randomSeed);
    m_State->maxScriptSize = 0.0f;
    m_State->proceduralDisabled = false;
    m_State->emittedWith3DRotation = false;
    m_State->emittedWith3DSize = false;
    // The global IsPlaying asks about the application, not this system: play on awake takes effect
    // only in play mode.
    if (::IsPlaying() && m_ReadOnlyState->playOnAwake)
        Play(true);
    // Here IsPlaying is the member. A system that is stopped but still holds particles joins the
    // list too, and AddToManager ignores one that is already in it.
    if (GetParticleCount() != 0 || IsPlaying())
        AddToManager();
}

void ParticleSystem::CheckConsistency()
{
    Vuruz::Component::CheckConsistency();
    ParticleSystemReadOnlyState& settings = *m_ReadOnlyState;
    // Runs first because the emission check below takes the system length from these settings.
    settings.CheckConsistency();
    // The shape's own check keeps its material index within a cached mesh, which only the mesh
    // source caches; its stored settings are kept in range by the transfer.
    m_Modules->emission.CheckConsistency(settings.lengthInSec);
    m_Modules->uv.CheckConsistency();
}

void ParticleSystem::Reset()
{
    Vuruz::Component::Reset();
    EnsureRenderer();
    m_ReadOnlyState->ResetToDefaults();
    // Drawn after the reset, so the defaults cannot overwrite the new seed. Without a manager the
    // seed is whatever the reset left.
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
        m_ReadOnlyState->randomSeed = manager->NextRandomSeed();
    m_Modules->ResetToDefaults();
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Vuruz::Component::Deactivate(operation);
    // Both kinds of job have to end before Clear empties the arrays they may be reading.
    SyncJobs(true);
    m_State->needRestart = true;
    m_State->stopEmitting = true;
    m_State->stopTime = GetGameTime();
    Clear();
    RemoveFromManager();
    SetTransformInterest(false);
}

// Hands over a job that was scheduled elsewhere; the next SyncJobs waits for it and completes the
// update.
void ParticleSystem::SetUpdateJob(const JobFence& fence)
{
    m_UpdateJobFence = fence;
    m_UpdateJobPending = true;
}

// Finishes a pending update on the calling thread: waits for the job, then runs AfterUpdate. A
// second call finds nothing pending and skips that part. Geometry jobs are waited for only on
// request, and through the manager, so that wait is not limited to this system.
void ParticleSystem::SyncJobs(bool includeGeometryJobs)
{
    if (m_UpdateJobPending)
    {
        // Cleared before AfterUpdate, so a SyncJobs call made from in there does not start the
        // same completion again.
        m_UpdateJobPending = false;
        // The fence is empty when the update ran inline; AfterUpdate is still due in that case.
        if (!m_UpdateJobFence.IsEmpty())
            SyncFence(m_UpdateJobFence);
        TimeManager* time = GetTimeManagerPtr();
        const float delta = time == nullptr              ? 0.0f
                            : m_ReadOnlyState->useUnscaledTime ? time->GetUnscaledDeltaTime()
                                                               : time->GetDeltaTime();
        // A frame in which no time passed, or one without a time manager, skips the follow-up
        // work.
        if (delta != 0.0f)
            AfterUpdate();
    }
    if (includeGeometryJobs)
        if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
            manager->SyncGeometryJobs();
}

void ParticleSystem::SyncAllJobs()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (!s_ClassStarted || manager == nullptr)
        return;
    for (ParticleSystem* system : manager->systems)
        system->SyncJobs(false);
}

void ParticleSystem::AddToManager()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    // Any index other than -1 means the system is already listed, which makes repeated calls
    // harmless.
    if (m_ManagerIndex != -1 || manager == nullptr)
        return;
    m_ManagerIndex = static_cast<int32_t>(manager->systems.size());
    manager->systems.push_back(this);
}

// Removes in constant time by moving the last system into the gap, so list order is not kept.
// Removing B from [A, B, C, D] puts D in slot 1, sets D's index to 1 and leaves [A, D, C].
void ParticleSystem::RemoveFromManager()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (m_ManagerIndex == -1 || manager == nullptr)
        return;
    ParticleSystem* last = manager->systems.back();
    manager->systems[m_ManagerIndex] = last;
    last->m_ManagerIndex = m_ManagerIndex;
    manager->systems.pop_back();
    // Has to come after the move: when this system is itself the last one, the line that updates
    // the moved system's index writes to this same field.
    m_ManagerIndex = -1;
}

void ParticleSystem::SetTransformInterest(bool on)
{
    Transform* transform = TransformOf(*this);
    TransformChangeDispatch* changes = GetTransformChangeDispatch();
    TransformHierarchyChangeDispatch* hierarchyChanges = GetTransformHierarchyChangeDispatch();
    if (transform == nullptr || transform->GetTransformHierarchyNoSync() == nullptr || changes == nullptr ||
        hierarchyChanges == nullptr || s_TRSInterest < 0 || s_HierarchyInterest < 0)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    // The two interests are switched together below, so the state of the hierarchy one stands for
    // both, and an unchanged setting costs no writes.
    if (hierarchyChanges->GetSystemInterested(*access.hierarchy, access.index, s_HierarchyInterest) == on)
        return;
    changes->SetSystemInterested(*access.hierarchy, access.index, s_TRSInterest, on);
    hierarchyChanges->SetSystemInterested(*access.hierarchy, access.index, s_HierarchyInterest, on);
}

size_t ParticleSystem::GetParticleCount() const
{
    return m_Particles->count();
}

bool ParticleSystem::IsPlaying() const
{
    return m_State->playState == kParticleSystemPlaying;
}

// With automatic seeding each call stores a fresh seed in the settings; otherwise the stored seed
// is used again and the random sequences repeat.
void ParticleSystem::ApplyRandomSeed()
{
    ParticleSystemManager* manager = GetParticleSystemManagerPtr();
    if (m_ReadOnlyState->autoRandomSeed && manager != nullptr)
        m_ReadOnlyState->randomSeed = manager->NextRandomSeed();
    ReseedModules();
}

// True only if every test passes. Apart from the emission rate, a module's settings count only
// while the module is enabled, so leftovers in a disabled one do not matter. Being static, it can
// judge settings and modules that are not attached to a component.
bool ParticleSystem::DetermineSupportsProcedural(const ParticleSystemReadOnlyState& settings,
                                                 const ParticleSystemModules& modules)
{
    if (settings.moveWithTransform != kSimulationSpaceLocal || settings.stopAction != 0)
        return false;
    // Emission over distance depends on the path the emitter has travelled, which the settings do
    // not contain.
    if (modules.emission.m_Data.rateOverDistance.GetScalar() != 0.0f)
        return false;
    // These modules rule it out just by being enabled, whatever their values are.
    if (modules.externalForces.GetEnabled() || modules.clampVelocity.GetEnabled() ||
        modules.rotationBySpeed.GetEnabled() || modules.collision.GetEnabled() || modules.trigger.GetEnabled() ||
        modules.sub.GetEnabled() || modules.noise.GetEnabled())
        return false;
    if (modules.trail.GetEnabled() && modules.trail.mode == 0)
        return false;
    // Gravity must be a single constant, not a curve or a random range, and the start lifetime
    // must be finite.
    if (modules.initial.GetEnabled() &&
        (modules.initial.gravityModifier.GetMode() != kMinMaxCurveScalar ||
         modules.initial.startLifetime.GetScalar() == std::numeric_limits<float>::infinity()))
        return false;
    if (modules.shape.GetEnabled())
    {
        // A swept arc or a swept edge radius places particles by a running phase, not by the settings.
        const int32_t type = modules.shape.type;
        // The arc mode matters only for these shapes and the radius mode only for the edge;
        // another shape passes whatever modes are stored in it.
        if ((type == kShapeCone || type == kShapeConeVolume || type == kShapeCircle || type == kShapeDonut) &&
            modules.shape.arc.mode != kMultiModeRandom)
            return false;
        if (type == kShapeSingleSidedEdge && modules.shape.radius.mode != kMultiModeRandom)
            return false;
    }
    // The main curve is tested in both cases, x and y only when the axes are separate.
    if (modules.rotation.GetEnabled() && (!CurveQualifies(modules.rotation.curve) ||
                                          (modules.rotation.separateAxes && (!CurveQualifies(modules.rotation.x) ||
                                                                             !CurveQualifies(modules.rotation.y)))))
        return false;
    // Linear velocity may follow a qualifying curve, but orbital and radial velocity have to be
    // zero.
    if (modules.velocity.GetEnabled() &&
        (!CurveQualifies(modules.velocity.x) || !CurveQualifies(modules.velocity.y) ||
         !CurveQualifies(modules.velocity.z) || modules.velocity.orbitalX.GetScalar() != 0.0f ||
         modules.velocity.orbitalY.GetScalar() != 0.0f || modules.velocity.orbitalZ.GetScalar() != 0.0f ||
         modules.velocity.radial.GetScalar() != 0.0f))
        return false;
    if (modules.force.GetEnabled() &&
        (!CurveQualifies(modules.force.x) || !CurveQualifies(modules.force.y) || !CurveQualifies(modules.force.z)))
        return false;
    return true;
}

bool ParticleSystem::DetermineSupportsProcedural() const
{
    return DetermineSupportsProcedural(*m_ReadOnlyState, *m_Modules);
}

Renderer* ParticleSystem::GetRenderer() const
{
    return static_cast<Renderer*>(RendererOf(*this));
}

void ParticleSystem::CullIfInvisible()
{
    // A renderer that left the scene (its system stopped, or its game object went inactive) raises
    // its became-invisible event on the way out: that is no reason to sleep.
    const Renderer* renderer = GetRenderer();
    if (renderer == nullptr || !renderer->IsInScene() || m_State->culled)
        return;
    // Always-simulate never sleeps. Automatic sleeps only if the system loops, supports procedural
    // evaluation and has not had that disabled; otherwise it goes on simulating off screen. The
    // remaining modes cull without further conditions.
    const int32_t mode = m_ReadOnlyState->cullingMode;
    if (mode == kCullingAlwaysSimulate)
        return;
    if (mode == kCullingAutomatic &&
        !(m_ReadOnlyState->looping && m_State->supportsProcedural && !m_State->proceduralDisabled))
        return;
    Cull();
}

void ParticleSystem::Cull()
{
    // Outside play mode nothing is put to sleep, not even on a direct call.
    if (!::IsPlaying())
        return;
    m_State->culled = true;
    // Kept so that the time spent asleep can be worked out from it; the system then leaves the
    // manager's list.
    m_State->cullTime = GetGameTime();
    RemoveFromManager();
}

float ParticleSystem::GetStartDelay() const
{
    return m_ReadOnlyState->startDelay.GetScalar();
}

void ParticleSystem::SetStartDelay(float delay)
{
    MinMaxCurve& curve = m_ReadOnlyState->startDelay;
    curve.SetScalar(delay);
    // The polynomial form is rebuilt from the new scalar and its valid flag set from the result,
    // so the curve is not evaluated from stale coefficients.
    curve.SetPolynomialValid(curve.BuildCurves());
}

// Hands out the curve itself, so a change made through the reference bypasses the rebuild that
// SetStartDelay does.
MinMaxCurve& ParticleSystem::GetStartDelayCurve()
{
    return m_ReadOnlyState->startDelay;
}

float ParticleSystem::GetSimulationSpeed() const
{
    return m_ReadOnlyState->simulationSpeed;
}

void ParticleSystem::SetSimulationSpeed(float speed)
{
    // Limits the speed to 0 through 100: -1 becomes 0 and 250 becomes 100.
    m_ReadOnlyState->simulationSpeed = std::min(std::max(speed, 0.0f), 100.0f);
}

bool ParticleSystem::GetLooping() const
{
    return m_ReadOnlyState->looping;
}

void ParticleSystem::SetLooping(bool looping)
{
    m_ReadOnlyState->looping = looping;
}

float ParticleSystem::GetLengthInSec() const
{
    return m_ReadOnlyState->lengthInSec;
}

bool ParticleSystem::GetPlayOnAwake() const
{
    return m_ReadOnlyState->playOnAwake;
}

// Passes the flag down through the children by recursion. A child without a particle system ends
// its branch: systems further below it keep their own flag, while its siblings are still visited.
void ParticleSystem::SetPlayOnAwake(bool playOnAwake)
{
    m_ReadOnlyState->playOnAwake = playOnAwake;
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        GameObject* child = transform->GetChild(i).GetGameObjectPtr();
        if (child == nullptr)
            continue;
        if (ParticleSystem* system = child->QueryComponent<ParticleSystem>())
            system->SetPlayOnAwake(playOnAwake);
    }
}

void ParticleSystem::OnHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* transform = accesses[i].hierarchy->transforms[accesses[i].index];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
            continue;
        // Setting the flag to its own value looks idle, but the setter hands it on to the
        // children. The moved system thus brings the systems under it into line with itself; it
        // does not take the flag of its new parent.
        if (ParticleSystem* system = gameObject->QueryComponent<ParticleSystem>())
            system->SetPlayOnAwake(system->GetPlayOnAwake());
    }
}

void ParticleSystem::EnsureRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    // An existing renderer is kept, so repeated calls do not add a second one.
    if (gameObject == nullptr || RendererOf(*this) != nullptr)
        return;
    core::string reason;
    // A failure is logged only when a reason was given, and the system then stays without a
    // renderer.
    if (AddComponent(*gameObject, &TypeRecords::ParticleSystemRenderer, nullptr, &reason) == nullptr && !reason.empty())
        LogString(reason.c_str());
}

void ParticleSystem::GetTextureSheetTiles(int32_t& tilesX, int32_t& tilesY) const
{
    tilesX = m_Modules->uv.tilesX;
    tilesY = m_Modules->uv.tilesY;
}

void ParticleSystem::EnsureRotationAxis()
{
    m_Particles->enableAxisOfRotation();
}

void ParticleSystem::EnsureEmitAccumulators(int32_t count)
{
    // Only ever raises the number: with 2 accumulators present, a request for 1 leaves both in
    // place.
    if (count > m_Particles->emitAccumulatorCount)
        m_Particles->setEmitAccumulatorCount(count);
}
