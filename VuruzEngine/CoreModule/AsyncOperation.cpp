/*
 * Connects a native asynchronous operation with its managed object: completion runs the stored
 * callback, and finalisation gives the native pointer back. Both methods take the value out of its
 * field and clear the field before acting on it, so a later call finds the field already empty.
 * The registrations at the end expose both methods and the callback's delegate type.
 */
#include "VuruzEngine/CoreModule/AsyncOperation.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// The generic instance macro takes a describing function, and this delegate type adds no members
// of its own.
template <typename S>
void DescribeNothing(ClassBuilder&)
{
}
typedef System_Action_1<VuruzEngine_AsyncOperation*> ActionOfAsyncOperation;
} // namespace

void AsyncOperation_Finalize(VuruzEngine_AsyncOperation* self)
{
    const intptr_t operation = self->m_Ptr;
    self->m_Ptr = 0;
    Binding::AsyncOperation_InternalDestroy::Call(operation);
}

void AsyncOperation_InvokeCompletionEvent(VuruzEngine_AsyncOperation* self)
{
    System_MulticastDelegate* callback = self->m_completeCallback;
    if (callback == nullptr)
        return;
    // Cleared before the call, so that a callback which leads back here does not run twice and one
    // that throws is not kept.
    self->m_completeCallback = nullptr;
    void* arguments[] = {self};
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(callback, arguments, &exception);
    // The invoke hands a callback's exception back as a value; raising it here passes it on to the
    // caller.
    if (exception != nullptr)
        scripting_raise_exception(exception);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AsyncOperation, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "AsyncOperation",
                   VO2ROD_DEF(VuruzEngine_YieldInstruction), kTypeAttrPublic)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_completeCallback, "System.Action`1<VuruzEngine.AsyncOperation>", kFieldAttrPrivate);
    VO2ROD_METHOD("Finalize", AsyncOperation_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("InvokeCompletionEvent", AsyncOperation_InvokeCompletionEvent, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()

// The completion callback's type: Action<AsyncOperation>.
VO2ROD_GENERIC_INSTANCE(System_Action_1_AsyncOperation, ActionOfAsyncOperation, VO2ROD_CORLIB, "System", "Action`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed,
                        "VuruzEngine.AsyncOperation", DescribeNothing)
