#pragma once
// One event of an animation clip: when playback passes "time", the method "functionName" is
// called on the behaviours of the animated game object with one of the stored parameters.
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace Vuruz
{
class Component;
}
class Object;

// The state an Animator event came from: nine 32-bit fields, copied as they are into the managed
// event object.
struct AnimatorStateInfo
{
    int32_t nameHash = 0;
    int32_t pathHash = 0;
    int32_t fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    float speedMultiplier = 0.0f;
    int32_t tagHash = 0;
    int32_t loop = 0;
};
static_assert(sizeof(AnimatorStateInfo) == 36, "the managed copy holds nine 32-bit fields");

// The clip an Animator event came from and its blend weight (the managed AnimatorClipInfo layout).
struct AnimatorClipInfo
{
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
};

struct AnimationEvent
{
    float time;
    core::string functionName;
    core::string data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    // Set only while one dispatch runs.
    const void* stateSender;
    const AnimatorStateInfo* animatorStateInfo;
    const AnimatorClipInfo* animatorClipInfo;

    AnimationEvent();

    static const char* GetTypeString() { return "AnimationEvent"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

template <> struct IsBitwiseRelocatable<AnimationEvent> : std::true_type
{
};

// Calls functionName on every MonoBehaviour (exactly that type) of the component's game object,
// in component order, with the argument its one parameter asks for. False when the game object is
// not active in the hierarchy; true otherwise, also when nobody has the method.
bool DispatchAnimationEvent(AnimationEvent& event, Vuruz::Component& component, const void* legacyState,
                            const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo);

// The text logged for a receiver whose signature does not fit.
extern const char* const kAnimationEventSignatureError;
