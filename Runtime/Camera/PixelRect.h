#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"

// A rectangle in whole pixels.
struct RectInt
{
    int32_t x, y, width, height;
};

// Edges rounded to the nearest pixel (halves up); a negative right or top edge counts as 0, so the
// size follows the rounded edges rather than the rounded size.
RectInt RectfToRectInt(const Rectf& r);

// a cut to b: the origin at least b's, the size not below 0.
Rectf IntersectRects(const Rectf& a, const Rectf& b);
