/*
 * Lets managed code create, edit and free a native RectOffset and shrink a rectangle by it.
 * InternalCreate returns the object's address as an integer, and the other calls, apart from
 * InternalDestroy, find it again from the managed receiver through Self. The object lives until
 * that address is given to InternalDestroy.
 */
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Scripting/BindingArguments.h"

namespace
{
// VuruzEngine.Rect as it crosses the call.
struct ScriptingRect
{
    // Field order and types are the layout itself, since the managed struct's bytes are read and
    // written through this type; a change here needs the same change on the managed side.
    float x;
    float y;
    float width;
    float height;
};

RectOffset& Self(ScriptingObjectPtr self)
{
    return GetRequiredNativePointer<RectOffset>(self);
}
} // namespace

intptr_t InternalCalls::RectOffset_InternalCreate()
{
    // The caller owns the result. It must be freed by InternalDestroy, which deletes under the
    // same kMemDefault label.
    return reinterpret_cast<intptr_t>(VZ_NEW_ALIGNED(RectOffset, kMemDefault, alignof(int32_t))());
}

void InternalCalls::RectOffset_InternalDestroy(intptr_t offset)
{
    VZ_DELETE(reinterpret_cast<RectOffset*>(offset), kMemDefault);
}

int32_t InternalCalls::RectOffset_get_left(ScriptingObjectPtr self)
{
    return Self(self).left;
}

void InternalCalls::RectOffset_set_left(ScriptingObjectPtr self, int32_t value)
{
    Self(self).left = value;
}

int32_t InternalCalls::RectOffset_get_right(ScriptingObjectPtr self)
{
    return Self(self).right;
}

void InternalCalls::RectOffset_set_right(ScriptingObjectPtr self, int32_t value)
{
    Self(self).right = value;
}

int32_t InternalCalls::RectOffset_get_top(ScriptingObjectPtr self)
{
    return Self(self).top;
}

void InternalCalls::RectOffset_set_top(ScriptingObjectPtr self, int32_t value)
{
    Self(self).top = value;
}

int32_t InternalCalls::RectOffset_get_bottom(ScriptingObjectPtr self)
{
    return Self(self).bottom;
}

void InternalCalls::RectOffset_set_bottom(ScriptingObjectPtr self, int32_t value)
{
    Self(self).bottom = value;
}

int32_t InternalCalls::RectOffset_get_horizontal(ScriptingObjectPtr self)
{
    return Self(self).GetHorizontal();
}

int32_t InternalCalls::RectOffset_get_vertical(ScriptingObjectPtr self)
{
    return Self(self).GetVertical();
}

void InternalCalls::RectOffset_Remove_Injected(ScriptingObjectPtr self, void* rect, void* result)
{
    const RectOffset& offset = Self(self);
    // Copied whole before the result is written, so both addresses may be the same rectangle.
    const ScriptingRect in = *static_cast<const ScriptingRect*>(rect);
    const float left = static_cast<float>(offset.left);
    const float right = static_cast<float>(offset.right);
    const float top = static_cast<float>(offset.top);
    const float bottom = static_cast<float>(offset.bottom);
    // Differences of the moved edges: in floats this is not always width - left - right.
    ScriptingRect out;
    out.x = in.x + left;
    out.y = in.y + top;
    // With x 10, width 100, left 5 and right 15 this is 95 - 15 = 80. Nothing is clamped: offsets
    // wider than the rectangle give a negative size.
    out.width = (in.x + in.width - right) - (in.x + left);
    out.height = (in.y + in.height - bottom) - (in.y + top);
    *static_cast<ScriptingRect*>(result) = out;
}
