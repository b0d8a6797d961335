#include "VuruzEngine/CoreModule/Vector2Int.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_Vector2Int) == 8, "two integers, as the native vector");
static_assert(offsetof(VuruzEngine_Vector2Int, y) == 4, "x, y in order");

void Vector2Int_ctor(VuruzEngine_Vector2Int* self, int32_t x, int32_t y)
{
    self->x = x;
    self->y = y;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Vector2Int, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Vector2Int",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(y, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
