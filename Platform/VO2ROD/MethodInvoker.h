/*
 * Adapts a C++ function, fixed at compile time, to one call shape: method, receiver and an array
 * of argument slots in, an object pointer out. Invoke opens a shadow stack frame and passes an
 * index sequence to Call, which unpacks the slots, runs the function and turns its result into an
 * object.
 */
#pragma once
#include <type_traits>
#include <utility>
#include "Platform/VO2ROD/ShadowStack.h"

struct ScriptingClass;
struct ScriptingMethod;
struct ScriptingObject;
ScriptingObject* scripting_value_box(ScriptingClass* klass, const void* value);
ScriptingClass* MethodReturnClass(const ScriptingMethod* method);

// The uniform invoker behind each registered method. C++ parameters of pointer type receive the
// argument pointer itself (references, by-reference and out parameters); all others are read from
// the argument's slot. A managed IntPtr is therefore an intptr_t in C++, never a pointer.
namespace vo2rod_invoke
{
template <typename T>
inline T FromSlot(void* slot)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(slot);
    else
        return *static_cast<std::remove_reference_t<T>*>(slot);
}

// Boxing copies as many bytes as the return class's native size from the local value, so that size
// must not exceed sizeof(R).
template <typename R>
inline ScriptingObject* ToResult(const ScriptingMethod* method, R value)
{
    if constexpr (std::is_pointer_v<R>)
        return reinterpret_cast<ScriptingObject*>(value);
    else
        return scripting_value_box(MethodReturnClass(method), &value);
}
} // namespace vo2rod_invoke

// Declared only: a signature that fits neither specialization does not compile. The flag is needed
// because a function taking a receiver also matches the static pattern.
template <typename F, F function, bool instance>
struct MethodInvoker;

template <typename R, typename... A, R (*function)(A...)>
struct MethodInvoker<R (*)(A...), function, false>
{
    static ScriptingObject* Invoke(const ScriptingMethod* method, void* receiver, void** args)
    {
        (void)receiver;
        // A named local, so the frame lasts through argument reading, the call and any boxing.
        ShadowStackFrame frame(method);
        return Call(method, args, std::index_sequence_for<A...>{});
    }
    template <size_t... I>
    static ScriptingObject* Call(const ScriptingMethod* method, void** args, std::index_sequence<I...>)
    {
        (void)args;
        if constexpr (std::is_void_v<R>)
        {
            function(vo2rod_invoke::FromSlot<A>(args[I])...);
            (void)method;
            return nullptr;
        }
        else
            return vo2rod_invoke::ToResult<R>(method, function(vo2rod_invoke::FromSlot<A>(args[I])...));
    }
};

// Self takes the first C++ parameter, so args[0] belongs to the second.
template <typename R, typename Self, typename... A, R (*function)(Self, A...)>
struct MethodInvoker<R (*)(Self, A...), function, true>
{
    static_assert(std::is_pointer_v<Self>, "the receiver of an instance method is a pointer");
    static ScriptingObject* Invoke(const ScriptingMethod* method, void* receiver, void** args)
    {
        // The receiver is not tested for null here.
        ShadowStackFrame frame(method);
        return Call(method, static_cast<Self>(receiver), args, std::index_sequence_for<A...>{});
    }
    template <size_t... I>
    static ScriptingObject* Call(const ScriptingMethod* method, Self self, void** args, std::index_sequence<I...>)
    {
        (void)args;
        if constexpr (std::is_void_v<R>)
        {
            function(self, vo2rod_invoke::FromSlot<A>(args[I])...);
            (void)method;
            return nullptr;
        }
        else
            return vo2rod_invoke::ToResult<R>(method, function(self, vo2rod_invoke::FromSlot<A>(args[I])...));
    }
};
