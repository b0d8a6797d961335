/*
 * Implements a static pool of lists for each element type. Get and Release both go through Pool,
 * which reaches the class statics and so triggers the class constructor on first use. That
 * constructor builds one ReusePool whose release callback is ClearOnRelease, found by name among
 * the methods that DescribePooledList registers.
 */
#pragma once
#include "VuruzEngine/CoreModule/PooledList.h"
#include <string>
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

// The list pool's template bodies and records, for the files that instantiate it: this module for
// its own element types, modules above it for theirs. Not for other includers.
namespace pooled_list_detail
{
// Puts the element's managed name between the brackets: a kName of "System.Int32" gives
// "System.Collections.Generic.List`1<System.Int32>".
template <typename T>
std::string ListName()
{
    return std::string("System.Collections.Generic.List`1<") + ManagedTypeTraits<T>::kName + ">";
}

template <typename T>
void ClearOnRelease(ManagedList<T>* list)
{
    List_Clear(list);
}

template <typename T>
void PooledList_cctor();

template <typename T>
void DescribePooledList(ClassBuilder& builder);

template <typename T>
struct PooledListRecords
{
    static inline const ReusePoolInstance pool{VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", ListName<T>()};
    static inline ScriptingClassDefinition definition = {
        VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "PooledList`1", VO2ROD_DEF(System_Object),
        kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed, 0u, static_cast<uint32_t>(sizeof(ScriptingObject)),
        &DescribePooledList<T>, nullptr, nullptr};
    static inline const ClassRegistrar registrar{definition};
    // Static members of a template are instantiated only when used, so naming the registrar here
    // is what brings this instance's registration into the program. The list's own class is pulled
    // in the same way.
    static ScriptingClass* Class()
    {
        (void)&registrar;
        (void)ListRecords<T>::ListClass();
        return definition.klass;
    }
    static VuruzEngine_UI_PooledList_StaticFields* Statics()
    {
        // Runs PooledList_cctor if it has not run yet, so s_Pool is set before a caller reads it.
        scripting_runtime_class_init(Class());
        return static_cast<VuruzEngine_UI_PooledList_StaticFields*>(Class()->staticFields);
    }
};

// Made on the first use of the instance: no get action, a release action that empties the list.
template <typename T>
void PooledList_cctor()
{
    // The name and the count of 1 must match the ClearOnRelease entry in DescribePooledList. The
    // method is static, hence the null target below.
    ScriptingMethodPtr clear = scripting_class_get_method_from_name(PooledListRecords<T>::Class(), "ClearOnRelease", 1);
    ReusePoolCallback* onRelease = reinterpret_cast<ReusePoolCallback*>(
        ManagedDelegate::Create(EventCallback1Records<ScriptingObject*>::Class(), nullptr, clear));
    // Reads the static block directly instead of calling Statics, which would request class
    // initialisation again from inside the class constructor.
    VuruzEngine_UI_PooledList_StaticFields* statics =
        static_cast<VuruzEngine_UI_PooledList_StaticFields*>(PooledListRecords<T>::Class()->staticFields);
    statics->s_Pool = ReusePool_New(PooledListRecords<T>::pool.Class(), nullptr, onRelease);
}

template <typename T>
void DescribePooledList(ClassBuilder& builder)
{
    // Both names are static so that the character pointers given to the builder stay valid after
    // this function returns.
    static const std::string list = ListName<T>();
    static const std::string pool = "VuruzEngine.UI.ReusePool`1<" + list + ">";
    builder.GenericInstance("PooledList`1", ManagedTypeTraits<T>::kName);
    builder.ClassConstructor(&PooledList_cctor<T>);
    VO2ROD_STATIC_FIELD(VuruzEngine_UI_PooledList_StaticFields, s_Pool, pool.c_str(),
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    const uint32_t flags = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Get", PooledList<T>::Get, list.c_str(), "", flags);
    VO2ROD_METHOD("Release", PooledList<T>::Release, "System.Void", list.c_str(), flags);
    VO2ROD_METHOD("ClearOnRelease", ClearOnRelease<T>, "System.Void", list.c_str(),
                  kMethodAttrPrivate | kMethodAttrStatic);
}
} // namespace pooled_list_detail

template <typename T>
ManagedList<T>* PooledList<T>::Get()
{
    // The pool deals in plain objects; the cast holds because each T has its own pool, made for
    // its own list class.
    return reinterpret_cast<ManagedList<T>*>(ReusePool_Get(Pool()));
}

template <typename T>
void PooledList<T>::Release(ManagedList<T>* list)
{
    ReusePool_Release(Pool(), &list->header);
}

template <typename T>
VuruzEngine_UI_ReusePool* PooledList<T>::Pool()
{
    return pooled_list_detail::PooledListRecords<T>::Statics()->s_Pool;
}

