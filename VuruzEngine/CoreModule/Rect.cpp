/*
 * Implements the managed float rectangle. Only a corner and a size are stored; the maximum edges
 * and the centre are worked out on each read, and the edge setters turn an edge back into a size.
 * Sizes are never checked on the way in, so containment and overlap tests give useful answers for
 * negative sizes only after the corners have been put in order. Comparison comes in two forms, a
 * plain float one for the operators and one that goes with the hash for boxed use.
 */
#include "VuruzEngine/CoreModule/Rect.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ValueTypeComponents.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

static_assert(sizeof(VuruzEngine_Rect) == 16, "Rect is the engine's four floats");
static_assert(offsetof(VuruzEngine_Rect, width) == 8, "x, y, width, height in this order");

namespace
{
VuruzEngine_Vector2 MakeVector2(float x, float y)
{
    VuruzEngine_Vector2 vector;
    Vector2_ctor(&vector, x, y);
    return vector;
}

bool ContainsPoint(const VuruzEngine_Rect& rect, float px, float py)
{
    // Leaving out the maximum edges means a point on the border of two adjoining rectangles
    // belongs to just one: (0, 0, 10, 10) contains (0, 5) but not (10, 5). With a zero or negative
    // size no point can pass both tests of that axis.
    return px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height;
}

bool BoxedEquals(VuruzEngine_Rect* self, ScriptingObject* other)
{
    return Rect_Equals(self, other);
}
} // namespace

void Rect_ctor(VuruzEngine_Rect* self, float x, float y, float width, float height)
{
    self->x = x;
    self->y = y;
    self->width = width;
    self->height = height;
}

void Rect_ctor(VuruzEngine_Rect* self, VuruzEngine_Vector2 position, VuruzEngine_Vector2 size)
{
    Rect_ctor(self, position.x, position.y, size.x, size.y);
}

VuruzEngine_Rect Rect_get_zero()
{
    VuruzEngine_Rect rect;
    Rect_ctor(&rect, 0.0f, 0.0f, 0.0f, 0.0f);
    return rect;
}

VuruzEngine_Rect Rect_FromMinMax(float xmin, float ymin, float xmax, float ymax)
{
    VuruzEngine_Rect rect;
    // The arguments are not put in order: xmin 5 with xmax 2 is stored as x 5 and width -3.
    Rect_ctor(&rect, xmin, ymin, xmax - xmin, ymax - ymin);
    return rect;
}

float Rect_get_x(VuruzEngine_Rect* self) { return self->x; }
// Moves the whole rectangle, since the width stays; Rect_set_xMin moves the left edge alone.
void Rect_set_x(VuruzEngine_Rect* self, float value) { self->x = value; }
float Rect_get_y(VuruzEngine_Rect* self) { return self->y; }
void Rect_set_y(VuruzEngine_Rect* self, float value) { self->y = value; }
float Rect_get_width(VuruzEngine_Rect* self) { return self->width; }
void Rect_set_width(VuruzEngine_Rect* self, float value) { self->width = value; }
float Rect_get_height(VuruzEngine_Rect* self) { return self->height; }
void Rect_set_height(VuruzEngine_Rect* self, float value) { self->height = value; }

VuruzEngine_Vector2 Rect_get_position(VuruzEngine_Rect* self) { return MakeVector2(self->x, self->y); }
VuruzEngine_Vector2 Rect_get_min(VuruzEngine_Rect* self) { return MakeVector2(self->x, self->y); }
VuruzEngine_Vector2 Rect_get_size(VuruzEngine_Rect* self) { return MakeVector2(self->width, self->height); }

VuruzEngine_Vector2 Rect_get_center(VuruzEngine_Rect* self)
{
    return MakeVector2(self->x + self->width * 0.5f, self->y + self->height * 0.5f);
}

VuruzEngine_Vector2 Rect_get_max(VuruzEngine_Rect* self)
{
    return MakeVector2(self->x + self->width, self->y + self->height);
}

float Rect_get_xMin(VuruzEngine_Rect* self) { return self->x; }
float Rect_get_yMin(VuruzEngine_Rect* self) { return self->y; }
float Rect_get_xMax(VuruzEngine_Rect* self) { return self->x + self->width; }
float Rect_get_yMax(VuruzEngine_Rect* self) { return self->y + self->height; }

void Rect_set_xMin(VuruzEngine_Rect* self, float value)
{
    // Must run before x is overwritten, as it needs the old right edge. With x 2, width 8 and
    // value 5, the width becomes 10 - 5 = 5 and the edge stays at 10; a value of 12 would give a
    // width of -2.
    self->width = (self->width + self->x) - value;
    self->x = value;
}

void Rect_set_yMin(VuruzEngine_Rect* self, float value)
{
    // Same order as for xMin: the height is taken from the old y.
    self->height = (self->height + self->y) - value;
    self->y = value;
}

// With x 2, a value of 10 gives width 8; a value below x gives a negative width.
void Rect_set_xMax(VuruzEngine_Rect* self, float value) { self->width = value - self->x; }
void Rect_set_yMax(VuruzEngine_Rect* self, float value) { self->height = value - self->y; }

bool Rect_Contains(VuruzEngine_Rect* self, VuruzEngine_Vector2 point)
{
    return ContainsPoint(*self, point.x, point.y);
}

bool Rect_Contains(VuruzEngine_Rect* self, VuruzEngine_Vector3 point)
{
    return ContainsPoint(*self, point.x, point.y);
}

bool Rect_Overlaps(VuruzEngine_Rect* self, VuruzEngine_Rect other)
{
    // A zero-sized rectangle strictly inside still counts as overlapping. A negative size can hide
    // an overlap: x 10 with width -10 spans 0 to 10, yet another rectangle starting at 2 fails the
    // first test, 2 < 0.
    return other.x < self->x + self->width && other.x + other.width > self->x && other.y + other.height > self->y &&
           other.y < self->y + self->height;
}

bool Rect_Overlaps(VuruzEngine_Rect* self, VuruzEngine_Rect other, bool allowInverse)
{
    // Works on a copy so that ordering the corners never alters the caller's rectangle; other is
    // already a copy, being passed by value.
    VuruzEngine_Rect rect = *self;
    if (allowInverse)
    {
        rect = Rect_OrderCorners(rect);
        other = Rect_OrderCorners(other);
    }
    return Rect_Overlaps(&rect, other);
}

VuruzEngine_Rect Rect_OrderCorners(VuruzEngine_Rect rect)
{
    // True when the width is negative: x 10 with width -4 becomes x 6 with width 4. The corner has
    // to move before the sign is flipped, because it is computed from the negative width.
    if (rect.x > rect.x + rect.width)
    {
        rect.x = rect.x + rect.width;
        rect.width = -rect.width;
    }
    if (rect.y > rect.y + rect.height)
    {
        rect.y = rect.y + rect.height;
        rect.height = -rect.height;
    }
    return rect;
}

bool Rect_op_Equality(VuruzEngine_Rect a, VuruzEngine_Rect b)
{
    return a.x == b.x && a.width == b.width && a.y == b.y && a.height == b.height;
}

bool Rect_op_Inequality(VuruzEngine_Rect a, VuruzEngine_Rect b)
{
    // Spelled out with != so that a NaN in any component gives true, the exact opposite of ==.
    return a.x != b.x || a.width != b.width || a.y != b.y || a.height != b.height;
}

bool Rect_Equals(VuruzEngine_Rect* self, ScriptingObject* other)
{
    // Null and foreign classes are ruled out first, since the unboxed address is then read as a
    // Rect without further checks.
    if (other == nullptr || scripting_object_get_class(other) != VO2ROD_CLASS(VuruzEngine_Rect))
        return false;
    return Rect_Equals(self, *static_cast<VuruzEngine_Rect*>(scripting_object_unbox(other)));
}

bool Rect_Equals(VuruzEngine_Rect* self, VuruzEngine_Rect other)
{
    return SingleEquals(self->x, other.x) && SingleEquals(self->y, other.y) && SingleEquals(self->width, other.width) &&
           SingleEquals(self->height, other.height);
}

int32_t Rect_GetHashCode(VuruzEngine_Rect* self)
{
    // The width, not y, takes the second place in the mix. The order and the shifts decide the
    // hash, so changing either one changes the value for existing rectangles.
    return SingleHash(self->x) ^ HashShiftLeft(SingleHash(self->width), 2) ^ HashShiftRight(SingleHash(self->y), 2) ^
           HashShiftRight(SingleHash(self->height), 1);
}

ScriptingString* Rect_ToString(VuruzEngine_Rect* self)
{
    // The order follows the placeholders below. Two decimals are printed, so rectangles that
    // differ by less can give the same text.
    const float components[] = {self->x, self->y, self->width, self->height};
    return FormatHelper_Format(scripting_string_new("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})"),
                              BoxSingles(components, 4));
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Rect, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Rect",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(y, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(width, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(height, "System.Single", kFieldAttrPrivate);
    // Boxed rectangles (hash containers, composite formatting) reach these through the method table.
    VO2ROD_METHOD("Equals", BoxedEquals, "System.Boolean", "System.Object", kMethodAttrPublic | kMethodAttrVirtual);
    // Belongs with the Equals override above: hash containers need both to agree on which boxed
    // rectangles are the same.
    VO2ROD_METHOD("GetHashCode", Rect_GetHashCode, "System.Int32", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", Rect_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
