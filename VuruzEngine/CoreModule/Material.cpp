/*
 * Implements the managed Material class on top of the engine's internal calls. A property can be
 * named by string or by integer id; string forms turn the name into an id and go on to the id form
 * or straight to a private Impl function, which makes the engine call. Colours, matrices and
 * vectors cross that boundary by address, floats and references directly. The main colour and main
 * texture accessors are the same operations with fixed property names. The shims in the middle and
 * the registration at the end expose all this to managed code.
 */
#include "VuruzEngine/CoreModule/Material.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// The shader properties behind get_color/set_color and the mainTexture accessors. They are plain C
// strings, turned into ids by PropertyID.
const char kMainColorName[] = "_Color";
const char kMainTextureName[] = "_MainTex";

// A cast and nothing more, so null stays null on its way to the engine.
ScriptingObjectPtr AsManaged(void* object)
{
    return reinterpret_cast<ScriptingObjectPtr>(object);
}

// Makes a managed string and looks it up on each call; no id is kept here between calls.
int32_t PropertyID(const char* name)
{
    return Shader_PropertyToID(scripting_string_new(name));
}

// The by-id forms whose structure travels through an "_Injected" call.
void SetColorImpl(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Color value)
{
    // The address is that of this function's own copy, which lives until the call returns. The
    // engine may read it during the call but must not keep it.
    Binding::Material_SetColorImpl_Injected::Call(AsManaged(self), nameID, &value);
}

void SetMatrixImpl(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Matrix4x4 value)
{
    Binding::Material_SetMatrixImpl_Injected::Call(AsManaged(self), nameID, &value);
}

VuruzEngine_Color GetColorImpl(VuruzEngine_Material* self, int32_t nameID)
{
    // The engine fills the result through the pointer. Clearing it first gives zeros, not stray
    // memory, if nothing is written.
    VuruzEngine_Color result = {};
    Binding::Material_GetColorImpl_Injected::Call(AsManaged(self), nameID, &result);
    return result;
}

// One engine call delivers both pairs of a texture: the scale in x and y, the offset in z and w.
// The public getters each take their half.
VuruzEngine_Vector4 GetTextureScaleAndOffsetImpl(VuruzEngine_Material* self, int32_t nameID)
{
    VuruzEngine_Vector4 result = {};
    Binding::Material_GetTextureScaleAndOffsetImpl_Injected::Call(AsManaged(self), nameID, &result);
    return result;
}

// Offset and scale are read together but written apart: this call carries the offset alone, and
// SetTextureScaleImpl carries the scale.
void SetTextureOffsetImpl(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Vector2 value)
{
    Binding::Material_SetTextureOffsetImpl_Injected::Call(AsManaged(self), nameID, &value);
}

void SetTextureScaleImpl(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Vector2 value)
{
    Binding::Material_SetTextureScaleImpl_Injected::Call(AsManaged(self), nameID, &value);
}

// The plain wrappers, registered under their own names.
void SetFloatImpl(VuruzEngine_Material* self, int32_t nameID, float value)
{
    Binding::Material_SetFloatImpl::Call(AsManaged(self), nameID, value);
}

float GetFloatImpl(VuruzEngine_Material* self, int32_t nameID)
{
    return Binding::Material_GetFloatImpl::Call(AsManaged(self), nameID);
}

void SetTextureImpl(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Texture* value)
{
    Binding::Material_SetTextureImpl::Call(AsManaged(self), nameID, AsManaged(value));
}

VuruzEngine_Texture* GetTextureImpl(VuruzEngine_Material* self, int32_t nameID)
{
    // The engine returns a general object pointer; the cast gives it the texture type without
    // checking its class.
    return reinterpret_cast<VuruzEngine_Texture*>(Binding::Material_GetTextureImpl::Call(AsManaged(self), nameID));
}

ScriptingArray* GetShaderKeywords(VuruzEngine_Material* self)
{
    return Binding::Material_GetShaderKeywords::Call(AsManaged(self));
}

void SetShaderKeywords(VuruzEngine_Material* self, ScriptingArray* names)
{
    Binding::Material_SetShaderKeywords::Call(AsManaged(self), names);
}

// Registered as a static managed method, so the material is an ordinary first parameter and not an
// implied self. The same holds for the two create functions that follow.
void CreateWithShader(VuruzEngine_Material* self, VuruzEngine_Shader* shader)
{
    Binding::Material_CreateWithShader::Call(AsManaged(self), AsManaged(shader));
}

void CreateWithMaterial(VuruzEngine_Material* self, VuruzEngine_Material* source)
{
    Binding::Material_CreateWithMaterial::Call(AsManaged(self), AsManaged(source));
}

// Takes no string: the text given to the managed string constructor does not get this far.
void CreateWithString(VuruzEngine_Material* self)
{
    Binding::Material_CreateWithString::Call(AsManaged(self));
}

// Each Material constructor calls this before its create call, so the offset is ready by the time
// the engine sees the object.
void PrepareObjectClass()
{
    // The engine reads the instance-id offset that VuruzEngine.Object's class constructor prepares.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_Object));
}

// Registered members that are overloads in C++.
void ctor_Shader(VuruzEngine_Material* self, VuruzEngine_Shader* shader)
{
    // An overloaded name given to the registration would not say which function is meant, so each
    // overload gets a shim with a name of its own. The parameter types then select the right
    // Material_ctor.
    Material_ctor(self, shader);
}
void ctor_Material(VuruzEngine_Material* self, VuruzEngine_Material* source)
{
    Material_ctor(self, source);
}
// The contents are passed along, but the constructor it selects does not use them.
void ctor_String(VuruzEngine_Material* self, ScriptingString* contents)
{
    Material_ctor(self, contents);
}
// The suffix names the type of the property argument: Int32 for an id, String for a name. The
// shims below follow the same pattern.
bool HasProperty_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_HasProperty(self, nameID);
}
bool HasProperty_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_HasProperty(self, name);
}
void SetFloat_Int32(VuruzEngine_Material* self, int32_t nameID, float value)
{
    Material_SetFloat(self, nameID, value);
}
void SetFloat_String(VuruzEngine_Material* self, ScriptingString* name, float value)
{
    Material_SetFloat(self, name, value);
}
void SetColor_Int32(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Color value)
{
    Material_SetColor(self, nameID, value);
}
void SetColor_String(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Color value)
{
    Material_SetColor(self, name, value);
}
// Lands in Material_SetVector, which converts to a colour; the shim itself leaves the value as it
// is.
void SetVector_Int32(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Vector4 value)
{
    Material_SetVector(self, nameID, value);
}
void SetVector_String(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector4 value)
{
    Material_SetVector(self, name, value);
}
void SetTexture_Int32(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Texture* value)
{
    Material_SetTexture(self, nameID, value);
}
void SetTexture_String(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Texture* value)
{
    Material_SetTexture(self, name, value);
}
float GetFloat_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_GetFloat(self, nameID);
}
float GetFloat_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetFloat(self, name);
}
VuruzEngine_Color GetColor_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_GetColor(self, nameID);
}
VuruzEngine_Color GetColor_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetColor(self, name);
}
VuruzEngine_Vector4 GetVector_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_GetVector(self, nameID);
}
VuruzEngine_Vector4 GetVector_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetVector(self, name);
}
VuruzEngine_Texture* GetTexture_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_GetTexture(self, nameID);
}
VuruzEngine_Texture* GetTexture_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetTexture(self, name);
}
// The shims for offset and scale exist for the getters alone. Their setters have a single form
// each, which can be registered directly.
VuruzEngine_Vector2 GetTextureOffset_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_GetTextureOffset(self, nameID);
}
VuruzEngine_Vector2 GetTextureOffset_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetTextureOffset(self, name);
}
VuruzEngine_Vector2 GetTextureScale_Int32(VuruzEngine_Material* self, int32_t nameID)
{
    return Material_GetTextureScale(self, nameID);
}
VuruzEngine_Vector2 GetTextureScale_String(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetTextureScale(self, name);
}
} // namespace

void Material_ctor(VuruzEngine_Material* self, VuruzEngine_Shader* shader)
{
    // Must precede the create call, in this constructor and in the other two.
    PrepareObjectClass();
    CreateWithShader(self, shader);
}

// Hands the source material to the engine's create call; no property is copied on this side.
void Material_ctor(VuruzEngine_Material* self, VuruzEngine_Material* source)
{
    PrepareObjectClass();
    CreateWithMaterial(self, source);
}

// The string parameter is left unnamed because it has no effect: two different strings lead to the
// same engine call.
void Material_ctor(VuruzEngine_Material* self, ScriptingString*)
{
    PrepareObjectClass();
    CreateWithString(self);
}

VuruzEngine_Shader* Material_get_shader(VuruzEngine_Material* self)
{
    return reinterpret_cast<VuruzEngine_Shader*>(Binding::Material_get_shader::Call(AsManaged(self)));
}

bool Material_HasProperty(VuruzEngine_Material* self, int32_t nameID)
{
    // The engine's answer is a number; comparing it with 0 turns any nonzero value into true.
    return Binding::Material_HasProperty::Call(AsManaged(self), nameID) != 0;
}

// Resolves the name once and leaves the rest to the id form, as most string overloads below do. A
// caller that uses a property often can resolve the id itself and skip the lookup.
bool Material_HasProperty(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_HasProperty(self, Shader_PropertyToID(name));
}

void Material_set_renderQueue(VuruzEngine_Material* self, int32_t value)
{
    // The number is passed on without a range check or any adjustment.
    Binding::Material_set_renderQueue::Call(AsManaged(self), value);
}

void Material_EnableKeyword(VuruzEngine_Material* self, ScriptingString* keyword)
{
    // Keywords go to the engine as strings; unlike properties they are not turned into ids first.
    Binding::Material_EnableKeyword::Call(AsManaged(self), keyword);
}

void Material_DisableKeyword(VuruzEngine_Material* self, ScriptingString* keyword)
{
    Binding::Material_DisableKeyword::Call(AsManaged(self), keyword);
}

void Material_set_enableInstancing(VuruzEngine_Material* self, bool value)
{
    // The internal call takes a number, so the bool is spelled out as 1 or 0.
    Binding::Material_set_enableInstancing::Call(AsManaged(self), value ? 1 : 0);
}

int32_t Material_get_passCount(VuruzEngine_Material* self)
{
    return Binding::Material_get_passCount::Call(AsManaged(self));
}

// Copies from source into self; swapping the arguments would overwrite the wrong material.
void Material_CopyPropertiesFromMaterial(VuruzEngine_Material* self, VuruzEngine_Material* source)
{
    Binding::Material_CopyPropertiesFromMaterial::Call(AsManaged(self), AsManaged(source));
}

// The public property forwards to the private GetShaderKeywords, which is also registered as a
// managed method of its own.
ScriptingArray* Material_get_shaderKeywords(VuruzEngine_Material* self)
{
    return GetShaderKeywords(self);
}

// Passes the whole array in one call and does not look at its elements, so null or repeated
// entries are not filtered out here.
void Material_set_shaderKeywords(VuruzEngine_Material* self, ScriptingArray* value)
{
    SetShaderKeywords(self, value);
}

void Material_SetFloat(VuruzEngine_Material* self, int32_t nameID, float value)
{
    SetFloatImpl(self, nameID, value);
}

void Material_SetFloat(VuruzEngine_Material* self, ScriptingString* name, float value)
{
    Material_SetFloat(self, Shader_PropertyToID(name), value);
}

void Material_SetInt(VuruzEngine_Material* self, ScriptingString* name, int32_t value)
{
    // There is no integer path to the engine: the value is stored as a float. Whole numbers are
    // exact up to 16777216; 16777217 arrives as 16777216.
    SetFloatImpl(self, Shader_PropertyToID(name), static_cast<float>(value));
}

void Material_SetColor(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Color value)
{
    SetColorImpl(self, nameID, value);
}

void Material_SetColor(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Color value)
{
    Material_SetColor(self, Shader_PropertyToID(name), value);
}

void Material_SetVector(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Vector4 value)
{
    // Vectors have no engine call of their own here; they travel through the colour call.
    // SetVector and SetColor on the same id therefore write through the same entry.
    SetColorImpl(self, nameID, Color_op_Implicit_FromVector4(value));
}

void Material_SetVector(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector4 value)
{
    Material_SetVector(self, Shader_PropertyToID(name), value);
}

// Offered by id alone; a caller with a name has to resolve it through Shader_PropertyToID first.
void Material_SetMatrix(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Matrix4x4 value)
{
    SetMatrixImpl(self, nameID, value);
}

// A null texture is passed on as null, not refused here.
void Material_SetTexture(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Texture* value)
{
    SetTextureImpl(self, nameID, value);
}

void Material_SetTexture(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Texture* value)
{
    Material_SetTexture(self, Shader_PropertyToID(name), value);
}

float Material_GetFloat(VuruzEngine_Material* self, int32_t nameID)
{
    return GetFloatImpl(self, nameID);
}

float Material_GetFloat(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetFloat(self, Shader_PropertyToID(name));
}

VuruzEngine_Color Material_GetColor(VuruzEngine_Material* self, int32_t nameID)
{
    return GetColorImpl(self, nameID);
}

VuruzEngine_Color Material_GetColor(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetColor(self, Shader_PropertyToID(name));
}

VuruzEngine_Vector4 Material_GetVector(VuruzEngine_Material* self, int32_t nameID)
{
    // Reads through the colour call and converts back, the counterpart of SetVector. Changing one
    // of the two without the other would break the round trip.
    return Color_op_Implicit_ToVector4(GetColorImpl(self, nameID));
}

VuruzEngine_Vector4 Material_GetVector(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetVector(self, Shader_PropertyToID(name));
}

// The result is whatever the engine returns, null included, so callers should be ready for it.
VuruzEngine_Texture* Material_GetTexture(VuruzEngine_Material* self, int32_t nameID)
{
    return GetTextureImpl(self, nameID);
}

VuruzEngine_Texture* Material_GetTexture(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetTexture(self, Shader_PropertyToID(name));
}

void Material_SetTextureOffset(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector2 value)
{
    // Calls the Impl function directly, since there is no public form by id to go through.
    SetTextureOffsetImpl(self, Shader_PropertyToID(name), value);
}

void Material_SetTextureScale(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector2 value)
{
    SetTextureScaleImpl(self, Shader_PropertyToID(name), value);
}

VuruzEngine_Vector2 Material_GetTextureOffset(VuruzEngine_Material* self, int32_t nameID)
{
    const VuruzEngine_Vector4 scaleAndOffset = GetTextureScaleAndOffsetImpl(self, nameID);
    // For a result of (2, 3, 0.5, 0.25) the offset is (0.5, 0.25), the z and w half.
    return VuruzEngine_Vector2{scaleAndOffset.z, scaleAndOffset.w};
}

VuruzEngine_Vector2 Material_GetTextureOffset(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetTextureOffset(self, Shader_PropertyToID(name));
}

VuruzEngine_Vector2 Material_GetTextureScale(VuruzEngine_Material* self, int32_t nameID)
{
    const VuruzEngine_Vector4 scaleAndOffset = GetTextureScaleAndOffsetImpl(self, nameID);
    // The other half: the same (2, 3, 0.5, 0.25) gives the scale (2, 3).
    return VuruzEngine_Vector2{scaleAndOffset.x, scaleAndOffset.y};
}

VuruzEngine_Vector2 Material_GetTextureScale(VuruzEngine_Material* self, ScriptingString* name)
{
    return Material_GetTextureScale(self, Shader_PropertyToID(name));
}

// Reads the "_Color" property like any other colour, so GetColor with that name gives the same
// result.
VuruzEngine_Color Material_get_color(VuruzEngine_Material* self)
{
    return Material_GetColor(self, PropertyID(kMainColorName));
}

void Material_set_color(VuruzEngine_Material* self, VuruzEngine_Color value)
{
    // Uses the overload by id, since PropertyID has already resolved the name.
    Material_SetColor(self, PropertyID(kMainColorName), value);
}

// Equivalent to GetTexture with the name "_MainTex".
VuruzEngine_Texture* Material_get_mainTexture(VuruzEngine_Material* self)
{
    return Material_GetTexture(self, PropertyID(kMainTextureName));
}

void Material_set_mainTexture(VuruzEngine_Material* self, VuruzEngine_Texture* value)
{
    Material_SetTexture(self, PropertyID(kMainTextureName), value);
}

VuruzEngine_Vector2 Material_get_mainTextureOffset(VuruzEngine_Material* self)
{
    return Material_GetTextureOffset(self, PropertyID(kMainTextureName));
}

void Material_set_mainTextureOffset(VuruzEngine_Material* self, VuruzEngine_Vector2 value)
{
    // Goes to the Impl function because Material_SetTextureOffset accepts a managed name, while
    // PropertyID already yields an id.
    SetTextureOffsetImpl(self, PropertyID(kMainTextureName), value);
}

VuruzEngine_Vector2 Material_get_mainTextureScale(VuruzEngine_Material* self)
{
    // Fetches scale and offset together and drops the offset, as the getter by id does; reading
    // both properties therefore costs two engine calls.
    return Material_GetTextureScale(self, PropertyID(kMainTextureName));
}

void Material_set_mainTextureScale(VuruzEngine_Material* self, VuruzEngine_Vector2 value)
{
    // Writes the scale alone, through the Impl function for the same reason as the offset setter.
    SetTextureScaleImpl(self, PropertyID(kMainTextureName), value);
}

// Each entry ties a managed name and signature text to a C++ function. The texts must agree with
// the function's parameters in type and order, because managed callers go by the text.
VO2ROD_CLASS_BEGIN(VuruzEngine_Material, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Material",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    const uint32_t kPublic = kMethodAttrPublic;
    // SpecialName marks accessors and constructors in the metadata. The two constants have equal
    // values; the separate names just show which kind an entry is.
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t kConstructor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t kHidden = kMethodAttrPrivate;
    // For the static create functions. Their parameter lists start with VuruzEngine.Material,
    // where the instance entries leave self out.
    const uint32_t kHiddenStatic = kMethodAttrPrivate | kMethodAttrStatic;
    // The three constructors share one managed name and are told apart by the parameter type
    // alone.
    VO2ROD_METHOD(".ctor", ctor_Shader, "System.Void", "VuruzEngine.Shader", kConstructor);
    VO2ROD_METHOD(".ctor", ctor_Material, "System.Void", "VuruzEngine.Material", kConstructor);
    VO2ROD_METHOD(".ctor", ctor_String, "System.Void", "System.String", kConstructor);
    VO2ROD_METHOD("CreateWithShader", CreateWithShader, "System.Void", "VuruzEngine.Material,VuruzEngine.Shader",
                  kHiddenStatic);
    VO2ROD_METHOD("CreateWithMaterial", CreateWithMaterial, "System.Void", "VuruzEngine.Material,VuruzEngine.Material",
                  kHiddenStatic);
    VO2ROD_METHOD("CreateWithString", CreateWithString, "System.Void", "VuruzEngine.Material", kHiddenStatic);
    VO2ROD_METHOD("get_shader", Material_get_shader, "VuruzEngine.Shader", "", kProperty);
    VO2ROD_METHOD("HasProperty", HasProperty_Int32, "System.Boolean", "System.Int32", kPublic);
    VO2ROD_METHOD("HasProperty", HasProperty_String, "System.Boolean", "System.String", kPublic);
    VO2ROD_METHOD("set_renderQueue", Material_set_renderQueue, "System.Void", "System.Int32", kProperty);
    VO2ROD_METHOD("EnableKeyword", Material_EnableKeyword, "System.Void", "System.String", kPublic);
    VO2ROD_METHOD("DisableKeyword", Material_DisableKeyword, "System.Void", "System.String", kPublic);
    VO2ROD_METHOD("set_enableInstancing", Material_set_enableInstancing, "System.Void", "System.Boolean", kProperty);
    VO2ROD_METHOD("get_passCount", Material_get_passCount, "System.Int32", "", kProperty);
    VO2ROD_METHOD("CopyPropertiesFromMaterial", Material_CopyPropertiesFromMaterial, "System.Void",
                  "VuruzEngine.Material", kPublic);
    // GetShaderKeywords is the private method and get_shaderKeywords the public accessor; the
    // names differ in little more than case and an underscore.
    VO2ROD_METHOD("GetShaderKeywords", GetShaderKeywords, "System.String[]", "", kHidden);
    VO2ROD_METHOD("SetShaderKeywords", SetShaderKeywords, "System.Void", "System.String[]", kHidden);
    VO2ROD_METHOD("get_shaderKeywords", Material_get_shaderKeywords, "System.String[]", "", kProperty);
    VO2ROD_METHOD("set_shaderKeywords", Material_set_shaderKeywords, "System.Void", "System.String[]", kProperty);

    // The private Impl layer takes ids. Structures appear by value in these signatures, even where
    // the function then passes their address to the engine.
    VO2ROD_METHOD("SetFloatImpl", SetFloatImpl, "System.Void", "System.Int32,System.Single", kHidden);
    VO2ROD_METHOD("SetColorImpl", SetColorImpl, "System.Void", "System.Int32,VuruzEngine.Color", kHidden);
    VO2ROD_METHOD("SetMatrixImpl", SetMatrixImpl, "System.Void", "System.Int32,VuruzEngine.Matrix4x4", kHidden);
    VO2ROD_METHOD("SetTextureImpl", SetTextureImpl, "System.Void", "System.Int32,VuruzEngine.Texture", kHidden);
    VO2ROD_METHOD("GetFloatImpl", GetFloatImpl, "System.Single", "System.Int32", kHidden);
    VO2ROD_METHOD("GetColorImpl", GetColorImpl, "VuruzEngine.Color", "System.Int32", kHidden);
    VO2ROD_METHOD("GetTextureImpl", GetTextureImpl, "VuruzEngine.Texture", "System.Int32", kHidden);
    // Returns the combined Vector4; splitting it into scale and offset is left to the public
    // getters.
    VO2ROD_METHOD("GetTextureScaleAndOffsetImpl", GetTextureScaleAndOffsetImpl, "VuruzEngine.Vector4", "System.Int32",
                  kHidden);
    VO2ROD_METHOD("SetTextureOffsetImpl", SetTextureOffsetImpl, "System.Void", "System.Int32,VuruzEngine.Vector2",
                  kHidden);
    VO2ROD_METHOD("SetTextureScaleImpl", SetTextureScaleImpl, "System.Void", "System.Int32,VuruzEngine.Vector2",
                  kHidden);

    // The public forms come in String and Int32 pairs. Pairing a signature with the wrong shim
    // would make the function take a string reference for an id, or the reverse.
    VO2ROD_METHOD("SetFloat", SetFloat_String, "System.Void", "System.String,System.Single", kPublic);
    VO2ROD_METHOD("SetFloat", SetFloat_Int32, "System.Void", "System.Int32,System.Single", kPublic);
    VO2ROD_METHOD("SetInt", Material_SetInt, "System.Void", "System.String,System.Int32", kPublic);
    VO2ROD_METHOD("SetColor", SetColor_String, "System.Void", "System.String,VuruzEngine.Color", kPublic);
    VO2ROD_METHOD("SetColor", SetColor_Int32, "System.Void", "System.Int32,VuruzEngine.Color", kPublic);
    VO2ROD_METHOD("SetVector", SetVector_String, "System.Void", "System.String,VuruzEngine.Vector4", kPublic);
    VO2ROD_METHOD("SetVector", SetVector_Int32, "System.Void", "System.Int32,VuruzEngine.Vector4", kPublic);
    // Has one C++ form, so it is registered directly and needs no shim.
    VO2ROD_METHOD("SetMatrix", Material_SetMatrix, "System.Void", "System.Int32,VuruzEngine.Matrix4x4", kPublic);
    VO2ROD_METHOD("SetTexture", SetTexture_String, "System.Void", "System.String,VuruzEngine.Texture", kPublic);
    VO2ROD_METHOD("SetTexture", SetTexture_Int32, "System.Void", "System.Int32,VuruzEngine.Texture", kPublic);
    VO2ROD_METHOD("GetFloat", GetFloat_String, "System.Single", "System.String", kPublic);
    VO2ROD_METHOD("GetFloat", GetFloat_Int32, "System.Single", "System.Int32", kPublic);
    VO2ROD_METHOD("GetColor", GetColor_String, "VuruzEngine.Color", "System.String", kPublic);
    VO2ROD_METHOD("GetColor", GetColor_Int32, "VuruzEngine.Color", "System.Int32", kPublic);
    VO2ROD_METHOD("GetVector", GetVector_String, "VuruzEngine.Vector4", "System.String", kPublic);
    VO2ROD_METHOD("GetVector", GetVector_Int32, "VuruzEngine.Vector4", "System.Int32", kPublic);
    VO2ROD_METHOD("GetTexture", GetTexture_String, "VuruzEngine.Texture", "System.String", kPublic);
    VO2ROD_METHOD("GetTexture", GetTexture_Int32, "VuruzEngine.Texture", "System.Int32", kPublic);
    // The offset and scale setters take a name only, whereas the getters below accept a name or an
    // id.
    VO2ROD_METHOD("SetTextureOffset", Material_SetTextureOffset, "System.Void", "System.String,VuruzEngine.Vector2",
                  kPublic);
    VO2ROD_METHOD("SetTextureScale", Material_SetTextureScale, "System.Void", "System.String,VuruzEngine.Vector2",
                  kPublic);
    VO2ROD_METHOD("GetTextureOffset", GetTextureOffset_String, "VuruzEngine.Vector2", "System.String", kPublic);
    VO2ROD_METHOD("GetTextureOffset", GetTextureOffset_Int32, "VuruzEngine.Vector2", "System.Int32", kPublic);
    VO2ROD_METHOD("GetTextureScale", GetTextureScale_String, "VuruzEngine.Vector2", "System.String", kPublic);
    VO2ROD_METHOD("GetTextureScale", GetTextureScale_Int32, "VuruzEngine.Vector2", "System.Int32", kPublic);

    // The fixed-name accessors have one form each and are registered without shims.
    VO2ROD_METHOD("get_color", Material_get_color, "VuruzEngine.Color", "", kProperty);
    VO2ROD_METHOD("set_color", Material_set_color, "System.Void", "VuruzEngine.Color", kProperty);
    VO2ROD_METHOD("get_mainTexture", Material_get_mainTexture, "VuruzEngine.Texture", "", kProperty);
    VO2ROD_METHOD("set_mainTexture", Material_set_mainTexture, "System.Void", "VuruzEngine.Texture", kProperty);
    VO2ROD_METHOD("get_mainTextureOffset", Material_get_mainTextureOffset, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_mainTextureOffset", Material_set_mainTextureOffset, "System.Void", "VuruzEngine.Vector2",
                  kProperty);
    VO2ROD_METHOD("get_mainTextureScale", Material_get_mainTextureScale, "VuruzEngine.Vector2", "", kProperty);
    VO2ROD_METHOD("set_mainTextureScale", Material_set_mainTextureScale, "System.Void", "VuruzEngine.Vector2",
                  kProperty);
VO2ROD_CLASS_END()
