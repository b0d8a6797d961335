#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/SpriteOutline.h"
#include "Runtime/Graphics/SpriteRenderData.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Sprite;
class SpriteAtlas;
class Texture2D;

enum SpriteMeshType : int32_t
{
    kSpriteMeshTypeFullRect = 0,
    kSpriteMeshTypeTight = 1,
};

struct SpriteBone
{
    core::string name;
    Vector3f position;
    Quaternionf rotation;
    float length;
    int32_t parentId;

    static const char* GetTypeString() { return "SpriteBone"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Something that draws a sprite (renderer, mask): told when the sprite's render data changes or the
// sprite goes away. The user owns its node and links it with AttachToSprite.
class SpriteUser
{
public:
    SpriteUser() : m_SpriteUserNode(this) {}
    virtual ~SpriteUser() {}
    virtual void OnSpriteRenderDataChanged() = 0;
    virtual void OnSpriteDestroyed() = 0;

    void AttachToSprite(Sprite& sprite);
    void DetachFromSprite() { m_SpriteUserNode.RemoveFromList(); }
    bool IsAttachedToSprite() const { return m_SpriteUserNode.IsInList(); }

private:
    friend class Sprite;
    ListNode<SpriteUser> m_SpriteUserNode;
};

typedef std::vector<std::vector<Vector2f>> SpritePaths;

// The key under which atlases store a sprite's placement.
struct SpriteRenderDataKey
{
    uint32_t guid[4] = {0, 0, 0, 0};
    int64_t second = 0;

    bool operator==(const SpriteRenderDataKey& o) const
    {
        return guid[0] == o.guid[0] && guid[1] == o.guid[1] && guid[2] == o.guid[2] && guid[3] == o.guid[3] &&
               second == o.second;
    }
    bool operator!=(const SpriteRenderDataKey& o) const { return !(*this == o); }
};

// A rectangle of a texture drawn as a small mesh in world units.
class Sprite : public NamedObject
{
public:
    Sprite(MemLabelId label, ObjectCreationMode mode);
    ~Sprite() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_TRANSFER()

    // outline and physicsShapes in texels relative to the rectangle's corner; either may be null.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, uint32_t extrude,
                    SpriteMeshType meshType, const Vector4f& border, bool isPolygon, float pixelsPerUnit,
                    float detail, const SpritePaths* outline, const SpritePaths* physicsShapes,
                    bool generateFallbackPhysicsShape);
    // The scripting constructor: a new registered sprite, awake twice with mode 4.
    static Sprite* CreateSprite(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsPerUnit,
                                uint32_t extrude, SpriteMeshType meshType, const Vector4f& border,
                                bool generateFallbackPhysicsShape);

    AABB GetBounds(bool flipX = false, bool flipY = false, bool aroundPivot = false) const;
    Vector4f GetPadding() const;
    Vector4f GetOuterUVs() const;
    Vector4f GetInnerUVs() const;

    bool IsRenderDataReady() const;
    bool PrepareRenderData(bool upload);
    void BindAtlas(bool allowRequest);
    void SetAtlas(SpriteAtlas* atlas);
    const SpriteRenderDataKey& GetRenderDataKey() const { return m_RenderDataKey; }
    void SetRenderDataKey(const SpriteRenderDataKey& key) { m_RenderDataKey = key; }
    void MarkRenderDataDirty() { m_RD.SetDirty(); }
    // Outlines of the opaque parts of rect in the texture (or the given custom paths, in pixels relative
    // to the rectangle centre), optionally tessellated into meshData. Paths come back in pixels relative
    // to the offset point; outBounds in region pixels.
    static SpriteOutlineResult GenerateOutlineFromTexture(const PPtr<Texture2D>& texture, const Rectf& rect,
                                                          const Vector2f& offset, uint8_t alphaThreshold,
                                                          bool keepHoles, int32_t extrude, int32_t mode,
                                                          bool noRounding, float pixelsToUnits, float detail,
                                                          OutlinePaths* paths, SharedMeshData* meshData,
                                                          Rectf* outBounds, Vector4f* outPixelTransform);
    // Paths in units. A negative extrude means the sprite's own.
    void GenerateOutline(float alphaThreshold, bool keepHoles, SpritePaths& outPaths, int32_t extrude, float detail);

    // Users in list order.
    void NotifyUsersRenderDataChanged();

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    bool IsPolygon() const { return m_IsPolygon; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    SpriteRenderData& GetRenderDataForWrite() { return m_RD; }
    const std::vector<core::string>& GetAtlasTags() const { return m_AtlasTags; }
    void SetAtlasTags(const std::vector<core::string>& tags) { m_AtlasTags = tags; }
    PPtr<SpriteAtlas> GetSpriteAtlas() const { return m_SpriteAtlas; }
    // The stored reference alone, without binding: for writers of sprites packed in an atlas.
    void SetSpriteAtlasReference(PPtr<SpriteAtlas> atlas) { m_SpriteAtlas = atlas; }
    const SpritePaths& GetPhysicsShape() const { return m_PhysicsShape; }
    const std::vector<SpriteBone>& GetBones() const { return m_Bones; }
    // The batching key of the sprite's render nodes; 0 until the first awake.
    uint32_t GetSpriteID() const { return m_SpriteID; }
    ListNode<SpriteUser>& GetSpriteUsers() { return m_SpriteUsers; }

private:
    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    Vector2f m_Pivot;
    SpriteRenderData m_RD;
    float m_PixelsToUnits;
    uint32_t m_Extrude;
    bool m_IsPolygon;
    ListNode<SpriteUser> m_SpriteUsers;
    SpriteRenderDataKey m_RenderDataKey;
    std::vector<core::string> m_AtlasTags;
    PPtr<SpriteAtlas> m_SpriteAtlas;
    SpritePaths m_PhysicsShape;
    std::vector<SpriteBone> m_Bones;
    uint32_t m_SpriteID;
};

// The process-wide id list of sprites: first id 1, released ids reused last-first.
uint32_t AcquireSpriteID();
void ReleaseSpriteID(uint32_t id);
