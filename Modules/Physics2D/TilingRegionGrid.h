#pragma once
#include <cstdint>
#include "Runtime/Graphics/SpriteTiling.h"
#include "Runtime/Math/Vector2.h"

// The border lines of a tiling property and the regions they make; region = column + 3 x row.
struct TilingRegionGrid
{
    float x1, x2, y1, y2;
    // Lower-left corners the points of a region are made relative to.
    float originX[3], originY[3];
    // The sprite's own rectangle.
    Vector2f spriteMin, spriteMax;

    explicit TilingRegionGrid(const SpriteTilingProperty& property);
    int32_t RegionOf(const Vector2f& point) const;
    Vector2f Origin(int32_t region) const { return Vector2f(originX[region % 3], originY[region / 3]); }
    // Regions are unbounded outwards.
    Vector2f ClampInto(int32_t region, const Vector2f& point) const;
};
