/*
 * Builds, reads, writes and uploads the small triangle mesh a sprite is drawn with, kept in two
 * reference-counted blocks: vertex and index data in memory, and the GPU buffers made from it.
 * Copies of a sprite's data share the memory block until one of them is about to write, so code
 * that changes the mesh first calls UnshareMeshData. The usual path is mesh generation or loading,
 * then GenerateUVs, then UpdateGpuBuffers, with dirty flags deciding whether the last two have
 * work to do. GPU records still referenced elsewhere are set aside in a retired list and released
 * once those references are gone.
 */
#include "Runtime/Graphics/SpriteRenderData.h"
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/SubMeshTransfer.h"
#include "Runtime/Graphics/Mesh/VertexDataTransfer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteUtility.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

const char* const kIncompleteSpriteMeshMessage = "Incomplete mesh data in Sprite. Please reimport or recreate the Sprite.";

namespace
{
// The two channels a generated sprite mesh holds, as a bit mask: positions and the first texture
// coordinates.
constexpr uint32_t kSpriteMeshChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);

// The caller owns the one reference on the returned block and drops it with ReleaseBlock. Indices
// are 16-bit, which is why index byte counts are doubled or halved throughout.
SharedMeshData* NewSpriteMesh()
{
    SharedMeshData* mesh = VZ_NEW(SharedMeshData, kMemSprites)(kMemSprites);
    mesh->indexFormat = kIndexFormat16;
    return mesh;
}

void ReleaseBlock(ThreadSharedObject* block)
{
    if (block != nullptr)
        block->Release();
}
} // namespace

// Each layout byte holds the stream number in its high four bits and the channel number in its low
// four. Channels up to tangent go to stream 0 and the others to stream 1, so a later channel i is
// stored as 16 + i.
VertexStreamsLayout GetSpriteStreamsLayout()
{
    VertexStreamsLayout layout;
    // Entries past the last real channel would otherwise stay unset, since the second loop stops
    // at kShaderChannelCount.
    for (int i = 0; i < 16; ++i)
        layout.channels[i] = 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
        layout.channels[i] = uint8_t(((i <= kShaderChannelTangent ? 0 : 1) << 4) | i);
    return layout;
}

// Starts with an empty mesh and an empty GPU record, each owned through one reference. The UV
// transform starts as scale 1 and offset 0 on both axes.
SpriteRenderData::SpriteRenderData()
    : textureRect{0, 0, 0, 0}, textureRectOffset(0, 0), atlasRectOffset(-1, -1), uvTransform(1, 0, 1, 0),
      downscaleMultiplier(1), settingsRaw(0), m_MeshData(NewSpriteMesh()),
      m_MeshBuffers(VZ_NEW(MeshBuffers, kMemSprites)(kMemSprites)), m_UVsDirty(true), m_BuffersDirty(true)
{
}

// Shares the source's mesh block by taking another reference, so copying moves no vertices. The
// GPU record is new rather than shared, and the source's retired list is not copied, because its
// entries stand for references the source owns.
SpriteRenderData::SpriteRenderData(const SpriteRenderData& other)
    : texture(other.texture), alphaTexture(other.alphaTexture), textureRect(other.textureRect),
      textureRectOffset(other.textureRectOffset), atlasRectOffset(other.atlasRectOffset),
      uvTransform(other.uvTransform), downscaleMultiplier(other.downscaleMultiplier), settingsRaw(other.settingsRaw),
      m_MeshData(other.AcquireMeshData()), m_MeshBuffers(VZ_NEW(MeshBuffers, kMemSprites)(kMemSprites)),
      m_UVsDirty(true), m_BuffersDirty(true)
{
}

SpriteRenderData& SpriteRenderData::operator=(const SpriteRenderData& other)
{
    if (this == &other)
        return *this;
    // The new reference is taken before the old one is dropped, so the count stays above zero even
    // when both objects already hold the same block.
    SharedMeshData* mesh = other.AcquireMeshData();
    ReleaseBlock(m_MeshData);
    m_MeshData = mesh;
    texture = other.texture;
    alphaTexture = other.alphaTexture;
    textureRect = other.textureRect;
    textureRectOffset = other.textureRectOffset;
    atlasRectOffset = other.atlasRectOffset;
    uvTransform = other.uvTransform;
    downscaleMultiplier = other.downscaleMultiplier;
    settingsRaw = other.settingsRaw;
    // The buffers on the GPU still hold the previous mesh, so they are let go here and rebuilt by
    // the next UpdateGpuBuffers.
    InvalidateGpuBuffers();
    return *this;
}

SpriteRenderData::~SpriteRenderData()
{
    DestroyResources();
}

// Leaves both block pointers null and the retired list empty, so a second call, such as the
// destructor's, finds nothing to release. Afterwards AcquireMeshData and AcquireMeshBuffers must
// not be called until the matching unshare method has made a new block, as they use the pointers
// unchecked.
void SpriteRenderData::DestroyResources()
{
    ReleaseRetiredBuffers(true);
    if (m_MeshBuffers != nullptr)
    {
        // Without a device only the record's reference is dropped, since ReleaseAll needs a device
        // to work on.
        if (GfxDevice* device = GetUncheckedGfxDevice())
            m_MeshBuffers->ReleaseAll(*device);
        ReleaseBlock(m_MeshBuffers);
        m_MeshBuffers = nullptr;
    }
    ReleaseBlock(m_MeshData);
    m_MeshData = nullptr;
}

// Copy on write: a count of 1 means this object is the sole holder and may write in place;
// otherwise it clones the block and gives up its share of the old one. The pointer can change
// here, so references and stride iterators into the mesh must be taken after this call, not
// before.
void SpriteRenderData::UnshareMeshData()
{
    if (m_MeshData == nullptr)
    {
        m_MeshData = NewSpriteMesh();
        return;
    }
    if (m_MeshData->GetRefCount() == 1)
        return;
    SharedMeshData* copy = VZ_NEW(SharedMeshData, kMemSprites)(kMemSprites, *m_MeshData);
    ReleaseBlock(m_MeshData);
    m_MeshData = copy;
}

// The caller receives its own reference and has to release it. While it is held, the next change
// made through this object goes to a clone, so the caller keeps seeing the mesh as it was.
SharedMeshData* SpriteRenderData::AcquireMeshData() const
{
    m_MeshData->AddRef();
    return m_MeshData;
}

// The block is unshared first, so on return its references are this object's and the caller's.
// Writes by the caller therefore show up here until one of the methods that unshare the mesh runs
// and splits the two.
SharedMeshData* SpriteRenderData::AcquireUniqueMeshData()
{
    UnshareMeshData();
    return AcquireMeshData();
}

// Holding this reference makes the next UnshareGpuBuffers retire the record instead of reusing it,
// so its buffers outlive a mesh change.
MeshBuffers* SpriteRenderData::AcquireMeshBuffers() const
{
    m_MeshBuffers->AddRef();
    return m_MeshBuffers;
}

// Guarantees a GPU record that nobody else references, so that its buffers can be released or
// overwritten. The old record's reference moves into the retired list as it is; releasing it here
// as well would drop it twice.
void SpriteRenderData::UnshareGpuBuffers()
{
    if (m_MeshBuffers != nullptr && m_MeshBuffers->GetRefCount() == 1)
        return;
    // Nothing else deletes the shared record's buffers: they are kept until its nodes are done.
    if (m_MeshBuffers != nullptr)
        m_RetiredBuffers.push_back(m_MeshBuffers);
    m_MeshBuffers = VZ_NEW(MeshBuffers, kMemVertexData)(kMemVertexData);
}

// Frees retired records whose count has fallen to 1, meaning only the list's own reference is
// left, or every record when all is set.
void SpriteRenderData::ReleaseRetiredBuffers(bool all)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    size_t kept = 0;
    for (MeshBuffers* buffers : m_RetiredBuffers)
    {
        if (!all && buffers->GetRefCount() != 1)
        {
            // Survivors are packed toward the front in place; kept never passes the read position,
            // so no unread entry is overwritten. With counts 1, 2, 1 the first and third are
            // freed, the second moves to slot 0 and the list shrinks to one entry.
            m_RetiredBuffers[kept++] = buffers;
            continue;
        }
        if (device != nullptr)
            buffers->ReleaseAll(*device);
        ReleaseBlock(buffers);
    }
    m_RetiredBuffers.resize(kept);
}

// Brings the mesh to exactly the two sprite channels as well as the wanted vertex count. A mesh
// that has positions and bone weights gains texture coordinates and loses the weights. The mesh
// must already be unshared.
void ResizeSpriteMeshVertices(SharedMeshData& mesh, uint32_t count)
{
    VertexData& vd = mesh.vertexData;
    const uint32_t current = vd.GetChannelMask();
    const uint32_t add = kSpriteMeshChannels & ~current;
    const uint32_t remove = current & ~kSpriteMeshChannels;
    vd.Resize(count, add, remove, GetSpriteStreamsLayout(), kDefaultVertexChannelFormats);
}

void ResizeSpriteMeshIndices(SharedMeshData& mesh, uint32_t count)
{
    mesh.indexFormat = kIndexFormat16;
    // The buffer is counted in bytes, two per index: 6 indices take 12 bytes, all set to zero.
    mesh.indexBuffer.resize_with_value(size_t(count) * 2, 0);
}

// Replaces the mesh with a quad over the whole rect, centred on the rect's middle and moved by the
// offset, in units of ppu pixels. A 100 x 50 rect with no offset at 100 ppu gives corners at x =
// ±0.5 and y = ±0.25.
void SpriteRenderData::GenerateFullRectMesh(const Rectf& rect, const Vector2f& offset, float ppu)
{
    // Stored as scale and offset for x, then for y, and undoes the vertex formula below: x * ppu
    // plus the offset turns the left edge back into rect.x and the right edge into rect.x +
    // rect.width.
    uvTransform = Vector4f(ppu, rect.x + rect.width * 0.5f + offset.x, ppu, rect.y + rect.height * 0.5f + offset.y);
    UnshareMeshData();
    SharedMeshData& mesh = *m_MeshData;
    ResizeSpriteMeshVertices(mesh, 4);
    ResizeSpriteMeshIndices(mesh, 6);
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    const Vector3f positions[4] = {Vector3f((-hw - offset.x) / ppu, (hh - offset.y) / ppu, 0),
                                   Vector3f((hw - offset.x) / ppu, (hh - offset.y) / ppu, 0),
                                   Vector3f((-hw - offset.x) / ppu, (-hh - offset.y) / ppu, 0),
                                   Vector3f((hw - offset.x) / ppu, (-hh - offset.y) / ppu, 0)};
    StrideIterator pos = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
    StrideIterator uv = mesh.vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
    // Texture coordinates are only placeholders at this point; GenerateUVs computes the real ones
    // once a texture is present.
    const float zero[2] = {0, 0};
    for (int i = 0; i < 4; ++i)
    {
        std::memcpy(pos.pointer + size_t(i) * pos.stride, &positions[i], sizeof(Vector3f));
        std::memcpy(uv.pointer + size_t(i) * uv.stride, zero, sizeof(zero));
    }
    // Vertices run top left, top right, bottom left, bottom right. Both triangles share the
    // diagonal 1-2 and wind clockwise when y points up.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(mesh.indexBuffer.data(), indices, sizeof(indices));
    SubMesh sm;
    sm.indexCount = 6;
    sm.vertexCount = 4;
    mesh.subMeshes.clear();
    mesh.subMeshes.push_back(sm);
    SetDirty();
}

// Fills the mesh from the given outline or from one made from the texture, and falls back to the
// full quad when that yields nothing drawable, so the caller ends up with a mesh either way.
void SpriteRenderData::GenerateTightMesh(const Rectf& rect, const Vector2f& offset, uint32_t extrude, Rectf& outRect,
                                         bool isPolygon, const std::vector<std::vector<Vector2f>>* outline,
                                         float ppu, float detail)
{
    // The outline code writes straight into m_MeshData, so the block must be ours alone before it
    // is passed on.
    UnshareMeshData();
    OutlinePaths paths;
    if (outline != nullptr)
        paths = *outline;
    // An empty outline list is passed as null, the same as no list at all. The call gets a local
    // copy of the paths, so the caller's const outline is left alone.
    OutlinePaths* pathsArg = outline != nullptr && !outline->empty() ? &paths : nullptr;
    const SpriteOutlineResult result =
        Sprite::GenerateOutlineFromTexture(texture, rect, offset, 0, true, int32_t(extrude), 1, isPolygon, ppu, detail,
                                           pathsArg, m_MeshData, &outRect, &uvTransform);
    if (result == kSpriteOutlineTooManyVertices)
    {
        WarningString(kSpriteMeshTooManyVerticesMessage);
        // The failed attempt produced no rect to use, so the result covers the whole region,
        // measured from the region's own corner.
        outRect = Rectf{0, 0, rect.width, rect.height};
    }
    // When there were too many vertices the mesh still holds its earlier contents, so the result
    // code has to be tested as well as the mesh. The emptiness test must come before the look at
    // sub-mesh 0.
    if (result == kSpriteOutlineTooManyVertices || m_MeshData->indexBuffer.empty() ||
        m_MeshData->subMeshes.empty() || m_MeshData->subMeshes[0].indexCount == 0)
    {
        m_MeshData->subMeshes.clear();
        GenerateFullRectMesh(rect, offset, ppu);
    }
    SetDirty();
}

// Recomputes texture coordinates from the vertex positions when they are out of date. With force
// set it runs regardless of the dirty flag and of coordinates marked final. Both need a texture.
void SpriteRenderData::GenerateUVs(bool force, const Vector2f& pivot, const Rectf& spriteRect)
{
    if (!m_UVsDirty && !force)
        return;
    Texture2D* tex = texture;
    // The dirty flag stays set on this return and the next, so a later call tries again, for
    // instance once a texture is assigned.
    if (tex == nullptr)
        return;
    if ((settingsRaw & kSpriteUVsFinalBit) != 0 && !force)
        return;
    // Getting past the check with this bit set means the call was forced. The coordinates are then
    // computed ones, so the mark is taken off.
    settingsRaw &= ~kSpriteUVsFinalBit;
    UnshareMeshData();
    VertexData& vd = m_MeshData->vertexData;
    StrideIterator pos = vd.MakeStrideIterator(kShaderChannelVertex);
    StrideIterator uv = vd.MakeStrideIterator(kShaderChannelTexCoord0);
    if (pos.pointer != nullptr && uv.pointer != nullptr)
    {
        const float transform[4] = {uvTransform.x, uvTransform.y, uvTransform.z, uvTransform.w};
        MapSpritePointsToUV(uv.pointer, uv.stride, pos.pointer, pos.stride, vd.GetVertexCount(),
                            float(tex->GetGLWidth()), float(tex->GetGLHeight()), pivot, spriteRect, transform,
                            textureRect, GetPackingRotation(), textureRectOffset);
        // Scales the finished coordinates in a second pass: with a multiplier of 0.5, (0.8, 0.4)
        // becomes (0.4, 0.2). Packing rotations above 3 skip it.
        if (GetPackingRotation() <= 3 && downscaleMultiplier != 1.0f)
            for (uint32_t i = 0; i < vd.GetVertexCount(); ++i)
            {
                float t[2];
                std::memcpy(t, uv.pointer + size_t(i) * uv.stride, sizeof(t));
                t[0] *= downscaleMultiplier;
                t[1] *= downscaleMultiplier;
                std::memcpy(uv.pointer + size_t(i) * uv.stride, t, sizeof(t));
            }
    }
    m_UVsDirty = false;
    // The vertex bytes have changed, so the GPU copy is stale until UpdateGpuBuffers uploads it
    // again.
    m_BuffersDirty = true;
}

// Adds per-vertex bone weights and indices to the mesh, or takes those channels out when given
// null or a count of zero. Positions and texture coordinates need no recomputing, so only the GPU
// buffers are marked dirty.
void SpriteRenderData::SetBoneWeights(const BoneWeights4* weights, uint32_t count)
{
    UnshareMeshData();
    VertexData& vd = m_MeshData->vertexData;
    if (weights == nullptr || count == 0)
    {
        vd.Resize(vd.GetVertexCount(), 0, kSkinChannelsMask, GetSpriteStreamsLayout(), kDefaultVertexChannelFormats);
        m_BuffersDirty = true;
        return;
    }
    VertexStreamsLayout layout;
    // Tests bits 3 to 11 of the channel mask. If one of them is set the skin data goes to stream
    // 2; if none is, it takes stream 1 and no empty stream is left in between.
    const bool middle = (vd.GetChannelMask() & 0xFF8u) != 0;
    int n = 0;
    for (int i = 0; i <= kShaderChannelTangent; ++i)
        layout.channels[n++] = uint8_t(i);
    for (int i = kShaderChannelColor; i <= kShaderChannelTexCoord7; ++i)
        layout.channels[n++] = uint8_t((1 << 4) | i);
    const int blendStream = middle ? 2 : 1;
    layout.channels[n++] = uint8_t((blendStream << 4) | kShaderChannelBlendWeights);
    layout.channels[n++] = uint8_t((blendStream << 4) | kShaderChannelBlendIndices);
    while (n < 16)
        layout.channels[n++] = 0;
    VertexChannelFormats formats;
    // Starts from a copy of the default formats, so that only the two blend channels differ: four
    // floats for weights and four 32-bit integers for bone indices.
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[kShaderChannelBlendWeights] = {kVertexFormatFloat, 4};
    formats[kShaderChannelBlendIndices] = {kVertexFormatUInt32, 4};
    // A weight list never shrinks the mesh but can grow it: 4 vertices with 6 weights become 6
    // vertices. With 2 weights the count stays 4 and the loop below writes only the first two.
    const uint32_t vertexCount = std::max(vd.GetVertexCount(), count);
    vd.Resize(vertexCount, kSkinChannelsMask, 0, layout, formats);
    StrideIterator w = vd.MakeStrideIterator(kShaderChannelBlendWeights);
    if (w.pointer != nullptr)
        for (uint32_t i = 0; i < count; ++i)
            std::memcpy(w.pointer + size_t(i) * w.stride, &weights[i], sizeof(BoneWeights4));
    m_BuffersDirty = true;
}

// Uploads the mesh if it changed since the last upload. Without a device it returns with the dirty
// flag still set, so the work waits for a later call.
void SpriteRenderData::UpdateGpuBuffers()
{
    if (!m_BuffersDirty)
        return;
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    ReleaseRetiredBuffers(false);
    // Must come before ReleaseAll: a record that others still reference is swapped for a new one
    // here, so the buffers they are using are not released under them.
    UnshareGpuBuffers();
    m_MeshBuffers->ReleaseAll(*device);
    UploadToGfxDevice(*device);
    m_BuffersDirty = false;
}

// Creates one vertex buffer per stream in use and one index buffer. It expects m_MeshBuffers to be
// unshared, which UpdateGpuBuffers sees to.
void SpriteRenderData::UploadToGfxDevice(GfxDevice& device)
{
    const VertexData& vd = m_MeshData->vertexData;
    for (int s = 0; s < int(kMaxVertexStreams); ++s)
    {
        const StreamInfo& stream = vd.GetStream(s);
        if (vd.GetVertexCount() == 0 || stream.channelMask == 0 || vd.GetData() == nullptr)
        {
            m_MeshBuffers->ReleaseVertexBuffer(device, s);
            continue;
        }
        GfxBufferDesc desc;
        // The buffer covers just this stream's bytes: a stride of 12 with 4 vertices makes 48,
        // read from the stream's offset within the shared vertex block.
        desc.size = stream.stride * vd.GetVertexCount();
        desc.target = kGfxBufferTargetVertex;
        m_MeshBuffers->UploadVertexBuffer(device, s, desc, vd.GetData() + stream.offset);
        if (m_MeshBuffers->vertexStreams[s].buffer != nullptr)
            device.SetBufferName(m_MeshBuffers->vertexStreams[s].buffer, "Sprite-Mesh-VB");
        m_MeshBuffers->vertexStreams[s].stride = stream.stride;
    }
    VertexChannelsInfo channels;
    std::memcpy(channels.channels, vd.GetLayout().channels, sizeof(channels.channels));
    // The vertex format is looked up from the mesh's channel layout, so it has to be refreshed
    // whenever channels are added or moved, as SetBoneWeights does.
    m_MeshBuffers->vertexFormat = GetMeshVertexFormatManager().GetFormatForUpdate(channels);
    const uint32_t indexCount = uint32_t(m_MeshData->indexBuffer.size() / 2);
    if (indexCount == 0)
    {
        // With no indices an older index buffer must not stay behind, or it would be paired with
        // the new vertices.
        m_MeshBuffers->ReleaseIndexBuffer(device);
        return;
    }
    GfxBufferDesc desc;
    desc.size = indexCount * 2;
    desc.target = kGfxBufferTargetIndex;
    m_MeshBuffers->UploadIndexBuffer(device, desc, m_MeshData->indexBuffer.data());
    if (m_MeshBuffers->indexBuffer != nullptr)
        device.SetBufferName(m_MeshBuffers->indexBuffer, "Sprite-Mesh-IB");
}

// Drops the GPU copy at once instead of waiting for the next upload. Unsharing first keeps buffers
// alive that others still reference.
void SpriteRenderData::InvalidateGpuBuffers()
{
    UnshareGpuBuffers();
    if (GfxDevice* device = GetUncheckedGfxDevice())
        m_MeshBuffers->ReleaseAll(*device);
    SetDirty();
}

// Accepts a mesh with exactly one sub-mesh, some indices and some vertices. A wrong sub-mesh count
// or missing indices logs a warning against the context object, or id 0 without one; missing
// vertices are refused silently.
bool CheckSpriteMeshDrawable(const SharedMeshData& mesh, const Object* context)
{
    if (mesh.subMeshes.size() != 1 || mesh.GetIndexCount() == 0)
    {
        WarningStringObject(kIncompleteSpriteMeshMessage, context != nullptr ? context->GetInstanceID() : 0);
        return false;
    }
    return mesh.vertexData.GetVertexCount() != 0;
}

// Gives the axis-aligned box around the transformed box without visiting its corners: absolute
// matrix entries add up the furthest reach on each axis. Extents (1, 1, 0) turned 45 degrees about
// z give about 0.707 + 0.707 = 1.414 in x and in y.
AABB TransformSpriteAABB(const AABB& local, const Matrix4x4f& m)
{
    const Vector3f c = m.MultiplyPoint3(local.center);
    Vector3f e;
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.Get(row, 0)) * local.extent.x + std::fabs(m.Get(row, 1)) * local.extent.y +
                 std::fabs(m.Get(row, 2)) * local.extent.z;
    return AABB(c, e);
}

AABB CalculateSpriteLocalBounds(const Sprite& sprite, bool flipX, bool flipY)
{
    return sprite.GetBounds(flipX, flipY, true);
}

AABB CalculateSizedSpriteLocalBounds(const AABB& box, const Vector2f& pivot, bool flipX, bool flipY)
{
    AABB out = box;
    // Flipping an axis mirrors its pivot, so 0.25 is treated as 0.75. The loop handles x and y
    // only; z keeps the values copied from the box.
    const float f[2] = {flipX ? 1 - pivot.x : pivot.x, flipY ? 1 - pivot.y : pivot.y};
    for (int a = 0; a < 2; ++a)
    {
        out.center[a] = box.center[a] + (2 * f[a] - 1) * box.extent[a];
        out.extent[a] = (std::fabs(f[a] - 0.5f) + 0.5f) * box.extent[a];
    }
    return out;
}

// --- Stored form ---

namespace
{
// Sprites store their sub-mesh bounds' vectors in flow style.
using StoredSpriteSubMesh = StoredSubMesh<kTransferUsingFlowMappingStyle>;

// A vertex as kept in old sprite data, read by the version 1 branch of SpriteRenderData::Transfer.
// The uv is read only from vertices of version 1 and stays (0, 0) for newer ones.
struct StoredSpriteVertex
{
    Vector3f pos = Vector3f(0, 0, 0);
    Vector2f uv = Vector2f(0, 0);
    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(pos, "pos");
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            if (transfer.IsVersionAtMost(1))
                transfer.Transfer(uv, "uv");
    }
};

// A stored mesh that cannot be kept: the sprite draws nothing rather than indices without vertices.
void DropSpriteMesh(SharedMeshData& mesh)
{
    mesh.vertexData.Clear();
    mesh.indexBuffer.clear_dealloc();
    mesh.subMeshes.clear_dealloc();
    mesh.bindPoses.clear_dealloc();
}
} // namespace

// One body reads, writes, describes and remaps the stored form, with the differences chosen at
// compile time. The order of the calls and the alignment steps are the stored layout, so moving
// one breaks existing data.
template <class TransferFunction> void SpriteRenderData::Transfer(TransferFunction& transfer)
{
    constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                              std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    constexpr bool kConverting = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    transfer.SetVersion(3);
    transfer.Transfer(texture, "texture");
    transfer.Transfer(alphaTexture, "alphaTexture");
    // Remapping is only concerned with object references, and the two textures above are the ones
    // it visits here, so it leaves before the mesh is touched.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        // Reading overwrites the mesh in place, which must not reach other holders of the block.
        // It also means the unshare inside SetBoneWeights finds a count of 1 and keeps the block,
        // so the mesh reference taken next stays valid.
        if constexpr (kReading)
            UnshareMeshData();
        SharedMeshData& mesh = *m_MeshData;
        std::vector<StoredSpriteSubMesh> subMeshes;
        if constexpr (!kReading)
        {
            subMeshes = ToStoredSubMeshes<kTransferUsingFlowMappingStyle>(mesh.subMeshes);
            // A type description needs one element to walk through; an empty list would leave the
            // sub-mesh's fields undescribed.
            if (subMeshes.empty() && std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
                subMeshes.resize(1);
        }
        transfer.Transfer(subMeshes, "m_SubMeshes", 1);
        // Remembered for the version 1 branch below, which rebuilds the mesh from separate lists
        // only if no sub-meshes were stored.
        const bool haveSubMeshes = !subMeshes.empty();
        transfer.Align();
        transfer.Transfer(mesh.indexBuffer, "m_IndexBuffer", 1);
        transfer.Align();
        StoredVertexClaim vertexClaim;
        if constexpr (kReading)
        {
            VertexDataReading reading{mesh.vertexData, {}};
            transfer.Transfer(reading, "m_VertexData", 1);
            // The claim tells whether the vertex bytes were really obtained, and is checked once
            // the remaining mesh fields have been read.
            vertexClaim = reading.claim;
        }
        else
            transfer.Transfer(mesh.vertexData, "m_VertexData", 1);
        std::vector<StoredBindPose> bindPoses;
        if constexpr (!kReading)
            bindPoses = ToStoredBindPoses(mesh.bindPoses);
        transfer.Transfer(bindPoses, "m_Bindpose", 1);
        transfer.Align();
        transfer.Align();
        if constexpr (kReading)
        {
            mesh.indexFormat = kIndexFormat16;
            AssignStoredSubMeshes(subMeshes, mesh.subMeshes);
            AssignStoredBindPoses(bindPoses, mesh.bindPoses);
            // Sprites keep no vertices outside the object: a layout without its bytes is nothing to draw.
            if (!vertexClaim.IsHeld())
            {
                ErrorString(("Sprite mesh: " + DescribeUnheldVertexClaim(vertexClaim)).c_str());
                DropSpriteMesh(mesh);
            }
        }
        if constexpr (kConverting)
        {
            // Data up to version 2 kept skin weights in a list of their own, which is moved into
            // the vertex channels here. An empty list is passed as null and removes the blend
            // channels.
            if (transfer.IsVersionAtMost(2))
            {
                std::vector<StoredBoneWeights4> skin;
                transfer.Transfer(skin, "m_SourceSkin");
                std::vector<BoneWeights4> weights;
                for (const StoredBoneWeights4& w : skin)
                    weights.push_back(w.w);
                SetBoneWeights(weights.empty() ? nullptr : weights.data(), uint32_t(weights.size()));
            }
            // Version 1 stored plain vertex and index lists, from which a mesh with a single
            // sub-mesh covering everything is built. If either list is empty the mesh is left as
            // read.
            if (!haveSubMeshes && transfer.IsVersionAtMost(1))
            {
                std::vector<StoredSpriteVertex> vertices;
                std::vector<uint16_t> indices;
                transfer.Transfer(vertices, "vertices");
                transfer.Transfer(indices, "indices");
                if (!vertices.empty() && !indices.empty())
                {
                    ResizeSpriteMeshVertices(mesh, uint32_t(vertices.size()));
                    ResizeSpriteMeshIndices(mesh, uint32_t(indices.size()));
                    StrideIterator pos = mesh.vertexData.MakeStrideIterator(kShaderChannelVertex);
                    StrideIterator uv = mesh.vertexData.MakeStrideIterator(kShaderChannelTexCoord0);
                    // Both resizes are checked before any copying: a missing channel pointer or an
                    // index buffer of the wrong size would make the copies below write out of
                    // bounds.
                    if (pos.pointer != nullptr && uv.pointer != nullptr &&
                        mesh.indexBuffer.size() == indices.size() * 2)
                    {
                        std::memcpy(mesh.indexBuffer.data(), indices.data(), indices.size() * 2);
                        for (size_t i = 0; i < vertices.size(); ++i)
                        {
                            std::memcpy(pos.pointer + i * pos.stride, &vertices[i].pos, 12);
                            std::memcpy(uv.pointer + i * uv.stride, &vertices[i].uv, 8);
                        }
                        SubMesh sm;
                        sm.indexCount = uint32_t(indices.size());
                        sm.vertexCount = uint32_t(vertices.size());
                        mesh.subMeshes.clear();
                        mesh.subMeshes.push_back(sm);
                    }
                    else
                    {
                        // Memory that could not be had leaves no mesh rather than one without its bytes.
                        DropSpriteMesh(mesh);
                    }
                }
            }
        }
        transfer.Transfer(textureRect, "textureRect");
        transfer.Transfer(textureRectOffset, "textureRectOffset", kTransferUsingFlowMappingStyle);
        transfer.Transfer(atlasRectOffset, "atlasRectOffset", kTransferUsingFlowMappingStyle);
        // The loaded bits can include kSpriteUVsFinalBit, in which case GenerateUVs keeps the
        // stored coordinates unless it is forced.
        transfer.Transfer(settingsRaw, "settingsRaw");
        transfer.Transfer(uvTransform, "uvTransform");
        transfer.Transfer(downscaleMultiplier, "downscaleMultiplier");
        if constexpr (kReading)
            SetDirty();
    }
}

// The template's body is visible only here, so each transfer type used elsewhere needs its own
// instantiation in this list, or linking fails.
template void SpriteRenderData::Transfer(BinaryStreamWriteTransfer&);
template void SpriteRenderData::Transfer(BinaryStreamReadTransfer&);
template void SpriteRenderData::Transfer(PPtrRemapTransfer&);
template void SpriteRenderData::Transfer(TypeTreeGenerateTransfer&);
template void SpriteRenderData::Transfer(ConvertingReadTransfer&);
