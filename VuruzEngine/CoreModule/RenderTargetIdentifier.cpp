/*
 * Builds, compares, hashes and prints the value that names a render target. The constructor sorts
 * a texture into none, plain texture or render texture and records its instance id, with fixed
 * defaults for the rest. Equality looks at all seven fields, while the hash and the text use just
 * type, name and instance. The description at the end exposes the struct to scripts with its
 * fields in memory order.
 */
#include "VuruzEngine/CoreModule/RenderTargetIdentifier.h"
#include <cstddef>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"
#include "VuruzEngine/CoreModule/RenderTexture.h"
#include "VuruzEngine/CoreModule/RenderingEnums.h"
#include "VuruzEngine/CoreModule/Texture.h"

// On a 64-bit target the three leading 32-bit fields fill bytes 0 to 11, and 4 bytes of padding
// bring the pointer to 16. The mip level follows at 24, the cube face at 28 and the depth slice at
// 32. Reordering or resizing a field stops the build here instead of handing the engine a shifted
// struct.
static_assert(offsetof(VuruzEngine_Rendering_RenderTargetIdentifier, m_BufferPointer) == 16 &&
                  offsetof(VuruzEngine_Rendering_RenderTargetIdentifier, m_MipLevel) == 24 &&
                  offsetof(VuruzEngine_Rendering_RenderTargetIdentifier, m_DepthSlice) == 32,
              "the engine reads the identifier at these offsets");

namespace
{
constexpr int32_t kTypeNone = 0;
constexpr int32_t kTypeTexture = -1;
constexpr int32_t kTypeRenderTexture = -2;

// Render textures and what derives from them.
bool IsRenderTexture(ScriptingObject* object)
{
    return scripting_class_is_subclass_of(scripting_object_get_class(object), VO2ROD_CLASS(VuruzEngine_RenderTexture));
}

// Equals is overloaded, so its bare name does not pick one function; this wrapper gives the
// registration below a single address for the object version.
bool BoxedEquals(VuruzEngine_Rendering_RenderTargetIdentifier* self, ScriptingObject* obj)
{
    return RenderTargetIdentifier_Equals(self, obj);
}

ScriptingObject* BoxInt(int32_t value)
{
    return scripting_value_box(VO2ROD_CLASS(System_Int32), &value);
}
} // namespace

void RenderTargetIdentifier_ctor(VuruzEngine_Rendering_RenderTargetIdentifier* self, VuruzEngine_Texture* tex)
{
    VuruzEngine_Object* object = reinterpret_cast<VuruzEngine_Object*>(tex);
    // Uses the engine's equality and not a pointer test, so a destroyed texture whose script
    // object still exists also counts as missing. The later reads of the object depend on this
    // result.
    const bool exists = !EngineObject_op_Equality(object, nullptr);
    if (!exists)
        self->m_Type = kTypeNone;
    else
        self->m_Type = IsRenderTexture(&object->header) ? kTypeRenderTexture : kTypeTexture;
    // The target is identified by instance and not by shader name, so the name stays at -1. A live
    // render texture with instance id 10 gives type -2, name -1, instance 10, buffer 0, mip 0,
    // face -1, slice 0.
    self->m_NameID = -1;
    self->m_InstanceID = exists ? EngineObject_GetInstanceID(object) : 0;
    self->m_BufferPointer = 0;
    self->m_MipLevel = 0;
    self->m_CubeFace = -1;
    self->m_DepthSlice = 0;
}

bool RenderTargetIdentifier_Equals(VuruzEngine_Rendering_RenderTargetIdentifier* self,
                                   VuruzEngine_Rendering_RenderTargetIdentifier rhs)
{
    return self->m_Type == rhs.m_Type && self->m_NameID == rhs.m_NameID && self->m_InstanceID == rhs.m_InstanceID &&
           self->m_BufferPointer == rhs.m_BufferPointer && self->m_MipLevel == rhs.m_MipLevel &&
           self->m_CubeFace == rhs.m_CubeFace && self->m_DepthSlice == rhs.m_DepthSlice;
}

bool RenderTargetIdentifier_Equals(VuruzEngine_Rendering_RenderTargetIdentifier* self, ScriptingObject* obj)
{
    // The class must match exactly. The test also guards the unboxing below, which reads the
    // object's contents as an identifier.
    if (obj == nullptr || scripting_object_get_class(obj) != VO2ROD_CLASS(VuruzEngine_Rendering_RenderTargetIdentifier))
        return false;
    return RenderTargetIdentifier_Equals(
        self, *static_cast<VuruzEngine_Rendering_RenderTargetIdentifier*>(scripting_object_unbox(obj)));
}

int32_t RenderTargetIdentifier_GetHashCode(VuruzEngine_Rendering_RenderTargetIdentifier* self)
{
    // Computed unsigned because overflow there wraps, whereas signed overflow is undefined in C++.
    // Type -1, name -1, instance 10 gives (-23 - 1) x 23 + 10 = -542. Equal identifiers always
    // hash alike; two that differ just in buffer, mip level, face or slice share a hash and are
    // told apart by Equals.
    const uint32_t hash = (static_cast<uint32_t>(self->m_Type) * 23u + static_cast<uint32_t>(self->m_NameID)) * 23u +
                          static_cast<uint32_t>(self->m_InstanceID);
    return static_cast<int32_t>(hash);
}

ScriptingString* RenderTargetIdentifier_ToString(VuruzEngine_Rendering_RenderTargetIdentifier* self)
{
    ScriptingArray* args = scripting_array_new(VO2ROD_CLASS(System_Object), sizeof(ScriptingObject*), 3);
    // The type is boxed as its enum and not as an integer, so formatting can show a member name.
    // The order of the values must follow the placeholders {0}, {1} and {2}.
    ScriptingObject* values[] = {
        scripting_value_box(VO2ROD_CLASS(VuruzEngine_Rendering_BuiltinRenderTextureType), &self->m_Type),
        BoxInt(self->m_NameID), BoxInt(self->m_InstanceID)};
    for (uintptr_t i = 0; i < 3; ++i)
        *static_cast<ScriptingObject**>(scripting_array_element_address(args, sizeof(ScriptingObject*), i)) = values[i];
    return FormatHelper_Format(scripting_string_new("Type {0} NameID {1} InstanceID {2}"), args);
}

// Registered as a sequential value type, with the fields listed in the order in which the struct
// declares them.
VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Rendering_RenderTargetIdentifier, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Rendering",
                       "RenderTargetIdentifier", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Type, "VuruzEngine.Rendering.BuiltinRenderTextureType", kFieldAttrPrivate);
    VO2ROD_FIELD(m_NameID, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_InstanceID, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_BufferPointer, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MipLevel, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CubeFace, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_DepthSlice, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", RenderTargetIdentifier_ctor, "System.Void", "VuruzEngine.Texture",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("GetHashCode", RenderTargetIdentifier_GetHashCode, "System.Int32", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", RenderTargetIdentifier_ToString, "System.String", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
