#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/UIModule/Canvas.h"

// VuruzEngine.RectTransformUtility: hit tests of screen points against widgets, their conversion into
// widget coordinates, and mirroring of layouts. A null or destroyed camera means screen space.
struct VuruzEngine_RectTransformUtility
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RectTransformUtility);

VuruzEngine_Vector2 RectTransformUtility_PixelAdjustPoint(VuruzEngine_Vector2 point,
                                                          VuruzEngine_Transform* elementTransform,
                                                          VuruzEngine_Canvas* canvas);
VuruzEngine_Rect RectTransformUtility_PixelAdjustRect(VuruzEngine_RectTransform* rectTransform,
                                                      VuruzEngine_Canvas* canvas);
bool RectTransformUtility_PointInRectangle(VuruzEngine_Vector2 screenPoint, VuruzEngine_RectTransform* rect,
                                           VuruzEngine_Camera* camera);
bool RectTransformUtility_RectangleContainsScreenPoint(VuruzEngine_RectTransform* rect, VuruzEngine_Vector2 screenPoint,
                                                       VuruzEngine_Camera* camera);
// Without a camera: from (x, y, -100) along +z.
VuruzEngine_Ray RectTransformUtility_ScreenPointToRay(VuruzEngine_Camera* camera, VuruzEngine_Vector2 screenPos);
// False, with (0, 0, 0), when the ray misses the rect's plane; a null rect raises NullReferenceException.
bool RectTransformUtility_ScreenPointToWorldPointInRectangle(VuruzEngine_RectTransform* rect,
                                                             VuruzEngine_Vector2 screenPoint,
                                                             VuruzEngine_Camera* camera,
                                                             VuruzEngine_Vector3& worldPoint);
bool RectTransformUtility_ScreenPointToLocalPointInRectangle(VuruzEngine_RectTransform* rect,
                                                             VuruzEngine_Vector2 screenPoint,
                                                             VuruzEngine_Camera* camera,
                                                             VuruzEngine_Vector2& localPoint);
VuruzEngine_Vector2 RectTransformUtility_WorldToScreenPoint(VuruzEngine_Camera* camera, VuruzEngine_Vector3 worldPoint);
// Axis 0 is x, 1 is y; any other raises IndexOutOfRangeException. Children are mirrored first, and
// always with their positioning.
void RectTransformUtility_FlipLayoutOnAxis(VuruzEngine_RectTransform* rect, int32_t axis, bool keepPositioning,
                                           bool recursive);
void RectTransformUtility_FlipLayoutAxes(VuruzEngine_RectTransform* rect, bool keepPositioning, bool recursive);
VuruzEngine_Vector2 RectTransformUtility_GetTransposed(VuruzEngine_Vector2 input);
