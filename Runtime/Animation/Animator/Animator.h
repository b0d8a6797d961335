#pragma once
// The component that plays an animator controller on its game object: one playable graph
// "<name>.Animator" with one output "AnimatorOuput" whose source is the animator's controller
// playable, the bindings of the controller's values to the hierarchy below it, and the records
// every animation playable reads during the two evaluation passes.
#include <cstdint>
#include <vector>
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/AvatarPlayback.h"
#include "Runtime/Animation/Director/AnimationEvaluationRecords.h"
#include "Runtime/Animation/Director/AnimationPlayableOutput.h"
#include "Runtime/Animation/Director/AnimatorGraphEvaluation.h"
#include "Runtime/Animation/Director/AnimatorStreamBindings.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/Animation/UserList.h"
#include "Runtime/Animation/animcore/AvatarEvalRecords.h"
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Jobs/JobFence.h"

class AnimationClip;
class AnimatorControllerPlayable;
namespace animcore
{
struct AvatarSkeletonBinding;
}
struct MessageData;
class RuntimeAnimatorController;
class Transform;

enum AnimatorRunningCallback : uint32_t
{
    kCallbackOnAnimatorMove = 0x2,
    kCallbackOnAnimatorIK = 0x4,
    kCallbackAnimationEvents = 0x8,
    kCallbackWriteBack = 0x10,
    kCallbackRebindAll = 0x40
};

// A reference to an avatar asset: this build has no avatar class, so it stays an instance ID stored
// as "PPtr<Avatar>".
struct AvatarReference
{
    int32_t m_InstanceID = 0;

    static const char* GetTypeString() { return "PPtr<Avatar>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(m_InstanceID, transfer);
    }
};

// Raised on the animator's own object event list when it drops its bindings.
const int32_t kAnimatorBindingsClearedEvent = 3;

// Added to the controller playables' codes when the animator has no bound output at all.
const int32_t kParameterNoOutput = 64;

class Animator : public Behaviour, public IAnimationOutputTarget
{
public:
    Animator(MemLabelId label, ObjectCreationMode mode);
    ~Animator() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    // Animators run from the Director's phases, never from the fixed update.
    void FixedUpdate() override {}
    void AddToManager() override;
    void RemoveFromManager() override;
    virtual void ApplyUpdateModeToGraph();
    // The controller playable's behaviour copies while the game object is active; null otherwise.
    virtual const dynamic_array<int32_t>* GetStateMachineBehaviourList() const;

    static void InitializeClass();
    static void CleanupClass();
    // Rebinds every live animator, keeping their controller playables (global callback array 29).
    static void RebindAllAnimators();

    // IAnimationOutputTarget.
    int32_t GetUpdateMode() const override { return m_UpdateMode; }
    void AddBoundOutput(AnimationPlayableOutput& output) override;
    void RemoveBoundOutput(AnimationPlayableOutput& output) override;
    void OnBoundOutputChanged(AnimationPlayableOutput& output) override;
    Object* GetTargetObject() override { return this; }

    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    // For writers: references by instance ID that need not resolve.
    void SetReferencePlaceholders(int32_t controller, int32_t avatar)
    {
        m_Controller = PPtr<RuntimeAnimatorController>(controller);
        m_Avatar.m_InstanceID = avatar;
    }
    // No avatar asset class exists: an avatar constant made in code stands in for the avatar's. It is
    // not owned and must outlive the animator's bindings; null goes back to the default avatar.
    void SetAvatarConstant(const animcore::AvatarConstant* constant);
    const animcore::AvatarConstant* GetAvatarConstant() const { return m_AvatarConstant; }
    // The avatar has a human with a skeleton and its records exist.
    bool IsHumanoid() const { return m_Humanoid; }
    const animcore::AvatarSkeletonBinding* GetSkeletonBinding() const { return m_SkeletonBinding; }
    // Without a transform hierarchy: the avatar skeleton's global pose of the last write (else null).
    const animcore::SkeletonPose* GetAvatarGlobalPose() const { return m_AvatarGlobalPose; }
    // Set when the evaluation wrote this frame's pose; cleared at the start of the state-machine pass.
    bool IsPoseWritten() const { return m_Written; }
    // The avatar's root pose and feet as the avatar steps left them (null while unbound).
    const animcore::AvatarState* GetAvatarState() const { return m_AvatarState; }
    bool HasBoundPlayables() const { return !m_BoundOutputs.empty(); }
    bool EnsureBound();
    void Rebind();
    void RebindFromLoad(bool drop);
    void ClearBindings();
    void CollectControllerPlayables();
    // "OnDidModifyOverrideClip": the controller playables refresh their clips, then the bindings are rebuilt.
    void NotifyOverrideClipChanged();

    // Parameters: result bits of the controller playables, 64 without an output.
    int32_t SetFloat(uint32_t id, float value);
    int32_t SetBool(uint32_t id, bool value);
    int32_t SetInteger(uint32_t id, int32_t value);
    int32_t SetTrigger(uint32_t id);
    int32_t ResetTrigger(uint32_t id);
    int32_t GetInteger(uint32_t id, int32_t& value) const;
    int32_t GetFloat(uint32_t id, float& value) const;
    int32_t GetBool(uint32_t id, bool& value) const;
    void SetSpeed(float speed);
    float GetSpeed() const { return m_Speed; }
    int32_t GetLayerCount() const;
    float GetLayerWeight(int32_t layer) const;
    bool GetAnimatorStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const;
    int32_t GetAnimatorClipInfoCount(int32_t layer, bool current) const;
    // Appends the weighted clips of the layer's current or next state in the first controller playable.
    void GetAnimatorClipInfo(int32_t layer, bool current, std::vector<AnimatorClipInfo>& list) const;
    // Normalized time; negative infinity keeps a state that is already playing.
    void Play(uint32_t stateHash, int32_t layer, float normalizedTime);

    // The manual update of scripts: both passes, also while disabled.
    using Behaviour::Update;
    void Update(float deltaTime);

    void SetCullingMode(int32_t mode) { m_CullingMode = mode; }
    int32_t GetCullingMode() const { return m_CullingMode; }
    void SetUpdateMode(int32_t mode) { m_UpdateMode = mode; }
    void SetApplyRootMotion(bool on) { m_ApplyRootMotion = on; }
    // Without a transform hierarchy only the exposed transforms exist, as children of the animator:
    // they follow their skeleton nodes' world poses. A change binds again at the next update.
    void SetHasTransformHierarchy(bool on);
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetKeepAnimatorControllerStateOnDisable(bool on) { m_KeepAnimatorControllerStateOnDisable = on; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    bool GetLinearVelocityBlending() const { return m_LinearVelocityBlending; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    bool GetKeepAnimatorControllerStateOnDisable() const { return m_KeepAnimatorControllerStateOnDisable; }
    void SetFireEvents(bool on) { m_FireEvents = on; }
    // Culling: the tracked renderers report through OnRendererEvent, which calls this.
    void SetVisible(bool visible);
    const std::vector<int32_t>& GetVisibilityRenderers() const { return m_VisibilityRenderers; }
    bool IsVisible() const { return m_Visible; }

    bool IsBound() const { return m_BindingsReady; }
    HPlayableGraph GetGraphHandle() const { return m_Graph; }
    HPlayableOutput GetOutputHandle() const { return m_Output; }
    AnimatorControllerPlayable* GetControllerPlayable() const { return m_ControllerPlayable; }
    const std::vector<AnimatorControllerPlayable*>& GetControllerPlayables() const { return m_ControllerPlayables; }
    int32_t GetMaxLayerCount() const { return m_MaxLayerCount; }
    int32_t GetBindingVersion() const { return m_BindingVersion; }
    const EvaluationConstant& GetEvaluationConstant() const { return m_EvaluationConstant; }
    AnimatorStreamBindings& GetStreamBindings() { return m_StreamBindings; }
    AvatarPlayback& GetPlayback() { return m_Playback; }
    JobFence& GetJobFence() { return m_JobFence; }
    uint32_t GetRunningCallbacks() const { return m_RunningCallbacks; }
    bool HasEventClips() const { return m_HasEventClips; }
    // A used clip gained events; the flag is never cleared while the animator lives.
    void SetHasEventClips() { m_HasEventClips = true; }
    bool FiresEvents() const { return m_FireEvents; }
    bool HasStateMachineBehaviours() const { return m_HasStateMachineBehaviours; }
    const AnimatorRootMotionOutputs& GetRootMotionOutputs() const { return m_RootMotion; }
    // The animator's own transform while bound (the batch reads it without a look-up), else null.
    Transform* GetBoundTransform() const { return m_BoundTransform; }

    // The bound outputs and their sources, the animator's own output first.
    struct BoundOutput
    {
        AnimationPlayableOutput* output;
        HPlayableOutput handle;
        HPlayable source;
        int32_t sourcePort;
    };
    const std::vector<BoundOutput>& GetBoundOutputs() const { return m_BoundOutputs; }

    // Pieces of the batch update (AnimatorBatchUpdate.cpp).
    // The batch loops wait on memory, not arithmetic: each asks for an animator a few entries
    // ahead, its own record first (stage 0), then what that record points at (stage 1); a pass that
    // writes the pose also asks for the bindings (stage 2), then the transforms they write (stage 3).
    void PrefetchFrameState(int32_t stage) const;
    // The game object's component list, which the OnAnimatorMove question walks; after stage 1.
    void PrefetchMessageReceivers() const;
    void BeginFrame(float deltaTime);
    void EvaluateStateMachine(const AnimatorOutputInput* inputs, uint32_t count);
    void EvaluatePose(const AnimatorOutputInput* inputs, uint32_t count);
    // Both passes' view of this animator's evaluation state.
    AnimatorEvaluationPass MakeEvaluationPass();
    // Humanoids: the evaluated human pose onto the human skeleton, then the avatar skeleton.
    // The transform's world pose into the avatar root of this frame (main thread).
    void CaptureRootPose();
    // Whether the pose pass reads that pose: a humanoid's retarget and a flattened hierarchy's
    // exposed transforms do; a generic hierarchy's written values are local and never do.
    bool PoseReadsRootPose() const { return m_Humanoid || !m_HasTransformHierarchy; }
    // And whether the state-machine pass does: the root motion and a humanoid's steps start from it;
    // without them the avatar's steps never run.
    bool StateMachineReadsRootPose() const { return m_ApplyRootMotion || m_Humanoid; }
    void RetargetHumanPose();
    void SolveIKAndCopyToAvatar();
    // IK pass `layer` of a humanoid: "OnAnimatorIK" and the state IK messages when some controller
    // playable's layer (or, for the first pass, a playable of the pose pass) wants it; true when it
    // was wanted and the animator is still bound.
    bool RunIKPass(int32_t layer);
    // The IK passes a humanoid asks for: one per controller layer, else one when a playable wants IK.
    int32_t GetIKPassCount() const;
    void SendAnimatorIK(int32_t layer);
    // The extra change bits go with every transform written (the physics' own for animate-physics).
    void WriteToTransforms(uint64_t physicsChangeMask);
    // Flattened hierarchy: the skeleton pose from the values, its global pose, the exposed transforms.
    void WriteExposedTransforms();
    // Without queueChanges the transform to list is handed back (null for none), for the caller to
    // list in an order of its own; listing is the one step whose order other systems see.
    Transform* FinishUpdate(float batchDeltaTime, bool queueChanges = true);
    // Whether FinishUpdate writes back nothing but the transforms' change marks: no bound floats,
    // discrete values, object references nor stream properties, whose writes may run scripts.
    bool WritesBackTransformsOnly() const;
    void ApplyRootMotion(uint64_t physicsChangeMask);
    // Whether ApplyRootMotion would do nothing at all; asked on the main thread.
    bool IsRootMotionStepIdle();
    void FireAnimationEvents(std::vector<ClipEventSpan>& spans);
    bool SendStateMachineBehaviourMessages(uint32_t mask, int32_t layer);
    void SetRunningCallback(uint32_t bit, bool on) { m_RunningCallbacks = on ? (m_RunningCallbacks | bit) : (m_RunningCallbacks & ~bit); }
    bool IsFirstUpdate() const { return m_FirstUpdate; }
    void ClearFirstUpdate(float batchDeltaTime);

private:
    template <class TransferFunction> void TransferSettings(TransferFunction& transfer);
    Transform* GetAvatarRoot();
    bool SetupAvatarDataSet();
    void DestroyAvatarDataSet();
    bool CreateAvatarRecords();
    void CreateGraph();
    void CreateControllerPlayable();
    void DestroyControllerPlayable();
    void DestroyGraph();
    void CreateBindings();
    void ReleaseBindings();
    void ReleaseControllerBindings();
    bool BindControllerValues(const AnimationSetBindings& set);
    void RefreshEvaluationConstant();
    void PrepareBoundPlayables();
    void CollectUsedClips();
    void WriteDefaultValues();
    void ReadDefaultValues();
    void ApplyCullingToPlayables();
    void UpdateRendererTracking();
    void RegisterRenderers(Transform& transform);
    void UnregisterRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* renderer, int32_t eventCode);
    static void OnDidAddComponent(Vuruz::Component* receiver, int32_t, const MessageData& data);
    void PlayGraphWhenAdded();
    void FreeParameterSnapshot();

    AnimatorStreamBindings m_StreamBindings;
    EvaluationConstant m_EvaluationConstant;
    int32_t m_EvaluationConstantVersion = 1;
    std::vector<BoundOutput> m_BoundOutputs;
    bool m_BindingsReady = false;
    bool m_Visible = false;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    uint32_t m_RunningCallbacks = 0;
    AvatarReference m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    // A: temporary set bindings; B: the avatar data set; C: the controller bindings.
    animcore::memory::HeapAllocator m_AllocatorA;
    animcore::memory::HeapAllocator m_AllocatorB;
    animcore::memory::HeapAllocator m_AllocatorC;
    std::vector<uint8_t> m_ParameterSnapshot;
    bool m_HasParameterSnapshot = false;

    // The avatar data set: the default avatar constant (no skeleton, no human) and the memory the
    // passes write into.
    const animcore::AvatarConstant* m_AvatarConstant = nullptr;
    const animcore::AvatarConstant* m_AvatarSource = nullptr;
    animcore::AvatarEvalInput* m_AvatarInput = nullptr;
    animcore::AvatarState* m_AvatarState = nullptr;
    animcore::AvatarScratch* m_AvatarScratch = nullptr;
    animcore::AvatarEvalOutput* m_AvatarOutput = nullptr;
    animcore::AvatarSkeletonBinding* m_SkeletonBinding = nullptr;
    // Flattened hierarchy: the avatar skeleton's global pose of the last write.
    animcore::SkeletonPose* m_AvatarGlobalPose = nullptr;
    bool m_Humanoid = false;
    // Set by the pose pass and by a wanted IK pass, cleared by the write.
    bool m_WritePending = false;
    bool m_OwnsDefaultAvatar = false;
    bool m_AvatarInitialized = false;
    // What the passes read of the animator every frame, next to the avatar records: a few lines.
    bool m_FirstUpdate = true;
    bool m_Written = false;
    bool m_ApplyRootMotion = false;
    bool m_FireEvents = true;
    bool m_HasEventClips = false;
    bool m_HasStateMachineBehaviours = false;
    bool m_HasTransformHierarchy = true;
    // The root-motion outputs hold what a pass without a walk left: no motion.
    bool m_RootMotionAtRest = false;
    float m_DeltaTime = 0.0f;
    float m_Speed = 1.0f;
    EvaluationBuffer* m_AvatarMemory = nullptr;
    Transform* m_BoundTransform = nullptr;
    animcore::AnimatorGenericBindings* m_SceneBindings = nullptr;
    AnimatorControllerPlayable* m_ControllerPlayable = nullptr;
    // What EnsureBound last put into the controller playable's input, and when.
    const AnimatorControllerPlayable* m_SpeedTarget = nullptr;
    uint32_t m_SpeedEpoch = 0;
    float m_SpeedSet = 0.0f;
    animcore::xform m_AvatarX = animcore::XformIdentity();

    // The controller bindings.
    AnimationSetBindings* m_TemporarySet = nullptr;
    const AnimationSetBindings* m_BoundSet = nullptr;
    std::vector<AnimatorBindingEntry> m_BindingEntries;
    AnimatorGenericBindings m_GenericBindings;
    animcore::ValueArray* m_DefaultValues = nullptr;
    EvaluationInput m_EvaluationInput;
    int32_t m_EvaluationInputVersion = 0;

    JobFence m_JobFence;
    AnimatorRootMotionOutputs m_RootMotion;
    bool m_LinearVelocityBlending = false;
    bool m_KeepAnimatorControllerStateOnDisable = false;
    std::vector<AnimatorControllerPlayable*> m_ControllerPlayables;
    std::vector<AnimatorControllerPlayable*> m_MessageWalkScratch;
    int32_t m_MessageWalkDepth = 0;
    int32_t m_MaxLayerCount = 0;
    std::vector<int32_t> m_VisibilityRenderers;
    UserList m_AvatarLink;
    UserList m_ClipLinks;
    UserList m_ControllerLink;
    UserList m_Users;
    AvatarPlayback m_Playback;
    int32_t m_RecorderMode = 0;
    bool m_AllowConstantClipSamplingOptimization = true;
    std::vector<AnimationClip*> m_UsedClips;
    int32_t m_BindingVersion = 1;
    HPlayableGraph m_Graph;
    HPlayableOutput m_Output;
    int32_t m_AvatarRoot = 0;
};

// CRC-32 of the name's bytes as a signed value; 0 for null.
int32_t AnimatorStringToHash(const char* name);
// Both passes over the outputs the Director collected (or one animator's, forced).
void AnimatorBatchUpdate(PlayableOutput* const* outputs, int32_t count, bool stateMachinePass, bool evaluationPass,
                         bool forced);
