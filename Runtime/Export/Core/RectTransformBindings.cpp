#include <cstring>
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

// The managed RectEdge's values.
enum Edge : int32_t
{
    kEdgeLeft = 0,
    kEdgeRight = 1,
    kEdgeTop = 2,
    kEdgeBottom = 3,
};

bool SameBits(float current, float value)
{
    return std::memcmp(&current, &value, sizeof value) == 0;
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

// A layout pass places every child again and again at the same spot: a value that is already there
// bit for bit is not sent, so its setter neither compares nor pulls. Each step after a setter finds
// the receiver again, since the setter's messages may destroy it; reads alone send nothing.
void InternalCalls::RectTransform_PlaceAtParentEdge(ScriptingObjectPtr self, int32_t edge, float inset, float size)
{
    const int axis = (edge == kEdgeTop || edge == kEdgeBottom) ? 1 : 0;
    const bool far = edge == kEdgeRight || edge == kEdgeTop;
    const float anchor = far ? 1.0f : 0.0f;

    RectTransform* rect = &Self(self);
    if (!SameBits(rect->GetAnchorMin()[axis], anchor))
    {
        Vector2f anchorMin = rect->GetAnchorMin();
        anchorMin[axis] = anchor;
        rect->SetAnchorMin(anchorMin);
        rect = &Self(self);
    }
    if (!SameBits(rect->GetAnchorMax()[axis], anchor))
    {
        Vector2f anchorMax = rect->GetAnchorMax();
        anchorMax[axis] = anchor;
        rect->SetAnchorMax(anchorMax);
        rect = &Self(self);
    }
    if (!SameBits(rect->GetSizeDelta()[axis], size))
    {
        Vector2f sizeDelta = rect->GetSizeDelta();
        sizeDelta[axis] = size;
        rect->SetSizeDelta(sizeDelta);
        rect = &Self(self);
    }
    // The read takes in pending moves, whose messages may destroy the receiver too.
    Vector2f anchored = rect->GetAnchoredPosition();
    rect = &Self(self);
    const float pivot = rect->GetPivot()[axis];
    const float position = far ? -inset - (1.0f - pivot) * size : inset + pivot * size;
    if (!SameBits(anchored[axis], position))
    {
        anchored[axis] = position;
        rect->SetAnchoredPosition(anchored);
    }
}
