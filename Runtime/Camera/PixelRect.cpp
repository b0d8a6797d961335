/*
 * Rounds and clips rectangles by their edges, and takes the sizes last, as differences between
 * edges.
 */
#include "Runtime/Camera/PixelRect.h"
#include <algorithm>
#include <cmath>

RectInt RectfToRectInt(const Rectf& r)
{
    RectInt out;
    out.x = static_cast<int32_t>(std::floor(r.x + 0.5f));
    out.y = static_cast<int32_t>(std::floor(r.y + 0.5f));
    // For x 0.4 and width 1.2 the edges round to 0 and 2, so the width is 2, where rounding the
    // size itself would give 1.
    const int32_t right = std::max(0, static_cast<int32_t>(std::floor(r.x + r.width + 0.5f)));
    const int32_t top = std::max(0, static_cast<int32_t>(std::floor(r.y + r.height + 0.5f)));
    out.width = right - out.x;
    out.height = top - out.y;
    return out;
}

Rectf IntersectRects(const Rectf& a, const Rectf& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return Rectf{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
