/*
 * Implements the sprite object: a rectangle of a texture turned into a mesh, uv values, bounds and
 * physics outlines. CreateSprite produces the object and Initialize derives the pivot offset, mesh
 * and physics shape from pixel input; a stored sprite gets its fields through TransferFields
 * instead. AwakeFromLoad lays atlas data over the render data and takes a sprite id. The code
 * moves between texture pixels, pixels relative to the pivot, and units, which are pivot pixels
 * divided by m_PixelsToUnits. Users linked into a sprite's list are told when its render data
 * changes or the sprite is destroyed.
 */
#include "Runtime/Graphics/Sprite.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/SpriteAtlas.h"
#include "Runtime/Graphics/SpriteAtlasManager.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Utilities/StoredIdentifiers.h"

namespace
{
// Registers the factory and object size during static initialisation; the constructor mentions the
// constant only to keep it referenced.
const bool s_SpriteHooksSet = SetNativeClassHooks(
    TypeRecords::Sprite,
    NativeClassHooks{&NativeObjectFactory<Sprite>, static_cast<int32_t>(sizeof(Sprite)), nullptr, nullptr, nullptr});

// Ids of live sprites: entry 0 reserved, released ids come back last-first.
std::vector<uint32_t>& FreeSpriteIDs()
{
    static std::vector<uint32_t> ids;
    return ids;
}
// Starts at 1 because 0 in m_SpriteID means that no id is held.
uint32_t s_NextSpriteID = 1;

struct StoredRenderDataKey
{
    SpriteRenderDataKey* key;
    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        StoredGUID guid;
        guid.words = key->guid;
        transfer.Transfer(guid, "first");
        transfer.Transfer(key->second, "second");
    }
};

} // namespace

// Reuses the id released last before counting further: after releasing 3 and then 5, the next
// calls return 5, then 3. Nothing locks the list or the counter, so calls must not overlap between
// threads.
uint32_t AcquireSpriteID()
{
    std::vector<uint32_t>& ids = FreeSpriteIDs();
    if (!ids.empty())
    {
        const uint32_t id = ids.back();
        ids.pop_back();
        return id;
    }
    return s_NextSpriteID++;
}

// Does not look for duplicates: an id released twice would later go to two sprites, so the holder
// must zero its copy, as MainThreadCleanup does.
void ReleaseSpriteID(uint32_t id)
{
    if (id != 0)
        FreeSpriteIDs().push_back(id);
}

void SpriteUser::AttachToSprite(Sprite& sprite)
{
    // Leaves the previous list first, since the single node can be linked into only one sprite's
    // list at a time.
    m_SpriteUserNode.RemoveFromList();
    ListNode<SpriteUser>& head = sprite.GetSpriteUsers();
    ListNode<SpriteUser>::InsertBefore(*head.GetNext(), m_SpriteUserNode);
}

template <class TransferFunction> void SpriteBone::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Align();
    transfer.Transfer(position, "position", kTransferUsingFlowMappingStyle);
    transfer.Transfer(rotation, "rotation");
    transfer.Transfer(length, "length");
    transfer.Transfer(parentId, "parentId");
}

Sprite::Sprite(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Rect{0, 0, 0, 0}, m_Offset(0, 0), m_Border(0, 0, 0, 0), m_Pivot(0, 0),
      m_PixelsToUnits(100), m_Extrude(0), m_IsPolygon(false), m_SpriteID(0)
{
    (void)s_SpriteHooksSet;
    m_SpriteUsers.InitializeAsHead();
}

Sprite::~Sprite()
{
    // Unlinks without callbacks, as the sprite is already being destroyed. Users can outlive it,
    // and their nodes must not keep pointing at a freed list head.
    while (!m_SpriteUsers.IsEmptyList())
        m_SpriteUsers.GetNext()->RemoveFromList();
}

const Vuruz::Type* Sprite::GetType() const
{
    return &TypeRecords::Sprite;
}

const Vuruz::Type* Sprite::GetStaticType()
{
    return &TypeRecords::Sprite;
}

// The order matters: users are told while the render data and id still exist, then the resources
// go, then the id, and the base class comes last.
void Sprite::MainThreadCleanup()
{
    {
        ListIterator<SpriteUser> it(m_SpriteUsers);
        while (ListNode<SpriteUser>* node = it.RemoveCurrent())
            node->GetData()->OnSpriteDestroyed();
    }
    // Drops any user that attached itself again during its callback.
    while (!m_SpriteUsers.IsEmptyList())
        m_SpriteUsers.GetNext()->RemoveFromList();
    m_RD.DestroyResources();
    if (m_SpriteID != 0)
    {
        ReleaseSpriteID(m_SpriteID);
        m_SpriteID = 0;
    }
    NamedObject::MainThreadCleanup();
}

void Sprite::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // Objects created at run time do not ask the atlas manager; they bind only to an atlas already
    // set in m_SpriteAtlas.
    BindAtlas((mode & kAwakeFromLoadCreatedAtRunTime) == 0);
    // Awaking can happen more than once, as in CreateSprite, so an id already held is kept.
    if (m_SpriteID == 0)
        m_SpriteID = AcquireSpriteID();
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, uint32_t extrude,
                        SpriteMeshType meshType, const Vector4f& border, bool isPolygon, float ppu, float detail,
                        const SpritePaths* outline, const SpritePaths* physicsShapes,
                        bool generateFallbackPhysicsShape)
{
    // A tight mesh without a given outline needs at least 32 pixels on both sides: a 64 x 16
    // rectangle gets the plain quad. A given outline lifts that limit.
    bool tight = meshType == kSpriteMeshTypeTight;
    if (outline == nullptr || outline->empty())
        tight = tight && rect.width >= 32 && rect.height >= 32;
    const bool readable = texture != nullptr && texture->IsReadable();
    m_Rect = rect;
    m_Pivot = pivot;
    // Pixels from the rectangle's centre to the pivot. With x 10, width 100 and pivot 0.25 this is
    // (10 + 25) - (10 + 50) = -25; a centred pivot gives 0.
    m_Offset = Vector2f((rect.x + rect.width * pivot.x) - (rect.x + rect.width * 0.5f),
                        (rect.y + rect.height * pivot.y) - (rect.y + rect.height * 0.5f));
    // A zero or negative value keeps the scale already set, as later steps divide by it.
    if (ppu > 0)
        m_PixelsToUnits = ppu;
    m_Extrude = extrude;
    m_Border = border;
    m_IsPolygon = isPolygon;
    m_RD.texture = PPtr<Texture2D>(texture);
    // Polygon sprites take this branch whatever the mesh type and even when the texture is not
    // readable; others need both a readable texture and a tight request that passed the size test.
    if (texture != nullptr && (isPolygon || (readable && tight)))
    {
        Rectf tightRect{0, 0, 0, 0};
        m_RD.GenerateTightMesh(m_Rect, m_Offset, extrude, tightRect, isPolygon, outline, m_PixelsToUnits, detail);
        // The tight rectangle is relative to the sprite's rectangle, so it is moved into texture
        // pixels here.
        m_RD.textureRect = Rectf{tightRect.x + rect.x, tightRect.y + rect.y, tightRect.width, tightRect.height};
        m_RD.settingsRaw |= kSpriteMeshTypeTightBit;
    }
    else
    {
        m_RD.GenerateFullRectMesh(m_Rect, m_Offset, m_PixelsToUnits);
        m_RD.textureRect = m_Rect;
        // The bit follows the mesh type asked for, even when the size or readability test led to
        // the plain quad.
        m_RD.settingsRaw = (m_RD.settingsRaw & ~kSpriteMeshTypeTightBit) |
                           ((uint32_t(meshType) & 1u) != 0 ? kSpriteMeshTypeTightBit : 0u);
    }
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);

    // Given shapes are in pixels from the rectangle's centre and are stored in units from the
    // pivot. With offset -25 and 100 pixels per unit, x = 50 becomes (50 + 25) / 100 = 0.75.
    // Without shapes and without the fallback, the present physics shape stays as it is.
    if (physicsShapes != nullptr && !physicsShapes->empty() && m_PixelsToUnits > 0)
    {
        m_PhysicsShape = *physicsShapes;
        for (std::vector<Vector2f>& path : m_PhysicsShape)
            for (Vector2f& p : path)
                p = Vector2f((p.x - m_Offset.x) / m_PixelsToUnits, (p.y - m_Offset.y) / m_PixelsToUnits);
    }
    else if (generateFallbackPhysicsShape)
    {
        m_PhysicsShape.clear();
        // Has to follow the mesh step: for a polygon GenerateOutline reads the finished mesh,
        // otherwise it reads the texture, rectangle and offset set above.
        if (texture != nullptr && (readable || isPolygon))
            GenerateOutline(200, true, m_PhysicsShape, 0, 0.25f);
    }
}

Sprite* Sprite::CreateSprite(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float ppu,
                             uint32_t extrude, SpriteMeshType meshType, const Vector4f& border,
                             bool generateFallbackPhysicsShape)
{
    Object* object = Produce(GetStaticType(), GetStaticType(), 0, kMemSprites, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Sprite* sprite = static_cast<Sprite*>(object);
    sprite->ResetFields();
    sprite->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    sprite->Initialize(texture, rect, pivot, extrude, meshType, border, false, ppu, -1, nullptr, nullptr,
                       generateFallbackPhysicsShape);
    sprite->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return sprite;
}

AABB Sprite::GetBounds(bool flipX, bool flipY, bool aroundPivot) const
{
    const float w = m_Rect.width / m_PixelsToUnits, h = m_Rect.height / m_PixelsToUnits;
    float x0, x1, y0, y1;
    if (!aroundPivot)
    {
        const float sx = m_Offset.x / m_PixelsToUnits, sy = m_Offset.y / m_PixelsToUnits;
        x0 = -w * 0.5f - sx;
        x1 = w * 0.5f - sx;
        y0 = -h * 0.5f - sy;
        y1 = h * 0.5f - sy;
    }
    else
    {
        // Reaches as far on both sides as the longer side does, so the box is symmetric and
        // flipping leaves it unchanged. Pivot 0.25 gives a factor of 0.75, thus -0.75 to 0.75 for
        // a width of 1.
        const float fx = std::fabs(m_Pivot.x - 0.5f) + 0.5f, fy = std::fabs(m_Pivot.y - 0.5f) + 0.5f;
        x0 = -w * fx;
        x1 = w * fx;
        y0 = -h * fy;
        y1 = h * fy;
    }
    if (flipX)
    {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY)
    {
        y0 = -y0;
        y1 = -y1;
    }
    // A flip mirrors about the pivot and swaps the two ends, so they are sorted again before the
    // centre and half sizes are taken.
    const float minX = std::min(x0, x1), maxX = std::max(x0, x1);
    const float minY = std::min(y0, y1), maxY = std::max(y0, y1);
    return AABB(Vector3f((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0),
                Vector3f((maxX - minX) * 0.5f, (maxY - minY) * 0.5f, 0.1f));
}

// Pixels trimmed off at left, bottom, right and top. With a width of 100, an offset of 10 and a
// texture rectangle 70 wide, the left is 10 and the right is 100 - (10 + 70) = 20.
Vector4f Sprite::GetPadding() const
{
    const Rectf& t = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    return Vector4f(o.x, o.y, m_Rect.width - (o.x + t.width), m_Rect.height - (o.y + t.height));
}

Vector4f Sprite::GetOuterUVs() const
{
    Texture2D* tex = m_RD.texture;
    if (tex == nullptr)
        return Vector4f(0, 0, 1, 1);
    const Vector2f ts = tex->GetTexelSize();
    // Scales the pixel rectangle to a texture stored at a different size from the one the
    // rectangle was measured in.
    const float d = m_RD.downscaleMultiplier;
    const Rectf& r = m_RD.textureRect;
    return Vector4f(d * ts.x * r.x, d * ts.y * r.y, d * ts.x * (r.x + r.width), d * ts.y * (r.y + r.height));
}

Vector4f Sprite::GetInnerUVs() const
{
    Texture2D* tex = m_RD.texture;
    if (tex == nullptr)
        return Vector4f(0, 0, 1, 1);
    const Vector2f ts = tex->GetTexelSize();
    const float d = m_RD.downscaleMultiplier;
    const Rectf& r = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    const Vector4f pad = GetPadding();
    // Borders count from the untrimmed rectangle, so the trimmed padding is taken out again. With
    // r.x 10, o.x 10, width 70, right padding 20 and borders 15 and 30, left is 10 - 10 + 15 = 15
    // and right is 80 - (30 - 20) = 70.
    const float left = r.x - o.x + m_Border.x;
    const float bottom = r.y - o.y + m_Border.y;
    const float right = r.x + r.width - (m_Border.z - pad.z);
    const float top = r.y + r.height - (m_Border.w - pad.w);
    return Vector4f(d * ts.x * left, d * ts.y * bottom, d * ts.x * right, d * ts.y * top);
}

bool Sprite::IsRenderDataReady() const
{
    return !m_RD.AreUVsDirty() && !m_RD.AreBuffersDirty();
}

bool Sprite::PrepareRenderData(bool upload)
{
    if (static_cast<Texture2D*>(m_RD.texture) == nullptr && (m_RD.settingsRaw & kSpriteDrawWithoutTextureBit) == 0)
        return false;
    // The uv values come before the buffer update so that the upload carries the current ones.
    m_RD.GenerateUVs(false, m_Pivot, m_Rect);
    if (upload)
        m_RD.UpdateGpuBuffers();
    return true;
}

// Without an atlas, or when the atlas has no entry for this sprite, the render data stays as it
// was. allowRequest only governs the search through the manager; an atlas already set is used
// either way.
void Sprite::BindAtlas(bool allowRequest)
{
    SpriteAtlas* atlas = m_SpriteAtlas;
    if (allowRequest && atlas == nullptr && !m_AtlasTags.empty())
        if (SpriteAtlasManager* manager = GetSpriteAtlasManagerPtr())
        {
            atlas = manager->FindAtlasForSprite(GetInstanceID());
            // Remembered even if the entry lookup below fails, so the next bind goes straight to
            // this atlas.
            if (atlas != nullptr)
                m_SpriteAtlas = PPtr<SpriteAtlas>(atlas);
        }
    if (atlas == nullptr)
        return;
    const SpriteAtlasData* data = atlas->FindSpriteAtlasData(*this);
    if (data == nullptr)
        return;
    m_RD.texture = data->texture;
    m_RD.alphaTexture = data->alphaTexture;
    m_RD.textureRect = data->textureRect;
    m_RD.textureRectOffset = data->textureRectOffset;
    m_RD.atlasRectOffset = data->atlasRectOffset;
    m_RD.settingsRaw = data->settingsRaw;
    m_RD.uvTransform = data->uvTransform;
    m_RD.downscaleMultiplier = data->downscaleMultiplier;
    // The uv values depend on the fields just replaced, so they have to be rebuilt.
    m_RD.SetDirty();
}

void Sprite::SetAtlas(SpriteAtlas* atlas)
{
    // With null, BindAtlas may still find an atlas through the sprite's tags.
    m_SpriteAtlas = PPtr<SpriteAtlas>(atlas);
    BindAtlas(true);
    NotifyUsersRenderDataChanged();
}

// Each user is unlinked before its callback, so one that wants to hear of later changes has to
// attach itself again.
void Sprite::NotifyUsersRenderDataChanged()
{
    ListIterator<SpriteUser> it(m_SpriteUsers);
    while (ListNode<SpriteUser>* node = it.RemoveCurrent())
        node->GetData()->OnSpriteRenderDataChanged();
}

// Works in region coordinates: pixels from the lower corner of the rectangle after clipping to the
// texture. Non-empty paths are taken as given outlines; an empty or null list has the outlines
// traced from the pixels, and an empty list is then filled with them. Output pointers may be null.
SpriteOutlineResult Sprite::GenerateOutlineFromTexture(const PPtr<Texture2D>& texturePtr, const Rectf& rect,
                                                       const Vector2f& offset, uint8_t alphaThreshold, bool keepHoles,
                                                       int32_t extrude, int32_t mode, bool noRounding,
                                                       float pixelsToUnits, float detail, OutlinePaths* paths,
                                                       SharedMeshData* meshData, Rectf* outBounds,
                                                       Vector4f* outPixelTransform)
{
    Texture2D* texture = texturePtr;
    if (texture == nullptr)
        return kSpriteOutlineNothing;
    const int32_t tw = texture->GetDataWidth(), th = texture->GetDataHeight();
    int32_t x0, y0, x1, y1;
    if (!ClampOutlineRegion(tw, th, rect.x, rect.y, rect.width, rect.height, x0, y0, x1, y1))
        return kSpriteOutlineNothing;
    const int32_t W = x1 - x0, H = y1 - y0;
    if (W <= 0 || H <= 0)
        return kSpriteOutlineNothing;
    // The pivot in region coordinates. Width 100 and offset -25 give 25; the last term corrects
    // for the clipped corner differing from the rectangle's.
    const float u = float(W) * 0.5f + offset.x - (rect.x - float(x0));
    const float w = float(H) * 0.5f + offset.y - (rect.y - float(y0));
    // Scale and shift per axis that lead from a mesh position back to a texture pixel: position *
    // scale + shift.
    if (outPixelTransform != nullptr)
        *outPixelTransform = Vector4f(pixelsToUnits, u + rect.x, pixelsToUnits, w + rect.y);

    // Outlines in region coordinates, with their bounds.
    OutlinePaths region;
    std::vector<Vector4f> bounds;
    const bool custom = paths != nullptr && !paths->empty();
    if (custom)
    {
        for (const std::vector<Vector2f>& p : *paths)
        {
            std::vector<Vector2f> shifted;
            Vector4f b(0, 0, 0, 0);
            for (size_t i = 0; i < p.size(); ++i)
            {
                // Given outlines count from the region's centre, so (-50, -50) in a 100 x 100
                // region becomes (0, 0). This way needs no readable texture.
                const Vector2f q(p[i].x + float(W) * 0.5f, p[i].y + float(H) * 0.5f);
                shifted.push_back(q);
                if (i == 0)
                    b = Vector4f(q.x, q.y, q.x, q.y);
                b = Vector4f(std::min(b.x, q.x), std::min(b.y, q.y), std::max(b.z, q.x), std::max(b.w, q.y));
            }
            region.push_back(shifted);
            bounds.push_back(b);
        }
    }
    else
    {
        std::vector<ColorRGBA32> pixels(size_t(tw) * size_t(th));
        if (pixels.empty() || !texture->IsReadable() || !texture->GetPixels32(0, pixels.data(), int32_t(pixels.size())))
        {
            ErrorStringObject(kSpriteOutlineUnreadableMessage, texture->GetInstanceID());
            return kSpriteOutlineUnreadable;
        }
        std::vector<ColorRGBA32> cut(size_t(W) * size_t(H));
        // Copies the region row by row, as its rows lie a full texture width apart in the source.
        for (int32_t y = 0; y < H; ++y)
            std::memcpy(&cut[size_t(y) * W], &pixels[size_t(y + y0) * tw + x0], size_t(W) * sizeof(ColorRGBA32));
        // 0 becomes 1; negative values and those above 32 become 32.
        const int32_t clampedExtrude = extrude == 0 ? 1 : (extrude < 0 || extrude > 32 ? 32 : extrude);
        // More detail means less tolerance: 0.25 gives 0.75, and 1 or more gives 0. A negative
        // detail is passed on as it is.
        const float tolerance = detail >= 0 ? 1.0f - std::min(detail, 1.0f) : detail;
        SpriteOutlineTracer tracer;
        tracer.Trace(cut.data(), W, H, alphaThreshold, keepHoles, clampedExtrude, mode, tolerance);
        for (const SpriteOutlinePath& p : tracer.paths)
        {
            std::vector<Vector2f> points;
            for (const OutlinePoint& q : p.points)
                points.push_back(Vector2f(q.x, q.y));
            region.push_back(points);
            bounds.push_back(Vector4f(p.minX, p.minY, p.maxX, p.maxY));
        }
        if (paths != nullptr)
        {
            paths->clear();
            for (const std::vector<Vector2f>& p : region)
            {
                std::vector<Vector2f> out;
                // Traced paths are handed back in pixels from the pivot, unlike given paths, which
                // count from the region's centre.
                for (const Vector2f& q : p)
                    out.push_back(Vector2f(q.x - u, q.y - w));
                paths->push_back(out);
            }
        }
    }

    SpriteOutlineResult result = kSpriteOutlineDone;
    if (meshData != nullptr)
    {
        std::vector<Vector2f> vertices;
        std::vector<uint16_t> indices;
        if (!TessellateOutlines(region, vertices, indices, !noRounding) && !region.empty())
        {
            // Keeping the mesh as it was beats indices that wrap around 65536.
            result = kSpriteOutlineTooManyVertices;
        }
        else
        {
            if (!indices.empty())
            {
                ResizeSpriteMeshVertices(*meshData, uint32_t(vertices.size()));
                ResizeSpriteMeshIndices(*meshData, uint32_t(indices.size()));
                // Taken only after the resize, which may move the vertex storage.
                StrideIterator pos = meshData->vertexData.MakeStrideIterator(kShaderChannelVertex);
                for (size_t i = 0; i < vertices.size(); ++i)
                {
                    const float p[3] = {(vertices[i].x - u) / pixelsToUnits, (vertices[i].y - w) / pixelsToUnits, 0};
                    std::memcpy(pos.pointer + i * pos.stride, p, sizeof(p));
                }
                uint16_t* out = reinterpret_cast<uint16_t*>(meshData->indexBuffer.data());
                // Reversing the whole list turns the winding of each triangle: 0 1 2, 3 4 5
                // becomes 5 4 3, 2 1 0.
                for (size_t i = 0; i < indices.size(); ++i)
                    out[i] = indices[indices.size() - 1 - i];
            }
            SubMesh sm;
            sm.indexCount = uint32_t(indices.size());
            sm.vertexCount = indices.empty() ? 0 : uint32_t(vertices.size());
            // Replaced even when there are no indices; the zero counts then leave nothing to draw,
            // although the buffers keep their size.
            meshData->subMeshes.clear();
            meshData->subMeshes.push_back(sm);
        }
    }
    if (outBounds != nullptr)
    {
        // Union of the outline bounds in region coordinates; without outlines the whole region
        // counts. It is also written when the mesh had too many vertices.
        if (bounds.empty())
            *outBounds = Rectf{0, 0, float(W), float(H)};
        else
        {
            Vector4f b = bounds[0];
            for (const Vector4f& c : bounds)
                b = Vector4f(std::min(b.x, c.x), std::min(b.y, c.y), std::max(b.z, c.z), std::max(b.w, c.w));
            *outBounds = Rectf{b.x, b.y, b.z - b.x, b.w - b.y};
        }
    }
    return result;
}

void Sprite::GenerateOutline(float alphaThreshold, bool keepHoles, SpritePaths& outPaths, int32_t extrude,
                             float detail)
{
    // A polygon's outline is the boundary of its mesh, whose positions are already in units, so no
    // pixels are read and no scaling follows. The threshold, extrude and detail play no part.
    if (m_IsPolygon)
    {
        const SharedMeshData& mesh = m_RD.GetMeshData();
        std::vector<Vector2f> positions(mesh.vertexData.GetVertexCount());
        StrideIterator pos = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
        // Copies just x and y of each position, stepping by the vertex stride.
        for (size_t i = 0; i < positions.size() && pos.pointer != nullptr; ++i)
            std::memcpy(&positions[i], pos.pointer + i * pos.stride, sizeof(Vector2f));
        std::vector<Vector2f> path;
        ExtractMeshBoundary(reinterpret_cast<const uint16_t*>(mesh.indexBuffer.data()), mesh.GetIndexCount(),
                            positions.data(), path);
        outPaths.clear();
        outPaths.push_back(path);
        return;
    }
    // An empty list asks for the traced outlines.
    OutlinePaths traced;
    // The threshold is clamped before the cast, since converting a float outside 0 to 255 is
    // undefined. A negative extrude means the sprite's own m_Extrude. If tracing fails, the list
    // stays empty and so does the result.
    GenerateOutlineFromTexture(m_RD.texture, m_Rect, m_Offset,
                               uint8_t(std::min(255.0f, std::max(0.0f, alphaThreshold))), keepHoles,
                               extrude < 0 ? int32_t(m_Extrude) : extrude, 1, false, m_PixelsToUnits, detail, &traced,
                               nullptr, nullptr, nullptr);
    outPaths.clear();
    for (const std::vector<Vector2f>& p : traced)
    {
        std::vector<Vector2f> path;
        for (const Vector2f& q : p)
            path.push_back(Vector2f(q.x / m_PixelsToUnits, q.y / m_PixelsToUnits));
        outPaths.push_back(path);
    }
}

// The names, their order and the Align calls make up the stored layout, and the same code serves
// each transfer type, so a change here alters the data format. The sprite id is not part of it;
// AwakeFromLoad hands one out.
template <class TransferFunction> void Sprite::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Pivot, "m_Pivot", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_IsPolygon, "m_IsPolygon");
    // Brings the stream back to its alignment after the lone bool above.
    transfer.Align();
    StoredRenderDataKey key{&m_RenderDataKey};
    transfer.Transfer(key, "m_RenderDataKey");
    transfer.Transfer(m_AtlasTags, "m_AtlasTags");
    transfer.Align();
    transfer.Transfer(m_SpriteAtlas, "m_SpriteAtlas");
    transfer.Align();
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    transfer.Transfer(m_PhysicsShape, "m_PhysicsShape");
    transfer.Align();
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Align();
    if constexpr (std::is_same<TransferFunction, BinaryStreamReadTransfer>::value)
        if (transfer.GetFlags() == 0x4000)
            m_RD.SetDirty();
}

IMPLEMENT_OBJECT_TRANSFER(Sprite)
