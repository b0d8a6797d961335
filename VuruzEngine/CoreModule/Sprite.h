#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Bounds.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector4.h"

// VuruzEngine.Sprite: a region of a texture drawn as a mesh. The engine keeps every value; scripts
// make sprites only through Create, which checks the region against the texture first.
struct VuruzEngine_Sprite
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Sprite);
VO2ROD_MANAGED_TYPE(VuruzEngine_Sprite*, "VuruzEngine.Sprite", VuruzEngine_Sprite);

void Sprite_ctor(VuruzEngine_Sprite* self);

// Null for a null or destroyed texture. A region reaching past the texture, or pixels per unit of
// 0 or less, raises ArgumentException; negative x or y are the engine's to judge.
VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude, int32_t meshType, VuruzEngine_Vector4 border,
                                  bool generateFallbackPhysicsShape);
VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude, int32_t meshType, VuruzEngine_Vector4 border);
VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude, int32_t meshType);
// Tight meshes from here down.
VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit, uint32_t extrude);
VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot,
                                  float pixelsPerUnit);
// 100 pixels per unit.
VuruzEngine_Sprite* Sprite_Create(VuruzEngine_Texture2D* texture, VuruzEngine_Rect rect, VuruzEngine_Vector2 pivot);

VuruzEngine_Bounds Sprite_get_bounds(VuruzEngine_Sprite* self);
VuruzEngine_Rect Sprite_get_rect(VuruzEngine_Sprite* self);
// Left, bottom, right, top in pixels.
VuruzEngine_Vector4 Sprite_get_border(VuruzEngine_Sprite* self);
VuruzEngine_Texture2D* Sprite_get_texture(VuruzEngine_Sprite* self);
float Sprite_get_pixelsPerUnit(VuruzEngine_Sprite* self);
VuruzEngine_Texture2D* Sprite_get_associatedAlphaSplitTexture(VuruzEngine_Sprite* self);
// In pixels from the rectangle's corner.
VuruzEngine_Vector2 Sprite_get_pivot(VuruzEngine_Sprite* self);
bool Sprite_get_packed(VuruzEngine_Sprite* self);
int32_t Sprite_get_packingMode(VuruzEngine_Sprite* self);
int32_t Sprite_get_packingRotation(VuruzEngine_Sprite* self);
// The zero rectangle for a sprite packed along its outline: it has no rectangle in the atlas.
VuruzEngine_Rect Sprite_get_textureRect(VuruzEngine_Sprite* self);
// New arrays on every call.
ScriptingArray* Sprite_get_vertices(VuruzEngine_Sprite* self);
ScriptingArray* Sprite_get_triangles(VuruzEngine_Sprite* self);
ScriptingArray* Sprite_get_uv(VuruzEngine_Sprite* self);

VuruzEngine_Vector4 Sprite_GetInnerUVs(VuruzEngine_Sprite* self);
VuruzEngine_Vector4 Sprite_GetOuterUVs(VuruzEngine_Sprite* self);
VuruzEngine_Vector4 Sprite_GetPadding(VuruzEngine_Sprite* self);

// The UI image's helpers: a null reference raises NullReferenceException before any engine call.
VuruzEngine_Vector4 Sprite_GetInnerUVChecked(VuruzEngine_Sprite* sprite);
VuruzEngine_Vector4 Sprite_GetOuterUVChecked(VuruzEngine_Sprite* sprite);
VuruzEngine_Vector4 Sprite_GetPaddingChecked(VuruzEngine_Sprite* sprite);
// (left + right, bottom + top) of the border.
VuruzEngine_Vector2 Sprite_GetBorderMinimumSize(VuruzEngine_Sprite* sprite);
