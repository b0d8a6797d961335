/*
 * Binds each row of the internal call list to a native function under its managed name. The list
 * is included twice: the first pass defines a name constant and a registration function per row,
 * the second calls those functions in list order. InstallInternalCallTable only hands over the
 * address of RegisterInternalCallTable, so nothing is registered until that function runs.
 */
#include "Runtime/Export/InternalCallTable.h"
#include <cstdio>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/InternalCallRegistration.h"

namespace
{
[[noreturn, maybe_unused]] void RaiseNotAvailable(const char* name)
{
    char message[256];
    // A long name is cut to fit the buffer, terminator included.
    std::snprintf(message, sizeof(message), "The internal call %s is not available in this build.", name);
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "NotImplementedException", message));
}

// Stands in for a native implementation that a later subsystem provides; same signature as the real one.
template <typename Function, const char* Name>
struct InternalCallStub;

// Splits the row's function type into result and parameters, so the stub has exactly the signature
// the caller expects. Call needs no return value because RaiseNotAvailable does not return.
template <typename Result, typename... Arguments, const char* Name>
struct InternalCallStub<Result(Arguments...), Name>
{
    static Result Call(Arguments...) { RaiseNotAvailable(Name); }
};

// The row's last argument is pasted onto this prefix and picks the function: Native takes
// InternalCalls::id, Stub instantiates a stub and so needs no definition elsewhere.
#define INTERNAL_CALL_FUNCTION_Native(id, type) &InternalCalls::id
#define INTERNAL_CALL_FUNCTION_Stub(id, type) &InternalCallStub<type, id##_Name>::Call
// The name is a constant of the program; neither the stub nor the runtime's caller copies it.
#define INTERNAL_CALL(id, name, parameters, type, native)                                       \
    constexpr char id##_Name[] = name;                                                          \
    void Register_##id()                                                                        \
    {                                                                                           \
        scripting_add_internal_call(id##_Name,                                                  \
                                    reinterpret_cast<const void*>(INTERNAL_CALL_FUNCTION_##native(id, type))); \
    }
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
} // namespace

void RegisterInternalCallTable()
{
#define INTERNAL_CALL(id, name, parameters, type, native) Register_##id();
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
}

void InstallInternalCallTable()
{
    SetInternalCallTable(&RegisterInternalCallTable);
}
