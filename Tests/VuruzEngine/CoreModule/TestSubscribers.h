#pragma once
#include <initializer_list>
#include <string>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"

// Subscribers of engine callbacks written as game scripts would write them: static methods of a test
// class, combined into one delegate of the callback's class in the order given.
template <typename Delegate>
Delegate* CombinedSubscribers(ScriptingClass* listenerClass, ScriptingClass* delegateClass,
                              std::initializer_list<const char*> methods)
{
    System_MulticastDelegate* list = nullptr;
    for (const char* method : methods)
        list = ManagedDelegate::Combine(
            list, ManagedDelegate::Create(delegateClass, nullptr,
                                          scripting_class_get_method_from_name(listenerClass, method, -1)));
    return reinterpret_cast<Delegate*>(list);
}

// What a failing subscriber throws, and how many of those the log holds. The first managed exception
// logged in a process may bring look-up messages of its own, so only these are counted.
constexpr char kListenerFailure[] = "listener failed";

[[noreturn]] inline void RaiseListenerFailure()
{
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", kListenerFailure));
}

inline int ListenerFailuresLogged(const CapturedLogRecords& log)
{
    int count = 0;
    for (const std::string& message : log.Messages())
        count += message.find(kListenerFailure) != std::string::npos ? 1 : 0;
    return count;
}
