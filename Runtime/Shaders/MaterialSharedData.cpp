/*
 * Builds, copies and queries the snapshot of a material's built state. Create starts a fresh one
 * and CreateCopy duplicates one. GetTag and SetTag both find their place by binary search, so the
 * tag list must stay sorted by id, also when other code fills it directly.
 */
#include "Runtime/Shaders/MaterialSharedData.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"

SharedMaterialData::SharedMaterialData(MemLabelId label)
    : ThreadSharedObject(label), m_Properties(kMemMaterial), m_DisabledPassTags(kMemMaterial)
{
    m_Properties.SetFlag(true);
}

// The sheet is copied under its source's memory label, the disabled passes under kMemMaterial.
SharedMaterialData::SharedMaterialData(MemLabelId label, const SharedMaterialData& other)
    : ThreadSharedObject(label), m_ShaderObject(other.m_ShaderObject),
      m_Properties(other.m_Properties.GetMemoryLabel(), other.m_Properties), m_Keywords(other.m_Keywords),
      m_ShadowCasterHash(other.m_ShadowCasterHash), m_StatePropertiesHash(other.m_StatePropertiesHash),
      m_Flags(other.m_Flags), m_OwnerInstanceID(other.m_OwnerInstanceID),
      m_DisabledPassTags(other.m_DisabledPassTags, kMemMaterial), m_TagMap(other.m_TagMap)
{
}

SharedMaterialData* SharedMaterialData::Create()
{
    return VZ_NEW_ALIGNED(SharedMaterialData, kMemMaterial, 8)(kMemMaterial);
}

SharedMaterialData* SharedMaterialData::CreateCopy(const SharedMaterialData& other)
{
    return VZ_NEW_ALIGNED(SharedMaterialData, kMemMaterial, 8)(kMemMaterial, other);
}

namespace
{
bool TagLess(const std::pair<ShaderTagID, ShaderTagID>& entry, ShaderTagID tag)
{
    return entry.first < tag;
}
} // namespace

// Returns 0 for a missing tag, the same as for one stored with value 0.
ShaderTagID SharedMaterialData::GetTag(ShaderTagID tag) const
{
    TagMap::const_iterator found = std::lower_bound(m_TagMap.begin(), m_TagMap.end(), tag, TagLess);
    return found != m_TagMap.end() && found->first == tag ? found->second : 0;
}

// The search gives the insertion point too, which keeps the order: adding 5 to tags 3 and 7 puts
// it before 7.
void SharedMaterialData::SetTag(ShaderTagID tag, ShaderTagID value)
{
    TagMap::iterator found = std::lower_bound(m_TagMap.begin(), m_TagMap.end(), tag, TagLess);
    const bool present = found != m_TagMap.end() && found->first == tag;
    if (value <= 0)
    {
        if (present)
            m_TagMap.erase(found);
    }
    else if (present)
        found->second = value;
    else
        m_TagMap.insert(found, std::make_pair(tag, value));
}

// A linear search, as this list is not kept sorted.
bool SharedMaterialData::IsPassDisabled(ShaderTagID lightMode) const
{
    return std::find(m_DisabledPassTags.begin(), m_DisabledPassTags.end(), lightMode) != m_DisabledPassTags.end();
}
