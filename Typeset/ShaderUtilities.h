#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Material.h"

// Positions of the text shaders' property ids and names (Typeset/ShaderPropertyList.inc).
enum TYP_ShaderPropertyPosition : int32_t
{
#define TYP_SHADER_PROPERTY(position, token, name) kTYPShaderID_##token = position,
#include "Typeset/ShaderPropertyList.inc"
    kTYPShaderPropertyCount = 48
};
enum TYP_ShaderNamePosition : int32_t
{
#define TYP_SHADER_NAME(position, token, name) kTYPShaderName_##token = position,
#include "Typeset/ShaderPropertyList.inc"
    kTYPShaderNameCount = 10
};

// Typeset.TYP_ShaderUtilities: what the text components ask of the text shaders. Main thread only.
// The property ids are resolved once per process, on first use.
void TYP_ShaderUtilities_InitPropertyIDs();
bool TYP_ShaderUtilities_IsInitialized();
// The resolved id of the property at the position (resolving the table first when needed).
int32_t TYP_ShaderUtilities_ID(int32_t position);
const char* TYP_ShaderUtilities_PropertyName(int32_t position);
const char* TYP_ShaderUtilities_Name(int32_t position);
// Writes scale ratios A, B and C into the material itself.
void TYP_ShaderUtilities_UpdateScaleRatios(VuruzEngine_Material* material);
// Mesh padding around each glyph quad; measuring a distance-field material rewrites its ratios.
float TYP_ShaderUtilities_GetPadding(VuruzEngine_Material* material, bool enableExtraPadding, bool isBold);
float TYP_ShaderUtilities_GetPadding(ScriptingArray* materials, bool enableExtraPadding, bool isBold);
bool TYP_ShaderUtilities_IsMaskingEnabled(VuruzEngine_Material* material);
bool TYP_ShaderUtilities_HasKeyword(VuruzEngine_Material* material, int32_t namePosition);
// Forgets the resolved ids, so that a test starts as a fresh process would.
void TYP_ShaderUtilities_ResetForTests();
