#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// The class library's general delegate types, with the instances that compiled code uses. Their
// Invoke is the runtime's delegate invocation (ManagedDelegate::Invoke).

// delegate void Action()
struct System_Action
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(System_Action);

// delegate void Action<T>(T obj)
template <typename T> struct System_Action_1
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(System_Action_1);
VO2ROD_DECLARE_CLASS(System_Action_1_Boolean);

// delegate TResult Func<TResult>()
template <typename TResult> struct System_Func_1
{
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(System_Func_1);
VO2ROD_DECLARE_CLASS(System_Func_1_Boolean);
