#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/CachedAssetBundle.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"

// VuruzEngine.Networking.VuruzWebRequestAssetBundle: requests whose download becomes an asset bundle.
struct VuruzEngine_Networking_VuruzWebRequestAssetBundle
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_VuruzWebRequestAssetBundle);

VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequestAssetBundle_GetAssetBundle(
    ScriptingString* uri, VuruzEngine_CachedAssetBundle cachedAssetBundle, uint32_t crc);
