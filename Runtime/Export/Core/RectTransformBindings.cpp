#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Transform/RectTransform.h"

// The layout fields travel as two floats, the rectangle as four. The stored anchors, size delta and
// pivot are read as they are; the rectangle and the anchored position first take in pending
// transform changes, and every setter does too before it compares.

namespace
{
RectTransform& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<RectTransform>(self);
}

const Vector2f& Vector2Argument(const void* address)
{
    return *static_cast<const Vector2f*>(address);
}

void WriteVector2(void* result, const Vector2f& value)
{
    *static_cast<Vector2f*>(result) = value;
}
} // namespace

void InternalCalls::RectTransform_get_rect_Injected(ScriptingObjectPtr self, void* result)
{
    const RectTransform::Rect rect = Self(self).GetRect();
    float* out = static_cast<float*>(result);
    out[0] = rect.x;
    out[1] = rect.y;
    out[2] = rect.width;
    out[3] = rect.height;
}

void InternalCalls::RectTransform_get_anchorMin_Injected(ScriptingObjectPtr self, void* result)
{
    WriteVector2(result, Self(self).GetAnchorMin());
}

void InternalCalls::RectTransform_set_anchorMin_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetAnchorMin(Vector2Argument(value));
}

void InternalCalls::RectTransform_get_anchorMax_Injected(ScriptingObjectPtr self, void* result)
{
    WriteVector2(result, Self(self).GetAnchorMax());
}

void InternalCalls::RectTransform_set_anchorMax_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetAnchorMax(Vector2Argument(value));
}

void InternalCalls::RectTransform_get_anchoredPosition_Injected(ScriptingObjectPtr self, void* result)
{
    WriteVector2(result, Self(self).GetAnchoredPosition());
}

void InternalCalls::RectTransform_set_anchoredPosition_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetAnchoredPosition(Vector2Argument(value));
}

void InternalCalls::RectTransform_get_sizeDelta_Injected(ScriptingObjectPtr self, void* result)
{
    WriteVector2(result, Self(self).GetSizeDelta());
}

void InternalCalls::RectTransform_set_sizeDelta_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetSizeDelta(Vector2Argument(value));
}

void InternalCalls::RectTransform_get_pivot_Injected(ScriptingObjectPtr self, void* result)
{
    WriteVector2(result, Self(self).GetPivot());
}

void InternalCalls::RectTransform_set_pivot_Injected(ScriptingObjectPtr self, void* value)
{
    Self(self).SetPivot(Vector2Argument(value));
}
