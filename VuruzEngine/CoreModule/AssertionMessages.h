#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// The texts of failed assertions, built with the engine's string formatting.
struct VuruzEngine_Assertions_AssertionMessages
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Assertions_AssertionMessages);

// "Assertion failure. <failure>"
ScriptingString* AssertionMessages_GetMessage(ScriptingString* failureMessage);
// The failure, a new line and "Expected: <expected>", behind the same prefix.
ScriptingString* AssertionMessages_GetMessage(ScriptingString* failureMessage, ScriptingString* expected);
// What differs: "Values are not equal." with "actual == expected" when equality was expected, "Values
// are equal." with "actual != expected" otherwise.
ScriptingString* AssertionMessages_GetEqualityMessage(ScriptingObject* actual, ScriptingObject* expected, bool expectEqual);
