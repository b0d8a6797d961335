#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestAssetBundle.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerAssetBundle.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequestAssetBundle_GetAssetBundle(
    ScriptingString* uri, VuruzEngine_CachedAssetBundle cachedAssetBundle, uint32_t crc)
{
    VuruzEngine_Networking_DownloadHandlerAssetBundle* handler = DownloadHandlerAssetBundle_New(uri, cachedAssetBundle, crc);
    return VuruzWebRequest_New(uri, scripting_string_new("GET"), &handler->base, nullptr);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_VuruzWebRequestAssetBundle, VUZ_WEB_REQUEST_ASSET_BUNDLE_MODULE_IMAGE,
                   "VuruzEngine.Networking", "VuruzWebRequestAssetBundle", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    VO2ROD_METHOD("GetAssetBundle", VuruzWebRequestAssetBundle_GetAssetBundle, "VuruzEngine.Networking.VuruzWebRequest",
                  "System.String,VuruzEngine.CachedAssetBundle,System.UInt32", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
