#pragma once
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/ReusePool.h"

// The text engine's own list pool, for reference elements: a separate static pool, so a list taken
// from it is never handed out by the managed UI's pool, and the other way round.
struct TypesetPooledList
{
    static ManagedList<ScriptingObject*>* Get();
    static void Release(ManagedList<ScriptingObject*>* list);
    static VuruzEngine_UI_ReusePool* Pool();
};

struct Typeset_PooledList_Object_StaticFields
{
    VuruzEngine_UI_ReusePool* s_Pool;
};
// The object the text engine's release action is bound to.
struct Typeset_PooledList_Holder
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Typeset_PooledList_Object);
VO2ROD_DECLARE_CLASS(Typeset_PooledList_Holder);
