#pragma once
#include <cstdint>

// The per-instance properties the engine fills itself. Shaders declare them as arrays under the array
// name; layouts record them under the plain name with their row index as built-in index.
struct InstancingBuiltin
{
    int32_t name;
    int32_t arrayName;
    uint8_t components;
    // For the first row of a group, the number of rows in the group; 0 otherwise.
    uint8_t groupSize;
    const char* declaredType;
};

enum
{
    kInstancingBuiltinCount = 16,
    kInstancingBuiltinRenderingLayer = 0,
    kInstancingBuiltinLODFade = 1,
    kInstancingBuiltinSpriteFlip = 2,
    kInstancingBuiltinSpriteColor = 3,
    kInstancingBuiltinSHAr = 4,
    kInstancingBuiltinSHBr = 7,
    kInstancingBuiltinSHC = 10,
    kInstancingBuiltinProbesOcclusion = 11,
    kInstancingBuiltinLightmapST = 12,
    kInstancingBuiltinDynamicLightmapST = 13,
    kInstancingBuiltinObjectToWorld = 14,
    kInstancingBuiltinWorldToObject = 15,
    kInstancingNotBuiltin = 255,
};

// The table; names are resolved on first use (or by InitializeInstancingBuiltins).
const InstancingBuiltin* GetInstancingBuiltins();
// Resolves the 32 names through the registered property lookup; the start-up initialiser calls it
// once the shaders subsystem registered its lookup.
void InitializeInstancingBuiltins();
// The row whose array name is nameID, or kInstancingNotBuiltin.
uint8_t FindInstancingBuiltin(int32_t arrayNameID);
