/*
 * Exposes the renderer component to native callers and to scripts. No state is kept here: each
 * property or method ends in an engine binding call that takes the renderer as a plain scripting
 * object. Materials and property blocks pass through a private layer of wrappers first, which the
 * public functions share and which is also registered under its own names. The class definition at
 * the end ties each function to its managed name and signature.
 */
#include "VuruzEngine/CoreModule/Renderer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// Changes only the pointer's static type, as the bindings take the base object type. Nothing is
// checked, so a null renderer reaches the binding as null.
ScriptingObject* Receiver(VuruzEngine_Renderer* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Takes void* so that materials, property blocks and transforms can all go through it. The
// compiler therefore can't catch a wrong argument type here; the typed parameters of the callers
// do that.
ScriptingObject* AsObject(void* value)
{
    return reinterpret_cast<ScriptingObject*>(value);
}

// The binding wrappers, registered under their own names; the public members are built on them.
ScriptingObject* GetMaterial(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_GetMaterial::Call(Receiver(self));
}

ScriptingObject* GetSharedMaterial(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_GetSharedMaterial::Call(Receiver(self));
}

// Serves both set_material and set_sharedMaterial, so a change here alters both properties.
void SetMaterial(VuruzEngine_Renderer* self, VuruzEngine_Material* material)
{
    Binding::Renderer_SetMaterial::Call(Receiver(self), AsObject(material));
}

// Backs both array setters. The array goes to the engine as it is, with no check of its length or
// elements on this side.
void SetMaterialArray(VuruzEngine_Renderer* self, ScriptingArray* materials)
{
    Binding::Renderer_SetMaterialArray::Call(Receiver(self), materials);
}

ScriptingArray* GetSharedMaterialArray(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_GetSharedMaterialArray::Call(Receiver(self));
}

// A null block is passed on rather than rejected, because null is how a caller removes the block.
void Internal_SetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties)
{
    Binding::Renderer_Internal_SetPropertyBlock::Call(Receiver(self), AsObject(properties));
}

// The result comes back through dest, which the engine fills in place; no block is allocated here.
void Internal_GetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest)
{
    Binding::Renderer_Internal_GetPropertyBlock::Call(Receiver(self), AsObject(dest));
}

// The index goes to the engine unchecked, after the block, in the same order as in the registered
// signature.
void Internal_SetPropertyBlockMaterialIndex(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties,
                                            int32_t materialIndex)
{
    Binding::Renderer_Internal_SetPropertyBlockMaterialIndex::Call(Receiver(self), AsObject(properties), materialIndex);
}

void Internal_GetPropertyBlockMaterialIndex(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest,
                                            int32_t materialIndex)
{
    Binding::Renderer_Internal_GetPropertyBlockMaterialIndex::Call(Receiver(self), AsObject(dest), materialIndex);
}

// Registered members that are overloads in C++.
void SetPropertyBlock_Sheet(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties)
{
    // Calls the two-argument overload. Registration needs the address of one particular function,
    // and the overloaded name alone would not say which, so each overload has a forwarder with a
    // name of its own.
    Renderer_SetPropertyBlock(self, properties);
}
void SetPropertyBlock_Slot(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties,
                           int32_t materialIndex)
{
    // The third argument selects the per-slot overload, which ends in a different engine call from
    // the whole-renderer one.
    Renderer_SetPropertyBlock(self, properties, materialIndex);
}
void GetPropertyBlock_Sheet(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest)
{
    Renderer_GetPropertyBlock(self, dest);
}
void GetPropertyBlock_Slot(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest, int32_t materialIndex)
{
    Renderer_GetPropertyBlock(self, dest, materialIndex);
}
} // namespace

VuruzEngine_Bounds Renderer_get_bounds(VuruzEngine_Renderer* self)
{
    // The box is too large for the binding's plain return, so the engine writes it through a
    // pointer; zeroing it first means no field is ever left indeterminate.
    VuruzEngine_Bounds bounds = {};
    Binding::Renderer_get_bounds_Injected::Call(Receiver(self), &bounds);
    return bounds;
}

VuruzEngine_Material* Renderer_get_material(VuruzEngine_Renderer* self)
{
    // Reading this property can change the renderer, because the first read may put an instance in
    // place of the shared material. Use the shared getter to look without that effect.
    return reinterpret_cast<VuruzEngine_Material*>(GetMaterial(self));
}

void Renderer_set_material(VuruzEngine_Renderer* self, VuruzEngine_Material* value)
{
    SetMaterial(self, value);
}

VuruzEngine_Material* Renderer_get_sharedMaterial(VuruzEngine_Renderer* self)
{
    // Goes to a separate binding from get_material, so the two getters must not be swapped.
    return reinterpret_cast<VuruzEngine_Material*>(GetSharedMaterial(self));
}

void Renderer_set_sharedMaterial(VuruzEngine_Renderer* self, VuruzEngine_Material* value)
{
    // The same call as set_material: the two properties differ only when read.
    SetMaterial(self, value);
}

// There is no instanced-array getter: the setter is the shared one.
void Renderer_set_materials(VuruzEngine_Renderer* self, ScriptingArray* value)
{
    SetMaterialArray(self, value);
}

ScriptingArray* Renderer_get_sharedMaterials(VuruzEngine_Renderer* self)
{
    // As each call gives a fresh array, replacing an element in it does not affect the renderer
    // until the array is handed to a setter. Code that loops over the slots should fetch it once.
    return GetSharedMaterialArray(self);
}

void Renderer_set_sharedMaterials(VuruzEngine_Renderer* self, ScriptingArray* value)
{
    SetMaterialArray(self, value);
}

void Renderer_SetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties)
{
    // Covers the whole renderer; the overload with an index addresses a single material slot.
    Internal_SetPropertyBlock(self, properties);
}

void Renderer_SetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* properties,
                               int32_t materialIndex)
{
    Internal_SetPropertyBlockMaterialIndex(self, properties, materialIndex);
}

void Renderer_GetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest)
{
    // The caller must supply the block, since there is no return value to carry a new one.
    Internal_GetPropertyBlock(self, dest);
}

void Renderer_GetPropertyBlock(VuruzEngine_Renderer* self, VuruzEngine_MaterialPropertyBlock* dest,
                               int32_t materialIndex)
{
    Internal_GetPropertyBlockMaterialIndex(self, dest, materialIndex);
}

bool Renderer_HasPropertyBlock(VuruzEngine_Renderer* self)
{
    // The binding reports a number, and comparing with zero turns any nonzero answer into true.
    // The other boolean getters do the same.
    return Binding::Renderer_HasPropertyBlock::Call(Receiver(self)) != 0;
}

bool Renderer_get_enabled(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_enabled::Call(Receiver(self)) != 0;
}

void Renderer_set_enabled(VuruzEngine_Renderer* self, bool value)
{
    // Sends exactly 1 or 0, the counterpart of the nonzero test in the getter.
    Binding::Renderer_set_enabled::Call(Receiver(self), value ? 1 : 0);
}

int32_t Renderer_get_shadowCastingMode(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_shadowCastingMode::Call(Receiver(self));
}

void Renderer_set_shadowCastingMode(VuruzEngine_Renderer* self, int32_t value)
{
    // The mode travels as a plain integer here and in the other enum properties below, and its
    // range is not checked on this side.
    Binding::Renderer_set_shadowCastingMode::Call(Receiver(self), value);
}

bool Renderer_get_receiveShadows(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_receiveShadows::Call(Receiver(self)) != 0;
}

void Renderer_set_receiveShadows(VuruzEngine_Renderer* self, bool value)
{
    Binding::Renderer_set_receiveShadows::Call(Receiver(self), value ? 1 : 0);
}

int32_t Renderer_get_motionVectorGenerationMode(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_motionVectorGenerationMode::Call(Receiver(self));
}

void Renderer_set_motionVectorGenerationMode(VuruzEngine_Renderer* self, int32_t value)
{
    Binding::Renderer_set_motionVectorGenerationMode::Call(Receiver(self), value);
}

int32_t Renderer_get_lightProbeUsage(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_lightProbeUsage::Call(Receiver(self));
}

void Renderer_set_lightProbeUsage(VuruzEngine_Renderer* self, int32_t value)
{
    Binding::Renderer_set_lightProbeUsage::Call(Receiver(self), value);
}

int32_t Renderer_get_reflectionProbeUsage(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_reflectionProbeUsage::Call(Receiver(self));
}

void Renderer_set_reflectionProbeUsage(VuruzEngine_Renderer* self, int32_t value)
{
    Binding::Renderer_set_reflectionProbeUsage::Call(Receiver(self), value);
}

int32_t Renderer_get_sortingLayerID(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_sortingLayerID::Call(Receiver(self));
}

void Renderer_set_sortingLayerID(VuruzEngine_Renderer* self, int32_t value)
{
    Binding::Renderer_set_sortingLayerID::Call(Receiver(self), value);
}

int32_t Renderer_get_sortingOrder(VuruzEngine_Renderer* self)
{
    return Binding::Renderer_get_sortingOrder::Call(Receiver(self));
}

void Renderer_set_sortingOrder(VuruzEngine_Renderer* self, int32_t value)
{
    // The full 32-bit value is passed on without clamping. Orders from -32768 to 32767 survive the
    // engine's 16-bit storage; beyond that they wrap, as in 40000 - 65536 = -25536, which would
    // sort such a renderer behind those of order 0.
    Binding::Renderer_set_sortingOrder::Call(Receiver(self), value);
}

VuruzEngine_Transform* Renderer_get_probeAnchor(VuruzEngine_Renderer* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Binding::Renderer_get_probeAnchor::Call(Receiver(self)));
}

void Renderer_set_probeAnchor(VuruzEngine_Renderer* self, VuruzEngine_Transform* value)
{
    // Null is forwarded like any other value, with no separate path for clearing the anchor.
    Binding::Renderer_set_probeAnchor::Call(Receiver(self), AsObject(value));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Renderer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Renderer",
                   VO2ROD_DEF(VuruzEngine_Component), kTypeAttrPublic)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    // Marks the wrapper layer as private in the metadata, while the members built on it are
    // public.
    const uint32_t kHidden = kMethodAttrPrivate;
    // The strings give the managed return type and then the parameter types. They have to agree
    // with the C++ function beside them, because a string can't be checked against it by the
    // compiler.
    VO2ROD_METHOD("get_bounds", Renderer_get_bounds, "VuruzEngine.Bounds", "", kProperty);
    VO2ROD_METHOD("GetMaterial", GetMaterial, "VuruzEngine.Material", "", kHidden);
    VO2ROD_METHOD("GetSharedMaterial", GetSharedMaterial, "VuruzEngine.Material", "", kHidden);
    VO2ROD_METHOD("SetMaterial", SetMaterial, "System.Void", "VuruzEngine.Material", kHidden);
    VO2ROD_METHOD("SetMaterialArray", SetMaterialArray, "System.Void", "VuruzEngine.Material[]", kHidden);
    VO2ROD_METHOD("GetSharedMaterialArray", GetSharedMaterialArray, "VuruzEngine.Material[]", "", kHidden);
    VO2ROD_METHOD("Internal_SetPropertyBlock", Internal_SetPropertyBlock, "System.Void",
                  "VuruzEngine.MaterialPropertyBlock", kHidden);
    VO2ROD_METHOD("Internal_GetPropertyBlock", Internal_GetPropertyBlock, "System.Void",
                  "VuruzEngine.MaterialPropertyBlock", kHidden);
    VO2ROD_METHOD("Internal_SetPropertyBlockMaterialIndex", Internal_SetPropertyBlockMaterialIndex, "System.Void",
                  "VuruzEngine.MaterialPropertyBlock,System.Int32", kHidden);
    VO2ROD_METHOD("Internal_GetPropertyBlockMaterialIndex", Internal_GetPropertyBlockMaterialIndex, "System.Void",
                  "VuruzEngine.MaterialPropertyBlock,System.Int32", kHidden);
    VO2ROD_METHOD("get_material", Renderer_get_material, "VuruzEngine.Material", "", kProperty);
    VO2ROD_METHOD("set_material", Renderer_set_material, "System.Void", "VuruzEngine.Material", kProperty);
    VO2ROD_METHOD("get_sharedMaterial", Renderer_get_sharedMaterial, "VuruzEngine.Material", "", kProperty);
    VO2ROD_METHOD("set_sharedMaterial", Renderer_set_sharedMaterial, "System.Void", "VuruzEngine.Material",
                  kProperty);
    VO2ROD_METHOD("set_materials", Renderer_set_materials, "System.Void", "VuruzEngine.Material[]", kProperty);
    VO2ROD_METHOD("get_sharedMaterials", Renderer_get_sharedMaterials, "VuruzEngine.Material[]", "", kProperty);
    VO2ROD_METHOD("set_sharedMaterials", Renderer_set_sharedMaterials, "System.Void", "VuruzEngine.Material[]",
                  kProperty);
    // Two entries share this managed name and are told apart by their parameter lists alone, so
    // the signature strings must stay different. GetPropertyBlock is registered the same way.
    VO2ROD_METHOD("SetPropertyBlock", SetPropertyBlock_Sheet, "System.Void", "VuruzEngine.MaterialPropertyBlock",
                  kMethodAttrPublic);
    VO2ROD_METHOD("SetPropertyBlock", SetPropertyBlock_Slot, "System.Void",
                  "VuruzEngine.MaterialPropertyBlock,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("GetPropertyBlock", GetPropertyBlock_Sheet, "System.Void", "VuruzEngine.MaterialPropertyBlock",
                  kMethodAttrPublic);
    VO2ROD_METHOD("GetPropertyBlock", GetPropertyBlock_Slot, "System.Void",
                  "VuruzEngine.MaterialPropertyBlock,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("HasPropertyBlock", Renderer_HasPropertyBlock, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_enabled", Renderer_get_enabled, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("set_enabled", Renderer_set_enabled, "System.Void", "System.Boolean", kProperty);
    // The signature names the managed enum although the function returns int32_t; the other enum
    // properties follow the same pattern.
    VO2ROD_METHOD("get_shadowCastingMode", Renderer_get_shadowCastingMode, "VuruzEngine.Rendering.ShadowCastingMode",
                  "", kProperty);
    VO2ROD_METHOD("set_shadowCastingMode", Renderer_set_shadowCastingMode, "System.Void",
                  "VuruzEngine.Rendering.ShadowCastingMode", kProperty);
    VO2ROD_METHOD("get_receiveShadows", Renderer_get_receiveShadows, "System.Boolean", "", kProperty);
    VO2ROD_METHOD("set_receiveShadows", Renderer_set_receiveShadows, "System.Void", "System.Boolean", kProperty);
    VO2ROD_METHOD("get_motionVectorGenerationMode", Renderer_get_motionVectorGenerationMode,
                  "VuruzEngine.MotionVectorGenerationMode", "", kProperty);
    VO2ROD_METHOD("set_motionVectorGenerationMode", Renderer_set_motionVectorGenerationMode, "System.Void",
                  "VuruzEngine.MotionVectorGenerationMode", kProperty);
    VO2ROD_METHOD("get_lightProbeUsage", Renderer_get_lightProbeUsage, "VuruzEngine.Rendering.LightProbeUsage", "",
                  kProperty);
    VO2ROD_METHOD("set_lightProbeUsage", Renderer_set_lightProbeUsage, "System.Void",
                  "VuruzEngine.Rendering.LightProbeUsage", kProperty);
    VO2ROD_METHOD("get_reflectionProbeUsage", Renderer_get_reflectionProbeUsage,
                  "VuruzEngine.Rendering.ReflectionProbeUsage", "", kProperty);
    VO2ROD_METHOD("set_reflectionProbeUsage", Renderer_set_reflectionProbeUsage, "System.Void",
                  "VuruzEngine.Rendering.ReflectionProbeUsage", kProperty);
    VO2ROD_METHOD("get_sortingLayerID", Renderer_get_sortingLayerID, "System.Int32", "", kProperty);
    VO2ROD_METHOD("set_sortingLayerID", Renderer_set_sortingLayerID, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("get_sortingOrder", Renderer_get_sortingOrder, "System.Int32", "", kProperty);
    VO2ROD_METHOD("set_sortingOrder", Renderer_set_sortingOrder, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("get_probeAnchor", Renderer_get_probeAnchor, "VuruzEngine.Transform", "", kProperty);
    VO2ROD_METHOD("set_probeAnchor", Renderer_set_probeAnchor, "System.Void", "VuruzEngine.Transform", kProperty);
VO2ROD_CLASS_END()
