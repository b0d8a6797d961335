/*
 * Decides whether a log call may pass and forwards it to the logger's handler. The message and tag
 * forms check IsTypeAllowed first, then turn the message into text, pack it into an object array
 * and call the handler's LogFormat with a fixed format. The LogFormat forms make the same check
 * but pass the caller's format and arguments on as they are. Exceptions take a path of their own
 * that looks at the enabled switch and not at the filter. The class registration at the end
 * exposes these functions under their managed names.
 */
#include "VuruzEngine/CoreModule/Logger.h"
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/LogType.h"

namespace
{
const char16_t kNullMessage[] = u"Null";
// The message travels as an argument and not as the format, so braces in it, such as "{5}", are
// not taken for placeholders.
const char16_t kMessageFormat[] = u"{0}";
const char16_t kTagFormat[] = u"{0}: {1}";

// A managed instance call on null raises NullReferenceException; a plain C++ function has to make
// that check itself.
void RequireSelf(VuruzEngine_Logger* self)
{
    if (self == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
}

// Makes a managed array exactly as long as the list and fills it in list order, so item 0 answers
// "{0}" and item 1 answers "{1}".
ScriptingArray* ObjectArray(std::initializer_list<ScriptingObject*> items)
{
    ScriptingArray* array = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(items.size()));
    ScriptingObject** elements = vo2rod_collections::Elements<ScriptingObject*>(array);
    for (ScriptingObject* item : items)
        *elements++ = item;
    return array;
}

// Shared by the three tag forms, which differ in the log type alone. The tag forms have no context
// parameter, so the handler receives null for it.
void LogTagged(VuruzEngine_Logger* self, int32_t logType, ScriptingString* tag, ScriptingObject* message)
{
    // Checked before any text is made, so a filtered message costs no ToString call and no array.
    if (!Logger_IsTypeAllowed(self, logType))
        return;
    // Tag "Net" and message "lost" fill "{0}: {1}" as "Net: lost". The tag goes in unchanged,
    // without the "Null" replacement that a null message gets.
    ScriptingArray* args = ObjectArray({reinterpret_cast<ScriptingObject*>(tag),
                                        reinterpret_cast<ScriptingObject*>(Logger_MessageText(message))});
    ILogHandler_LogFormat(self->handler, logType, nullptr, StringFromUTF16(kTagFormat), args);
}
} // namespace

// Runs the constructor itself, so the returned logger already has its default settings.
VuruzEngine_Logger* Logger_New(ScriptingObject* handler)
{
    auto* logger = vo2rod_collections::NewObject<VuruzEngine_Logger>(VO2ROD_CLASS(VuruzEngine_Logger));
    Logger_ctor(logger, handler);
    return logger;
}

void Logger_ctor(VuruzEngine_Logger* self, ScriptingObject* handler)
{
    RequireSelf(self);
    self->handler = handler;
    // With these defaults every log type passes: the filter Log (3) admits 0 to 3, and Exception
    // is let through separately.
    self->enabled = true;
    self->filterType = kManagedLogLog;
}

ScriptingObject* Logger_get_handler(VuruzEngine_Logger* self)
{
    RequireSelf(self);
    return self->handler;
}

void Logger_set_handler(VuruzEngine_Logger* self, ScriptingObject* handler)
{
    RequireSelf(self);
    self->handler = handler;
}

bool Logger_get_enabled(VuruzEngine_Logger* self)
{
    RequireSelf(self);
    return self->enabled;
}

void Logger_set_enabled(VuruzEngine_Logger* self, bool enabled)
{
    RequireSelf(self);
    self->enabled = enabled;
}

int32_t Logger_get_filterType(VuruzEngine_Logger* self)
{
    RequireSelf(self);
    return self->filterType;
}

void Logger_set_filterType(VuruzEngine_Logger* self, int32_t filterType)
{
    RequireSelf(self);
    self->filterType = filterType;
}

// The gate for the message, tag and format calls. It also does their null check on self, which is
// why they don't call RequireSelf themselves.
bool Logger_IsTypeAllowed(VuruzEngine_Logger* self, int32_t logType)
{
    RequireSelf(self);
    if (!self->enabled)
        return false;
    // Tested before the comparison because Exception is 4: under the filter Warning (2), 4 <= 2
    // would reject it.
    if (logType == kManagedLogException)
        return true;
    // The filter Exception means exceptions alone. Without this test 0 to 3 would all satisfy "<=
    // 4" and everything would pass.
    if (self->filterType == kManagedLogException)
        return false;
    // With the filter Warning (2), Error (0) passes and Log (3) does not.
    return logType <= self->filterType;
}

void Logger_Log(VuruzEngine_Logger* self, int32_t logType, ScriptingObject* message)
{
    Logger_LogWithContext(self, logType, message, nullptr);
}

void Logger_LogWithContext(VuruzEngine_Logger* self, int32_t logType, ScriptingObject* message, ScriptingObject* context)
{
    if (!Logger_IsTypeAllowed(self, logType))
        return;
    // Reached once the type is allowed, since MessageText may run the message's own ToString.
    ScriptingArray* args = ObjectArray({reinterpret_cast<ScriptingObject*>(Logger_MessageText(message))});
    ILogHandler_LogFormat(self->handler, logType, context, StringFromUTF16(kMessageFormat), args);
}

void Logger_LogTag(VuruzEngine_Logger* self, ScriptingString* tag, ScriptingObject* message)
{
    LogTagged(self, kManagedLogLog, tag, message);
}

void Logger_LogWarningTag(VuruzEngine_Logger* self, ScriptingString* tag, ScriptingObject* message)
{
    LogTagged(self, kManagedLogWarning, tag, message);
}

void Logger_LogErrorTag(VuruzEngine_Logger* self, ScriptingString* tag, ScriptingObject* message)
{
    LogTagged(self, kManagedLogError, tag, message);
}

void Logger_LogFormat(VuruzEngine_Logger* self, int32_t logType, ScriptingString* format, ScriptingArray* args)
{
    Logger_LogFormatWithContext(self, logType, nullptr, format, args);
}

// The format and arguments are not inspected here and MessageText is not applied, so null
// arguments reach the handler as null.
void Logger_LogFormatWithContext(VuruzEngine_Logger* self, int32_t logType, ScriptingObject* context,
                                 ScriptingString* format, ScriptingArray* args)
{
    if (!Logger_IsTypeAllowed(self, logType))
        return;
    ILogHandler_LogFormat(self->handler, logType, context, format, args);
}

void Logger_LogException(VuruzEngine_Logger* self, ScriptingObject* exception, ScriptingObject* context)
{
    // This path skips IsTypeAllowed, so it needs its own null check. The outcome equals
    // IsTypeAllowed for Exception, where the enabled switch alone decides.
    RequireSelf(self);
    if (!self->enabled)
        return;
    ILogHandler_LogException(self->handler, exception, context);
}

ScriptingString* Logger_MessageText(ScriptingObject* message)
{
    if (message == nullptr)
        return StringFromUTF16(kNullMessage);
    // Numbers are the formattable values of the class library: invariant text, no format.
    std::u16string text;
    // The text is used when the call reports success; any other object falls through to its own
    // ToString.
    if (FormatBoxedPrimitive(message, std::u16string(), text))
        return StringFromUTF16(text);
    return VirtualToString(message);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Logger, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Logger", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    builder.Interface("VuruzEngine.ILogger");
    // Being a log handler too, a logger can serve as another logger's handler.
    builder.Interface("VuruzEngine.ILogHandler");
    VO2ROD_FIELD(handler, "VuruzEngine.ILogHandler", kFieldAttrPrivate);
    VO2ROD_FIELD(enabled, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(filterType, "VuruzEngine.LogType", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", Logger_ctor, "System.Void", "VuruzEngine.ILogHandler",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_handler", Logger_get_handler, "VuruzEngine.ILogHandler", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_handler", Logger_set_handler, "System.Void", "VuruzEngine.ILogHandler",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_enabled", Logger_get_enabled, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_enabled", Logger_set_enabled, "System.Void", "System.Boolean",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_filterType", Logger_get_filterType, "VuruzEngine.LogType", "",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_filterType", Logger_set_filterType, "System.Void", "VuruzEngine.LogType",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName);
    VO2ROD_METHOD("IsTypeAllowed", Logger_IsTypeAllowed, "System.Boolean", "VuruzEngine.LogType",
                  kMethodAttrPublic | kMethodAttrVirtual);
    // The three managed Log overloads have distinct C++ names; the parameter list in each entry
    // tells them apart.
    VO2ROD_METHOD("Log", Logger_Log, "System.Void", "VuruzEngine.LogType,System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Log", Logger_LogWithContext, "System.Void", "VuruzEngine.LogType,System.Object,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("Log", Logger_LogTag, "System.Void", "System.String,System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("LogWarning", Logger_LogWarningTag, "System.Void", "System.String,System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("LogError", Logger_LogErrorTag, "System.Void", "System.String,System.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("LogFormat", Logger_LogFormat, "System.Void", "VuruzEngine.LogType,System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("LogFormat", Logger_LogFormatWithContext, "System.Void",
                  "VuruzEngine.LogType,VuruzEngine.Object,System.String,System.Object[]",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("LogException", Logger_LogException, "System.Void", "System.Exception,VuruzEngine.Object",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("MessageText", Logger_MessageText, "System.String", "System.Object",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
