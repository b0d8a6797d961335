#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Keyframe.h"

// VuruzEngine.AnimationCurve: the managed handle of an engine curve, which it owns. The curve is made
// by the constructor and freed by the finaliser, on the runtime's finalizer thread.
struct VuruzEngine_AnimationCurve
{
    ScriptingObject header;
    intptr_t nativePtr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AnimationCurve);

// The engine copies the keys; a null array makes an empty curve.
void AnimationCurve_ctor(VuruzEngine_AnimationCurve* self, ScriptingArray* keys);
void AnimationCurve_ctor(VuruzEngine_AnimationCurve* self);
// Frees the engine curve once and clears the handle.
void AnimationCurve_Finalize(VuruzEngine_AnimationCurve* self);

float AnimationCurve_Evaluate(VuruzEngine_AnimationCurve* self, float time);
int32_t AnimationCurve_get_length(VuruzEngine_AnimationCurve* self);
// The engine checks the index.
VuruzEngine_Keyframe AnimationCurve_GetKey(VuruzEngine_AnimationCurve* self, int32_t index);
VuruzEngine_Keyframe AnimationCurve_get_Item(VuruzEngine_AnimationCurve* self, int32_t index);

// Equals(object): only another AnimationCurve can be equal, and then Equals(AnimationCurve) decides.
bool AnimationCurve_Equals(VuruzEngine_AnimationCurve* self, ScriptingObject* other);
// The same handle without asking the engine, else the engine compares the curves.
bool AnimationCurve_Equals(VuruzEngine_AnimationCurve* self, VuruzEngine_AnimationCurve* other);
// Equal curves hash alike: the hash is taken from the keys, not from the handle.
int32_t AnimationCurve_GetHashCode(VuruzEngine_AnimationCurve* self);
