/*
 * Turns sprite outlines into an indexed triangle mesh. TessellateOutlines thins a copy of each
 * outline, hands it to libtess2 as a contour, and welds the resulting triangle corners through a
 * hash grid, so that corners at the same position share one vertex. Both output vectors are
 * emptied at the start and are empty again whenever the result is false.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/SpriteLibTess2.h"


namespace
{
constexpr int kTessWindingNonZero = 1;
constexpr int kTessPolygons = 0;
constexpr int kTessUndef = ~0;
// Edge of a weld grid cell. It is ten times the 1e-5 match tolerance, so a matching vertex lies in
// the same cell or a direct neighbour.
constexpr float kCell = 1e-4f;

// Negative cell numbers wrap to unsigned, which is well defined. Different cells may share a key;
// that costs only extra comparisons, because the caller compares real positions afterwards.
uint64_t CellKey(int64_t x, int64_t y)
{
    return (uint64_t(x) * 0x9E3779B97F4A7C15ull) ^ uint64_t(y);
}

// Points lying on the segment between their neighbours add nothing to the outline.
void DropCollinear(std::vector<Vector2f>& path)
{
    // Each removal gives the remaining points new neighbours, so passes repeat until one removes
    // nothing. A path can end with two points, which the caller then skips.
    bool removed = true;
    while (removed && path.size() >= 3)
    {
        removed = false;
        for (size_t i = 0; i < path.size() && path.size() >= 3; ++i)
        {
            const size_t m = path.size();
            const Vector2f& a = path[(i + m - 1) % m];
            const Vector2f& p = path[i];
            const Vector2f& b = path[(i + 1) % m];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float len2 = dx * dx + dy * dy;
            // Clamping t measures the distance to the segment, not to its infinite line, so spikes
            // survive. With a = (0,0), p = (5,0), b = (2,0), t is 2.5, clamped to 1; p is 3 away
            // from b and stays. If a and b coincide, t is 0 and the distance is taken to a.
            float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
            t = std::min(1.0f, std::max(0.0f, t));
            const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
            if (ex * ex + ey * ey <= 1e-4f * 1e-4f)
            {
                path.erase(path.begin() + long(i));
                removed = true;
                // Steps back so that the point that slid into slot i is tested next. At i = 0 the
                // unsigned value wraps and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
}
} // namespace

bool TessellateOutlines(const OutlinePaths& paths, std::vector<Vector2f>& vertices, std::vector<uint16_t>& indices,
                        bool roundVertices)
{
    vertices.clear();
    indices.clear();
    TESStesselator* tess = tessNewTess(nullptr);
    if (tess == nullptr)
        return false;
    struct Padded
    {
        float x, y;
        float unused[6];
    };
    for (const std::vector<Vector2f>& source : paths)
    {
        std::vector<Vector2f> path = source;
        DropCollinear(path);
        if (path.size() < 3)
            continue;
        std::vector<Padded> contour(path.size());
        for (size_t i = 0; i < path.size(); ++i)
        {
            contour[i] = Padded{path[i].x, path[i].y, {0, 0, 0, 0, 0, 0}};
        }
        tessAddContour(tess, 2, contour.data(), int(sizeof(Padded)), int(contour.size()));
    }
    // Under the non-zero rule an outline running against the one around it cuts a hole. The 3 and
    // 2 ask for triangles and two floats per vertex, which the e * 3 and vi * 2 indexing below
    // relies on.
    if (!tessTesselate(tess, kTessWindingNonZero, kTessPolygons, 3, 2, nullptr))
    {
        tessDeleteTess(tess);
        return false;
    }
    const float* tv = tessGetVertices(tess);
    const int* elements = tessGetElements(tess);
    const int elementCount = tessGetElementCount(tess);
    // Triangle corners are merged by position; an index past the 16-bit range would wrap silently.
    std::vector<int32_t> remap(size_t(std::max(tessGetVertexCount(tess), 0)), -1);
    bool overflow = false;
    std::unordered_map<uint64_t, std::vector<int32_t>> grid;
    for (int e = 0; e < elementCount && !overflow; ++e)
        for (int c = 0; c < 3; ++c)
        {
            const int vi = elements[e * 3 + c];
            if (vi == kTessUndef)
                continue;
            int32_t& mapped = remap[size_t(vi)];
            if (mapped < 0)
            {
                const float x = tv[vi * 2], y = tv[vi * 2 + 1];
                const int64_t cx = int64_t(std::floor(x / kCell)), cy = int64_t(std::floor(y / kCell));
                // Searches the 3 x 3 cells around the vertex, since two positions within tolerance
                // can fall on either side of a cell border. The mapped < 0 conditions end both
                // loops at the first match.
                for (int64_t gx = cx - 1; gx <= cx + 1 && mapped < 0; ++gx)
                    for (int64_t gy = cy - 1; gy <= cy + 1 && mapped < 0; ++gy)
                    {
                        auto found = grid.find(CellKey(gx, gy));
                        if (found == grid.end())
                            continue;
                        for (int32_t k : found->second)
                            if (std::fabs(vertices[size_t(k)].x - x) <= 1e-5f &&
                                std::fabs(vertices[size_t(k)].y - y) <= 1e-5f)
                            {
                                mapped = k;
                                break;
                            }
                    }
                if (mapped < 0)
                {
                    if (vertices.size() >= kMaxSpriteMeshVertices)
                    {
                        overflow = true;
                        // Leaves only the corner loop; the overflow flag ends the triangle loop.
                        break;
                    }
                    mapped = int32_t(vertices.size());
                    vertices.push_back(Vector2f(x, y));
                    grid[CellKey(cx, cy)].push_back(mapped);
                }
            }
            indices.push_back(uint16_t(mapped));
        }
    // The vertex and element arrays belong to the tessellator, so it can be deleted only once the
    // loop has read them.
    tessDeleteTess(tess);
    if (overflow)
    {
        vertices.clear();
        indices.clear();
        return false;
    }
    // Runs after welding, so vertices that round to the same position stay separate and the
    // indices remain valid. Halves go up: 2.5 becomes 3 and -1.5 becomes -1.
    if (roundVertices)
        for (Vector2f& v : vertices)
        {
            v.x = std::floor(v.x + 0.5f);
            v.y = std::floor(v.y + 0.5f);
        }
    return true;
}
