#include "VuruzEngine/IMGUIModule/GUIStateObjectCache.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

struct VuruzEngine_GUIStateObjectCache
{
    ScriptingObject header;
};

namespace
{
typedef ManagedDictionary<int32_t, ScriptingObject*> ObjectTable;

struct VuruzEngine_GUIStateObjectCache_StaticFields
{
    ObjectTable* s_StateCache;
};

void ClassConstructor()
{
    VO2ROD_STATICS(VuruzEngine_GUIStateObjectCache)->s_StateCache = Dictionary_New<int32_t, ScriptingObject*>();
}
} // namespace

ScriptingObject* GUIStateObjectCache_Get(ScriptingClass* type, int32_t controlID)
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUIStateObjectCache));
    ObjectTable* table = VO2ROD_STATICS(VuruzEngine_GUIStateObjectCache)->s_StateCache;
    ScriptingObject* instance = nullptr;
    if (Dictionary_TryGetValue(table, controlID, &instance) && instance != nullptr &&
        scripting_object_get_class(instance) == type)
        return instance;
    ScriptingObject* exception = nullptr;
    instance = scripting_object_new_and_construct(type, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
    Dictionary_set_Item(table, controlID, instance);
    return instance;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_GUIStateObjectCache, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIStateObjectCache",
                   VO2ROD_DEF(System_Object), kTypeAttrNotPublic | kTypeAttrAbstract | kTypeAttrSealed)
    typedef VuruzEngine_GUIStateObjectCache_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_StateCache, "System.Collections.Generic.Dictionary`2<System.Int32,System.Object>",
                        kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&ClassConstructor);
VO2ROD_CLASS_END()
