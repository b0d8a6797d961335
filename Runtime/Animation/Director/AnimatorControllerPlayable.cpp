/*
 * Runs an animator controller as a node of a playable graph. Setting a controller makes its
 * runtime memory, workspace and input from the controller constant, then builds a sub-graph of one
 * layer mixer, a state machine mixer per layer, and blend trees with clips below them. Each
 * prepared frame evaluates the state machines, which drive those mixers, then resets used triggers
 * and pushes layer weights. Evaluation can also let animation curves drive controller parameters,
 * through a map made in AllocateMemory. The graph may destroy the sub-graph on its own, so code
 * that reaches the raw mixer pointers first asks GetLayerMixer whether it is still there.
 */
#include "Runtime/Animation/Director/AnimatorControllerPlayable.h"
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Director/AnimationBlendTreePlayable.h"
#include "Runtime/Animation/Director/AnimationClipPlayable.h"
#include "Runtime/Animation/Director/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationPosePlayable.h"
#include "Runtime/Animation/Director/AnimationStateMachineMixerPlayable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/animcore/StateMachineEvaluation.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"
#include "Runtime/Director/Core/PlayableGraph.h"
#include "Runtime/GameCode/CloneObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

using namespace animcore;
using namespace animcore::statemachine;

namespace
{
// An index past the count gives null, so callers can pass a layer's state machine index unchecked
// and test the pointer instead. The two helpers below follow the same rule.
const StateMachineConstant* StateMachineAt(const ControllerConstant& constant, uint32_t index)
{
    return index < constant.m_StateMachineCount ? constant.m_StateMachineArray[index].Get() : nullptr;
}

StateMachineMemory* StateMachineMemoryAt(const ControllerMemory& memory, uint32_t index)
{
    return index < memory.m_StateMachineCount ? memory.m_StateMachineMemory[index].Get() : nullptr;
}

const StateConstant* StateAt(const StateMachineConstant& machine, uint32_t index)
{
    return index < machine.m_StateConstantCount ? machine.m_StateConstantArray[index].Get() : nullptr;
}
} // namespace

AnimatorControllerPlayable::AnimatorControllerPlayable() : m_MemoryAllocator(*this, kMemAnimation)
{
    SetDerivedFlags(3);
}

// Releases the memory this object holds. The sub-graph and the copied behaviours are taken down in
// Destroy, while the node still has its graph.
AnimatorControllerPlayable::~AnimatorControllerPlayable()
{
    FreeMemory();
    DestroyControllerMemory();
}

bool AnimatorControllerPlayable::CanPrepareOffMainThread() const
{
    return m_Valid != 0;
}

Object* AnimatorControllerPlayable::GetAssetObject() const
{
    return m_Controller;
}

ScriptingClassPtr AnimatorControllerPlayable::GetScriptingClass() const
{
    return FindAnimationScriptingClass("AnimatorControllerPlayable");
}

bool AnimatorControllerPlayable::IsOfType(ScriptingClassPtr klass) const
{
    if (klass != nullptr && klass == FindAnimationScriptingClass("AnimatorControllerPlayable"))
        return true;
    return AnimationPlayable::IsOfType(klass);
}

// The sub-graph goes first because its mixers were bound to pointers into the controller memory
// that is released two steps later. The base class comes last, since DestroySubGraph still needs
// GetGraph to answer.
void AnimatorControllerPlayable::Destroy()
{
    DestroySubGraph();
    DestroyStateMachineBehaviours();
    DestroyControllerMemory();
    AnimationPlayable::Destroy();
}

// Setting the same pointer again does nothing, so this is not a way to force a rebuild. A null
// controller is accepted: the old memory and sub-graph are torn down, nothing new is made, and the
// playable becomes invalid.
void AnimatorControllerPlayable::SetController(RuntimeAnimatorController* controller)
{
    if (controller == m_Controller)
        return;
    // The copies belong to the old controller's list; its indices mean nothing to the new one.
    DestroyStateMachineBehaviours();
    m_Controller = controller;
    m_ControllerListener.Assign(controller != nullptr ? &controller->GetChangeListeners() : nullptr, this,
                                &AnimatorControllerPlayable::OnControllerChanged);
    RebuildController();
    // CanPrepareOffMainThread answers from m_Valid, so the graph is asked to look again when the
    // flag flips. Swapping one usable controller for another leaves the flag at 1 and skips that
    // work.
    const uint8_t valid = m_Controller != nullptr && m_Controller->GetControllerConstant(true) != nullptr ? 1 : 0;
    if (valid != m_Valid)
    {
        m_Valid = valid;
        if (PlayableGraph* graph = GetGraph())
            graph->RecheckThreadSafety();
    }
}

// The order matters. BuildSubGraph reads the constant, memory and workspace made by the first
// call, and the behaviours are copied once the new sub-graph stands. The last step marks this
// node's evaluation memory as stale, because its parameter map and values were made for the
// previous controller.
void AnimatorControllerPlayable::RebuildController()
{
    CreateControllerMemory();
    BuildSubGraph();
    CreateStateMachineBehaviours();
    InvalidateMemory(this);
}

// Fills two parallel arrays: m_Behaviours holds an instance ID per source entry and
// m_OwnedBehaviours holds 1 where that ID is a copy made here. Each source entry gets a slot, even
// when it can't be used, so positions match the controller's list. A source of missing, shared and
// private behaviours gives owned flags 0, 0, 1. The result tells whether the list has entries; a
// list that is already filled is left as it is.
bool AnimatorControllerPlayable::CreateStateMachineBehaviours()
{
    const StateMachineBehaviourVector* source =
        m_Controller != nullptr ? m_Controller->GetStateMachineBehaviours() : nullptr;
    if (!IsValid() || !m_Behaviours.empty() || source == nullptr)
        return !m_Behaviours.empty();
    const size_t count = source->m_Behaviours.size();
    m_Behaviours.reserve(count);
    m_OwnedBehaviours.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        const PPtr<MonoBehaviour> reference = source->m_Behaviours[i];
        MonoBehaviour* behaviour = reference;
        // A reference that doesn't resolve, or has no class, keeps its own ID and is marked as not
        // owned. Skipping it would shift the later entries to wrong positions.
        if (behaviour == nullptr || behaviour->GetClass() == nullptr)
        {
            m_Behaviours.push_back(reference.GetInstanceID());
            m_OwnedBehaviours.push_back(0);
            continue;
        }
        // A behaviour shared between animators is used directly, without a copy. Its flag of 0
        // keeps DestroyStateMachineBehaviours from destroying an object that others use.
        if (behaviour->GetManagedBehaviourRef().IsSharedBetweenAnimators())
        {
            m_Behaviours.push_back(behaviour->GetInstanceID());
            m_OwnedBehaviours.push_back(0);
            continue;
        }
        // The name is read before cloning because the copy's Awake can take the source behaviour
        // away, and the error message below still needs it.
        const std::string className = scripting_class_get_name(behaviour->GetClass());
        Object* clone = CloneObject(behaviour);
        const bool typed = clone != nullptr && clone->Is<MonoBehaviour>();
        // A failed copy, or one of another type, still takes a slot, with ID 0 and no ownership,
        // so that the positions stay aligned.
        m_Behaviours.push_back(typed ? clone->GetInstanceID() : 0);
        m_OwnedBehaviours.push_back(typed ? 1 : 0);
        if (clone != nullptr)
            clone->SetHideFlags(61);
        // The copy's Awake may have reset the animator, which takes the controller's list away.
        const StateMachineBehaviourVector* now =
            m_Controller != nullptr ? m_Controller->GetStateMachineBehaviours() : nullptr;
        // Once the list is gone, source may point at nothing valid, so the loop must not go on.
        // The copies made so far and the controller memory are dropped before returning false.
        if (now == nullptr || now->m_Behaviours.empty())
        {
            DestroyStateMachineBehaviours();
            DestroyControllerMemory();
            ErrorString(Format("An animator Reset was caused during %s::Awake. This will lead to undefined behaviour",
                               className.c_str())
                            .c_str());
            return false;
        }
    }
    return !m_Behaviours.empty();
}

// The members are swapped into locals before anything is destroyed. If a destruction leads back
// into this object, it finds empty lists and can't destroy the same copies twice.
void AnimatorControllerPlayable::DestroyStateMachineBehaviours()
{
    dynamic_array<int32_t> behaviours(kMemAnimation);
    dynamic_array<uint8_t> owned(kMemAnimation);
    behaviours.swap(m_Behaviours);
    owned.swap(m_OwnedBehaviours);
    for (size_t i = 0; i < behaviours.size(); ++i)
    {
        if (owned[i] == 0)
            continue;
        // The copies are held by ID, not by pointer, so one that was already destroyed elsewhere
        // is simply not found. Sharing is checked again here because the setting is read from the
        // live object, not remembered from the time of the copy.
        Object* object = InstanceIDToObjectMap::find(behaviours[i]);
        if (object != nullptr && object->Is<MonoBehaviour>() &&
            !static_cast<MonoBehaviour*>(object)->GetManagedBehaviourRef().IsSharedBetweenAnimators())
            DestroyObjectChecked(object, false);
    }
}

namespace
{
// One counter for all instances. Relaxed order is enough because only the number itself is read
// and no other data is published through it.
std::atomic<uint32_t> s_ControllerInputEpoch{0};
} // namespace

// A caller that remembers an earlier value can see from a difference that some controller input
// was remade since, though not which one. SetControllerSpeed has to be called again after such a
// change.
uint32_t AnimatorControllerPlayable::GetControllerInputEpoch()
{
    return s_ControllerInputEpoch.load(std::memory_order_relaxed);
}

// Makes memory, workspace and input together or not at all: if one of them fails,
// DestroyControllerMemory clears the others. The epoch advances even when the controller is null
// or has no constant, because the old input is gone in those cases too.
void AnimatorControllerPlayable::CreateControllerMemory()
{
    // A new input starts from its own speed: whoever set one sets it again.
    s_ControllerInputEpoch.fetch_add(1, std::memory_order_relaxed);
    DestroyControllerMemory();
    if (m_Controller == nullptr)
        return;
    const ControllerConstant* constant = m_Controller->GetControllerConstant(true);
    if (constant == nullptr)
    {
        WarningStringObject(Format("The Animator Controller (%s) you have used is not valid. Animations will not play",
                                   m_Controller->GetName())
                                .c_str(),
                            m_Controller->GetInstanceID());
        return;
    }
    m_ControllerMemory = animcore::CreateControllerMemory(*constant, m_MemoryAllocator);
    m_Workspace = CreateControllerWorkspace(*constant, m_MemoryAllocator);
    m_ControllerInput = CreateControllerInput(*constant, m_MemoryAllocator);
    if (m_ControllerMemory == nullptr || m_Workspace == nullptr || m_ControllerInput == nullptr)
    {
        DestroyControllerMemory();
        return;
    }
    // Set only after the three allocations have succeeded. A non-null m_Constant therefore means
    // that m_ControllerMemory, m_Workspace and m_ControllerInput exist as well, and several
    // methods lean on that without testing them.
    m_Constant = constant;
    const dynamic_array<AnimationClip*>& clips = m_Controller->GetAnimationClips();
    m_Clips.assign(clips.begin(), clips.end());
}

// Assigning m_Clips may move its storage, and the mixers were given its raw pointer and count in
// BindStateMachine. They must therefore receive both again, along with the new clip table. Table
// slots that no layer claimed are null and are passed over.
void AnimatorControllerPlayable::RefreshClips()
{
    if (m_Controller == nullptr || m_Constant == nullptr)
        return;
    const dynamic_array<AnimationClip*>& clips = m_Controller->GetAnimationClips();
    m_Clips.assign(clips.begin(), clips.end());
    // The clip table belongs to the controller's set bindings, which the change rebuilt.
    const AnimationSetBindings* setBindings = m_Controller->GetAnimationSetBindings();
    const AnimationSetClipTable* clipTable = setBindings != nullptr ? setBindings->clipTable : nullptr;
    for (const std::vector<AnimationStateMachineMixerPlayable*>& sets : m_StateMachineTable)
        for (AnimationStateMachineMixerPlayable* mixer : sets)
            if (mixer != nullptr)
                mixer->RefreshClips(m_Clips.data(), static_cast<uint32_t>(m_Clips.size()), clipTable);
}

// Listener callback, registered in SetController with this object as the untyped argument. It only
// lets go of what the change makes stale; RefreshClips is what hands the mixers a clip table
// again.
void AnimatorControllerPlayable::OnControllerChanged(void* playable, int)
{
    AnimatorControllerPlayable& owner = *static_cast<AnimatorControllerPlayable*>(playable);
    // Without the layer mixer the graph has destroyed the mixers too.
    if (owner.GetLayerMixer() == nullptr)
        return;
    for (const std::vector<AnimationStateMachineMixerPlayable*>& sets : owner.m_StateMachineTable)
        for (AnimationStateMachineMixerPlayable* mixer : sets)
            if (mixer != nullptr)
                mixer->DropClipTable();
    // The clip playables' memory points into the freed table too, clips unchanged or not: it goes now
    // and is made again from the rebuilt table before the next evaluation.
    std::vector<AnimationClipPlayable*> clips;
    owner.CollectClipPlayables(clips);
    for (AnimationClipPlayable* clip : clips)
    {
        clip->FreeMemory();
        InvalidateMemory(clip);
    }
}

// The blocks go back to m_MemoryAllocator, the allocator they were made with. The constant is
// merely forgotten, because it belongs to the controller. Nulling all four members lets later
// calls, such as UpdateController and FindParameter, see that there is nothing to work on and
// return early.
void AnimatorControllerPlayable::DestroyControllerMemory()
{
    animcore::DestroyControllerMemory(m_ControllerMemory, m_MemoryAllocator);
    DestroyControllerWorkspace(m_Workspace, m_MemoryAllocator);
    DestroyControllerInput(m_ControllerInput, m_MemoryAllocator);
    m_ControllerMemory = nullptr;
    m_Workspace = nullptr;
    m_ControllerInput = nullptr;
    m_Constant = nullptr;
}

// The sign is tested before the cast, because -1 would turn into 4294967295 as an unsigned value.
// A bad index or a missing constant gives null without a warning; ValidateLayerIndex is the
// variant that logs.
const LayerConstant* AnimatorControllerPlayable::Layer(int32_t layer) const
{
    if (m_Constant == nullptr || layer < 0 || static_cast<uint32_t>(layer) >= m_Constant->m_LayerCount)
        return nullptr;
    return m_Constant->m_LayerArray[layer].Get();
}

// The tables hold raw mixer pointers, so they must be emptied together with the nodes. With no
// graph, the handle and tables are just dropped.
void AnimatorControllerPlayable::DestroySubGraph()
{
    if (PlayableGraph* graph = GetGraph())
        graph->DestroySubgraph(m_LayerMixer);
    m_LayerMixer = HPlayable();
    m_StateMachineTable.clear();
    m_StateMachineMixers.clear();
}

// Wires this node to a layer mixer, the layer mixer to one state machine mixer per layer, and each
// of those to two blend trees and a pose. Each tree in turn has clips and a pose of its own. Two
// layers thus give 1 layer mixer, 2 state machine mixers, 4 trees and 6 poses, besides the clips.
// Any earlier sub-graph is removed first, even if a new one can't be built.
void AnimatorControllerPlayable::BuildSubGraph()
{
    DestroySubGraph();
    PlayableGraph* graph = GetGraph();
    if (m_Constant == nullptr || m_ControllerMemory == nullptr || graph == nullptr)
        return;
    const ControllerConstant& constant = *m_Constant;
    const AnimationSetBindings* setBindings = m_Controller->GetAnimationSetBindings();
    const AnimationSetClipTable* clipTable = setBindings != nullptr ? setBindings->clipTable : nullptr;

    AnimationLayerMixerPlayable* layerMixer = graph->NewPlayable<AnimationLayerMixerPlayable>();
    graph->AddPlayable(layerMixer);
    layerMixer->SetDerivedFlags(7);
    // Port 0 is reused when this node already has an input, so a rebuild doesn't add another one.
    // Port -1 takes a new port at the end; the layers below depend on this when they address their
    // input by layer index.
    ConnectQuietly(layerMixer, this, 0, GetInputCount() > 0 ? 0 : -1);
    m_LayerMixer = layerMixer->GetHandle();

    // Both tables are indexed by state machine, then by synchronized layer. A machine played by
    // its own layer and one synchronized layer has two slots, 0 and 1. They start as null and stay
    // so until a layer claims them, so readers must test each pointer.
    m_StateMachineTable.resize(constant.m_StateMachineCount);
    m_StateMachineMixers.resize(constant.m_StateMachineCount);
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
    {
        const StateMachineConstant* machine = StateMachineAt(constant, i);
        const uint32_t sets = machine != nullptr ? machine->m_SynchronizedLayerCount : 0;
        m_StateMachineTable[i].assign(sets, nullptr);
        m_StateMachineMixers[i].assign(sets, nullptr);
    }

    const auto newPlayable = [graph](AnimationPlayable* node) {
        graph->AddPlayable(node);
        node->SetDerivedFlags(7);
        return node;
    };
    for (uint32_t layer = 0; layer < constant.m_LayerCount; ++layer)
    {
        const LayerConstant& layerConstant = *constant.m_LayerArray[layer];
        AnimationStateMachineMixerPlayable* mixer = graph->NewPlayable<AnimationStateMachineMixerPlayable>();
        newPlayable(mixer);
        ConnectQuietly(mixer, layerMixer, 0, -1);
        layerMixer->SetInputWeight(static_cast<int32_t>(layer),
                                     layer == 0 ? 1.0f : m_ControllerMemory->m_LayerWeights[layer]);
        mixer->Init(2);
        mixer->SetInputCount(3);
        const StateMachineConstant* machine = StateMachineAt(constant, layerConstant.m_StateMachineIndex);
        // Every tree of the layer is sized for the machine's largest blend tree, so either tree
        // can hold the motion of any of its states without new nodes. A layer without a machine
        // gets trees with no clips.
        const int32_t clipCount = machine != nullptr ? static_cast<int32_t>(GetLargestBlendTreeLeafCount(*machine)) : 0;
        // Port 0 serves the current state and port 1 the next one, so a transition can blend
        // between two trees. Within a tree the pose follows the clips: with a clipCount of 3, the
        // clips are inputs 0 to 2 and the pose is input 3, at weight 0. The clip info methods
        // count on the pose being last.
        for (int32_t port = 0; port < 2; ++port)
        {
            AnimationBlendTreePlayable* tree = graph->NewPlayable<AnimationBlendTreePlayable>();
            newPlayable(tree);
            CreateBlendTreeClips(*tree, *graph, clipCount);
            AnimationPosePlayable* treePose = graph->NewPlayable<AnimationPosePlayable>();
            newPlayable(treePose);
            ConnectQuietly(treePose, tree, 0, -1);
            tree->SetInputWeight(clipCount, 0.0f);
            ConnectQuietly(tree, mixer, 0, port);
        }
        AnimationPosePlayable* pose = graph->NewPlayable<AnimationPosePlayable>();
        newPlayable(pose);
        ConnectQuietly(pose, mixer, 0, 2);
        // The qualified calls run the AnimationMixerPlayable version directly, whatever the
        // derived class declares. The layer begins with the current state's tree at full weight
        // and the other tree and the pose silent.
        mixer->AnimationMixerPlayable::SetInputWeight(0, 1.0f);
        mixer->AnimationMixerPlayable::SetInputWeight(1, 0.0f);
        mixer->AnimationMixerPlayable::SetInputWeight(2, 0.0f);

        const uint32_t index = layerConstant.m_StateMachineIndex;
        const uint32_t set = layerConstant.m_StateMachineSynchronizedLayerIndex;
        // A layer whose indices fit no slot keeps its mixer, unbound. Leaving the node out would
        // shift the ports of the later layers away from their layer indices.
        if (index < m_StateMachineTable.size() && set < m_StateMachineTable[index].size())
        {
            m_StateMachineTable[index][set] = mixer;
            m_StateMachineMixers[index][set] = mixer;
            mixer->BindStateMachine(machine, StateMachineMemoryAt(*m_ControllerMemory, index), set, m_Clips.data(),
                                    static_cast<uint32_t>(m_Clips.size()), clipTable);
        }
    }

    // Enter the start states.
    const ValueArray* values = m_ControllerMemory->m_Values.Get();
    // Runs after the layer loop because entering a state works on the mixers that the loop put in
    // the table. The zero delta time enters the start states without advancing them.
    for (uint32_t i = 0; i < constant.m_StateMachineCount && i < m_Workspace->m_StateMachineCount; ++i)
    {
        const StateMachineConstant* machine = StateMachineAt(constant, i);
        StateMachineMemory* memory = StateMachineMemoryAt(*m_ControllerMemory, i);
        if (machine == nullptr || memory == nullptr)
            continue;
        StateMachineOutput& output = *m_Workspace->m_StateMachineOutput[i];
        // The output borrows the inner vector's storage, which is valid until the table is cleared
        // or resized. UpdateController sets this pointer again before each evaluation.
        output.m_Mixers = m_StateMachineMixers[i].data();
        output.m_MixerCount = static_cast<uint32_t>(m_StateMachineMixers[i].size());
        StateMachineInput input{};
        input.m_DeltaTime = 0.0f;
        input.m_ControllerSpeed = 1.0f;
        input.m_Values = values;
        input.m_Mode = 1;
        input.m_BehaviourContext = &m_BehaviourContext;
        StartStateMachine(*machine, input, output, *memory, *m_Workspace->m_StateMachineWorkspace[i]);
    }
    // Consumed by the next UpdateController, which then evaluates once in mode 1 and clears the
    // flag.
    m_StartStatesEntered = true;
    ApplyLayerSettings();
}

// Sets two weights per layer. The input weight includes the synchronized layer's automatic weight,
// while the layer weight is the one that was asked for. A synchronized layer with weight 0.5 and
// automatic weight 0.5 gets an input weight of 0.25 and a layer weight of 0.5. Layer 0 gets 1 for
// both, whatever its stored weight is.
void AnimatorControllerPlayable::ApplyLayerSettings()
{
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (layerMixer == nullptr || m_Constant == nullptr || m_ControllerMemory == nullptr)
        return;
    for (uint32_t i = 0; i < m_Constant->m_LayerCount; ++i)
    {
        const LayerConstant& layer = *m_Constant->m_LayerArray[i];
        const float weight = i < m_ControllerMemory->m_LayerCount ? m_ControllerMemory->m_LayerWeights[i] : 0.0f;
        float setWeight = 1.0f;
        const StateMachineMemory* memory = StateMachineMemoryAt(*m_ControllerMemory, layer.m_StateMachineIndex);
        const uint32_t set = layer.m_StateMachineSynchronizedLayerIndex;
        // Set 0 is the machine's own motion set and has no automatic weight applied, so its factor
        // stays 1.
        if (set != 0 && memory != nullptr && set < memory->m_SynchronizedLayerCount)
            setWeight = memory->m_SynchronizedLayerAutoWeightArray[set];
        const int32_t port = static_cast<int32_t>(i);
        layerMixer->SetInputWeight(port, i == 0 ? 1.0f : weight * setWeight);
        layerMixer->SetLayerWeight(port, i == 0 ? 1.0f : weight);
        layerMixer->SetLayerAdditive(port, layer.m_LayerBlendingMode == 1);
    }
}

// Evaluates the state machines one after another on the shared parameter values. The capture flag
// is lowered first and raised again if some machine was interrupted, so after a full pass it
// speaks for this pass alone.
void AnimatorControllerPlayable::UpdateController(float deltaTime)
{
    SetCapturePending(false);
    // Without its sub-graph the state machines would drive mixers that are gone.
    if (m_Valid == 0 || m_ControllerMemory == nullptr || m_Constant == nullptr || GetLayerMixer() == nullptr)
        return;
    ValueArray* values = m_ControllerMemory->m_Values.Get();
    for (uint32_t i = 0; i < m_Constant->m_StateMachineCount && i < m_Workspace->m_StateMachineCount; ++i)
    {
        const StateMachineConstant* machine = StateMachineAt(*m_Constant, i);
        StateMachineMemory* memory = StateMachineMemoryAt(*m_ControllerMemory, i);
        if (machine == nullptr || memory == nullptr || i >= m_StateMachineMixers.size())
            continue;
        // The layer that owns the machine's first motion set.
        int32_t ownLayer = -1;
        // One walk over the layers finds the owning layer and fills the timing weights by
        // synchronized set. Say layer 0 uses this machine with set 0 and layer 1 uses it with set
        // 1 at weight 0.5: the owner is layer 0 and the weights are 1 and 0.5, or 1 and 0 if layer
        // 1 doesn't affect timing. The weight array is reused for each machine, so it is filled
        // again before each evaluation.
        for (uint32_t l = 0; l < m_Constant->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *m_Constant->m_LayerArray[l];
            if (layer.m_StateMachineIndex != i)
                continue;
            if (layer.m_StateMachineSynchronizedLayerIndex == 0 && ownLayer == -1)
                ownLayer = static_cast<int32_t>(l);
            const uint32_t set = layer.m_StateMachineSynchronizedLayerIndex;
            if (set < m_Workspace->m_SynchronizedLayerWeightCount)
                m_Workspace->m_SynchronizedLayerWeights[set] =
                    set == 0 ? 1.0f
                             : (layer.m_SyncedLayerAffectsTiming ? m_ControllerMemory->m_LayerWeights[l] : 0.0f);
        }
        StateMachineOutput& output = *m_Workspace->m_StateMachineOutput[i];
        output.m_Mixers = m_StateMachineMixers[i].data();
        output.m_MixerCount = static_cast<uint32_t>(m_StateMachineMixers[i].size());
        StateMachineInput input{};
        input.m_DeltaTime = deltaTime;
        input.m_ControllerSpeed = m_ControllerInput->m_Speed;
        input.m_Values = values;
        input.m_SynchronizedLayerWeights = m_Workspace->m_SynchronizedLayerWeights;
        // Jump requests are stored by layer, not by machine, because GotoState writes them at the
        // layer index. A machine with no owning layer gets none.
        input.m_Jump = ownLayer >= 0 && static_cast<uint32_t>(ownLayer) < m_ControllerInput->m_LayerCount
                           ? &m_ControllerInput->m_Jumps[ownLayer]
                           : nullptr;
        // Mode 1 reports the current state as entered (the start state, once), else as updated.
        input.m_Mode = m_StartStatesEntered ? 1 : 0;
        input.m_LayerIndex = ownLayer;
        input.m_BehaviourContext = &m_BehaviourContext;
        EvaluateStateMachine(*machine, input, output, *memory, *m_Workspace->m_StateMachineWorkspace[i]);
        if (output.m_Interrupted)
            SetCapturePending(true);
    }
    // Cleared only when set: a steady frame leaves the line clean.
    if (m_StartStatesEntered)
        m_StartStatesEntered = false;
    // Runs after the loop, so a trigger used by one machine isn't reset here before the remaining
    // machines have been evaluated.
    ResetConsumedTriggers(*m_Workspace, *values);
    // Needed after evaluation because the automatic weights are read from the state machine memory
    // that the machines have just worked on.
    ApplyLayerSettings();
}

// The speed lives in the controller input, so it is lost when that is remade, and a call made
// while there is no input has no effect.
void AnimatorControllerPlayable::SetControllerSpeed(float speed)
{
    // Asked every pass with the same speed: a line left clean is not written back. The bits are
    // compared, so that a zero of the other sign still lands.
    if (m_ControllerInput != nullptr &&
        std::memcmp(&m_ControllerInput->m_Speed, &speed, sizeof(speed)) != 0)
        m_ControllerInput->m_Speed = speed;
}

// Advances the controller, then tells the root of the mix what it has to know about this node. The
// order matters, because UpdateController may be what raises the capture flag that is passed on
// below.
void AnimatorControllerPlayable::PrepareFrame(const PlayableFrameContext& context)
{
    if (m_Valid == 0 || GetLayerMixer() == nullptr)
        return;
    // m_FirstEval survives frames with a zero delta and is cleared by the first frame in which
    // time moves.
    if (context.delta != 0.0 && m_ControllerMemory != nullptr)
        m_ControllerMemory->m_FirstEval = 0;
    UpdateController(static_cast<float>(context.delta));
    if (Playable* root = FindMixRoot(this, 0))
        if (AnimationPlayable* animationRoot = Cast(root))
        {
            // The root is marked when this node's memory is stale or absent, or something below it
            // changed. The flags are raised here and not lowered, so one clean controller can't
            // cancel another's request.
            if (IsMemoryDirty() || !IsMemoryAllocated() || IsSubtreeDirty())
                animationRoot->SetSubtreeDirty(true);
            if (GetCapturePending())
                animationRoot->SetCapturePending(true);
        }
}

// Prepares the layer masks, the map from parameters to animated float slots, and this node's own
// default values. The map has to be complete before CopyParametersToValues runs, because that
// method loops over it.
void AnimatorControllerPlayable::AllocateMemory(const EvaluationConstant& constant)
{
    if (IsMemoryAllocated() || m_Controller == nullptr || m_Valid == 0)
        return;
    if (AnimationLayerMixerPlayable* layerMixer = GetLayerMixer(); layerMixer != nullptr && m_Constant != nullptr)
        for (uint32_t i = 0; i < m_Constant->m_LayerCount; ++i)
        {
            const LayerConstant& layer = *m_Constant->m_LayerArray[i];
            layerMixer->SetLayerMask(static_cast<int32_t>(i), layer.m_BodyMask, layer.m_SkeletonMask.Get());
        }
    // The map has one entry per controller parameter, holding the float slot that drives it or -1.
    // If only the second of three parameters is driven, by slot 7, the map is -1, 7, -1. If none
    // is driven it is emptied again, so that the evaluation methods can skip all curve work with
    // one empty() test.
    m_ParameterCurveMap.clear();
    const ValueArrayConstant* parameters = m_Constant != nullptr ? m_Constant->m_Values.Get() : nullptr;
    const AnimatorGenericBindings* set = constant.bindingSet;
    bool driven = false;
    if (parameters != nullptr && set != nullptr)
    {
        m_ParameterCurveMap.resize_with_value(parameters->m_Count, -1);
        for (uint32_t b = 0; b < set->bindingCount; ++b)
        {
            const AnimatorBindingEntry& entry = set->bindings[b];
            // Only float bindings for animator curves with a path hash of 0 can drive a parameter.
            // Integer and bool parameters go through a float slot as well, and the copy methods
            // convert them.
            if (entry.animatorCurve == 0 || entry.pathHash != 0 || entry.kind != kFloatType)
                continue;
            // The search doesn't stop at the first match, so all parameters with this ID get the
            // slot. If two bindings name the same attribute, the later one wins.
            for (uint32_t p = 0; p < parameters->m_Count; ++p)
                if (parameters->m_ValueArray[p].m_ID == entry.attribute)
                {
                    m_ParameterCurveMap[p] = static_cast<int32_t>(entry.index);
                    driven = true;
                }
        }
    }
    if (!driven)
        m_ParameterCurveMap.clear();
    // A private copy of the defaults, because the driven parameters' current values are written
    // over it and the shared defaults must stay as they are. Evaluation passes it on as
    // defaultsOverride. With an empty map the overlay changes nothing and the copy equals the
    // defaults.
    m_OwnValues = CreateValueArray(constant.valueArrayConstant, GetAllocator());
    if (m_OwnValues != nullptr && constant.defaultValues != nullptr)
        ValueArrayCopy(*constant.defaultValues, *m_OwnValues);
    if (m_OwnValues != nullptr)
        CopyParametersToValues(*m_OwnValues);
    AnimationPlayable::AllocateMemory(constant);
}

// Clearing the map also ends curve control: IsCurveDriven answers false, and the setters accept
// every parameter of the right type until AllocateMemory builds the map again.
void AnimatorControllerPlayable::FreeMemory()
{
    DestroyValueArray(m_OwnValues, GetAllocator());
    m_OwnValues = nullptr;
    m_ParameterCurveMap.clear();
    AnimationPlayable::FreeMemory();
}

// This pass carries the curve-driven parameters: their slots are selected in the mask and loaded
// with the present values, the inputs are evaluated, and the results are written back to the
// controller memory. The input is copied so that the caller's fields stay as they are, but
// passMask is a pointer, so the mask changes are made in the shared mask.
void AnimatorControllerPlayable::EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                                                    EvaluationOutput& output)
{
    EvaluationInput own = input;
    if (!m_ParameterCurveMap.empty())
    {
        MarkCurveDrivenParameters(own, true);
        own.generic = 1;
        // Without this, a slot that evaluation leaves untouched would write back whatever the
        // buffer held before, instead of the parameter's own value.
        CopyParametersToValues(*output.buffer->values);
    }
    if (m_OwnValues != nullptr)
        own.defaultsOverride = m_OwnValues;
    AnimationPlayable::EvaluateRootMotion(constant, own, output);
    if (!m_ParameterCurveMap.empty())
        CopyValuesToParameters(*output.buffer->values);
}

// The parameter slots are deselected here and nothing is copied back, so the parameters take their
// animated values in the root motion pass alone.
void AnimatorControllerPlayable::EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                                              EvaluationOutput& output)
{
    EvaluationInput own = input;
    if (!m_ParameterCurveMap.empty())
    {
        MarkCurveDrivenParameters(own, false);
        own.generic = 1;
    }
    if (m_OwnValues != nullptr)
        own.defaultsOverride = m_OwnValues;
    AnimationPlayable::EvaluatePose(constant, own, output);
}

// Takes the parameter's position in the controller's list, not its index within the values of its
// type. An empty map or a position past its end counts as not driven.
bool AnimatorControllerPlayable::IsCurveDriven(uint32_t position) const
{
    return position < m_ParameterCurveMap.size() && m_ParameterCurveMap[position] != -1;
}

// Entries of -1 and slots outside the mask are skipped. The method is const, yet it writes to the
// mask through the pointer in the input.
void AnimatorControllerPlayable::MarkCurveDrivenParameters(const EvaluationInput& input, bool select) const
{
    if (input.passMask == nullptr)
        return;
    for (int32_t slot : m_ParameterCurveMap)
        if (slot >= 0 && static_cast<uint32_t>(slot) < input.passMask->m_FloatCount)
            input.passMask->m_FloatValues[slot] = select ? 1 : 0;
}

// Writes each driven parameter to its slot as a float: an integer 3 becomes 3.0 and a set bool or
// trigger becomes 1.0. Integers beyond 16777216 may lose their last digits, as a float can't hold
// them all exactly. Parameters without a slot, or with one outside the target, are left out.
void AnimatorControllerPlayable::CopyParametersToValues(ValueArray& values) const
{
    if (m_ControllerMemory == nullptr || m_Constant == nullptr || m_Constant->m_Values.IsNull())
        return;
    const ValueArrayConstant& parameters = *m_Constant->m_Values;
    const ValueArray& from = *m_ControllerMemory->m_Values;
    for (uint32_t p = 0; p < m_ParameterCurveMap.size() && p < parameters.m_Count; ++p)
    {
        const int32_t slot = m_ParameterCurveMap[p];
        if (slot < 0 || static_cast<uint32_t>(slot) >= values.m_FloatCount)
            continue;
        const ValueConstant& parameter = parameters.m_ValueArray[p];
        // This zero is still written to the slot when the parameter's type or index fits none of
        // the cases below.
        float value = 0.0f;
        if (parameter.m_Type == kFloatType && parameter.m_Index < from.m_FloatCount)
            value = from.m_FloatValues[parameter.m_Index];
        else if (parameter.m_Type == kIntType && parameter.m_Index < from.m_IntCount)
            value = static_cast<float>(from.m_IntValues[parameter.m_Index]);
        else if ((parameter.m_Type == kBoolType || parameter.m_Type == kTriggerType) &&
                 parameter.m_Index < from.m_BoolCount)
            value = from.m_BoolValues[parameter.m_Index] ? 1.0f : 0.0f;
        values.m_FloatValues[slot] = value;
    }
}

// The way back from animated slots to parameters. For an integer, 2.4 gives 2, 2.5 gives 3 and
// -2.5 gives -2. For a bool or trigger, 0.0005 counts as false and -0.5 as true. A parameter whose
// type or index doesn't fit keeps its old value. This writes straight to memory, past the refusal
// that the setters give for curve-driven parameters.
void AnimatorControllerPlayable::CopyValuesToParameters(const ValueArray& values)
{
    if (m_ControllerMemory == nullptr || m_Constant == nullptr || m_Constant->m_Values.IsNull())
        return;
    const ValueArrayConstant& parameters = *m_Constant->m_Values;
    ValueArray& to = *m_ControllerMemory->m_Values;
    for (uint32_t p = 0; p < m_ParameterCurveMap.size() && p < parameters.m_Count; ++p)
    {
        const int32_t slot = m_ParameterCurveMap[p];
        if (slot < 0 || static_cast<uint32_t>(slot) >= values.m_FloatCount)
            continue;
        const ValueConstant& parameter = parameters.m_ValueArray[p];
        const float value = values.m_FloatValues[slot];
        // Animated bools and integers follow the binding rules: a dead band, rounding half up.
        if (parameter.m_Type == kFloatType && parameter.m_Index < to.m_FloatCount)
            to.m_FloatValues[parameter.m_Index] = value;
        else if (parameter.m_Type == kIntType && parameter.m_Index < to.m_IntCount)
            to.m_IntValues[parameter.m_Index] = static_cast<int32_t>(std::floor(value + 0.5f));
        else if ((parameter.m_Type == kBoolType || parameter.m_Type == kTriggerType) &&
                 parameter.m_Index < to.m_BoolCount)
            to.m_BoolValues[parameter.m_Index] = value > 0.001f || value < -0.001f;
    }
}

// Appends to the caller's list without clearing it. Null clips are skipped and repeated ones are
// kept.
void AnimatorControllerPlayable::CollectAnimationClips(std::vector<AnimationClip*>& clips)
{
    if (m_Valid == 0 || m_Controller == nullptr)
        return;
    for (AnimationClip* clip : m_Controller->GetAnimationClips())
        if (clip != nullptr)
            clips.push_back(clip);
}

// Each layer captures from the layer mixer's buffer for that layer, or from the caller's previous
// buffer if there is none. The pending flag is lowered even when there was no layer to capture, so
// the request isn't raised again for nothing.
void AnimatorControllerPlayable::CaptureOutput(const EvaluationConstant& constant, const EvaluationBuffer* previous)
{
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (m_Valid != 0 && layerMixer != nullptr && GetInputCount() > 0)
        for (int32_t i = 0; i < layerMixer->GetInputCount(); ++i)
            if (AnimationPlayable* layer = GetEffectiveInput(layerMixer, i))
            {
                const EvaluationBuffer* buffer = layerMixer->GetLayerBuffer(i);
                layer->CaptureOutput(constant, buffer != nullptr ? buffer : previous);
            }
    SetCapturePending(false);
}

void AnimatorControllerPlayable::CollectControllerPlayables(std::vector<AnimatorControllerPlayable*>& controllers)
{
    controllers.push_back(this);
}

// Returns 0 when found and a failure code otherwise, so callers can test the result as a
// condition. The outputs are written only on success, and the first entry with the ID wins. The
// position is optional and is what IsCurveDriven needs, while the index selects the value within
// its type's array.
int32_t AnimatorControllerPlayable::FindParameter(uint32_t id, uint32_t& type, uint32_t& index,
                                                  uint32_t* position) const
{
    if (m_ControllerMemory == nullptr || m_Constant == nullptr || m_Constant->m_Values.IsNull())
        return kParameterControllerInvalid;
    const ValueArrayConstant& values = *m_Constant->m_Values;
    for (uint32_t i = 0; i < values.m_Count; ++i)
        if (values.m_ValueArray[i].m_ID == id)
        {
            type = values.m_ValueArray[i].m_Type;
            index = values.m_ValueArray[i].m_Index;
            if (position != nullptr)
                *position = i;
            return 0;
        }
    return kParameterNotFound;
}

// Common gate for the getters and setters. A request for a bool also accepts a trigger, but there
// is no conversion between types: asking for a float on an integer parameter gives
// kParameterWrongType, as does an index past the stored values. Curve control blocks writing only.
// The index may have been set even when a failure is returned, so callers must check the result
// first.
int32_t AnimatorControllerPlayable::ResolveParameter(uint32_t id, uint32_t kind, bool write, uint32_t& index) const
{
    uint32_t type = 0, position = 0;
    if (const int32_t failure = FindParameter(id, type, index, &position))
        return failure;
    const ValueArray& values = *m_ControllerMemory->m_Values;
    const bool typeFits = kind == kBoolType ? type == kBoolType || type == kTriggerType : type == kind;
    const uint32_t count =
        kind == kFloatType ? values.m_FloatCount : (kind == kIntType ? values.m_IntCount : values.m_BoolCount);
    if (!typeFits || index >= count)
        return kParameterWrongType;
    if (write && IsCurveDriven(position))
        return kParameterDrivenByCurve;
    return 0;
}

// The value is set to zero up front, so the caller has a defined result on failure too.
// Curve-driven parameters can be read, and the other getters work the same way.
int32_t AnimatorControllerPlayable::GetFloat(uint32_t id, float& value) const
{
    value = 0.0f;
    uint32_t index = 0;
    if (const int32_t failure = ResolveParameter(id, kFloatType, false, index))
        return failure;
    value = m_ControllerMemory->m_Values->m_FloatValues[index];
    return kParameterDone;
}

// Asks for write access, so a curve-driven parameter is refused. CopyValuesToParameters puts the
// animated value there, and a value set by hand would compete with it.
int32_t AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    uint32_t index = 0;
    if (const int32_t failure = ResolveParameter(id, kFloatType, true, index))
        return failure;
    m_ControllerMemory->m_Values->m_FloatValues[index] = value;
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value) const
{
    value = 0;
    uint32_t index = 0;
    if (const int32_t failure = ResolveParameter(id, kIntType, false, index))
        return failure;
    value = m_ControllerMemory->m_Values->m_IntValues[index];
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    uint32_t index = 0;
    if (const int32_t failure = ResolveParameter(id, kIntType, true, index))
        return failure;
    m_ControllerMemory->m_Values->m_IntValues[index] = value;
    return kParameterDone;
}

int32_t AnimatorControllerPlayable::GetBool(uint32_t id, bool& value) const
{
    value = false;
    uint32_t index = 0;
    if (const int32_t failure = ResolveParameter(id, kBoolType, false, index))
        return failure;
    value = m_ControllerMemory->m_Values->m_BoolValues[index];
    return kParameterDone;
}

// Serves triggers as well, because ResolveParameter lets a trigger pass as a bool. One set to true
// here stays set until a state machine uses it and ResetConsumedTriggers runs, or until it is set
// to false.
int32_t AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    uint32_t index = 0;
    if (const int32_t failure = ResolveParameter(id, kBoolType, true, index))
        return failure;
    m_ControllerMemory->m_Values->m_BoolValues[index] = value;
    return kParameterDone;
}

// An invalid playable fails without a message, while a bad index on a valid one is logged. With
// two layers, 0 and 1 pass, and -1 and 2 give the warning.
bool AnimatorControllerPlayable::ValidateLayerIndex(int32_t layer) const
{
    if (!IsValid())
        return false;
    if (layer >= 0 && layer < GetLayerCount())
        return true;
    WarningStringObject(Format("Invalid Layer Index '%d'", layer).c_str(),
                        m_Controller != nullptr ? m_Controller->GetInstanceID() : 0);
    return false;
}

// Gives 0 without a constant, so ValidateLayerIndex then rejects each index. A layer that passes
// the check therefore implies a constant, and with it the controller memory, which is why the
// layer methods below use both without testing them.
int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    return IsValid() && m_Constant != nullptr ? static_cast<int32_t>(m_Constant->m_LayerCount) : 0;
}

bool AnimatorControllerPlayable::IsLayerIKPassEnabled(int32_t layer) const
{
    const LayerConstant* constant = IsValid() ? Layer(layer) : nullptr;
    return constant != nullptr && constant->m_IKPass;
}

// If the weight can't be read, layer 0 answers 1 and the others 0, in line with the full weight
// that ApplyLayerSettings gives the base layer.
float AnimatorControllerPlayable::GetLayerWeight(int32_t layer) const
{
    if (!ValidateLayerIndex(layer) || static_cast<uint32_t>(layer) >= m_ControllerMemory->m_LayerCount)
        return layer == 0 ? 1.0f : 0.0f;
    return m_ControllerMemory->m_LayerWeights[layer];
}

// Pushes the new weight to the mixer at once instead of waiting for the next update. For layer 0
// the value is stored and can be read back, but the mixer keeps using 1.
void AnimatorControllerPlayable::SetLayerWeight(int32_t layer, float weight)
{
    if (!ValidateLayerIndex(layer) || static_cast<uint32_t>(layer) >= m_ControllerMemory->m_LayerCount)
        return;
    m_ControllerMemory->m_LayerWeights[layer] = weight;
    ApplyLayerSettings();
}

// The answer comes from the state machine, so a synchronized layer reports the same as the layer
// whose machine it shares.
bool AnimatorControllerPlayable::IsLayerInTransition(int32_t layer) const
{
    const LayerConstant* constant = ValidateLayerIndex(layer) ? Layer(layer) : nullptr;
    const StateMachineMemory* memory =
        constant != nullptr ? StateMachineMemoryAt(*m_ControllerMemory, constant->m_StateMachineIndex) : nullptr;
    return memory != nullptr && memory->m_InTransition;
}

// Combines fixed data from the state constant with times, length and speed multiplier from the
// machine's memory. The slot runs from 0 to 3, and slot 1, the next state, is refused outside a
// transition. For the other slots, an index that names no state ends in false. The info is filled
// only when true is returned.
bool AnimatorControllerPlayable::GetAnimatorStateInfo(int32_t layer, int32_t which, AnimatorStateInfo& info) const
{
    const LayerConstant* constant = ValidateLayerIndex(layer) ? Layer(layer) : nullptr;
    if (constant == nullptr || which < 0 || which > 3)
        return false;
    const StateMachineConstant* machine = StateMachineAt(*m_Constant, constant->m_StateMachineIndex);
    const StateMachineMemory* memory = StateMachineMemoryAt(*m_ControllerMemory, constant->m_StateMachineIndex);
    if (machine == nullptr || memory == nullptr || (which == 1 && !memory->m_InTransition))
        return false;
    // The memory's four slots: current, next, exit, interrupted.
    const uint32_t indices[] = {memory->m_CurrentStateIndex, memory->m_NextStateIndex, memory->m_ExitStateIndex,
                                memory->m_InterruptedStateIndex};
    const float times[] = {memory->m_CurrentStatePreviousTime, memory->m_NextStatePreviousTime,
                           memory->m_ExitStatePreviousTime, memory->m_InterruptedStatePreviousTime};
    const float lengths[] = {memory->m_CurrentStateDuration, memory->m_NextStateDuration,
                             memory->m_ExitStateDuration, memory->m_InterruptedStateDuration};
    const float multipliers[] = {memory->m_CurrentStateSpeedModifier, memory->m_NextStateSpeedModifier,
                                 memory->m_ExitStateSpeedModifier, memory->m_InterruptedStateSpeedModifier};
    const StateConstant* state = StateAt(*machine, indices[which]);
    if (state == nullptr)
        return false;
    info.nameHash = static_cast<int32_t>(state->m_NameID);
    info.pathHash = static_cast<int32_t>(state->m_PathID);
    info.fullPathHash = static_cast<int32_t>(state->m_FullPathID);
    info.tagHash = static_cast<int32_t>(state->m_TagID);
    info.speed = state->m_Speed;
    info.loop = state->m_Loop ? 1 : 0;
    info.normalizedTime = times[which];
    info.length = lengths[which];
    info.speedMultiplier = multipliers[which];
    return true;
}

// Reads what the last evaluation left in the workspace, so layers that share a machine get the
// same masks. The range is tested here without ValidateLayerIndex, so a bad layer gives false and
// no warning.
bool AnimatorControllerPlayable::GetLayerMessageMasks(int32_t layer, uint32_t (&masks)[3],
                                                      bool& transitionCompleted) const
{
    const LayerConstant* constant = IsValid() && layer >= 0 && layer < GetLayerCount() ? Layer(layer) : nullptr;
    if (constant == nullptr || m_Workspace == nullptr || constant->m_StateMachineIndex >= m_Workspace->m_StateMachineCount)
        return false;
    const StateMachineOutput& output = *m_Workspace->m_StateMachineOutput[constant->m_StateMachineIndex];
    for (int i = 0; i < 3; ++i)
        masks[i] = static_cast<uint32_t>(output.m_EventCodes[i]);
    transitionCompleted = output.m_TransitionCompleted;
    return true;
}

// Settles the layer and checks that it may jump. Layer -1 asks for a search: hash 0 picks layer 0,
// otherwise the first suitable layer whose machine knows the state is written back. If only the
// machine of layer 2 has the state, layer becomes 2. When the caller names a layer, the state
// itself isn't looked up here.
bool AnimatorControllerPlayable::ValidateGotoState(int32_t& layer, uint32_t stateHash) const
{
    if (!IsValid() || m_Constant == nullptr)
        return false;
    const int32_t context = m_Controller != nullptr ? m_Controller->GetInstanceID() : 0;
    if (layer == -1)
    {
        if (stateHash == 0)
            layer = 0;
        else
        {
            for (uint32_t i = 0; i < m_Constant->m_LayerCount && layer == -1; ++i)
            {
                const LayerConstant& candidate = *m_Constant->m_LayerArray[i];
                const StateMachineConstant* machine = StateMachineAt(*m_Constant, candidate.m_StateMachineIndex);
                // Synchronized layers are passed over in the search because a jump on them is
                // refused below; the layer with set 0 controls the machine.
                if (candidate.m_StateMachineSynchronizedLayerIndex == 0 && machine != nullptr &&
                    FindStateIndex(*machine, stateHash) != -1)
                    layer = static_cast<int32_t>(i);
            }
            if (layer == -1)
                WarningStringObject("Animator.GotoState: State could not be found", context);
        }
    }
    // After a failed search layer is still -1, so this check rejects it and logs the invalid index
    // as well.
    if (!ValidateLayerIndex(layer))
        return false;
    const LayerConstant& constant = *m_Constant->m_LayerArray[layer];
    // A layer that has no state machine by design is refused quietly. The test stands before the
    // range check so that it doesn't cause that check's warning.
    if (constant.m_StateMachineIndex == LayerConstant::kNoStateMachine)
        return false;
    if (constant.m_StateMachineIndex >= m_Constant->m_StateMachineCount)
    {
        WarningStringObject("Animator.GotoState: Cannot find statemachine", context);
        return false;
    }
    if (constant.m_StateMachineSynchronizedLayerIndex != 0)
    {
        WarningStringObject("Calling Animator.GotoState on Synchronize layer", context);
        return false;
    }
    return true;
}

// Only records a request; the jump is handed to the state machine in the next UpdateController. A
// second call for the same layer before then overwrites the first.
void AnimatorControllerPlayable::GotoState(int32_t layer, uint32_t stateHash, bool fixedTime, float time,
                                           float transitionDuration, float transitionOffset)
{
    if (!ValidateGotoState(layer, stateHash))
        return;
    const LayerConstant& constant = *m_Constant->m_LayerArray[layer];
    StateMachineMemory* memory = StateMachineMemoryAt(*m_ControllerMemory, constant.m_StateMachineIndex);
    const StateMachineConstant* machine = StateMachineAt(*m_Constant, constant.m_StateMachineIndex);
    if (memory == nullptr || machine == nullptr || static_cast<uint32_t>(layer) >= m_ControllerInput->m_LayerCount)
        return;
    // Negative infinity stands for a time that wasn't given. If the machine already rests in the
    // wanted state, the call does nothing and the state plays on; otherwise the state starts at 0.
    // An explicit time of 0 skips this test and does request the jump again. The hash may match
    // any of the state's three IDs.
    if (std::isinf(time) && time < 0.0f)
    {
        const StateConstant* current = StateAt(*machine, memory->m_CurrentStateIndex);
        if (!memory->m_InTransition && current != nullptr &&
            (current->m_FullPathID == stateHash || current->m_PathID == stateHash || current->m_NameID == stateHash))
            return;
        time = 0.0f;
    }
    memory->m_JumpPending = true;
    StateMachineJump& jump = m_ControllerInput->m_Jumps[layer];
    jump.m_TargetStateID = static_cast<int32_t>(stateHash);
    // The time goes to one of two fields and the other is zeroed. A time of 0.5 gives a normalized
    // time of 0.5 and offset 0, or, with fixedTime, a normalized time of 0 and offset 0.5. The
    // same flag decides how the transition duration is marked.
    jump.m_NormalizedTime = fixedTime ? 0.0f : time;
    jump.m_TimeOffset = fixedTime ? time : 0.0f;
    jump.m_TransitionDuration = transitionDuration;
    jump.m_TransitionTime = transitionOffset;
    jump.m_HasFixedDuration = fixedTime ? 1 : 0;
}

// Null means that the sub-graph is gone or was not built. The handle is used because the graph can
// destroy the node without telling this object. The static cast holds because BuildSubGraph stores
// nothing but a layer mixer in m_LayerMixer.
AnimationLayerMixerPlayable* AnimatorControllerPlayable::GetLayerMixer() const
{
    Playable* node = m_LayerMixer.Get();
    return node != nullptr && !node->IsDestroyed() ? static_cast<AnimationLayerMixerPlayable*>(node) : nullptr;
}

// Goes through the layer mixer's inputs instead of the tables, relying on port and layer index
// being the same. This also finds mixers that were not bound to a machine.
AnimationStateMachineMixerPlayable* AnimatorControllerPlayable::GetLayerStateMachineMixer(int32_t layer) const
{
    AnimationLayerMixerPlayable* layerMixer = GetLayerMixer();
    if (layerMixer == nullptr || layer < 0 || layer >= layerMixer->GetInputCount())
        return nullptr;
    return CastExactFirst<AnimationStateMachineMixerPlayable>(layerMixer->GetInput(layer).source);
}

bool AnimatorControllerPlayable::BehaviourContext::IsValid() const
{
    return m_Owner.IsValid();
}

bool AnimatorControllerPlayable::BehaviourContext::IsReadyForMessages() const
{
    return m_Owner.IsValid();
}

bool AnimatorControllerPlayable::BehaviourContext::HasStateMachineBehaviours() const
{
    return m_Owner.HasStateMachineBehaviours();
}

// A message sink takes precedence and the dispatcher is then not called. With neither a sink nor a
// behaviour target, the message is dropped.
void AnimatorControllerPlayable::BehaviourContext::SendStateMachineMessage(uint32_t fullPathID, bool,
                                                                          int32_t layerIndex,
                                                                          StateMachineMessageKind kind)
{
    if (m_Owner.m_MessageSink != nullptr)
        m_Owner.m_MessageSink(m_Owner, fullPathID, layerIndex, static_cast<int32_t>(kind));
    else if (m_Owner.m_HasBehaviourTarget)
        m_Owner.m_Dispatcher.SendStateMachineMessage(fullPathID, layerIndex, static_cast<int32_t>(kind));
}

// A sink is enough by itself, even with no controller or behaviours. Otherwise a target and a
// controller are needed, plus either copied behaviours or an instance override.
bool AnimatorControllerPlayable::HasStateMachineBehaviours() const
{
    if (m_MessageSink != nullptr)
        return true;
    return m_HasBehaviourTarget && m_Controller != nullptr && (!m_Behaviours.empty() || m_InstancesOverride != nullptr);
}

// Calling this again replaces the whole dispatcher. The flag opens the dispatcher path in
// SendStateMachineMessage and is also required by HasStateMachineBehaviours when there is no sink.
void AnimatorControllerPlayable::SetBehaviourTarget(Object* animator, ScriptingObjectPtr animatorWrapper)
{
    m_Dispatcher = StateMachineBehaviourDispatcher(this, GetHandle(), animator, animatorWrapper);
    m_HasBehaviourTarget = true;
}

bool AnimatorControllerPlayable::IsStillValid() const
{
    return m_Controller != nullptr && IsValid();
}

// An override wins over the copied behaviours. The list is set at each call, and the returned
// pointer refers to a member, so it must not outlive this playable.
IStateMachineBehaviourInstances* AnimatorControllerPlayable::GetBehaviourInstances(
    const StateKey&, const StateMachineBehaviourArguments&, int32_t, bool)
{
    if (m_InstancesOverride != nullptr)
        return m_InstancesOverride;
    m_ControllerInstances.SetList(&m_Behaviours);
    return &m_ControllerInstances;
}

// The ranges come from the controller while the instances come from m_Behaviours, which is why the
// copies must keep the order of the controller's own list.
const StateMachineBehaviourVectorDescription* AnimatorControllerPlayable::GetBehaviourRanges() const
{
    return m_Controller != nullptr ? m_Controller->GetStateMachineBehaviourVectorDescription() : nullptr;
}

// Counts the clips with a weight other than zero in the tree of the current or next state. A tree
// with clip weights 0.7, 0.3 and 0, followed by its pose, gives 2. A tree with a single input
// holds just the pose and gives 0.
int32_t AnimatorControllerPlayable::GetAnimatorClipInfoCount(int32_t layer, bool current) const
{
    if (!ValidateLayerIndex(layer))
        return 0;
    AnimationStateMachineMixerPlayable* mixer = GetLayerStateMachineMixer(layer);
    // After an interruption input 0 holds the frozen pose, not a state.
    if (mixer == nullptr || mixer->GetPoseIndex() == 0)
        return 0;
    AnimationBlendTreePlayable* tree = mixer->GetStatePlayable(current);
    if (tree == nullptr || tree->GetInputCount() <= 1)
        return 0;
    int32_t count = 0;
    // The last input is the tree's pose, not a clip.
    for (int32_t i = 0; i + 1 < tree->GetInputCount(); ++i)
        if (tree->GetInputWeight(i) != 0.0f)
            ++count;
    return count;
}

// Appends to the list without clearing it, and false means that nothing was added. True can also
// come with no new entries, when no clip has weight.
bool AnimatorControllerPlayable::GetAnimatorClipInfo(int32_t layer, bool current,
                                                     std::vector<AnimatorClipInfo>& list) const
{
    if (!ValidateLayerIndex(layer))
        return false;
    AnimationStateMachineMixerPlayable* mixer = GetLayerStateMachineMixer(layer);
    if (mixer == nullptr || (current && mixer->GetPoseIndex() == 0))
        return false;
    AnimationBlendTreePlayable* tree = mixer->GetStatePlayable(current);
    if (tree == nullptr)
        return false;
    // The state's share of the layer: input 0 is the current state, input 1 the next.
    const float stateWeight = mixer->GetInputWeight(0);
    // The two states share the layer, so the next state gets what the current one leaves. With a
    // state weight of 0.75, a clip at 0.5 in its tree reports 0.375 for the current state and
    // 0.125 for the next.
    const float scale = current ? stateWeight : 1.0f - stateWeight;
    list.reserve(list.size() + static_cast<size_t>(tree->GetInputCount()));
    for (int32_t i = 0; i + 1 < tree->GetInputCount(); ++i)
    {
        const float weight = tree->GetInputWeight(i);
        // The cast gives null for an input that is empty or isn't a clip playable. Such inputs are
        // skipped, as are playables that have no clip assigned.
        const AnimationClipPlayable* clip = dynamic_cast<const AnimationClipPlayable*>(tree->GetInput(i).source);
        if (weight == 0.0f || clip == nullptr || clip->GetClip() == nullptr)
            continue;
        AnimatorClipInfo info;
        info.clipInstanceID = clip->GetClip()->GetInstanceID();
        info.weight = scale * weight;
        list.push_back(info);
    }
    return true;
}
