#include "VuruzEngine/CoreModule/Vector3Int.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_Vector3Int) == 12, "three integers, as the native vector");
static_assert(offsetof(VuruzEngine_Vector3Int, z) == 8, "x, y, z in order");

void Vector3Int_ctor(VuruzEngine_Vector3Int* self, int32_t x, int32_t y, int32_t z)
{
    self->x = x;
    self->y = y;
    self->z = z;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Vector3Int, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Vector3Int",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(x, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(y, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(z, "System.Int32", kFieldAttrPrivate);
VO2ROD_CLASS_END()
