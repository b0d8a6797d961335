#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibList.h"

// System.Collections.ArrayList: a list of objects. It has the generic list's layout (items, size,
// version), so the generic list's code serves it; only its class record differs.
typedef System_Collections_Generic_List<ScriptingObject*> System_Collections_ArrayList;
VO2ROD_DECLARE_CLASS(System_Collections_ArrayList);

System_Collections_ArrayList* ArrayList_New();
// The index the item was stored at.
int32_t ArrayList_Add(System_Collections_ArrayList* self, ScriptingObject* item);
// Removes the first equal item; nothing when there is none.
void ArrayList_Remove(System_Collections_ArrayList* self, ScriptingObject* item);
