/*
 * Builds managed exceptions from printf-style messages and, in the Raise forms, throws them into
 * the managed caller. Most forms share one path: the text is formatted into a stack buffer and
 * handed to the runtime with a class name of the core library. CreateVuruzException differs in
 * looking for its class in an engine assembly, which it reaches through the scripting manager's
 * hooks. Each variadic form ends its argument list before it returns or raises.
 */
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingManagerHooks.h"
#include "Runtime/Utilities/Format.h"

namespace
{
const char* const kCoreModuleAssembly = "VuruzEngine.CoreModule.dll";

// Lives on the stack, so building an exception needs about 5 KB of free stack but no native heap
// block for the text.
struct MessageBuffer
{
    char text[kManagedExceptionMessageSize];
};

void FormatMessage(MessageBuffer& buffer, const char* format, va_list args)
{
    // Terminated before formatting, so a null format yields an empty message and not uninitialised
    // bytes.
    buffer.text[0] = '\0';
    if (format != nullptr)
        VFormatToBuffer(buffer.text, sizeof(buffer.text), format, args);
}

// Consumes args, so a caller cannot format from the same list again without va_copy; starting and
// ending the list stays with the caller.
ScriptingExceptionPtr CreateCorlibException(const char* namespaze, const char* name, const char* format, va_list args)
{
    MessageBuffer buffer;
    FormatMessage(buffer, format, args);
    return scripting_exception_from_name_msg(scripting_get_corlib(), namespaze, name, buffer.text);
}
} // namespace

ScriptingExceptionPtr CreateManagedException(const char* namespaze, const char* name, const char* format, va_list args)
{
    return CreateCorlibException(namespaze, name, format, args);
}

ScriptingExceptionPtr CreateArgumentException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateCorlibException("System", "ArgumentException", format, args);
    va_end(args);
    return exception;
}

void RaiseArgumentException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateCorlibException("System", "ArgumentException", format, args);
    // The list has to be ended before the raise, which does not return: a statement after it would
    // not run.
    va_end(args);
    scripting_raise_exception(exception);
}

ScriptingExceptionPtr CreateNullReferenceException()
{
    return scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NullReferenceException", "");
}

ScriptingExceptionPtr CreateNullReferenceExceptionFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateCorlibException("System", "NullReferenceException", format, args);
    va_end(args);
    return exception;
}

void RaiseNullReferenceException()
{
    scripting_raise_exception(CreateNullReferenceException());
}

void RaiseNullReferenceExceptionFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateCorlibException("System", "NullReferenceException", format, args);
    va_end(args);
    scripting_raise_exception(exception);
}

ScriptingExceptionPtr CreateInvalidOperationException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateCorlibException("System", "InvalidOperationException", format, args);
    va_end(args);
    return exception;
}

ScriptingExceptionPtr CreateIndexOutOfRangeException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateCorlibException("System", "IndexOutOfRangeException", format, args);
    va_end(args);
    return exception;
}

ScriptingExceptionPtr CreateArgumentNullException(const char* parameterName)
{
    // The runtime composes this message itself from the parameter name, so no buffer is needed.
    return scripting_exception_argument_null(parameterName);
}

ScriptingExceptionPtr CreateVuruzException(const char* format, va_list args)
{
    // Formatted once, up front: both the engine exception and the fallback use this buffer, as
    // args cannot be walked a second time.
    MessageBuffer buffer;
    FormatMessage(buffer, format, args);
    // No hooks installed, a hook left unset and an assembly that is not found all end in a null
    // image, and so in the fallback below.
    const ScriptingManagerHooks* hooks = GetScriptingManagerHooks();
    ScriptingImage* image = hooks != nullptr && hooks->findAssemblyImageByName != nullptr
                                ? hooks->findAssemblyImageByName(kCoreModuleAssembly)
                                : nullptr;
    ScriptingExceptionPtr exception =
        image != nullptr ? scripting_exception_from_name_msg(image, "VuruzEngine", "VuruzException", buffer.text)
                         : nullptr;
    // Also covers an image that was found but gave no exception object, not only a missing image.
    if (exception == nullptr)
        exception = scripting_exception_from_name_msg(scripting_get_corlib(), "System", "Exception", buffer.text);
    return exception;
}

ScriptingExceptionPtr CreateVuruzExceptionFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    ScriptingExceptionPtr exception = CreateVuruzException(format, args);
    va_end(args);
    return exception;
}

void RaiseManagedException(const char* namespaze, const char* name, const char* format, va_list args)
{
    scripting_raise_exception(CreateCorlibException(namespaze, name, format, args));
}

void RaiseSystemException(const char* name, const char* format, va_list args)
{
    // Fixes the namespace: the name "ArgumentException" gives System.ArgumentException, as
    // RaiseManagedException does with "System" and that name.
    scripting_raise_exception(CreateCorlibException("System", name, format, args));
}
