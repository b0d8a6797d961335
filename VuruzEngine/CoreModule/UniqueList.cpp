#include "VuruzEngine/CoreModule/UniqueList.h"
#include <algorithm>
#include <vector>
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
template <typename S>
void DescribeNothing(ClassBuilder&)
{
}

void DescribeUniqueList(ClassBuilder& builder)
{
    typedef VuruzEngine_UI_UniqueList S;
    SharedGenericInstance::DescribeInstance(builder);
    VO2ROD_FIELD_OF(S, m_Items, "System.Collections.Generic.List`1<System.Object>",
                    kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_FIELD_OF(S, m_IndexOf, "System.Collections.Generic.Dictionary`2<System.Object,System.Int32>",
                    kFieldAttrPrivate | kFieldAttrInitOnly);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t property = virt | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", UniqueList_ctor, "System.Void", "", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Add", UniqueList_Add, "System.Void", "!0", virt);
    VO2ROD_METHOD("AddUnique", UniqueList_AddUnique, "System.Boolean", "!0", pub);
    VO2ROD_METHOD("Remove", UniqueList_Remove, "System.Boolean", "!0", virt);
    VO2ROD_METHOD("RemoveAt", UniqueList_RemoveAt, "System.Void", "System.Int32", virt);
    VO2ROD_METHOD("get_Item", UniqueList_get_Item, "!0", "System.Int32", property);
    VO2ROD_METHOD("set_Item", UniqueList_set_Item, "System.Void", "System.Int32,!0", property);
    VO2ROD_METHOD("IndexOf", UniqueList_IndexOf, "System.Int32", "!0", virt);
    VO2ROD_METHOD("Contains", UniqueList_Contains, "System.Boolean", "!0", virt);
    VO2ROD_METHOD("Clear", UniqueList_Clear, "System.Void", "", virt);
    VO2ROD_METHOD("get_Count", UniqueList_get_Count, "System.Int32", "", property);
    VO2ROD_METHOD("get_IsReadOnly", UniqueList_get_IsReadOnly, "System.Boolean", "", property);
    VO2ROD_METHOD("CopyTo", UniqueList_CopyTo, "System.Void", "!0[],System.Int32", virt);
    VO2ROD_METHOD("RemoveAll", UniqueList_RemoveAll, "System.Void", "System.Predicate`1<System.Object>", pub);
    VO2ROD_METHOD("Sort", UniqueList_Sort, "System.Void", "System.Comparison`1<System.Object>", pub);
    VO2ROD_METHOD("Insert", UniqueList_Insert, "System.Void", "System.Int32,!0", virt);
    VO2ROD_METHOD("GetEnumerator", UniqueList_GetEnumerator, "System.Object", "", virt);
}

// A delegate's result arrives boxed.
template <typename R>
R InvokeReturning(System_MulticastDelegate* callback, void** arguments)
{
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = ManagedDelegate::Invoke(callback, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    return *static_cast<R*>(scripting_object_unbox(result));
}
} // namespace

VO2ROD_GENERIC_INSTANCE(System_Predicate_1_Object, System_MulticastDelegate, VO2ROD_CORLIB, "System", "Predicate`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, "System.Object",
                        DescribeNothing)
VO2ROD_GENERIC_INSTANCE(System_Comparison_1_Object, System_MulticastDelegate, VO2ROD_CORLIB, "System", "Comparison`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, "System.Object",
                        DescribeNothing)

UniqueListInstance::UniqueListInstance(const std::string& elementName)
    : SharedGenericInstance(VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "UniqueList`1", kTypeAttrPublic,
                            static_cast<uint32_t>(sizeof(VuruzEngine_UI_UniqueList)), &DescribeUniqueList, elementName)
{
}

VuruzEngine_UI_UniqueList* UniqueList_New(ScriptingClass* listClass)
{
    VuruzEngine_UI_UniqueList* list = vo2rod_collections::NewObject<VuruzEngine_UI_UniqueList>(listClass);
    UniqueList_ctor(list);
    return list;
}

void UniqueList_ctor(VuruzEngine_UI_UniqueList* self)
{
    self->m_Items = List_New<ScriptingObject*>();
    self->m_IndexOf = Dictionary_New<ScriptingObject*, int32_t>();
}

void UniqueList_Add(VuruzEngine_UI_UniqueList* self, ScriptingObject* item)
{
    Dictionary_Add(self->m_IndexOf, item, List_get_Count(self->m_Items));
    List_Add(self->m_Items, item);
}

bool UniqueList_AddUnique(VuruzEngine_UI_UniqueList* self, ScriptingObject* item)
{
    if (Dictionary_ContainsKey(self->m_IndexOf, item))
        return false;
    UniqueList_Add(self, item);
    return true;
}

bool UniqueList_Remove(VuruzEngine_UI_UniqueList* self, ScriptingObject* item)
{
    int32_t index = -1;
    if (!Dictionary_TryGetValue(self->m_IndexOf, item, &index))
        return false;
    UniqueList_RemoveAt(self, index);
    return true;
}

void UniqueList_RemoveAt(VuruzEngine_UI_UniqueList* self, int32_t index)
{
    ScriptingObject* item = List_get_Item(self->m_Items, index);
    Dictionary_Remove(self->m_IndexOf, item);
    const int32_t last = List_get_Count(self->m_Items) - 1;
    if (index != last)
    {
        ScriptingObject* moved = List_get_Item(self->m_Items, last);
        List_set_Item(self->m_Items, index, moved);
        Dictionary_set_Item(self->m_IndexOf, moved, index);
    }
    List_RemoveAt(self->m_Items, last);
}

ScriptingObject* UniqueList_get_Item(VuruzEngine_UI_UniqueList* self, int32_t index)
{
    return List_get_Item(self->m_Items, index);
}

void UniqueList_set_Item(VuruzEngine_UI_UniqueList* self, int32_t index, ScriptingObject* value)
{
    Dictionary_Remove(self->m_IndexOf, List_get_Item(self->m_Items, index));
    List_set_Item(self->m_Items, index, value);
    Dictionary_set_Item(self->m_IndexOf, value, index);
}

int32_t UniqueList_IndexOf(VuruzEngine_UI_UniqueList* self, ScriptingObject* item)
{
    int32_t index = -1;
    return Dictionary_TryGetValue(self->m_IndexOf, item, &index) ? index : -1;
}

bool UniqueList_Contains(VuruzEngine_UI_UniqueList* self, ScriptingObject* item)
{
    return Dictionary_ContainsKey(self->m_IndexOf, item);
}

void UniqueList_Clear(VuruzEngine_UI_UniqueList* self)
{
    List_Clear(self->m_Items);
    Dictionary_Clear(self->m_IndexOf);
}

int32_t UniqueList_get_Count(VuruzEngine_UI_UniqueList* self)
{
    return List_get_Count(self->m_Items);
}

bool UniqueList_get_IsReadOnly(VuruzEngine_UI_UniqueList*)
{
    return false;
}

void UniqueList_CopyTo(VuruzEngine_UI_UniqueList* self, ScriptingArray* array, int32_t arrayIndex)
{
    Array_CopyRange(self->m_Items->_items, 0, array, arrayIndex, List_get_Count(self->m_Items));
}

void UniqueList_RemoveAll(VuruzEngine_UI_UniqueList* self, System_MulticastDelegate* match)
{
    int32_t i = 0;
    while (i < List_get_Count(self->m_Items))
    {
        ScriptingObject* item = List_get_Item(self->m_Items, i);
        void* arguments[] = {item};
        if (InvokeReturning<bool>(match, arguments))
            UniqueList_Remove(self, item);
        else
            ++i;
    }
}

void UniqueList_Sort(VuruzEngine_UI_UniqueList* self, System_MulticastDelegate* comparison)
{
    ManagedList<ScriptingObject*>* items = self->m_Items;
    ScriptingObject** first = vo2rod_collections::Elements<ScriptingObject*>(items->_items);
    // Merge sorting stays inside the range even when a comparison is inconsistent.
    std::stable_sort(first, first + items->_size, [comparison](ScriptingObject* a, ScriptingObject* b) {
        void* arguments[] = {a, b};
        return InvokeReturning<int32_t>(comparison, arguments) < 0;
    });
    ++items->_version;
    for (int32_t i = 0; i < items->_size; ++i)
        Dictionary_set_Item(self->m_IndexOf, first[i], i);
}

void UniqueList_Insert(VuruzEngine_UI_UniqueList*, int32_t, ScriptingObject*)
{
    RaiseCorlibException("System", "NotSupportedException", "A unique list keeps no order to insert into.");
}

ScriptingObject* UniqueList_GetEnumerator(VuruzEngine_UI_UniqueList*)
{
    RaiseCorlibException("System", "NotImplementedException", "Walk the list by index with its count and indexer.");
}
