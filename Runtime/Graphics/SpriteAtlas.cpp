/*
 * Holds an atlas's packed sprites and a placement for each render-data key, looks placements up,
 * and hands out clones bound to the atlas. The map is stored as an array of key and placement
 * pairs, so TransferFields goes through a temporary StoredMap and copies entries to or from the
 * real map around the transfer. GetSprite depends on the function installed by SetCloneFunction
 * and switches the atlas manager's late binding off while it clones.
 */
#include "Runtime/Graphics/SpriteAtlas.h"
#include <type_traits>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/SpriteAtlasManager.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Utilities/StoredIdentifiers.h"

namespace
{
// Initialising this constant is what gives the type record its factory and instance size.
const bool s_SpriteAtlasHooksSet = SetNativeClassHooks(
    TypeRecords::SpriteAtlas, NativeClassHooks{&NativeObjectFactory<SpriteAtlas>,
                                               static_cast<int32_t>(sizeof(SpriteAtlas)), nullptr, nullptr, nullptr});

// Null until SetCloneFunction runs, and GetSprite returns null for as long as it is.
SpriteAtlas::CloneFunction s_Clone = nullptr;

struct StoredKey
{
    SpriteRenderDataKey key;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // guid points at the key's own words instead of copying them, so a read through it lands
        // in key.
        StoredGUID guid;
        guid.words = key.guid;
        transfer.Transfer(guid, "first");
        transfer.Transfer(key.second, "second");
    }
};

struct StoredEntry
{
    StoredKey first;
    SpriteAtlasData second;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// The map as its stored "map" node: an array of pairs.
struct StoredMap
{
    std::vector<StoredEntry> entries;
    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Calls the vector's traits directly, so the array sits right under the map node with no
        // named field between.
        SerializeTraits<std::vector<StoredEntry>>::Transfer(entries, transfer);
    }
};
} // namespace

template <class TransferFunction> void SpriteAtlasData::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(atlasRectOffset, "atlasRectOffset");
    transfer.Transfer(uvTransform, "uvTransform");
    transfer.Transfer(downscaleMultiplier, "downscaleMultiplier");
    transfer.Transfer(settingsRaw, "settingsRaw");
}

SpriteAtlas::SpriteAtlas(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PackedSprites(kMemDynamicArray),
      m_IsVariant(false)
{
    (void)s_SpriteAtlasHooksSet;
}

SpriteAtlas::~SpriteAtlas() {}

const Vuruz::Type* SpriteAtlas::GetType() const
{
    return &TypeRecords::SpriteAtlas;
}

const Vuruz::Type* SpriteAtlas::GetStaticType()
{
    return &TypeRecords::SpriteAtlas;
}

void SpriteAtlas::SetCloneFunction(CloneFunction clone)
{
    s_Clone = clone;
}

bool SpriteAtlas::CanBindTo(const Sprite* sprite) const
{
    // Membership goes by render-data key, not by m_PackedSprites, so any sprite carrying a stored
    // key qualifies.
    return sprite != nullptr && m_RenderDataMap.count(sprite->GetRenderDataKey()) != 0;
}

const SpriteAtlasData* SpriteAtlas::FindSpriteAtlasData(const Sprite& sprite) const
{
    auto found = m_RenderDataMap.find(sprite.GetRenderDataKey());
    // The pointer leads into the map, so it lasts until that entry is erased; a read or remap
    // transfer clears them all.
    return found != m_RenderDataMap.end() ? &found->second : nullptr;
}

Sprite* SpriteAtlas::GetSprite(const core::string& name)
{
    // Names and sprites are parallel arrays matched by index; stopping at the shorter one keeps
    // both accesses in range.
    for (size_t i = 0; i < m_PackedSpriteNamesToIndex.size() && i < m_PackedSprites.size(); ++i)
    {
        if (!(m_PackedSpriteNamesToIndex[i] == name))
            continue;
        // The first match decides: if its sprite is null, the search ends with null and later
        // entries of the same name are not tried.
        Sprite* sprite = m_PackedSprites[i];
        if (sprite == nullptr || s_Clone == nullptr)
            return nullptr;
        SpriteAtlasManager* manager = GetSpriteAtlasManagerPtr();
        // With late binding off, QueueAtlasRequest returns at once, so cloning cannot queue
        // requests for the sprite's tags; SetAtlas binds the clone directly.
        if (manager != nullptr)
            manager->SetLateBindingEnabled(false);
        Object* copy = s_Clone(sprite);
        Sprite* clone = copy != nullptr && copy->IsDerivedFrom(Sprite::GetStaticType()) ? static_cast<Sprite*>(copy) : nullptr;
        if (clone != nullptr)
            clone->SetAtlas(this);
        if (manager != nullptr)
            manager->SetLateBindingEnabled(true);
        return clone;
    }
    return nullptr;
}

template <class TransferFunction> void SpriteAtlas::TransferFields(TransferFunction& transfer)
{
    constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                              std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    NamedObject::TransferFields(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_PackedSprites, "m_PackedSprites");
    transfer.Align();
    transfer.Transfer(m_PackedSpriteNamesToIndex, "m_PackedSpriteNamesToIndex");
    transfer.Align();
    StoredMap map;
    // Transfers that don't read need the entries filled beforehand, in the map's key order.
    if constexpr (!kReading)
    {
        for (const auto& entry : m_RenderDataMap)
            map.entries.push_back(StoredEntry{StoredKey{entry.first}, entry.second});
        // An empty map would leave the type tree no pair to describe, so one default entry stands
        // in.
        if (map.entries.empty() && std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
            map.entries.resize(1);
    }
    transfer.Transfer(map, "m_RenderDataMap");
    if constexpr (kReading)
    {
        // Clearing first drops old placements; if a stored key occurs twice, the later entry wins.
        m_RenderDataMap.clear();
        for (const StoredEntry& e : map.entries)
            m_RenderDataMap[e.first.key] = e.second;
    }
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // Remapping changes the texture references in the temporary entries, so they must be
        // copied back to take effect.
        m_RenderDataMap.clear();
        for (const StoredEntry& e : map.entries)
            m_RenderDataMap[e.first.key] = e.second;
    }
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsVariant, "m_IsVariant");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(SpriteAtlas)
