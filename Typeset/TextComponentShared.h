#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/Bounds.h"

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
