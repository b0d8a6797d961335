/*
 * Moves a material's saved floats, colours and texture settings between three in-memory maps, the
 * serialised form and a shader's property sheet. When writing, each map is copied into a list
 * sorted by name; when reading, such a list is filled first and then replaces the map. Reference
 * remapping uses no list and edits the texture entries in place. Against a sheet,
 * AddNewShaderProperties pulls missing defaults in and AssignDefinedPropertiesTo pushes saved
 * values out.
 */
#include "Runtime/Shaders/MaterialSavedProperties.h"
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/CoreString.h"

template <class TransferFunction> void VuruzTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale");
    transfer.Transfer(m_Offset, "m_Offset");
}

namespace
{
// The key of sheets stored at version 2 or lower: a structure around the name.
struct StoredPropertyNameKey
{
    core::string name;
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(name, "name"); }
};

// The overloads let TakeStoredMap read either key form with one body. The pointer belongs to the
// key's string and is good only while that key lives unchanged.
const char* KeyText(const core::string& key)
{
    return key.c_str();
}
const char* KeyText(const StoredPropertyNameKey& key)
{
    return key.name.c_str();
}

template <class Key, class Value> struct StoredPropertyMap
{
    std::vector<std::pair<Key, Value>> items;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(items);
    }
};

// Expects an empty list, since items are appended. If _MainTex has the lower index and _BumpMap
// the higher, the map yields _MainTex first, but the sort puts _BumpMap first because the byte for
// B is below that for M.
template <class Map>
void FillStoredMap(const Map& map, StoredPropertyMap<core::string, typename Map::mapped_type>& stored)
{
    stored.items.reserve(map.size());
    for (const auto& entry : map)
        stored.items.emplace_back(core::string(entry.first.GetName()), entry.second);
    // Byte order of the names, whatever their indices.
    std::stable_sort(stored.items.begin(), stored.items.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
}

// Replaces the whole map. emplace does not overwrite, so of two items with one name the first is
// kept. Names become FastPropertyName again here, so the map's order follows this process's
// indices and not the stored order.
template <class Key, class Map>
void TakeStoredMap(const StoredPropertyMap<Key, typename Map::mapped_type>& stored, Map& map)
{
    map.clear();
    for (const auto& entry : stored.items)
        map.emplace(FastPropertyName(KeyText(entry.first)), entry.second);
}

template <class Key, class Map, class TransferFunction>
void ReadMap(TransferFunction& transfer, Map& map, const char* name)
{
    StoredPropertyMap<Key, typename Map::mapped_type> stored;
    transfer.Transfer(stored, name);
    // A map the stored data lacks leaves the member as it was.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        if (!transfer.DidReadLastField())
            return;
    TakeStoredMap(stored, map);
}

// Chooses by transfer type at compile time: readers fill a list and rebuild the map, the remapper
// visits the entries, and the rest, writing and type tree generation, send a sorted copy.
template <class Map, class TransferFunction> void TransferMap(TransferFunction& transfer, Map& map, const char* name)
{
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // Only the converting reader is asked for the stored version; the plain one takes string
        // keys without a test. Data at version 2 goes through StoredPropertyNameKey, data at
        // version 3 through core::string.
        bool legacyKeys = false;
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            legacyKeys = transfer.IsVersionAtMost(2);
        if (legacyKeys)
            ReadMap<StoredPropertyNameKey>(transfer, map, name);
        else
            ReadMap<core::string>(transfer, map, name);
    }
    else if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // Only texture environments hold references; visit them in map order in place.
        if constexpr (std::is_same<typename Map::mapped_type, VuruzTexEnv>::value)
            for (auto& entry : map)
                transfer.Transfer(entry.second, "second");
        (void)name;
    }
    else
    {
        StoredPropertyMap<core::string, typename Map::mapped_type> stored;
        FillStoredMap(map, stored);
        transfer.Transfer(stored, name);
    }
}

ColorRGBAf ToColor(const Vector4f& v)
{
    return ColorRGBAf(v.x, v.y, v.z, v.w);
}
} // namespace

template <class TransferFunction> void VuruzPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TransferMap(transfer, m_TexEnvs, "m_TexEnvs");
    TransferMap(transfer, m_Floats, "m_Floats");
    TransferMap(transfer, m_Colors, "m_Colors");
}

// The template body is visible only in this source file, so a transfer type used elsewhere needs
// its line here; a new one without it fails at link time.
template void VuruzPropertySheet::Transfer(BinaryStreamWriteTransfer&);
template void VuruzPropertySheet::Transfer(BinaryStreamReadTransfer&);
template void VuruzPropertySheet::Transfer(PPtrRemapTransfer&);
template void VuruzPropertySheet::Transfer(TypeTreeGenerateTransfer&);
template void VuruzPropertySheet::Transfer(ConvertingReadTransfer&);

// Each kind fills the index range from its start to the start of the next kind. emplace ignores a
// name already present, which is what protects saved values.
void VuruzPropertySheet::AddNewShaderProperties(const ShaderPropertySheet& defaults)
{
    for (int i = defaults.GetKindStart(kSheetFloat); i < defaults.GetKindStart(kSheetFloat + 1); ++i)
        m_Floats.emplace(defaults.GetName(i), defaults.GetFloat(i));
    for (int i = defaults.GetKindStart(kSheetVector); i < defaults.GetKindStart(kSheetVector + 1); ++i)
        if ((defaults.GetDescriptor(i) & ShaderPropertySheet::kDerivedFlag) == 0)
            m_Colors.emplace(defaults.GetName(i), ToColor(defaults.GetVector(i)));
    for (int i = defaults.GetKindStart(kSheetTexture); i < defaults.GetKindStart(kSheetTexture + 1); ++i)
    {
        const FastPropertyName name = defaults.GetName(i);
        if (m_TexEnvs.count(name) != 0)
            continue;
        const ShaderTextureEntry& entry =
            defaults.GetTextureEntry(static_cast<int>(defaults.GetDescriptor(i) & ShaderPropertySheet::kOffsetMask));
        const Vector4f scaleOffset = defaults.GetTextureScaleOffset(entry.scaleOffsetIndex);
        // m_Texture stays as default constructed, so the shader's default texture is not recorded.
        // Tiling is unpacked as xy scale and zw offset: (2, 2, 0.5, 0) gives scale (2, 2) and
        // offset (0.5, 0).
        VuruzTexEnv texEnv;
        texEnv.m_Scale = Vector2f(scaleOffset.x, scaleOffset.y);
        texEnv.m_Offset = Vector2f(scaleOffset.z, scaleOffset.w);
        m_TexEnvs.emplace(name, texEnv);
    }
}

// Asks the sheet for each name before writing, so a float saved under a name the sheet holds only
// as a vector is passed over. The maps are not touched, so such values remain for a later sheet.
void VuruzPropertySheet::AssignDefinedPropertiesTo(ShaderPropertySheet& sheet) const
{
    for (const auto& entry : m_Floats)
        if (sheet.FindPropertyIndex(entry.first, kSheetFloat) >= 0)
            sheet.SetFloat(entry.first, 0, entry.second);
    for (const auto& entry : m_Colors)
        if (sheet.FindPropertyIndex(entry.first, kSheetVector) >= 0)
        {
            const ColorRGBAf& c = entry.second;
            sheet.SetVector(entry.first, Vector4f(c.r, c.g, c.b, c.a), 0);
        }
    for (const auto& entry : m_TexEnvs)
    {
        if (sheet.FindTexture(entry.first) < 0)
            continue;
        const VuruzTexEnv& texEnv = entry.second;
        const Texture* texture = PPtrResolveTyped<Texture>(texEnv.m_Texture.GetInstanceID(), false);
        TexturePropertyNames names(entry.first);
        // The reverse of the unpacking in AddNewShaderProperties: scale goes to xy, offset to zw.
        sheet.SetTextureAndScaleOffset(
            names, texture, Vector4f(texEnv.m_Scale.x, texEnv.m_Scale.y, texEnv.m_Offset.x, texEnv.m_Offset.y));
    }
}

void VuruzPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}

bool VuruzPropertySheet::operator==(const VuruzPropertySheet& other) const
{
    auto sameTexEnv = [](const std::pair<const FastPropertyName, VuruzTexEnv>& a,
                         const std::pair<const FastPropertyName, VuruzTexEnv>& b)
    {
        return a.first == b.first && a.second.m_Texture == b.second.m_Texture && a.second.m_Scale == b.second.m_Scale &&
               a.second.m_Offset == b.second.m_Offset;
    };
    // The sizes must be compared before std::equal, which reads as many entries from the second
    // map as the first one has. Both maps share one ordering, so walking them in step is enough. A
    // NaN among the floats makes a sheet unequal even to itself.
    return m_Floats == other.m_Floats && m_Colors == other.m_Colors && m_TexEnvs.size() == other.m_TexEnvs.size() &&
           std::equal(m_TexEnvs.begin(), m_TexEnvs.end(), other.m_TexEnvs.begin(), sameTexEnv);
}
