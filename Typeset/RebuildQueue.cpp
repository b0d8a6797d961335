/*
 * Pairs a list, which gives the order, with a dictionary of instance ids, which answers whether an
 * object is queued. Every operation changes both together, because a difference between them would
 * block an object or queue it twice.
 */
#include "Typeset/RebuildQueue.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Typeset/Text.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// Null raises the managed null reference error here, before either collection is touched.
template <typename T> VuruzEngine_Object* AsObject(T object)
{
    if (object == nullptr)
        vo2rod_collections::RaiseNullReference();
    return reinterpret_cast<VuruzEngine_Object*>(object);
}
} // namespace

template <typename T>
bool RebuildQueue<T>::Register(ManagedList<T>* list, ManagedDictionary<int32_t, int32_t>* ids, T object)
{
    const int32_t id = EngineObject_GetInstanceID(AsObject(object));
    if (Dictionary_ContainsKey(ids, id))
        return false;
    Dictionary_Add(ids, id, id);
    List_Add(list, object);
    return true;
}

template <typename T>
void RebuildQueue<T>::Unregister(ManagedList<T>* list, ManagedDictionary<int32_t, int32_t>* ids, T object)
{
    const int32_t id = EngineObject_GetInstanceID(AsObject(object));
    List_Remove(list, object);
    Dictionary_Remove(ids, id);
}

template <typename T>
void RebuildQueue<T>::Run(ManagedList<T>* list, ManagedDictionary<int32_t, int32_t>* ids, int32_t stage,
                          void (*rebuild)(T object, int32_t stage))
{
    for (int32_t i = 0; i < List_get_Count(list); ++i)
    {
        T object = List_get_Item(list, i);
        // Destroyed without leaving the queue: nothing left to rebuild.
        if (EngineObject_op_Equality(reinterpret_cast<VuruzEngine_Object*>(object), nullptr))
            continue;
        rebuild(object, stage);
    }
    if (List_get_Count(list) == 0)
        return;
    // The ids stay until the walk ends, so an object that registers again during the run is
    // refused, even after its own rebuild.
    List_Clear(list);
    Dictionary_Clear(ids);
}

// The template bodies live here, so a further element type needs its own line.
template struct RebuildQueue<Typeset_TYP_Text*>;
template struct RebuildQueue<ScriptingObject*>;
