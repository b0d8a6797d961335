#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerAssetBundle.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
void InternalCreateAssetBundleCached(VuruzEngine_Networking_DownloadHandlerAssetBundle* self, ScriptingString* url,
                                     ScriptingString* name, VuruzEngine_Hash128 hash, uint32_t crc)
{
    self->base.m_Ptr =
        Binding::Networking_DownloadHandlerAssetBundle_CreateCached_Injected::Call(&self->base.header, url, name, &hash, crc);
}

void DownloadHandlerAssetBundle_ctor_cached(VuruzEngine_Networking_DownloadHandlerAssetBundle* self,
                                            ScriptingString* url, VuruzEngine_CachedAssetBundle cachedBundle,
                                            uint32_t crc)
{
    DownloadHandler_ctor(&self->base);
    InternalCreateAssetBundleCached(self, url, cachedBundle.m_Name, cachedBundle.m_Hash, crc);
}

void DownloadHandlerAssetBundle_ctor_hash(VuruzEngine_Networking_DownloadHandlerAssetBundle* self, ScriptingString* url,
                                          ScriptingString* name, VuruzEngine_Hash128 hash, uint32_t crc)
{
    DownloadHandler_ctor(&self->base);
    InternalCreateAssetBundleCached(self, url, name, hash, crc);
}

[[noreturn]] ScriptingArray* DownloadHandlerAssetBundle_GetData(VuruzEngine_Networking_DownloadHandlerAssetBundle*)
{
    RaiseCorlibException("System", "NotSupportedException", "Raw data access is not supported for asset bundles");
}

[[noreturn]] ScriptingString* DownloadHandlerAssetBundle_GetText(VuruzEngine_Networking_DownloadHandlerAssetBundle*)
{
    RaiseCorlibException("System", "NotSupportedException", "String access is not supported for asset bundles");
}

VuruzEngine_Networking_DownloadHandlerAssetBundle* NewHandler()
{
    return reinterpret_cast<VuruzEngine_Networking_DownloadHandlerAssetBundle*>(
        scripting_object_new(VO2ROD_CLASS(VuruzEngine_Networking_DownloadHandlerAssetBundle)));
}
} // namespace

VuruzEngine_Networking_DownloadHandlerAssetBundle* DownloadHandlerAssetBundle_New(ScriptingString* url,
                                                                                  VuruzEngine_CachedAssetBundle cachedBundle,
                                                                                  uint32_t crc)
{
    VuruzEngine_Networking_DownloadHandlerAssetBundle* handler = NewHandler();
    DownloadHandlerAssetBundle_ctor_cached(handler, url, cachedBundle, crc);
    return handler;
}

VuruzEngine_Networking_DownloadHandlerAssetBundle* DownloadHandlerAssetBundle_New(ScriptingString* url,
                                                                                  ScriptingString* name,
                                                                                  VuruzEngine_Hash128 hash, uint32_t crc)
{
    VuruzEngine_Networking_DownloadHandlerAssetBundle* handler = NewHandler();
    DownloadHandlerAssetBundle_ctor_hash(handler, url, name, hash, crc);
    return handler;
}

ScriptingObject* DownloadHandlerAssetBundle_get_assetBundle(VuruzEngine_Networking_DownloadHandlerAssetBundle* self)
{
    return Binding::Networking_DownloadHandlerAssetBundle_get_assetBundle::Call(&self->base.header);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Networking_DownloadHandlerAssetBundle, VUZ_WEB_REQUEST_ASSET_BUNDLE_MODULE_IMAGE,
                   "VuruzEngine.Networking", "DownloadHandlerAssetBundle",
                   VO2ROD_DEF(VuruzEngine_Networking_DownloadHandler), kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", DownloadHandlerAssetBundle_ctor_cached, "System.Void",
                  "System.String,VuruzEngine.CachedAssetBundle,System.UInt32", ctor);
    VO2ROD_METHOD(".ctor", DownloadHandlerAssetBundle_ctor_hash, "System.Void",
                  "System.String,System.String,VuruzEngine.Hash128,System.UInt32", ctor);
    VO2ROD_METHOD("GetData", DownloadHandlerAssetBundle_GetData, "System.Byte[]", "",
                  kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("GetText", DownloadHandlerAssetBundle_GetText, "System.String", "",
                  kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("get_assetBundle", DownloadHandlerAssetBundle_get_assetBundle, "VuruzEngine.Object", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
