/*
 * Turns JSON text into an AnimatorControllerDescription. The entry point hands Read to the shared
 * document reader, and Read walks the JSON from the top down, filling the caller's description as
 * it goes; transitions of states and of the any-state list go through the same ReadTransition. The
 * path of the current value is passed along at each step, so a thrown JsonError can name the
 * place. State, parameter and clip references are taken as written: whether a target state or clip
 * exists is not checked here.
 */
#include "Tools/DataTool/AnimatorController/AnimatorControllerJson.h"
#include <cstring>
#include <rapidjson/document.h>
#include "Tools/DataTool/JsonReading.h"

namespace
{
using rapidjson::Value;
using JsonError = JsonReading::Error;
using JsonReading::CheckKeys;
using JsonReading::Find;
using JsonReading::Index;
using JsonReading::Key;
using JsonReading::Number;
using JsonReading::OptionalNumber;
using JsonReading::Int;
using JsonReading::OptionalArray;
using JsonReading::OptionalBool;
using JsonReading::OptionalString;
using JsonReading::Require;
using JsonReading::String;
using Description = AnimatorControllerDescription;

// Calls each with an element and that element's own path, in array order. When OptionalArray gives
// null there are no calls, so the list being filled stays as it was. An exception from the
// callback ends the walk.
template <class Function> void ForEach(const Value& object, const char* key, const std::string& path, Function each)
{
    if (const Value* array = OptionalArray(object, key, path))
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i)
            each((*array)[i], Index(Key(path, key), i));
}

// Maps a word to its stored number by exact, case-sensitive comparison: with the condition modes
// below, "ifNot" gives 2 while "IfNot" throws with the word in the message.
uint32_t Choice(const Value& value, const std::string& path,
                std::initializer_list<std::pair<const char*, uint32_t>> names)
{
    const std::string text = String(value, path);
    for (const auto& name : names)
        if (text == name.first)
            return name.second;
    throw JsonError(path, "unknown value '" + text + "'");
}

Description::Transition ReadTransition(const Value& value, const std::string& path)
{
    CheckKeys(value, path,
              {"to", "toIndex", "conditions", "duration", "offset", "exitTime", "fixedDuration", "interruption",
               "orderedInterruption", "toSelf"});
    Description::Transition transition;
    // An index wins over a name: when "toIndex" is there, "to" is neither required nor read. The
    // cast keeps the bits, so -1 becomes 4294967295, which lets a transition carry a destination
    // that is no state of the layer.
    if (const Value* index = Find(value, "toIndex"))
        transition.rawDestination = static_cast<uint32_t>(Int(*index, Key(path, "toIndex")));
    else
        transition.destination = String(Require(value, "to", path), Key(path, "to"));
    ForEach(value, "conditions", path,
            [&](const Value& item, const std::string& at)
            {
                // The size is checked before the items are indexed below, since rapidjson's array
                // access needs an index in range.
                if (!item.IsArray() || item.Size() < 2 || item.Size() > 3)
                    throw JsonError(at, "expected [parameter, mode] or [parameter, mode, threshold]");
                Description::Condition condition;
                condition.parameter = String(item[0], Index(at, 0));
                // The numbers are stored as they are and skip 5, so a mode cannot be worked out
                // from its position in this list.
                condition.mode =
                    Choice(item[1], Index(at, 1),
                           {{"if", 1}, {"ifNot", 2}, {"greater", 3}, {"less", 4}, {"equals", 6}, {"notEqual", 7}});
                // ["Open", "if"] gets threshold 0, while ["Speed", "greater", 0.5] gets 0.5.
                condition.threshold = item.Size() == 3 ? Number(item[2], Index(at, 2)) : 0.0f;
                transition.conditions.push_back(condition);
            });
    transition.duration = OptionalNumber(value, "duration", path, 0.0f);
    transition.offset = OptionalNumber(value, "offset", path, 0.0f);
    // Being present is what switches the exit time on: "exitTime": 0 sets hasExitTime with time 0,
    // which differs from leaving the key out.
    if (const Value* exitTime = Find(value, "exitTime"))
    {
        transition.hasExitTime = true;
        transition.exitTime = Number(*exitTime, Key(path, "exitTime"));
    }
    transition.hasFixedDuration = OptionalBool(value, "fixedDuration", path, false);
    // Without the key the description's own initial value stays.
    if (const Value* source = Find(value, "interruption"))
        transition.interruptionSource = static_cast<int32_t>(Choice(*source, Key(path, "interruption"),
                                                                    {{"none", 0},
                                                                     {"source", 1},
                                                                     {"destination", 2},
                                                                     {"sourceThenDestination", 3},
                                                                     {"destinationThenSource", 4}}));
    transition.orderedInterruption = OptionalBool(value, "orderedInterruption", path, true);
    transition.canTransitionToSelf = OptionalBool(value, "toSelf", path, false);
    return transition;
}

// Fills the description in place and appends to its lists, so items already in them stay in front.
// Errors leave by exception, and what was read before the throw remains in the description.
void Read(const Value& root, Description& description)
{
    const std::string path = "$";
    if (!root.IsObject())
        throw JsonError(path, "expected an object");
    CheckKeys(root, path, {"name", "parameters", "clips", "layers", "multiThreaded"});
    // The check keeps the description's own default name when the key is absent.
    if (Find(root, "name") != nullptr)
        description.name = OptionalString(root, "name", path);
    ForEach(root, "parameters", path,
            [&](const Value& item, const std::string& at)
            {
                CheckKeys(item, at, {"name", "type", "default"});
                Description::Parameter parameter;
                parameter.name = String(Require(item, "name", at), Key(at, "name"));
                parameter.type = Choice(Require(item, "type", at), Key(at, "type"),
                                        {{"float", 1}, {"int", 3}, {"bool", 4}, {"trigger", 9}});
                // The type must be known by now, because it decides both the accepted JSON kind
                // and the field that is set. Bool and trigger share the last branches: for them
                // true is accepted, and 1 is refused.
                if (const Value* value = Find(item, "default"))
                {
                    if (parameter.type == 1)
                        parameter.defaultFloat = Number(*value, Key(at, "default"));
                    else if (parameter.type == 3)
                        parameter.defaultInt = Int(*value, Key(at, "default"));
                    else if (!value->IsBool())
                        throw JsonError(Key(at, "default"), "expected true or false");
                    else
                        parameter.defaultBool = value->GetBool();
                }
                description.parameters.push_back(parameter);
            });
    ForEach(root, "clips", path,
            [&](const Value& item, const std::string& at)
            {
                // The path ID is tested here because GetInt64 below needs a value that fits 64
                // signed bits; the file index gets its check from Int. [0, 12] becomes file index
                // 0, path ID 12.
                if (!item.IsArray() || item.Size() != 2 || !item[1].IsInt64())
                    throw JsonError(at, "expected [file index, path ID]");
                description.clips.push_back(
                    LocalSerializedObjectIdentifier{Int(item[0], Index(at, 0)), item[1].GetInt64()});
            });
    ForEach(root, "layers", path,
            [&](const Value& item, const std::string& at)
            {
                CheckKeys(item, at, {"name", "weight", "default", "states", "anyState"});
                Description::Layer layer;
                if (Find(item, "name") != nullptr)
                    layer.name = OptionalString(item, "name", at);
                layer.defaultWeight = OptionalNumber(item, "weight", at, 1.0f);
                layer.defaultState = OptionalString(item, "default", at);
                ForEach(item, "states", at,
                        [&](const Value& stateValue, const std::string& stateAt)
                        {
                            CheckKeys(
                                stateValue, stateAt,
                                {"name", "clip", "speed", "speedParameter", "loop", "writeDefaults", "transitions"});
                            Description::State state;
                            state.name = String(Require(stateValue, "name", stateAt), Key(stateAt, "name"));
                            // A position in the "clips" list, not a path ID: 0 is the first clip.
                            // A negative number is kept, and the writer then gives the state no
                            // blend tree.
                            if (const Value* clip = Find(stateValue, "clip"))
                                state.clip = Int(*clip, Key(stateAt, "clip"));
                            state.speed = OptionalNumber(stateValue, "speed", stateAt, 1.0f);
                            state.speedParameter = OptionalString(stateValue, "speedParameter", stateAt);
                            state.loop = OptionalBool(stateValue, "loop", stateAt, false);
                            state.writeDefaultValues = OptionalBool(stateValue, "writeDefaults", stateAt, true);
                            ForEach(stateValue, "transitions", stateAt,
                                    [&](const Value& t, const std::string& tAt)
                                    { state.transitions.push_back(ReadTransition(t, tAt)); });
                            layer.states.push_back(state);
                        });
                // Same form as a state's transitions, but kept on the layer, as they have no
                // source state.
                ForEach(item, "anyState", at,
                        [&](const Value& t, const std::string& tAt)
                        { layer.anyStateTransitions.push_back(ReadTransition(t, tAt)); });
                description.layers.push_back(layer);
            });
    description.multiThreadedStateMachine = OptionalBool(root, "multiThreaded", path, true);
}
} // namespace

// The description is changed directly, so after a failure it may hold part of the document and
// should not be written out.
bool ReadAnimatorControllerJson(const std::string& text, AnimatorControllerDescription& description, std::string& error)
{
    return JsonReading::ReadDocument<JsonError>(text, JsonReading::ParseErrorWording::kReasonFirst,
                                                [&description](const Value& root) { Read(root, description); }, error);
}
