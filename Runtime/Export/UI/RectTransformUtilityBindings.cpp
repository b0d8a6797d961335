/*
 * Passes the managed rect-transform helpers to UI::RectTransformUtility, reading and writing
 * points and rectangles through untyped addresses supplied by the caller. Missing objects travel
 * on as null pointers, so the native functions decide what a missing element, canvas or camera
 * means.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransformUtil.h"

// The rect-transform utility's statics: every object argument may be null or destroyed.

void InternalCalls::RectTransformUtility_PixelAdjustPoint_Injected(void* point, ScriptingObjectPtr element,
                                                                   ScriptingObjectPtr canvas, void* result)
{
    // The result is held in a local and stored last, so the point and result addresses may be the
    // same. The element may be any Transform, whereas the rectangle calls below ask for a
    // RectTransform.
    const Vector2f adjusted = UI::RectTransformUtility::PixelAdjustPoint(
        *static_cast<const Vector2f*>(point), GetOptionalEngineObject<Transform>(element),
        GetOptionalEngineObject<UI::Canvas>(canvas));
    *static_cast<Vector2f*>(result) = adjusted;
}

void InternalCalls::RectTransformUtility_PixelAdjustRect_Injected(ScriptingObjectPtr rect, ScriptingObjectPtr canvas,
                                                                  void* result)
{
    // The result address must have room for a whole RectTransform::Rect.
    const RectTransform::Rect adjusted = UI::RectTransformUtility::PixelAdjustRect(
        GetOptionalEngineObject<RectTransform>(rect), GetOptionalEngineObject<UI::Canvas>(canvas));
    *static_cast<RectTransform::Rect*>(result) = adjusted;
}

ScriptingBool InternalCalls::RectTransformUtility_PointInRectangle_Injected(void* screenPoint, ScriptingObjectPtr rect,
                                                                            ScriptingObjectPtr camera)
{
    return UI::RectTransformUtility::PointInRectangle(*static_cast<const Vector2f*>(screenPoint),
                                                      GetOptionalEngineObject<RectTransform>(rect),
                                                      GetOptionalEngineObject<Camera>(camera))
               ? 1
               : 0;
}
