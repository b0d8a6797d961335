#include "Platform/VO2ROD/ManagedDelegate.h"
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"

namespace ManagedDelegate
{
namespace
{
System_MulticastDelegate* const* Entries(const System_MulticastDelegate* d)
{
    if (d->delegates == nullptr)
        return nullptr;
    return reinterpret_cast<System_MulticastDelegate* const*>(ScriptingArrayElements(d->delegates));
}

bool SameSingle(const System_MulticastDelegate* a, const System_MulticastDelegate* b)
{
    return a->base.m_target == b->base.m_target && a->base.method == b->base.method;
}

// Several entries make a new combined delegate; one goes back as itself, so that lists never nest.
System_MulticastDelegate* FromList(ScriptingClass* klass, const std::vector<System_MulticastDelegate*>& list)
{
    if (list.empty())
        return nullptr;
    if (list.size() == 1)
        return list[0];
    System_MulticastDelegate* result =
        reinterpret_cast<System_MulticastDelegate*>(scripting_object_new(klass));
    if (result == nullptr)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "OutOfMemoryException", nullptr));
    ScriptingArray* array =
        scripting_array_new(VO2ROD_CLASS(System_Delegate), sizeof(void*), list.size());
    System_MulticastDelegate** elements = reinterpret_cast<System_MulticastDelegate**>(ScriptingArrayElements(array));
    for (size_t i = 0; i < list.size(); ++i)
        elements[i] = list[i];
    // The last entry stands for the whole, as a combined delegate's target and method.
    result->base = list.back()->base;
    result->base.header.klass = klass;
    result->base.header.monitor = nullptr;
    result->delegates = array;
    return result;
}

void AppendList(std::vector<System_MulticastDelegate*>& out, System_MulticastDelegate* d)
{
    const uintptr_t count = GetInvocationCount(d);
    for (uintptr_t i = 0; i < count; ++i)
        out.push_back(GetInvocationEntry(d, i));
}
} // namespace

System_MulticastDelegate* Create(ScriptingClass* delegateClass, ScriptingObject* target, const ScriptingMethod* method)
{
    if (method == nullptr)
        scripting_raise_exception(scripting_exception_argument_null("method"));
    System_MulticastDelegate* d = reinterpret_cast<System_MulticastDelegate*>(scripting_object_new(delegateClass));
    if (d == nullptr)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "OutOfMemoryException", nullptr));
    d->base.method_ptr = reinterpret_cast<intptr_t>(method->nativeFunction);
    d->base.m_target = target;
    d->base.method = reinterpret_cast<intptr_t>(method);
    return d;
}

uintptr_t GetInvocationCount(const System_MulticastDelegate* d)
{
    if (d == nullptr)
        return 0;
    return d->delegates != nullptr ? d->delegates->length : 1;
}

System_MulticastDelegate* GetInvocationEntry(const System_MulticastDelegate* d, uintptr_t index)
{
    System_MulticastDelegate* const* entries = Entries(d);
    return entries != nullptr ? entries[index] : const_cast<System_MulticastDelegate*>(d);
}

bool Equals(const System_MulticastDelegate* a, const System_MulticastDelegate* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->base.header.klass != b->base.header.klass)
        return false;
    const uintptr_t count = GetInvocationCount(a);
    if (count != GetInvocationCount(b))
        return false;
    for (uintptr_t i = 0; i < count; ++i)
    {
        if (!SameSingle(GetInvocationEntry(a, i), GetInvocationEntry(b, i)))
            return false;
    }
    return true;
}

System_MulticastDelegate* Combine(System_MulticastDelegate* a, System_MulticastDelegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    if (a->base.header.klass != b->base.header.klass)
        scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                    "ArgumentException",
                                                                    "Delegates must be of the same type."));
    std::vector<System_MulticastDelegate*> list;
    AppendList(list, a);
    AppendList(list, b);
    return FromList(a->base.header.klass, list);
}

System_MulticastDelegate* Remove(System_MulticastDelegate* source, System_MulticastDelegate* value)
{
    if (source == nullptr || value == nullptr)
        return source;
    const uintptr_t sourceCount = GetInvocationCount(source);
    const uintptr_t valueCount = GetInvocationCount(value);
    if (valueCount > sourceCount)
        return source;
    for (uintptr_t start = sourceCount - valueCount + 1; start-- > 0;)
    {
        bool matches = true;
        for (uintptr_t i = 0; i < valueCount && matches; ++i)
            matches = SameSingle(GetInvocationEntry(source, start + i), GetInvocationEntry(value, i));
        if (!matches)
            continue;
        std::vector<System_MulticastDelegate*> list;
        for (uintptr_t i = 0; i < sourceCount; ++i)
        {
            if (i < start || i >= start + valueCount)
                list.push_back(GetInvocationEntry(source, i));
        }
        return FromList(source->base.header.klass, list);
    }
    return source;
}

ScriptingObject* Invoke(System_MulticastDelegate* d, void** arguments, ScriptingObject** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    ScriptingObject* result = nullptr;
    const uintptr_t count = GetInvocationCount(d);
    for (uintptr_t i = 0; i < count; ++i)
    {
        const System_MulticastDelegate* entry = GetInvocationEntry(d, i);
        const ScriptingMethod* method = reinterpret_cast<const ScriptingMethod*>(entry->base.method);
        void* receiver = entry->base.m_target;
        void** args = arguments;
        // Open instance: the receiver comes first among the arguments.
        if ((method->flags & kMethodAttrStatic) == 0 && receiver == nullptr)
        {
            receiver = arguments[0];
            args = arguments + 1;
        }
        // A virtual method runs as the receiver's override, as a call through the method table would.
        // A value type's override takes the boxed value's address.
        if ((method->flags & kMethodAttrVirtual) != 0 && receiver != nullptr && !method->klass->IsValueType())
        {
            method = scripting_object_get_virtual_method(static_cast<ScriptingObject*>(receiver), method);
            if (method->klass->IsValueType())
                receiver = scripting_object_unbox(static_cast<ScriptingObject*>(receiver));
        }
        ScriptingObject* thrown = nullptr;
        result = scripting_method_invoke(method, receiver, args, &thrown);
        if (thrown != nullptr)
        {
            if (exception != nullptr)
                *exception = thrown;
            return nullptr;
        }
    }
    return result;
}
} // namespace ManagedDelegate
