/*
 * Binds the generic list's code, instantiated for object references, to a separate
 * System.Collections.ArrayList class record. Two small wrappers adapt adding and removing to the
 * return types this record declares; the other entries use the list templates directly. A change
 * to the list's code or layout therefore changes this class too.
 */
#include "Platform/VO2ROD/CorlibArrayList.h"

// The class record is passed explicitly: the C++ type is also a plain list of objects, and the
// record is what makes the object an ArrayList.
System_Collections_ArrayList* ArrayList_New()
{
    System_Collections_ArrayList* list =
        vo2rod_collections::NewObject<System_Collections_ArrayList>(VO2ROD_CLASS(System_Collections_ArrayList));
    List_ctor(list);
    return list;
}

int32_t ArrayList_Add(System_Collections_ArrayList* self, ScriptingObject* item)
{
    // The item is appended, so it sits at the last index: with 3 items before, _size becomes 4 and
    // 3 is returned.
    List_Add(self, item);
    return self->_size - 1;
}

void ArrayList_Remove(System_Collections_ArrayList* self, ScriptingObject* item)
{
    List_Remove(self, item);
}

VO2ROD_CLASS_BEGIN(System_Collections_ArrayList, VO2ROD_CORLIB, "System.Collections", "ArrayList",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable)
    builder.Interface("System.Collections.IList");
    VO2ROD_FIELD(_items, "System.Object[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_size, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_version, "System.Int32", kFieldAttrPrivate);
    typedef ScriptingObject* T;
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t property = member | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", List_ctor<T>, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", List_ctor_capacity<T>, "System.Void", "System.Int32", ctor);
    VO2ROD_METHOD("get_Count", List_get_Count<T>, "System.Int32", "", property);
    VO2ROD_METHOD("get_Capacity", List_get_Capacity<T>, "System.Int32", "", property);
    VO2ROD_METHOD("set_Capacity", List_SetCapacity<T>, "System.Void", "System.Int32", property);
    VO2ROD_METHOD("get_Item", List_get_Item<T>, "System.Object", "System.Int32", property);
    VO2ROD_METHOD("set_Item", List_set_Item<T>, "System.Void", "System.Int32,System.Object", property);
    // Takes the wrapper, because this entry declares an Int32 result, the index of the new item.
    VO2ROD_METHOD("Add", ArrayList_Add, "System.Int32", "System.Object", member);
    VO2ROD_METHOD("Insert", List_Insert<T>, "System.Void", "System.Int32,System.Object", member);
    VO2ROD_METHOD("IndexOf", List_IndexOf<T>, "System.Int32", "System.Object", member);
    VO2ROD_METHOD("Contains", List_Contains<T>, "System.Boolean", "System.Object", member);
    VO2ROD_METHOD("Remove", ArrayList_Remove, "System.Void", "System.Object", member);
    VO2ROD_METHOD("RemoveAt", List_RemoveAt<T>, "System.Void", "System.Int32", member);
    VO2ROD_METHOD("Clear", List_Clear<T>, "System.Void", "", member);
    VO2ROD_METHOD("ToArray", List_ToArray<T>, "System.Object[]", "", member);
VO2ROD_CLASS_END()
