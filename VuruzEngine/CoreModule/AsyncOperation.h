#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "VuruzEngine/CoreModule/Coroutines.h"

// VuruzEngine.AsyncOperation: the managed face of an engine operation that a coroutine can yield.
// m_Ptr is the native operation, which holds one reference for this object until it is finalised.
struct VuruzEngine_AsyncOperation
{
    VuruzEngine_YieldInstruction base;
    intptr_t m_Ptr;
    System_MulticastDelegate* m_completeCallback;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_AsyncOperation);

// Gives the native operation back; the engine defers its destruction to the main thread.
void AsyncOperation_Finalize(VuruzEngine_AsyncOperation* self);
// Called by the engine on completion: the callback runs at most once.
void AsyncOperation_InvokeCompletionEvent(VuruzEngine_AsyncOperation* self);
