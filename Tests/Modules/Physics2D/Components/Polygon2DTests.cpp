/*
 * Covers the path list behind polygon colliders, on its own and as filled from a sprite. The first
 * group drives a bare list: growing, shrinking, replacing paths, cleaning bad points and making
 * ellipses and boxes. The second group needs the engine fixture, since it produces sprites and a
 * texture; there the paths come from the sprite's stored physics shape when it has one and are
 * otherwise traced from its texture, then shifted by the offset. Paths held before such a fill do
 * not survive it.
 */
#include <cmath>
#include "Modules/Physics2D/Polygon2D.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"

namespace
{
typedef Polygon2D::Path Path;

const Path kTriangle = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};

TEST(Polygon2DPaths, SetPathCountCopiesTheTemplateAndDropsSurplusPaths)
{
    Polygon2D polygon;
    polygon.SetPathCount(2, &kTriangle);
    ASSERT_EQ(2u, polygon.GetPathCount());
    EXPECT_EQ(kTriangle, polygon.GetPath(1));
    // A template from the list itself survives the list growing.
    polygon.SetPathCount(40, &polygon.GetPath(0));
    EXPECT_EQ(kTriangle, polygon.GetPath(39));
    polygon.SetPathCount(41);
    EXPECT_TRUE(polygon.GetPath(40).empty());
    polygon.SetPathCount(1);
    ASSERT_EQ(1u, polygon.GetPathCount());
    EXPECT_EQ(kTriangle, polygon.GetPath(0));
    polygon.Clear();
    EXPECT_EQ(0u, polygon.GetPathCount());
}

// On an empty list index 0 adds a path, but index 2 on a list of two does not append and is
// refused. size_t(-1) covers wrap-around: adding 1 to it gives 0, which would pass a test of index
// + 1 against the count.
TEST(Polygon2DPaths, SetPathAddsOnlyTheFirstPathAndRefusesOtherIndices)
{
    struct Case
    {
        size_t existing;
        size_t index;
        size_t count;
        bool error;
    };
    const Case cases[] = {
        {0, 0, 1, false}, {0, 1, 0, true}, {0, size_t(-1), 0, true}, {2, 1, 2, false}, {2, 2, 2, true},
    };
    for (const Case& c : cases)
    {
        Polygon2D polygon;
        polygon.SetPathCount(c.existing);
        CapturedLog2D log;
        polygon.SetPath(c.index, kTriangle);
        EXPECT_EQ(c.count, polygon.GetPathCount()) << c.index;
        EXPECT_EQ(c.error, log.Contains("Failed setting path. Index is out of bounds.")) << c.index;
        if (!c.error)
        {
            EXPECT_EQ(kTriangle, polygon.GetPath(c.index));
        }
    }
    Polygon2D polygon;
    polygon.SetPath(0, kTriangle);
    // The source is the very path being replaced, so its points have to survive the assignment.
    polygon.SetPath(0, polygon.GetPath(0));
    EXPECT_EQ(kTriangle, polygon.GetPath(0));
}

// One bad coordinate costs the whole point: (nan, 3) and (2, infinity) both turn into (0, 0),
// while finite points stay as they are.
TEST(Polygon2DPaths, NonFinitePointsBecomeTheOrigin)
{
    Polygon2D polygon;
    polygon.SetPathCount(2);
    polygon.SetPath(0, Path{Vector2f(std::nanf(""), 3), Vector2f(2, INFINITY), Vector2f(4, 5)});
    polygon.SetPath(1, Path{Vector2f(-INFINITY, -INFINITY), Vector2f(-6, 7)});
    polygon.ZeroInvalidPoints();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((Path{Vector2f(0, 0), Vector2f(0, 0), Vector2f(4, 5)}), polygon.GetPath(0));
    EXPECT_EQ((Path{Vector2f(0, 0), Vector2f(-6, 7)}), polygon.GetPath(1));
}

// The arguments are the number of corners, the radii and the centre. The ellipse replaces the
// three paths set before it.
TEST(Polygon2DPaths, EllipseStartsAboveTheCentreAndRunsCounterClockwise)
{
    Polygon2D polygon;
    polygon.SetPathCount(3, &kTriangle);
    polygon.CreateEllipse(5, Vector2f(1, 1), Vector2f(0, 0));
    ASSERT_EQ(1u, polygon.GetPathCount());
    ASSERT_EQ(5u, polygon.GetPath(0).size());
    EXPECT_NEAR(0.0f, polygon.GetPath(0)[0].x, 1e-6f);
    EXPECT_NEAR(1.0f, polygon.GetPath(0)[0].y, 1e-6f);
    EXPECT_LT(polygon.GetPath(0)[1].x, 0.0f);

    // Radii 2 and 0.5 about (1, -1): top at y -1 + 0.5 = -0.5, then left at x 1 - 2 = -1, bottom
    // at y -1.5 and right at x 3.
    polygon.CreateEllipse(4, Vector2f(2, 0.5f), Vector2f(1, -1));
    const Path expected = {Vector2f(1, -0.5f), Vector2f(-1, -1), Vector2f(1, -1.5f), Vector2f(3, -1)};
    ASSERT_EQ(4u, polygon.GetPath(0).size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(expected[i].x, polygon.GetPath(0)[i].x, 1e-5f) << i;
        EXPECT_NEAR(expected[i].y, polygon.GetPath(0)[i].y, 1e-5f) << i;
    }
}

TEST(Polygon2DPaths, DefaultBoxAppendsTheUnitCornersToTheFirstPath)
{
    const Path box = {Vector2f(-1, -1), Vector2f(1, -1), Vector2f(1, 1), Vector2f(-1, 1)};
    Polygon2D empty;
    empty.CreateDefaultBox();
    ASSERT_EQ(1u, empty.GetPathCount());
    EXPECT_EQ(box, empty.GetPath(0));

    // Two triangles shrink to one path, which keeps its 3 points and gains the 4 corners, 7 in
    // all.
    Polygon2D used;
    used.SetPathCount(2, &kTriangle);
    used.CreateDefaultBox();
    ASSERT_EQ(1u, used.GetPathCount());
    Path expected = kTriangle;
    expected.insert(expected.end(), box.begin(), box.end());
    EXPECT_EQ(expected, used.GetPath(0));
}

class Polygon2DSprites : public Physics2DTest
{
protected:
    // A 64 x 32 texel sprite at 100 pixels per unit, pivot in the lower left corner.
    static Sprite& NewSprite(Texture2D* texture, const SpritePaths* physicsShape)
    {
        // The caller has to delete the sprite; it hangs on no game object that TearDown would
        // destroy.
        Sprite& sprite = *static_cast<Sprite*>(
            Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite.Initialize(texture, Rectf{0, 0, 64, 32}, Vector2f(0.0f, 0.0f), 0, kSpriteMeshTypeFullRect,
                          Vector4f(0, 0, 0, 0), false, 100.0f, 0.0f, nullptr, physicsShape, false);
        return sprite;
    }

    // Readable, opaque only in the left half.
    static Texture2D& HalfOpaqueTexture()
    {
        // The capabilities are global: they are adjusted here before the texture is created, and
        // the test that uses the texture resets them at its end.
        ResetGraphicsCaps();
        GraphicsCaps& caps = GetGraphicsCapsForUpdate();
        caps.npotSupport = 2;
        caps.maxTextureSize = 16384;
        for (uint32_t& usage : caps.formatUsage)
            usage |= (1u << GraphicsCaps::kFormatUsageSample) | (1u << GraphicsCaps::kFormatUsageLinear);
        Texture2D& texture = *static_cast<Texture2D*>(
            Produce(&TypeRecords::Texture2D, &TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture.ResetFields();
        EXPECT_TRUE(texture.InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 1));
        std::vector<ColorRGBA32> pixels(64 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                pixels[size_t(y) * 64 + x] = ColorRGBA32(255, 255, 255, x < 32 ? 255 : 0);
        texture.SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture.SetIsReadable(true);
        return texture;
    }

    // Returns void because the ASSERT macros require it. Points are compared exactly, so source
    // plus offset has to give the very same floats.
    static void ExpectMoved(const SpritePaths& source, const Polygon2D& polygon, const Vector2f& offset)
    {
        ASSERT_EQ(source.size(), polygon.GetPathCount());
        for (size_t i = 0; i < source.size(); ++i)
        {
            ASSERT_EQ(source[i].size(), polygon.GetPath(i).size());
            for (size_t j = 0; j < source[i].size(); ++j)
                EXPECT_EQ(source[i][j] + offset, polygon.GetPath(i)[j]);
        }
    }
};

TEST_F(Polygon2DSprites, TheStoredPhysicsShapeIsCopiedAndMoved)
{
    const SpritePaths shape = {{Vector2f(0, 0), Vector2f(64, 0), Vector2f(32, 32)}, {Vector2f(1, 1), Vector2f(2, 2)}};
    Sprite& sprite = NewSprite(nullptr, &shape);
    for (const Vector2f offset : {Vector2f(0, 0), Vector2f(1, 2)})
    {
        Polygon2D polygon;
        // Five triangles are put in first, so a final count of two shows that they were replaced.
        polygon.SetPathCount(5, &kTriangle);
        polygon.SetFromSpritePhysicsShape(sprite, offset, 200.0f, true, 0.25f);
        ExpectMoved(sprite.GetPhysicsShape(), polygon, offset);
    }
    DeleteObject(&sprite);
}

TEST_F(Polygon2DSprites, WithoutAStoredShapeTheOutlineIsGeneratedFromTheTexture)
{
    Texture2D& texture = HalfOpaqueTexture();
    Sprite& sprite = NewSprite(&texture, nullptr);
    ASSERT_TRUE(sprite.GetPhysicsShape().empty());
    SpritePaths generated;
    // Uses the same detail arguments as the calls below, or the two outlines could not be
    // compared. The opaque 32 texels at 100 per unit end at 0.32, just under the limit checked.
    sprite.GenerateOutline(200.0f, true, generated, 0, 0.25f);
    ASSERT_FALSE(generated.empty());
    // Only the opaque left half, in units.
    for (const Vector2f& p : generated[0])
        EXPECT_LE(p.x, 0.33f);
    for (const Vector2f offset : {Vector2f(0, 0), Vector2f(1, 2)})
    {
        Polygon2D polygon;
        polygon.SetFromSpritePhysicsShape(sprite, offset, 200.0f, true, 0.25f);
        ExpectMoved(generated, polygon, offset);
    }
    // Nothing to trace: the list is left empty.
    Sprite& blank = NewSprite(nullptr, nullptr);
    Polygon2D polygon;
    polygon.SetPathCount(2, &kTriangle);
    polygon.SetFromSpritePhysicsShape(blank, Vector2f(0, 0), 200.0f, true, 0.25f);
    EXPECT_EQ(0u, polygon.GetPathCount());
    DeleteObject(&blank);
    // The sprite goes before the texture it was built from.
    DeleteObject(&sprite);
    DeleteObject(&texture);
    ResetGraphicsCaps();
}
} // namespace
