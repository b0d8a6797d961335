/*
 * Serves the static getters of a managed class: the local time is read afresh on each call, while
 * the epoch is built once by the class constructor and then read from the static fields.
 */
#include "VuruzEngine/CoreModule/WallClock.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void WallClock_cctor()
{
    System_DateTime epoch;
    DateTime_ctor_parts(&epoch, 1970, 1, 1, 0, 0, 0, kDateTimeKindUtc);
    VO2ROD_STATICS(VuruzEngine_WallClock)->s_Epoch = epoch;
}
} // namespace

System_DateTime WallClock_get_now()
{
    return DateTime_get_Now();
}

System_DateTime WallClock_get_epoch()
{
    // Makes sure the class constructor has run; native code may call this getter first, and
    // s_Epoch would not be set yet.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_WallClock));
    return VO2ROD_STATICS(VuruzEngine_WallClock)->s_Epoch;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_WallClock, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "WallClock", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_WallClock_StaticFields, s_Epoch, "System.DateTime",
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    const uint32_t getter = kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_now", WallClock_get_now, "System.DateTime", "", getter);
    VO2ROD_METHOD("get_epoch", WallClock_get_epoch, "System.DateTime", "", getter);
    builder.ClassConstructor(&WallClock_cctor);
VO2ROD_CLASS_END()
