#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Analytics.CustomEventData: a native event under construction, named at creation and
// filled with typed parameters.
struct VuruzEngine_Analytics_CustomEventData
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Analytics_CustomEventData);

typedef ManagedDictionary<ScriptingString*, ScriptingObject*> AnalyticsParameters;

// Dictionary<string, object>, registered through this use.
ScriptingClass* AnalyticsParametersClass();

void CustomEventData_ctor(VuruzEngine_Analytics_CustomEventData* self, ScriptingString* name);
void CustomEventData_Dispose(VuruzEngine_Analytics_CustomEventData* self);
// One typed Add per pair, chosen by the value's exact class; a reference type other than string
// raises ArgumentException naming it, after the pairs before it were added.
bool CustomEventData_AddDictionary(VuruzEngine_Analytics_CustomEventData* self, AnalyticsParameters* parameters);
