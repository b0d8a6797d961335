/*
 * Gives the engine three operations on a managed stream: read, seek and length. Each one checks
 * the result address, validates the stream, calls the stream member by name and stores the unboxed
 * result at the address. Errors leave as managed exceptions, in which case nothing is stored.
 */
#include "VuruzEngine/CoreModule/ManagedStreamHelpers.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// The exception is created with a message alone, so the parameter name is written into its field
// before the raise.
[[noreturn]] void RaiseArgument(const char* message, const char* parameter)
{
    ScriptingExceptionPtr exception =
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "ArgumentException", message);
    reinterpret_cast<System_ArgumentException*>(exception)->m_paramName = scripting_string_new(parameter);
    scripting_raise_exception(exception);
}

// The refusal of a zero result address that the coroutine scheduler's entry point also gives.
void CheckResultAddress(intptr_t returnValueAddress)
{
    // The address is written through directly later on, so zero has to be refused before any
    // stream member runs.
    if (returnValueAddress == 0)
        RaiseArgument("Return value address cannot be 0.", "returnValueAddress");
}

// The stream member of that name, dispatched as a callvirt would; null when the object has none.
ScriptingMethodPtr StreamMember(ScriptingObject* stream, const char* name, int parameterCount)
{
    // The lookup by name and parameter count finds a declaration; the second step picks the
    // override that this object's class really uses.
    ScriptingMethodPtr method = scripting_class_get_method_from_name(stream->klass, name, parameterCount);
    return method != nullptr ? scripting_object_get_virtual_method(stream, method) : nullptr;
}

// Invokes a member and passes on its failure. Reference arguments go into the array as they are,
// value arguments as the address of their value.
ScriptingObject* CallStream(ScriptingObject* stream, const char* name, int parameterCount, void** arguments)
{
    ScriptingMethodPtr method = StreamMember(stream, name, parameterCount);
    if (method == nullptr)
        RaiseArgument("Stream does not support this operation.", "stream");
    // The invoke hands a managed exception back through this variable; raising it again lets the
    // caller see the stream's own error.
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObject* result = scripting_method_invoke(method, stream, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return result;
}

// A missing getter counts as false. An object without get_CanRead is thus reported as not
// readable, not as lacking the operation.
bool StreamFlag(ScriptingObject* stream, const char* name)
{
    if (StreamMember(stream, name, 0) == nullptr)
        return false;
    ScriptingObject* value = CallStream(stream, name, 0, nullptr);
    return value != nullptr && *static_cast<bool*>(scripting_object_unbox(value));
}

// Copies the value out of its box; a null result becomes zero.
template <typename T>
T Unboxed(ScriptingObject* value)
{
    return value != nullptr ? *static_cast<T*>(scripting_object_unbox(value)) : T();
}
} // namespace

void ManagedStreamHelpers_ValidateStream(ScriptingObject* stream)
{
    if (stream == nullptr)
        vo2rod_collections::RaiseArgumentNull("stream");
    // Readability comes first, so a stream that is neither readable nor seekable gets the first
    // message.
    if (!StreamFlag(stream, "get_CanRead"))
        RaiseArgument("Stream is not readable.", "stream");
    if (!StreamFlag(stream, "get_CanSeek"))
        RaiseArgument("Stream is not seekable.", "stream");
}

void ManagedStreamHelpers_ManagedStreamRead(ScriptingArray* buffer, int32_t offset, int32_t count, ScriptingObject* stream,
                                            intptr_t returnValueAddress)
{
    CheckResultAddress(returnValueAddress);
    ManagedStreamHelpers_ValidateStream(stream);
    // The buffer is a reference and goes in directly, while the two numbers go in by address. The
    // order must match Read(buffer, offset, count).
    void* arguments[] = {buffer, &offset, &count};
    *reinterpret_cast<int32_t*>(returnValueAddress) = Unboxed<int32_t>(CallStream(stream, "Read", 3, arguments));
}

void ManagedStreamHelpers_ManagedStreamSeek(int64_t offset, uint32_t origin, ScriptingObject* stream,
                                            intptr_t returnValueAddress)
{
    CheckResultAddress(returnValueAddress);
    ManagedStreamHelpers_ValidateStream(stream);
    // The enum argument is read as an int32, so the unsigned origin is copied into one that has an
    // address. In .NET 0 is the beginning, 1 the current position and 2 the end.
    int32_t seekOrigin = static_cast<int32_t>(origin);
    void* arguments[] = {&offset, &seekOrigin};
    *reinterpret_cast<int64_t*>(returnValueAddress) = Unboxed<int64_t>(CallStream(stream, "Seek", 2, arguments));
}

void ManagedStreamHelpers_ManagedStreamLength(ScriptingObject* stream, intptr_t returnValueAddress)
{
    CheckResultAddress(returnValueAddress);
    ManagedStreamHelpers_ValidateStream(stream);
    *reinterpret_cast<int64_t*>(returnValueAddress) = Unboxed<int64_t>(CallStream(stream, "get_Length", 0, nullptr));
}

// Abstract together with sealed is how a static class appears in metadata: it can be neither
// created nor derived from.
VO2ROD_CLASS_BEGIN(VuruzEngine_ManagedStreamHelpers, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "ManagedStreamHelpers",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t flags = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("ValidateStream", ManagedStreamHelpers_ValidateStream, "System.Void", "System.Object", flags);
    VO2ROD_METHOD("ManagedStreamRead", ManagedStreamHelpers_ManagedStreamRead, "System.Void",
                  "System.Byte[],System.Int32,System.Int32,System.Object,System.IntPtr", flags);
    VO2ROD_METHOD("ManagedStreamSeek", ManagedStreamHelpers_ManagedStreamSeek, "System.Void",
                  "System.Int64,System.UInt32,System.Object,System.IntPtr", flags);
    VO2ROD_METHOD("ManagedStreamLength", ManagedStreamHelpers_ManagedStreamLength, "System.Void",
                  "System.Object,System.IntPtr", flags);
VO2ROD_CLASS_END()
