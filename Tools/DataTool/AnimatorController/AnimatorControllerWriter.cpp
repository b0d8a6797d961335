/*
 * Builds an animator controller from a description, as a live object or as the stored body of one.
 * ConstantBuilder makes the state machine data in a chained allocator and records the text behind
 * each hashed name; FillAnimatorController gives that data, the name table and a list of null
 * clips to the controller. MakeAnimatorControllerBody runs the same fill on a temporary object,
 * then swaps in placeholder clips that a hook turns into the described file references during
 * writing. The hook finds the description through one static pointer, so writes must not overlap.
 */
#include "Tools/DataTool/AnimatorController/AnimatorControllerWriter.h"
#include <cstring>
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/animcore/CopyBlob.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

using animcore::OffsetPtr;
using animcore::memory::ChainedAllocator;
using Description = AnimatorControllerDescription;

namespace
{
constexpr int32_t kAnimatorControllerClassID = 91;

// Clip i is written through placeholder instance ID i + 1, mapped to the described reference.
const Description* s_Writing = nullptr;

// Undoes the i + 1 numbering: ID 3 gives clips[2]. An ID of 0, a negative one, one past the list,
// or a call with no description set gives the reference {0, 0}.
void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = LocalSerializedObjectIdentifier{0, 0};
    if (s_Writing != nullptr && instanceID > 0 && static_cast<size_t>(instanceID) <= s_Writing->clips.size())
        identifier = s_Writing->clips[instanceID - 1];
}

// Ties the hook and s_Writing to one scope. Only the description's address is kept, so it must
// outlive this object. The destructor body clears s_Writing before m_Hook is destroyed, which the
// hook function allows for by testing for null. Scopes must not nest: the end of the inner one
// would clear the pointer for the outer.
class PlaceholderReferences
{
public:
    explicit PlaceholderReferences(const Description& description) : m_Hook(&StoredReferenceOfPlaceholder) { s_Writing = &description; }
    ~PlaceholderReferences() { s_Writing = nullptr; }

private:
    ScopedReferenceHook m_Hook;
};

// Sizes an array of offset pointers and constructs an object for each, all in the allocator.
// Returns the first object, handy when n is 1, or null when n is 0.
template <class T> T* NewArray(uint32_t& count, OffsetPtr<OffsetPtr<T>>& array, size_t n, ChainedAllocator& allocator)
{
    animcore::ResizeBlobArray(count, array, n, &allocator);
    for (uint32_t i = 0; i < count; ++i)
        array[i].Set(allocator.Construct<T>());
    return count != 0 ? array[0].Get() : nullptr;
}

// Makes the whole constant tree for one description. The objects belong to the allocator, so a
// build that fails halfway frees nothing itself.
class ConstantBuilder
{
public:
    ConstantBuilder(const Description& description, ChainedAllocator& allocator,
                    std::map<uint32_t, core::string>& names, std::string& error)
        : m_Description(description), m_Allocator(allocator), m_Names(names), m_Error(error)
    {
    }

    // Returns null with the error text set when a state name cannot be found. Layers and state
    // machines are made in equal number and paired by index, so layer 1 uses machine 1.
    animcore::ControllerConstant* Build()
    {
        animcore::ControllerConstant* constant = m_Allocator.Construct<animcore::ControllerConstant>();
        BuildParameters(*constant);
        const auto& layers = m_Description.layers;
        NewArray(constant->m_LayerCount, constant->m_LayerArray, layers.size(), m_Allocator);
        NewArray(constant->m_StateMachineCount, constant->m_StateMachineArray, layers.size(), m_Allocator);
        for (uint32_t l = 0; l < layers.size(); ++l)
        {
            animcore::LayerConstant& layer = *constant->m_LayerArray[l];
            layer.m_StateMachineIndex = l;
            layer.m_DefaultWeight = layers[l].defaultWeight;
            // No avatar mask: the layer covers the whole body.
            layer.m_BodyMask = animcore::HumanPoseMaskFull();
            // The returned hash is not needed; the call enters the layer's name in the name table.
            Name(layers[l].name);
            if (!BuildMachine(layers[l], *constant->m_StateMachineArray[l]))
                return nullptr;
        }
        return constant;
    }

private:
    // Gives the ID of a text and records the text under it. emplace keeps an existing entry, so
    // using a name many times is fine, and the first text stays if two share a hash.
    uint32_t Name(const std::string& text)
    {
        const uint32_t id = AnimatorControllerNameHash(text);
        m_Names.emplace(id, core::string(text.c_str()));
        return id;
    }

    // Works in two passes, since the default arrays can be sized only once the parameters of each
    // kind are counted. For float, bool, float, trigger the slots are 0, 0, 1, 1, with two floats
    // and two bools.
    void BuildParameters(animcore::ControllerConstant& constant)
    {
        using namespace animcore;
        constant.m_Values.Set(m_Allocator.Construct<ValueArrayConstant>());
        constant.m_DefaultValues.Set(m_Allocator.Construct<ValueArray>());
        const auto& parameters = m_Description.parameters;
        ValueArrayConstant& values = *constant.m_Values;
        ResizeBlobArray(values.m_Count, values.m_ValueArray, parameters.size(), &m_Allocator);
        uint32_t floats = 0, ints = 0, bools = 0;
        for (uint32_t i = 0; i < parameters.size(); ++i)
        {
            const uint32_t type = parameters[i].type;
            // A reference to the counter of the parameter's kind, so slot++ below both hands out
            // the index and counts. Whatever is neither float nor int, triggers included, shares
            // the bool array.
            uint32_t& slot = type == kFloatType ? floats : type == kIntType ? ints : bools;
            values.m_ValueArray[i] = ValueConstant{Name(parameters[i].name), type, slot++};
        }
        ValueArray& defaults = *constant.m_DefaultValues;
        ResizeBlobArray(defaults.m_FloatCount, defaults.m_FloatValues, floats, &m_Allocator);
        ResizeBlobArray(defaults.m_IntCount, defaults.m_IntValues, ints, &m_Allocator);
        ResizeBlobArray(defaults.m_BoolCount, defaults.m_BoolValues, bools, &m_Allocator);
        for (uint32_t i = 0; i < parameters.size(); ++i)
        {
            // Reads back the slot given in the first pass, so each default lands where its
            // parameter points.
            const ValueConstant& value = values.m_ValueArray[i];
            if (value.m_Type == kFloatType)
                defaults.m_FloatValues[value.m_Index] = parameters[i].defaultFloat;
            else if (value.m_Type == kIntType)
                defaults.m_IntValues[value.m_Index] = parameters[i].defaultInt;
            else
                defaults.m_BoolValues[value.m_Index] = parameters[i].defaultBool;
        }
    }

    // Finds a state of this layer by exact name; with duplicates the first one wins. On failure
    // index is left alone and the message names both layer and state.
    bool StateIndex(const Description::Layer& layer, const std::string& name, uint32_t& index)
    {
        for (uint32_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name)
            {
                index = i;
                return true;
            }
        m_Error = "layer \"" + layer.name + "\" has no state \"" + name + "\"";
        return false;
    }

    bool BuildTransition(const Description::Layer& layer, const Description::Transition& from,
                         animcore::TransitionConstant& to)
    {
        // A raw destination is stored without a lookup, so it may be a number that matches no
        // state; a name must exist in the same layer.
        if (from.rawDestination)
            to.m_DestinationState = *from.rawDestination;
        else if (!StateIndex(layer, from.destination, to.m_DestinationState))
            return false;
        to.m_TransitionDuration = from.duration;
        to.m_TransitionOffset = from.offset;
        to.m_ExitTime = from.exitTime;
        to.m_HasExitTime = from.hasExitTime;
        to.m_HasFixedDuration = from.hasFixedDuration;
        to.m_InterruptionSource = from.interruptionSource;
        to.m_OrderedInterruption = from.orderedInterruption;
        to.m_CanTransitionToSelf = from.canTransitionToSelf;
        NewArray(to.m_ConditionConstantCount, to.m_ConditionConstantArray, from.conditions.size(), m_Allocator);
        for (uint32_t c = 0; c < from.conditions.size(); ++c)
        {
            animcore::ConditionConstant& condition = *to.m_ConditionConstantArray[c];
            condition.m_ConditionMode = from.conditions[c].mode;
            // The same hash that BuildParameters stores for the parameter, which is how the two
            // are matched. The name is not looked up among the parameters here.
            condition.m_EventID = Name(from.conditions[c].parameter);
            condition.m_EventThreshold = from.conditions[c].threshold;
        }
        return true;
    }

    bool BuildTransitions(const Description::Layer& layer, const std::vector<Description::Transition>& from,
                          uint32_t& count, OffsetPtr<OffsetPtr<animcore::TransitionConstant>>& to)
    {
        NewArray(count, to, from.size(), m_Allocator);
        for (uint32_t t = 0; t < from.size(); ++t)
            if (!BuildTransition(layer, from[t], *to[t]))
                return false;
        return true;
    }

    bool BuildMachine(const Description::Layer& layer, animcore::StateMachineConstant& machine)
    {
        machine.m_SynchronizedLayerCount = 1;
        // Looks in the description, not in the machine, so it can run before the state array
        // exists; both use the same order. With no default named, m_DefaultState keeps its
        // constructed value.
        if (!layer.defaultState.empty() && !StateIndex(layer, layer.defaultState, machine.m_DefaultState))
            return false;
        NewArray(machine.m_StateConstantCount, machine.m_StateConstantArray, layer.states.size(), m_Allocator);
        for (uint32_t s = 0; s < layer.states.size(); ++s)
        {
            const Description::State& from = layer.states[s];
            animcore::StateConstant& state = *machine.m_StateConstantArray[s];
            state.m_NameID = Name(from.name);
            // For state "Closed" in layer "Base Layer" this hashes "Base Layer.Closed"; the full
            // path is the same text.
            state.m_PathID = Name(layer.name + "." + from.name);
            state.m_FullPathID = state.m_PathID;
            state.m_Speed = from.speed;
            // Without a speed parameter 0 is stored and nothing goes into the name table.
            state.m_SpeedParamID = from.speedParameter.empty() ? 0 : Name(from.speedParameter);
            state.m_Loop = from.loop;
            state.m_WriteDefaultValues = from.writeDefaultValues;
            state.m_IKOnFeet = from.ikOnFeet;
            animcore::ResizeBlobArray(state.m_BlendTreeConstantIndexCount, state.m_BlendTreeConstantIndexArray, 1,
                                      &m_Allocator);
            // The index array has one entry even for a state without a clip; -1 then says there is
            // no blend tree, and 0 below points to the only one.
            state.m_BlendTreeConstantIndexArray[0] = -1;
            if (from.clip >= 0)
            {
                state.m_BlendTreeConstantIndexArray[0] = 0;
                // A clip is stored as a blend tree with a single leaf. Its m_ClipID is the
                // position in the description's clip list, so the order of that list must be kept
                // when the clip references are set.
                animcore::BlendTreeConstant* tree =
                    NewArray(state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray, 1, m_Allocator);
                animcore::BlendTreeNodeConstant* leaf = NewArray(tree->m_NodeCount, tree->m_NodeArray, 1, m_Allocator);
                leaf->m_ClipID = static_cast<uint32_t>(from.clip);
                leaf->m_Duration = 1.0f;
            }
            if (!BuildTransitions(layer, from.transitions, state.m_TransitionConstantCount,
                                  state.m_TransitionConstantArray))
                return false;
        }
        return BuildTransitions(layer, layer.anyStateTransitions, machine.m_AnyStateTransitionConstantCount,
                                machine.m_AnyStateTransitionConstantArray);
    }

    // The builder holds references only, so all four objects must live until Build returns.
    const Description& m_Description;
    ChainedAllocator& m_Allocator;
    std::map<uint32_t, core::string>& m_Names;
    std::string& m_Error;
};
} // namespace

// CRC32 over the text's bytes without a terminating zero, so case counts. IDs and name table keys
// both come from here and must keep doing so to match.
uint32_t AnimatorControllerNameHash(const std::string& text)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, text.data(), text.data() + text.size());
    return Crc32End(crc);
}

// On failure constant is null, while names may already hold entries from the part that was built.
bool BuildControllerConstant(const Description& description, ChainedAllocator& allocator,
                             animcore::ControllerConstant*& constant, std::map<uint32_t, core::string>& names,
                             std::string& error)
{
    constant = ConstantBuilder(description, allocator, names, error).Build();
    return constant != nullptr;
}

bool FillAnimatorController(const Description& description, AnimatorController& controller, std::string& error)
{
    std::map<uint32_t, core::string> names;
    animcore::ControllerConstant* constant = nullptr;
    // Built in the controller's own allocator, because the controller keeps the pointer after this
    // function returns.
    if (!BuildControllerConstant(description, controller.GetAllocator(), constant, names, error))
        return false;
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    // The blob is written just to learn its size and is then dropped. A controllerSize in the
    // description replaces the measured size.
    animcore::WriteBlob(*constant, blob, false);
    controller.SetControllerConstant(constant, description.controllerSize.value_or(static_cast<uint32_t>(blob.size())));
    controller.SetNameTable(names);
    dynamic_array<PPtr<AnimationClip>> clips(kMemTempAlloc);
    // One null per described clip keeps the list as long as the clip numbers in the leaves expect.
    for (size_t i = 0; i < description.clips.size(); ++i)
        clips.push_back(PPtr<AnimationClip>(0));
    controller.SetClipList(clips);
    controller.SetMultiThreadedStateMachine(description.multiThreadedStateMachine);
    controller.SetName(description.name.c_str());
    return true;
}

bool MakeAnimatorControllerBody(const Description& description, ObjectBody& body, std::string& error)
{
    const Vuruz::Type* type = AnimatorController::GetStaticType();
    Object* object = ProduceForWriting(type, kMemTempAlloc, "AnimatorController", error);
    if (object == nullptr)
        return false;
    AnimatorController& controller = *static_cast<AnimatorController*>(object);
    controller.ResetFields();
    const bool made = FillAnimatorController(description, controller, error);
    if (made)
    {
        // Replaces the nulls set by the fill. IDs start at 1 because 0 means no object: clip 0
        // goes out as ID 1, which the hook maps back to clips[0].
        dynamic_array<PPtr<AnimationClip>> placeholders(kMemTempAlloc);
        for (size_t i = 0; i < description.clips.size(); ++i)
            placeholders.push_back(PPtr<AnimationClip>(static_cast<int32_t>(i + 1)));
        controller.SetClipList(placeholders);
        // Must be in place before MakeObjectBody, which writes the references, and ends with this
        // block, ahead of the deletion below.
        PlaceholderReferences references(description);
        body = MakeObjectBody(controller);
    }
    // Runs whether or not the fill worked, so the temporary object is not leaked; after a failed
    // fill body is unchanged.
    DeleteObject(&controller);
    return made;
}

bool AddAnimatorControllerObject(SerializedFileWriter& writer, int64_t localID, const Description& description,
                                 std::string* error)
{
    // The class ID has to go with the type whose body the maker function writes.
    return AddMadeObject(writer, localID, kAnimatorControllerClassID, description, &MakeAnimatorControllerBody, error);
}
