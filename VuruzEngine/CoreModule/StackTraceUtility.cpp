/*
 * Builds the text of managed stack traces, cleans traces up for reading and reports unhandled
 * exceptions. CaptureFrames copies the calling thread's shadow stack and FormatFrames turns it
 * into lines; ExtractStackTrace returns that text, and ExtractStringFromExceptionInternal appends
 * it to the traces stored in an exception chain. PostprocessStacktrace works on text alone,
 * filtering whatever trace it is given. The formatting and the cleaning share the project folder,
 * which SetProjectFolder stores with forward slashes because the path matching depends on them.
 * OnUnhandledException logs the chain, then passes the outermost exception's texts to the native
 * handler.
 */
#include "VuruzEngine/CoreModule/StackTraceUtility.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "Platform/VO2ROD/ShadowStack.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
// The texts of this runtime's trace format ("  at NS.Class.Method (System.Int32,System.String)"):
// traces made here and traces the runtime made pass through the same post-processing.
const char* const kNamespaceSeparator = ".";
const char* const kMemberSeparator = ".";
const char* const kParameterListOpening = " (";
const char* const kListSeparator = ",";
const char* const kClosing = ")";
const char* const kLocationOpening = " (at ";
const char* const kLineTerminator = "\n";
const char* const kMessageSeparator = ": ";
const char* const kRethrowPrefix = "Rethrow as ";
const char* const kPathSeparator = "\\";
const char* const kNormalisedSeparator = "/";
const char* const kUnmanagedFrameMarker = "(wrapper managed-to-native)";
const char* const kEditorViewMarker = "VuruzEditor.EditorGUIUtility.RenderGameViewCameras";
const char* const kLocationMarker = " (at ";
// Searched for anywhere in a line, unlike kUnmanagedFrameMarker, which has to stand at its start.
const char* const kRuntimeWrapperMarkers[] = {"(wrapper remoting-invoke-with-check)", "(wrapper delegate-invoke)",
                                              "(wrapper runtime-invoke)"};
const char* const kBracketOpening = "[";
const char* const kBracketClosing = "]";
// Exactly three characters: the runtime's "at " before each frame.
const char* const kFramePrefix = "at ";
const char* const kNativeOffsetOpening = " [0x";
const char* const kUnknownFileMarker = " in <filename unknown>:0";
// Exactly five characters.
const char* const kFileMarker = " in: ";
// The "at " variants are needed because lines are tested before PostprocessStacktrace cuts that
// prefix off.
const char* const kSystemFramePrefixes[] = {"System.", "Mono.", "at System.", "at Mono.", "VuruzEngine.StackTraceUtility."};
const char* const kNullExceptionMessage = "ExtractStringFromExceptionInternal called with null exception";
const char* const kNotAnExceptionMessage = "ExtractStringFromExceptionInternal called with an object that is not an exception";

// Frames that never get a location: the logging front end itself.
struct ExcludedFrame
{
    const char* namespaze;
    const char* type;
    const char* method; // null: every method of the type
};
// Of MonoBehaviour only print is listed; its other methods keep their location.
const ExcludedFrame kExcludedFrames[] = {
    {"VuruzEngine", "Debug", nullptr},
    {"VuruzEngine", "Logger", nullptr},
    {"VuruzEngine", "DebugLogHandler", nullptr},
    {"VuruzEngine", "StackTraceUtility", nullptr},
    {"VuruzEngine", "MonoBehaviour", "print"},
};

ScriptingString* NewString(const std::string& text)
{
    return scripting_string_new_len(text.data(), text.size());
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix simply compares unequal, so no length test is needed.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::char_traits<char>::length(suffix);
    // The length test must come first: the unsigned subtraction would wrap for a text shorter than
    // the suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Trim(const std::string& text)
{
    const char* const space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return std::string();
    // Once a first non-space character exists, the backward search finds one too, at the same
    // place or later, so the length is at least 1.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string ProjectFolder()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_StackTraceUtility));
    return scripting_string_to_utf8(VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder);
}

// A frame of the shadow stack: the methods have no file information in this player.
struct Frame
{
    const ScriptingMethod* method;
    const char* fileName;
    int32_t line;
};

bool IsOwnMethod(const ScriptingMethod* method)
{
    return method != nullptr && method->klass == VO2ROD_CLASS(VuruzEngine_StackTraceUtility);
}

// The calling thread's frames, newest first, without the frame of the StackTraceUtility entry point
// that asks.
std::vector<Frame> CaptureFrames()
{
    const ShadowStack& stack = t_ShadowStack;
    // The depth may exceed what the array holds, so the count is capped to keep the reads inside
    // it. With room for 4 frames and a depth of 6, for example, 4 are copied.
    uint32_t recorded = stack.depth < ShadowStack::kMaxFrames ? stack.depth : ShadowStack::kMaxFrames;
    // Drops one frame at most; a StackTraceUtility frame further down stays in the trace.
    if (recorded > 0 && IsOwnMethod(stack.frames[recorded - 1]))
        --recorded;
    std::vector<Frame> frames;
    // Counting down with i - 1 as the index yields newest first and keeps the unsigned counter
    // from wrapping; with nothing recorded the loop does not run.
    for (uint32_t i = recorded; i > 0; --i)
        frames.push_back(Frame{stack.frames[i - 1], nullptr, 0});
    return frames;
}

bool IsExcludedFrame(const char* namespaze, const char* type, const char* method)
{
    for (const ExcludedFrame& excluded : kExcludedFrames)
        if (std::strcmp(excluded.namespaze, namespaze) == 0 && std::strcmp(excluded.type, type) == 0 &&
            (excluded.method == nullptr || std::strcmp(excluded.method, method) == 0))
            return true;
    return false;
}

std::string FormatFrames(const std::vector<Frame>& frames)
{
    std::string text;
    text.reserve(255);
    const std::string folder = ProjectFolder();
    for (const Frame& frame : frames)
    {
        // A frame without a method or class gives no line at all, not an empty one.
        if (frame.method == nullptr)
            continue;
        ScriptingClassPtr type = scripting_method_get_class(frame.method);
        if (type == nullptr)
            continue;
        const char* namespaze = scripting_class_get_namespace(type);
        const char* typeName = scripting_class_get_name(type);
        const char* methodName = scripting_method_get_name(frame.method);
        if (namespaze != nullptr && namespaze[0] != '\0')
        {
            text += namespaze;
            text += kNamespaceSeparator;
        }
        text += typeName;
        text += kMemberSeparator;
        text += methodName;
        text += kParameterListOpening;
        for (uint32_t i = 0; i < scripting_method_get_param_count(frame.method); ++i)
        {
            if (i != 0)
                text += kListSeparator;
            // The name is a heap string that belongs to the caller, hence the free after each
            // parameter.
            char* parameterType = scripting_type_get_name(scripting_method_get_param_type(frame.method, i));
            text += parameterType;
            std::free(parameterType);
        }
        text += kClosing;
        // A missing namespace becomes an empty text because IsExcludedFrame passes it to strcmp.
        if (frame.fileName != nullptr && !IsExcludedFrame(namespaze != nullptr ? namespaze : "", typeName, methodName))
        {
            std::string file = frame.fileName;
            // Only the comparison uses the normalised copy. Swapping one character for another
            // keeps the length, so folder.size() characters can be cut from the original path as
            // well.
            std::string normalised = file;
            ReplaceAll(normalised, kPathSeparator, kNormalisedSeparator);
            if (!folder.empty() && normalised.compare(0, folder.size(), folder) == 0)
                file.erase(0, folder.size());
            text += kLocationOpening;
            text += file;
            text += kMemberSeparator;
            text += std::to_string(frame.line);
            text += kClosing;
        }
        text += kLineTerminator;
    }
    return text;
}

std::string FormatCurrentFrames()
{
    return FormatFrames(CaptureFrames());
}

// The trace of the caller, one line per managed frame.
ScriptingString* StackTraceUtility_ExtractStackTrace()
{
    return NewString(FormatCurrentFrames());
}

// The form scripts can call, taking a plain object. Null is tested before the class is read, and
// comparing for the exact class is enough because System.String is sealed.
bool StackTraceUtility_IsSystemFrameLine(ScriptingObject* line)
{
    if (line == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    if (scripting_object_get_class(line) != VO2ROD_CLASS(System_String))
        RaiseCorlibException("System", "InvalidCastException", "Specified cast is not valid.");
    const std::string text = scripting_string_to_utf8(reinterpret_cast<ScriptingString*>(line));
    for (const char* prefix : kSystemFramePrefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

bool IsSystemFrameLine(const std::string& line)
{
    for (const char* prefix : kSystemFramePrefixes)
        if (StartsWith(line, prefix))
            return true;
    return false;
}

// Readable trace lines: runtime wrappers and empty lines dropped, offsets and unknown files removed,
// paths made relative to the project folder; when stripping, runs of system frames shrink to their
// last line and the log's own "[file line n]" line goes.
ScriptingString* StackTraceUtility_PostprocessStacktrace(ScriptingString* oldString, bool stripEngineInternalInformation)
{
    if (oldString == nullptr)
        return scripting_string_new("");
    const std::string trace = scripting_string_to_utf8(oldString);
    const std::string folder = ProjectFolder();
    std::vector<std::string> pieces;
    // Splits at each newline and trims every piece, which also removes a carriage return before
    // the newline. The text after the last newline counts as a piece too, so a trace ending in a
    // newline yields a final empty piece that the next loop skips.
    for (size_t start = 0;;)
    {
        const size_t end = trace.find('\n', start);
        pieces.push_back(Trim(trace.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string result;
    result.reserve(trace.size());
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        std::string piece = pieces[i];
        if (piece.empty() || piece[0] == '\n' || StartsWith(piece, kUnmanagedFrameMarker))
            continue;
        if (stripEngineInternalInformation)
        {
            // Ends the whole trace, not just this line: everything from here on is left out.
            if (StartsWith(piece, kEditorViewMarker))
                break;
            // A system line is dropped when the next one is a system line as well. For "at
            // System.A.X ()", "at System.B.Y ()", "at Game.C.Z ()" the first goes, the second
            // stays without its " (at " location, and the third is untouched. The last piece has
            // no successor to look at and passes through unchanged.
            if (i + 1 < pieces.size() && IsSystemFrameLine(piece))
            {
                if (IsSystemFrameLine(pieces[i + 1]))
                    continue;
                const size_t location = piece.find(kLocationMarker);
                if (location != std::string::npos)
                    piece.erase(location);
            }
        }
        bool wrapper = false;
        for (const char* marker : kRuntimeWrapperMarkers)
            wrapper = wrapper || piece.find(marker) != std::string::npos;
        if (wrapper)
            continue;
        // Both ends are checked, so a line that merely begins with a bracket is kept.
        if (stripEngineInternalInformation && StartsWith(piece, kBracketOpening) && EndsWith(piece, kBracketClosing))
            continue;
        // Has to follow the tests above, which look at the line in its original form. The 3 is the
        // length of kFramePrefix.
        if (StartsWith(piece, kFramePrefix))
            piece.erase(0, 3);
        // Cuts from the space before the bracket through the closing bracket: "Game.C.Z ()
        // [0x00012] in: a.cs:7" becomes "Game.C.Z () in: a.cs:7". Without a closing bracket the
        // line is left alone.
        const size_t offset = piece.find(kNativeOffsetOpening);
        if (offset != std::string::npos)
        {
            const size_t closing = piece.find(kBracketClosing, offset);
            if (closing != std::string::npos)
                piece.erase(offset, closing - offset + 1);
        }
        ReplaceAll(piece, kUnknownFileMarker, "");
        // Slashes are unified before the folder is looked for, because the stored folder contains
        // forward slashes only.
        ReplaceAll(piece, kPathSeparator, kNormalisedSeparator);
        if (!folder.empty())
            ReplaceAll(piece, folder, "");
        for (char& c : piece)
            if (c == '\\')
                c = '/';
        // Rewrites the file part into the bracketed form: "Game.C.Z () in: a.cs:7" becomes
        // "Game.C.Z () (at a.cs:7)". The last marker is used, so the same text earlier in the line
        // survives, and the 5 must stay equal to the length of kFileMarker.
        const size_t file = piece.rfind(kFileMarker);
        if (file != std::string::npos)
        {
            piece.erase(file, 5);
            piece.insert(file, kLocationOpening);
            piece += kClosing;
        }
        result += piece;
        result += kLineTerminator;
    }
    return NewString(result);
}

// The innermost exception's "Type: message" line, and the traces from the innermost out with a
// re-throw line before each outer one, followed by the stack of the caller.
void StackTraceUtility_ExtractStringFromExceptionInternal(ScriptingObject* exceptionObject, ScriptingString** message,
                                                          ScriptingString** stackTrace)
{
    if (exceptionObject == nullptr)
        RaiseCorlibException("System", "ArgumentException", kNullExceptionMessage);
    // The fields read below exist only on System.Exception and its subclasses, so the type is
    // settled before the cast.
    if (!scripting_class_is_subclass_of(scripting_object_get_class(exceptionObject), VO2ROD_CLASS(System_Exception)))
        RaiseCorlibException("System", "ArgumentException", kNotAnExceptionMessage);
    System_Exception* exception = reinterpret_cast<System_Exception*>(exceptionObject);
    const std::string ownTrace = scripting_string_to_utf8(exception->_stackTraceString);
    std::string built;
    // Only a capacity guess; the string grows if the chain turns out longer.
    built.reserve(ownTrace.empty() ? 512 : ownTrace.size() * 2);
    std::string messageText;
    std::string traceText;
    // Walks from the outermost exception inwards and puts each trace in front of what is there.
    // For an outer A with trace "a" and an inner B with trace "b", the first pass leaves "Rethrow
    // as A: m", then "a"; the second puts "b" before them. messageText is overwritten on each
    // pass, so B's line is the one that remains.
    for (System_Exception* link = exception; link != nullptr; link = link->_innerException)
    {
        const std::string linkTrace = scripting_string_to_utf8(link->_stackTraceString);
        traceText = traceText.empty() ? linkTrace : linkTrace + kLineTerminator + traceText;
        std::string line = scripting_class_get_name(scripting_object_get_class(&link->header));
        const std::string linkMessage = scripting_string_to_utf8(link->_message);
        // A blank message leaves the class name alone, without a trailing ": ". Any other message
        // is added untrimmed.
        if (!Trim(linkMessage).empty())
            line += kMessageSeparator + linkMessage;
        messageText = line;
        if (link->_innerException != nullptr)
            traceText = kRethrowPrefix + line + kLineTerminator + traceText;
    }
    built += traceText;
    built += kLineTerminator;
    built += FormatCurrentFrames();
    *message = NewString(messageText);
    *stackTrace = NewString(built);
}

// Gives projectFolder a string object before ProjectFolder() reads it, since that function asks
// for class initialisation first.
void StackTraceUtility_cctor()
{
    VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder = scripting_string_new("");
}

void StackTraceUtility_SetProjectFolder(ScriptingString* folder)
{
    // Without this, the class constructor could run after the store and overwrite the folder.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_StackTraceUtility));
    // Null or an empty string is stored as it came. Otherwise "C:\Game" is stored as "C:/Game",
    // the form both path comparisons expect.
    if (folder != nullptr && scripting_string_length(folder) > 0)
    {
        std::string text = scripting_string_to_utf8(folder);
        ReplaceAll(text, kPathSeparator, kNormalisedSeparator);
        folder = NewString(text);
    }
    VO2ROD_STATICS(VuruzEngine_StackTraceUtility)->projectFolder = folder;
}

void UnhandledExceptionHandler_RegisterUECatcher()
{
    // Sets a flag and nothing more. The class table below gives this type no class constructor, so
    // no initialisation is requested first.
    VO2ROD_STATICS(VuruzEngine_UnhandledExceptionHandler)->registered = true;
}

// The exception's own override of a text getter of System.Exception.
ScriptingString* VirtualExceptionText(ScriptingObject* exception, const char* getter)
{
    // Finds the getter as System.Exception declares it, then resolves it against the object's own
    // class, so an overridden Message or StackTrace is the one called. The getter must take no
    // parameters, and the exception must be an instance of System.Exception or a subclass.
    ScriptingMethodPtr declared = scripting_class_get_method_from_name(VO2ROD_CLASS(System_Exception), getter, 0);
    ScriptingMethodPtr method = scripting_object_get_virtual_method(exception, declared);
    return reinterpret_cast<ScriptingString* (*)(ScriptingObject*)>(method->nativeFunction)(exception);
}
} // namespace

// Logs one entry per exception, outermost first, following the inner links until there are none;
// null logs nothing.
void UnhandledExceptionHandler_LogExceptionChain(ScriptingObject* exception)
{
    for (System_Exception* link = reinterpret_cast<System_Exception*>(exception); link != nullptr;
         link = link->_innerException)
        Debug_LogException(&link->header);
}

// The runtime hands over the exception object itself (it has no event-arguments class); anything
// that is not a class-library exception is reported without texts.
void UnhandledExceptionHandler_OnUnhandledException(ScriptingObject*, ScriptingObject* exceptionObject)
{
    // The null test guards the class lookup to its right.
    const bool isException = exceptionObject != nullptr &&
                             scripting_class_is_subclass_of(scripting_object_get_class(exceptionObject),
                                                            VO2ROD_CLASS(System_Exception));
    if (!isException)
    {
        Binding::UnhandledExceptionHandler_iOSNativeUnhandledExceptionHandler::Call(nullptr, nullptr, nullptr);
        return;
    }
    // The log receives the whole chain, whereas the native handler gets only the outermost
    // exception, under its full type name with the namespace.
    UnhandledExceptionHandler_LogExceptionChain(exceptionObject);
    ScriptingString* type = scripting_string_new(scripting_class_get_full_name(scripting_object_get_class(exceptionObject)));
    Binding::UnhandledExceptionHandler_iOSNativeUnhandledExceptionHandler::Call(
        type, VirtualExceptionText(exceptionObject, "get_Message"), VirtualExceptionText(exceptionObject, "get_StackTrace"));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_StackTraceUtility, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "StackTraceUtility",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_STATIC_FIELD(VuruzEngine_StackTraceUtility_StaticFields, projectFolder, "System.String", kFieldAttrPrivate);
    VO2ROD_METHOD("ExtractStackTrace", StackTraceUtility_ExtractStackTrace, "System.String", "",
                  kMethodAttrPublic | kMethodAttrStatic);
    VO2ROD_METHOD("PostprocessStacktrace", StackTraceUtility_PostprocessStacktrace, "System.String",
                  "System.String,System.Boolean", kMethodAttrPrivate | kMethodAttrStatic);
    // The two strings are out parameters, matching the ScriptingString** arguments that the
    // function fills at its end. When it raises for a bad argument, neither has been written.
    VO2ROD_METHOD("ExtractStringFromExceptionInternal", StackTraceUtility_ExtractStringFromExceptionInternal,
                  "System.Void", "System.Object,out System.String&,out System.String&",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("SetProjectFolder", StackTraceUtility_SetProjectFolder, "System.Void", "System.String",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("IsSystemFrameLine", StackTraceUtility_IsSystemFrameLine, "System.Boolean", "System.Object",
                  kMethodAttrPrivate | kMethodAttrStatic);
    builder.ClassConstructor(&StackTraceUtility_cctor);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UnhandledExceptionHandler, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "UnhandledExceptionHandler", VO2ROD_DEF(System_Object),
                   kTypeAttrNotPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_STATIC_FIELD(VuruzEngine_UnhandledExceptionHandler_StaticFields, registered, "System.Boolean",
                        kFieldAttrPrivate);
    VO2ROD_METHOD("RegisterUECatcher", UnhandledExceptionHandler_RegisterUECatcher, "System.Void", "",
                  kMethodAttrPrivate | kMethodAttrStatic);
    // Two objects are declared to fit the runtime's call, though the function leaves the first one
    // unnamed and uses only the second.
    VO2ROD_METHOD("OnUnhandledException", UnhandledExceptionHandler_OnUnhandledException, "System.Void",
                  "System.Object,System.Object", kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("LogExceptionChain", UnhandledExceptionHandler_LogExceptionChain, "System.Void", "System.Exception",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()
