#pragma once
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"

// The native implementations of the internal calls marked Native in the list, declared from the list:
// a definition whose signature drifts from its row fails to compile instead of binding the wrong
// function. Each binding unit defines its rows as InternalCalls::<id>.
namespace InternalCalls
{
#define INTERNAL_CALL_DECLARE_Native(id) id##_Function id;
#define INTERNAL_CALL_DECLARE_Stub(id)
#define INTERNAL_CALL(id, name, parameters, type, native) \
    using id##_Function = type;                           \
    INTERNAL_CALL_DECLARE_##native(id)
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
#undef INTERNAL_CALL_DECLARE_Stub
#undef INTERNAL_CALL_DECLARE_Native
} // namespace InternalCalls
