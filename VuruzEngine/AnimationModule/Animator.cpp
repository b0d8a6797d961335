/*
 * Implements the Animator methods that scripts call, as thin forwards to the engine's bindings,
 * and registers them in the managed class table at the end. Parameter setters pass the name on for
 * the engine to hash, while the Play overloads that take a name hash it here and meet in the one
 * that takes a hash. State and clip queries for the current and next state share one helper each,
 * chosen by a selector argument. No animator state is kept on this side.
 */
#include "VuruzEngine/AnimationModule/Animator.h"
#include <cstring>
#include <limits>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"

namespace
{
// StateInfoIndex: which of a layer's states a query reads.
const int32_t kCurrentState = 0;
// State queries use 0 for current and 1 for next. The clip-info bindings take a flag with the
// opposite sense, 1 for current and 0 for next, so these constants must not be passed to them.
const int32_t kNextState = 1;

// A plain reinterpretation for the bindings' parameter type: no check and no conversion, so a null
// self reaches the binding as null.
ScriptingObjectPtr Self(VuruzEngine_Animator* self)
{
    return reinterpret_cast<ScriptingObjectPtr>(self);
}

// Returns the record by value; the engine writes into a local through the out pointer, so the
// caller's copy does not follow later changes of state.
VuruzEngine_AnimatorStateInfo StateInfo(VuruzEngine_Animator* self, int32_t layer, int32_t which)
{
    VuruzEngine_AnimatorStateInfo info;
    // Zeroed first so that whatever the engine leaves unwritten reads as 0 and not as stack
    // leftovers.
    std::memset(&info, 0, sizeof(info));
    Binding::Animator_GetAnimatorStateInfo::Call(Self(self), layer, which, &info);
    return info;
}

// Shared by the current and next queries, so both refuse a null list in the same way before the
// engine is called.
void ClipInfos(VuruzEngine_Animator* self, int32_t layer, bool current, ManagedAnimatorClipInfoList* clips)
{
    if (clips == nullptr)
    {
        // The exception is made and raised in separate steps because the parameter name has to be
        // stored in it in between.
        ScriptingObject* exception =
            scripting_exception_from_name_msg(scripting_get_corlib(), "System", "ArgumentNullException", "");
        // The cast holds because ArgumentNullException derives from ArgumentException, whose
        // layout has the parameter name.
        reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new("clips");
        scripting_raise_exception(exception);
    }
    // The flag is 1 for current and 0 for next.
    Binding::Animator_GetAnimatorClipInfoInternal::Call(Self(self), layer, current ? 1 : 0,
                                                         reinterpret_cast<ScriptingObjectPtr>(clips));
}

// Animator_Play is overloaded, so its bare name does not pick out one function. These three
// wrappers have unique names, one for each managed Play row in the class table.
void Animator_PlayByName(VuruzEngine_Animator* self, ScriptingString* stateName)
{
    Animator_Play(self, stateName);
}

void Animator_PlayByNameOnLayer(VuruzEngine_Animator* self, ScriptingString* stateName, int32_t layer, float time)
{
    Animator_Play(self, stateName, layer, time);
}

void Animator_PlayByHash(VuruzEngine_Animator* self, int32_t stateNameHash, int32_t layer, float time)
{
    Animator_Play(self, stateNameHash, layer, time);
}
} // namespace

void Animator_SetFloat(VuruzEngine_Animator* self, ScriptingString* name, float value)
{
    Binding::Animator_SetFloatString::Call(Self(self), name, value);
}

void Animator_SetBool(VuruzEngine_Animator* self, ScriptingString* name, bool value)
{
    // The binding takes an integer flag, so the bool is turned into exactly 1 or 0.
    Binding::Animator_SetBoolString::Call(Self(self), name, value ? 1 : 0);
}

void Animator_SetInteger(VuruzEngine_Animator* self, ScriptingString* name, int32_t value)
{
    Binding::Animator_SetIntegerString::Call(Self(self), name, value);
}

int32_t Animator_GetInteger(VuruzEngine_Animator* self, ScriptingString* name)
{
    return Binding::Animator_GetIntegerString::Call(Self(self), name);
}

void Animator_SetTrigger(VuruzEngine_Animator* self, ScriptingString* name)
{
    Binding::Animator_SetTriggerString::Call(Self(self), name);
}

void Animator_SetTriggerById(VuruzEngine_Animator* self, int32_t id)
{
    Binding::Animator_SetTriggerID::Call(Self(self), id);
}

void Animator_ResetTrigger(VuruzEngine_Animator* self, ScriptingString* name)
{
    Binding::Animator_ResetTriggerString::Call(Self(self), name);
}

void Animator_Play(VuruzEngine_Animator* self, ScriptingString* stateName)
{
    // For example, Play("Run") becomes layer -1 with time negative infinity, then the hash of
    // "Run" with the same two values, and only then reaches the engine.
    Animator_Play(self, stateName, -1, -std::numeric_limits<float>::infinity());
}

void Animator_Play(VuruzEngine_Animator* self, ScriptingString* stateName, int32_t layer, float normalizedTime)
{
    // A null name hashes to 0 and is still sent on, so nothing is raised here for it.
    Animator_Play(self, Animator_StringToHash(stateName), layer, normalizedTime);
}

// Both overloads that take a name end here, so this is the single place where a play request
// leaves for the engine.
void Animator_Play(VuruzEngine_Animator* self, int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    Binding::Animator_Play::Call(Self(self), stateNameHash, layer, normalizedTime);
}

VuruzEngine_AnimatorStateInfo Animator_GetCurrentAnimatorStateInfo(VuruzEngine_Animator* self, int32_t layer)
{
    return StateInfo(self, layer, kCurrentState);
}

VuruzEngine_AnimatorStateInfo Animator_GetNextAnimatorStateInfo(VuruzEngine_Animator* self, int32_t layer)
{
    return StateInfo(self, layer, kNextState);
}

int32_t Animator_GetCurrentAnimatorClipInfoCount(VuruzEngine_Animator* self, int32_t layer)
{
    // The last argument is the current flag: 1 here, 0 in the query for the next state.
    return Binding::Animator_GetAnimatorClipInfoCount::Call(Self(self), layer, 1);
}

int32_t Animator_GetNextAnimatorClipInfoCount(VuruzEngine_Animator* self, int32_t layer)
{
    return Binding::Animator_GetAnimatorClipInfoCount::Call(Self(self), layer, 0);
}

void Animator_GetCurrentAnimatorClipInfo(VuruzEngine_Animator* self, int32_t layer, ManagedAnimatorClipInfoList* clips)
{
    ClipInfos(self, layer, true, clips);
}

void Animator_GetNextAnimatorClipInfo(VuruzEngine_Animator* self, int32_t layer, ManagedAnimatorClipInfoList* clips)
{
    ClipInfos(self, layer, false, clips);
}

int32_t Animator_get_layerCount(VuruzEngine_Animator* self)
{
    return Binding::Animator_get_layerCount::Call(Self(self));
}

float Animator_GetLayerWeight(VuruzEngine_Animator* self, int32_t layer)
{
    return Binding::Animator_GetLayerWeight::Call(Self(self), layer);
}

void Animator_set_speed(VuruzEngine_Animator* self, float speed)
{
    Binding::Animator_set_speed::Call(Self(self), speed);
}

VuruzEngine_RuntimeAnimatorController* Animator_get_runtimeAnimatorController(VuruzEngine_Animator* self)
{
    // The binding returns a general object pointer. The cast does no type check and keeps null as
    // null.
    return reinterpret_cast<VuruzEngine_RuntimeAnimatorController*>(
        Binding::Animator_get_runtimeAnimatorController::Call(Self(self)));
}

bool Animator_get_hasBoundPlayables(VuruzEngine_Animator* self)
{
    return Binding::Animator_get_hasBoundPlayables::Call(Self(self)) != 0;
}

void Animator_Update(VuruzEngine_Animator* self, float deltaTime)
{
    Binding::Animator_Update::Call(Self(self), deltaTime);
}

// Needs no animator, so a script can hash a name once and reuse the number with Play or
// SetTriggerById. The result is signed: a hash with its top bit set comes out negative, as
// 0xCBF43926 becomes -873187034.
int32_t Animator_StringToHash(ScriptingString* name)
{
    return Binding::Animator_StringToHash::Call(name);
}

// Each row ties a managed name and signature to a function above. The type strings must follow the
// C++ parameters in order, leaving out self; a change to a function's parameters has to be made in
// its row too.
VO2ROD_CLASS_BEGIN(VuruzEngine_Animator, VUZ_ANIMATION_MODULE_IMAGE, "VuruzEngine", "Animator",
                   VO2ROD_DEF(VuruzEngine_Behaviour), kTypeAttrPublic)
    const uint32_t method = kMethodAttrPublic;
    // Property getters and setters carry the special-name flag as well, which marks them as
    // accessors in the metadata.
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("SetFloat", Animator_SetFloat, "System.Void", "System.String,System.Single", method);
    VO2ROD_METHOD("SetBool", Animator_SetBool, "System.Void", "System.String,System.Boolean", method);
    VO2ROD_METHOD("SetInteger", Animator_SetInteger, "System.Void", "System.String,System.Int32", method);
    VO2ROD_METHOD("GetInteger", Animator_GetInteger, "System.Int32", "System.String", method);
    VO2ROD_METHOD("SetTrigger", Animator_SetTrigger, "System.Void", "System.String", method);
    VO2ROD_METHOD("SetTriggerById", Animator_SetTriggerById, "System.Void", "System.Int32", method);
    VO2ROD_METHOD("ResetTrigger", Animator_ResetTrigger, "System.Void", "System.String", method);
    // The three Play rows share a name and are told apart by their parameter lists alone: name,
    // name with layer and time, and hash with layer and time.
    VO2ROD_METHOD("Play", Animator_PlayByName, "System.Void", "System.String", method);
    VO2ROD_METHOD("Play", Animator_PlayByNameOnLayer, "System.Void", "System.String,System.Int32,System.Single",
                  method);
    VO2ROD_METHOD("Play", Animator_PlayByHash, "System.Void", "System.Int32,System.Int32,System.Single", method);
    VO2ROD_METHOD("GetCurrentAnimatorStateInfo", Animator_GetCurrentAnimatorStateInfo, "VuruzEngine.AnimatorStateInfo",
                  "System.Int32", method);
    VO2ROD_METHOD("GetNextAnimatorStateInfo", Animator_GetNextAnimatorStateInfo, "VuruzEngine.AnimatorStateInfo",
                  "System.Int32", method);
    VO2ROD_METHOD("GetCurrentAnimatorClipInfoCount", Animator_GetCurrentAnimatorClipInfoCount, "System.Int32",
                  "System.Int32", method);
    VO2ROD_METHOD("GetNextAnimatorClipInfoCount", Animator_GetNextAnimatorClipInfoCount, "System.Int32",
                  "System.Int32", method);
    VO2ROD_METHOD("get_layerCount", Animator_get_layerCount, "System.Int32", "", accessor);
    VO2ROD_METHOD("GetLayerWeight", Animator_GetLayerWeight, "System.Single", "System.Int32", method);
    VO2ROD_METHOD("set_speed", Animator_set_speed, "System.Void", "System.Single", accessor);
    VO2ROD_METHOD("get_runtimeAnimatorController", Animator_get_runtimeAnimatorController,
                  "VuruzEngine.RuntimeAnimatorController", "", accessor);
    VO2ROD_METHOD("get_hasBoundPlayables", Animator_get_hasBoundPlayables, "System.Boolean", "", accessor);
    VO2ROD_METHOD("Update", Animator_Update, "System.Void", "System.Single", method);
    // The one static row in this table, in line with a function that takes no self.
    VO2ROD_METHOD("StringToHash", Animator_StringToHash, "System.Int32", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
