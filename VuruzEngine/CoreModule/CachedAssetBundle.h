#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Hash128.h"

// VuruzEngine.CachedAssetBundle: the key of a cached asset bundle, its name and its version hash.
struct VuruzEngine_CachedAssetBundle
{
    ScriptingString* m_Name;
    VuruzEngine_Hash128 m_Hash;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_CachedAssetBundle);

void CachedAssetBundle_ctor(VuruzEngine_CachedAssetBundle* self, ScriptingString* name, VuruzEngine_Hash128 hash);
ScriptingString* CachedAssetBundle_get_name(VuruzEngine_CachedAssetBundle* self);
VuruzEngine_Hash128 CachedAssetBundle_get_hash(VuruzEngine_CachedAssetBundle* self);
