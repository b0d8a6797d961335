/*
 * Turns alpha textures into sprite outlines and tight meshes and checks their shape. The main
 * subject is a ring, since it has both an outer edge and a hole. Raw paths come from
 * Sprite::GenerateOutlineFromTexture, point reduction is driven directly through
 * SpriteOutlinePath::Simplify, and finished meshes come from Sprite::Initialize. Results are
 * judged by signed area, distance from the centre, counts and index range, not by exact vertices,
 * so they tolerate small differences in tracing.
 */
#include <cmath>
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Tests/Runtime/Graphics/Sprite/SpriteTestSupport.h"

namespace
{
bool InRing(int32_t x, int32_t y)
{
    const float dx = float(x) + 0.5f - 32, dy = float(y) + 0.5f - 32;
    const float r = std::sqrt(dx * dx + dy * dy);
    return r >= 12 && r <= 26;
}

// An unexpected result is recorded here but does not stop the test, so callers must assert the
// number of paths before indexing them.
OutlinePaths TraceRing(Texture2D& texture, bool keepHoles)
{
    OutlinePaths paths;
    const SpriteOutlineResult result =
        Sprite::GenerateOutlineFromTexture(PPtr<Texture2D>(&texture), Rectf{0, 0, 64, 64}, Vector2f(0, 0), 0, keepHoles,
                                           1, 1, false, 100, 0.5f, &paths, nullptr, nullptr, nullptr);
    EXPECT_EQ(kSpriteOutlineDone, result);
    return paths;
}
} // namespace

TEST_F(SpriteTest, RingKeepsCounterClockwiseOutlineAndClockwiseHole)
{
    Texture2D& texture = AlphaTexture(64, 64, InRing);
    const OutlinePaths withHoles = TraceRing(texture, true);
    ASSERT_EQ(2u, withHoles.size());
    // The sign carries the winding: positive is counter-clockwise, negative clockwise. The outer
    // path is expected first and its hole after it.
    EXPECT_GT(SignedArea(withHoles[0]), 0.0f);
    EXPECT_LT(SignedArea(withHoles[1]), 0.0f);
    // The outer outline surrounds the ring (radius 26 about the centre), the hole lies inside it.
    for (const Vector2f& p : withHoles[0])
        EXPECT_GT(std::sqrt(p.x * p.x + p.y * p.y), 20.0f);
    // The limits of 20 and 16 leave slack around the true radii of 26 and 12, because simplified
    // paths need not follow the circle exactly.
    for (const Vector2f& p : withHoles[1])
        EXPECT_LT(std::sqrt(p.x * p.x + p.y * p.y), 16.0f);

    const OutlinePaths outerOnly = TraceRing(texture, false);
    ASSERT_EQ(1u, outerOnly.size());
    EXPECT_GT(SignedArea(outerOnly[0]), 0.0f);
}

TEST_F(SpriteTest, SimplificationKeepsTheRequestedShareOfPoints)
{
    struct Case
    {
        float tolerance;
        size_t most;
    };
    // At tolerance 0.75 at most 24 of the 100 points may remain. At tolerance 0 the limit of 99
    // asks just that at least one point goes.
    const Case cases[] = {{0.75f, 24}, {0.0f, 99}};
    for (const Case& c : cases)
    {
        SpriteOutlinePath path;
        path.kind = '+';
        path.width = path.height = 100;
        path.minX = path.minY = 0;
        path.maxX = path.maxY = 100;
        // The circle of radius 40 about (50, 50) spans 10 to 90, well inside the 0 to 100 limits
        // set above. Rising angles make it counter-clockwise, and each normal is the unit vector
        // pointing outward.
        for (int i = 0; i < 100; ++i)
        {
            const float a = 6.2831853f * float(i) / 100.0f;
            OutlinePoint p = {};
            p.x = 50 + 40 * std::cos(a);
            p.y = 50 + 40 * std::sin(a);
            p.nx = std::cos(a);
            p.ny = std::sin(a);
            path.straightened.push_back(p);
        }
        path.Simplify(1, c.tolerance);
        EXPECT_LE(path.points.size(), c.most) << c.tolerance;
        EXPECT_GE(path.points.size(), 4u);
        // Guards against corners being cut inwards. The circle covers about 5027 and 97 percent of
        // that is about 4876; a regular 12-gon with its corners on the circle would cover 4800 and
        // fail.
        std::vector<Vector2f> polygon;
        for (const OutlinePoint& p : path.points)
            polygon.push_back(Vector2f(p.x, p.y));
        // Removals only grow the covered area: the circle of radius 40 stays covered.
        EXPECT_GE(SignedArea(polygon), 3.14159f * 40 * 40 * 0.97f) << c.tolerance;
    }
}

TEST_F(SpriteTest, UnreadableTextureReportsAndProducesNothing)
{
    // The image is fully opaque, so the absence of paths must come from the unreadable texture and
    // not from an empty picture.
    Texture2D& texture = AlphaTexture(32, 32, [](int32_t, int32_t) { return true; }, false);
    OutlinePaths paths;
    const SpriteOutlineResult result =
        Sprite::GenerateOutlineFromTexture(PPtr<Texture2D>(&texture), Rectf{0, 0, 32, 32}, Vector2f(0, 0), 0, true, 1,
                                           1, false, 100, 0.5f, &paths, nullptr, nullptr, nullptr);
    EXPECT_EQ(kSpriteOutlineUnreadable, result);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(1u, CountLogged("Sprite outline generation failed - could not read texture pixel data. Did you forget "
                              "to make the texture readable?"));
}

TEST_F(SpriteTest, TightMeshIndicesAddressEveryVertex)
{
    Texture2D& texture = AlphaTexture(64, 64, InRing);
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(&texture, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 1, kSpriteMeshTypeTight,
                      Vector4f(0, 0, 0, 0), false, 100, 0.5f, nullptr, nullptr, false);
    const SharedMeshData& mesh = sprite.GetRenderData().GetMeshData();
    ASSERT_EQ(1u, mesh.subMeshes.size());
    const uint32_t vertices = mesh.vertexData.GetVertexCount();
    // More than four vertices shows that the mesh follows the outline and is not the plain
    // rectangle.
    EXPECT_GT(vertices, 4u);
    // Without indices the loop below would pass without checking anything.
    ASSERT_GT(mesh.GetIndexCount(), 0u);
    for (size_t i = 0; i < mesh.GetIndexCount(); ++i)
        ASSERT_LT(mesh.GetIndex(i), vertices);
    EXPECT_NE(0u, sprite.GetRenderData().settingsRaw & kSpriteMeshTypeTightBit);
}

TEST_F(SpriteTest, TightMeshBeyondSixteenBitIndicesKeepsTheRectangle)
{
    Texture2D& texture = AlphaTexture(64, 64, [](int32_t, int32_t) { return true; });
    // 22000 separate triangles: 66000 distinct vertices.
    SpritePaths outline;
    // Lays the triangles out in 110 rows of 200. Each is 0.2 wide on a step of 0.3 by 0.5, so
    // neighbours never touch and share no corner. They span -30 to 29.9 across and -30 to 24.7 up,
    // within the 64 x 64 rectangle around its centre pivot.
    for (int i = 0; i < 22000; ++i)
    {
        const float x = float(i % 200) * 0.3f - 30, y = float(i / 200) * 0.5f - 30;
        outline.push_back({Vector2f(x, y), Vector2f(x + 0.2f, y), Vector2f(x, y + 0.2f)});
    }
    Sprite& sprite = NewObject<Sprite>();
    sprite.Initialize(&texture, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 1, kSpriteMeshTypeTight,
                      Vector4f(0, 0, 0, 0), true, 100, 0.5f, &outline, nullptr, false);
    const SharedMeshData& mesh = sprite.GetRenderData().GetMeshData();
    EXPECT_EQ(4u, mesh.vertexData.GetVertexCount());
    EXPECT_EQ(6u, mesh.GetIndexCount());
    EXPECT_EQ(1u, CountLogged(kSpriteMeshTooManyVerticesMessage));
}

TEST_F(SpriteTest, TightRingMeshLeavesTheHoleUncovered)
{
    Texture2D& texture = AlphaTexture(64, 64, InRing);
    Sprite& sprite = NewObject<Sprite>();
    // One pixel per unit and a centre pivot make mesh positions directly comparable with the
    // ring's radii in pixels.
    sprite.Initialize(&texture, Rectf{0, 0, 64, 64}, Vector2f(0.5f, 0.5f), 1, kSpriteMeshTypeTight,
                      Vector4f(0, 0, 0, 0), false, 1, 0.5f, nullptr, nullptr, false);
    const SharedMeshData& mesh = sprite.GetRenderData().GetMeshData();
    StrideIterator pos = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
    auto at = [&](uint32_t i) {
        Vector2f p;
        std::memcpy(&p, pos.pointer + size_t(i) * pos.stride, sizeof(p));
        return p;
    };
    ASSERT_GE(mesh.GetIndexCount(), 3u);
    // Comparing t + 2 with the count keeps the unsigned arithmetic from wrapping, as subtracting 2
    // from a small count could.
    for (size_t t = 0; t + 2 < mesh.GetIndexCount(); t += 3)
    {
        const Vector2f a = at(mesh.GetIndex(t)), b = at(mesh.GetIndex(t + 1)), c = at(mesh.GetIndex(t + 2));
        const float cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
        // A triangle laid across the middle of the hole would have its centroid near the origin.
        // The limit of 8 stays below the inner radius of 12 to allow for a simplified hole edge.
        EXPECT_GT(std::sqrt(cx * cx + cy * cy), 8.0f) << t;
    }
}
