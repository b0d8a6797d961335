#include "VuruzEngine/CoreModule/AnimationCurve.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/KeyHash.h"

static_assert(offsetof(VuruzEngine_AnimationCurve, nativePtr) == sizeof(ScriptingObject),
              "the engine reads the curve's address from the first field");

void AnimationCurve_ctor(VuruzEngine_AnimationCurve* self, ScriptingArray* keys)
{
    self->nativePtr = Binding::AnimationCurve_Internal_Create::Call(keys);
}

void AnimationCurve_ctor(VuruzEngine_AnimationCurve* self)
{
    AnimationCurve_ctor(self, static_cast<ScriptingArray*>(nullptr));
}

void AnimationCurve_Finalize(VuruzEngine_AnimationCurve* self)
{
    // Cleared, so a wrapper that is resurrected and finalized again does not free the curve twice.
    const intptr_t curve = self->nativePtr;
    self->nativePtr = 0;
    if (curve != 0)
        Binding::AnimationCurve_Internal_Destroy::Call(curve);
}

float AnimationCurve_Evaluate(VuruzEngine_AnimationCurve* self, float time)
{
    return Binding::AnimationCurve_Evaluate::Call(&self->header, time);
}

int32_t AnimationCurve_get_length(VuruzEngine_AnimationCurve* self)
{
    return Binding::AnimationCurve_get_length::Call(&self->header);
}

VuruzEngine_Keyframe AnimationCurve_GetKey(VuruzEngine_AnimationCurve* self, int32_t index)
{
    VuruzEngine_Keyframe key = {};
    Binding::AnimationCurve_GetKey_Injected::Call(&self->header, index, &key);
    return key;
}

VuruzEngine_Keyframe AnimationCurve_get_Item(VuruzEngine_AnimationCurve* self, int32_t index)
{
    return AnimationCurve_GetKey(self, index);
}

bool AnimationCurve_Equals(VuruzEngine_AnimationCurve* self, ScriptingObject* other)
{
    return ContentWrapperEqualsObject(self, other, &AnimationCurve_Equals);
}

bool AnimationCurve_Equals(VuruzEngine_AnimationCurve* self, VuruzEngine_AnimationCurve* other)
{
    return ContentWrapperEquals(self, other, &Binding::AnimationCurve_Internal_Equals::Call);
}

int32_t AnimationCurve_GetHashCode(VuruzEngine_AnimationCurve* self)
{
    // Equals compares the engine curves, so a hash of the handle would split equal curves; the keys
    // are what equal curves share (the wrap modes are not readable from here and need not be hashed).
    if (self->nativePtr == 0)
        return 0;
    const int32_t count = AnimationCurve_get_length(self);
    KeyHash hash(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const VuruzEngine_Keyframe key = AnimationCurve_GetKey(self, i);
        hash.AddFloat(key.time);
        hash.AddFloat(key.value);
        hash.AddFloat(key.inSlope);
        hash.AddFloat(key.outSlope);
        hash.AddInt(key.weightedMode);
        hash.AddFloat(key.inWeight);
        hash.AddFloat(key.outWeight);
    }
    return hash.Value();
}

namespace
{
// Overloaded members are registered under unique names.
void DefaultConstructor(VuruzEngine_AnimationCurve* self)
{
    AnimationCurve_ctor(self);
}

bool EqualsObject(VuruzEngine_AnimationCurve* self, ScriptingObject* other)
{
    return AnimationCurve_Equals(self, other);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_AnimationCurve, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "AnimationCurve",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(nativePtr, "System.IntPtr", kFieldAttrPrivate);
    // Found by name: the managed-field transfer constructs missing curves, and the collector runs
    // the finaliser.
    VO2ROD_METHOD(".ctor", DefaultConstructor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", AnimationCurve_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", EqualsObject, "System.Boolean", "System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", AnimationCurve_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
