/*
 * Sends custom analytics events, either by name alone or with a dictionary of parameters. Both
 * paths check the name first and then ask whether analytics is initialised, so a bad name raises
 * even when nothing could be sent. With parameters, an event object is created, filled, sent and
 * disposed within the one call; without them, only the name crosses to the engine.
 */
#include "VuruzEngine/VuruzAnalyticsModule/Analytics.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsResult.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

namespace
{
// True when sending may go on; false answers "not initialised" without touching the parameters.
bool CheckedForSending(ScriptingString* name)
{
    // The null test short-circuits, so the length is asked only of a real string.
    if (name == nullptr || scripting_string_length(name) == 0)
        vo2rod_collections::RaiseArgument("Cannot set custom event name to an empty or null string");
    return Binding::Analytics_Analytics_IsInitialized::Call() != 0;
}

// These two wrappers give each overload a name of its own, so the registration below can refer to
// one without an ambiguous address.
int32_t CustomEventByName(ScriptingString* name)
{
    return Analytics_CustomEvent(name);
}

int32_t CustomEventWithParameters(ScriptingString* name, AnalyticsParameters* parameters)
{
    return Analytics_CustomEvent(name, parameters);
}
} // namespace

int32_t Analytics_CustomEvent(ScriptingString* name)
{
    if (!CheckedForSending(name))
        return kAnalyticsResultNotInitialized;
    return Binding::Analytics_Analytics_SendCustomEventName::Call(name);
}

int32_t Analytics_CustomEvent(ScriptingString* name, AnalyticsParameters* parameters)
{
    if (!CheckedForSending(name))
        return kAnalyticsResultNotInitialized;
    // Only null takes the short way. An empty dictionary still goes through an event object, one
    // that has no parameters.
    if (parameters == nullptr)
        return Binding::Analytics_Analytics_SendCustomEventName::Call(name);
    auto* event = reinterpret_cast<VuruzEngine_Analytics_CustomEventData*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Analytics_CustomEventData)));
    CustomEventData_ctor(event, name);
    // A raise on the way leaves the event to its finaliser.
    CustomEventData_AddDictionary(event, parameters);
    // The send has to come before the dispose, which destroys the native event behind this object.
    const int32_t result = Binding::Analytics_Analytics_SendCustomEvent::Call(&event->header);
    CustomEventData_Dispose(event);
    return result;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Analytics_Analytics, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine.Analytics", "Analytics",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t pubStatic = kMethodAttrPublic | kMethodAttrStatic;
    // Both entries share one script name and are told apart by their parameter lists.
    VO2ROD_METHOD("CustomEvent", CustomEventByName, "VuruzEngine.Analytics.AnalyticsResult", "System.String",
                  pubStatic);
    VO2ROD_METHOD("CustomEvent", CustomEventWithParameters, "VuruzEngine.Analytics.AnalyticsResult",
                  "System.String,System.Collections.Generic.Dictionary`2<System.String,System.Object>", pubStatic);
VO2ROD_CLASS_END()
