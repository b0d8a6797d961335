#pragma once
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Transform/RectTransform.h"

class Camera;
class Transform;

namespace UI
{
class Canvas;

// The geometry behind the managed rect-transform utility: hit tests of screen points and the
// snapping of points and rectangles to whole pixels of a screen-space canvas.
namespace RectTransformUtility
{
bool PointInRectangle(const Vector2f& screenPoint, RectTransform* rect, Camera* camera);
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* element, Canvas* canvas);
RectTransform::Rect PixelAdjustRect(RectTransform* rect, Canvas* canvas);
} // namespace RectTransformUtility

float DistancePointToSegment(const Vector3f& point, const Vector3f& a, const Vector3f& b);
// 0 inside the quad (x and y only), else the distance to its nearest edge.
float DistanceToQuad(const Vector3f corners[4], const Vector3f& point);
} // namespace UI
