#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Gradient: the managed handle of an engine colour gradient, which it owns. The keys live
// in the engine only. The gradient is made by the constructor and released by the finaliser, on the
// runtime's finalizer thread.
struct VuruzEngine_Gradient
{
    ScriptingObject header;
    intptr_t nativePtr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Gradient);

void Gradient_ctor(VuruzEngine_Gradient* self);
// Releases the engine gradient once and clears the handle.
void Gradient_Finalize(VuruzEngine_Gradient* self);

// A new GradientColorKey[] with the engine's colour keys (alpha 1 in each).
ScriptingArray* Gradient_get_colorKeys(VuruzEngine_Gradient* self);

// Equals(object): only another Gradient can be equal, and then Equals(Gradient) decides.
bool Gradient_Equals(VuruzEngine_Gradient* self, ScriptingObject* other);
// The same handle without asking the engine, else the engine compares the gradients.
bool Gradient_Equals(VuruzEngine_Gradient* self, VuruzEngine_Gradient* other);
// Equal gradients hash alike: the hash is taken from the colour keys, not from the handle.
int32_t Gradient_GetHashCode(VuruzEngine_Gradient* self);
