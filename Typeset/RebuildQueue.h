#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"

// One rebuild queue of the text engine: objects in registration order and the instance ids already
// queued, so that an object is queued at most once between two runs. Engine objects only.
template <typename T>
struct RebuildQueue
{
    // False when the object is already queued.
    static bool Register(ManagedList<T>* list, ManagedDictionary<int32_t, int32_t>* ids, T object);
    static void Unregister(ManagedList<T>* list, ManagedDictionary<int32_t, int32_t>* ids, T object);
    // Calls rebuild with the stage for every queued object, including those queued during the run
    // (the count is read again before each one), then empties the queue. Destroyed objects are skipped.
    static void Run(ManagedList<T>* list, ManagedDictionary<int32_t, int32_t>* ids, int32_t stage,
                    void (*rebuild)(T object, int32_t stage));
};

struct Typeset_TYP_Text;
extern template struct RebuildQueue<Typeset_TYP_Text*>;
extern template struct RebuildQueue<ScriptingObject*>;
