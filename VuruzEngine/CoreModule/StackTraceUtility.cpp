#include "VuruzEngine/CoreModule/StackTraceUtility.h"
#include <string>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
const char* const kOwnFramePrefix = "  at VuruzEngine.StackTraceUtility.";

ScriptingString* NewString(const std::string& text)
{
    return scripting_string_new_len(text.data(), text.size());
}

// The trace of the caller: the runtime's trace without the frames of this class.
ScriptingString* StackTraceUtility_ExtractStackTrace()
{
    const std::string trace = scripting_get_stack_trace();
    std::string result;
    size_t start = 0;
    while (start < trace.size())
    {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos)
            end = trace.size();
        const std::string line = trace.substr(start, end - start);
        if (line.compare(0, std::char_traits<char>::length(kOwnFramePrefix), kOwnFramePrefix) != 0 && !line.empty())
        {
            result += line;
            result += '\n';
        }
        start = end + 1;
    }
    return NewString(result);
}

// Drops empty lines and, when asked, the frames of this class; removes the project folder wherever
// a path starts with it.
ScriptingString* StackTraceUtility_PostprocessStacktrace(ScriptingString* oldString, bool stripEngineInternalInformation)
{
    if (oldString == nullptr)
        return scripting_string_new("");
    const std::string text = scripting_string_to_utf8(oldString);
    const std::string folder = scripting_string_to_utf8(VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder);
    std::string result;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        if (stripEngineInternalInformation &&
            line.compare(0, std::char_traits<char>::length(kOwnFramePrefix), kOwnFramePrefix) == 0)
            continue;
        if (!folder.empty())
            for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder, at))
                line.erase(at, folder.size());
        result += line;
        result += '\n';
    }
    return NewString(result);
}

// "ClassName: message" of the exception and its inner ones, and their traces, outer first.
void StackTraceUtility_ExtractStringFromExceptionInternal(ScriptingObject* exceptionObject, ScriptingString** message,
                                                          ScriptingString** stackTrace)
{
    if (exceptionObject == nullptr)
        scripting_raise_exception(scripting_exception_from_name_msg(
            scripting_get_corlib(), "System", "ArgumentException", "ExtractStringFromExceptionInternal called with null exception"));
    std::string messageText;
    std::string traceText;
    for (System_Exception* exception = reinterpret_cast<System_Exception*>(exceptionObject); exception != nullptr;
         exception = exception->_innerException)
    {
        const std::string name = scripting_class_get_name(scripting_object_get_class(&exception->header));
        const std::string text = scripting_string_to_utf8(exception->_message);
        if (!messageText.empty())
            messageText += " ---> ";
        messageText += text.empty() ? name : name + ": " + text;
        const std::string trace = scripting_string_to_utf8(exception->_stackTraceString);
        if (!trace.empty())
        {
            if (!traceText.empty() && traceText.back() != '\n')
                traceText += '\n';
            traceText += trace;
        }
    }
    *message = NewString(messageText);
    *stackTrace = NewString(traceText);
}

void StackTraceUtility_SetProjectFolder(ScriptingString* folder)
{
    VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder = folder;
}

void UnhandledExceptionHandler_RegisterUECatcher()
{
    VO2ROD_STATICS(VuruzEngine_UnhandledExceptionHandler)->registered = true;
}
} // namespace

VO2ROD_CLASS_BEGIN(VuruzEngine_StackTraceUtility, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "StackTraceUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_STATIC_FIELD(VuruzEngine_StackTraceUtility_StaticFields, projectFolder, "System.String", kFieldAttrPrivate);
    VO2ROD_METHOD("ExtractStackTrace", StackTraceUtility_ExtractStackTrace, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("PostprocessStacktrace", StackTraceUtility_PostprocessStacktrace, "System.String",
                  "System.String,System.Boolean", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("ExtractStringFromExceptionInternal", StackTraceUtility_ExtractStringFromExceptionInternal,
                  "System.Void", "System.Object,out System.String&,out System.String&",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("SetProjectFolder", StackTraceUtility_SetProjectFolder, "System.Void", "System.String",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_VuruzException, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "VuruzException",
                   VO2ROD_DEF(System_Exception), kTypeAttrPublic | kTypeAttrSerializable)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UnhandledExceptionHandler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "UnhandledExceptionHandler", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_STATIC_FIELD(VuruzEngine_UnhandledExceptionHandler_StaticFields, registered, "System.Boolean",
                        kFieldAttrPrivate);
    VO2ROD_METHOD("RegisterUECatcher", UnhandledExceptionHandler_RegisterUECatcher, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
