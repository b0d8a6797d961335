/*
 * Carries managed property reads, writes and method calls on a renderer over to the native
 * Renderer. The receiver becomes a native reference through Self, arguments are narrowed or
 * resolved by the small helpers, and results go back as integers, wrappers, arrays or a filled
 * structure. Object arguments travel as instance IDs, with 0 standing for no object, and property
 * blocks as the native sheet behind their managed object. No state is kept here; it lives in the
 * renderer and the sheets.
 */
#include <algorithm>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"

// The native side of the renderer internal calls. A null or destroyed receiver raises
// NullReferenceException; structures arrive as the addresses of the caller's values.

// The rows' declarations, expanded here as Runtime/Export/InternalCallDeclarations.h does (this
// library sits below RuntimeExport, which links it).
namespace InternalCalls
{
// The row's type is a function type, so the alias followed by a name declares a function. The
// qualified definitions below must match these declarations, so a signature that differs from its
// row fails to compile.
#define RENDERER_INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
// Expands to nothing: a stub row gets its type alias but declares no function.
#define RENDERER_INTERNAL_CALL_DECLARE_Stub(id)
// The last argument is pasted onto the helper's name, so the word Native or Stub in a row picks
// which of the two macros above expands.
#define INTERNAL_CALL(id, name, parameters, type, native)                                                              \
    using id##_Function = type;                                                                                        \
    RENDERER_INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef RENDERER_INTERNAL_CALL_DECLARE_Stub
#undef RENDERER_INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls

namespace
{
Renderer& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Renderer>(self);
}

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// A wrapper that yields no native object gives 0, which is how the setters below express clearing
// a reference.
int32_t InstanceIDOf(ScriptingObjectPtr wrapper)
{
    Object* object = GetOptionalEngineObject(wrapper);
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The sheet a managed MaterialPropertyBlock owns; null for a null block.
ShaderPropertySheet* SheetOf(ScriptingObjectPtr block)
{
    return block != nullptr ? static_cast<ShaderPropertySheet*>(ScriptingObjectWithIntPtrField::GetPtr(block))
                            : nullptr;
}

// The block a getter copies into; a missing one (or one already disposed) is the caller's fault.
ShaderPropertySheet* DestinationOf(ScriptingObjectPtr block)
{
    ShaderPropertySheet* sheet = SheetOf(block);
    // The null sheet is still returned after the raise, and the callers test it, so nothing is
    // copied should the raise return here.
    if (sheet == nullptr)
        scripting_raise_exception(CreateArgumentNullException("dest"));
    return sheet;
}
} // namespace

ScriptingBool InternalCalls::Renderer_get_enabled(ScriptingObjectPtr self)
{
    return Self(self).GetEnabled() ? 1 : 0;
}

void InternalCalls::Renderer_set_enabled(ScriptingObjectPtr self, ScriptingBool enabled)
{
    // Any nonzero value counts as true.
    Self(self).SetEnabled(enabled != 0);
}

int32_t InternalCalls::Renderer_get_shadowCastingMode(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetShadowCastingMode());
}

void InternalCalls::Renderer_set_shadowCastingMode(ScriptingObjectPtr self, int32_t mode)
{
    // Keeps the low two bits, so the value handed on is 0 to 3 whatever the caller passes: 5
    // becomes 1 and -1 becomes 3.
    Self(self).SetShadowCastingMode(static_cast<uint32_t>(mode) & 3u);
}

ScriptingBool InternalCalls::Renderer_get_receiveShadows(ScriptingObjectPtr self)
{
    return Self(self).GetReceiveShadows() ? 1 : 0;
}

void InternalCalls::Renderer_set_receiveShadows(ScriptingObjectPtr self, ScriptingBool receive)
{
    Self(self).SetReceiveShadows(receive != 0);
}

int32_t InternalCalls::Renderer_get_motionVectorGenerationMode(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetMotionVectorGenerationMode());
}

void InternalCalls::Renderer_set_motionVectorGenerationMode(ScriptingObjectPtr self, int32_t mode)
{
    Self(self).SetMotionVectorGenerationMode(static_cast<uint32_t>(mode) & 3u);
}

int32_t InternalCalls::Renderer_get_lightProbeUsage(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetLightProbeUsage());
}

void InternalCalls::Renderer_set_lightProbeUsage(ScriptingObjectPtr self, int32_t usage)
{
    // This setting keeps three bits, not two: 7 stays 7 and 9 becomes 1.
    Self(self).SetLightProbeUsage(static_cast<uint32_t>(usage) & 7u);
}

int32_t InternalCalls::Renderer_get_reflectionProbeUsage(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Self(self).GetReflectionProbeUsage());
}

void InternalCalls::Renderer_set_reflectionProbeUsage(ScriptingObjectPtr self, int32_t usage)
{
    Self(self).SetReflectionProbeUsage(static_cast<uint32_t>(usage) & 3u);
}

int32_t InternalCalls::Renderer_get_sortingLayerID(ScriptingObjectPtr self)
{
    return Self(self).GetSortingLayerID();
}

void InternalCalls::Renderer_set_sortingLayerID(ScriptingObjectPtr self, int32_t id)
{
    Self(self).SetSortingLayerID(id);
}

int32_t InternalCalls::Renderer_get_sortingOrder(ScriptingObjectPtr self)
{
    return Self(self).GetSortingOrder();
}

void InternalCalls::Renderer_set_sortingOrder(ScriptingObjectPtr self, int32_t order)
{
    // The order is cut to a signed 16-bit value and wraps instead of clamping: 32767 is kept,
    // while 40000 becomes -25536.
    Self(self).SetSortingOrder(static_cast<int16_t>(static_cast<uint16_t>(order & 0xFFFF)));
}

ScriptingObjectPtr InternalCalls::Renderer_get_probeAnchor(ScriptingObjectPtr self)
{
    // The renderer stores the anchor as an instance ID, resolved here on each read; an ID that
    // resolves to no object comes back as a null wrapper.
    Transform* anchor = PPtr<Transform>(Self(self).GetProbeAnchorID());
    return WrapperOf(anchor);
}

void InternalCalls::Renderer_set_probeAnchor(ScriptingObjectPtr self, ScriptingObjectPtr transform)
{
    Renderer& renderer = Self(self);
    // A null transform is stored as ID 0, which removes the anchor.
    renderer.SetProbeAnchor(InstanceIDOf(transform));
}

void InternalCalls::Renderer_get_bounds_Injected(ScriptingObjectPtr self, void* result)
{
    AABB bounds;
    // The box is computed into a local first, so the caller's structure is untouched if the
    // receiver raises.
    Self(self).GetWorldAABB(bounds);
    *static_cast<AABB*>(result) = bounds;
}

ScriptingArrayPtr InternalCalls::Renderer_GetSharedMaterialArray(ScriptingObjectPtr self)
{
    Renderer& renderer = Self(self);
    // The clamp matters because a negative count converted to size_t would ask for an enormous
    // vector.
    std::vector<Object*> materials(static_cast<size_t>(std::max(renderer.GetMaterialCount(), 0)));
    for (size_t i = 0; i < materials.size(); ++i)
    {
        // Slots are copied by position, so element i stands for material slot i; a slot without a
        // material stays in place as null instead of shortening the list.
        Material* material = renderer.GetMaterialSlot(static_cast<int>(i));
        materials[i] = material;
    }
    // The element class is named explicitly, which gives the array its type even when there are no
    // materials.
    return CreateScriptingArrayOfWrappers(
        materials.data(), materials.size(),
        GetRequiredElementClass("VuruzEngine.CoreModule.dll", "VuruzEngine", "Material"));
}

ScriptingObjectPtr InternalCalls::Renderer_GetMaterial(ScriptingObjectPtr self)
{
    // Asks for the instantiated material of slot 0, whereas Renderer_GetSharedMaterial reads what
    // the slot itself refers to.
    return WrapperOf(Self(self).GetInstantiatedMaterial(0));
}

ScriptingObjectPtr InternalCalls::Renderer_GetSharedMaterial(ScriptingObjectPtr self)
{
    Renderer& renderer = Self(self);
    // Slot 0 exists only when the count is above zero, so an empty list answers null before the
    // slot is read.
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    Material* material = renderer.GetMaterialSlot(0);
    return WrapperOf(material);
}

void InternalCalls::Renderer_SetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material)
{
    Renderer& renderer = Self(self);
    // Makes sure slot 0 exists without dropping others: a count of 0 becomes 1, a count of 3 stays
    // 3.
    renderer.SetMaterialCount(std::max(renderer.GetMaterialCount(), 1));
    renderer.SetMaterialSlot(0, PPtr<Material>(InstanceIDOf(material)));
}

void InternalCalls::Renderer_SetMaterialArray(ScriptingObjectPtr self, ScriptingArrayPtr materials)
{
    // The receiver is resolved before the array is checked, so with both null the receiver's
    // exception is the one raised.
    Renderer& renderer = Self(self);
    if (materials == nullptr)
    {
        scripting_raise_exception(CreateArgumentNullException("m"));
        // Leaves before the array's length is read.
        return;
    }
    const int32_t count = std::max(scripting_array_length32(materials), 0);
    // The count is set before the slots are filled, so every index written below exists. The
    // array's length replaces the old count: three slots given a two-element array end up as two,
    // and an empty array leaves none.
    renderer.SetMaterialCount(count);
    // A null element is stored as ID 0, leaving its slot empty while later elements keep their
    // positions.
    for (int32_t i = 0; i < count; ++i)
        renderer.SetMaterialSlot(
            i, PPtr<Material>(InstanceIDOf(*GetScriptingArrayObjectElementPtr(materials, size_t(i)))));
}

void InternalCalls::Renderer_Internal_SetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr block)
{
    // A null block is accepted here, unlike in the getters, and reaches the renderer as a null
    // sheet.
    Self(self).SetPropertyBlock(SheetOf(block));
}

void InternalCalls::Renderer_Internal_GetPropertyBlock(ScriptingObjectPtr self, ScriptingObjectPtr block)
{
    // Resolved ahead of the destination, so a bad receiver is reported before a missing block.
    Renderer& renderer = Self(self);
    if (ShaderPropertySheet* destination = DestinationOf(block))
        renderer.GetPropertyBlock(*destination);
}

void InternalCalls::Renderer_Internal_SetPropertyBlockMaterialIndex(ScriptingObjectPtr self, ScriptingObjectPtr block,
                                                                    int32_t index)
{
    Self(self).SetPropertyBlockMaterialIndex(SheetOf(block), index);
}

void InternalCalls::Renderer_Internal_GetPropertyBlockMaterialIndex(ScriptingObjectPtr self, ScriptingObjectPtr block,
                                                                    int32_t index)
{
    Renderer& renderer = Self(self);
    if (ShaderPropertySheet* destination = DestinationOf(block))
        renderer.GetPropertyBlockMaterialIndex(*destination, index);
}

ScriptingBool InternalCalls::Renderer_HasPropertyBlock(ScriptingObjectPtr self)
{
    return Self(self).HasPropertyBlock() ? 1 : 0;
}
