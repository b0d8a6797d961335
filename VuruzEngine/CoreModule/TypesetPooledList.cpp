/*
 * Lends out managed lists of objects from one static pool and empties each list as it is released.
 * The class constructor builds the pool with a delegate to the clearing method; Get and Release
 * both reach it through Pool, which makes sure that constructor has run first.
 */
#include "VuruzEngine/CoreModule/TypesetPooledList.h"
#include <string>
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/TypesetImage.h"

typedef ManagedList<ScriptingObject*> ObjectList;

namespace
{
// Order matters: these strings and the pool record are initialised from top to bottom, and both
// later entries read kListName.
const std::string kListName = "System.Collections.Generic.List`1<System.Object>";
const ReusePoolInstance s_PoolRecord{VUZ_TYPESET_IMAGE, "Typeset", kListName};
const std::string kPoolName = "Typeset.ReusePool`1<" + kListName + ">";

// Emptying on release keeps the pool from holding on to the last user's objects, and the next Get
// starts with an empty list. The holder is only the instance the delegate is bound to.
void Holder_ClearOnRelease(Typeset_PooledList_Holder*, ObjectList* list)
{
    List_Clear(list);
}

void PooledList_cctor()
{
    (void)ListRecords<ScriptingObject*>::ListClass();
    ScriptingObject* holder = vo2rod_collections::NewObject<ScriptingObject>(VO2ROD_CLASS(Typeset_PooledList_Holder));
    // Looked up by name and argument count, so both must agree with the method registered on the
    // holder class below.
    ScriptingMethodPtr clear =
        scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_PooledList_Holder), "ClearOnRelease", 1);
    ReusePoolCallback* onRelease = reinterpret_cast<ReusePoolCallback*>(
        ManagedDelegate::Create(EventCallback1Records<ScriptingObject*>::Class(), holder, clear));
    VO2ROD_STATICS(Typeset_PooledList_Object)->s_Pool = ReusePool_New(s_PoolRecord.Class(), nullptr, onRelease);
}
} // namespace

ObjectList* TypesetPooledList::Get()
{
    return reinterpret_cast<ObjectList*>(ReusePool_Get(Pool()));
}

void TypesetPooledList::Release(ObjectList* list)
{
    // The pool deals in plain objects: the list goes in as its object header, and Get casts what
    // comes out back to a list.
    ReusePool_Release(Pool(), &list->header);
}

VuruzEngine_UI_ReusePool* TypesetPooledList::Pool()
{
    // Must come before the static is read, since s_Pool is filled in by the class constructor that
    // this triggers.
    scripting_runtime_class_init(VO2ROD_CLASS(Typeset_PooledList_Object));
    return VO2ROD_STATICS(Typeset_PooledList_Object)->s_Pool;
}

VO2ROD_CLASS_BEGIN(Typeset_PooledList_Holder, VUZ_TYPESET_IMAGE, "Typeset", "PooledListHolder",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrSealed)
    VO2ROD_METHOD("ClearOnRelease", Holder_ClearOnRelease, "System.Void", kListName.c_str(), kMethodAttrPrivate);
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(Typeset_PooledList_Object, ScriptingObject, VUZ_TYPESET_IMAGE, "Typeset", "PooledList`1",
                     VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(ScriptingObject)))
    builder.GenericInstance("PooledList`1", "System.Object");
    // Ties PooledList_cctor to the class; without it, initialising the class would leave s_Pool
    // unset.
    builder.ClassConstructor(&PooledList_cctor);
    VO2ROD_STATIC_FIELD(Typeset_PooledList_Object_StaticFields, s_Pool, kPoolName.c_str(),
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Get", TypesetPooledList::Get, kListName.c_str(), "", flags);
    VO2ROD_METHOD("Release", TypesetPooledList::Release, "System.Void", kListName.c_str(), flags);
VO2ROD_CLASS_END()
