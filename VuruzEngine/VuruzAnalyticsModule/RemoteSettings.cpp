/*
 * Passes the engine's remote settings notifications on to script subscribers: before a fetch, on
 * an update and on completion. The handlers live in static fields of the managed class; each entry
 * point reads its own field and gives it to the shared notification helper, which skips an empty
 * one. The definitions register those fields and entry points, together with the nested handler
 * type and the three-argument Action that the completion event uses.
 */
#include "VuruzEngine/VuruzAnalyticsModule/RemoteSettings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsDelegates.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

namespace
{
VuruzEngine_RemoteSettings_StaticFields* Statics()
{
    return VO2ROD_STATICS(VuruzEngine_RemoteSettings);
}

// Fills the describer argument of the generic instance below and adds no members to it.
template <typename S> void DescribeNothing(ClassBuilder&) {}
} // namespace

// Declares Action`3 closed over bool, bool and int as a class of its own; the Completed field
// names the same type in its signature.
VO2ROD_GENERIC_INSTANCE(System_Action_3_Boolean_Boolean_Int32, System_MulticastDelegate, VO2ROD_CORLIB, "System",
                        "Action`3", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed,
                        "System.Boolean,System.Boolean,System.Int32", DescribeNothing)

void RemoteSettings_RemoteSettingsUpdated(bool)
{
    // These handlers are run without arguments, so the engine's flag, left unnamed in the
    // signature, goes no further than this function.
    InvokeAnalyticsNotification(reinterpret_cast<System_MulticastDelegate*>(Statics()->Updated), nullptr);
}

void RemoteSettings_RemoteSettingsBeforeFetchFromServer()
{
    // Null stands for an empty argument list, as the field is registered as a plain System.Action.
    InvokeAnalyticsNotification(Statics()->BeforeFetchFromServer, nullptr);
}

void RemoteSettings_RemoteSettingsUpdateCompleted(bool wasLastUpdatedFromServer, bool settingsChanged,
                                                  int32_t serverResponse)
{
    // The order follows Action<bool, bool, int>. The slots are untyped addresses and the two flags
    // share a type, so swapping them would still compile and hand subscribers each flag in the
    // other's place.
    void* arguments[] = {&wasLastUpdatedFromServer, &settingsChanged, &serverResponse};
    InvokeAnalyticsNotification(Statics()->Completed, arguments);
}

// A nested type, hence the empty namespace: its declaring type completes the name to the one that
// the Updated field uses below.
VO2ROD_CLASS_BEGIN(VuruzEngine_RemoteSettings_UpdatedEventHandler, VUZ_ANALYTICS_MODULE_IMAGE, "",
                   "UpdatedEventHandler", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_RemoteSettings));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_RemoteSettings, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine", "RemoteSettings",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t staticField = kFieldAttrPrivate | kFieldAttrStatic;
    // All three fields are private and static, so there is one set of handlers for the whole class
    // and not one per object.
    VO2ROD_STATIC_FIELD(VuruzEngine_RemoteSettings_StaticFields, Updated,
                        "VuruzEngine.RemoteSettings/UpdatedEventHandler", staticField);
    VO2ROD_STATIC_FIELD(VuruzEngine_RemoteSettings_StaticFields, BeforeFetchFromServer, "System.Action", staticField);
    VO2ROD_STATIC_FIELD(VuruzEngine_RemoteSettings_StaticFields, Completed,
                        "System.Action`3<System.Boolean,System.Boolean,System.Int32>", staticField);
    const uint32_t engineCall = kMethodAttrPrivate | kMethodAttrStatic;
    // The Boolean stays in the registered signature because the caller passes it, even though the
    // subscribers of Updated do not get it.
    VO2ROD_METHOD("RemoteSettingsUpdated", RemoteSettings_RemoteSettingsUpdated, "System.Void", "System.Boolean",
                  engineCall);
    VO2ROD_METHOD("RemoteSettingsBeforeFetchFromServer", RemoteSettings_RemoteSettingsBeforeFetchFromServer,
                  "System.Void", "", engineCall);
    VO2ROD_METHOD("RemoteSettingsUpdateCompleted", RemoteSettings_RemoteSettingsUpdateCompleted, "System.Void",
                  "System.Boolean,System.Boolean,System.Int32", engineCall);
VO2ROD_CLASS_END()
