#include "VuruzEngine/CoreModule/Gradient.h"
#include <cstddef>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/GradientColorKey.h"
#include "VuruzEngine/CoreModule/KeyHash.h"

static_assert(offsetof(VuruzEngine_Gradient, nativePtr) == sizeof(ScriptingObject),
              "the engine reads the gradient's address from the first field");

void Gradient_ctor(VuruzEngine_Gradient* self)
{
    self->nativePtr = Binding::Gradient_Init::Call();
}

void Gradient_Finalize(VuruzEngine_Gradient* self)
{
    // The engine refuses a zero handle, and a wrapper that is resurrected and finalized again must
    // not release the gradient twice: release only a live handle, then clear it.
    if (self->nativePtr == 0)
        return;
    Binding::Gradient_Cleanup::Call(&self->header);
    self->nativePtr = 0;
}

ScriptingArray* Gradient_get_colorKeys(VuruzEngine_Gradient* self)
{
    return Binding::Gradient_get_colorKeys::Call(&self->header);
}

bool Gradient_Equals(VuruzEngine_Gradient* self, ScriptingObject* other)
{
    return ContentWrapperEqualsObject(self, other, &Gradient_Equals);
}

bool Gradient_Equals(VuruzEngine_Gradient* self, VuruzEngine_Gradient* other)
{
    return ContentWrapperEquals(self, other, &Binding::Gradient_Internal_Equals::Call);
}

int32_t Gradient_GetHashCode(VuruzEngine_Gradient* self)
{
    // Equals compares the engine gradients, so a hash of the handle would split equal gradients.
    // Equal gradients have equal colour keys; the alpha keys and the mode are not readable from
    // here and need not be hashed.
    if (self->nativePtr == 0)
        return 0;
    ScriptingArray* keys = Gradient_get_colorKeys(self);
    const uint32_t count = keys != nullptr ? scripting_array_length_u32(keys) : 0;
    KeyHash hash(static_cast<int32_t>(count));
    for (uint32_t i = 0; i < count; ++i)
    {
        const VuruzEngine_GradientColorKey* key = static_cast<const VuruzEngine_GradientColorKey*>(
            scripting_array_element_address(keys, sizeof(VuruzEngine_GradientColorKey), i));
        hash.AddFloat(key->color.r);
        hash.AddFloat(key->color.g);
        hash.AddFloat(key->color.b);
        hash.AddFloat(key->time);
    }
    return hash.Value();
}

namespace
{
// The overloaded Equals is registered under a unique name.
bool EqualsObject(VuruzEngine_Gradient* self, ScriptingObject* other)
{
    return Gradient_Equals(self, other);
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_Gradient, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Gradient", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(nativePtr, "System.IntPtr", kFieldAttrPrivate);
    // Found by name: the managed-field transfer constructs missing gradients, and the collector runs
    // the finaliser.
    VO2ROD_METHOD(".ctor", Gradient_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Finalize", Gradient_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Equals", EqualsObject, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", Gradient_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
