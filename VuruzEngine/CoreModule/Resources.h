#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// VuruzEngine.Resources: assets by path from the player's resource store, through the engine.
struct VuruzEngine_Resources
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Resources);

// Every loaded object of the type, assets included.
ScriptingArray* Resources_FindObjectsOfTypeAll(ScriptingObject* type);
// Any engine object stored under the path.
VuruzEngine_Object* Resources_Load(ScriptingString* path);
// The first object under the path of the type, or a component of that type on a stored game object.
VuruzEngine_Object* Resources_Load(ScriptingString* path, ScriptingObject* systemTypeInstance);
VuruzEngine_Object* Resources_GetBuiltinResource(ScriptingObject* type, ScriptingString* path);
void Resources_UnloadAsset(VuruzEngine_Object* assetToUnload);
