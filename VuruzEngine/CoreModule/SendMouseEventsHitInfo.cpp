#include "VuruzEngine/CoreModule/SendMouseEventsHitInfo.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/SendMouseEvents.h"

namespace
{
const int32_t kDontRequireReceiver = 1;

VuruzEngine_Object* AsObject(void* object)
{
    return static_cast<VuruzEngine_Object*>(object);
}
} // namespace

bool HitInfo_IsPresent(const VuruzEngine_SendMouseEvents_HitInfo& hit)
{
    return !EngineObject_CompareBaseObjects(AsObject(hit.target), nullptr) &&
           !EngineObject_CompareBaseObjects(AsObject(hit.camera), nullptr);
}

bool HitInfo_Compare(const VuruzEngine_SendMouseEvents_HitInfo& lhs, const VuruzEngine_SendMouseEvents_HitInfo& rhs)
{
    return EngineObject_CompareBaseObjects(AsObject(lhs.target), AsObject(rhs.target)) &&
           EngineObject_CompareBaseObjects(AsObject(lhs.camera), AsObject(rhs.camera));
}

void HitInfo_SendMessage(VuruzEngine_SendMouseEvents_HitInfo* self, ScriptingString* name)
{
    if (self->target == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    Binding::GameObject_SendMessage::Call(reinterpret_cast<ScriptingObject*>(self->target), name, nullptr,
                                          kDontRequireReceiver);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SendMouseEvents_HitInfo, VUZ_CORE_MODULE_IMAGE, "", "HitInfo",
                       kTypeAttrNestedPrivate | kTypeAttrSequentialLayout)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_SendMouseEvents));
    VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(camera, "VuruzEngine.Camera", kFieldAttrPublic);
    VO2ROD_METHOD("SendMessage", HitInfo_SendMessage, "System.Void", "System.String", kMethodAttrPublic);
VO2ROD_CLASS_END()
