#pragma once
#include <cstdarg>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Logging/LogAssert.h"

// Managed exceptions made by native code that serves managed code. The Create forms return the
// exception; the Raise forms throw it into the managed caller and do not return, so an internal call
// creates into a local, finishes its clean-up and raises last. Messages are formatted into 5120
// bytes (at most 5119 characters; longer text is cut).

constexpr size_t kManagedExceptionMessageSize = 5120;

// namespace.name of the core library.
ScriptingExceptionPtr CreateManagedException(const char* namespaze, const char* name, const char* format, va_list args);
ScriptingExceptionPtr CreateArgumentException(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
[[noreturn]] void RaiseArgumentException(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
ScriptingExceptionPtr CreateNullReferenceException();
ScriptingExceptionPtr CreateNullReferenceExceptionFormat(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
[[noreturn]] void RaiseNullReferenceException();
[[noreturn]] void RaiseNullReferenceExceptionFormat(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
ScriptingExceptionPtr CreateInvalidOperationException(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
ScriptingExceptionPtr CreateIndexOutOfRangeException(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
// The runtime's System.ArgumentNullException for that parameter; a missing "this" is "_vuruz_self".
ScriptingExceptionPtr CreateArgumentNullException(const char* parameterName);
// VuruzEngine.VuruzException of "VuruzEngine.CoreModule.dll". Without that assembly in the scripting
// manager's list the exception is a System.Exception with the same message, so a raise never lacks one.
ScriptingExceptionPtr CreateVuruzException(const char* format, va_list args);
ScriptingExceptionPtr CreateVuruzExceptionFormat(const char* format, ...) VZ_PRINTF_FORMAT(1, 2);
[[noreturn]] void RaiseManagedException(const char* namespaze, const char* name, const char* format, va_list args);
// name of the namespace "System".
[[noreturn]] void RaiseSystemException(const char* name, const char* format, va_list args);
