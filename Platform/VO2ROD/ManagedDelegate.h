#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

struct ScriptingMethod;

// Delegate operations the class library and the engine share. Lists are immutable: Combine and
// Remove return new delegates (or one of their operands) and never change their arguments.
namespace ManagedDelegate
{
// The class must derive from System.MulticastDelegate. Raises ArgumentNullException for no method.
System_MulticastDelegate* Create(ScriptingClass* delegateClass, ScriptingObject* target, const ScriptingMethod* method);
// Same target and method; combined delegates compare their lists element by element.
bool Equals(const System_MulticastDelegate* a, const System_MulticastDelegate* b);
// a's list followed by b's; either may be null.
System_MulticastDelegate* Combine(System_MulticastDelegate* a, System_MulticastDelegate* b);
// Takes out the last occurrence of value's list as a contiguous run; null when nothing is left.
System_MulticastDelegate* Remove(System_MulticastDelegate* source, System_MulticastDelegate* value);
uintptr_t GetInvocationCount(const System_MulticastDelegate* d);
System_MulticastDelegate* GetInvocationEntry(const System_MulticastDelegate* d, uintptr_t index);
// Calls the list in order and returns the last result. The first managed exception stops the list
// and is stored in the slot (when given); nothing propagates.
ScriptingObject* Invoke(System_MulticastDelegate* d, void** arguments, ScriptingObject** exception);
} // namespace ManagedDelegate
