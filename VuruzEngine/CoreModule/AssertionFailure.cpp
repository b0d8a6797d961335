/*
 * Builds the exception object of a failed assertion and composes its text on demand. The
 * constructor stores the two strings apart, and the Message override joins them on each read,
 * taking the first part from the base exception class.
 */
#include "VuruzEngine/CoreModule/AssertionFailure.h"
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void AssertionFailure_ctor(VuruzEngine_Assertions_AssertionFailure* self, ScriptingString* message,
                           ScriptingString* userMessage)
{
    // Written straight into the base exception's field, from which the base getter called below
    // can supply it.
    self->base._message = message;
    self->m_UserMessage = userMessage;
}

ScriptingString* AssertionFailure_get_Message(VuruzEngine_Assertions_AssertionFailure* self)
{
    // The base class's text, not this override's.
    static ScriptingMethodPtr baseMessage = scripting_class_get_method_from_name(VO2ROD_CLASS(System_Exception), "get_Message", 0);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingString* message = reinterpret_cast<ScriptingString*>(
        scripting_method_invoke(baseMessage, &self->base.header, nullptr, &exception));
    // The invoke hands a managed exception back through the pointer, so it must be raised again
    // here to reach the caller.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    // Only null counts as no user message; an empty string still adds the line break.
    if (self->m_UserMessage == nullptr)
        return message;
    // "Values differ" with the user message "after load" gives "Values differ", a line break, then
    // "after load".
    std::string text = scripting_string_to_utf8(message) + "\n" + scripting_string_to_utf8(self->m_UserMessage);
    return scripting_string_new_len(text.data(), text.size());
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Assertions_AssertionFailure, VUZ_CORE_MODULE_IMAGE, "VuruzEngine.Assertions",
                   "AssertionFailure", VO2ROD_DEF(System_Exception), kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(m_UserMessage, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", AssertionFailure_ctor, "System.Void", "System.String,System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    // Registered as virtual so that code holding only a System.Exception gets the joined text.
    VO2ROD_METHOD("get_Message", AssertionFailure_get_Message, "System.String", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
