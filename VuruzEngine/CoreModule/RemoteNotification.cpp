#include "VuruzEngine/CoreModule/RemoteNotification.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/NotificationHelper.h"

static_assert(offsetof(VuruzEngine_iOS_RemoteNotification, notificationWrapper) == sizeof(ScriptingObject),
              "the notification's address is the first field");

void RemoteNotification_Finalize(VuruzEngine_iOS_RemoteNotification* self)
{
    // System.Object's finaliser, the base, does nothing, so nothing is left to run when this throws.
    NotificationHelper_DestroyRemote(self->notificationWrapper);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_iOS_RemoteNotification, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.iOS", "RemoteNotification",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(notificationWrapper, "System.IntPtr", kFieldAttrPrivate);
    // The collector runs the finaliser by name.
    VO2ROD_METHOD("Finalize", RemoteNotification_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
VO2ROD_CLASS_END()
