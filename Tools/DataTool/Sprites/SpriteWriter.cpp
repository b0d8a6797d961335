/*
 * Turns plain descriptions of sprites and sprite atlases into serialized object bodies by filling
 * a temporary engine object, serializing it and deleting it. References can't point at loaded
 * objects here, so each gets a made-up instance ID, which a hook translates back to the described
 * file index and local ID during serialization. The ID table is shared by the whole file, so a
 * Placeholders scope has to span both the setting of references and the MakeObjectBody call, and
 * two such scopes must not overlap.
 */
#include "Tools/DataTool/Sprites/SpriteWriter.h"
#include <cstring>
#include <map>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tools/DataTool/ScopedReferenceHook.h"

namespace
{
constexpr int32_t kSpriteClassID = 213;
constexpr int32_t kSpriteAtlasClassID = 687078895;
constexpr int64_t kSplashTextureLocalID = 10403;
constexpr int64_t kSplashSpriteLocalID = 10404;

// References are written through the persistent manager's hooks; nothing they name is loaded here, so
// placeholder instance IDs stand for the described references.
std::map<int32_t, LocalSerializedObjectIdentifier> s_Placeholders;

// The hook's way back from instance ID to stored reference. An ID not in the table, 0 included, is
// written as {0, 0}, no reference.
void StoredReferenceOfPlaceholder(int32_t instanceID, LocalSerializedObjectIdentifier& identifier)
{
    auto found = s_Placeholders.find(instanceID);
    identifier = found != s_Placeholders.end() ? found->second : LocalSerializedObjectIdentifier{0, 0};
}

// Ties the table's contents to a scope: the hook is a member, and the destructor empties the table
// so that the next object numbers from 1 again.
class Placeholders
{
public:
    Placeholders() : m_Hook(&StoredReferenceOfPlaceholder) {}
    ~Placeholders() { s_Placeholders.clear(); }

    // A made-up instance id for the reference, 0 for none.
    int32_t For(const LocalSerializedObjectIdentifier& id)
    {
        // The local ID alone decides; a file index with local ID 0 still counts as none.
        if (id.localIdentifierInFile == 0)
            return 0;
        // IDs run 1, 2, 3 in order of request, which keeps 0 free for none. The same reference
        // asked for twice gets two IDs that translate to the same target.
        const int32_t placeholder = int32_t(s_Placeholders.size()) + 1;
        s_Placeholders[placeholder] = id;
        return placeholder;
    }

private:
    ScopedReferenceHook m_Hook;
};

// Resets the fields before handing the object out, so callers must set theirs afterwards. The
// caller owns the object and ends it with DeleteObject.
template <class T> T* NewObject(std::string& error)
{
    Object* object = ProduceForWriting(T::GetStaticType(), kMemTempAlloc, T::GetStaticType()->GetName(), error);
    if (object == nullptr)
        return nullptr;
    object->ResetFields();
    return static_cast<T*>(object);
}
} // namespace

bool MakeSpriteBody(const SpriteDescription& d, ObjectBody& body, std::string& error)
{
    Sprite* sprite = NewObject<Sprite>(error);
    if (sprite == nullptr)
        return false;
    sprite->SetName(d.name.c_str());
    // The texture is passed as null because none is loaded; its reference is set below, once
    // placeholders exist.
    sprite->Initialize(nullptr, d.rect, d.pivot, 0, kSpriteMeshTypeFullRect, d.border, false, d.pixelsPerUnit, -1,
                       nullptr, nullptr, false);
    std::vector<core::string> tags;
    for (const std::string& t : d.atlasTags)
        tags.push_back(core::string(t.c_str()));
    sprite->SetAtlasTags(tags);
    sprite->SetRenderDataKey(d.renderDataKey);
    {
        Placeholders placeholders;
        SpriteRenderData& rd = sprite->GetRenderDataForWrite();
        rd.texture = PPtr<Texture2D>(placeholders.For(d.texture));
        sprite->SetSpriteAtlasReference(PPtr<SpriteAtlas>(placeholders.For(d.atlas)));
        // Without both sizes the division has no meaning, so the coordinates are left as
        // Initialize made them.
        if (d.textureWidth > 0 && d.textureHeight > 0)
        {
            // The coordinates as the engine generates them for a texture of that size.
            SharedMeshData& mesh = rd.GetMeshDataForWrite();
            StrideIterator pos = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
            StrideIterator uv = mesh.vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
            for (uint32_t i = 0; i < mesh.vertexData.GetVertexCount(); ++i)
            {
                float p[2];
                // Copies bytes because positions and coordinates are reached by stride in raw
                // vertex memory; only x and y of the position are needed.
                std::memcpy(p, pos.pointer + size_t(i) * pos.stride, sizeof(p));
                // The transform takes a position to pixels, and the size takes pixels to the 0 to
                // 1 range. With scale 100, offset 50 and a 200 pixel wide texture, x = 0.5 gives
                // (50 + 50) / 200 = 0.5.
                const float t[2] = {(p[0] * rd.uvTransform.x + rd.uvTransform.y) / float(d.textureWidth),
                                    (p[1] * rd.uvTransform.z + rd.uvTransform.w) / float(d.textureHeight)};
                std::memcpy(uv.pointer + size_t(i) * uv.stride, t, sizeof(t));
            }
        }
        // Has to run inside the scope: after it the table is empty and the references would be
        // lost.
        body = MakeObjectBody(*sprite);
    }
    DeleteObject(sprite);
    return true;
}

bool AddSpriteObject(SerializedFileWriter& writer, int64_t localID, const SpriteDescription& description,
                     std::string* error)
{
    return AddMadeObject(writer, localID, kSpriteClassID, description, &MakeSpriteBody, error);
}

bool MakeSpriteAtlasBody(const SpriteAtlasDescription& d, ObjectBody& body, std::string& error)
{
    SpriteAtlas* atlas = NewObject<SpriteAtlas>(error);
    if (atlas == nullptr)
        return false;
    atlas->SetName(d.name.c_str());
    atlas->SetTag(d.tag.c_str());
    atlas->SetIsVariant(d.isVariant);
    {
        Placeholders placeholders;
        // A {0, 0} entry still takes its place in the list, as a null reference, so the positions
        // of the others hold.
        for (const LocalSerializedObjectIdentifier& s : d.packedSprites)
            atlas->GetPackedSprites().push_back(PPtr<Sprite>(placeholders.For(s)));
        for (const std::string& n : d.packedSpriteNames)
            atlas->GetPackedSpriteNames().push_back(core::string(n.c_str()));
        for (const SpriteAtlasDescription::Entry& e : d.entries)
        {
            SpriteAtlasData data;
            data.texture = PPtr<Texture2D>(placeholders.For(e.texture));
            data.textureRect = e.textureRect;
            data.textureRectOffset = e.textureRectOffset;
            data.uvTransform = e.uvTransform;
            data.settingsRaw = e.settingsRaw;
            atlas->GetRenderDataMap()[e.key] = data;
        }
        body = MakeObjectBody(*atlas);
    }
    DeleteObject(atlas);
    return true;
}

bool AddSpriteAtlasObject(SerializedFileWriter& writer, int64_t localID, const SpriteAtlasDescription& description,
                          std::string* error)
{
    return AddMadeObject(writer, localID, kSpriteAtlasClassID, description, &MakeSpriteAtlasBody, error);
}

// Adds the texture first and stops if that fails, so no sprite is written without it. If the
// sprite fails, the texture has already been added to the writer.
bool AddSplashScreenResources(SerializedFileWriter& writer, const Texture2DDescription& logo, std::string* error)
{
    Texture2DDescription texture = logo;
    texture.name = "VuruzSplash-cube";
    if (!AddTexture2DObject(writer, kSplashTextureLocalID, texture, error))
        return false;
    SpriteDescription sprite;
    sprite.name = "VuruzSplash-cube";
    // File index 0 means the file being written, where the texture was just added under this ID.
    sprite.texture = LocalSerializedObjectIdentifier{0, kSplashTextureLocalID};
    // Covers the whole logo: at the default 100 pixels per unit, 256 x 128 pixels make a sprite of
    // 2.56 x 1.28 units.
    sprite.rect = Rectf{0, 0, float(logo.width), float(logo.height)};
    sprite.textureWidth = logo.width;
    sprite.textureHeight = logo.height;
    return AddSpriteObject(writer, kSplashSpriteLocalID, sprite, error);
}
