/*
 * Queues script methods by name with the delayed-call manager and later finds or cancels them. An
 * entry is known by the behaviour's instance id together with InvokeMethodByNameCallback, so
 * coroutine wake-ups queued under the same id are left alone. The copied name travels as the
 * entry's user data and is also what MatchesName compares.
 */
#include "Runtime/Mono/MonoBehaviourInvoke.h"
#include <cstdlib>
#include <cstring>
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// The call carries its own copy of the name: the caller's text may be gone by the time it falls due.
char* DuplicateName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The extra byte is the terminator: "Fire" takes 5 bytes.
    const size_t size = std::strlen(name) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, name, size);
    return copy;
}

void FreeName(void* userData)
{
    std::free(userData);
}

// An entry scheduled with a null name matches nothing. The searched name must not be null, which
// the callers check first.
int MatchesName(void* recordUserData, void* name)
{
    return recordUserData != nullptr &&
                   std::strcmp(static_cast<const char*>(recordUserData), static_cast<const char*>(name)) == 0
               ? 1
               : 0;
}
} // namespace

int InvokeMethodByNameCallback(Object* object, void* userData)
{
    // The type test must precede the cast below.
    if (object == nullptr || userData == nullptr || !object->Is<MonoBehaviour>())
        return 1;
    MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*object);
    // A collected managed instance has nothing left to call.
    if (behaviour.GetInstance() != nullptr)
        behaviour.CallScriptMethodByName(static_cast<const char*>(userData));
    return 1;
}

void InvokeMethodDelayed(MonoBehaviour& behaviour, const char* methodName, float delaySeconds, float repeatRate)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (calls == nullptr)
        return;
    // The copy now belongs to the queued call, which releases it through FreeName. The behaviour
    // is passed by id, not by pointer, so the entry holds no reference to it.
    calls->CallDelayed(&InvokeMethodByNameCallback, behaviour.GetInstanceID(), DuplicateName(methodName), &FreeName,
                       FixedPass | DynamicPass, delaySeconds, repeatRate);
}

void CancelInvokeMethod(MonoBehaviour& behaviour, const char* methodName)
{
    // The cast only fits the void* parameter; MatchesName just reads the text.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr(); calls != nullptr && methodName != nullptr)
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, &MatchesName,
                                 const_cast<char*>(methodName));
}

void CancelInvokeAllMethods(MonoBehaviour& behaviour)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, nullptr, nullptr);
}

bool IsInvokingMethod(MonoBehaviour& behaviour, const char* methodName)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    return calls != nullptr && methodName != nullptr &&
           calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, &MatchesName,
                                 const_cast<char*>(methodName));
}

bool IsInvokingAnyMethod(MonoBehaviour& behaviour)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    // A null match function accepts an entry with any name.
    return calls != nullptr &&
           calls->HasDelayedCall(behaviour.GetInstanceID(), &InvokeMethodByNameCallback, nullptr, nullptr);
}
