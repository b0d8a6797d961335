#include "VuruzEngine/CoreModule/BoundsInt.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_BoundsInt) == 24, "position then size, six integers");
static_assert(offsetof(VuruzEngine_BoundsInt, m_Size) == 12, "position, size in order");

void BoundsInt_ctor(VuruzEngine_BoundsInt* self, VuruzEngine_Vector3Int position, VuruzEngine_Vector3Int size)
{
    self->m_Position = position;
    self->m_Size = size;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_BoundsInt, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "BoundsInt",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Position, "VuruzEngine.Vector3Int", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Size, "VuruzEngine.Vector3Int", kFieldAttrPrivate);
VO2ROD_CLASS_END()
