/*
 * Starts and stops the coroutines of one behaviour. Each start ends in CreateCoroutine, which
 * links a record into m_ActiveCoroutines and runs its first step at once; a start by name gets
 * there through CallMethodOrStartCoroutine when the script method returns an enumerator. The stops
 * work on two things that must agree: that list, and the wake-ups queued with the delayed-call
 * manager under this behaviour's instance id and Coroutine::ContinueCoroutine. Wake-ups are
 * cancelled before a record is stopped, so none is left to resume it.
 */
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Utilities/Format.h"

namespace
{
void LogPlain(const char* text, int32_t instanceID)
{
    DebugStringToFile(text, __FILE__, __LINE__, kLogModeLog, instanceID);
}

// Either flag is enough. A behaviour without a game object counts as not being deactivated.
bool IsBeingDeactivated(const GameObject* gameObject)
{
    return gameObject != nullptr &&
           (gameObject->GetActivationState() &
            (GameObject::kDeactivatingChildren | GameObject::kDeactivatingComponents)) != 0;
}

// The implementation of an IEnumerator method on the enumerator's class, or null.
ScriptingMethodPtr FindImplementation(ScriptingObjectPtr enumerator, ScriptingMethodPtr declared)
{
    if (declared == nullptr)
        return nullptr;
    ScriptingClassPtr iEnumerator = scripting_method_get_class(declared);
    // The virtual lookup makes sense only on an object whose class implements the interface, so
    // this test comes first.
    if (!scripting_class_is_assignable_from(iEnumerator, scripting_object_get_class(enumerator)))
        return nullptr;
    ScriptingMethodPtr implementation = scripting_object_get_virtual_method(enumerator, declared);
    // Getting the interface's own declaration back means there is no body to call, which counts as
    // not found.
    return implementation != declared ? implementation : nullptr;
}

// A null match function takes every wake-up of the instance id. Without a manager there is nothing
// to cancel.
void CancelAllWakeUpsMatching(int32_t instanceID, DelayedCallManager::MatchFunction match, void* userData)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(instanceID, &Coroutine::ContinueCoroutine, match, userData);
}
} // namespace

bool MonoBehaviour::CreateCoroutine(ScriptingObjectPtr enumerator, ScriptingMethodPtr method, Coroutine** result)
{
    // Cleared before any check, so a refused start and a coroutine that ends in its first step
    // both leave null here.
    if (result != nullptr)
        *result = nullptr;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    ScriptingMethodPtr moveNext = enumerator != nullptr ? FindImplementation(enumerator, common.iEnumeratorMoveNext) : nullptr;
    ScriptingMethodPtr current = enumerator != nullptr ? FindImplementation(enumerator, common.iEnumeratorGetCurrent) : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        if (method != nullptr)
            LogPlain(FormatString("Coroutine '%s' couldn't be started!", scripting_method_get_name(method)).c_str(),
                     GetInstanceID());
        else
            LogPlain("Coroutine couldn't be started!", GetInstanceID());
        return false;
    }
    // Callers that start from a method's return value have not tested whether the game object is
    // active, so a message sent during deactivation can get this far with an enumerator.
    if (IsBeingDeactivated(GetGameObjectPtr()))
    {
        if (method != nullptr)
            ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the game object '%s' is being "
                                           "deactivated!",
                                           scripting_method_get_name(method), GetName())
                                  .c_str(),
                              GetInstanceID());
        else
            ErrorStringObject(
                FormatString("Coroutine couldn't be started because the game object '%s' is being deactivated!", GetName())
                    .c_str(),
                GetInstanceID());
        return false;
    }

    Coroutine* coroutine = new Coroutine();
    // The strong handle keeps the enumerator from being collected while only the native record
    // refers to it.
    coroutine->m_Enumerator.AcquireStrong(enumerator);
    coroutine->m_Method = method;
    coroutine->m_MoveNext = moveNext;
    coroutine->m_Current = current;
    coroutine->m_Behaviour = this;
    // Inserting before the list head appends, so a walk from GetNext meets the oldest coroutine
    // first. The record is linked before Run so that its own first step can already find and stop
    // it.
    ListNode<Coroutine>::InsertBefore(m_ActiveCoroutines, coroutine->m_ListNode);

    bool hadException = false;
    coroutine->Run(&hadException);
    // This function still holds its own count, so the record can be read even when Run has ended
    // it. A count of 2 means something else keeps it running, and dropping ours leaves 1; a count
    // of 1 means it has finished, and dropping ours releases it.
    if (coroutine->m_RefCount > 1)
    {
        Coroutine::RemoveReference(coroutine);
        if (result != nullptr)
            *result = coroutine;
        return true;
    }
    Coroutine::RemoveReference(coroutine);
    return !hadException;
}

Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, ScriptingObjectPtr argument)
{
    // Tested before the method is looked up, so on an inactive object none of the script method's
    // code runs.
    if (!IsGameObjectActive())
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!",
                                       name != nullptr ? name : "", GetName())
                              .c_str(),
                          GetInstanceID());
        return nullptr;
    }
    ScriptingClassPtr klass = GetClass();
    ScriptingMethodPtr method =
        klass != nullptr && name != nullptr
            ? scripting_class_get_method_from_name_inherited(klass, name, kMethodFilterInstanceOnly)
            : nullptr;
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", name != nullptr ? name : "").c_str(),
                          GetInstanceID());
        return nullptr;
    }
    // A method that returns no enumerator simply runs, and the result is null.
    return CallMethodOrStartCoroutine(method, argument);
}

Coroutine* MonoBehaviour::StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator)
{
    if (!IsGameObjectActive())
    {
        ErrorStringObject(
            FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()).c_str(),
            GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = nullptr;
    // The return value is dropped: a null record may mean a refused start or a coroutine that
    // already finished.
    CreateCoroutine(enumerator, nullptr, &coroutine);
    return coroutine;
}

void MonoBehaviour::StopCoroutineByName(const char* name)
{
    if (name == nullptr)
        return;
    // Only the stopped coroutine loses its wake-ups: cancelling those of every coroutine of that
    // name would leave the others in the list with nothing to resume them.
    for (ListNode<Coroutine>* node = m_ActiveCoroutines.GetNext(); node != &m_ActiveCoroutines; node = node->GetNext())
        if (Coroutine::MatchesMethodName(node->GetData(), const_cast<char*>(name)) != 0)
        {
            // The walk must end here, since stopping unlinks the record that holds this node.
            StopCoroutine(node->GetData());
            return;
        }
}

void MonoBehaviour::StopCoroutineByEnumerator(ScriptingObjectPtr enumerator)
{
    if (enumerator == nullptr)
        return;
    // Cancelling can release records, so it is done before the walk holds a pointer to one.
    CancelAllWakeUpsMatching(GetInstanceID(), &Coroutine::MatchesEnumerator, enumerator);
    for (ListNode<Coroutine>* node = m_ActiveCoroutines.GetNext(); node != &m_ActiveCoroutines; node = node->GetNext())
        if (node->GetData()->GetEnumerator() == enumerator)
        {
            node->GetData()->Stop();
            return;
        }
}

void MonoBehaviour::StopCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // Cancelling may release the record's last count (a nested coroutine's end releases the link it
    // held), so the record is kept until it has been stopped.
    coroutine->AddReference();
    CancelAllWakeUpsMatching(GetInstanceID(), &Coroutine::MatchesRecord, coroutine);
    coroutine->Stop();
    Coroutine::RemoveReference(coroutine);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.IsEmptyList())
        return;
    CancelAllWakeUpsMatching(GetInstanceID(), nullptr, nullptr);
    // The head is read afresh on each pass, which stays valid if stopping one record also ends
    // another. The loop relies on Stop taking the record out of the list.
    while (!m_ActiveCoroutines.IsEmptyList())
        m_ActiveCoroutines.GetNext()->GetData()->Stop();
}
