#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/Animation/animcore/ChainedAllocator.h"
#include "Runtime/Animation/animcore/ControllerConstant.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Utilities/CoreString.h"
#include "Tools/DataTool/SerializedFileWriter.h"

class AnimatorController;

// An animator controller as the data tool writes it. Names are hashed (CRC-32) into the constant
// and kept in its name table: parameters by name, states by name and by "<layer>.<state>".
// Each layer runs a state machine of its own with one motion set; a state plays one clip of the
// controller's list (or none).
struct AnimatorControllerDescription
{
    struct Parameter
    {
        std::string name;
        uint32_t type = 1; // 1 float, 3 int, 4 bool, 9 trigger
        float defaultFloat = 0;
        int32_t defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition
    {
        std::string parameter;
        uint32_t mode = 1; // 1 if, 2 if not, 3 greater, 4 less, 6 equals, 7 not equal
        float threshold = 0;
    };
    struct Transition
    {
        std::string destination; // a state of the same layer
        // Stored as given instead (a state index, or 30000 + a selector index).
        std::optional<uint32_t> rawDestination;
        std::vector<Condition> conditions;
        float duration = 0;
        float offset = 0;
        float exitTime = 0.9f;
        bool hasExitTime = false;
        bool hasFixedDuration = false;
        int32_t interruptionSource = 0;
        bool orderedInterruption = true;
        bool canTransitionToSelf = false;
    };
    struct State
    {
        std::string name;
        int32_t clip = -1; // index into clips; -1 plays nothing
        float speed = 1;
        std::string speedParameter;
        bool loop = false;
        bool writeDefaultValues = true;
        bool ikOnFeet = true;
        std::vector<Transition> transitions;
    };
    struct Layer
    {
        std::string name = "Base Layer";
        float defaultWeight = 1;
        std::string defaultState; // the first state when empty
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
    };

    std::string name = "Controller";
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    // The clip references (file index 0 = this file).
    std::vector<LocalSerializedObjectIdentifier> clips;
    // Stored instead of the block's measured size.
    std::optional<uint32_t> controllerSize;
    bool multiThreadedStateMachine = true;
};

// The name hash the controller's constant uses.
uint32_t AnimatorControllerNameHash(const std::string& text);

// The described constant in the allocator's memory, and the names of its hashes.
bool BuildControllerConstant(const AnimatorControllerDescription& description,
                             animcore::memory::ChainedAllocator& allocator, animcore::ControllerConstant*& constant,
                             std::map<uint32_t, core::string>& names, std::string& error);
// Fills a live controller (constant, names, settings); the clip list holds null references.
bool FillAnimatorController(const AnimatorControllerDescription& description, AnimatorController& controller,
                            std::string& error);
// The stored body of the described controller. The class registry must be set up (the tool's start-up).
bool MakeAnimatorControllerBody(const AnimatorControllerDescription& description, ObjectBody& body, std::string& error);
// Adds it as a class-91 object of the file.
bool AddAnimatorControllerObject(SerializedFileWriter& writer, int64_t localID,
                                 const AnimatorControllerDescription& description, std::string* error = nullptr);
