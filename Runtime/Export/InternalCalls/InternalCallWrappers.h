#pragma once
#include "Runtime/Export/InternalCalls/InternalCallWrapper.h"

// One binding wrapper per internal call, by the id of its row: Binding::Transform_get_childCount::Call(self).
// Only the wrappers that managed code calls are instantiated.
namespace Binding
{
#define INTERNAL_CALL(id, name, parameters, type, native) \
    inline constexpr char id##_Signature[] = name parameters;  \
    using id = InternalCallWrapper<type, id##_Signature>;
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
} // namespace Binding
