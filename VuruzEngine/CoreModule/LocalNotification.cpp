/*
 * Registers the managed notification class and supplies its reference date and its finaliser. The
 * class constructor works out the date's ticks and keeps them in a static field, which the getter
 * reads after making sure the class is initialised. The finaliser passes the wrapped address to
 * NotificationHelper.
 */
#include "VuruzEngine/CoreModule/LocalNotification.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/NotificationHelper.h"

// Stops the build if a field is ever placed between the object header and the address.
static_assert(offsetof(VuruzEngine_iOS_LocalNotification, notificationWrapper) == sizeof(ScriptingObject),
              "the notification's address is the first field");

namespace
{
void LocalNotification_cctor()
{
    System_DateTime referenceDate;
    // With .NET ticks of 100 ns counted from year 1, this is 730485 days * 864000000000 =
    // 631139040000000000.
    DateTime_ctor_parts(&referenceDate, 2001, 1, 1, 0, 0, 0, kDateTimeKindUtc);
    VO2ROD_STATICS(VuruzEngine_iOS_LocalNotification)->m_NSReferenceDateTicks = DateTime_get_Ticks(&referenceDate);
}
} // namespace

int64_t LocalNotification_GetReferenceDateTicks()
{
    // Must come before the read: the field is filled by the class constructor, which may not have
    // run yet.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_iOS_LocalNotification));
    return VO2ROD_STATICS(VuruzEngine_iOS_LocalNotification)->m_NSReferenceDateTicks;
}

void LocalNotification_Finalize(VuruzEngine_iOS_LocalNotification* self)
{
    // System.Object's finaliser, the base, does nothing, so nothing is left to run when this throws.
    NotificationHelper_DestroyLocal(self->notificationWrapper);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_iOS_LocalNotification, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.iOS", "LocalNotification",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(notificationWrapper, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(VuruzEngine_iOS_LocalNotification_StaticFields, m_NSReferenceDateTicks, "System.Int64",
                        kFieldAttrPrivate | kFieldAttrStatic);
    // The collector runs the finaliser by name.
    VO2ROD_METHOD("Finalize", LocalNotification_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    builder.ClassConstructor(&LocalNotification_cctor);
VO2ROD_CLASS_END()
