/*
 * Registers an integer rectangle with the managed runtime and gives it a constructor that stores
 * its four arguments unchecked, so a negative size is kept.
 */
#include "VuruzEngine/CoreModule/RectInt.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_RectInt) == 16, "four integers, as the native rectangle");
// Together with the size of 16, this shows that the four-byte fields are packed without gaps.
static_assert(offsetof(VuruzEngine_RectInt, height) == 12, "x, y, width, height in order");

void RectInt_ctor(VuruzEngine_RectInt* self, int32_t x, int32_t y, int32_t width, int32_t height)
{
    self->x = x;
    self->y = y;
    self->width = width;
    self->height = height;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_RectInt, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RectInt",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(y, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(width, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(height, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
