/*
 * Destroys engine objects on behalf of the UI widgets and publishes both entry points to scripts
 * as static methods of a class that can be neither instantiated nor derived from.
 */
#include "UI/Widgets/Misc.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

void Misc_Destroy(VuruzEngine_Object* obj)
{
    if (UIComponentLookup_IsNull(obj))
        return;
    // Outside play mode the object goes at once and keeps its parent until then, since this branch
    // returns before the detach.
    if (!Application_get_isPlaying())
    {
        EngineObject_DestroyImmediate(obj);
        return;
    }
    ScriptingObject* object = reinterpret_cast<ScriptingObject*>(obj);
    // Only a game object has its transform unparented; a material or a component goes straight to
    // the destroy. Detaching first means the old parent no longer holds the child while the
    // destroy is pending.
    if (scripting_class_is_subclass_of(scripting_object_get_class(object), VO2ROD_CLASS(VuruzEngine_GameObject)))
        Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(
                                GameObject_get_transform(reinterpret_cast<VuruzEngine_GameObject*>(obj))),
                            nullptr);
    EngineObject_Destroy(obj);
}

void Misc_DestroyImmediate(VuruzEngine_Object* obj)
{
    if (UIComponentLookup_IsNull(obj))
        return;
    EngineObject_Destroy(obj);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Misc, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Misc", VO2ROD_DEF(System_Object),
                   kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Destroy", Misc_Destroy, "System.Void", "VuruzEngine.Object", shared);
    VO2ROD_METHOD("DestroyImmediate", Misc_DestroyImmediate, "System.Void", "VuruzEngine.Object", shared);
VO2ROD_CLASS_END()
