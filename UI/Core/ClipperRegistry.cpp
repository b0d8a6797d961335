/*
 * Keeps one list of clippers for the whole program and asks each of them to clip when Cull runs.
 * The registry is made on first use and kept in s_Instance, so Register and Unregister work on the
 * same list that a Cull of that instance walks. A clipper is reached only through its interface
 * method, so the registry needs to know nothing else about it.
 */
#include "UI/Core/ClipperRegistry.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/ILogHandler.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
const UniqueListInstance s_ClipperList{"VuruzEngine.UI.IClipper"};

VuruzEngine_UI_ClipperRegistry_StaticFields* Statics()
{
    // Class initialisation is requested before the statics are read, so code here should come
    // through this helper rather than use the macro directly.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_ClipperRegistry));
    return VO2ROD_STATICS(VuruzEngine_UI_ClipperRegistry);
}

void ClipperRegistry_ctor(VuruzEngine_UI_ClipperRegistry* self)
{
    self->m_Clippers = UniqueList_New(s_ClipperList.Class());
}
} // namespace

void IClipper_PerformClipping(ScriptingObject* clipper)
{
    // Index 0 is the position of PerformClipping in the interface definition below; a method
    // declared ahead of it there would shift the index.
    reinterpret_cast<void (*)(ScriptingObject*)>(
        ResolveInterfaceMethod(clipper, VO2ROD_CLASS(VuruzEngine_UI_IClipper), 0))(clipper);
}

VuruzEngine_UI_ClipperRegistry* ClipperRegistry_get_instance()
{
    if (Statics()->s_Instance == nullptr)
    {
        auto* registry =
            vo2rod_collections::NewObject<VuruzEngine_UI_ClipperRegistry>(VO2ROD_CLASS(VuruzEngine_UI_ClipperRegistry));
        // The constructor supplies the list, so it runs before the object is published in
        // s_Instance; callers use m_Clippers without checking it.
        ClipperRegistry_ctor(registry);
        Statics()->s_Instance = registry;
    }
    return Statics()->s_Instance;
}

void ClipperRegistry_Cull(VuruzEngine_UI_ClipperRegistry* self)
{
    for (int32_t i = 0; i < UniqueList_get_Count(self->m_Clippers); ++i)
        IClipper_PerformClipping(UniqueList_get_Item(self->m_Clippers, i));
}

void ClipperRegistry_Register(ScriptingObject* clipper)
{
    if (clipper == nullptr)
        return;
    UniqueList_AddUnique(ClipperRegistry_get_instance()->m_Clippers, clipper);
}

void ClipperRegistry_Unregister(ScriptingObject* clipper)
{
    // Even a first call made from here creates the registry, with an empty list.
    UniqueList_Remove(ClipperRegistry_get_instance()->m_Clippers, clipper);
}

VO2ROD_INTERFACE_BEGIN(VuruzEngine_UI_IClipper, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "IClipper", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("PerformClipping", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_ClipperRegistry, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "ClipperRegistry",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(m_Clippers, "VuruzEngine.UI.UniqueList`1<VuruzEngine.UI.IClipper>",
                 kFieldAttrPrivate | kFieldAttrInitOnly);
    VO2ROD_STATIC_FIELD(VuruzEngine_UI_ClipperRegistry_StaticFields, s_Instance, "VuruzEngine.UI.ClipperRegistry",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_instance", ClipperRegistry_get_instance, "VuruzEngine.UI.ClipperRegistry", "",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("Cull", ClipperRegistry_Cull, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Register", ClipperRegistry_Register, "System.Void", "VuruzEngine.UI.IClipper", shared);
    VO2ROD_METHOD("Unregister", ClipperRegistry_Unregister, "System.Void", "VuruzEngine.UI.IClipper", shared);
VO2ROD_CLASS_END()
