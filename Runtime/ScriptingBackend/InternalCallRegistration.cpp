#include "Runtime/ScriptingBackend/InternalCallRegistration.h"
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace
{
// Never destroyed: registration may come from late static clean-up in tests. Main thread only.
dynamic_array<InternalCallObserver>& GetObservers()
{
    static dynamic_array<InternalCallObserver>& observers = *new dynamic_array<InternalCallObserver>(kMemScriptManager);
    return observers;
}

void (*s_RegisterTable)() = nullptr;
} // namespace

void scripting_add_internal_call(const char* name, const void* function)
{
    dynamic_array<InternalCallObserver>& observers = GetObservers();
    // An observer may add another one; it sees only later registrations.
    const size_t count = observers.size();
    for (size_t i = 0; i < count; ++i)
        observers[i](name, function);
    vo2rod_add_internal_call(name, const_cast<void*>(function));
}

void AddInternalCallObserver(InternalCallObserver observer)
{
    if (observer != nullptr)
        GetObservers().push_back(observer);
}

void RegisterAllInternalCalls()
{
    if (s_RegisterTable != nullptr)
        s_RegisterTable();
}

void SetInternalCallTable(void (*registerTable)())
{
    s_RegisterTable = registerTable;
}
