#include "VuruzEngine/CoreModule/SortingLayer.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

int32_t SortingLayer_GetLayerValueFromID(int32_t id)
{
    return Binding::SortingLayer_GetLayerValueFromID::Call(id);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SortingLayer, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SortingLayer",
                       kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_Id, "System.Int32", kFieldAttrPrivate);
    VO2ROD_METHOD("GetLayerValueFromID", SortingLayer_GetLayerValueFromID, "System.Int32", "System.Int32",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
