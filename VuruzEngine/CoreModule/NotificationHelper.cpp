/*
 * Forwards the release of local and remote notifications to two separate engine calls, and
 * registers both as static methods of a class that cannot be instantiated.
 */
#include "VuruzEngine/CoreModule/NotificationHelper.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// The handle arrives by value, so the caller's own copy still holds the old number after the
// release.
void NotificationHelper_DestroyLocal(intptr_t notification)
{
    Binding::iOS_NotificationHelper_DestroyLocal::Call(notification);
}

void NotificationHelper_DestroyRemote(intptr_t notification)
{
    Binding::iOS_NotificationHelper_DestroyRemote::Call(notification);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_iOS_NotificationHelper, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.iOS", "NotificationHelper",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("DestroyLocal", NotificationHelper_DestroyLocal, "System.Void", "System.IntPtr",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("DestroyRemote", NotificationHelper_DestroyRemote, "System.Void", "System.IntPtr",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
