/*
 * Serialises a material's fields, with one body for writing, reading and remapping. TransferFields
 * sends the fields in a fixed order and hands tags and disabled passes to TransferTagsAndPasses,
 * which turns the ids of the shared data into names for storage and back into ids on reading. The
 * transfer type decides which steps apply.
 */
#include <cstring>
#include <map>
#include <type_traits>
#include <vector>
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SerializedShaderTransferHelpers.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"

namespace
{
// Byte order of the text, so written tags do not depend on the order of their ids.
struct NameLess
{
    bool operator()(const core::string& a, const core::string& b) const
    {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    }
};
typedef std::map<core::string, core::string, NameLess> NamedTags;
} // namespace

template <class TransferFunction> void Material::TransferTagsAndPasses(TransferFunction& transfer)
{
    SerializedMapProxy<core::string, core::string> tags;
    std::vector<core::string> passes;
    constexpr bool reading = IsReadingTransfer<TransferFunction>::value;
    if (!reading && m_SharedMaterialData != nullptr)
    {
        NamedTags named;
        for (const auto& tag : m_SharedMaterialData->m_TagMap)
            named.emplace(ShaderTagIDToName(tag.first), ShaderTagIDToName(tag.second));
        tags.items.assign(named.begin(), named.end());
        for (ShaderTagID pass : m_SharedMaterialData->m_DisabledPassTags)
            passes.push_back(ShaderTagIDToName(pass));
    }
    transfer.Transfer(tags, "stringTagMap");
    // Must be asked before the next Transfer call, since the answer concerns the last field only.
    const bool tagsRead = LastFieldWasRead(transfer);
    transfer.Transfer(passes, "disabledShaderPasses");
    const bool passesRead = LastFieldWasRead(transfer);
    transfer.Align();
    if (!reading)
        return;

    // A list the stored data lacks leaves the current one in place; one that was read replaces it
    // whole.
    SharedMaterialData& data = SharedData();
    if (tagsRead)
    {
        // A repeated name keeps its first value; an empty value is kept as id 0.
        NamedTags named;
        for (const auto& tag : tags.items)
            named.emplace(tag.first, tag.second);
        data.m_TagMap.clear();
        for (const auto& tag : named)
        {
            const ShaderTagID id = ShaderTagNameToID(tag.first);
            const ShaderTagID value = ShaderTagNameToID(tag.second);
            // Names arrive in text order, so the place for each id is searched to keep the list
            // sorted for GetTag. SetTag would not do here, as it removes a tag whose value is 0.
            // If two names give one id, the later one's value stays.
            SharedMaterialData::TagMap::iterator at = data.m_TagMap.begin();
            while (at != data.m_TagMap.end() && at->first < id)
                ++at;
            if (at != data.m_TagMap.end() && at->first == id)
                at->second = value;
            else
                data.m_TagMap.insert(at, std::make_pair(id, value));
        }
    }
    if (passesRead)
    {
        data.m_DisabledPassTags.clear();
        for (const core::string& pass : passes)
            data.m_DisabledPassTags.push_back(ShaderTagNameToID(pass));
    }
}

template <class TransferFunction> void Material::TransferFields(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value)
    {
        // An unbuilt material still stores every property of its shader.
        if (!IsPropertiesBuilt())
        {
            // AddNewShaderProperties keeps saved values and adds only missing ones, so this write
            // changes m_SavedProperties in memory too.
            const Shader* shader = GetShader();
            const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
            if (form != nullptr && form->m_DefaultProperties != nullptr)
                m_SavedProperties.AddNewShaderProperties(*form->m_DefaultProperties);
        }
    }
    NamedObject::TransferFields(transfer);
    transfer.SetVersion(6);
    transfer.Transfer(m_Shader, "m_Shader");
    // For data at version 3 or lower the keyword field is skipped here and m_ShaderKeywords stays
    // as it was.
    bool keywordsStored = true;
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        keywordsStored = !transfer.IsVersionAtMost(3);
    if (keywordsStored)
        transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_EnableInstancingVariants, "m_EnableInstancingVariants");
    transfer.Transfer(m_DoubleSidedGI, "m_DoubleSidedGI");
    transfer.Align();
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    // Tags and passes are names without object references, so the remapper has nothing to visit in
    // them.
    if constexpr (!std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        TransferTagsAndPasses(transfer);
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

IMPLEMENT_OBJECT_TRANSFER(Material)
