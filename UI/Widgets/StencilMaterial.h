#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/Material.h"

// The engine's stencil codes as the material properties take them.
enum : int32_t
{
    kUIStencilOpKeep = 0,
    kUIStencilOpZero = 1,
    kUIStencilOpReplace = 2,
    kUICompareEqual = 3,
    kUICompareAlways = 8,
    kUIColorWriteMaskAll = 15,
};

// One shared copy of a material with a stencil state, held by count.
struct VuruzEngine_UI_StencilMaterial_MatEntry
{
    ScriptingObject header;
    VuruzEngine_Material* baseMat;
    VuruzEngine_Material* customMat;
    int32_t count;
    int32_t stencilId;
    int32_t operation;
    int32_t compareFunction;
    int32_t readMask;
    int32_t writeMask;
    bool useAlphaClip;
    int32_t colorMask;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_StencilMaterial_MatEntry);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_StencilMaterial_MatEntry*, "VuruzEngine.UI.StencilMaterialEntry",
                    VuruzEngine_UI_StencilMaterial_MatEntry);

struct VuruzEngine_UI_StencilMaterial_StaticFields
{
    ManagedList<VuruzEngine_UI_StencilMaterial_MatEntry*>* m_List;
};
// VuruzEngine.UI.StencilMaterial: the cache of stencil copies every mask and masked graphic shares.
// Each holder keeps one count per copy it uses. Main thread only.
struct VuruzEngine_UI_StencilMaterial
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_StencilMaterial);

// The base itself for no stencil and all colour, for a missing base or for one whose shader lacks a
// stencil property (with a warning).
VuruzEngine_Material* StencilMaterial_Add(VuruzEngine_Material* baseMat, int32_t stencilID, int32_t operation,
                                          int32_t compareFunction, int32_t colorWriteMask, int32_t readMask,
                                          int32_t writeMask);
VuruzEngine_Material* StencilMaterial_Add(VuruzEngine_Material* baseMat, int32_t stencilID, int32_t operation,
                                          int32_t compareFunction, int32_t colorWriteMask);
// Materials that are not in the cache are ignored.
void StencilMaterial_Remove(VuruzEngine_Material* customMat);
void StencilMaterial_ClearAll();
// The cached entries, for tests.
ManagedList<VuruzEngine_UI_StencilMaterial_MatEntry*>* StencilMaterial_Entries();
