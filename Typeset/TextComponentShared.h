#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/Color32.h"
#include "VuruzEngine/CoreModule/Matrix4x4.h"

struct Typeset_TYP_FontAsset;
struct Typeset_TYP_MeshInfo;
struct Typeset_TYP_Text;
struct VuruzEngine_GameObject;
struct VuruzEngine_Material;
struct VuruzEngine_Mesh;
struct VuruzEngine_RectTransform;

// The steps the world and the canvas components run alike; each component wraps them in its own
// renderer work (mask or padding before a regeneration, renderer materials after a font load).
// Main thread only.

// Parses when needed and clears the state a regeneration starts from; the caller then generates.
void TYP_Text_PrepareRegeneration(Typeset_TYP_Text* text);
// Makes the next pre-render pass regenerate; with ignoreActiveState an inactive object too.
void TYP_Text_RequestMeshUpdate(Typeset_TYP_Text* text, bool ignoreActiveState);
// The box inside the margins; false (nothing written) without a rect.
bool TYP_Text_ComputeMarginSize(Typeset_TYP_Text* text, VuruzEngine_RectTransform* rect);

// A text without a font takes the project default, else the built-in one. Null (after a warning
// on context naming owner) when there is neither.
Typeset_TYP_FontAsset* TYP_Text_AssignDefaultFont(Typeset_TYP_Text* text, const void* context,
                                                 VuruzEngine_GameObject* owner);
// An assigned font reads its glyph table the first time it is used.
void TYP_Text_ReadFontDefinitionOnce(Typeset_TYP_FontAsset* font);
// Whether material samples the font's atlas (a live material and texture of the same id).
bool TYP_Text_MaterialUsesAtlas(VuruzEngine_Material* material, Typeset_TYP_FontAsset* font);

// Materials of the last layout; 0 before any.
int32_t TYP_Text_MaterialCount(Typeset_TYP_Text* text);
// The mesh info of material i; null when the layout has none for it.
Typeset_TYP_MeshInfo* TYP_Text_MeshInfoAt(Typeset_TYP_Text* text, int32_t i);
// Turns on the mask keyword named on (soft, hard or texture) and the other two off.
void TYP_Text_SetMaskKeywords(VuruzEngine_Material* material, int32_t on);

// Mesh channels named by flags (0x01 vertices, 0x02 uv, 0x04 uv2, 0x10 colours), then the bounds.
constexpr int32_t kTYPAllMeshChannels = 0x01 | 0x02 | 0x04 | 0x10;
void TYP_Text_WriteMeshChannels(VuruzEngine_Mesh* mesh, Typeset_TYP_MeshInfo* info, int32_t flags);
// The xy box around primary and the bounds of children 1, 2, ... for as long as childBounds answers.
VuruzEngine_Bounds TYP_Text_CompoundBounds(VuruzEngine_Bounds primary,
                                           bool (*childBounds)(void* owner, int32_t index, VuruzEngine_Bounds* out),
                                           void* owner);

// Material properties both components write the same way.
// The colour's bytes over 255 into the material's property at the table position.
void TYP_Text_SetColorProperty(VuruzEngine_Material* material, int32_t position, VuruzEngine_Color32 color);
// The shared material's perspective filter: none for an orthographic text.
void TYP_Text_SetPerspectiveCorrection(Typeset_TYP_Text* text);
// With an environment map set on the shared material, the rotation of its environment angles goes
// into matrix and into the material; otherwise nothing changes.
void TYP_Text_UpdateEnvMapMatrix(Typeset_TYP_Text* text, VuruzEngine_Matrix4x4* matrix);

// The material lists, over what a component answers for its slots: slot 0 is the component's own
// material, slot i that of its sub-mesh i. A slot without a sub-mesh answers null and false.
struct TYP_MaterialSlots
{
    void* owner;
    VuruzEngine_Material* (*sharedMaterial)(void* owner, int32_t slot);
    // The slot's own instance of its shared material, made on first use.
    VuruzEngine_Material* (*materialInstance)(void* owner, int32_t slot);
    // Whether sub-mesh i still draws its default (font) material; only such a one takes a new material.
    bool (*usesDefaultMaterial)(void* owner, int32_t slot);
    // Slot 0 also recomputes the component's padding for the material.
    void (*setSharedMaterial)(void* owner, int32_t slot, VuruzEngine_Material* material);
};
// The cached shared-material list, sized to the layout's material count and refilled.
ScriptingArray* TYP_Text_GetSharedMaterials(Typeset_TYP_Text* text, const TYP_MaterialSlots& slots);
// The cached instance list, refilled; it also becomes the shared-material list.
ScriptingArray* TYP_Text_GetMaterials(Typeset_TYP_Text* text, const TYP_MaterialSlots& slots);
// Takes each given material whose main texture is the one the slot draws; a null entry, one
// without a texture or with another texture changes nothing.
void TYP_Text_SetSharedMaterials(Typeset_TYP_Text* text, const TYP_MaterialSlots& slots, ScriptingArray* materials);
