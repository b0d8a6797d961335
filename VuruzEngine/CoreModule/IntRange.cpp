/*
 * Builds an integer range from a start and a length, computes its end, and registers the two-field
 * value type.
 */
#include "VuruzEngine/CoreModule/IntRange.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(IntRange) == 8, "start then length");

void IntRange_ctor(IntRange* self, int32_t start, int32_t length)
{
    self->start = start;
    self->length = length;
}

// The end is one past the last integer: start 5 and length 3 cover 5 to 7 and give 8.
int32_t IntRange_get_end(IntRange* self)
{
    // Added unsigned: managed integer addition wraps instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(self->start) + static_cast<uint32_t>(self->length));
}

VO2ROD_VALUETYPE_BEGIN(IntRange, VUZ_CORE_MODULE_IMAGE, "", "IntRange", kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(start, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(length, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
