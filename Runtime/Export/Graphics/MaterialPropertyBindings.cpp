/*
 * Forwards script reads and writes of material state to the native Material. Each call resolves
 * the wrapper through Self, turns the integer id into a FastPropertyName and then calls the
 * matching setter or getter. Structures cross the boundary by byte copy in ReadManaged and
 * WriteManaged, strings go through KeywordName, and textures are translated between wrapper and
 * native object. The property block setter follows the same path but writes to a
 * ShaderPropertySheet.
 */
#include <cstring>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

// Material properties, keywords and settings as scripts reach them. Names arrive as property-name ids
// (Shader.PropertyToID); structures come by reference in the managed layout, which is the native one.
namespace
{
// Wraps the id without looking it up or checking it, so an id that never came from PropertyToID is
// passed on unchanged.
FastPropertyName PropertyName(int32_t id)
{
    FastPropertyName name;
    name.index = id;
    return name;
}

// Copies sizeof(T) bytes out of managed memory, which puts no alignment demand on the source
// pointer. T must be trivially copyable, and its size must equal that of the managed structure or
// the copy reads past it.
template <typename T>
T ReadManaged(const void* source)
{
    T value;
    std::memcpy(&value, source, sizeof(T));
    return value;
}

// The reverse of ReadManaged: the caller's buffer must have room for sizeof(T) bytes, as nothing
// here can check it.
template <typename T>
void WriteManaged(void* target, const T& value)
{
    std::memcpy(target, &value, sizeof(T));
}

// Returns a reference, so the calls below have no null path of their own for the material.
Material& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Material>(self);
}

// A null string becomes an empty name, so the keyword calls still reach the material.
core::string KeywordName(ScriptingStringPtr keyword)
{
    return keyword != nullptr ? ScriptingStringToCppString(keyword) : core::string();
}
} // namespace

ScriptingObjectPtr InternalCalls::Material_get_shader(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetShader());
}

ScriptingBool InternalCalls::Material_HasProperty(ScriptingObjectPtr self, int32_t name)
{
    return Self(self).HasProperty(PropertyName(name));
}

void InternalCalls::Material_set_renderQueue(ScriptingObjectPtr self, int32_t queue)
{
    Self(self).SetCustomRenderQueue(queue);
}

void InternalCalls::Material_EnableKeyword(ScriptingObjectPtr self, ScriptingStringPtr keyword)
{
    // The material is resolved in its own statement, so that happens before the keyword string is
    // converted.
    Material& material = Self(self);
    material.EnableKeyword(KeywordName(keyword));
}

void InternalCalls::Material_DisableKeyword(ScriptingObjectPtr self, ScriptingStringPtr keyword)
{
    Material& material = Self(self);
    material.DisableKeyword(KeywordName(keyword));
}

void InternalCalls::Material_set_enableInstancing(ScriptingObjectPtr self, ScriptingBool enable)
{
    Self(self).SetEnableInstancingVariants(enable);
}

int32_t InternalCalls::Material_get_passCount(ScriptingObjectPtr self)
{
    return Self(self).GetPassCount();
}

void InternalCalls::Material_SetFloatImpl(ScriptingObjectPtr self, int32_t name, float value)
{
    Self(self).SetFloat(PropertyName(name), value);
}

void InternalCalls::Material_SetColorImpl_Injected(ScriptingObjectPtr self, int32_t name, void* color)
{
    Material& material = Self(self);
    material.SetColor(PropertyName(name), ReadManaged<ColorRGBAf>(color));
}

void InternalCalls::Material_SetMatrixImpl_Injected(ScriptingObjectPtr self, int32_t name, void* matrix)
{
    Material& material = Self(self);
    material.SetMatrix(PropertyName(name), ReadManaged<Matrix4x4f>(matrix));
}

void InternalCalls::Material_SetTextureImpl(ScriptingObjectPtr self, int32_t name, ScriptingObjectPtr texture)
{
    Material& material = Self(self);
    // A null texture is passed on as null rather than refused here.
    material.SetTexture(PropertyName(name), GetOptionalEngineObject<Texture>(texture));
}

float InternalCalls::Material_GetFloatImpl(ScriptingObjectPtr self, int32_t name)
{
    return Self(self).GetFloat(PropertyName(name));
}

void InternalCalls::Material_GetColorImpl_Injected(ScriptingObjectPtr self, int32_t name, void* color)
{
    // The value is fetched completely before the script's buffer is written.
    const ColorRGBAf value = Self(self).GetColor(PropertyName(name));
    WriteManaged(color, value);
}

ScriptingObjectPtr InternalCalls::Material_GetTextureImpl(ScriptingObjectPtr self, int32_t name)
{
    Texture* texture = Self(self).GetTexture(PropertyName(name));
    // An unset texture comes back as a managed null, and no wrapper is made for it.
    return texture != nullptr ? GetOrCreateScriptingWrapper(texture) : nullptr;
}

void InternalCalls::Material_GetTextureScaleAndOffsetImpl_Injected(ScriptingObjectPtr self, int32_t name,
                                                                  void* scaleAndOffset)
{
    // Scale and offset travel together in one four-component vector, though scripts set them
    // through two separate two-component calls.
    const Vector4f value = Self(self).GetTextureScaleAndOffset(PropertyName(name));
    WriteManaged(scaleAndOffset, value);
}

void InternalCalls::Material_SetTextureOffsetImpl_Injected(ScriptingObjectPtr self, int32_t name, void* offset)
{
    Material& material = Self(self);
    material.SetTextureOffset(PropertyName(name), ReadManaged<Vector2f>(offset));
}

void InternalCalls::Material_SetTextureScaleImpl_Injected(ScriptingObjectPtr self, int32_t name, void* scale)
{
    Material& material = Self(self);
    material.SetTextureScale(PropertyName(name), ReadManaged<Vector2f>(scale));
}

void InternalCalls::MaterialPropertyBlock_SetFloatImpl(ScriptingObjectPtr self, int32_t name, float value)
{
    // A property block is not an engine object: its wrapper holds a plain native pointer to the
    // sheet, hence the different lookup from Self.
    GetRequiredNativePointer<ShaderPropertySheet>(self).SetFloat(PropertyName(name), 0, value);
}
