#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// An atlas's placement of one packed sprite.
struct SpriteAtlasData
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> alphaTexture;
    Rectf textureRect = {0, 0, 0, 0};
    Vector2f textureRectOffset = Vector2f(0, 0);
    Vector2f atlasRectOffset = Vector2f(0, 0);
    Vector4f uvTransform = Vector4f(0, 0, 0, 0);
    float downscaleMultiplier = 1;
    uint32_t settingsRaw = 0;

    static const char* GetTypeString() { return "SpriteAtlasData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SpriteRenderDataKeyLess
{
    bool operator()(const SpriteRenderDataKey& a, const SpriteRenderDataKey& b) const
    {
        for (int i = 0; i < 4; ++i)
            if (a.guid[i] != b.guid[i])
                return a.guid[i] < b.guid[i];
        return a.second < b.second;
    }
};

// Sprites packed into shared textures, with each sprite's placement keyed by its render-data key.
class SpriteAtlas : public NamedObject
{
public:
    typedef std::map<SpriteRenderDataKey, SpriteAtlasData, SpriteRenderDataKeyLess> RenderDataMap;

    SpriteAtlas(MemLabelId label, ObjectCreationMode mode);
    ~SpriteAtlas() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode) override {}
    void CheckConsistency() override {}
    void ResetFields() override {}
    // Stored form, version 1.
    DECLARE_OBJECT_TRANSFER()

    // False for a null sprite.
    bool CanBindTo(const Sprite* sprite) const;
    // A clone of the first packed sprite of that name, bound to this atlas; null when none.
    Sprite* GetSprite(const core::string& name);
    const SpriteAtlasData* FindSpriteAtlasData(const Sprite& sprite) const;

    const core::string& GetTag() const { return m_Tag; }
    void SetTag(const char* tag) { m_Tag = tag; }
    bool IsVariant() const { return m_IsVariant; }
    void SetIsVariant(bool variant) { m_IsVariant = variant; }
    RenderDataMap& GetRenderDataMap() { return m_RenderDataMap; }
    dynamic_array<PPtr<Sprite>>& GetPackedSprites() { return m_PackedSprites; }
    std::vector<core::string>& GetPackedSpriteNames() { return m_PackedSpriteNamesToIndex; }

    // Cloning goes through the game-code layer; it installs the function at start-up.
    typedef Object* (*CloneFunction)(Object* source);
    static void SetCloneFunction(CloneFunction clone);

private:
    RenderDataMap m_RenderDataMap;
    dynamic_array<PPtr<Sprite>> m_PackedSprites;
    std::vector<core::string> m_PackedSpriteNamesToIndex;
    core::string m_Tag;
    bool m_IsVariant;
};
