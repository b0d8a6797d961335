#include "VuruzEngine/CoreModule/DrivenRectTracker.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void DrivenRectTracker_Add(VuruzEngine_DrivenRectTracker*, ScriptingObject*, ScriptingObject*, int32_t)
{
}

void DrivenRectTracker_Clear(VuruzEngine_DrivenRectTracker*)
{
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_DrivenRectTracker, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "DrivenRectTracker",
                       kTypeAttrPublic)
    VO2ROD_METHOD("Add", DrivenRectTracker_Add, "System.Void",
                  "VuruzEngine.Object,VuruzEngine.RectTransform,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Clear", DrivenRectTracker_Clear, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
