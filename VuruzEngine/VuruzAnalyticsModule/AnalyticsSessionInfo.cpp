/*
 * Passes the engine's session changes on to script subscribers. The engine calls in with plain
 * values, the handlers are read from the static field of the managed class, and the shared
 * notification helper runs them. The definitions below register that class, its static field and
 * entry point, and the nested delegate type.
 */
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsSessionInfo.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsDelegates.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

void AnalyticsSessionInfo_CallSessionStateChanged(int32_t sessionState, int64_t sessionId, int64_t sessionElapsedTime,
                                                  bool sessionChanged)
{
    auto* handlers = VO2ROD_STATICS(VuruzEngine_Analytics_AnalyticsSessionInfo)->sessionStateChanged;
    // One address per argument, in the order of the delegate's parameters. They point at this
    // function's own parameters, so they hold only until it returns.
    void* arguments[] = {&sessionState, &sessionId, &sessionElapsedTime, &sessionChanged};
    InvokeAnalyticsNotification(reinterpret_cast<System_MulticastDelegate*>(handlers), arguments);
}

// The namespace is empty because the type is nested: the declaring type supplies the rest of the
// name, which the field below spells with a slash.
VO2ROD_CLASS_BEGIN(VuruzEngine_Analytics_AnalyticsSessionInfo_SessionStateChanged, VUZ_ANALYTICS_MODULE_IMAGE, "",
                   "SessionStateChanged", VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_Analytics_AnalyticsSessionInfo));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Analytics_AnalyticsSessionInfo, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine.Analytics",
                   "AnalyticsSessionInfo", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_Analytics_AnalyticsSessionInfo_StaticFields, sessionStateChanged,
                        "VuruzEngine.Analytics.AnalyticsSessionInfo/SessionStateChanged",
                        kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD("CallSessionStateChanged", AnalyticsSessionInfo_CallSessionStateChanged, "System.Void",
                  "VuruzEngine.Analytics.AnalyticsSessionState,System.Int64,System.Int64,System.Boolean",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
