#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Vector2.h"

// One vertex of an outline under construction.
struct OutlinePoint
{
    float x, y;
    float nx, ny;
    int32_t convexity;
    float accumulatedCost;
    float removalCost;
    float offset;
};

// A bit per pixel corner of a W x H region: (W + 1) x (H + 1) bits.
struct OutlineCornerMap
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint64_t> bits;

    bool Get(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        const size_t i = size_t(x) + size_t(y) * size_t(width);
        return (bits[i >> 6] >> (i & 63)) & 1u;
    }
    void Set(int32_t x, int32_t y, bool on)
    {
        const size_t i = size_t(x) + size_t(y) * size_t(width);
        if (on)
            bits[i >> 6] |= uint64_t(1) << (i & 63);
        else
            bits[i >> 6] &= ~(uint64_t(1) << (i & 63));
    }
    void Flip(int32_t x, int32_t y)
    {
        const size_t i = size_t(x) + size_t(y) * size_t(width);
        bits[i >> 6] ^= uint64_t(1) << (i & 63);
    }
};

// One traced outline: '+' outer (counter-clockwise) or '-' hole (clockwise).
class SpriteOutlinePath
{
public:
    void Build(const std::vector<Vector2f>& traced, int32_t width, int32_t height, int32_t kind, float area,
               float push);
    void Simplify(int32_t mode, float tolerance);
    void ClipToBounds();

    std::vector<OutlinePoint> points;
    int32_t width = 0;
    int32_t height = 0;
    int32_t kind = '+';
    float area = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<OutlinePoint> straightened;
    std::vector<int32_t> updateList;

private:
    void UpdateVertex(int32_t i);
    bool RemoveCheapestVertex();
    bool SegmentIntersectsPolygon(const Vector2f& a, const Vector2f& b, int32_t skipFrom, int32_t skipCount) const;
};

class SpriteOutlineTracer
{
public:
    // pixels: W x H, row 0 at the bottom.
    void Trace(const ColorRGBA32* pixels, int32_t width, int32_t height, uint8_t alphaThreshold, bool keepHoles,
               int32_t extrude, int32_t mode, float tolerance, float push = 1.0f);

    std::vector<SpriteOutlinePath> paths;

private:
    void BuildCornerMap(OutlineCornerMap& map, const ColorRGBA32* pixels, int32_t width, int32_t height,
                        uint8_t alphaThreshold, int32_t extrude) const;
    bool TraceNextOutline(int32_t& sign, std::vector<Vector2f>& points, float& area);

    OutlineCornerMap m_Reference;
    OutlineCornerMap m_Working;
};

typedef std::vector<std::vector<Vector2f>> OutlinePaths;

enum SpriteOutlineResult
{
    kSpriteOutlineDone = 0,
    // No texture, or a region outside it: nothing produced, nothing logged.
    kSpriteOutlineNothing,
    kSpriteOutlineUnreadable,
    // The tessellation needs more vertices than 16-bit indices reach; the mesh is left untouched.
    kSpriteOutlineTooManyVertices,
};

// Tessellated outlines: deduplicated vertices and 16-bit indices. False, with both outputs empty,
// when the result would need more distinct vertices than 16-bit indices can address.
bool TessellateOutlines(const OutlinePaths& paths, std::vector<Vector2f>& vertices, std::vector<uint16_t>& indices,
                        bool roundVertices);
// Most distinct vertices a tessellated sprite mesh may have.
constexpr uint32_t kMaxSpriteMeshVertices = 65536;

// The outline of a triangle mesh: its edges used once, chained.
void ExtractMeshBoundary(const uint16_t* indices, uint32_t indexCount, const Vector2f* positions,
                         std::vector<Vector2f>& outPath);

// Rejects regions with a negative origin or reaching more than one pixel past the texture.
bool ClampOutlineRegion(int32_t textureWidth, int32_t textureHeight, float rx, float ry, float rw, float rh,
                        int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
