/*
 * Implements a last-in-first-out stack over one managed object array. Items occupy slots 0 to
 * _size - 1 with the top at _size - 1, and the slots above stay null. Pushing replaces the array
 * when it is full, while popping and clearing keep it at its size. Each successful push, pop or
 * clear also advances _version; reading leaves it alone.
 */
#include "Platform/VO2ROD/CorlibStack.h"
#include <cstring>
#include "Platform/VO2ROD/CorlibGeneric.h"

namespace
{
// Serves both as the default capacity and as the smallest one a constructor will allocate.
const int32_t kDefaultCapacity = 10;

// The pointer belongs to the current array, so it must be fetched again after _array is replaced.
ScriptingObject** Slots(System_Collections_Stack* self)
{
    return vo2rod_collections::Elements<ScriptingObject*>(self->_array);
}

[[noreturn]] void RaiseEmpty()
{
    RaiseCorlibException("System", "InvalidOperationException", "Stack empty.");
}
} // namespace

void Stack_ctor(System_Collections_Stack* self)
{
    Stack_ctor_capacity(self, kDefaultCapacity);
}

void Stack_ctor_capacity(System_Collections_Stack* self, int32_t initialCapacity)
{
    if (initialCapacity < 0)
        vo2rod_collections::RaiseArgumentOutOfRange("initialCapacity", "Non-negative number required.");
    self->_array = vo2rod_collections::NewArray<ScriptingObject*>(
        initialCapacity < kDefaultCapacity ? kDefaultCapacity : initialCapacity);
    self->_size = 0;
    self->_version = 0;
}

System_Collections_Stack* Stack_New()
{
    System_Collections_Stack* stack =
        vo2rod_collections::NewObject<System_Collections_Stack>(VO2ROD_CLASS(System_Collections_Stack));
    Stack_ctor(stack);
    return stack;
}

int32_t Stack_get_Count(System_Collections_Stack* self)
{
    return self->_size;
}

void Stack_Push(System_Collections_Stack* self, ScriptingObject* item)
{
    const int32_t capacity = vo2rod_collections::Capacity<ScriptingObject*>(self->_array);
    if (self->_size == capacity)
    {
        // The second argument is the least capacity that will do, one slot more than now. A full
        // array of 10 is replaced by one of 20.
        ScriptingArray* grown =
            vo2rod_collections::NewArray<ScriptingObject*>(vo2rod_collections::GrowCapacity(capacity, capacity + 1));
        // Slots(self) still means the old array here; _array may be switched only after the copy.
        std::memcpy(ScriptingArrayElements(grown), Slots(self), static_cast<size_t>(self->_size) * sizeof(void*));
        self->_array = grown;
    }
    Slots(self)[self->_size++] = item;
    ++self->_version;
}

ScriptingObject* Stack_Pop(System_Collections_Stack* self)
{
    // Checked before anything changes, so popping an empty stack leaves _size and _version as they
    // were.
    if (self->_size == 0)
        RaiseEmpty();
    ++self->_version;
    // _size drops first, and its new value is the index of the old top: with 3 items, slot 2 is
    // read. The reference lets the same slot be cleared afterwards.
    ScriptingObject*& slot = Slots(self)[--self->_size];
    ScriptingObject* item = slot;
    // A popped slot must not keep its object alive.
    slot = nullptr;
    return item;
}

ScriptingObject* Stack_Peek(System_Collections_Stack* self)
{
    if (self->_size == 0)
        RaiseEmpty();
    return Slots(self)[self->_size - 1];
}

bool Stack_Contains(System_Collections_Stack* self, ScriptingObject* item)
{
    // Searches from the top down and compares with ManagedEquals rather than by address.
    for (int32_t i = self->_size - 1; i >= 0; --i)
        if (ManagedEquals(Slots(self)[i], item))
            return true;
    return false;
}

void Stack_Clear(System_Collections_Stack* self)
{
    // Only the used slots need clearing, as the rest are null already. _size gives the byte count,
    // so it must be reset after this line.
    std::memset(Slots(self), 0, static_cast<size_t>(self->_size) * sizeof(void*));
    self->_size = 0;
    ++self->_version;
}

VO2ROD_CLASS_BEGIN(System_Collections_Stack, VO2ROD_CORLIB, "System.Collections", "Stack", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSerializable)
    VO2ROD_FIELD(_array, "System.Object[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_size, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_version, "System.Int32", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    // Each signature lists the managed parameters only; the self pointer of the C++ function is
    // not among them.
    VO2ROD_METHOD(".ctor", Stack_ctor, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", Stack_ctor_capacity, "System.Void", "System.Int32", ctor);
    VO2ROD_METHOD("get_Count", Stack_get_Count, "System.Int32", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Push", Stack_Push, "System.Void", "System.Object", member);
    VO2ROD_METHOD("Pop", Stack_Pop, "System.Object", "", member);
    VO2ROD_METHOD("Peek", Stack_Peek, "System.Object", "", member);
    VO2ROD_METHOD("Contains", Stack_Contains, "System.Boolean", "System.Object", member);
    VO2ROD_METHOD("Clear", Stack_Clear, "System.Void", "", member);
VO2ROD_CLASS_END()
