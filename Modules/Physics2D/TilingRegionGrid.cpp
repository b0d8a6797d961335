/*
 * Cuts the plane of a sprite into nine regions along its border lines, measured from the pivot.
 * The constructor derives the lines; the lookup and the clamp both work from them.
 */
#include "Modules/Physics2D/TilingRegionGrid.h"
#include <algorithm>
#include <cmath>

namespace
{
float Clamp(float v, float low, float high)
{
    return std::max(low, std::min(v, high));
}
} // namespace

TilingRegionGrid::TilingRegionGrid(const SpriteTilingProperty& property)
{
    const Vector4f& b = property.border;
    const float ow = property.oldSize.x, oh = property.oldSize.y;
    const float sx = -ow * property.pivot.x, sy = -oh * property.pivot.y;
    // Width 10, pivot 0.5, left border 2 and right border 3 give sx -5, x1 -3 and x2 2.
    x1 = b.x + sx;
    x2 = ow - b.z + sx;
    y1 = b.y + sy;
    y2 = oh - b.w + sy;
    originX[0] = sx;
    originX[1] = x1;
    originX[2] = x2;
    originY[0] = sy;
    originY[1] = y1;
    originY[2] = y2;
    spriteMin = Vector2f(sx, sy);
    spriteMax = Vector2f(sx + ow, sy + oh);
}

int32_t TilingRegionGrid::RegionOf(const Vector2f& point) const
{
    // A point exactly on a line belongs to the region on its upper side.
    const int32_t column = point.x >= x2 ? 2 : (point.x >= x1 ? 1 : 0);
    const int32_t row = point.y >= y2 ? 2 : (point.y >= y1 ? 1 : 0);
    return column + 3 * row;
}

Vector2f TilingRegionGrid::ClampInto(int32_t region, const Vector2f& point) const
{
    const float lowX[3] = {-INFINITY, x1, x2}, highX[3] = {x1, x2, INFINITY};
    const float lowY[3] = {-INFINITY, y1, y2}, highY[3] = {y1, y2, INFINITY};
    const int32_t column = region % 3, row = region / 3;
    return Vector2f(Clamp(point.x, lowX[column], highX[column]), Clamp(point.y, lowY[row], highY[row]));
}
