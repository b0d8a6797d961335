#pragma once
#include "Platform/VO2ROD/CorlibDictionary.h"

// System.Collections.Hashtable: object keys and values, compared by their own Equals and
// GetHashCode. It has the generic dictionary's layout, whose code serves it; unlike the dictionary
// it reads null for a missing key.
typedef System_Collections_Generic_Dictionary<ScriptingObject*, ScriptingObject*> System_Collections_Hashtable;
VO2ROD_DECLARE_CLASS(System_Collections_Hashtable);

System_Collections_Hashtable* Hashtable_New();
// Null when the key is missing; a null key raises ArgumentNullException.
ScriptingObject* Hashtable_get_Item(System_Collections_Hashtable* self, ScriptingObject* key);
// Removes the key's entry; nothing when there is none.
void Hashtable_Remove(System_Collections_Hashtable* self, ScriptingObject* key);
