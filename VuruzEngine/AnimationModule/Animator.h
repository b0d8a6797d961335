#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/AnimationModuleImage.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_RuntimeAnimatorController;

// VuruzEngine.Animator: plays an animator controller's state machines on its game object.
struct VuruzEngine_Animator
{
    VuruzEngine_Behaviour base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Animator);

// The clip-info queries fill a script's List<AnimatorClipInfo>.
VO2ROD_MANAGED_TYPE(VuruzEngine_AnimatorClipInfo, "VuruzEngine.AnimatorClipInfo", VuruzEngine_AnimatorClipInfo);
typedef ManagedList<VuruzEngine_AnimatorClipInfo> ManagedAnimatorClipInfoList;

// By name: the engine hashes the name as StringToHash does. A missing or mistyped parameter changes
// nothing and raises nothing.
void Animator_SetFloat(VuruzEngine_Animator* self, ScriptingString* name, float value);
void Animator_SetBool(VuruzEngine_Animator* self, ScriptingString* name, bool value);
void Animator_SetInteger(VuruzEngine_Animator* self, ScriptingString* name, int32_t value);
int32_t Animator_GetInteger(VuruzEngine_Animator* self, ScriptingString* name);
void Animator_SetTrigger(VuruzEngine_Animator* self, ScriptingString* name);
void Animator_SetTriggerById(VuruzEngine_Animator* self, int32_t id);
void Animator_ResetTrigger(VuruzEngine_Animator* self, ScriptingString* name);

// On every layer (-1) from where the state last left off (negative infinity).
void Animator_Play(VuruzEngine_Animator* self, ScriptingString* stateName);
void Animator_Play(VuruzEngine_Animator* self, ScriptingString* stateName, int32_t layer, float normalizedTime);
void Animator_Play(VuruzEngine_Animator* self, int32_t stateNameHash, int32_t layer, float normalizedTime);

VuruzEngine_AnimatorStateInfo Animator_GetCurrentAnimatorStateInfo(VuruzEngine_Animator* self, int32_t layer);
VuruzEngine_AnimatorStateInfo Animator_GetNextAnimatorStateInfo(VuruzEngine_Animator* self, int32_t layer);
int32_t Animator_GetCurrentAnimatorClipInfoCount(VuruzEngine_Animator* self, int32_t layer);
int32_t Animator_GetNextAnimatorClipInfoCount(VuruzEngine_Animator* self, int32_t layer);
// The list's contents become the layer's clip infos; a null list raises ArgumentNullException ("clips").
void Animator_GetCurrentAnimatorClipInfo(VuruzEngine_Animator* self, int32_t layer, ManagedAnimatorClipInfoList* clips);
void Animator_GetNextAnimatorClipInfo(VuruzEngine_Animator* self, int32_t layer, ManagedAnimatorClipInfoList* clips);

int32_t Animator_get_layerCount(VuruzEngine_Animator* self);
float Animator_GetLayerWeight(VuruzEngine_Animator* self, int32_t layer);
void Animator_set_speed(VuruzEngine_Animator* self, float speed);
VuruzEngine_RuntimeAnimatorController* Animator_get_runtimeAnimatorController(VuruzEngine_Animator* self);
bool Animator_get_hasBoundPlayables(VuruzEngine_Animator* self);
void Animator_Update(VuruzEngine_Animator* self, float deltaTime);
// CRC-32 of the name's UTF-8 bytes; 0 for null.
int32_t Animator_StringToHash(ScriptingString* name);
