/*
 * Builds the non-generic Hashtable out of the generic dictionary templates, with ScriptingObject*
 * as both key and value type. Only lookup by key and removal have functions of their own; the
 * other operations are registered straight from the templates, so a change to those templates
 * changes this class too.
 */
#include "Platform/VO2ROD/CorlibHashtable.h"

System_Collections_Hashtable* Hashtable_New()
{
    return vo2rod_collections::NewObject<System_Collections_Hashtable>(VO2ROD_CLASS(System_Collections_Hashtable));
}

// A missing key yields null and no exception. A stored null looks the same to the caller, so
// ContainsKey is needed to tell the two apart.
ScriptingObject* Hashtable_get_Item(System_Collections_Hashtable* self, ScriptingObject* key)
{
    // The entry index found for the key is also the index into _values; a negative one means there
    // is no entry.
    const int32_t found = vo2rod_collections::FindEntry(self, key);
    return found >= 0 ? vo2rod_collections::Elements<ScriptingObject*>(self->_values)[found] : nullptr;
}

// Matches the managed signature, which returns nothing, so callers are not told whether the key
// was present.
void Hashtable_Remove(System_Collections_Hashtable* self, ScriptingObject* key)
{
    Dictionary_Remove(self, key);
}

VO2ROD_CLASS_BEGIN(System_Collections_Hashtable, VO2ROD_CORLIB, "System.Collections", "Hashtable",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSerializable)
    builder.Interface("System.Collections.IDictionary");
    // The dictionary templates work on these fields by name, so the names and element types must
    // stay in step with what they expect.
    VO2ROD_FIELD(_buckets, "System.Int32[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_hashCodes, "System.Int32[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_next, "System.Int32[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_keys, "System.Object[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_values, "System.Object[]", kFieldAttrPrivate);
    VO2ROD_FIELD(_count, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_version, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_freeList, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(_freeCount, "System.Int32", kFieldAttrPrivate);
    typedef ScriptingObject* T;
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t property = member | kMethodAttrSpecialName;
    // The extra parentheses are required: without them the preprocessor would split the macro
    // argument at the comma in <T, T>.
    VO2ROD_METHOD(".ctor", (Dictionary_ctor<T, T>), "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_Count", (Dictionary_get_Count<T, T>), "System.Int32", "", property);
    VO2ROD_METHOD("get_Item", Hashtable_get_Item, "System.Object", "System.Object", property);
    VO2ROD_METHOD("set_Item", (Dictionary_set_Item<T, T>), "System.Void", "System.Object,System.Object", property);
    VO2ROD_METHOD("Add", (Dictionary_Add<T, T>), "System.Void", "System.Object,System.Object", member);
    // Contains and ContainsKey are two managed names for one function.
    VO2ROD_METHOD("Contains", (Dictionary_ContainsKey<T, T>), "System.Boolean", "System.Object", member);
    VO2ROD_METHOD("ContainsKey", (Dictionary_ContainsKey<T, T>), "System.Boolean", "System.Object", member);
    VO2ROD_METHOD("ContainsValue", (Dictionary_ContainsValue<T, T>), "System.Boolean", "System.Object", member);
    VO2ROD_METHOD("Remove", Hashtable_Remove, "System.Void", "System.Object", member);
    VO2ROD_METHOD("Clear", (Dictionary_Clear<T, T>), "System.Void", "", member);
VO2ROD_CLASS_END()
