#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/VuruzAnalyticsModule/CustomEventData.h"

// Action<Dictionary<string, object>>: the type of the hook that sees an event's parameters.
typedef System_Action_1<AnalyticsParameters*> EventDataHook;
VO2ROD_DECLARE_CLASS(System_Action_1_AnalyticsParameters);

// Vuruz.Analytics.StandardEventSender: sends the game's named events and logs how each one went.
struct Vuruz_Analytics_StandardEventSender
{
    ScriptingObject header;
};
struct Vuruz_Analytics_StandardEventSender_StaticFields
{
    bool s_DebugMode;
    EventDataHook* s_EventDataHook;
};
VO2ROD_DECLARE_CLASS(Vuruz_Analytics_StandardEventSender);

// A null or empty name raises ArgumentException and nothing is sent. A failed send is logged and
// returned, never raised.
int32_t StandardEventSender_Custom(ScriptingString* eventName, AnalyticsParameters* eventData);
[[noreturn]] void StandardEventSender_ReportValidationFailure(ScriptingString* message);
bool StandardEventSender_get_debugMode();
