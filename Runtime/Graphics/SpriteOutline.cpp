/*
 * Turns the opaque part of an image into simplified polygons, and adds helpers for mesh boundaries
 * and texture regions. Trace thresholds the pixels into a map of pixel corners, and
 * TraceNextOutline takes closed boundaries from a working copy, erasing each while an untouched
 * reference map tells solids from holes. Build straightens a boundary's staircase and pushes its
 * vertices; Simplify then removes cheap vertices by filling dents or moving neighbours outward.
 * Solids run counter-clockwise and holes clockwise with y up, so the solid lies left of the path;
 * normals and removal costs depend on that.
 */
#include "Runtime/Graphics/SpriteOutline.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The eight neighbours as a ring, counter-clockwise with y up, starting at the left. Adjacent
// indices are 45 degrees apart, so callers turn by adding and masking with 7.
const int32_t kDirX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
const int32_t kDirY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

// Gives -1 for anything but a single step to a neighbour, such as (0, 0) or (2, 0).
int32_t DirectionIndex(int32_t dx, int32_t dy)
{
    for (int32_t d = 0; d < 8; ++d)
        if (kDirX[d] == dx && kDirY[d] == dy)
            return d;
    return -1;
}

// Positive when b turns counter-clockwise from a, with y up. The size is twice the area of the
// triangle they span, so costs built on it are doubled areas.
inline float Cross(float ax, float ay, float bx, float by)
{
    return ax * by - ay * bx;
}

// Within ten units in the last place of the larger magnitude.
bool NearlyEqual(float a, float b)
{
    // The tolerance is relative, so against 0 it is nearly exact: 1e-6 does not match 0, while 1 +
    // 1e-6 matches 1.
    const float scale = std::max(std::fabs(a), std::fabs(b));
    const float ulp = scale > 0 ? std::nextafter(scale, std::numeric_limits<float>::infinity()) - scale
                                : std::numeric_limits<float>::denorm_min();
    return std::fabs(a - b) <= 10.0f * ulp;
}

// Unit normal on the right of p to q, away from the solid: (0, 0) to (2, 0) gives (0, -1). Edges
// of 1e-5 or shorter give (0, 0) instead of dividing by almost nothing.
void EdgeNormal(const OutlinePoint& p, const OutlinePoint& q, float& nx, float& ny)
{
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 1e-5f)
    {
        nx = ny = 0;
        return;
    }
    nx = dy / len;
    ny = -dx / len;
}

// Normalised sum of both edge normals: (0, -1) and (1, 0) give about (0.71, -0.71). Where the path
// doubles back they cancel to (0, 0), and a push leaves the vertex in place.
void VertexNormal(const OutlinePoint& p, const OutlinePoint& i, const OutlinePoint& q, float& nx, float& ny)
{
    float ax, ay, bx, by;
    EdgeNormal(p, i, ax, ay);
    EdgeNormal(i, q, bx, by);
    const float sx = ax + bx, sy = ay + by;
    const float len = std::sqrt(sx * sx + sy * sy);
    if (len <= 1e-5f)
    {
        nx = ny = 0;
        return;
    }
    nx = sx / len;
    ny = sy / len;
}

// A removalCost below 0 marks a vertex that cannot be removed, which holds until UpdateVertex
// finds a cost.
OutlinePoint MakePoint(float x, float y)
{
    OutlinePoint p;
    std::memset(&p, 0, sizeof(p));
    p.x = x;
    p.y = y;
    p.convexity = 1;
    p.removalCost = -1;
    return p;
}

// Proper crossing of segments ab and cd, parameters within [0, 1] on both.
bool SegmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy)
{
    const float rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
    const float denominator = Cross(rx, ry, sx, sy);
    // Parallel segments count as not crossing, even where they overlap.
    if (std::fabs(denominator) < 1e-5f)
        return false;
    const float t = Cross(cx - ax, cy - ay, sx, sy) / denominator;
    const float u = Cross(cx - ax, cy - ay, rx, ry) / denominator;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}
} // namespace

// --- Tracer ---

void SpriteOutlineTracer::BuildCornerMap(OutlineCornerMap& map, const ColorRGBA32* pixels, int32_t width,
                                         int32_t height, uint8_t alphaThreshold, int32_t extrude) const
{
    // Rows of pixel bits. Growing by e city-block steps is e rounds of four-neighbour dilation.
    const size_t words = (size_t(width) + 1 + 63) / 64;
    // A row has room for width + 1 bits, one per corner: 63 pixels take one word, 64 take two.
    // Rows start on a word boundary, so the steps below can work on whole words.
    std::vector<uint64_t> bits(words * size_t(height), 0), grown;
    // The alpha test is strict: with a threshold of 10, alpha 10 is outside and 11 inside.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (pixels[size_t(y) * width + x].a > alphaThreshold)
                bits[size_t(y) * words + (size_t(x) >> 6)] |= uint64_t(1) << (x & 63);
    // Stops growth at the right edge of the image. For width 70, word 1 keeps bits 0 to 5; for
    // width 64, word 0 keeps all its bits.
    const uint64_t lastMask = (width & 63) != 0 ? (uint64_t(1) << (width & 63)) - 1 : ~uint64_t(0);
    const size_t lastWord = (size_t(width) - 1) >> 6;
    for (int32_t round = 0; round < extrude; ++round)
    {
        // Reads bits and writes grown, so a pixel set in this round cannot spread before the next.
        grown = bits;
        for (int32_t y = 0; y < height; ++y)
        {
            const uint64_t* row = &bits[size_t(y) * words];
            uint64_t* out = &grown[size_t(y) * words];
            for (size_t w = 0; w < words; ++w)
            {
                uint64_t v = row[w] | (row[w] << 1) | (row[w] >> 1);
                if (w > 0)
                    v |= row[w - 1] >> 63;
                if (w + 1 < words)
                    v |= row[w + 1] << 63;
                if (y > 0)
                    v |= bits[size_t(y - 1) * words + w];
                if (y + 1 < height)
                    v |= bits[size_t(y + 1) * words + w];
                out[w] = w < lastWord ? v : (w == lastWord ? v & lastMask : 0);
            }
        }
        bits.swap(grown);
    }
    map.width = width + 1;
    map.height = height + 1;
    const size_t bitCount = size_t(map.width) * size_t(map.height);
    map.bits.assign((bitCount + 63) / 64, 0);
    // Corner (x, y) is set when any of the pixels (x - 1 .. x, y - 1 .. y) is.
    for (int32_t cy = 0; cy <= height; ++cy)
    {
        const uint64_t* below = cy > 0 ? &bits[size_t(cy - 1) * words] : nullptr;
        const uint64_t* above = cy < height ? &bits[size_t(cy) * words] : nullptr;
        for (size_t w = 0; w < words; ++w)
        {
            uint64_t v = (below != nullptr ? below[w] : 0) | (above != nullptr ? above[w] : 0);
            const uint64_t previous = w > 0 ? ((below != nullptr ? below[w - 1] : 0) | (above != nullptr ? above[w - 1] : 0)) : 0;
            // A pixel sets its own x and x + 1 in two corner rows: pixel (2, 3) sets corners (2,
            // 3), (3, 3), (2, 4) and (3, 4).
            uint64_t corners = v | (v << 1) | (previous >> 63);
            while (corners != 0)
            {
                const int32_t bit = __builtin_ctzll(corners);
                corners &= corners - 1;
                const int32_t cx = int32_t(w * 64) + bit;
                if (cx <= width)
                    map.Set(cx, cy, true);
            }
        }
    }
}

// Finds and erases the next boundary in the working map, and returns false once the map is empty.
// Each pass clears at least its start corner, so the outer loop ends.
bool SpriteOutlineTracer::TraceNextOutline(int32_t& sign, std::vector<Vector2f>& points, float& area)
{
    OutlineCornerMap& map = m_Working;
    for (;;)
    {
        // The scan starts at the lowest row, so the corner found has no set corner to its left or
        // in a lower row, and the walk can begin as if it came from the left.
        int32_t sx = -1, sy = -1;
        for (size_t word = 0; word < map.bits.size() && sx < 0; ++word)
            if (map.bits[word] != 0)
            {
                const size_t i = word * 64 + size_t(__builtin_ctzll(map.bits[word]));
                sx = int32_t(i % size_t(map.width));
                sy = int32_t(i / size_t(map.width));
            }
        if (sx < 0)
            return false;
        // A corner set now but clear in the reference was turned on by the fill of an enclosing
        // outline, so it belongs to a hole.
        sign = m_Reference.Get(sx, sy) ? '+' : '-';

        points.clear();
        points.push_back(Vector2f(float(sx), float(sy)));
        double twiceArea = 0;
        int32_t cx = sx, cy = sy, px = sx - 1, py = sy;
        // A boundary visits each corner a bounded number of times; the cap only guards odd maps.
        const size_t maxSteps = size_t(map.width) * size_t(map.height) * 4 + 8;
        for (size_t step = 0; step < maxSteps; ++step)
        {
            const int32_t back = DirectionIndex(px - cx, py - cy);
            int32_t nx = 0, ny = 0;
            bool found = false;
            // Turns counter-clockwise from the corner just left and takes the first set one. That
            // corner itself comes last, at k = 8, which lets the walk turn back at a dead end.
            for (int32_t k = 1; k <= 8; ++k)
            {
                const int32_t d = (back + k) & 7;
                if (map.Get(cx + kDirX[d], cy + kDirY[d]))
                {
                    nx = cx + kDirX[d];
                    ny = cy + kDirY[d];
                    found = true;
                    break;
                }
            }
            if (!found)
                break;
            // Shoelace sum. The closing edge is included because the test for the start corner
            // comes afterwards.
            twiceArea += double(cx) * ny - double(cy) * nx;
            px = cx;
            py = cy;
            cx = nx;
            cy = ny;
            if (cx == sx && cy == sy)
                break;
            points.push_back(Vector2f(float(cx), float(cy)));
        }
        area = float(twiceArea * 0.5);

        // Parity fill: flip every row span between the outline and its first x.
        const int32_t x0 = int32_t(points[0].x);
        const size_t n = points.size();
        size_t runStart = 0;
        int32_t previousRow = int32_t(points[n - 1].y);
        while (runStart < n)
        {
            const int32_t y = int32_t(points[runStart].y);
            size_t runEnd = runStart + 1;
            while (runEnd < n && int32_t(points[runEnd].y) == y)
                ++runEnd;
            int32_t x = int32_t(points[runStart].x);
            for (size_t j = runStart + 1; j < runEnd; ++j)
            {
                const int32_t cur = int32_t(points[j].x), prev = int32_t(points[j - 1].x);
                if ((cur > prev && previousRow < y) || (cur < prev && previousRow > y))
                    x = cur;
            }
            const int32_t lo = std::min(x, x0), hi = std::max(x, x0);
            for (int32_t fx = lo; fx < hi; ++fx)
                map.Flip(fx, y);
            // A run that leaves to the row it came from only touches this row, so its flip is
            // undone. For a square of corners 0 to 3, rows 1 and 2 flip x 0 to 2 and the top row's
            // flip is taken back, which clears the interior.
            if (runEnd < n && int32_t(points[runEnd].y) == previousRow && previousRow != y)
                for (int32_t fx = lo; fx < hi; ++fx)
                    map.Flip(fx, y);
            previousRow = y;
            runStart = runEnd;
        }
        // Comes after the fill, whose spans also cover outline corners; cleared earlier, some
        // would be set again.
        for (const Vector2f& p : points)
            map.Set(int32_t(p.x), int32_t(p.y), false);

        // A 2 by 2 pixel block has area 4 and stays; a 3 by 1 strip has 3 and is dropped. Its
        // corners are already erased, so the search moves on.
        if (std::fabs(area) < 4.0f)
            continue;
        if ((area < 0 && sign == '+') || (area > 0 && sign == '-'))
            std::reverse(points.begin(), points.end());
        area = std::fabs(area);
        return true;
    }
}

// A negative tolerance asks for an automatic one and also drops holes below a quarter of the image
// area. An empty image leaves paths empty.
void SpriteOutlineTracer::Trace(const ColorRGBA32* pixels, int32_t width, int32_t height, uint8_t alphaThreshold,
                                bool keepHoles, int32_t extrude, int32_t mode, float tolerance, float push)
{
    paths.clear();
    if (width <= 0 || height <= 0)
        return;
    BuildCornerMap(m_Reference, pixels, width, height, alphaThreshold, extrude);
    m_Working = m_Reference;
    int32_t sign = 0;
    float area = 0;
    float areaSum = 0;
    std::vector<Vector2f> traced;
    while (TraceNextOutline(sign, traced, area))
    {
        // Unwanted holes are skipped only after tracing, because tracing is what takes them out of
        // the working map.
        if (sign == '-' && !keepHoles)
            continue;
        if (tolerance < 0 && sign == '-' && area < float(width) * float(height) * 0.25f)
            continue;
        paths.emplace_back();
        paths.back().Build(traced, width, height, sign, area, push);
        areaSum += sign == '+' ? area : -area;
    }
    if (tolerance < 0)
    {
        // A solid of n points counts as n - 2 triangles, a hole as 2. More area per triangle
        // lowers the tolerance and keeps more vertices: area 10000 with one 12-point solid gives s
        // = 10 and a tolerance of about 0.59.
        float s = 0;
        for (const SpriteOutlinePath& p : paths)
            s += p.kind == '-' ? 2.0f : float(p.points.size()) - 2.0f;
        const float k = 0.00040690103f;
        tolerance = s != 0 ? std::min(1.0f, std::max(0.0f, 1.0f - k * areaSum / s)) : 0.0f;
    }
    for (SpriteOutlinePath& p : paths)
        p.Simplify(mode, tolerance);
    for (SpriteOutlinePath& p : paths)
        for (OutlinePoint& q : p.points)
        {
            // Halves round up: 2.5 becomes 3 and -2.5 becomes -2.
            q.x = std::floor(q.x + 0.5f);
            q.y = std::floor(q.y + 0.5f);
        }
}

// --- Path ---

void SpriteOutlinePath::Build(const std::vector<Vector2f>& traced, int32_t w, int32_t h, int32_t k, float a,
                              float push)
{
    width = w;
    height = h;
    kind = k;
    area = a;
    points.clear();
    const size_t n = traced.size();
    if (n > 0)
    {
        minX = maxX = traced[0].x;
        minY = maxY = traced[0].y;
        for (const Vector2f& p : traced)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The box comes from the traced corners, before the push, and is what ClipToBounds later
        // cuts solids back to.
        minX = std::min(std::max(minX, 0.0f), float(w));
        maxX = std::min(std::max(maxX, 0.0f), float(w));
        minY = std::min(std::max(minY, 0.0f), float(h));
        maxY = std::min(std::max(maxY, 0.0f), float(h));
    }
    if (n < 3)
    {
        for (const Vector2f& p : traced)
            points.push_back(MakePoint(p.x, p.y));
        straightened = points;
        return;
    }
    auto stepDirection = [&](size_t i) {
        const Vector2f& p = traced[i];
        const Vector2f& q = traced[(i + 1) % n];
        return DirectionIndex(int32_t(q.x - p.x), int32_t(q.y - p.y));
    };
    // Break points: ends of runs of at most two neighbouring step directions.
    std::vector<size_t> breaks;
    breaks.push_back(0);
    int32_t b = stepDirection(0);
    int32_t seen[2] = {b, -1};
    for (size_t i = 1; i < n; ++i)
    {
        const int32_t d = stepDirection(i);
        // b is the direction that opened the run. Steps 4, 4, 5, 4 stay in one run; a following 3
        // is also next to 4 but would be the third direction, so it opens a new run.
        const bool near = d == b || d == ((b + 1) & 7) || d == ((b + 7) & 7);
        bool newDirection = d != seen[0] && d != seen[1];
        const bool third = newDirection && seen[1] >= 0;
        if (!near || third)
        {
            breaks.push_back(i);
            b = d;
            seen[0] = d;
            seen[1] = -1;
        }
        else if (newDirection)
            seen[1] = d;
    }
    std::vector<size_t> kept;
    auto at = [&](size_t i) -> const Vector2f& { return traced[i % n]; };
    // Recursive chord splitting, with an explicit stack.
    for (size_t bi = 0; bi < breaks.size(); ++bi)
    {
        const size_t a0 = breaks[bi];
        // The last range ends at breaks[0] + n instead of wrapping, so ib stays above ia; at()
        // takes the remainder.
        const size_t b0 = bi + 1 < breaks.size() ? breaks[bi + 1] : breaks[0] + n;
        std::vector<std::pair<size_t, size_t>> stack;
        stack.push_back({a0, b0});
        while (!stack.empty())
        {
            const auto range = stack.back();
            stack.pop_back();
            const size_t ia = range.first, ib = range.second;
            if (ib - ia <= 1)
            {
                kept.push_back(ib % n);
                continue;
            }
            const Vector2f& A = at(ia);
            const Vector2f& B = at(ib);
            float best = -1;
            size_t bestIndex = ia + 1;
            for (size_t j = ia + 1; j < ib; ++j)
            {
                const Vector2f& P = at(j);
                const float c = std::fabs(Cross(B.x - A.x, B.y - A.y, P.x - A.x, P.y - A.y));
                if (c > best)
                {
                    best = c;
                    bestIndex = j;
                }
            }
            // The cross product over the longer extent is the point's offset along the other axis,
            // so a chord splits when a point is off by more than half a pixel. For (0, 0) to (4,
            // 1), point (1, 1) gives 3 against 2 and splits; (2, 1) gives 2 and does not.
            if (best > std::max(std::fabs(B.x - A.x), std::fabs(B.y - A.y)) * 0.5f)
            {
                // Second half pushed first so the first half is emitted first.
                stack.push_back({bestIndex, ib});
                stack.push_back({ia, bestIndex});
            }
            else
                kept.push_back(ib % n);
        }
    }
    // The last chord ends at the first break point; rotate so the polygon starts there.
    if (!kept.empty())
    {
        std::rotate(kept.begin(), kept.end() - 1, kept.end());
    }
    for (size_t i : kept)
        points.push_back(MakePoint(traced[i].x, traced[i].y));
    const size_t m = points.size();
    // The moves go to a copy, so a normal is never computed from a neighbour that has already
    // moved.
    std::vector<OutlinePoint> moved = points;
    for (size_t i = 0; i < m; ++i)
    {
        VertexNormal(points[(i + m - 1) % m], points[i], points[(i + 1) % m], moved[i].nx, moved[i].ny);
        // A positive push moves away from the solid: solids grow and holes shrink. It is measured
        // along the vertex normal, so a square corner pushed by 1 moves about 0.71 on each axis.
        moved[i].x += push * moved[i].nx;
        moved[i].y += push * moved[i].ny;
    }
    points = moved;
    // Simplify starts over from this copy, so it can run again with another tolerance.
    straightened = points;
}

// Recomputes a vertex's normal and the cost of removing it, leaving -1 where removal is ruled out.
// It reads the neighbours' stored normals, so Build or an earlier update must have set them.
// offset is how far both neighbours then move along their normals.
void SpriteOutlinePath::UpdateVertex(int32_t i)
{
    const int32_t n = int32_t(points.size());
    OutlinePoint& v = points[i];
    const OutlinePoint& p = points[(i + n - 1) % n];
    const OutlinePoint& q = points[(i + 1) % n];
    VertexNormal(p, v, q, v.nx, v.ny);
    const float c = Cross(q.x - p.x, q.y - p.y, v.x - p.x, v.y - p.y);
    // 1 means the vertex lies left of the chord p to q, in a dent of the solid; -1 means it sticks
    // out. On a straight line the direction decides: upwards, or leftwards on a level line, counts
    // as 1.
    const bool positive = c > 0 || (c == 0 && (p.y == q.y ? q.x - p.x < 0 : p.y - q.y < 0));
    v.convexity = positive ? 1 : -1;
    v.offset = 0;
    v.removalCost = -1;
    if (v.convexity == 1)
    {
        // Closing a dent just adds the triangle p, v, q, so its doubled area is the cost and no
        // neighbour moves.
        if (c > 0 || NearlyEqual(c, 0.0f))
            v.removalCost = c > 0 ? c : 0.0f;
        return;
    }
    // Cutting off a corner involves two neighbours on each side, which are distinct only from five
    // points up.
    if (n <= 4)
        return;
    const float npx = p.nx, npy = p.ny, nqx = q.nx, nqy = q.ny;
    const float dot = npx * nqx + npy * nqy;
    if (dot < 0 || NearlyEqual(dot, 0.0f) || NearlyEqual(dot, 1.0f))
        return;
    // Finds the s at which v lies on the line from p + s * np to q + s * nq, where a * s * s - b *
    // s + cc = 0. For p (-1, 1), v (0, 0), q (1, 1) with normals (-0.6, -0.8) and (0.6, -0.8), a
    // is -0.96, b 0.4 and cc 2. The roots are 1.25 and about -1.67; 1.25 moves the neighbours to
    // (-1.75, 0) and (1.75, 0).
    const float a = npy * nqx - nqy * npx;
    const float Dx = q.x - p.x, Dy = q.y - p.y;
    const float Ex = nqx - npx, Ey = nqy - npy;
    const float Fx = v.x - p.x, Fy = v.y - p.y;
    const float b = Cross(Ex, Ey, Fx, Fy) - Cross(Dx, Dy, npx, npy);
    const float cc = Cross(Fx, Fy, Dx, Dy);
    float s;
    if (std::fabs(a) < 1e-5f)
    {
        if (std::fabs(b) <= 1e-5f)
            return;
        s = cc / b;
    }
    else
    {
        const float disc = b * b - 4 * a * cc;
        if (disc < 0)
            return;
        const float root = std::sqrt(disc);
        const float s1 = (b - root) / (2 * a), s2 = (b + root) / (2 * a);
        const float lo = std::min(s1, s2), hi = std::max(s1, s2);
        // The smaller outward move if both roots are positive, otherwise the larger root. A
        // negative result would pull the neighbours into the solid and is rejected below.
        s = lo > 0 && hi > 0 ? lo : hi;
    }
    if (s < 0)
    {
        if (!NearlyEqual(s, 0.0f))
            return;
        s = 0;
    }
    const OutlinePoint& p2 = points[(i + n - 2) % n];
    const OutlinePoint& q2 = points[(i + 2) % n];
    const float ppx = p.x + s * npx, ppy = p.y + s * npy;
    const float qqx = q.x + s * nqx, qqy = q.y + s * nqy;
    // Doubled area of the four triangles between old and new edges: two beside v and two along the
    // edges to p2 and q2.
    const float cost = Cross(qqx - v.x, qqy - v.y, q.x - v.x, q.y - v.y) +
                       Cross(v.x - ppx, v.y - ppy, p.x - ppx, p.y - ppy) +
                       Cross(ppx - p2.x, ppy - p2.y, p.x - p2.x, p.y - p2.y) +
                       Cross(q2.x - qqx, q2.y - qqy, q.x - qqx, q.y - qqy);
    v.removalCost = cost;
    v.offset = s;
}

// Tests a new edge a to b against the polygon, leaving out skipCount edges from skipFrom on, with
// wrap-around: 8 points, from 6, count 4 leaves out 6, 7, 0 and 1.
bool SpriteOutlinePath::SegmentIntersectsPolygon(const Vector2f& a, const Vector2f& b, int32_t skipFrom,
                                                 int32_t skipCount) const
{
    const int32_t n = int32_t(points.size());
    for (int32_t e = 0; e < n; ++e)
    {
        // Edges that are about to be replaced do not count.
        const int32_t rel = (e - skipFrom + n) % n;
        if (rel < skipCount)
            continue;
        const OutlinePoint& c = points[e];
        const OutlinePoint& d = points[(e + 1) % n];
        // SegmentsCross counts touching ends as a crossing, so edges that share an endpoint with
        // the new one must be passed over.
        if ((c.x == a.x && c.y == a.y) || (c.x == b.x && c.y == b.y) || (d.x == a.x && d.y == a.y) ||
            (d.x == b.x && d.y == b.y))
            continue;
        if (SegmentsCross(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y))
            return true;
    }
    return false;
}

// Picks the vertex with the lowest sum of its own cost and the cost accumulated from removed
// neighbours. It returns false below five points or without a usable candidate, so removal never
// goes under four points.
bool SpriteOutlinePath::RemoveCheapestVertex()
{
    const int32_t n = int32_t(points.size());
    if (n < 5)
        return false;
    for (int32_t attempt = 0; attempt < n; ++attempt)
    {
        int32_t best = -1;
        float bestCost = 0;
        for (int32_t i = 0; i < n; ++i)
        {
            if (points[i].removalCost < 0)
                continue;
            const float c = points[i].removalCost + points[i].accumulatedCost;
            if (best < 0 || c < bestCost)
            {
                best = i;
                bestCost = c;
            }
        }
        if (best < 0)
            return false;
        const int32_t ip = (best + n - 1) % n, iq = (best + 1) % n;
        const int32_t ip2 = (best + n - 2) % n, iq2 = (best + 2) % n;
        OutlinePoint& v = points[best];
        if (v.convexity == -1)
        {
            const OutlinePoint& p = points[ip];
            const OutlinePoint& q = points[iq];
            const Vector2f pp(p.x + v.offset * p.nx, p.y + v.offset * p.ny);
            const Vector2f qq(q.x + v.offset * q.nx, q.y + v.offset * q.ny);
            const Vector2f p2(points[ip2].x, points[ip2].y), q2(points[iq2].x, points[iq2].y);
            // Edges p2-p, p-i, i-q and q-q2 are replaced.
            if (SegmentIntersectsPolygon(p2, pp, ip2, 4) || SegmentIntersectsPolygon(pp, qq, ip2, 4) ||
                SegmentIntersectsPolygon(qq, q2, ip2, 4))
            {
                // Out of the running for the following attempts, until UpdateVertex computes its
                // cost anew.
                v.removalCost = -1;
                continue;
            }
            points[ip].x = pp.x;
            points[ip].y = pp.y;
            points[iq].x = qq.x;
            points[iq].y = qq.y;
        }
        else
        {
            const Vector2f p(points[ip].x, points[ip].y), q(points[iq].x, points[iq].y);
            if (SegmentIntersectsPolygon(p, q, ip, 2))
            {
                v.removalCost = -1;
                continue;
            }
        }
        // Charging both neighbours makes the next removal beside this one dearer, which spreads
        // the change round the outline. It must precede the erase, which invalidates v.
        points[ip].accumulatedCost += v.removalCost;
        points[iq].accumulatedCost += v.removalCost;
        // These vertices have moved or have a changed neighbour, so their costs are stale. Indices
        // above the removed one drop by one: with 8 points and vertex 0 gone, 6, 7, 1, 2 become 5,
        // 6, 0, 1.
        const int32_t scheduled[4] = {ip2, ip, iq, iq2};
        points.erase(points.begin() + best);
        for (int32_t s : scheduled)
        {
            if (s == best)
                continue;
            const int32_t shifted = s > best ? s - 1 : s;
            if (std::find(updateList.begin(), updateList.end(), shifted) == updateList.end())
                updateList.push_back(shifted);
        }
        for (int32_t& u : updateList)
            if (u >= int32_t(points.size()))
                u = int32_t(points.size()) - 1;
        return true;
    }
    return false;
}

// The first parameter is ignored. tolerance is the share of vertices to drop, clamped to 0 to 1.
void SpriteOutlinePath::Simplify(int32_t, float tolerance)
{
    points = straightened;
    const size_t n = points.size();
    if (n > 4)
    {
        const float t = std::min(std::max(tolerance, 0.0f), 1.0f);
        // k is compared with the count before a removal, so a loop that keeps finding candidates
        // ends at k - 1 points: 12 points at 0.5 give k = 6 and end at 5.
        const size_t k = std::max<size_t>(5, size_t((1.0f - t) * float(n)));
        updateList.clear();
        for (size_t i = 0; i < n; ++i)
            updateList.push_back(int32_t(i));
        size_t c;
        do
        {
            c = points.size();
            for (int32_t i : updateList)
                UpdateVertex(i);
            updateList.clear();
            if (!RemoveCheapestVertex())
                break;
        } while (k < c);
    }
    // A push or an outward move can carry a solid past its box; holes are left as they are.
    if (kind == '+')
        ClipToBounds();
}

void SpriteOutlinePath::ClipToBounds()
{
    struct Edge
    {
        int axis;
        float value;
        bool keepGreater;
    };
    const Edge edges[4] = {{0, minX, true}, {0, maxX, false}, {1, minY, true}, {1, maxY, false}};
    // Cuts at one side after the other, each pass working on the result of the last. Points on a
    // side count as inside.
    for (const Edge& e : edges)
    {
        if (points.empty())
            return;
        std::vector<OutlinePoint> out;
        const size_t n = points.size();
        auto inside = [&](const OutlinePoint& p) {
            const float v = e.axis == 0 ? p.x : p.y;
            return e.keepGreater ? v >= e.value : v <= e.value;
        };
        auto crossing = [&](const OutlinePoint& a, const OutlinePoint& b) {
            OutlinePoint r = b;
            if (e.axis == 0)
            {
                // Runs only for points on opposite sides, so b.x differs from a.x. With value 0, a
                // (-2, 4) and b (2, 8), t is 0.5 and the result (0, 6).
                const float t = (e.value - a.x) / (b.x - a.x);
                r.x = e.value;
                r.y = a.y + (b.y - a.y) * t;
            }
            else
            {
                r.y = e.value;
                r.x = b.x == a.x ? a.x : a.x + (b.x - a.x) * ((e.value - a.y) / (b.y - a.y));
            }
            return r;
        };
        for (size_t i = 0; i < n; ++i)
        {
            const OutlinePoint& a = points[(i + n - 1) % n];
            const OutlinePoint& b = points[i];
            const bool ia = inside(a), ib = inside(b);
            if (ia && ib)
                out.push_back(b);
            else if (ia && !ib)
                out.push_back(crossing(a, b));
            else if (!ia && ib)
            {
                out.push_back(crossing(a, b));
                out.push_back(b);
            }
        }
        points.swap(out);
    }
}

// --- Mesh boundary and region ---

void ExtractMeshBoundary(const uint16_t* indices, uint32_t indexCount, const Vector2f* positions,
                         std::vector<Vector2f>& outPath)
{
    // Boundary edges are those found in exactly one triangle. Triangles 0 1 2 and 0 2 3 share edge
    // 2-0, which is dropped, leaving the path 0, 1, 2, 3.
    outPath.clear();
    struct EdgeCount
    {
        uint16_t a, b;
        uint32_t count;
    };
    std::vector<EdgeCount> edges;
    auto add = [&](uint16_t a, uint16_t b) {
        // Matches both directions, since neighbouring triangles usually run along a shared edge in
        // opposite ways, and keeps the direction first seen.
        for (EdgeCount& e : edges)
            if ((e.a == a && e.b == b) || (e.a == b && e.b == a))
            {
                ++e.count;
                return;
            }
        edges.push_back({a, b, 1});
    };
    for (uint32_t t = 0; t + 2 < indexCount; t += 3)
    {
        add(indices[t], indices[t + 1]);
        add(indices[t + 1], indices[t + 2]);
        add(indices[t + 2], indices[t]);
    }
    std::vector<EdgeCount> once;
    for (const EdgeCount& e : edges)
        if (e.count == 1)
            once.push_back(e);
    // Swaps the edge that starts where the last one ended into the next place. If there is none,
    // the edge already there begins a new loop, so separate loops follow one another in outPath
    // without a mark.
    for (size_t i = 1; i < once.size(); ++i)
        for (size_t j = i; j < once.size(); ++j)
            if (once[j].a == once[i - 1].b)
            {
                std::swap(once[i], once[j]);
                break;
            }
    for (const EdgeCount& e : once)
        outPath.push_back(positions[e.a]);
}

// Rounds outwards to whole pixels and allows one pixel of overshoot at the right and top: for
// width 64, rx 10.5 and rw 53.7 give x0 = 10 and x1 = 65, cut to 64. A negative start or a larger
// overshoot returns false, with the unclamped values already in the outputs.
bool ClampOutlineRegion(int32_t textureWidth, int32_t textureHeight, float rx, float ry, float rw, float rh,
                        int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1)
{
    x0 = int32_t(std::floor(rx));
    y0 = int32_t(std::floor(ry));
    x1 = int32_t(std::ceil(rx + rw));
    y1 = int32_t(std::ceil(ry + rh));
    if (x0 < 0 || y0 < 0 || x1 > textureWidth + 1 || y1 > textureHeight + 1)
        return false;
    x1 = std::min(x1, textureWidth);
    y1 = std::min(y1, textureHeight);
    return true;
}
