/*
 * Implements the Animator component, which drives a controller through a playable graph and ties
 * the animated values to scene objects. Rebind builds everything in a fixed order: avatar data,
 * graph, controller playable, bindings, then playable memory. Most changes only call
 * ClearBindings, and EnsureBound builds again when a pass needs it; m_BindingsReady tells the two
 * states apart. Graph outputs register themselves in m_BoundOutputs, from which the list of
 * controller playables is collected for the parameter calls. While kCallbackWriteBack is set,
 * clearing and rebinding are refused.
 */
#include "Runtime/Animation/Animator/Animator.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AvatarSkeletonBinding.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
const bool s_AnimatorHooksSet =
    SetNativeClassHooks(TypeRecords::Animator,
                        NativeClassHooks{&NativeObjectFactory<Animator>, static_cast<int32_t>(sizeof(Animator)),
                                         &Animator::InitializeClass, nullptr, &Animator::CleanupClass});

// Data at version 2 or below takes the m_AnimatePhysics path in TransferFields.
constexpr int32_t kAnimatorVersion = 3;
// Settings stay out of animation bindings.
constexpr TransferMetaFlags kNotAnimatable = static_cast<TransferMetaFlags>(0x800000);

// Lets the message callbacks be registered once, and lets CleanupClass undo only what was
// registered.
bool s_ClassInitialized = false;

Animator& AsAnimator(Object* receiver)
{
    return *static_cast<Animator*>(receiver);
}

// Unlike the handlers below, this one rebinds at once and passes true, so the old controller
// playable is dropped and a new one is built from the changed asset.
void OnControllerChanged(Object* receiver, int32_t, const MessageData&)
{
    Animator& animator = AsAnimator(receiver);
    animator.ClearBindings();
    animator.RebindFromLoad(true);
}

void OnOverrideClipChanged(Object* receiver, int32_t, const MessageData&)
{
    AsAnimator(receiver).NotifyOverrideClipChanged();
}

// Serves both changed and deleted motions. Nothing is rebuilt here; the next EnsureBound does
// that, so several messages in a row cost one rebind.
void OnMotionChanged(Object* receiver, int32_t, const MessageData&)
{
    AsAnimator(receiver).ClearBindings();
}

void OnAvatarChanged(Object* receiver, int32_t, const MessageData&)
{
    AsAnimator(receiver).ClearBindings();
}

// Events do not affect the value layout, so the bindings stay. The flag is only raised: a clip
// whose events were all removed does not lower it.
void OnMotionEventsChanged(Object* receiver, int32_t, const MessageData& data)
{
    const AnimationClip* clip = static_cast<const AnimationClip*>(data.GetPointer());
    if (clip != nullptr && !clip->GetEvents().empty())
        AsAnimator(receiver).SetHasEventClips();
}

// The first scene loads before the player loop has recorded any frame, so the process's play flag
// counts too: without it the scene's animators would never start their graphs.
bool WorldPlaying()
{
    return IsPlayingFromContext() || IsWorldPlayingThisFrame();
}
} // namespace

// The CRC covers the characters without the terminating zero. The cast to a signed number keeps
// the bits, so the result can be passed back as the unsigned id of the parameter calls.
int32_t AnimatorStringToHash(const char* name)
{
    if (name == nullptr)
        return 0;
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name, name + std::strlen(name));
    return static_cast<int32_t>(Crc32End(crc));
}

// The three allocators split the memory by lifetime: A holds the temporary binding set, B the
// avatar data and the evaluation buffer, C the scene bindings, default values and evaluation
// input. Each object has to be destroyed with the allocator that made it.
Animator::Animator(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_AllocatorA(label), m_AllocatorB(label), m_AllocatorC(label), m_AvatarLink(this),
      m_ClipLinks(this), m_ControllerLink(this), m_Users(this)
{
    (void)s_AnimatorHooksSet;
}

Animator::~Animator()
{
    // The renderers' event lists must not keep this animator as their listener.
    UnregisterRenderers();
    // A running job may still use the buffers, so it has to finish before they are freed.
    // ReleaseBindings in turn calls the controller playable, which is why the graph goes last.
    SyncFence(m_JobFence);
    ReleaseBindings();
    DestroyAvatarDataSet();
    // Destroyed without the cleanup pass: the graph must not call back into this animator.
    DestroyGraph();
}

const Vuruz::Type* Animator::GetType() const
{
    return &TypeRecords::Animator;
}

const Vuruz::Type* Animator::GetStaticType()
{
    return &TypeRecords::Animator;
}

// May run more than once: the batch callbacks and script slots are set on each call, while the
// message callbacks wait until the messages have ids and are then registered a single time.
void Animator::InitializeClass()
{
    // The two callbacks split one update. The first turns on the flag that SetVisible calls
    // stateMachine, the second the flag after it; SetVisible can ask for both in one call.
    AnimationPlayableOutput::SetBatchCallbacks(
        [](PlayableOutput* const* outputs, int32_t count, int32_t) {
            AnimatorBatchUpdate(outputs, count, true, false, false);
        },
        [](PlayableOutput* const* outputs, int32_t count, int32_t) {
            AnimatorBatchUpdate(outputs, count, false, true, false);
        });
    // Before any script class is cached: the behaviours' state messages live in the script slots.
    RegisterStateMachineBehaviourMessageSlots();
    // The message table exists once the engine messages have their ids.
    if (s_ClassInitialized || EngineMessages::OnDidModifyMotion.GetMessageID() < 0)
        return;
    s_ClassInitialized = true;
    MessageHandler& handler = GetMessageHandler();
    const Vuruz::Type* type = &TypeRecords::Animator;
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidModifyAnimatorController, &OnControllerChanged,
                                          nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidModifyOverrideClip, &OnOverrideClipChanged,
                                          nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidModifyMotion, &OnMotionChanged, nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidDeleteMotion, &OnMotionChanged, nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidModifyAvatar, &OnAvatarChanged, nullptr);
    handler.RegisterMessageCallback(type, EngineMessages::OnDidAddComponent, &Animator::OnDidAddComponent, nullptr);
    handler.RegisterObjectMessageCallback(type, EngineMessages::OnDidChangeMotionEvents, &OnMotionEventsChanged,
                                          nullptr);
    // CleanupClass has to unregister this same function from the same callback list.
    GetGlobalCallbacks().unused29.Register(&Animator::RebindAllAnimators);
}

void Animator::RebindAllAnimators()
{
    // The animators are gathered into a list first, so the rebinds below do not run during the
    // object search.
    dynamic_array<Object*> animators(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Animator, animators, false);
    for (Object* object : animators)
    {
        Animator& animator = *static_cast<Animator*>(object);
        animator.SetRunningCallback(kCallbackRebindAll, true);
        // With false the controller playable is not dropped outright, so an animator that is in
        // the manager keeps its state machines running across the rebind.
        animator.RebindFromLoad(false);
        animator.SetRunningCallback(kCallbackRebindAll, false);
    }
}

void Animator::OnDidAddComponent(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    const Object* added = static_cast<const Object*>(data.GetPointer());
    // A new renderer can change what visibility depends on, so the whole tracking list is built
    // again. Other components are ignored.
    if (added != nullptr && added->IsDerivedFrom(Renderer::GetStaticType()))
        static_cast<Animator*>(receiver)->UpdateRendererTracking();
}

void Animator::CleanupClass()
{
    if (s_ClassInitialized)
        GetGlobalCallbacks().unused29.Unregister(&Animator::RebindAllAnimators);
    s_ClassInitialized = false;
    // Clears the callbacks so that outputs no longer call into the Animator class after its
    // cleanup.
    AnimationPlayableOutput::SetBatchCallbacks(nullptr, nullptr);
}

// The order of the calls and the Align after each run of flags are part of the stored layout, so a
// change here also changes what existing data reads as.
template <class TransferFunction> void Animator::TransferSettings(TransferFunction& transfer)
{
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kNotAnimatable);
    transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kNotAnimatable);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kNotAnimatable);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization",
                      kNotAnimatable);
    transfer.Transfer(m_KeepAnimatorControllerStateOnDisable, "m_KeepAnimatorControllerStateOnDisable",
                      kNotAnimatable);
    transfer.Align();
}

template <class TransferFunction> void Animator::TransferFields(TransferFunction& transfer)
{
    // Remapping visits only object references, so the two fields are named again here. A reference
    // added to TransferSettings has to be added here too, or remapping misses it.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        transfer.Transfer(m_Avatar, "m_Avatar");
        transfer.Transfer(m_Controller, "m_Controller");
        return;
    }
    else
    {
        Behaviour::TransferFields(transfer);
        transfer.SetVersion(kAnimatorVersion);
        bool atMost2 = false;
        // Only the converting reader is asked for the stored version, hence the compile-time test;
        // for the other transfers the flag stays false.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            atMost2 = transfer.IsVersionAtMost(2);
        TransferSettings(transfer);
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // Runs after TransferSettings, so the mode derived from the old flag replaces whatever
            // m_UpdateMode held: true gives mode 1, false or absent gives mode 0.
            if (atMost2)
            {
                // Before the update modes there was only the physics flag; its absence means normal.
                bool animatePhysics = false;
                transfer.Transfer(animatePhysics, "m_AnimatePhysics");
                m_UpdateMode = animatePhysics ? 1 : 0;
            }
        }
    }
}
IMPLEMENT_OBJECT_TRANSFER(Animator)

void Animator::Reset()
{
    Behaviour::Reset();
    m_CullingMode = 0;
    m_UpdateMode = 0;
    m_ApplyRootMotion = false;
    m_KeepAnimatorControllerStateOnDisable = false;
    m_HasTransformHierarchy = true;
}

void Animator::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    RebindFromLoad(false);
}

void Animator::MainThreadCleanup()
{
    // Goes first because it tells the listeners and waits for the job before the data below is
    // freed.
    ClearBindings();
    m_StreamBindings.ReleaseStreamBindings();
    FreeParameterSnapshot();
    DestroyControllerPlayable();
    DestroyGraph();
    m_Users.Clear();
    const std::vector<BoundOutput> outputs = m_BoundOutputs;
    for (const BoundOutput& bound : outputs)
        if (bound.handle.IsValid())
            bound.output->OnObjectDestroyed(this);
    Behaviour::MainThreadCleanup();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // ClearBindings looks at IsAddedToManager, so its place after the base call matters: for an
    // animator that is out of the manager it stops the graph and, unless
    // m_KeepAnimatorControllerStateOnDisable is set, destroys the controller playable.
    ClearBindings();
    UnregisterRenderers();
}

void Animator::AddToManager()
{
    // Before the first bind (or without a data set) the bind makes the graph; an animator that
    // cannot bind never gets one.
    if (GetRuntimeAnimatorController() == nullptr || !m_AvatarInitialized)
        return;
    // Only missing pieces are made, so SetRuntimeAnimatorController can call this again for an
    // animator that is already in the manager.
    if (!m_Graph.IsValid())
        CreateGraph();
    if (m_ControllerPlayable == nullptr)
        CreateControllerPlayable();
    PlayGraphWhenAdded();
}

void Animator::RemoveFromManager()
{
    // Stops the graph but keeps it, so AddToManager can play the same graph again.
    if (PlayableGraph* graph = m_Graph.Get())
        graph->Stop();
}

void Animator::PlayGraphWhenAdded()
{
    if (!WorldPlaying())
        return;
    if (PlayableGraph* graph = m_Graph.Get())
        graph->Play();
}

void Animator::ApplyUpdateModeToGraph()
{
    // Mode 1, which the old physics flag maps to, puts the graph in phase 0 and the other modes in
    // phase 3. Mode 2 is told apart by SetUpdateMode in CreateGraph.
    if (PlayableGraph* graph = m_Graph.Get())
        graph->SetPhase(m_UpdateMode == 1 ? 0 : 3);
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const
{
    // Looks the id up on each call. A null result is not the same as an unset controller:
    // DestroyControllerPlayable tests the id itself when it decides about the graph.
    return PPtrResolveTyped<RuntimeAnimatorController>(m_Controller.GetInstanceID(), false);
}

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    if (controller == GetRuntimeAnimatorController())
        return;
    ClearBindings();
    FreeParameterSnapshot();
    // Done while m_Controller still holds the old id. If that id is not 0 the graph survives, and
    // the new controller's playable is plugged into the same output.
    DestroyControllerPlayable();
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    Rebind();
    UpdateRendererTracking();
    if (IsAddedToManager())
        AddToManager();
}

// --- Outputs ---------------------------------------------------------------------------------------

void Animator::AddBoundOutput(AnimationPlayableOutput& output)
{
    // An output is listed once, so a repeated call changes nothing.
    for (const BoundOutput& bound : m_BoundOutputs)
        if (bound.output == &output)
            return;
    Playable* source = output.GetSourcePlayableUnchecked();
    // The raw output pointer is stored with its handle; before using the pointer, check that the
    // handle is still valid. A negative source port is stored as 0.
    BoundOutput entry{&output, output.GetHandle(), source != nullptr ? source->GetHandle() : HPlayable(),
                      std::max(output.GetSourcePort(), 0)};
    // An output without a source adds no clips, so the current bindings can stay.
    if (source == nullptr)
    {
        m_BoundOutputs.push_back(entry);
        return;
    }
    // The animator's own controller goes to the front. The getters read the first collected
    // controller, so they answer for this one even when other graphs drive the animator as well.
    if (source == m_ControllerPlayable)
        m_BoundOutputs.insert(m_BoundOutputs.begin(), entry);
    else
        m_BoundOutputs.push_back(entry);
    // The new source may bring clips that the current layout has no slots for. m_BindingsReady is
    // now false, so the next EnsureBound binds again.
    ReleaseBindings();
    ApplyCullingToPlayables();
    CollectControllerPlayables();
}

void Animator::RemoveBoundOutput(AnimationPlayableOutput& output)
{
    auto it = std::find_if(m_BoundOutputs.begin(), m_BoundOutputs.end(),
                           [&](const BoundOutput& bound) { return bound.output == &output; });
    if (it == m_BoundOutputs.end())
        return;
    // Both facts are read from the entry before the erase makes the iterator invalid.
    const bool hadSource = !it->source.IsNull();
    const bool ownController = m_ControllerPlayable != nullptr && it->source.Get() == m_ControllerPlayable;
    m_BoundOutputs.erase(it);
    if (!hadSource)
        return;
    // The output that carried the animator's own controller has gone, so the playable is forgotten
    // here but not destroyed.
    if (ownController)
    {
        m_RecorderMode = 0;
        m_ControllerPlayable = nullptr;
        m_ControllerLink.Clear();
    }
    CollectControllerPlayables();
}

void Animator::OnBoundOutputChanged(AnimationPlayableOutput& output)
{
    GameObject* gameObject = GetGameObjectPtr();
    AnimationPlayable* source = dynamic_cast<AnimationPlayable*>(output.GetSourcePlayable());
    // Only an active object with an animation playable as source has anything to bind.
    if (gameObject == nullptr || !gameObject->IsActive() || source == nullptr)
        return;
    if (source->HasConnectionChanges() && m_BindingsReady)
    {
        // Must come before the release, which destroys the stored defaults. The new bind reads its
        // defaults from the scene, so without this step the currently animated pose would become
        // the default.
        WriteDefaultValues();
        ReleaseBindings();
        CreateBindings();
        PrepareBoundPlayables();
    }
    // Cheap when nothing was rebuilt, since the version numbers then match and nothing is made
    // again.
    if (m_BindingsReady)
        RefreshEvaluationConstant();
    CollectControllerPlayables();
}

void Animator::CollectControllerPlayables()
{
    m_ControllerPlayables.clear();
    for (const BoundOutput& bound : m_BoundOutputs)
        if (AnimationPlayable* source = dynamic_cast<AnimationPlayable*>(bound.source.Get()))
            if (bound.handle.IsValid())
                source->CollectControllerPlayables(m_ControllerPlayables);
    // The maximum only grows here; losing a controller does not lower it.
    for (AnimatorControllerPlayable* controller : m_ControllerPlayables)
        m_MaxLayerCount = std::max(m_MaxLayerCount, controller->GetLayerCount());
}

void Animator::ApplyCullingToPlayables()
{
    if (!WorldPlaying())
        return;
    // Only culling mode 2 pauses the playables. In mode 1 they go on playing while the animator is
    // not visible.
    const bool culled = !m_Visible && m_CullingMode == 2;
    for (const BoundOutput& bound : m_BoundOutputs)
        if (Playable* source = bound.source.Get())
        {
            if (culled)
                source->Pause();
            else
                source->Play();
        }
}

void Animator::SetVisible(bool visible)
{
    const bool was = m_Visible;
    // Recorded even for an animator outside the manager, which then skips the catch-up and the
    // pausing.
    m_Visible = visible;
    if (!IsAddedToManager())
        return;
    if (!was && m_Visible && EnsureBound())
    {
        // The catch-up: a culled animator restarts from where its state machines are now.
        const bool stateMachine = m_CullingMode == 2 || m_FirstUpdate;
        // Set only after the line above has read it. In mode 1 the state machines were not paused,
        // so they are included only if a first update was still due.
        m_FirstUpdate = true;
        m_Written = false;
        std::vector<PlayableOutput*> outputs;
        // Outputs whose handle no longer resolves are left out, because their raw pointers must
        // not be used.
        for (const BoundOutput& bound : m_BoundOutputs)
            if (bound.handle.IsValid())
                outputs.push_back(bound.output);
        AnimatorBatchUpdate(outputs.data(), static_cast<int32_t>(outputs.size()), stateMachine, true, true);
    }
    ApplyCullingToPlayables();
}

// --- Binding ---------------------------------------------------------------------------------------

bool Animator::EnsureBound()
{
    // The point where a cleared animator gets its bindings back. The result can still be false,
    // for example on an inactive object or when the avatar data cannot be made.
    if (!m_BindingsReady)
        Rebind();
    if (m_ControllerPlayable != nullptr && GetRuntimeAnimatorController() != nullptr)
    {
        // The speed lands in the playable's input only if it is not there already: the same
        // playable, no input made anew since, and the same bits. Asked every pass, the playable's
        // lines then stay out of the cache.
        const uint32_t epoch = AnimatorControllerPlayable::GetControllerInputEpoch();
        // The speed is compared bit by bit because it can be NaN in recorder mode; a NaN differs
        // from itself under !=, and the speed would be written on each pass.
        if (m_SpeedTarget != m_ControllerPlayable || m_SpeedEpoch != epoch ||
            std::memcmp(&m_SpeedSet, &m_Speed, sizeof(m_Speed)) != 0)
        {
            m_ControllerPlayable->SetControllerSpeed(m_Speed);
            m_SpeedTarget = m_ControllerPlayable;
            m_SpeedEpoch = epoch;
            m_SpeedSet = m_Speed;
        }
    }
    return m_BindingsReady;
}

void Animator::RebindFromLoad(bool drop)
{
    if (drop)
    {
        WriteDefaultValues();
        DestroyControllerPlayable();
    }
    // A rebind would free bindings that the running write-back is still using.
    if ((m_RunningCallbacks & kCallbackWriteBack) != 0)
        return;
    Rebind();
    UpdateRendererTracking();
}

void Animator::UpdateRendererTracking()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Removes the old listeners first; otherwise a renderer found again would be listed twice.
    UnregisterRenderers();
    // Mode 0 does no culling, so no renderer is followed and the animator counts as visible.
    if (m_CullingMode == 0)
    {
        m_Visible = true;
        return;
    }
    if (Transform* transform = gameObject->QueryComponent<Transform>())
        RegisterRenderers(*transform);
    // With no renderer in the hierarchy this is false, so an animator with culling on starts as
    // not visible.
    m_Visible = AnyRendererVisible();
}

void Animator::RegisterRenderers(Transform& transform)
{
    // One renderer per game object, then the children depth first.
    if (Renderer* renderer = transform.GetGameObject().QueryComponent<Renderer>())
    {
        // Ids are stored and not pointers, so an entry whose renderer no longer exists is skipped
        // when it is resolved.
        m_VisibilityRenderers.push_back(renderer->GetInstanceID());
        renderer->GetEventList().Add(&Animator::OnRendererEvent, this);
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        RegisterRenderers(transform.GetChild(i));
}

void Animator::UnregisterRenderers()
{
    for (int32_t id : m_VisibilityRenderers)
        if (Renderer* renderer = PPtrResolveTyped<Renderer>(id, false))
            renderer->GetEventList().Remove(&Animator::OnRendererEvent, this);
    m_VisibilityRenderers.clear();
}

bool Animator::AnyRendererVisible() const
{
    for (int32_t id : m_VisibilityRenderers)
        if (Renderer* renderer = PPtrResolveTyped<Renderer>(id, false))
            if (renderer->IsInScene() && renderer->IsVisibleInScene())
                return true;
    return false;
}

// Turns the event of one renderer into the visibility of the whole animator: one visible renderer
// is enough, while hiding needs all of them to be out of sight.
void Animator::OnRendererEvent(void* userData, Object* renderer, int32_t eventCode)
{
    Animator& animator = *static_cast<Animator*>(userData);
    bool visible;
    switch (eventCode)
    {
    case kRendererBecameVisibleEvent:
        visible = true;
        break;
    case kRendererBecameInvisibleEvent:
        visible = animator.AnyRendererVisible();
        break;
    case kObjectWillBeDestroyedEvent:
    {
        // The dying renderer leaves the list before visibility is asked for, so it no longer
        // counts. The last id fills the gap: {5, 8, 9} without 8 becomes {5, 9}.
        std::vector<int32_t>& ids = animator.m_VisibilityRenderers;
        auto it = std::find(ids.begin(), ids.end(), renderer->GetInstanceID());
        if (it != ids.end())
        {
            *it = ids.back();
            ids.pop_back();
        }
        visible = animator.AnyRendererVisible();
        break;
    }
    default:
        return;
    }
    // May pass an unchanged value; SetVisible runs its catch-up only on the step from hidden to
    // visible.
    animator.SetVisible(visible);
}

void Animator::Rebind()
{
    GameObject* gameObject = GetGameObjectPtr();
    if ((m_RunningCallbacks & kCallbackWriteBack) != 0 || gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    // The avatar data comes before the bindings, since binding a humanoid or flattened animator
    // uses its skeleton binding.
    if (!SetupAvatarDataSet())
        return;
    CreateGraph();
    CreateControllerPlayable();
    // Needs the graph and the controller playable made above: the clips to bind are collected from
    // the sources of the bound outputs.
    CreateBindings();
    PrepareBoundPlayables();
}

const dynamic_array<int32_t>* Animator::GetStateMachineBehaviourList() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_Controller.GetInstanceID() == 0 ||
        m_ControllerPlayable == nullptr)
        return nullptr;
    // Points at the playable's own list, so it is good only as long as the controller playable
    // lives.
    return &m_ControllerPlayable->GetStateMachineBehaviourList();
}

Transform* Animator::GetAvatarRoot()
{
    // The cached id saves the component lookup. Setting m_AvatarRoot to 0, as ClearBindings does,
    // forces a new one.
    if (Transform* cached = PPtrResolveTyped<Transform>(m_AvatarRoot, false))
        return cached;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    m_AvatarRoot = root != nullptr ? root->GetInstanceID() : 0;
    return root;
}

bool Animator::SetupAvatarDataSet()
{
    // No avatar asset exists in this build: the constant set in code, else the default avatar, which
    // a flattened hierarchy cannot use (it has no skeleton to place the exposed transforms).
    if (m_AvatarConstant == nullptr && m_AvatarSource != nullptr)
        m_AvatarConstant = m_AvatarSource;
    if (m_AvatarConstant == nullptr)
    {
        if (!m_HasTransformHierarchy)
            return false;
        m_AvatarConstant = animcore::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1,
                                                          animcore::XformIdentity(), m_AllocatorB);
        // Only the default avatar made here belongs to the animator; DestroyAvatarDataSet uses
        // this flag to leave a constant from SetAvatarConstant alone.
        m_OwnsDefaultAvatar = m_AvatarConstant != nullptr;
    }
    // CreateAvatarRecords may stop halfway, so the cleanup has to cope with records that were not
    // made.
    if (m_AvatarConstant == nullptr || !CreateAvatarRecords())
    {
        DestroyAvatarDataSet();
        return false;
    }
    m_AvatarInitialized = true;
    m_FirstUpdate = true;
    m_Written = false;
    return true;
}

bool Animator::CreateAvatarRecords()
{
    const animcore::AvatarConstant& constant = *m_AvatarConstant;
    m_AvatarInput = animcore::CreateAvatarEvalInput(m_AllocatorB);
    m_AvatarState = animcore::CreateAvatarState(m_AllocatorB);
    m_AvatarScratch = animcore::CreateAvatarScratch(constant, m_AllocatorB);
    // With a hierarchy only a humanoid needs the avatar's poses; a flattened one writes from them.
    m_AvatarOutput = animcore::CreateAvatarEvalOutput(constant, m_HasTransformHierarchy, m_AllocatorB);
    if (m_AvatarInput == nullptr || m_AvatarState == nullptr || m_AvatarScratch == nullptr || m_AvatarOutput == nullptr)
        return false;
    // Humanoid evaluation needs all three poses. If one is missing, the animator is treated as
    // generic from here on.
    m_Humanoid = animcore::AvatarHasHuman(constant) && m_AvatarScratch->humanLocalPose != nullptr &&
                 m_AvatarOutput->avatarPose != nullptr && m_AvatarOutput->sourcePose != nullptr;
    Transform* root = GetAvatarRoot();
    if (!m_HasTransformHierarchy)
    {
        m_SkeletonBinding = root != nullptr ? animcore::BindExposedTransforms(*root, m_AvatarConstant, m_AllocatorB)
                                            : nullptr;
        const animcore::Skeleton* skeleton = constant.m_AvatarSkeleton.Get();
        if (skeleton != nullptr && skeleton->m_Count != 0)
            m_AvatarGlobalPose = animcore::CreateSkeletonPose(*skeleton, m_AllocatorB);
        // The global pose may be absent only when there is no avatar pose to write from.
        return m_SkeletonBinding != nullptr &&
               (m_AvatarGlobalPose != nullptr || m_AvatarOutput->avatarPose == nullptr);
    }
    // A generic animator with a real hierarchy binds its transforms by path and needs no skeleton
    // binding.
    if (!m_Humanoid)
        return true;
    m_SkeletonBinding = root != nullptr ? animcore::BindAvatarSkeleton(*root, m_AvatarConstant, m_AllocatorB) : nullptr;
    return m_SkeletonBinding != nullptr;
}

void Animator::DestroyAvatarDataSet()
{
    // BindControllerValues makes this buffer, but it lives with the avatar data:
    // ReleaseControllerBindings leaves it, and it is freed here or at the next bind.
    DestroyEvaluationBuffer(m_AvatarMemory, m_AllocatorB);
    m_AvatarMemory = nullptr;
    animcore::DestroyAvatarSkeletonBinding(m_SkeletonBinding, m_AllocatorB);
    m_SkeletonBinding = nullptr;
    if (m_AvatarGlobalPose != nullptr)
        animcore::DestroySkeletonPose(m_AvatarGlobalPose, m_AllocatorB);
    m_AvatarGlobalPose = nullptr;
    animcore::DestroyAvatarEvalOutput(m_AvatarOutput, m_AllocatorB);
    m_AvatarOutput = nullptr;
    animcore::DestroyAvatarScratch(m_AvatarScratch, m_AllocatorB);
    m_AvatarScratch = nullptr;
    animcore::DestroyAvatarState(m_AvatarState, m_AllocatorB);
    m_AvatarState = nullptr;
    animcore::DestroyAvatarEvalInput(m_AvatarInput, m_AllocatorB);
    m_AvatarInput = nullptr;
    // Comes after the records above, which were made from this constant. The const_cast is limited
    // to the constant the animator owns.
    if (m_OwnsDefaultAvatar)
        animcore::DestroyAvatarConstant(const_cast<animcore::AvatarConstant*>(m_AvatarConstant), m_AllocatorB);
    m_AvatarConstant = nullptr;
    m_OwnsDefaultAvatar = false;
    m_AvatarInitialized = false;
    m_Humanoid = false;
    m_WritePending = false;
}

void Animator::SetHasTransformHierarchy(bool on)
{
    if (on == m_HasTransformHierarchy)
        return;
    // The bindings of the other form go; the next update binds in the new one.
    m_HasTransformHierarchy = on;
    m_AvatarRoot = 0;
    ClearBindings();
}

// The caller keeps ownership, so the constant has to stay alive until another is set and the
// bindings are cleared.
void Animator::SetAvatarConstant(const animcore::AvatarConstant* constant)
{
    if (constant == m_AvatarSource)
        return;
    // As an edit of the avatar: the bindings go and are made again at the next update.
    m_AvatarSource = constant;
    m_AvatarRoot = 0;
    ClearBindings();
}

void Animator::CreateGraph()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    // The graph is made once and only for an animator with a controller. An existing graph goes
    // straight to the loop at the end.
    if (!m_Graph.IsValid() && controller != nullptr)
    {
        const std::string name = std::string(GetName()) + ".Animator";
        PlayableGraph* graph = PlayableGraph::Create(name.c_str());
        m_Graph = graph->GetHandle();
        AnimationPlayableOutput* output = VZ_NEW(AnimationPlayableOutput, kMemDirector)("AnimatorOuput", graph);
        graph->AddOutput(output);
        m_Output = output->GetHandle();
        output->SetTarget(this);
        if (m_ControllerPlayable != nullptr)
            output->SetSourcePlayable(m_ControllerPlayable);
        // Update mode 2 is handed to the graph as it is; modes 0 and 1 share graph mode 1 and
        // differ only in the phase set next.
        graph->SetUpdateMode(m_UpdateMode == 2 ? 2 : 1);
        ApplyUpdateModeToGraph();
    }
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        if (playable->GetController() != controller && !playable->IsValid())
            playable->RebuildController();
}

void Animator::CreateControllerPlayable()
{
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    PlayableGraph* graph = m_Graph.Get();
    if (controller == nullptr || graph == nullptr)
        return;
    // An existing playable keeps its state. After the block the graph is played again if the
    // animator is in the manager.
    if (m_ControllerPlayable == nullptr)
    {
        AnimatorControllerPlayable* playable = graph->NewPlayable<AnimatorControllerPlayable>();
        graph->AddPlayable(playable);
        m_ControllerPlayable = playable;
        playable->SetController(controller);
        // A rebuilt playable (the controller asset changed) keeps the animator's speed.
        playable->SetControllerSpeed(m_Speed);
        playable->SetBehaviourTarget(this, nullptr);
        if (AnimationPlayableOutput* output = static_cast<AnimationPlayableOutput*>(m_Output.Get()))
            output->SetSourcePlayable(playable);
        // Puts the animator among the controller's dependents; DestroyControllerPlayable and
        // RemoveBoundOutput clear this link.
        m_ControllerLink.AddUser(controller->GetDependents());
    }
    if (IsAddedToManager())
        PlayGraphWhenAdded();
}

void Animator::DestroyControllerPlayable()
{
    if (m_ControllerPlayable != nullptr)
    {
        AnimatorControllerPlayable* playable = m_ControllerPlayable;
        // The member is cleared first, so code reached from the calls below does not find a
        // playable that is about to go.
        m_ControllerPlayable = nullptr;
        if (AnimationPlayableOutput* output = static_cast<AnimationPlayableOutput*>(m_Output.Get()))
            output->SetSourcePlayable(nullptr);
        if (PlayableGraph* graph = m_Graph.Get())
        {
            graph->DestroyPlayable(playable->GetHandle());
            // Carries the destruction out now, so the playable is gone when the list of
            // controllers is collected again below.
            graph->ProcessPendingDestroys();
        }
    }
    m_ControllerLink.Clear();
    CollectControllerPlayables();
    // Without a controller id the graph has no purpose. With one it is kept for the next playable.
    if (m_Controller.GetInstanceID() == 0)
        DestroyGraph();
}

void Animator::DestroyGraph()
{
    if (m_Graph.IsValid())
    {
        // The output lets go of the animator before the graph is destroyed, so it does not keep a
        // target that may be on its way out as well.
        if (AnimationPlayableOutput* output = static_cast<AnimationPlayableOutput*>(m_Output.Get()))
            output->SetTarget(nullptr);
        PlayableGraph::Destroy(m_Graph);
    }
    m_Graph = HPlayableGraph();
    m_Output = HPlayableOutput();
    m_BoundOutputs.clear();
    m_ControllerPlayables.clear();
}

void Animator::CollectUsedClips()
{
    m_UsedClips.clear();
    m_ClipLinks.Clear();
    for (const BoundOutput& bound : m_BoundOutputs)
        if (AnimationPlayable* source = dynamic_cast<AnimationPlayable*>(bound.source.Get()))
            source->CollectAnimationClips(m_UsedClips);
    for (AnimationClip* clip : m_UsedClips)
    {
        if (!clip->GetEvents().empty())
            m_HasEventClips = true;
        // Makes the animator a user of each clip it plays. The links are cleared at the top, so
        // clips no longer used drop out.
        m_ClipLinks.AddUser(clip->GetUsers());
    }
}

// Expects the earlier bindings to be released: m_TemporarySet is overwritten without being freed,
// and the callers go through ReleaseBindings first.
void Animator::CreateBindings()
{
    CollectUsedClips();
    RuntimeAnimatorController* controller = GetRuntimeAnimatorController();
    const AnimationSetBindings* set = nullptr;
    // With one output the set built by the controller is borrowed. Otherwise a set over all used
    // clips is made, which the animator owns and ReleaseBindings destroys.
    if (controller != nullptr && m_BoundOutputs.size() == 1)
        set = controller->GetAnimationSetBindings();
    else
    {
        // The stream's default-values clip makes every streamed value bound.
        std::vector<AnimationClip*> clips = m_UsedClips;
        if (AnimationClip* defaults = m_StreamBindings.GetDefaultValuesClip())
            clips.push_back(defaults);
        m_TemporarySet =
            CreateAnimationSetBindings(clips.data(), static_cast<uint32_t>(clips.size()), m_AllocatorA);
        set = m_TemporarySet;
    }
    if (set == nullptr)
        return;
    ReleaseControllerBindings();
    if (!BindControllerValues(*set))
        return;
    // Steps over 0 and 1, which have a meaning elsewhere: 1 marks the empty evaluation constant
    // and 0 a released input. So 0 and -1 both lead to 2, and 2 leads to 3.
    m_BindingVersion = m_BindingVersion == 0 || m_BindingVersion == -1 ? 2 : m_BindingVersion + 1;
    RefreshEvaluationConstant();
    m_BindingsReady = m_AvatarInitialized && m_BoundSet != nullptr;
}

bool Animator::BindControllerValues(const AnimationSetBindings& set)
{
    Transform* root = GetAvatarRoot();
    if (root == nullptr || set.clipTable == nullptr)
        return false;
    // Set before anything can fail; each failure below goes through ReleaseControllerBindings,
    // which resets it.
    m_BoundSet = &set;
    m_BoundTransform = root;
    // With a hierarchy the curves bind to real transforms; a flattened one binds through the
    // avatar and the skeleton binding that CreateAvatarRecords made.
    if (m_HasTransformHierarchy)
        m_SceneBindings = animcore::BindGenericAnimation(set, *root, m_AvatarConstant,
                                                         m_AllowConstantClipSamplingOptimization, m_AllocatorC);
    else if (m_SkeletonBinding != nullptr && m_AvatarConstant != nullptr)
        m_SceneBindings =
            animcore::BindGenericAnimationOptimized(set, *root, *m_AvatarConstant, *m_SkeletonBinding,
                                                    m_AllowConstantClipSamplingOptimization, m_AllocatorC);
    if (m_SceneBindings == nullptr)
    {
        ReleaseControllerBindings();
        return false;
    }
    m_BindingEntries.clear();
    for (uint32_t i = 0; i < set.genericBindingCount; ++i)
    {
        const animcore::GenericBinding& binding = set.genericBindings[i];
        AnimatorBindingEntry entry;
        entry.pathHash = binding.path;
        entry.kind = animcore::kFloatType;
        entry.index = i;
        // Marks float curves that target the Animator on the root object itself, where the path
        // hash is 0.
        entry.animatorCurve = binding.path == 0 && binding.typeID == static_cast<int32_t>(TypeRecords::Animator.GetPersistentTypeID()) ? 1 : 0;
        entry.attribute = binding.attribute;
        m_BindingEntries.push_back(entry);
    }
    const animcore::ValueArrayConstant* constant = set.clipTable->valueArrayConstant;
    m_GenericBindings = AnimatorGenericBindings();
    m_GenericBindings.valueArrayConstant = constant;
    m_GenericBindings.bindingCount = static_cast<uint32_t>(m_BindingEntries.size());
    // Points into m_BindingEntries, so that vector must not change while the bindings are in use.
    m_GenericBindings.bindings = m_BindingEntries.data();
    m_DefaultValues = animcore::CreateValueArray(constant, m_AllocatorC);
    // A buffer from an earlier bind can still be here, because ReleaseBindings does not free it.
    DestroyEvaluationBuffer(m_AvatarMemory, m_AllocatorB);
    m_AvatarMemory = CreateEvaluationBuffer(constant, m_Humanoid, true, m_AllocatorB);
    if (m_DefaultValues == nullptr || m_AvatarMemory == nullptr)
    {
        ReleaseControllerBindings();
        return false;
    }
    ReadDefaultValues();
    // Starts the evaluation buffer from the same values, so values that no clip writes begin at
    // what the scene held.
    animcore::ValueArrayCopy(*m_DefaultValues, *m_AvatarMemory->values);
    return true;
}

void Animator::ReadDefaultValues()
{
    // What the scene held when bound is what unanimated values fall back to: binding read it (without
    // a hierarchy the avatar's own pose stands in for the transforms that do not exist).
    animcore::ValueArrayCopy(*m_SceneBindings->boundValues.values, *m_DefaultValues);
}

void Animator::WriteDefaultValues()
{
    // Does nothing unless a bind has finished, since both the values and their targets come from
    // it.
    if (m_DefaultValues == nullptr || m_SceneBindings == nullptr)
        return;
    // A humanoid's bones go back to where they stood when bound; the animator's own node (0) is
    // left to root motion, as in the evaluated write.
    if (m_HasTransformHierarchy && m_SkeletonBinding != nullptr && m_SkeletonBinding->pose != nullptr)
        animcore::WriteSkeletonPoseToTransforms(*m_SkeletonBinding, *m_SkeletonBinding->pose, 1, 0);
    animcore::WriteBoundTransforms(*m_SceneBindings, *m_DefaultValues, nullptr, 0);
    // Marked, the moved transforms still wait for their hierarchy to be queued.
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    if (dispatch != nullptr && m_BoundTransform != nullptr)
        dispatch->QueueChangedHierarchy(*m_BoundTransform->GetTransformAccess().hierarchy);
    animcore::WriteBoundFloats(*m_SceneBindings, *m_DefaultValues);
    animcore::WriteBoundDiscreteValues(*m_SceneBindings, *m_DefaultValues);
    animcore::WriteBoundIntegers(*m_SceneBindings, *m_DefaultValues);
}

void Animator::ReleaseControllerBindings()
{
    animcore::DestroyAnimatorGenericBindings(m_SceneBindings, m_AllocatorC);
    m_SceneBindings = nullptr;
    if (m_DefaultValues != nullptr)
        animcore::DestroyValueArray(m_DefaultValues, m_AllocatorC);
    m_DefaultValues = nullptr;
    m_BindingEntries.clear();
    // Reset together with m_BindingEntries, into which it points.
    m_GenericBindings = AnimatorGenericBindings();
    // The set is only forgotten here; it belongs to the controller or is held by m_TemporarySet.
    m_BoundSet = nullptr;
    m_BoundTransform = nullptr;
}

// Brings the evaluation constant and the input up to the current binding version. The two versions
// are kept apart because ReleaseBindings resets only the input.
void Animator::RefreshEvaluationConstant()
{
    if (m_BoundSet == nullptr)
    {
        m_EvaluationConstant = EvaluationConstant();
        m_EvaluationConstantVersion = 1;
    }
    else if (m_EvaluationConstantVersion != m_BindingVersion)
    {
        EvaluationConstant constant;
        constant.valueArrayConstant = m_BoundSet->clipTable->valueArrayConstant;
        constant.defaultValues = m_DefaultValues;
        constant.bindingSet = &m_GenericBindings;
        constant.avatarConstant = m_AvatarConstant;
        constant.clipTable = m_BoundSet->clipTable;
        constant.gravityWeightIndex = m_BoundSet->clipTable->gravityWeightIndex;
        if (m_SceneBindings != nullptr)
        {
            constant.rootPositionIndex = m_SceneBindings->rootPositionIndex;
            constant.rootRotationIndex = m_SceneBindings->rootRotationIndex;
            constant.rootScaleIndex = m_SceneBindings->rootScaleIndex;
        }
        // An index of -1 means no curve drives that part of the root, so one bound part is enough
        // to turn root motion on.
        constant.hasRootMotion =
            constant.rootPositionIndex != -1 || constant.rootRotationIndex != -1 || constant.rootScaleIndex != -1;
        constant.noSecondPose = 1;
        constant.humanoid = m_Humanoid ? 1 : 0;
        m_EvaluationConstant = constant;
        // No avatar class exists yet, so the stream's transform handles have no skeleton to find.
        AnimatorStreamAvatarBindings avatar;
        avatar.bindings = m_BoundSet;
        m_StreamBindings.ResolveStreamHandles(avatar);
        m_EvaluationConstantVersion = m_BindingVersion;
    }
    if (m_EvaluationInputVersion != m_BindingVersion)
    {
        // The pass mask shows whether the input was allocated; a default-made input has none and
        // needs no destroying.
        if (m_EvaluationInput.passMask != nullptr)
            DestroyEvaluationInput(m_EvaluationInput, m_AllocatorC);
        m_EvaluationInput = EvaluationInput();
        if (m_EvaluationConstant.valueArrayConstant != nullptr)
        {
            CreateEvaluationInput(m_EvaluationInput, m_EvaluationConstant, m_AllocatorC);
            m_EvaluationInput.bindingSet = &m_GenericBindings;
            m_EvaluationInput.generic = 1;
        }
        m_EvaluationInputVersion = m_BindingVersion;
    }
}

void Animator::PrepareBoundPlayables()
{
    RefreshEvaluationConstant();
    for (const BoundOutput& bound : m_BoundOutputs)
        if (AnimationPlayable* source = dynamic_cast<AnimationPlayable*>(bound.source.Get()))
        {
            if (m_EvaluationConstant.valueArrayConstant != nullptr)
            {
                // Memory made for an earlier layout must not be read with the new constant, so it
                // is invalidated before the subtree is allocated again.
                AnimationPlayable::InvalidateMemory(source);
                AnimationPlayable::AllocateSubtree(*source, m_EvaluationConstant);
                source->CaptureOutput(m_EvaluationConstant, nullptr);
            }
        }
    // Worked out anew from all controllers, so it can also go back to false.
    m_HasStateMachineBehaviours = false;
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        m_HasStateMachineBehaviours = m_HasStateMachineBehaviours || playable->HasStateMachineBehaviours();
}

// Frees what depends on the clips and keeps the avatar data, so a change of clips can bind again
// without the avatar. ClearBindings calls this and then drops the avatar data as well.
void Animator::ReleaseBindings()
{
    m_BindingsReady = false;
    m_UsedClips.clear();
    // Has to come before the temporary set is destroyed, because m_BoundSet may point to it.
    ReleaseControllerBindings();
    DestroyAnimationSetBindings(m_TemporarySet, m_AllocatorA);
    m_TemporarySet = nullptr;
    if (m_ControllerPlayable != nullptr)
        m_ControllerPlayable->FreeMemory();
    if (m_EvaluationInput.passMask != nullptr)
        DestroyEvaluationInput(m_EvaluationInput, m_AllocatorC);
    m_EvaluationInput = EvaluationInput();
    // Makes RefreshEvaluationConstant build a new input even if the binding version has not
    // changed.
    m_EvaluationInputVersion = 0;
    m_ClipLinks.Clear();
}

void Animator::ClearBindings()
{
    if ((m_RunningCallbacks & kCallbackWriteBack) != 0)
        return;
    // Listeners are told while the bindings still exist, and the job is waited for before the
    // first of them is freed.
    GetEventList().Invoke(this, kAnimatorBindingsClearedEvent);
    SyncFence(m_JobFence);
    m_AvatarRoot = 0;
    ReleaseBindings();
    DestroyAvatarDataSet();
    // The constant holds pointers to the default values and the avatar that were just freed, so it
    // is emptied along with them.
    m_EvaluationConstant = EvaluationConstant();
    m_EvaluationConstantVersion = 1;
    if (m_Graph.IsValid() && !IsAddedToManager())
    {
        m_Graph.Get()->Stop();
        // With the flag set, a disabled animator keeps its playable and so the state of its state
        // machines for the next enable.
        if (!m_KeepAnimatorControllerStateOnDisable)
            DestroyControllerPlayable();
    }
    m_RecorderMode = 0;
    m_AvatarLink.Clear();
    m_BindingsReady = false;
}

void Animator::NotifyOverrideClipChanged()
{
    // The state machines keep running; only the clips they play and the bindings change.
    for (AnimatorControllerPlayable* playable : m_ControllerPlayables)
        playable->RefreshClips();
    FreeParameterSnapshot();
    // Swaps only the layout. Unlike ClearBindings it leaves the avatar data and the controller
    // playable in place.
    ReleaseBindings();
    CreateBindings();
    PrepareBoundPlayables();
}

void Animator::FreeParameterSnapshot()
{
    m_ParameterSnapshot.clear();
    m_HasParameterSnapshot = false;
}

// --- Parameters ------------------------------------------------------------------------------------

namespace
{
template <class Operation> int32_t ForEachController(const std::vector<Animator::BoundOutput>& outputs,
                                                     const std::vector<AnimatorControllerPlayable*>& controllers,
                                                     Operation operation)
{
    // No outputs gives kParameterNoOutput, while outputs without a controller give 0. The results
    // of several controllers are combined bit by bit, so one failing controller shows in the
    // total.
    if (outputs.empty())
        return kParameterNoOutput;
    int32_t result = 0;
    for (AnimatorControllerPlayable* controller : controllers)
        result |= operation(*controller);
    return result;
}
} // namespace

int32_t Animator::SetFloat(uint32_t id, float value)
{
    return ForEachController(m_BoundOutputs, m_ControllerPlayables,
                             [&](AnimatorControllerPlayable& c) { return c.SetFloat(id, value); });
}

int32_t Animator::SetBool(uint32_t id, bool value)
{
    return ForEachController(m_BoundOutputs, m_ControllerPlayables,
                             [&](AnimatorControllerPlayable& c) { return c.SetBool(id, value); });
}

int32_t Animator::SetInteger(uint32_t id, int32_t value)
{
    return ForEachController(m_BoundOutputs, m_ControllerPlayables,
                             [&](AnimatorControllerPlayable& c) { return c.SetInteger(id, value); });
}

int32_t Animator::SetTrigger(uint32_t id)
{
    // A trigger is set through the bool path, so SetTrigger and SetBool with true reach the
    // controllers as the same call.
    return SetBool(id, true);
}

int32_t Animator::ResetTrigger(uint32_t id)
{
    return SetBool(id, false);
}

// Setters go to all collected controllers, but getters read only the first. The value is zeroed
// beforehand, so the caller has a defined value when there is nothing to read.
int32_t Animator::GetInteger(uint32_t id, int32_t& value) const
{
    value = 0;
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return kParameterNoOutput;
    return m_ControllerPlayables.front()->GetInteger(id, value);
}

int32_t Animator::GetFloat(uint32_t id, float& value) const
{
    value = 0.0f;
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return kParameterNoOutput;
    return m_ControllerPlayables.front()->GetFloat(id, value);
}

int32_t Animator::GetBool(uint32_t id, bool& value) const
{
    value = false;
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return kParameterNoOutput;
    return m_ControllerPlayables.front()->GetBool(id, value);
}

void Animator::SetSpeed(float speed)
{
    // Negative speeds and NaN stop the animator unless it is replaying a recording.
    m_Speed = m_RecorderMode == 0 ? (speed > 0.0f ? speed : 0.0f) : speed;
    // A speed of -2 arrives here as 0, or as -2 in recorder mode. Without a playable it is only
    // stored, and CreateControllerPlayable applies it later.
    if (m_ControllerPlayable != nullptr && GetRuntimeAnimatorController() != nullptr)
        m_ControllerPlayable->SetControllerSpeed(m_Speed);
}

int32_t Animator::GetLayerCount() const
{
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return 0;
    return m_ControllerPlayables.front()->GetLayerCount();
}

float Animator::GetLayerWeight(int32_t layer) const
{
    // -1 tells a missing controller apart from a layer whose weight is 0.
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return -1.0f;
    return m_ControllerPlayables.front()->GetLayerWeight(layer);
}

bool Animator::GetAnimatorStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const
{
    if (m_ControllerPlayables.empty())
        return false;
    return m_ControllerPlayables.front()->GetAnimatorStateInfo(layer, which, info);
}

int32_t Animator::GetAnimatorClipInfoCount(int32_t layer, bool current) const
{
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return 0;
    return m_ControllerPlayables.front()->GetAnimatorClipInfoCount(layer, current);
}

void Animator::GetAnimatorClipInfo(int32_t layer, bool current, std::vector<AnimatorClipInfo>& list) const
{
    // The list is left as it was when there is no controller, so earlier contents stay in it.
    if (m_BoundOutputs.empty() || m_ControllerPlayables.empty())
        return;
    m_ControllerPlayables.front()->GetAnimatorClipInfo(layer, current, list);
}

void Animator::Play(uint32_t stateHash, int32_t layer, float normalizedTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    // The animator's own controller must exist, yet the request then goes to all collected
    // controllers, including those from other graphs.
    if (gameObject == nullptr || !gameObject->IsActive() || GetRuntimeAnimatorController() == nullptr ||
        m_ControllerPlayable == nullptr)
        return;
    for (AnimatorControllerPlayable* controller : m_ControllerPlayables)
        controller->GotoState(layer, stateHash, false, normalizedTime, 0.0f, 0.0f);
}
