#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// The exception of a failed assertion when assertions raise: the failure text and the caller's message.
struct VuruzEngine_Assertions_AssertionFailure
{
    System_Exception base;
    ScriptingString* m_UserMessage; // may be null
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Assertions_AssertionFailure);

void AssertionFailure_ctor(VuruzEngine_Assertions_AssertionFailure* self, ScriptingString* message,
                           ScriptingString* userMessage);
// The failure text, then the user message on a line of its own when there is one.
ScriptingString* AssertionFailure_get_Message(VuruzEngine_Assertions_AssertionFailure* self);
