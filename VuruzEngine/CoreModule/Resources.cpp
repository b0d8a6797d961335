#include "VuruzEngine/CoreModule/Resources.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
VuruzEngine_Object* AsEngineObject(ScriptingObjectPtr object)
{
    return reinterpret_cast<VuruzEngine_Object*>(object);
}

VuruzEngine_Object* Resources_LoadAny(ScriptingString* path)
{
    return Resources_Load(path);
}

VuruzEngine_Object* Resources_LoadOfType(ScriptingString* path, ScriptingObject* systemTypeInstance)
{
    return Resources_Load(path, systemTypeInstance);
}
} // namespace

ScriptingArray* Resources_FindObjectsOfTypeAll(ScriptingObject* type)
{
    return Binding::Resources_FindObjectsOfTypeAll::Call(type);
}

VuruzEngine_Object* Resources_Load(ScriptingString* path)
{
    return Resources_Load(path, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Object)));
}

VuruzEngine_Object* Resources_Load(ScriptingString* path, ScriptingObject* systemTypeInstance)
{
    return AsEngineObject(Binding::Resources_Load::Call(path, systemTypeInstance));
}

VuruzEngine_Object* Resources_GetBuiltinResource(ScriptingObject* type, ScriptingString* path)
{
    return AsEngineObject(Binding::Resources_GetBuiltinResource::Call(type, path));
}

void Resources_UnloadAsset(VuruzEngine_Object* assetToUnload)
{
    Binding::Resources_UnloadAsset::Call(reinterpret_cast<ScriptingObjectPtr>(assetToUnload));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Resources, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Resources", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("FindObjectsOfTypeAll", Resources_FindObjectsOfTypeAll, "VuruzEngine.Object[]", "System.Type", api);
    VO2ROD_METHOD("Load", Resources_LoadAny, "VuruzEngine.Object", "System.String", api);
    VO2ROD_METHOD("Load", Resources_LoadOfType, "VuruzEngine.Object", "System.String,System.Type", api);
    VO2ROD_METHOD("GetBuiltinResource", Resources_GetBuiltinResource, "VuruzEngine.Object", "System.Type,System.String",
                  api);
    VO2ROD_METHOD("UnloadAsset", Resources_UnloadAsset, "System.Void", "VuruzEngine.Object", api);
VO2ROD_CLASS_END()
