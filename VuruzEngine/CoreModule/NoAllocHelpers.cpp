/*
 * Passes a list to one engine call that returns its item array, and registers that call on a class
 * marked abstract and sealed, which is how .NET metadata encodes a static class.
 */
#include "VuruzEngine/CoreModule/NoAllocHelpers.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

ScriptingArray* NoAllocHelpers_ExtractArrayFromList(ScriptingObject* list)
{
    return Binding::NoAllocHelpers_ExtractArrayFromList::Call(list);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_NoAllocHelpers, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "NoAllocHelpers",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("ExtractArrayFromList", NoAllocHelpers_ExtractArrayFromList, "System.Array", "System.Object",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
