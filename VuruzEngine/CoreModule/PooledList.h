#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/ReusePool.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

// PooledList<T>: a static pool of empty lists of T. A released list is emptied and keeps its
// capacity, so the next Get hands it out again without allocating.
template <typename T>
struct PooledList
{
    static ManagedList<T>* Get();
    static void Release(ManagedList<T>* list);
    // The pool's record, for tests that look at its counts.
    static VuruzEngine_UI_ReusePool* Pool();
};

// The list pool's class state: one pool per instance.
struct VuruzEngine_UI_PooledList_StaticFields
{
    VuruzEngine_UI_ReusePool* s_Pool;
};

extern template struct PooledList<int32_t>;
extern template struct PooledList<VuruzEngine_Color32>;
extern template struct PooledList<VuruzEngine_Vector2>;
extern template struct PooledList<VuruzEngine_Vector3>;
extern template struct PooledList<VuruzEngine_Vector4>;
extern template struct PooledList<ScriptingObject*>;
