/*
 * Tests screen points against UI rectangles and moves points or rectangles onto a canvas's pixel
 * grid. The hit test builds the rectangle's world corners, then either casts a camera ray at two
 * triangles or measures flat distance to the quad. For snapping, PreparePixelSnap decides whether
 * it applies and fills a PixelSnap, whose Snap goes from element space to canvas space, rounds
 * there and comes back. Nothing is kept between calls.
 */
#include "Runtime/UI/RectTransformUtil.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RaySegmentIntersection.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
// A near-zero divisor maps to the origin, as the point then has no place on the plane.
Vector3f TransformWithDivide(const Matrix4x4f& m, const Vector3f& p)
{
    // The matrix is stored by columns, so the bottom row that gives w is at elements 3, 7, 11 and
    // 15.
    const float* d = m.m_Data;
    const float w = d[3] * p.x + d[7] * p.y + d[11] * p.z + d[15];
    if (std::fabs(w) <= 1e-7f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f((d[0] * p.x + d[4] * p.y + d[8] * p.z + d[12]) / w,
                    (d[1] * p.x + d[5] * p.y + d[9] * p.z + d[13]) / w,
                    (d[2] * p.x + d[6] * p.y + d[10] * p.z + d[14]) / w);
}

// Valid only after PreparePixelSnap returns true. That call ensures a non-zero scale, which Snap
// divides by.
struct PixelSnap
{
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    float scale;
    Vector2f origin;

    Vector3f Snap(const Vector3f& p) const
    {
        Vector3f c = TransformWithDivide(toCanvas, p);
        // Rounds to the nearest step of 1/scale counted from origin, with halves going up on
        // either side of zero. With scale 2, origin.x -50 and c.x 10.3, the offset 60.3 becomes
        // 120.6, then 121, then 60.5, giving 10.5. Canvas-space z is not rounded.
        c.x = origin.x + std::floor(scale * (c.x - origin.x) + 0.5f) / scale;
        c.y = origin.y + std::floor(scale * (c.y - origin.y) + 0.5f) / scale;
        return TransformWithDivide(fromCanvas, c);
    }
};

// False when the element should be left where it is.
bool PreparePixelSnap(Transform* element, Canvas* canvas, PixelSnap& snap)
{
    if (element == nullptr || canvas == nullptr || canvas->GetRenderMode() == Canvas::kWorldSpace)
        return false;
    const float scale = canvas->GetScaleFactor();
    if (scale == 0.0f || !canvas->GetPixelPerfect())
        return false;
    // The reference is the outermost canvas that is still pixel perfect, walking up.
    Canvas* reference = canvas;
    // The walk ends at the first parent that is not pixel perfect, so a pixel-perfect canvas above
    // that one is not reached.
    for (Canvas* c = canvas->GetParentCanvas(); c != nullptr && c->GetPixelPerfect(); c = c->GetParentCanvas())
        reference = c;
    GameObject* gameObject = reference->GetGameObjectPtr();
    RectTransform* rect = gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
    if (rect == nullptr)
        return false;
    snap.toCanvas = rect->GetWorldToLocalMatrix();
    // Makes toCanvas run from element space through world space to the reference canvas's space.
    // This must come before the inversion, since fromCanvas has to undo the whole product.
    MultiplyMatrices4x4(snap.toCanvas, element->GetLocalToWorldMatrix());
    InvertMatrix4x4Full(snap.toCanvas, snap.fromCanvas);
    snap.scale = scale;
    const RectTransform::Rect r = rect->GetRect();
    // Anchors the grid at the rectangle's minimum corner instead of the canvas's local zero, which
    // moves with the pivot.
    snap.origin = Vector2f(r.x, r.y);
    return true;
}
} // namespace

float DistancePointToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = b - a;
    const float lengthSq = SqrMagnitude(d);
    if (lengthSq != 0.0f)
    {
        // t is the projection of p along the segment, 0 at a and 1 at b. For a = (0,0,0), b =
        // (4,0,0) and p = (6,0,0), t is 24/16 = 1.5, so the distance is taken to b and is 2. A
        // negative t, like a zero-length segment, falls through to the distance from a.
        const float t = Dot(p - a, d) / lengthSq;
        if (t >= 0.0f)
            return t > 1.0f ? Magnitude(p - b) : Magnitude(p - (a + d * t));
    }
    return Magnitude(p - a);
}

// Works in x and y only, ignoring z. The corners must run in order around the outline, as
// neighbours are joined into edges.
float DistanceToQuad(const Vector3f corners[4], const Vector3f& point)
{
    bool inside = false;
    for (int k = 0, j = 3; k < 4; j = k++)
    {
        const Vector3f& a = corners[k];
        const Vector3f& b = corners[j];
        // Counts edges crossed to the right of the point; an odd count means inside. The first
        // test skips horizontal edges, so the division never meets b.y equal to a.y, and its
        // strict comparison keeps a shared corner from being counted twice.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    const Vector3f p(point.x, point.y, 0.0f);
    float best = INFINITY;
    for (int k = 0; k < 4; ++k)
    {
        const Vector3f a(corners[k].x, corners[k].y, 0.0f);
        const Vector3f b(corners[(k + 1) % 4].x, corners[(k + 1) % 4].y, 0.0f);
        best = std::min(best, DistancePointToSegment(p, a, b));
    }
    return best;
}

namespace RectTransformUtility
{
bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rect, Camera* camera)
{
    if (rect == nullptr)
        return false;
    const RectTransform::Rect r = rect->GetRect();
    const Matrix4x4f toWorld = rect->GetLocalToWorldMatrix();
    // The order goes round the outline, as DistanceToQuad needs, and lets the two triangles below
    // share the diagonal from corner 0 to corner 2.
    Vector3f corners[4] = {Vector3f(r.x, r.y, 0.0f), Vector3f(r.x, r.y + r.height, 0.0f),
                           Vector3f(r.x + r.width, r.y + r.height, 0.0f), Vector3f(r.x + r.width, r.y, 0.0f)};
    for (Vector3f& corner : corners)
        corner = toWorld.MultiplyPoint3(corner);
    if (camera != nullptr)
    {
        Vector3f origin, direction;
        camera->ScreenPointToRay(screenPoint, origin, direction);
        return IntersectRayTriangle(origin, direction, corners[0], corners[1], corners[2]) ||
               IntersectRayTriangle(origin, direction, corners[0], corners[2], corners[3]);
    }
    // With no camera, world x and y are compared directly with screen coordinates. Exact equality
    // works because DistanceToQuad returns a literal zero for inside points.
    return DistanceToQuad(corners, Vector3f(screenPoint.x, screenPoint.y, 0.0f)) == 0.0f;
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas)
{
    PixelSnap snap;
    if (!PreparePixelSnap(element, canvas, snap))
        return point;
    const Vector3f snapped = snap.Snap(Vector3f(point.x, point.y, 0.0f));
    return Vector2f(snapped.x, snapped.y);
}

RectTransform::Rect PixelAdjustRect(RectTransform* rect, Canvas* canvas)
{
    if (rect == nullptr)
        return RectTransform::Rect{0.0f, 0.0f, 0.0f, 0.0f};
    const RectTransform::Rect r = rect->GetRect();
    PixelSnap snap;
    if (!PreparePixelSnap(rect, canvas, snap))
        return r;
    // Each edge is snapped through its midpoint and gives one coordinate, so the size can change.
    // With scale 1, origin 0 and an element aligned to the canvas, x 0.4 and width 10.2 give edges
    // 0.4 and 10.6, which snap to 0 and 11, for a width of 11.
    const Vector3f left = snap.Snap(Vector3f(r.x, r.y + r.height * 0.5f, 0.0f));
    const Vector3f bottom = snap.Snap(Vector3f(r.x + r.width * 0.5f, r.y, 0.0f));
    const Vector3f right = snap.Snap(Vector3f(r.x + r.width, r.y + r.height * 0.5f, 0.0f));
    const Vector3f top = snap.Snap(Vector3f(r.x + r.width * 0.5f, r.y + r.height, 0.0f));
    return RectTransform::Rect{left.x, bottom.y, right.x - left.x, top.y - bottom.y};
}
} // namespace RectTransformUtility
} // namespace UI
