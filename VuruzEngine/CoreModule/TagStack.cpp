#include "VuruzEngine/CoreModule/TagStack.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/TypesetImage.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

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

template struct TagStackOps<int32_t>;
template struct TagStackOps<float>;
template struct TagStackOps<ScriptingObject*>;
template struct TagStackOps<VuruzEngine_Color32>;

namespace
{

template <typename T>
void DescribeTagStack(ClassBuilder& builder, const char* argument)
{
    typedef Typeset_TagStack<T> S;
    typedef TagStackOps<T> Ops;
    builder.GenericInstance("TagStack`1", argument);
    VO2ROD_FIELD_OF(S, itemStack, "!0[]", kFieldAttrPublic);
    VO2ROD_FIELD_OF(S, index, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD_OF(S, m_Capacity, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_DefaultItem, "!0", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", Ops::ctor, "System.Void", "!0[]", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Clear", Ops::Clear, "System.Void", "", pub);
    VO2ROD_METHOD("SetDefault", Ops::SetDefault, "System.Void", "!0", pub);
    VO2ROD_METHOD("Add", Ops::Add, "System.Void", "!0", pub);
    VO2ROD_METHOD("Remove", Ops::Remove, "!0", "", pub);
    VO2ROD_METHOD("Push", Ops::Push, "System.Void", "!0", pub);
    VO2ROD_METHOD("Pop", Ops::Pop, "!0", "", pub);
    VO2ROD_METHOD("CurrentItem", Ops::CurrentItem, "!0", "", pub);
    VO2ROD_METHOD("PriorItem", Ops::PriorItem, "!0", "", pub);
}
} // namespace

#define VUZ_TAG_STACK_INSTANCE(Token, T)                                                                         \
    VO2ROD_DEFINE_CLASS_(Token, Typeset_TagStack<T>, VUZ_TYPESET_IMAGE, "Typeset", "TagStack`1",                \
                         VO2ROD_DEF(System_ValueType), kTypeAttrPublic | kTypeAttrSealed, kClassKindValueType,   \
                         static_cast<uint32_t>(sizeof(Typeset_TagStack<T>)))                                    \
        DescribeTagStack<T>(builder, ManagedTypeTraits<T>::kName);                                               \
    VO2ROD_CLASS_END()

VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Int32, int32_t)
VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Single, float)
VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Object, ScriptingObject*)
VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Color32, VuruzEngine_Color32)
