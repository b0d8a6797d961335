#pragma once
#include <string>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/SharedGenericInstance.h"

// UniqueList<T>: a list that also maps each element to its position, so membership, look-up and
// removal take constant time. Removal moves the last element into the gap: order is not kept.
// All users hold reference types, so every instance shares this body.
struct VuruzEngine_UI_UniqueList
{
    ScriptingObject header;
    ManagedList<ScriptingObject*>* m_Items;
    ManagedDictionary<ScriptingObject*, int32_t>* m_IndexOf;
};

// The record of one closed type, registered at static initialisation.
class UniqueListInstance : public SharedGenericInstance
{
public:
    explicit UniqueListInstance(const std::string& elementName);
};

// The callback types its members take, over the shared element.
VO2ROD_DECLARE_CLASS(System_Predicate_1_Object);
VO2ROD_DECLARE_CLASS(System_Comparison_1_Object);

VuruzEngine_UI_UniqueList* UniqueList_New(ScriptingClass* listClass);
void UniqueList_ctor(VuruzEngine_UI_UniqueList* self);
// A present item raises the dictionary's duplicate-key error.
void UniqueList_Add(VuruzEngine_UI_UniqueList* self, ScriptingObject* item);
bool UniqueList_AddUnique(VuruzEngine_UI_UniqueList* self, ScriptingObject* item);
bool UniqueList_Remove(VuruzEngine_UI_UniqueList* self, ScriptingObject* item);
void UniqueList_RemoveAt(VuruzEngine_UI_UniqueList* self, int32_t index);
ScriptingObject* UniqueList_get_Item(VuruzEngine_UI_UniqueList* self, int32_t index);
void UniqueList_set_Item(VuruzEngine_UI_UniqueList* self, int32_t index, ScriptingObject* value);
int32_t UniqueList_IndexOf(VuruzEngine_UI_UniqueList* self, ScriptingObject* item);
bool UniqueList_Contains(VuruzEngine_UI_UniqueList* self, ScriptingObject* item);
void UniqueList_Clear(VuruzEngine_UI_UniqueList* self);
int32_t UniqueList_get_Count(VuruzEngine_UI_UniqueList* self);
bool UniqueList_get_IsReadOnly(VuruzEngine_UI_UniqueList* self);
void UniqueList_CopyTo(VuruzEngine_UI_UniqueList* self, ScriptingArray* array, int32_t arrayIndex);
// The element moved into a removed slot is tested next.
void UniqueList_RemoveAll(VuruzEngine_UI_UniqueList* self, System_MulticastDelegate* match);
void UniqueList_Sort(VuruzEngine_UI_UniqueList* self, System_MulticastDelegate* comparison);
// The set has no order to insert into, and its users walk it by index.
void UniqueList_Insert(VuruzEngine_UI_UniqueList* self, int32_t index, ScriptingObject* item);
ScriptingObject* UniqueList_GetEnumerator(VuruzEngine_UI_UniqueList* self);
