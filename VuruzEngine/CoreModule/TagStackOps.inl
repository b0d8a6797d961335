#pragma once
// The bodies of TagStackOps, for the files that instantiate it: the core module for its own element
// types, higher libraries for theirs.
#include <cstdint>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/TagStack.h"

namespace
{
// Compiled managed code checks every element access.
template <typename T>
T& Slot(ScriptingArray* items, int32_t slot)
{
    if (items == nullptr)
        vo2rod_collections::RaiseNullReference();
    if (slot < 0 || static_cast<uintptr_t>(slot) >= items->length)
        RaiseCorlibException("System", "IndexOutOfRangeException", "Index was outside the bounds of the array.");
    return vo2rod_collections::Elements<T>(items)[slot];
}

int32_t LengthOf(ScriptingArray* items)
{
    if (items == nullptr)
        vo2rod_collections::RaiseNullReference();
    return static_cast<int32_t>(items->length);
}
} // namespace

template <typename T>
void TagStackOps<T>::ctor(Stack* self, ScriptingArray* items)
{
    self->m_Capacity = LengthOf(items);
    self->itemStack = items;
    self->index = 0;
    self->m_DefaultItem = T();
}

template <typename T>
void TagStackOps<T>::Clear(Stack* self)
{
    self->index = 0;
}

template <typename T>
void TagStackOps<T>::SetDefault(Stack* self, T item)
{
    Slot<T>(self->itemStack, 0) = item;
    self->index = 1;
}

template <typename T>
void TagStackOps<T>::Add(Stack* self, T item)
{
    if (self->index < LengthOf(self->itemStack))
    {
        Slot<T>(self->itemStack, self->index) = item;
        self->index += 1;
    }
}

template <typename T>
T TagStackOps<T>::Remove(Stack* self)
{
    self->index -= 1;
    if (self->index <= 0)
    {
        self->index = 1;
        return Slot<T>(self->itemStack, 0);
    }
    return Slot<T>(self->itemStack, self->index - 1);
}

template <typename T>
void TagStackOps<T>::Push(Stack* self, T item)
{
    if (self->index == self->m_Capacity)
    {
        self->m_Capacity *= 2;
        if (self->m_Capacity == 0)
            self->m_Capacity = 4;
        ArrayResize(&self->itemStack, ManagedTypeTraits<T>::Class(), self->m_Capacity);
    }
    Slot<T>(self->itemStack, self->index) = item;
    self->index += 1;
}

template <typename T>
T TagStackOps<T>::Pop(Stack* self)
{
    if (self->index == 0)
        return T();
    self->index -= 1;
    T& slot = Slot<T>(self->itemStack, self->index);
    T item = slot;
    slot = self->m_DefaultItem;
    return item;
}

template <typename T>
T TagStackOps<T>::CurrentItem(Stack* self)
{
    return Slot<T>(self->itemStack, self->index > 0 ? self->index - 1 : 0);
}

template <typename T>
T TagStackOps<T>::PriorItem(Stack* self)
{
    return Slot<T>(self->itemStack, self->index > 1 ? self->index - 2 : 0);
}

