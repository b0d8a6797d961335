/*
 * Registers the culling event record with the runtime as a value type and pins its size.
 */
#include "VuruzEngine/CoreModule/CullingGroupEvent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// The fields take 4 + 1 + 1 = 6 bytes, padded to 8 by the int32_t alignment;
// CullingGroup_SendEvents steps by this size.
static_assert(sizeof(VuruzEngine_CullingGroupEvent) == 8, "the engine writes 8-byte records");

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_CullingGroupEvent, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "CullingGroupEvent",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_PrevState, "System.Byte", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ThisState, "System.Byte", kFieldAttrPrivate);
VO2ROD_CLASS_END()
