/*
 * Implements a growable managed array as free function templates over a plain struct, and
 * registers one list class and one enumerator class for each element type used. Elements live in a
 * managed array of which the first _size slots are in use; adding to a full array replaces it with
 * a larger one, so a pointer to the elements must be fetched again after any growth. List_New
 * allocates and then constructs, and the other functions expect a constructed list. Changes to the
 * contents bump _version; an enumerator copies that number at the start and refuses to advance
 * once it differs.
 */
#pragma once
#include <cstddef>
#include <cstring>
#include "Platform/VO2ROD/CorlibCollections.h"

// System.Collections.Generic.List`1. The layout is read by the engine: items at 16, size at 24,
// version at 28. Every change bumps the version, which its enumerators check.
template <typename T>
struct System_Collections_Generic_List
{
    ScriptingObject header;
    ScriptingArray* _items; // T[]
    // Slots in use, from 0 up to the array's length; slots beyond it are spare.
    int32_t _size;
    int32_t _version;
};

// List`1/Enumerator, a value type: the list, the next index, the version it started at.
template <typename T>
struct System_Collections_Generic_List_Enumerator
{
    System_Collections_Generic_List<T>* _list;
    // Index of the element the next MoveNext reads, so it is one ahead of _current.
    int32_t _index;
    int32_t _version;
    T _current;
};

// One instantiation is enough to check: _items is a pointer whatever T is, so the offsets do not
// depend on T.
static_assert(offsetof(System_Collections_Generic_List<int32_t>, _items) == 16, "items follow the header");
static_assert(offsetof(System_Collections_Generic_List<int32_t>, _size) == 24, "size at 24");
static_assert(offsetof(System_Collections_Generic_List<int32_t>, _version) == 28, "version at 28");

// Both are declared ahead of their definitions because ListRecords takes their addresses.
template <typename T>
void List_DescribeInstance(ClassBuilder& builder);
template <typename T>
void List_DescribeEnumerator(ClassBuilder& builder);

// The instance's records, registered when the template is used.
template <typename T>
struct ListRecords
{
    typedef System_Collections_Generic_List<T> List;
    typedef System_Collections_Generic_List_Enumerator<T> Enumerator;
    static inline ScriptingClassDefinition list = {
        VO2ROD_CORLIB, "System.Collections.Generic", "List`1", VO2ROD_DEF(System_Object),
        kTypeAttrPublic | kTypeAttrSerializable, 0u, static_cast<uint32_t>(sizeof(List)),
        &List_DescribeInstance<T>, nullptr, nullptr};
    // The namespace is empty because the type is nested; List_DescribeEnumerator names the list
    // record as its declaring type.
    static inline ScriptingClassDefinition enumerator = {
        VO2ROD_CORLIB, "", "Enumerator", VO2ROD_DEF(System_ValueType),
        kTypeAttrNestedPublic | kTypeAttrSealed | kTypeAttrSerializable, kClassKindValueType,
        static_cast<uint32_t>(sizeof(Enumerator)), &List_DescribeEnumerator<T>, nullptr, nullptr};
    static inline const ClassRegistrar listRegistrar{list};
    static inline const ClassRegistrar enumeratorRegistrar{enumerator};
    // Static members of a class template are instantiated only when used, so taking the
    // registrars' addresses is what brings them, and the records they refer to, into the program.
    // Without these two lines a list type could be used and never registered.
    static ScriptingClass* ListClass()
    {
        (void)&listRegistrar;
        (void)&enumeratorRegistrar;
        return list.klass;
    }
};

template <typename T>
using ManagedList = System_Collections_Generic_List<T>;

// Sets _items only; _size and _version are taken to be zero already from the allocation. Even a
// capacity of 0 gets an array, so the other functions read its length without a null test.
template <typename T>
void List_ctor_capacity(ManagedList<T>* self, int32_t capacity)
{
    if (capacity < 0)
        vo2rod_collections::RaiseArgumentOutOfRange("capacity", "Non-negative number required.");
    self->_items = vo2rod_collections::NewArray<T>(capacity);
}

template <typename T>
void List_ctor(ManagedList<T>* self)
{
    List_ctor_capacity(self, 0);
}

// new List<T>() as compiled code does it: allocate, then the constructor.
template <typename T>
ManagedList<T>* List_New(int32_t capacity = 0)
{
    ManagedList<T>* list = vo2rod_collections::NewObject<ManagedList<T>>(ListRecords<T>::ListClass());
    List_ctor_capacity(list, capacity);
    return list;
}

// Moves the elements to an array of exactly the given capacity, larger or smaller. With 3 elements
// in 8 slots, 3 trims the spare room and 2 raises. _version stays as it is because the contents do
// not change, and a running enumerator carries on since it reads _items afresh at each step.
template <typename T>
void List_SetCapacity(ManagedList<T>* self, int32_t capacity)
{
    // _size is never negative, so this rejects negative capacities too.
    if (capacity < self->_size)
        vo2rod_collections::RaiseArgumentOutOfRange("value", "capacity was less than the current size.");
    if (capacity == vo2rod_collections::Capacity<T>(self->_items))
        return;
    ScriptingArray* items = vo2rod_collections::NewArray<T>(capacity);
    if (self->_size > 0)
        std::memcpy(ScriptingArrayElements(items), ScriptingArrayElements(self->_items),
                    static_cast<size_t>(self->_size) * sizeof(T));
    // Stored last, so a raise during allocation leaves the list as it was.
    self->_items = items;
}

template <typename T>
int32_t List_get_Capacity(ManagedList<T>* self)
{
    return vo2rod_collections::Capacity<T>(self->_items);
}

template <typename T>
int32_t List_get_Count(ManagedList<T>* self)
{
    return self->_size;
}

// Appends at slot _size. A full list, which includes a new one of capacity 0, grows first to make
// room for at least one more.
template <typename T>
void List_Add(ManagedList<T>* self, T item)
{
    if (self->_size == vo2rod_collections::Capacity<T>(self->_items))
        List_SetCapacity(self, vo2rod_collections::GrowCapacity(self->_size, self->_size + 1));
    vo2rod_collections::Elements<T>(self->_items)[self->_size++] = item;
    ++self->_version;
}

template <typename T>
T List_get_Item(ManagedList<T>* self, int32_t index)
{
    // As unsigned, a negative index becomes huge (-1 is 4294967295), so one comparison covers both
    // ends of the range.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->_size))
        vo2rod_collections::RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return vo2rod_collections::Elements<T>(self->_items)[index];
}

template <typename T>
void List_set_Item(ManagedList<T>* self, int32_t index, T item)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->_size))
        vo2rod_collections::RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    vo2rod_collections::Elements<T>(self->_items)[index] = item;
    // Replacing an element counts as a change, so assigning inside an enumeration makes the next
    // MoveNext raise.
    ++self->_version;
}

// Linear search from the front with ManagedEquals; gives the first match, or -1 when there is none
// or the list is empty.
template <typename T>
int32_t List_IndexOf(ManagedList<T>* self, T item)
{
    T* items = vo2rod_collections::Elements<T>(self->_items);
    for (int32_t i = 0; i < self->_size; ++i)
        if (ManagedEquals(items[i], item))
            return i;
    return -1;
}

template <typename T>
bool List_Contains(ManagedList<T>* self, T item)
{
    return List_IndexOf(self, item) >= 0;
}

template <typename T>
void List_Insert(ManagedList<T>* self, int32_t index, T item)
{
    // Unlike the accessors, index may equal _size, which appends.
    if (static_cast<uint32_t>(index) > static_cast<uint32_t>(self->_size))
        vo2rod_collections::RaiseArgumentOutOfRange("index", "Index must be within the bounds of the List.");
    if (self->_size == vo2rod_collections::Capacity<T>(self->_items))
        List_SetCapacity(self, vo2rod_collections::GrowCapacity(self->_size, self->_size + 1));
    // Fetched after the growth step, which may have replaced the array.
    T* items = vo2rod_collections::Elements<T>(self->_items);
    // The ranges overlap, hence memmove. Inserting at 1 into A, B, C moves the 2 elements B and C
    // from slots 1 and 2 to slots 2 and 3.
    std::memmove(items + index + 1, items + index, static_cast<size_t>(self->_size - index) * sizeof(T));
    items[index] = item;
    ++self->_size;
    ++self->_version;
}

template <typename T>
void List_RemoveAt(ManagedList<T>* self, int32_t index)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(self->_size))
        vo2rod_collections::RaiseArgumentOutOfRange("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    T* items = vo2rod_collections::Elements<T>(self->_items);
    // Lowered first, so _size is both the slot to clear and the base of the move count: removing
    // index 0 of 3 makes it 2, moves 2 elements down and clears slot 2.
    --self->_size;
    std::memmove(items + index, items + index + 1, static_cast<size_t>(self->_size - index) * sizeof(T));
    // The vacated slot must not keep an object alive.
    std::memset(static_cast<void*>(items + self->_size), 0, sizeof(T));
    ++self->_version;
}

// Removes the first match only and closes the gap; the version is bumped by List_RemoveAt, so a
// miss leaves enumerators valid.
template <typename T>
bool List_Remove(ManagedList<T>* self, T item)
{
    int32_t index = List_IndexOf(self, item);
    if (index < 0)
        return false;
    List_RemoveAt(self, index);
    return true;
}

// Keeps the array, so the capacity survives for reuse. The used slots are zeroed so that they no
// longer hold on to objects.
template <typename T>
void List_Clear(ManagedList<T>* self)
{
    if (self->_size > 0)
        std::memset(ScriptingArrayElements(self->_items), 0, static_cast<size_t>(self->_size) * sizeof(T));
    self->_size = 0;
    // Bumped even for an empty list, so clearing one still invalidates its enumerators.
    ++self->_version;
}

// Copies into a new array of length _size, without the spare slots; later changes to the list do
// not show in it.
template <typename T>
ScriptingArray* List_ToArray(ManagedList<T>* self)
{
    ScriptingArray* array = vo2rod_collections::NewArray<T>(self->_size);
    if (self->_size > 0)
        std::memcpy(ScriptingArrayElements(array), ScriptingArrayElements(self->_items),
                    static_cast<size_t>(self->_size) * sizeof(T));
    return array;
}

template <typename T>
System_Collections_Generic_List_Enumerator<T> List_GetEnumerator(ManagedList<T>* self)
{
    // Value initialisation clears _current, so reading it before the first MoveNext gives a zero
    // or null element.
    System_Collections_Generic_List_Enumerator<T> enumerator{};
    enumerator._list = self;
    enumerator._index = 0;
    enumerator._version = self->_version;
    return enumerator;
}

// Steps to the next element and copies it into _current. The version test precedes the end test,
// so a change is reported even when the enumerator has already finished.
template <typename T>
bool ListEnumerator_MoveNext(System_Collections_Generic_List_Enumerator<T>* self)
{
    ManagedList<T>* list = self->_list;
    // A zeroed enumerator that did not come from List_GetEnumerator has no list.
    if (list == nullptr)
        vo2rod_collections::RaiseNullReference();
    if (self->_version != list->_version)
        vo2rod_collections::RaiseCollectionModified();
    if (static_cast<uint32_t>(self->_index) < static_cast<uint32_t>(list->_size))
    {
        self->_current = vo2rod_collections::Elements<T>(list->_items)[self->_index];
        ++self->_index;
        return true;
    }
    // Parked past the end: for 3 elements the index becomes 4, so further calls keep returning
    // false. _current is reset so that it does not keep the last object alive.
    self->_index = list->_size + 1;
    self->_current = T();
    return false;
}

template <typename T>
T ListEnumerator_get_Current(System_Collections_Generic_List_Enumerator<T>* self)
{
    return self->_current;
}

// The enumerator owns nothing to release; the method exists for callers that dispose it after a
// loop.
template <typename T>
void ListEnumerator_Dispose(System_Collections_Generic_List_Enumerator<T>*)
{
}

template <typename T>
void List_DescribeInstance(ClassBuilder& builder)
{
    typedef ManagedList<T> S;
    builder.GenericInstance("List`1", ManagedTypeTraits<T>::kName);
    VO2ROD_FIELD_OF(S, _items, "!0[]", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _size, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _version, "System.Int32", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t pub = kMethodAttrPublic;
    // The two constructors share a name and are told apart by their parameter lists.
    VO2ROD_METHOD(".ctor", List_ctor<T>, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", List_ctor_capacity<T>, "System.Void", "System.Int32", ctor);
    VO2ROD_METHOD("get_Count", List_get_Count<T>, "System.Int32", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Capacity", List_get_Capacity<T>, "System.Int32", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_Capacity", List_SetCapacity<T>, "System.Void", "System.Int32", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Item", List_get_Item<T>, "!0", "System.Int32", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_Item", List_set_Item<T>, "System.Void", "System.Int32,!0", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Add", List_Add<T>, "System.Void", "!0", pub);
    VO2ROD_METHOD("Insert", List_Insert<T>, "System.Void", "System.Int32,!0", pub);
    VO2ROD_METHOD("IndexOf", List_IndexOf<T>, "System.Int32", "!0", pub);
    VO2ROD_METHOD("Contains", List_Contains<T>, "System.Boolean", "!0", pub);
    VO2ROD_METHOD("Remove", List_Remove<T>, "System.Boolean", "!0", pub);
    VO2ROD_METHOD("RemoveAt", List_RemoveAt<T>, "System.Void", "System.Int32", pub);
    VO2ROD_METHOD("Clear", List_Clear<T>, "System.Void", "", pub);
    VO2ROD_METHOD("ToArray", List_ToArray<T>, "!0[]", "", pub);
    // The return type names the nested record by its full name.
    static const std::string enumeratorName =
        std::string("System.Collections.Generic.List`1/Enumerator<") + ManagedTypeTraits<T>::kName + ">";
    // The name is a static string, one for each T, so the pointer passed here stays valid after
    // this function returns.
    VO2ROD_METHOD("GetEnumerator", List_GetEnumerator<T>, enumeratorName.c_str(), "", pub);
}

template <typename T>
void List_DescribeEnumerator(ClassBuilder& builder)
{
    typedef System_Collections_Generic_List_Enumerator<T> S;
    builder.GenericInstance("Enumerator", ManagedTypeTraits<T>::kName);
    // Ties the nested type to the list record of the same T.
    builder.DeclaringType(&ListRecords<T>::list);
    static const std::string listName =
        std::string("System.Collections.Generic.List`1<") + ManagedTypeTraits<T>::kName + ">";
    VO2ROD_FIELD_OF(S, _list, listName.c_str(), kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _index, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _version, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, _current, "!0", kFieldAttrPrivate);
    VO2ROD_METHOD("MoveNext", ListEnumerator_MoveNext<T>, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("get_Current", ListEnumerator_get_Current<T>, "!0", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("Dispose", ListEnumerator_Dispose<T>, "System.Void", "", kMethodAttrPublic);
}
