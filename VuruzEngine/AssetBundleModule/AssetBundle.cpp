/*
 * Exposes one static managed method that has the engine open a bundle from a byte array already in
 * memory.
 */
#include "VuruzEngine/AssetBundleModule/AssetBundle.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AssetBundleModule/AssetBundleModuleImage.h"

VuruzEngine_AssetBundle* AssetBundle_LoadFromMemory(ScriptingArray* binary)
{
    // The cast is unchecked and keeps null as null, so a failed load reaches the caller unchanged.
    return reinterpret_cast<VuruzEngine_AssetBundle*>(Binding::AssetBundle_LoadFromMemory_Internal::Call(binary, 0));
}

VO2ROD_CLASS_BEGIN(VuruzEngine_AssetBundle, VUZ_ASSET_BUNDLE_MODULE_IMAGE, "VuruzEngine", "AssetBundle",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_METHOD("LoadFromMemory", AssetBundle_LoadFromMemory, "VuruzEngine.AssetBundle", "System.Byte[]",
              kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
