/*
 * Checks pixel snapping of points and rectangles, hit testing without a camera, and the distance
 * from a point to a quad or segment. The canvas tests use the shared fixture directly for its 1024
 * x 768 screen, while the distance test is plain arithmetic.
 */
#include <gtest/gtest.h>
#include "Runtime/UI/RectTransformUtil.h"
#include "Tests/Runtime/UI/CanvasTestFixture.h"

TEST_F(CanvasTest, PixelPerfectOverlaySnapsPointsToHalfUnitsAtScaleTwo)
{
    UI::Canvas& canvas = NewCanvas("root", UI::Canvas::kScreenSpaceOverlay);
    // At scale 2 one canvas unit covers two pixels, so whole pixels lie half a unit apart.
    canvas.SetScaleFactor(2.0f);
    canvas.SetPixelPerfect(true);
    Transform* element = &RectOf(canvas.GetGameObject());
    struct Case
    {
        float x, snapped;
    };
    // Each value is scaled, rounded to the nearest pixel and scaled back: 10.3 becomes 20.6, then
    // 21, then 10.5; 10.2 becomes 20.4, then 20, then 10; -3.76 becomes -7.52, then -8, then -4.
    for (const Case& c : {Case{10.3f, 10.5f}, Case{10.2f, 10.0f}, Case{-3.76f, -4.0f}})
    {
        const Vector2f p = UI::RectTransformUtility::PixelAdjustPoint(Vector2f(c.x, 7.0f), element, &canvas);
        EXPECT_FLOAT_EQ(c.snapped, p.x) << c.x;
        EXPECT_FLOAT_EQ(7.0f, p.y) << c.x;
    }

    // A rectangle on whole pixels keeps its place and size; one off them lands on them.
    GameObject& child = NewUIObject("child", &canvas.GetGameObject());
    RectTransform& rect = RectOf(child);
    // Centred on the canvas, the rectangle runs from -10 to 10 in x, which is -20 to 20 in pixels
    // and needs no change.
    rect.SetSizeDelta(Vector2f(20.0f, 10.0f));
    child.SetActive(true);
    const RectTransform::Rect same = UI::RectTransformUtility::PixelAdjustRect(&rect, &canvas);
    EXPECT_FLOAT_EQ(-10.0f, same.x);
    EXPECT_FLOAT_EQ(20.0f, same.width);
    // The edges move to -9.7 and 10.3, or -19.4 and 20.6 in pixels. They round to -19 and 21,
    // which is -9.5 and 10.5 in units, so the width is still 20.
    rect.SetAnchoredPosition(Vector2f(0.3f, 0.0f));
    const RectTransform::Rect moved = UI::RectTransformUtility::PixelAdjustRect(&rect, &canvas);
    // The left edge lands on canvas x -9.5, which is -9.8 in the element's own space.
    EXPECT_NEAR(-9.8f, moved.x, 1e-4f);
    EXPECT_NEAR(20.0f, moved.width, 1e-4f);
}

TEST_F(CanvasTest, WorldSpaceAndNonPixelPerfectCanvasesLeavePointsAlone)
{
    UI::Canvas& world = NewCanvas("world", UI::Canvas::kWorldSpace);
    world.SetPixelPerfect(true);
    UI::Canvas& plain = NewCanvas("plain", UI::Canvas::kScreenSpaceOverlay);
    // Each canvas lacks one of the two conditions: the first is pixel perfect but in world space,
    // the second is an overlay that was never made pixel perfect.
    for (UI::Canvas* canvas : {&world, &plain})
    {
        const Vector2f p = UI::RectTransformUtility::PixelAdjustPoint(Vector2f(10.3f, 0.7f),
                                                                      &RectOf(canvas->GetGameObject()), canvas);
        EXPECT_EQ(Vector2f(10.3f, 0.7f), p);
    }
    // A null element is accepted, and the point comes back as it was.
    EXPECT_EQ(Vector2f(1.25f, 2.0f), UI::RectTransformUtility::PixelAdjustPoint(Vector2f(1.25f, 2.0f), nullptr, &plain));
}

TEST_F(CanvasTest, PointInRectangleWithoutCameraUsesTheScreenPlane)
{
    UI::Canvas& canvas = NewCanvas("root", UI::Canvas::kScreenSpaceOverlay);
    GameObject& child = NewUIObject("button", &canvas.GetGameObject());
    RectTransform& rect = RectOf(child);
    rect.SetSizeDelta(Vector2f(100.0f, 50.0f));
    child.SetActive(true);
    // The canvas centre is the screen centre (512, 384).
    EXPECT_TRUE(UI::RectTransformUtility::PointInRectangle(Vector2f(512.0f, 384.0f), &rect, nullptr));
    // The rectangle covers 462 to 562 in x and 359 to 409 in y, so this point is inside and x =
    // 600 is not.
    EXPECT_TRUE(UI::RectTransformUtility::PointInRectangle(Vector2f(470.0f, 370.0f), &rect, nullptr));
    EXPECT_FALSE(UI::RectTransformUtility::PointInRectangle(Vector2f(600.0f, 384.0f), &rect, nullptr));
    // The same point that hit above misses when there is no rectangle.
    EXPECT_FALSE(UI::RectTransformUtility::PointInRectangle(Vector2f(512.0f, 384.0f), nullptr, nullptr));
}

TEST(DistanceToQuad, InsideIsZeroOutsideIsTheNearestEdge)
{
    // The quad lies at z = 5 and the points at z = 0, so the expected distances hold only if depth
    // is ignored.
    const Vector3f corners[4] = {{0, 0, 5}, {0, 10, 5}, {10, 10, 5}, {10, 0, 5}};
    EXPECT_EQ(0.0f, UI::DistanceToQuad(corners, Vector3f(5, 5, 0)));
    EXPECT_FLOAT_EQ(3.0f, UI::DistanceToQuad(corners, Vector3f(13, 5, 0)));
    // Past the corner (10, 10) by 3 and 4, so the nearest spot is the corner itself, at distance
    // 5.
    EXPECT_FLOAT_EQ(5.0f, UI::DistanceToQuad(corners, Vector3f(13, 14, 0)));
    // Both ends coincide, so the segment counts as a single point, again 3 and 4 away.
    EXPECT_FLOAT_EQ(5.0f, UI::DistancePointToSegment(Vector3f(-3, 4, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
}
