/*
 * Resolves the names, keyword indices and tag ids once, at construction, so that the getters only
 * hand back stored values.
 */
#include "Runtime/Environment/SplatMaterialSet.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"

SplatMaterialSet::SplatMaterialSet()
    : m_Control("_Control"), m_DstBlend("_DstBlend"), m_NormalMapKeyword(GetShaderKeywordIndex("_NORMALMAP")),
      m_MaskMapKeyword(GetShaderKeywordIndex("_MASKMAP")), m_SplatCountTag(ShaderTagNameToID("SplatCount")),
      m_NameTag(ShaderTagNameToID("Name")), m_FormatTag(ShaderTagNameToID("Format")),
      m_SizeTag(ShaderTagNameToID("Size"))
{
    // Array elements take no label in the initialiser list.
    for (dynamic_array<void*>& array : m_Arrays)
        array.set_memory_label(kMemTerrain);
}
