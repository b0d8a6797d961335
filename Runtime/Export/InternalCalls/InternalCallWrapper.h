#pragma once
#include <atomic>
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallTypes.h"

// The managed side of an internal call: resolves its signature text on first use, keeps the address
// and from then on only forwards. Checks belong to the native implementation.
[[noreturn]] inline void RaiseMissingInternalCall(const char* signature)
{
    scripting_raise_exception(
        scripting_exception_from_name_msg(scripting_get_corlib(), "System", "MissingMethodException", signature));
}

template <typename Function, const char* Signature>
struct InternalCallWrapper;

template <typename Result, typename... Arguments, const char* Signature>
struct InternalCallWrapper<Result(Arguments...), Signature>
{
    typedef Result (*Pointer)(Arguments...);

    // Relaxed: two threads resolving at once store the same address, and the table is read-only by then.
    static inline std::atomic<Pointer> slot{nullptr};

    static Result Call(Arguments... arguments)
    {
        Pointer function = slot.load(std::memory_order_relaxed);
        if (function == nullptr)
            function = Resolve();
        return function(arguments...);
    }

    static Pointer Resolve()
    {
        Pointer function = reinterpret_cast<Pointer>(runtime_resolve_internal_call(Signature));
        // The slot stays empty, so the next call tries again and throws again.
        if (function == nullptr)
            RaiseMissingInternalCall(Signature);
        slot.store(function, std::memory_order_relaxed);
        return function;
    }
};
