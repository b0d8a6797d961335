/*
 * Sends a named analytics event and logs its outcome. Custom checks the name, runs the static hook
 * over the parameters if there are any, sends the event, logs by result and returns that result.
 * The hook and the debug flag are static state reached through Statics(), which first has the
 * class constructor run. An exception from the hook leaves Custom before anything is sent.
 */
#include "VuruzEngine/StandardEvents/StandardEventSender.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/CorlibStringBuilder.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/StandardEvents/StandardEventsImage.h"
#include "VuruzEngine/VuruzAnalyticsModule/Analytics.h"
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsResult.h"

namespace
{
// Empty because the delegate instance below has no fields or methods of its own to register.
template <typename S>
void DescribeNothing(ClassBuilder&)
{
}

// Results 3 and 6 only warn (6 is also the answer for an event whose native side is gone); any other
// failure is an error.
bool OnlyWarns(int32_t result)
{
    return result == 3 || result == 6;
}

// The hook's default: the parameters go out as the game built them.
void KeepEventData(AnalyticsParameters*)
{
}

void StandardEventSender_cctor()
{
    // Reads the storage directly, not through Statics(), since this function is itself the
    // initialisation that Statics() asks for.
    Vuruz_Analytics_StandardEventSender_StaticFields* statics = VO2ROD_STATICS(Vuruz_Analytics_StandardEventSender);
    statics->s_DebugMode = false;
    // The delegate has a null target because KeepEventData is static. With this default in place,
    // sending needs no special case for a hook nobody has set.
    statics->s_EventDataHook = reinterpret_cast<EventDataHook*>(ManagedDelegate::Create(
        VO2ROD_CLASS(System_Action_1_AnalyticsParameters), nullptr,
        scripting_class_get_method_from_name(VO2ROD_CLASS(Vuruz_Analytics_StandardEventSender), "KeepEventData", 1)));
}

Vuruz_Analytics_StandardEventSender_StaticFields* Statics()
{
    // Native callers can arrive before managed code has touched the class; without this request
    // they could find the hook still null.
    scripting_runtime_class_init(VO2ROD_CLASS(Vuruz_Analytics_StandardEventSender));
    return VO2ROD_STATICS(Vuruz_Analytics_StandardEventSender);
}

void InvokeEventDataHook(AnalyticsParameters* eventData)
{
    EventDataHook* hook = Statics()->s_EventDataHook;
    // A null hook raises, as calling a null delegate does in managed code. Clearing the hook
    // therefore stops events that carry parameters, while those without never come here.
    if (hook == nullptr)
        vo2rod_collections::RaiseNullReference();
    void* arguments[] = {eventData};
    // Invoke hands an exception back through this slot. Raising it again below carries it on to
    // the caller of Custom; otherwise the event would be sent as if the hook had succeeded.
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(&hook->base, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

// Builds the last part of the log line. Outside debug mode it is empty and the dictionary is not
// walked. One pair of level and 3 gives a line "parameters (1):" followed by an indented line
// "level = 3".
ScriptingString* DebugText(AnalyticsParameters* eventData)
{
    if (!StandardEventSender_get_debugMode())
        return StringEmpty();
    if (eventData == nullptr)
        return scripting_string_new("\n(no parameters)");
    System_Text_StringBuilder* text = StringBuilder_New();
    const int32_t entries = Dictionary_get_Count(eventData);
    // The formatter takes objects, so the plain integer has to be boxed first.
    ScriptingObject* count = scripting_value_box(VO2ROD_CLASS(System_Int32), &entries);
    StringBuilder_Append(text, String_Format1(scripting_string_new("\nparameters ({0}):"), count));
    ScriptingString* line = scripting_string_new("\n  {0} = {1}");
    DictionaryEnumerator<ScriptingString*, ScriptingObject*> pairs = Dictionary_GetEnumerator(eventData);
    while (DictionaryEnumerator_MoveNext(&pairs))
        StringBuilder_Append(
            text, String_Format2(line, reinterpret_cast<ScriptingObject*>(pairs.currentKey), pairs.currentValue));
    return StringBuilder_ToString(text);
}

void LogResult(ScriptingString* eventName, int32_t result, ScriptingString* debugText)
{
    // The three templates below share these arguments: name, result, debug text. The debug text is
    // either empty or starts with its own line break, which is why no space separates {1} from
    // {2}.
    ScriptingArray* args = vo2rod_collections::NewArray<ScriptingObject*>(3);
    ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(args);
    elements[0] = reinterpret_cast<ScriptingObject*>(eventName);
    // Boxed as the enum, not as Int32, so that the enum's own text form is used for {1}.
    elements[1] = scripting_value_box(VO2ROD_CLASS(VuruzEngine_Analytics_AnalyticsResult), &result);
    elements[2] = reinterpret_cast<ScriptingObject*>(debugText);
    // Success is logged only in debug mode; warnings and errors are logged in either mode.
    if (result == kAnalyticsResultOk)
    {
        if (StandardEventSender_get_debugMode())
            Debug_LogFormat(scripting_string_new("Analytics event \"{0}\" sent: {1}{2}"), args);
    }
    else if (OnlyWarns(result))
        Debug_LogWarningFormat(scripting_string_new("Analytics event \"{0}\" not sent: {1}{2}"), args);
    else
        Debug_LogErrorFormat(scripting_string_new("Analytics event \"{0}\" failed: {1}{2}"), args);
}
} // namespace

int32_t StandardEventSender_Custom(ScriptingString* eventName, AnalyticsParameters* eventData)
{
    // The report does not return, so with a null or empty name neither the hook nor the send is
    // reached.
    if (String_IsNullOrEmpty(eventName))
        StandardEventSender_ReportValidationFailure(scripting_string_new("An event needs a name"));
    int32_t result;
    if (eventData != nullptr)
    {
        // The hook gets the same dictionary that is sent next: what it changes in place goes out
        // with the event and stays visible to the game afterwards.
        InvokeEventDataHook(eventData);
        result = Analytics_CustomEvent(eventName, eventData);
    }
    else
        result = Analytics_CustomEvent(eventName);
    // The text is built after the hook and the send, so it lists the parameters as the hook left
    // them.
    LogResult(eventName, result, DebugText(eventData));
    return result;
}

void StandardEventSender_ReportValidationFailure(ScriptingString* message)
{
    // The helper takes a C string; the UTF-8 copy is a temporary that lasts through the call.
    RaiseCorlibException("System", "ArgumentException", scripting_string_to_utf8(message).c_str());
}

bool StandardEventSender_get_debugMode()
{
    return Statics()->s_DebugMode;
}

VO2ROD_GENERIC_INSTANCE(System_Action_1_AnalyticsParameters, EventDataHook, VO2ROD_CORLIB, "System", "Action`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed,
                        "System.Collections.Generic.Dictionary`2<System.String,System.Object>", DescribeNothing)

VO2ROD_CLASS_BEGIN(Vuruz_Analytics_StandardEventSender, VUZ_STANDARD_EVENTS_IMAGE, "Vuruz.Analytics",
                   "StandardEventSender", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t pubStatic = kMethodAttrPublic | kMethodAttrStatic;
    const uint32_t privateStatic = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Vuruz_Analytics_StandardEventSender_StaticFields, s_DebugMode, "System.Boolean", privateStatic);
    VO2ROD_STATIC_FIELD(Vuruz_Analytics_StandardEventSender_StaticFields, s_EventDataHook,
                        "System.Action`1<System.Collections.Generic.Dictionary`2<System.String,System.Object>>",
                        privateStatic);
    builder.ClassConstructor(&StandardEventSender_cctor);
    VO2ROD_METHOD("Custom", StandardEventSender_Custom, "VuruzEngine.Analytics.AnalyticsResult",
                  "System.String,System.Collections.Generic.Dictionary`2<System.String,System.Object>", pubStatic);
    VO2ROD_METHOD("ReportValidationFailure", StandardEventSender_ReportValidationFailure, "System.Void",
                  "System.String", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("get_debugMode", StandardEventSender_get_debugMode, "System.Boolean", "",
                  pubStatic | kMethodAttrSpecialName);
    // The class constructor looks this entry up by name and parameter count, so renaming it or
    // changing its signature here must be matched there.
    VO2ROD_METHOD("KeepEventData", KeepEventData, "System.Void",
                  "System.Collections.Generic.Dictionary`2<System.String,System.Object>",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
