#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/CachedAssetBundle.h"
#include "VuruzEngine/CoreModule/Hash128.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandler.h"

// VuruzEngine.Networking.DownloadHandlerAssetBundle: the engine loads the bundle from what arrives;
// raw bytes and text are not kept.
struct VuruzEngine_Networking_DownloadHandlerAssetBundle
{
    VuruzEngine_Networking_DownloadHandler base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_DownloadHandlerAssetBundle);

VuruzEngine_Networking_DownloadHandlerAssetBundle* DownloadHandlerAssetBundle_New(ScriptingString* url,
                                                                                  VuruzEngine_CachedAssetBundle cachedBundle,
                                                                                  uint32_t crc);
VuruzEngine_Networking_DownloadHandlerAssetBundle* DownloadHandlerAssetBundle_New(ScriptingString* url,
                                                                                  ScriptingString* name,
                                                                                  VuruzEngine_Hash128 hash, uint32_t crc);
// The bundle once the download completed, null before.
ScriptingObject* DownloadHandlerAssetBundle_get_assetBundle(VuruzEngine_Networking_DownloadHandlerAssetBundle* self);
