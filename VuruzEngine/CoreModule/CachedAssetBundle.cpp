/*
 * Builds the key of a cached asset bundle, a name paired with a version hash, and registers it as
 * a managed value type. The name and hash are stored and returned as given, with no check for a
 * null name.
 */
#include "VuruzEngine/CoreModule/CachedAssetBundle.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// Pins the hash directly behind the name pointer, with no padding between them.
static_assert(offsetof(VuruzEngine_CachedAssetBundle, m_Hash) == sizeof(void*), "the name, then the hash");

void CachedAssetBundle_ctor(VuruzEngine_CachedAssetBundle* self, ScriptingString* name, VuruzEngine_Hash128 hash)
{
    self->m_Name = name;
    self->m_Hash = hash;
}

ScriptingString* CachedAssetBundle_get_name(VuruzEngine_CachedAssetBundle* self) { return self->m_Name; }
VuruzEngine_Hash128 CachedAssetBundle_get_hash(VuruzEngine_CachedAssetBundle* self) { return self->m_Hash; }

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_CachedAssetBundle, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "CachedAssetBundle",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(m_Name, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Hash, "VuruzEngine.Hash128", kFieldAttrPrivate);
VO2ROD_CLASS_END()
