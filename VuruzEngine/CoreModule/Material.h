#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector4.h"

struct VuruzEngine_Texture;

// VuruzEngine.Material: shader properties, keywords and settings of an engine material. Every by-name
// member turns the name into a property id (Shader.PropertyToID) and does what the by-id member does;
// vectors travel as colours, and a texture's scale and offset are read as one four-component value.
struct VuruzEngine_Material
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Material);

// Each binds the new wrapper to a new engine material: for the shader, a copy of the source, or (the
// text being unused and logged as unsupported) one of the error shader. A null shader or source
// throws ArgumentNullException and leaves the wrapper unbound.
void Material_ctor(VuruzEngine_Material* self, VuruzEngine_Shader* shader);
void Material_ctor(VuruzEngine_Material* self, VuruzEngine_Material* source);
void Material_ctor(VuruzEngine_Material* self, ScriptingString* contents);

VuruzEngine_Shader* Material_get_shader(VuruzEngine_Material* self);
bool Material_HasProperty(VuruzEngine_Material* self, int32_t nameID);
bool Material_HasProperty(VuruzEngine_Material* self, ScriptingString* name);
void Material_set_renderQueue(VuruzEngine_Material* self, int32_t value);
void Material_EnableKeyword(VuruzEngine_Material* self, ScriptingString* keyword);
void Material_DisableKeyword(VuruzEngine_Material* self, ScriptingString* keyword);
void Material_set_enableInstancing(VuruzEngine_Material* self, bool value);
int32_t Material_get_passCount(VuruzEngine_Material* self);
// A null source logs an error and changes nothing.
void Material_CopyPropertiesFromMaterial(VuruzEngine_Material* self, VuruzEngine_Material* source);
ScriptingArray* Material_get_shaderKeywords(VuruzEngine_Material* self);
void Material_set_shaderKeywords(VuruzEngine_Material* self, ScriptingArray* value);

void Material_SetFloat(VuruzEngine_Material* self, int32_t nameID, float value);
void Material_SetFloat(VuruzEngine_Material* self, ScriptingString* name, float value);
// Stored as a float.
void Material_SetInt(VuruzEngine_Material* self, ScriptingString* name, int32_t value);
void Material_SetColor(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Color value);
void Material_SetColor(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Color value);
void Material_SetVector(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Vector4 value);
void Material_SetVector(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector4 value);
void Material_SetMatrix(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Matrix4x4 value);
// Null clears the texture.
void Material_SetTexture(VuruzEngine_Material* self, int32_t nameID, VuruzEngine_Texture* value);
void Material_SetTexture(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Texture* value);

// A name the shader lacks logs the engine's error and reads the default.
float Material_GetFloat(VuruzEngine_Material* self, int32_t nameID);
float Material_GetFloat(VuruzEngine_Material* self, ScriptingString* name);
VuruzEngine_Color Material_GetColor(VuruzEngine_Material* self, int32_t nameID);
VuruzEngine_Color Material_GetColor(VuruzEngine_Material* self, ScriptingString* name);
VuruzEngine_Vector4 Material_GetVector(VuruzEngine_Material* self, int32_t nameID);
VuruzEngine_Vector4 Material_GetVector(VuruzEngine_Material* self, ScriptingString* name);
VuruzEngine_Texture* Material_GetTexture(VuruzEngine_Material* self, int32_t nameID);
VuruzEngine_Texture* Material_GetTexture(VuruzEngine_Material* self, ScriptingString* name);

// Setting one keeps the other.
void Material_SetTextureOffset(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector2 value);
void Material_SetTextureScale(VuruzEngine_Material* self, ScriptingString* name, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 Material_GetTextureOffset(VuruzEngine_Material* self, int32_t nameID);
VuruzEngine_Vector2 Material_GetTextureOffset(VuruzEngine_Material* self, ScriptingString* name);
VuruzEngine_Vector2 Material_GetTextureScale(VuruzEngine_Material* self, int32_t nameID);
VuruzEngine_Vector2 Material_GetTextureScale(VuruzEngine_Material* self, ScriptingString* name);

// The main colour and main texture properties.
VuruzEngine_Color Material_get_color(VuruzEngine_Material* self);
void Material_set_color(VuruzEngine_Material* self, VuruzEngine_Color value);
VuruzEngine_Texture* Material_get_mainTexture(VuruzEngine_Material* self);
void Material_set_mainTexture(VuruzEngine_Material* self, VuruzEngine_Texture* value);
VuruzEngine_Vector2 Material_get_mainTextureOffset(VuruzEngine_Material* self);
void Material_set_mainTextureOffset(VuruzEngine_Material* self, VuruzEngine_Vector2 value);
VuruzEngine_Vector2 Material_get_mainTextureScale(VuruzEngine_Material* self);
void Material_set_mainTextureScale(VuruzEngine_Material* self, VuruzEngine_Vector2 value);
