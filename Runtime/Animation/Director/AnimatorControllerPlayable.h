#pragma once
// Runs an animator controller inside a playable graph: owns the controller's run-time memory,
// builds the fixed sub-graph its state machines drive (a layer mixer with one state-machine mixer
// per layer, each over two blend trees and a pose), updates the state machines once per frame and
// answers the Animator's parameter, layer and state queries.
#include <vector>
#include "Runtime/Animation/ChangeListener.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/Director/MonoBehaviourStateMachineInstances.h"
#include "Runtime/Animation/Director/StateMachineBehaviourDispatcher.h"
#include "Runtime/Animation/animcore/ControllerMemory.h"
#include "Runtime/Utilities/DynamicArray.h"

class AnimationLayerMixerPlayable;
class AnimationStateMachineMixerPlayable;
class RuntimeAnimatorController;

// Result bits of the parameter operations.
enum AnimatorParameterResult : int32_t
{
    kParameterDone = 1,
    kParameterWrongType = 2,
    kParameterNotFound = 4,
    kParameterControllerInvalid = 8,
    kParameterDrivenByCurve = 16
};

class AnimatorControllerPlayable : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    bool CanPrepareOffMainThread() const override;
    void PrepareFrame(const PlayableFrameContext& context) override;
    Object* GetAssetObject() const override;
    ScriptingClassPtr GetScriptingClass() const override;
    bool IsOfType(ScriptingClassPtr klass) const override;
    void Destroy() override;
    void EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                            EvaluationOutput& output) override;
    void EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                      EvaluationOutput& output) override;
    void CollectAnimationClips(std::vector<AnimationClip*>& clips) override;
    void CaptureOutput(const EvaluationConstant& constant, const EvaluationBuffer* previous) override;
    void CollectControllerPlayables(std::vector<AnimatorControllerPlayable*>& controllers) override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void FreeMemory() override;

    virtual int32_t GetFloat(uint32_t id, float& value) const;
    virtual int32_t SetFloat(uint32_t id, float value);
    virtual int32_t GetInteger(uint32_t id, int32_t& value) const;
    virtual int32_t SetInteger(uint32_t id, int32_t value);
    virtual int32_t GetBool(uint32_t id, bool& value) const;
    virtual int32_t SetBool(uint32_t id, bool value);
    virtual int32_t ResetTrigger(uint32_t id) { return SetBool(id, false); }
    virtual int32_t SetTrigger(uint32_t id) { return SetBool(id, true); }
    virtual bool IsValid() const { return m_ControllerMemory != nullptr; }

    // This playable's own copies of the controller's behaviours (the shared ones as they are);
    // true when behaviours exist.
    virtual bool CreateStateMachineBehaviours();
    virtual void DestroyStateMachineBehaviours();
    // Instance IDs, in the order of the controller's behaviour list.
    const dynamic_array<int32_t>& GetStateMachineBehaviourList() const { return m_Behaviours; }

    void SetController(RuntimeAnimatorController* controller);
    // After the controller's clip list changed (an override): the playing states take the new clips.
    void RefreshClips();
    void RebuildController();
    RuntimeAnimatorController* GetController() const { return m_Controller; }
    bool IsControllerValid() const { return m_Valid != 0; }
    // One state-machine step; also what PrepareFrame runs.
    void UpdateController(float deltaTime);

    bool ValidateLayerIndex(int32_t layer) const;
    int32_t GetLayerCount() const;
    float GetLayerWeight(int32_t layer) const;
    // The layer asks for an IK pass (its constant's IK flag); false for a layer that does not exist.
    bool IsLayerIKPassEnabled(int32_t layer) const;
    void SetLayerWeight(int32_t layer, float weight);
    bool IsLayerInTransition(int32_t layer) const;
    // which: 0 current, 1 next (while in transition).
    bool GetAnimatorStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const;
    // Weighted clips of the current or next state's blend tree; 0 for an invalid layer.
    int32_t GetAnimatorClipInfoCount(int32_t layer, bool current) const;
    // Appends the weighted clips of the layer's current or next state; false for an invalid layer,
    // an interrupted current state or a state without clips.
    bool GetAnimatorClipInfo(int32_t layer, bool current, std::vector<AnimatorClipInfo>& list) const;
    bool ValidateGotoState(int32_t& layer, uint32_t stateHash) const;
    void GotoState(int32_t layer, uint32_t stateHash, bool fixedTime, float time, float transitionDuration,
                   float transitionOffset);
    void Play(int32_t layer, uint32_t stateHash, float normalizedTime)
    {
        GotoState(layer, stateHash, false, normalizedTime, 0.0f, 0.0f);
    }

    // Null once the graph destroyed it.
    AnimationLayerMixerPlayable* GetLayerMixer() const;
    AnimationStateMachineMixerPlayable* GetLayerStateMachineMixer(int32_t layer) const;
    const animcore::ControllerMemory* GetControllerMemory() const { return m_ControllerMemory; }
    // The Animator's speed scales the state machines' time. The node's own clock speed would not:
    // the graph hands PrepareFrame the delta before it. Ignored without controller memory.
    void SetControllerSpeed(float speed);
    // Moves on whenever any controller playable makes its input anew: a speed set since the last
    // move still stands in its input.
    static uint32_t GetControllerInputEpoch();

    // What the state machines reach behaviours through; it points back at this playable.
    class BehaviourContext : public animcore::statemachine::IStateMachineBehaviourContext
    {
    public:
        explicit BehaviourContext(AnimatorControllerPlayable& owner) : m_Owner(owner) {}
        bool IsValid() const override;
        bool IsReadyForMessages() const override;
        bool HasStateMachineBehaviours() const override;
        void SendStateMachineMessage(uint32_t fullPathID, bool entry, int32_t layerIndex,
                                     animcore::statemachine::StateMachineMessageKind kind) override;

    private:
        AnimatorControllerPlayable& m_Owner;
    };

    // Set by whoever delivers behaviour messages (the Animator); none by default.
    using StateMachineMessageSink = void (*)(AnimatorControllerPlayable& playable, uint32_t pathHash, int32_t layer,
                                             int32_t messageID);
    void SetStateMachineMessageSink(StateMachineMessageSink sink) { m_MessageSink = sink; }
    virtual bool HasStateMachineBehaviours() const;

    // Behaviour messages go to the controller's behaviours through this playable's
    // dispatcher once the Animator has named itself (and its managed wrapper) here.
    void SetBehaviourTarget(Object* animator, ScriptingObjectPtr animatorWrapper);
    StateMachineBehaviourDispatcher& GetBehaviourDispatcher() { return m_Dispatcher; }
    // The message masks the layer's state machine left at its last update: [0] the current state's
    // (the exit state's when a transition completed), [1] the next state's, [2] the interrupted
    // state's. False for an invalid layer.
    bool GetLayerMessageMasks(int32_t layer, uint32_t (&masks)[3], bool& transitionCompleted) const;
    // The instance array the dispatcher calls; this playable's behaviour list by default.
    void SetBehaviourInstances(IStateMachineBehaviourInstances* instances) { m_InstancesOverride = instances; }
    bool IsStillValid() const override;
    IStateMachineBehaviourInstances* GetBehaviourInstances(const StateKey& key,
                                                           const StateMachineBehaviourArguments& arguments,
                                                           int32_t messageID, bool stateMessage) override;
    const StateMachineBehaviourVectorDescription* GetBehaviourRanges() const override;

private:
    // The parameter's value slot and type, or the failure bits.
    int32_t FindParameter(uint32_t id, uint32_t& type, uint32_t& index, uint32_t* position = nullptr) const;
    bool IsCurveDriven(uint32_t position) const;
    // FindParameter for a float, int or bool (also trigger) access: 0 with the value slot when the type fits
    // and the slot exists, else the failure; a write also fails on a curve-driven parameter.
    int32_t ResolveParameter(uint32_t id, uint32_t kind, bool write, uint32_t& index) const;
    // Curve-driven parameters: the pass selects their values, and the values travel both ways.
    void MarkCurveDrivenParameters(const EvaluationInput& input, bool select) const;
    void CopyParametersToValues(animcore::ValueArray& values) const;
    void CopyValuesToParameters(const animcore::ValueArray& values);
    void CreateControllerMemory();
    void DestroyControllerMemory();
    void BuildSubGraph();
    void DestroySubGraph();
    // The controller changed or goes: the mixers let go of the clip table it may have freed.
    static void OnControllerChanged(void* playable, int reason);
    void ApplyLayerSettings();
    const animcore::LayerConstant* Layer(int32_t layer) const;

    RuntimeAnimatorController* m_Controller = nullptr;
    ChangeListener m_ControllerListener;
    PlayableMemoryAllocator m_MemoryAllocator;
    const animcore::ControllerConstant* m_Constant = nullptr;
    animcore::ControllerMemory* m_ControllerMemory = nullptr;
    animcore::ControllerWorkspace* m_Workspace = nullptr;
    animcore::ControllerInput* m_ControllerInput = nullptr;
    animcore::ValueArray* m_OwnValues = nullptr;
    // Per parameter, the float value of the Animator curve that drives it, or -1.
    dynamic_array<int32_t> m_ParameterCurveMap{kMemAnimation};
    // By handle: the graph may destroy the sub-graph before this playable.
    HPlayable m_LayerMixer;
    // Per state machine, one mixer per motion set, and the same as the state machine sees them.
    std::vector<std::vector<AnimationStateMachineMixerPlayable*>> m_StateMachineTable;
    std::vector<std::vector<animcore::statemachine::IStateMachineMixer*>> m_StateMachineMixers;
    std::vector<AnimationClip*> m_Clips;
    BehaviourContext m_BehaviourContext{*this};
    StateMachineMessageSink m_MessageSink = nullptr;
    StateMachineBehaviourDispatcher m_Dispatcher;
    MonoBehaviourStateMachineInstances m_ControllerInstances;
    dynamic_array<int32_t> m_Behaviours{kMemAnimation};
    // Per entry: whether this playable made it (and so destroys it).
    dynamic_array<uint8_t> m_OwnedBehaviours{kMemAnimation};
    IStateMachineBehaviourInstances* m_InstancesOverride = nullptr;
    bool m_HasBehaviourTarget = false;
    // Set when the sub-graph entered the start states; the next update reports their entry.
    bool m_StartStatesEntered = false;
    uint8_t m_Valid = 1;
};
