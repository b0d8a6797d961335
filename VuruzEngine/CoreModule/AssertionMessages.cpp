/*
 * Composes the texts of failed assertions. The equality message builds a failure sentence and a
 * comparison, the two-part message joins them with a label on a second line, and the one-part
 * message puts the common prefix in front. Each step goes through the same managed formatting
 * helper.
 */
#include "VuruzEngine/CoreModule/AssertionMessages.h"
#include <initializer_list>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/FormatHelper.h"

namespace
{
const char kFailurePrefix[] = "Assertion failure.";
const char kExpectedLabel[] = "Expected:";
// The platform's new-line text.
const char kNewLine[] = "\n";

ScriptingString* Format(const char* format, std::initializer_list<ScriptingObject*> items)
{
    // The array is sized from the list and filled in order, so item i answers placeholder {i}.
    ScriptingArray* args = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(items.size()));
    ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(args);
    for (ScriptingObject* item : items)
        *elements++ = item;
    return FormatHelper_Format(scripting_string_new(format), args);
}

ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}

// A string is already an object, so this overload only changes the pointer type and lets both
// kinds of text stand in one item list.
ScriptingObject* Text(ScriptingString* text)
{
    return reinterpret_cast<ScriptingObject*>(text);
}

// GetMessage is overloaded; this wrapper and the next give the class table one distinct function
// for each overload.
ScriptingString* GetMessage1(ScriptingString* failureMessage)
{
    return AssertionMessages_GetMessage(failureMessage);
}

ScriptingString* GetMessage2(ScriptingString* failureMessage, ScriptingString* expected)
{
    return AssertionMessages_GetMessage(failureMessage, expected);
}
} // namespace

ScriptingString* AssertionMessages_GetMessage(ScriptingString* failureMessage)
{
    return Format("{0} {1}", {Text(kFailurePrefix), Text(failureMessage)});
}

ScriptingString* AssertionMessages_GetMessage(ScriptingString* failureMessage, ScriptingString* expected)
{
    // The finished text goes on as an argument and not as a format, so braces in a caller's
    // message are not read as placeholders in the second pass.
    ScriptingString* message =
        Format("{0}{1}{2} {3}", {Text(failureMessage), Text(kNewLine), Text(kExpectedLabel), Text(expected)});
    return AssertionMessages_GetMessage(message);
}

ScriptingString* AssertionMessages_GetEqualityMessage(ScriptingObject* actual, ScriptingObject* expected, bool expectEqual)
{
    // The sentence tells what was found, the opposite of what was wanted: expectEqual true reports
    // "not equal".
    ScriptingString* failure = Format("Values are {0}.", {Text(expectEqual ? "not equal" : "equal")});
    // The operator is item 2 but stands in the middle. With actual 3, expected 5 and expectEqual
    // true this is "3 == 5", and the whole message reads "Assertion failure. Values are not
    // equal.", then "Expected: 3 == 5" on the next line.
    ScriptingString* comparison = Format("{0} {2} {1}", {actual, expected, Text(expectEqual ? "==" : "!=")});
    return AssertionMessages_GetMessage(failure, comparison);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Assertions_AssertionMessages, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Assertions",
                   "AssertionMessages", VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    // Both entries share one managed name and differ in their parameter lists.
    VO2ROD_METHOD("GetMessage", GetMessage1, "System.String", "System.String", flags);
    VO2ROD_METHOD("GetMessage", GetMessage2, "System.String", "System.String,System.String", flags);
    VO2ROD_METHOD("GetEqualityMessage", AssertionMessages_GetEqualityMessage, "System.String",
                  "System.Object,System.Object,System.Boolean", flags);
VO2ROD_CLASS_END()
