#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// VuruzEngine.Rect: an axis-aligned rectangle by its minimum corner and size, the same four floats as
// the engine's rectangle. The size may be negative; only OrderCorners and Overlaps(Rect, true) reorder.
struct VuruzEngine_Rect
{
    float x;
    float y;
    float width;
    float height;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Rect);

void Rect_ctor(VuruzEngine_Rect* self, float x, float y, float width, float height);
void Rect_ctor(VuruzEngine_Rect* self, VuruzEngine_Vector2 position, VuruzEngine_Vector2 size);
VuruzEngine_Rect Rect_get_zero();
VuruzEngine_Rect Rect_FromMinMax(float xmin, float ymin, float xmax, float ymax);

float Rect_get_x(VuruzEngine_Rect* self);
void Rect_set_x(VuruzEngine_Rect* self, float value);
float Rect_get_y(VuruzEngine_Rect* self);
void Rect_set_y(VuruzEngine_Rect* self, float value);
float Rect_get_width(VuruzEngine_Rect* self);
void Rect_set_width(VuruzEngine_Rect* self, float value);
float Rect_get_height(VuruzEngine_Rect* self);
void Rect_set_height(VuruzEngine_Rect* self, float value);
VuruzEngine_Vector2 Rect_get_position(VuruzEngine_Rect* self);
VuruzEngine_Vector2 Rect_get_min(VuruzEngine_Rect* self);
VuruzEngine_Vector2 Rect_get_size(VuruzEngine_Rect* self);
VuruzEngine_Vector2 Rect_get_center(VuruzEngine_Rect* self);
VuruzEngine_Vector2 Rect_get_max(VuruzEngine_Rect* self);
float Rect_get_xMin(VuruzEngine_Rect* self);
float Rect_get_yMin(VuruzEngine_Rect* self);
float Rect_get_xMax(VuruzEngine_Rect* self);
float Rect_get_yMax(VuruzEngine_Rect* self);
// The minimum setters keep the opposite edge; the maximum setters keep the minimum corner.
void Rect_set_xMin(VuruzEngine_Rect* self, float value);
void Rect_set_yMin(VuruzEngine_Rect* self, float value);
void Rect_set_xMax(VuruzEngine_Rect* self, float value);
void Rect_set_yMax(VuruzEngine_Rect* self, float value);

// Half-open: the minimum edges are inside, the maximum edges outside; z is ignored.
bool Rect_Contains(VuruzEngine_Rect* self, VuruzEngine_Vector2 point);
bool Rect_Contains(VuruzEngine_Rect* self, VuruzEngine_Vector3 point);
// Strict on all four sides: rectangles that only touch do not overlap.
bool Rect_Overlaps(VuruzEngine_Rect* self, VuruzEngine_Rect other);
bool Rect_Overlaps(VuruzEngine_Rect* self, VuruzEngine_Rect other, bool allowInverse);
// The same rectangle with a non-negative size.
VuruzEngine_Rect Rect_OrderCorners(VuruzEngine_Rect rect);

// == is exact per component (NaN never equal), unlike the vectors' tolerant ==.
bool Rect_op_Equality(VuruzEngine_Rect a, VuruzEngine_Rect b);
bool Rect_op_Inequality(VuruzEngine_Rect a, VuruzEngine_Rect b);
// Equals(object): only a boxed Rect can be equal. Equals(Rect) takes NaN as equal to NaN and agrees
// with GetHashCode.
bool Rect_Equals(VuruzEngine_Rect* self, ScriptingObject* other);
bool Rect_Equals(VuruzEngine_Rect* self, VuruzEngine_Rect other);
int32_t Rect_GetHashCode(VuruzEngine_Rect* self);
ScriptingString* Rect_ToString(VuruzEngine_Rect* self);
