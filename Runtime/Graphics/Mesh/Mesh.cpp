/*
 * Holds a mesh's vertex, index and submesh data and keeps its device buffers in step with it. The
 * data sits in a reference-counted block that others may share, so setters call UnshareMeshData
 * before they write to it. Edits mark data dirty and notify the registered users; UploadMeshData,
 * run on load or on the next draw request, sends the dirty parts to the device. Bounds, submesh
 * vertex ranges, collision meshes and cached skin data are derived from positions and indices, so
 * edits must refresh or drop them. For drawing, FillMeshBuffers collects the streams and
 * GetSubMeshDrawRange gives the index range.
 */
#include "Runtime/Graphics/Mesh/Mesh.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/StridedCopy.h"
#include "Runtime/Graphics/Mesh/TriangleStripConversion.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Runs during static initialisation and registers the factory and object size for the Mesh type.
// The constructor mentions the flag so that it counts as used.
const bool s_MeshHooksSet = SetNativeClassHooks(
    TypeRecords::Mesh, NativeClassHooks{&NativeObjectFactory<Mesh>, static_cast<int32_t>(sizeof(Mesh)), nullptr,
                                        nullptr, nullptr});

// Default delivery, which skips users that are not components. The mesh pointer travels only with
// the delete message, recognised by the address of the message object and not by its content.
void DeliverToComponent(Object& user, const EngineMessage& message, Mesh& mesh)
{
    if (!user.Is<Vuruz::Component>())
        return;
    MessageData data;
    if (&message == &EngineMessages::OnDidModifyMeshDelete)
        data = MessageData::FromPointer(&TypeRecords::Mesh, &mesh);
    static_cast<Vuruz::Component&>(user).SendMessageToSelf(message, data);
}

Mesh::UserMessageDelivery s_Delivery = &DeliverToComponent;

// Small ids handed out on first wake, taken back at clean-up.
std::vector<uint32_t>& FreeMeshIds()
{
    // A function-local static is built on first use, so the list is ready whatever order other
    // static objects are set up in.
    static std::vector<uint32_t> ids;
    return ids;
}
uint32_t s_NextMeshId = 1;

// Takes the id returned last before counting up, which keeps the numbers small. With 1, 2 and 3
// handed out and 2 given back, the next calls return 2 and then 4. Counting starts at 1 because 0
// in m_MeshId means no id yet.
uint32_t AcquireMeshId()
{
    std::vector<uint32_t>& ids = FreeMeshIds();
    if (!ids.empty())
    {
        const uint32_t id = ids.back();
        ids.pop_back();
        return id;
    }
    return s_NextMeshId++;
}

VertexChannelsInfo ChannelsOf(const VertexData& vd)
{
    VertexChannelsInfo info;
    std::memcpy(info.channels, vd.GetLayout().channels, sizeof(info.channels));
    return info;
}

// Drops one reference. With a device present the release goes through it, otherwise it happens on
// the spot. Null is accepted and ignored.
void ReleaseShared(ThreadSharedObject* block)
{
    if (block == nullptr)
        return;
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->ReleaseSharedMeshData(block);
    else
        block->Release();
}

// Builds plain triangle lists for quad and strip submeshes and appends them behind the original
// indices in upload. Each submesh remembers where its list landed, and GetSubMeshDrawRange chooses
// between the two ranges when drawing. T has to match the block's index format, because the bytes
// are reinterpreted as T.
template <typename T> void TriangulateInto(const SharedMeshData& data, dynamic_array<uint8_t>& upload,
                                           dynamic_array<SubMesh>& subMeshes)
{
    for (SubMesh& sm : subMeshes)
    {
        sm.triangulatedFirstByte = 0;
        sm.triangulatedIndexCount = 0;
        // A submesh that starts beyond the buffer keeps the empty range set just above, and
        // nothing is read for it.
        if (sm.firstByte >= data.indexBuffer.size())
            continue;
        // Limits the count to the indices really there, so a submesh that claims more does not
        // read past the buffer.
        const uint32_t available = static_cast<uint32_t>((data.indexBuffer.size() - sm.firstByte) / sizeof(T));
        const uint32_t count = std::min(sm.indexCount, available);
        const T* src = reinterpret_cast<const T*>(data.indexBuffer.data() + sm.firstByte);
        std::vector<T> out;
        if (sm.topology == kPrimitiveQuads && count > 3)
        {
            // A quad 0 1 2 3 becomes the triangles 0 1 2 and 0 2 3. The division drops what is
            // left after the last whole quad: 10 indices give 2 quads and 12 output indices.
            for (uint32_t q = 0; q < count / 4; ++q)
            {
                const T* i = src + q * 4;
                const T tri[6] = {i[0], i[1], i[2], i[0], i[2], i[3]};
                out.insert(out.end(), tri, tri + 6);
            }
        }
        else if (sm.topology == kPrimitiveTriangleStrip && count > 2)
        {
            dynamic_array<uint32_t> list(kMemTempAlloc);
            if (sizeof(T) == 2)
                AppendStripAsTriangles16(reinterpret_cast<const uint16_t*>(src), count, list);
            else
                AppendStripAsTriangles32(reinterpret_cast<const uint32_t*>(src), count, list);
            for (uint32_t v : list)
                out.push_back(static_cast<T>(v));
        }
        else
            continue;
        // The offset counts from the start of the whole upload, original indices included: behind
        // 24 bytes of originals the first list starts at byte 24.
        sm.triangulatedFirstByte = static_cast<uint32_t>(upload.size());
        sm.triangulatedIndexCount = static_cast<uint32_t>(out.size());
        const size_t at = upload.size();
        upload.resize_uninitialized(at + out.size() * sizeof(T));
        std::memcpy(upload.data() + at, out.data(), out.size() * sizeof(T));
    }
}
} // namespace

// Both data flags start out dirty, so the first awake uploads. One default submesh is there from
// the beginning, and Clear puts it back. A cached skin value of -1 means nothing is cached.
Mesh::Mesh(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SharedData(VZ_NEW(SharedMeshData, label)(label)),
      m_MeshBuffers(VZ_NEW(MeshBuffers, label)(label)), m_MeshCompression(0), m_IsReadable(true),
      m_KeepVertices(false), m_KeepIndices(false), m_DirtyFlags(kVertexDataDirty | kIndexDataDirty),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_CachedSkinData(label), m_CachedSkinValue(-1), m_MeshId(0),
      m_BoneNameHashes(label), m_RootBoneNameHash(0), m_MeshUsageFlags(0), m_MeshMetrics{1.0f, 1.0f},
      m_AsyncLoad(nullptr)
{
    (void)s_MeshHooksSet;
    m_SharedData->subMeshes.push_back(SubMesh());
    // The list is a ring around this head: SendToUsers stops when it meets the head again.
    m_ObjectUsers.InitializeAsHead();
}

namespace
{
const CollisionMeshHooks* s_CollisionMeshHooks = nullptr;
}

// Keeps the pointer, not a copy, so the hooks have to live as long as they are installed. Null
// takes them out.
void SetCollisionMeshHooks(const CollisionMeshHooks* hooks)
{
    s_CollisionMeshHooks = hooks;
}

const CollisionMeshHooks* GetCollisionMeshHooks()
{
    return s_CollisionMeshHooks;
}

// Cooks what the usage flags ask for: 0x10 the triangle mesh, 0x8 the convex one, 0x18 both. A
// shape that already exists is kept, so a repeated call does not cook it twice. Without hooks
// nothing happens.
void CollisionMeshData::CookRequested(const Mesh& mesh)
{
    if (s_CollisionMeshHooks == nullptr || s_CollisionMeshHooks->cook == nullptr)
        return;
    const int32_t flags = mesh.GetMeshUsageFlags();
    if ((flags & 0x10) != 0 && triangleMesh == nullptr)
        triangleMesh = s_CollisionMeshHooks->cook(mesh, false);
    if ((flags & 0x8) != 0 && convexMesh == nullptr)
        convexMesh = s_CollisionMeshHooks->cook(mesh, true);
}

void CollisionMeshData::Cleanup()
{
    // Kit meshes exist only while their module's hooks are installed.
    if (s_CollisionMeshHooks != nullptr)
    {
        if (triangleMesh != nullptr)
            s_CollisionMeshHooks->release(triangleMesh, false);
        if (convexMesh != nullptr)
            s_CollisionMeshHooks->release(convexMesh, true);
    }
    // Cleared with or without hooks, so a second call finds nothing to release and a later
    // CookRequested builds the shapes again.
    triangleMesh = nullptr;
    convexMesh = nullptr;
}

// MainThreadCleanup leaves both pointers null, so nothing is released twice after it.
Mesh::~Mesh()
{
    // Objects deleted without clean-up still give their blocks back.
    if (m_SharedData != nullptr)
        m_SharedData->Release();
    if (m_MeshBuffers != nullptr)
        m_MeshBuffers->Release();
}

const Vuruz::Type* Mesh::GetType() const
{
    return &TypeRecords::Mesh;
}

const Vuruz::Type* Mesh::GetStaticType()
{
    return &TypeRecords::Mesh;
}

// The delivery function is one static shared by all meshes, so this changes how each of them
// reaches its users. Null brings back the component delivery.
void Mesh::SetUserMessageDelivery(UserMessageDelivery delivery)
{
    s_Delivery = delivery != nullptr ? delivery : &DeliverToComponent;
}

// The next node is read before delivery, because the handler may take its own node off the list.
// Nodes without an object are passed over.
void Mesh::SendToUsers(const EngineMessage& message)
{
    for (ListNode<Object>* node = m_ObjectUsers.GetNext(); node != &m_ObjectUsers;)
    {
        ListNode<Object>* next = node->GetNext();
        if (Object* user = node->GetData())
            s_Delivery(*user, message, *this);
        node = next;
    }
}

// The order matters: users hear of the deletion while the data still exists, then they are
// unlinked, and only then are the device buffers and the shared block released. The pointers and
// the id are reset on the way, so the id goes back to the free list once.
void Mesh::MainThreadCleanup()
{
    // A read still in flight finishes first, so its buffers are released with the others.
    if (m_AsyncLoad != nullptr)
        LoadAsyncData();
    SendToUsers(EngineMessages::OnDidModifyMeshDelete);
    while (!m_ObjectUsers.IsEmptyList())
        m_ObjectUsers.GetNext()->RemoveFromList();
    UnloadFromGfxDevice();
    ReleaseShared(m_SharedData);
    m_SharedData = nullptr;
    if (m_MeshBuffers != nullptr)
        m_MeshBuffers->Release();
    m_MeshBuffers = nullptr;
    if (m_MeshId != 0)
        FreeMeshIds().push_back(m_MeshId);
    m_MeshId = 0;
    NamedObject::MainThreadCleanup();
}

// A streamed mesh only finishes its load and takes an id here. For the others the steps build on
// each other: stale caches are dropped, formats are settled, dirty data is uploaded, and only
// after that may the CPU copies go, since the upload reads from them.
void Mesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    if (!m_StreamData.path.empty())
    {
        LoadAsyncData();
        if (m_MeshId == 0)
            m_MeshId = AcquireMeshId();
        return;
    }
    FreeCachedSkin();
    m_SharedData->ClearCachedBoneWeights();
    ReleaseDerivedBuffers();
    // Formats the device cannot fetch are re-laid out once, here.
    VertexChannelFormats formats;
    uint32_t changed = 0;
    GetSupportedChannelFormats(GetVertexFormatCaps(GetGraphicsCaps()), GetVertexData(), formats, changed);
    // The changed channels double as the force mask. Without it ResizeVertices would see the same
    // count and channel set and return early.
    if (changed != 0)
        ResizeVertices(GetVertexCount(), GetVertexData().GetChannelMask(), changed, formats);
    if ((m_DirtyFlags & (kVertexDataDirty | kIndexDataDirty)) != 0)
        UploadMeshData();
    // An unreadable mesh gives up its CPU data unless it has skin channels; m_KeepVertices and
    // m_KeepIndices each hold back one half. Unsharing first means that other holders of the block
    // keep their bytes.
    if (!m_IsReadable && (GetVertexData().GetChannelMask() & kSkinChannelsMask) == 0)
    {
        UnshareMeshData();
        if (!m_KeepVertices)
        {
            m_SharedData->vertexData.Deallocate();
            m_PositionExtremes.known = false;
        }
        if (!m_KeepIndices)
            m_SharedData->indexBuffer.clear_dealloc();
    }
    if (m_MeshId == 0)
        m_MeshId = AcquireMeshId();
}

// Copy on write: with a single reference nothing happens, otherwise this mesh moves to a copy of
// its own. The copy is made before the old reference is dropped, because after that the remaining
// holders could free the block at any moment. Pointers and references taken earlier still point
// into the old block, so fetch them after this call.
void Mesh::UnshareMeshData()
{
    if (m_SharedData->GetRefCount() == 1)
        return;
    const MemLabelId label = GetMemoryLabel();
    SharedMeshData* copy = VZ_NEW(SharedMeshData, label)(label, *m_SharedData);
    m_SharedData->Release();
    m_SharedData = copy;
}

// Hands out an extra reference. While it is held, UnshareMeshData sends the mesh's writes to a
// copy, so the holder goes on seeing the same data. The holder has to give the reference back, for
// instance through ReleaseSharedBlock.
SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->AddRef();
    return m_SharedData;
}

MeshBuffers* Mesh::AcquireMeshBuffers()
{
    m_MeshBuffers->AddRef();
    return m_MeshBuffers;
}

void Mesh::MakeMeshBuffersPrivate()
{
    if (m_MeshBuffers->GetRefCount() == 1)
        return;
    const MemLabelId label = GetMemoryLabel();
    MeshBuffers* copy = VZ_NEW(MeshBuffers, label)(label);
    // Nodes in flight still draw from the shared set; its buffers go once they are done with it.
    MeshBuffers::Retire(m_MeshBuffers);
    m_MeshBuffers = copy;
}

// Changes only how the bytes are read. Existing indices are not converted, so the buffer has to be
// set again in the new width.
void Mesh::SetIndexFormat(int32_t format)
{
    UnshareMeshData();
    m_SharedData->indexFormat = format;
    ForgetIndexOrder();
}

// Returns null when the submesh starts at or beyond the end of the buffer, which includes an empty
// buffer.
const uint8_t* Mesh::GetSubMeshIndexData(uint32_t submesh) const
{
    const SubMesh& sm = m_SharedData->subMeshes[submesh];
    return sm.firstByte < m_SharedData->indexBuffer.size() ? m_SharedData->indexBuffer.data() + sm.firstByte : nullptr;
}

void Mesh::FreeCachedSkin()
{
    m_CachedSkinData.clear_dealloc();
    m_CachedSkinValue = -1;
}

// Meshes with bone indices or blend shapes get a fixed layout: channels up to the tangent in
// stream 0, those up to the last texture coordinate in stream 1, and the remaining skin channels
// in a stream of their own. SetBoneWeights builds on that separate stream to copy whole records at
// once.
VertexStreamsLayout Mesh::GetStreamLayout(uint32_t channelMask) const
{
    if ((channelMask & (1u << kShaderChannelBlendIndices)) == 0 && !HasBlendShapeChannels())
        return GetVertexData().GetStreamsLayout();
    VertexStreamsLayout layout = {};
    // 0xFF8 is bits 3 to 11, the channels meant for stream 1. If none of them is wanted, the skin
    // channels move from stream 2 to stream 1, so that no empty stream lies in between.
    const bool hasStream1 = (channelMask & 0xFF8u) != 0;
    for (int i = 0; i < kShaderChannelCount; ++i)
    {
        const uint32_t stream = i <= kShaderChannelTangent ? 0 : i <= kShaderChannelTexCoord7 ? 1 : hasStream1 ? 2 : 1;
        // The upper four bits hold the stream and the lower four the channel number: channel 12 in
        // stream 2 gives 0x2C.
        layout.channels[i] = static_cast<uint8_t>((stream << 4) | i);
    }
    return layout;
}

// channelMask is the full set wanted afterwards. channelsToForce names channels to lay out again
// although they are present, which is how a format change gets through. With nothing forced and
// the same count and mask, the call returns early and leaves the data and the dirty flag alone.
void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask, uint32_t channelsToForce,
                          const VertexChannelFormats& formats)
{
    UnshareMeshData();
    VertexData& vd = m_SharedData->vertexData;
    const uint32_t current = vd.GetChannelMask();
    if (vertexCount == vd.GetVertexCount() && channelsToForce == 0 && channelMask == current)
        return;
    const uint32_t add = channelsToForce | (channelMask & ~current);
    m_PositionExtremes.known = false;
    // Channels to add and to drop are passed separately: going from mask 0011 to 0101 adds 0100
    // and drops 0010.
    vd.Resize(vertexCount, add, current & ~channelMask, GetStreamLayout(channelMask), formats);
    m_DirtyFlags |= kVertexDataDirty;
}

void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask)
{
    ResizeVertices(vertexCount, channelMask, 0, kDefaultVertexChannelFormats);
}

// Forces the channel only if its dimension or format differs, so asking for a layout that is
// already there rebuilds nothing. The other channels keep their formats because they are not
// forced.
void Mesh::AddChannel(int channel, VertexFormatAndDimension format)
{
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    formats[channel] = format;
    const ChannelInfo& c = GetVertexData().GetChannel(channel);
    const bool same = (c.dimension & 15) == format.dimension && c.format == format.format;
    ResizeVertices(GetVertexCount(), GetVertexData().GetChannelMask() | (1u << channel), same ? 0 : 1u << channel,
                   formats);
}

void Mesh::RemoveChannels(uint32_t mask)
{
    ResizeVertices(GetVertexCount(), GetVertexData().GetChannelMask() & ~mask);
}

// Copies raw bytes without converting them, so the data must already be in the channel's format.
// Source elements lie elementSize apart, but no more than the channel's size is written: 16-byte
// elements going into a 12-byte channel copy 12 bytes and skip 4. For a missing channel the call
// does nothing. It sets no dirty flag.
void Mesh::WriteChannel(int channel, const void* data, uint32_t elementSize)
{
    UnshareMeshData();
    if (channel == kShaderChannelVertex)
        m_PositionExtremes.known = false;
    const StrideIterator it = m_SharedData->vertexData.MakeStrideIterator(channel);
    if (it.pointer == nullptr)
        return;
    const uint32_t size = std::min(elementSize, GetChannelSize(GetVertexData().GetChannel(channel)));
    const uint8_t* src = static_cast<const uint8_t*>(data);
    CopyStrided(it.pointer, it.stride, src, elementSize, size, GetVertexCount());
}

// Replaces the raw bytes only. Submesh ranges stay as they were, and no dirty flag is set;
// SetChannelsDirty does that.
void Mesh::SetIndexBuffer(const void* data, size_t bytes)
{
    UnshareMeshData();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    m_SharedData->indexBuffer.assign(p, p + bytes);
    ForgetIndexOrder();
}

// SubMeshBox walks vertices in place of indices when indicesInOrder is set, so a stale true would
// give wrong bounds. False is correct for every buffer, merely slower, and
// RecalculateSubMeshVertexRange works the flag out again.
void Mesh::ForgetIndexOrder()
{
    for (SubMesh& sm : m_SharedData->subMeshes)
        sm.indicesInOrder = false;
}

void Mesh::DropVertexBytes()
{
    UnshareMeshData();
    m_PositionExtremes.known = false;
    m_SharedData->vertexData.Deallocate();
}

void Mesh::SetSubMeshes(const SubMesh* subMeshes, uint32_t count)
{
    UnshareMeshData();
    m_SharedData->subMeshes.assign(subMeshes, subMeshes + count);
    ForgetIndexOrder();
}

// Follows direct writes to the data. Bit 0 is the position channel: only new positions or indices
// outdate the collision mesh and the cached skin. The modification message goes out whatever the
// arguments are.
void Mesh::SetChannelsDirty(uint32_t channelMask, bool indicesChanged)
{
    if (channelMask != 0)
        m_DirtyFlags |= kVertexDataDirty;
    if (indicesChanged)
        m_DirtyFlags |= kIndexDataDirty;
    if ((channelMask & 1u) != 0)
        m_PositionExtremes.known = false;
    if (indicesChanged || (channelMask & 1u) != 0)
    {
        m_CollisionMesh.SetDirtyIfCooked();
        FreeCachedSkin();
    }
    SendToUsers(EngineMessages::OnDidModifyMesh);
}

// A count of 0 removes the skin channels. Any other count has to match the vertex count, because
// that many records are copied into a stream sized for the mesh's vertices. Cached weights and
// derived buffers are dropped first, as they were built from the old weights.
void Mesh::SetBoneWeights(const BoneWeights4* weights, uint32_t count)
{
    UnshareMeshData();
    FreeCachedSkin();
    m_SharedData->ClearCachedBoneWeights();
    ReleaseDerivedBuffers();
    if (count == 0)
    {
        RemoveChannels(kSkinChannelsMask);
        return;
    }
    // Forcing the skin channels has them laid out again with their default formats, in the
    // separate stream that GetStreamLayout gives them. The block copy below runs only if the
    // stride of that stream is exactly one BoneWeights4.
    ResizeVertices(GetVertexCount(), GetVertexData().GetChannelMask() | kSkinChannelsMask, kSkinChannelsMask,
                   kDefaultVertexChannelFormats);
    const VertexData& vd = GetVertexData();
    const StreamInfo& stream = vd.GetStream(vd.GetChannel(kShaderChannelBlendWeights).stream);
    if (vd.GetData() != nullptr && stream.stride == sizeof(BoneWeights4))
        std::memcpy(m_SharedData->vertexData.GetData() + stream.offset, weights, size_t(count) * sizeof(BoneWeights4));
}

void Mesh::SetBoneNameHashes(const uint32_t* hashes, size_t count)
{
    m_BoneNameHashes.assign(hashes, hashes + count);
}

void Mesh::SetBindPoses(const Matrix4x4f* poses, size_t count)
{
    UnshareMeshData();
    m_SharedData->bindPoses.assign(poses, poses + count);
}

// Shrinking cuts the index buffer where the first removed submesh began: going down to 2 submeshes
// when submesh 2 starts at byte 600 keeps 600 bytes. This relies on submeshes lying in the buffer
// in order. Growing adds submeshes that start at the current end of the buffer.
void Mesh::ResizeSubMeshes(uint32_t count, bool recalculateBounds)
{
    UnshareMeshData();
    dynamic_array<SubMesh>& subs = m_SharedData->subMeshes;
    if (count == 0)
    {
        m_SharedData->indexBuffer.clear_dealloc();
        subs.clear_dealloc();
    }
    else if (count < subs.size())
    {
        m_SharedData->indexBuffer.resize_uninitialized(std::min<size_t>(subs[count].firstByte, m_SharedData->indexBuffer.size()));
        subs.resize_uninitialized(count);
    }
    else if (count > subs.size())
    {
        SubMesh fresh;
        fresh.firstByte = static_cast<uint32_t>(m_SharedData->indexBuffer.size());
        subs.resize_with_value(count, fresh);
        if (recalculateBounds)
            RecalculateBounds();
    }
}

// Goes back to one default submesh without vertices, indices or blend shapes. With
// keepVertexLayout the channels and their formats stay, at zero vertices. Bounds, bind poses and
// bone name hashes are not touched.
void Mesh::Clear(bool keepVertexLayout)
{
    UnshareMeshData();
    m_PositionExtremes.known = false;
    m_SharedData->subMeshes.clear_dealloc();
    m_SharedData->subMeshes.push_back(SubMesh());
    m_Shapes.Clear();
    m_SharedData->indexBuffer.clear_dealloc();
    // Saved now, because the vertex data may be swapped away below and SetChannelsDirty still has
    // to name the channels that were there.
    const uint32_t mask = GetVertexData().GetChannelMask();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, mask);
        else
        {
            VertexData empty;
            m_SharedData->vertexData.Swap(empty);
            m_DirtyFlags |= kVertexDataDirty;
        }
    }
    FreeCachedSkin();
    m_SharedData->ClearCachedBoneWeights();
    ReleaseDerivedBuffers();
    SetChannelsDirty(mask, true);
}

// Marks everything dirty so that the next upload passes the buffers on again, this time with
// dynamic usage. The flag outlives uploads, which clear only the two data bits, and a second call
// does nothing.
void Mesh::MarkDynamic()
{
    if ((m_DirtyFlags & kDynamic) != 0)
        return;
    m_DirtyFlags |= kDynamic;
    SetChannelsDirty(GetVertexData().GetChannelMask(), true);
}

// Reverses each index in place: the 16-bit index bytes 01 02 become 02 01. Bytes at the end that
// form no whole index stay as they are.
void Mesh::SwapIndexBytes()
{
    UnshareMeshData();
    const uint32_t size = m_SharedData->GetIndexSize();
    uint8_t* p = m_SharedData->indexBuffer.data();
    for (size_t i = 0; i + size <= m_SharedData->indexBuffer.size(); i += size)
        std::reverse(p + i, p + i + size);
    ForgetIndexOrder();
}

void Mesh::SwapVertexBytes()
{
    UnshareMeshData();
    m_PositionExtremes.known = false;
    m_SharedData->vertexData.SwapEndianness();
}

// Looks only at indices that a submesh uses, cut off at the end of the buffer. Index and base
// vertex are added in 64 bits, so a large base cannot wrap round and pass as a small number. An
// empty index buffer fits any vertex count.
bool Mesh::IndicesWithinVertexCount(uint32_t vertexCount) const
{
    const SharedMeshData& d = *m_SharedData;
    if (d.indexBuffer.empty())
        return true;
    const uint32_t indexSize = d.GetIndexSize();
    for (const SubMesh& sm : d.subMeshes)
    {
        if (sm.firstByte >= d.indexBuffer.size())
            continue;
        const size_t first = sm.firstByte / indexSize;
        const size_t last = std::min<size_t>(first + sm.indexCount, d.GetIndexCount());
        for (size_t i = first; i < last; ++i)
            if (uint64_t(d.GetIndex(i)) + sm.baseVertex >= vertexCount)
                return false;
    }
    return true;
}

// Shrinking is refused while a submesh still uses a vertex beyond the new count, and the mesh then
// stays unchanged. Bounds are recomputed only if the count changes; after rewriting the same
// number of positions that is left to the caller.
void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    const uint32_t old = GetVertexCount();
    if (count < old && !IndicesWithinVertexCount(count))
    {
        ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                          "referenced by the triangles array.",
                          GetInstanceID());
        return;
    }
    UnshareMeshData();
    if (count != old)
    {
        ResizeVertices(count, GetVertexData().GetChannelMask() | 1u);
        // Vertices added at the end start with their other channels cleared. Positions are left
        // out of the mask because WritePositions fills them just after.
        if (old != 0 && count > old)
            m_SharedData->vertexData.ClearVertices(old, count - old, GetVertexData().GetChannelMask() & ~1u);
    }
    // Has to come before WritePositions, which needs a 12-byte position channel for its fast path.
    // A layout change after it would also discard the extremes it records.
    AddChannel(kShaderChannelVertex, VertexFormatAndDimension{kVertexFormatFloat, 3});
    WritePositions(positions);
    m_DirtyFlags |= kVertexDataDirty;
    m_CollisionMesh.SetDirtyIfCooked();
    FreeCachedSkin();
    SendToUsers(EngineMessages::OnDidModifyMesh);
    if (count != old)
        RecalculateBounds();
}

// Replaces one submesh's indices and rebuilds the buffer around them. The checks come before the
// first change to the indices, so a call that returns false leaves them as they were. Indices are
// given without the base vertex, which is added for the range check and then stored in the
// submesh.
bool Mesh::SetTriangles(uint32_t submesh, int32_t topology, const uint32_t* indices, uint32_t count,
                        bool calculateBounds, uint32_t baseVertex)
{
    UnshareMeshData();
    if (indices == nullptr && count != 0)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
        if (uint64_t(indices[i]) + baseVertex >= vertexCount)
        {
            ErrorStringObject(Format("Failed setting triangles. Some indices are referencing out of bounds vertices. "
                                     "IndexCount: %d, VertexCount: %d",
                                     int(count), int(vertexCount))
                                  .c_str(),
                              GetInstanceID());
            return false;
        }
    SharedMeshData& d = *m_SharedData;
    const uint32_t indexSize = d.GetIndexSize();
    SubMesh& sm = d.subMeshes[submesh];
    // The bytes from start to oldEnd are replaced, those before are kept and those after are
    // moved. Take 16-bit indices with 6 in submesh 0 and 3 in submesh 1: setting submesh 0 to 3
    // indices gives start 0, oldEnd 12, tail 6 and a new buffer of 12 bytes.
    const size_t start = std::min<size_t>(sm.firstByte, d.indexBuffer.size());
    const size_t oldEnd = std::min<size_t>(start + size_t(sm.indexCount) * indexSize, d.indexBuffer.size());
    dynamic_array<uint8_t> rebuilt(kMemTempAlloc);
    const size_t tail = d.indexBuffer.size() - oldEnd;
    rebuilt.resize_with_value(start + size_t(count) * indexSize + tail, 0);
    // An empty index buffer has no storage, and memcpy must not see its null pointer even for 0 bytes.
    if (start != 0)
        std::memcpy(rebuilt.data(), d.indexBuffer.data(), start);
    if (tail != 0)
        std::memcpy(rebuilt.data() + start + size_t(count) * indexSize, d.indexBuffer.data() + oldEnd, tail);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indexSize == 4)
            std::memcpy(rebuilt.data() + start + i * 4, &indices[i], 4);
        else
        {
            const uint16_t v = static_cast<uint16_t>(indices[i]);
            std::memcpy(rebuilt.data() + start + i * 2, &v, 2);
        }
    }
    d.indexBuffer.assign(rebuilt.begin(), rebuilt.end());
    sm.indexCount = count;
    sm.topology = topology;
    // Chains each later start to the end of the submesh before it; in the example above submesh 1
    // moves from byte 12 to byte 6. This keeps submeshes back to back in the buffer.
    for (size_t k = submesh + 1; k < d.subMeshes.size(); ++k)
        d.subMeshes[k].firstByte = d.subMeshes[k - 1].firstByte + indexSize * d.subMeshes[k - 1].indexCount;
    sm.baseVertex = baseVertex;
    // Reads the new indices back, so it has to follow the rebuilt buffer and the new count. The
    // bounds come after it, because SubMeshBox uses the vertex range and the order flag set here.
    RecalculateSubMeshVertexRange(submesh);
    if (calculateBounds)
        RecalculateSubMeshBounds(submesh);
    m_DirtyFlags |= kIndexDataDirty;
    m_CollisionMesh.SetDirtyIfCooked();
    FreeCachedSkin();
    SendToUsers(EngineMessages::OnDidModifyMesh);
    return true;
}

// Finds the lowest and highest index, without the base vertex, and whether the indices run in
// order. 0 1 2 2 1 3 is in order and gives first vertex 0 and count 4; 0 2 1 is not, because 2
// arrives before 1. In order thus means a range without holes, which SubMeshBox builds on.
void Mesh::RecalculateSubMeshVertexRange(uint32_t submesh)
{
    UnshareMeshData();
    SharedMeshData& d = *m_SharedData;
    SubMesh& sm = d.subMeshes[submesh];
    if (sm.indexCount == 0 || sm.firstByte >= d.indexBuffer.size())
    {
        sm.firstVertex = 0;
        sm.vertexCount = 0;
        sm.indicesInOrder = false;
        return;
    }
    const size_t first = sm.firstByte / d.GetIndexSize();
    const size_t last = std::min<size_t>(first + sm.indexCount, d.GetIndexCount());
    uint32_t lo = std::numeric_limits<uint32_t>::max(), hi = 0;
    // In order: each index is a vertex met before or the next new one, counting up from the first.
    const uint32_t start = first < last ? d.GetIndex(first) : 0;
    uint32_t next = start;
    bool inOrder = first < last;
    for (size_t i = first; i < last; ++i)
    {
        const uint32_t index = d.GetIndex(i);
        lo = std::min(lo, index);
        hi = std::max(hi, index);
        // An index below start also breaks the order: in 4 5 3 the 3 is lower than next but was
        // not met before.
        if (index == next)
            ++next;
        else if (index > next || index < start)
            inOrder = false;
    }
    sm.firstVertex = lo;
    sm.vertexCount = hi - lo + 1;
    sm.indicesInOrder = inOrder;
}

void Mesh::NotifyBoundsChanged()
{
    SendToUsers(EngineMessages::OnDidModifyMeshBounds);
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::RecalculateBounds()
{
    ComputeBounds();
    NotifyBoundsChanged();
}

void Mesh::RecalculateSubMeshBounds(uint32_t submesh)
{
    ComputeSubMeshBounds(submesh);
    NotifyBoundsChanged();
}

namespace
{
// A box that grows point by point. It starts inside out, with the low ends at plus infinity and
// the high ends at minus infinity, so the first point sets both.
struct MinMax
{
    float loX = std::numeric_limits<float>::infinity(), loY = loX, loZ = loX;
    float hiX = -std::numeric_limits<float>::infinity(), hiY = hiX, hiZ = hiX;
    // A NaN position makes the bounds NaN: min and max alone would step over it. Kept without a
    // branch, so the loops over many vertices stay straight.
    bool nan = false;
    void Add(float x, float y, float z)
    {
        nan |= (x != x) | (y != y) | (z != z);
        // A comparison with NaN is false, so the ends keep their values and only the flag
        // remembers it. Keep the operand order, because the vector loop in WritePositions has to
        // make the same choices.
        loX = x < loX ? x : loX;
        loY = y < loY ? y : loY;
        loZ = z < loZ ? z : loZ;
        hiX = hiX < x ? x : hiX;
        hiY = hiY < y ? y : hiY;
        hiZ = hiZ < z ? z : hiZ;
    }
    void Add(const Vector3f& p) { Add(p.x, p.y, p.z); }
    AABB ToAABB() const
    {
        if (nan)
        {
            const float q = std::numeric_limits<float>::quiet_NaN();
            return AABB(Vector3f(q, q, q), Vector3f(q, q, q));
        }
        // Centre and half size: a range from -1 to 3 gives centre 1 and extent 2.
        return AABB(Vector3f((loX + hiX) * 0.5f, (loY + hiY) * 0.5f, (loZ + hiZ) * 0.5f),
                    Vector3f((hiX - loX) * 0.5f, (hiY - loY) * 0.5f, (hiZ - loZ) * 0.5f));
    }
};

// Positions through one stride iterator: a mesh without them reads the origin for every vertex.
struct PositionReader
{
    // Holds a raw pointer into the vertex data, so make the reader after unsharing or resizing,
    // not before. Positions are read as three 32-bit floats.
    explicit PositionReader(const VertexData& vd) : it(vd.MakeStrideIterator(kShaderChannelVertex)) {}
    Vector3f operator[](size_t v) const
    {
        if (it.pointer == nullptr)
            return Vector3f(0, 0, 0);
        // Component by component, so the floats load straight into registers.
        const uint8_t* p = it.pointer + v * it.stride;
        float x, y, z;
        std::memcpy(&x, p, 4);
        std::memcpy(&y, p + 4, 4);
        std::memcpy(&z, p + 8, 4);
        return Vector3f(x, y, z);
    }
    void AddTo(MinMax& box, size_t v) const
    {
        const Vector3f p = (*this)[v];
        box.Add(p.x, p.y, p.z);
    }
    StrideIterator it;
};

// The vertices from first up to end, in order.
void AddPositionRange(MinMax& box, const PositionReader& positions, uint64_t first, uint64_t end)
{
    for (uint64_t v = first; v < end; ++v)
        positions.AddTo(box, size_t(v));
}

template <typename Index>
void AddIndexedPositions(MinMax& box, const PositionReader& positions, const uint8_t* indexBytes, size_t first,
                         size_t last, uint32_t baseVertex, uint32_t vertexCount)
{
    // Indices that reach beyond the last vertex are skipped. The 64-bit sum keeps index plus base
    // vertex from wrapping back into the valid range.
    for (size_t i = first; i < last; ++i)
    {
        Index index;
        std::memcpy(&index, indexBytes + i * sizeof(Index), sizeof(Index));
        const uint64_t v = uint64_t(index) + baseVertex;
        if (v < vertexCount)
            positions.AddTo(box, size_t(v));
    }
}

// The submesh's indexed positions. Indices met in order reach the same vertices in the same order as
// a walk over their range, which `whole` (all vertices in order, when known) already is.
MinMax SubMeshBox(const SharedMeshData& d, const SubMesh& sm, const MinMax* whole)
{
    MinMax box;
    const uint32_t vertexCount = d.vertexData.GetVertexCount();
    if (sm.firstByte >= d.indexBuffer.size() || d.vertexData.GetData() == nullptr)
        return box;
    const PositionReader positions(d.vertexData);
    if (sm.indicesInOrder)
    {
        // The base vertex is added here because firstVertex is stored without it. The known box
        // may stand in only if the range covers the whole mesh, from 0 to the vertex count; a
        // shorter range is walked.
        const uint64_t first = uint64_t(sm.firstVertex) + sm.baseVertex;
        const uint64_t end = std::min<uint64_t>(first + sm.vertexCount, vertexCount);
        if (whole != nullptr && first == 0 && end == vertexCount)
            return *whole;
        AddPositionRange(box, positions, first, end);
        return box;
    }
    const size_t first = sm.firstByte / d.GetIndexSize();
    const size_t last = std::min<size_t>(first + sm.indexCount, d.GetIndexCount());
    const uint8_t* indexBytes = d.indexBuffer.data();
    if (d.indexFormat == kIndexFormat32)
        AddIndexedPositions<uint32_t>(box, positions, indexBytes, first, last, sm.baseVertex, vertexCount);
    else
        AddIndexedPositions<uint16_t>(box, positions, indexBytes, first, last, sm.baseVertex, vertexCount);
    return box;
}
} // namespace

// Copies the positions and gathers their extremes in the same pass, so that ComputeBounds need not
// read them again. The array must hold one entry per vertex of the mesh. The known flag is cleared
// at the start and set last, and it stays false on the way through WriteChannel.
void Mesh::WritePositions(const Vector3f* positions)
{
    UnshareMeshData();
    m_PositionExtremes.known = false;
    const StrideIterator it = m_SharedData->vertexData.MakeStrideIterator(kShaderChannelVertex);
    if (it.pointer == nullptr || GetChannelSize(GetVertexData().GetChannel(kShaderChannelVertex)) != 12)
    {
        WriteChannel(kShaderChannelVertex, positions, sizeof(Vector3f));
        return;
    }
    const uint32_t count = GetVertexCount();
    const uint8_t* src = reinterpret_cast<const uint8_t*>(positions);
    MinMax box;
#if defined(__SSE2__)
    // Lane by lane, minps(v, lo) is `v < lo ? v : lo` and maxps(v, hi) is `hi < v ? v : hi`: the
    // scalar box's own choices, NaN and signed zeros included, in the same order.
    __m128 lo = _mm_set1_ps(box.loX), hi = _mm_set1_ps(box.hiX), nan = _mm_setzero_ps();
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* p = src + size_t(v) * 12;
        // Positions are 4-byte aligned only: the 64-bit load of x and y must not assume more.
        const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        // _mm_load_ss clears its upper lanes, so lane 3 is 0 for each vertex and cannot raise the
        // NaN mask. Loading z alone also keeps the last vertex from reading 4 bytes past the
        // array.
        const __m128 p3 = _mm_movelh_ps(xy, _mm_load_ss(reinterpret_cast<const float*>(p + 8)));
        lo = _mm_min_ps(p3, lo);
        hi = _mm_max_ps(p3, hi);
        nan = _mm_or_ps(nan, _mm_cmpunord_ps(p3, p3));
        std::memcpy(it.pointer + size_t(v) * it.stride, p, 12);
    }
    float l[4], h[4];
    _mm_storeu_ps(l, lo);
    _mm_storeu_ps(h, hi);
    box.loX = l[0], box.loY = l[1], box.loZ = l[2];
    box.hiX = h[0], box.hiY = h[1], box.hiZ = h[2];
    box.nan = _mm_movemask_ps(nan) != 0;
#else
    for (uint32_t v = 0; v < count; ++v)
    {
        float x, y, z;
        std::memcpy(&x, src + size_t(v) * 12, 4);
        std::memcpy(&y, src + size_t(v) * 12 + 4, 4);
        std::memcpy(&z, src + size_t(v) * 12 + 8, 4);
        box.Add(x, y, z);
        std::memcpy(it.pointer + size_t(v) * it.stride, src + size_t(v) * 12, 12);
    }
#endif
    m_PositionExtremes.min = Vector3f(box.loX, box.loY, box.loZ);
    m_PositionExtremes.max = Vector3f(box.hiX, box.hiY, box.hiZ);
    m_PositionExtremes.nan = box.nan;
    m_PositionExtremes.known = true;
}

// Computes the mesh box and each submesh box without sending a message, which RecalculateBounds
// adds. Unsharing comes first, because the boxes are written into the block and the reader keeps a
// pointer into it.
void Mesh::ComputeBounds()
{
    UnshareMeshData();
    const VertexData& vd = GetVertexData();
    const uint32_t count = vd.GetVertexCount();
    MinMax box;
    const bool hasPositions = vd.GetData() != nullptr && vd.HasChannel(kShaderChannelVertex);
    const PositionReader positions(vd);
    if (hasPositions)
    {
        if (m_PositionExtremes.known)
        {
            const PositionExtremes& e = m_PositionExtremes;
            box.loX = e.min.x, box.loY = e.min.y, box.loZ = e.min.z;
            box.hiX = e.max.x, box.hiY = e.max.y, box.hiZ = e.max.z;
            box.nan = e.nan;
        }
        else
            AddPositionRange(box, positions, 0, count);
    }
    // Saved before blend shapes widen the box, because submesh boxes cover the base positions
    // only.
    const MinMax whole = box;
    if (hasPositions)
        for (const BlendShapeVertex& b : m_Shapes.vertices)
            if (b.index < count)
            {
                // A shape vertex counts at its full offset: a base x of 2 with a delta of 3
                // stretches the box to 5.
                const Vector3f p = positions[b.index];
                box.Add(Vector3f(p.x + b.vertex.x, p.y + b.vertex.y, p.z + b.vertex.z));
            }
    // With no vertices the box is still inside out, so a zero box is stored in its place.
    // Submeshes without indices get the same.
    m_LocalAABB = count != 0 ? box.ToAABB() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    SharedMeshData& d = *m_SharedData;
    for (SubMesh& sm : d.subMeshes)
        sm.localAABB = sm.indexCount == 0 ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
                                          : SubMeshBox(d, sm, hasPositions ? &whole : nullptr).ToAABB();
}

void Mesh::ComputeSubMeshBounds(uint32_t submesh)
{
    SharedMeshData& d = *m_SharedData;
    SubMesh& sm = d.subMeshes[submesh];
    sm.localAABB = sm.indexCount == 0 ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) : SubMeshBox(d, sm, nullptr).ToAABB();
}

// Sends only the parts marked dirty. Without a device it returns with the flags still set, so a
// later call can still upload the data.
void Mesh::UploadMeshData()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    const Vector3f& c = m_LocalAABB.center;
    // One sum tests all three axes, as a single infinity or NaN makes it non-finite. A huge but
    // finite centre fails as well, since 1e20 squared is beyond the float range. Such a mesh is
    // reported and emptied, keeping its vertex layout.
    const float s = c.x * c.x + c.y * c.y + c.z * c.z;
    if (!std::isfinite(s))
    {
        const Vector3f& e = m_LocalAABB.extent;
        ErrorStringObject(Format("Mesh '%s': abnormal mesh bounds - most likely it has some invalid vertices "
                                 "(+/-inifinity or NANs) due to errors exporting.\nMesh bounds min=(%.2f, %.2f, %.2f), "
                                 "max=(%.2f, %.2f, %.2f). Please make sure the mesh is exported without any errors.",
                                 GetName(), c.x - e.x, c.y - e.y, c.z - e.z, c.x + e.x, c.y + e.y, c.z + e.z)
                              .c_str(),
                          GetInstanceID());
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        Clear(true);
        return;
    }
    if (device == nullptr)
        return;
    dynamic_array<uint8_t> upload(kMemTempAlloc);
    bool triangulated = false;
    if ((m_DirtyFlags & kIndexDataDirty) != 0 && !m_SharedData->indexBuffer.empty())
    {
        // Only quads and strips need extra triangle lists. For other topologies the stored indices
        // are uploaded directly and the temporary copy is avoided.
        bool needs = false;
        for (const SubMesh& sm : m_SharedData->subMeshes)
            needs = needs || sm.topology == kPrimitiveQuads || sm.topology == kPrimitiveTriangleStrip;
        if (needs)
        {
            UnshareMeshData();
            upload.assign(m_SharedData->indexBuffer.begin(), m_SharedData->indexBuffer.end());
            if (m_SharedData->indexFormat == kIndexFormat32)
                TriangulateInto<uint32_t>(*m_SharedData, upload, m_SharedData->subMeshes);
            else
                TriangulateInto<uint16_t>(*m_SharedData, upload, m_SharedData->subMeshes);
            triangulated = true;
        }
    }
    // Taken after the triangulation, which may have moved the mesh to a block of its own. The
    // reference keeps the block in place while its bytes are read and is given back below.
    SharedMeshData* held = AcquireSharedMeshData();
    MakeMeshBuffersPrivate();
    const VertexData& vd = held->vertexData;
    const uint32_t usage = (m_DirtyFlags & kDynamic) != 0 ? kGfxBufferUsageDynamic : kGfxBufferUsageStatic;
    if ((m_DirtyFlags & kVertexDataDirty) != 0)
    {
        for (int s = 0; s < int(kMaxVertexStreams); ++s)
        {
            const StreamInfo& stream = vd.GetStream(s);
            // A stream with nothing to send gives up its device buffer, so that one from an
            // earlier layout is not drawn from.
            if (stream.channelMask == 0 || vd.GetVertexCount() == 0 || vd.GetData() == nullptr)
            {
                m_MeshBuffers->ReleaseVertexBuffer(*device, s);
                continue;
            }
            GfxBufferDesc desc;
            desc.size = vd.GetVertexCount() * stream.stride;
            desc.stride = stream.stride;
            desc.target = kGfxBufferTargetVertex;
            desc.usage = usage;
            // Asked before the upload, which may replace the buffer. Only a new buffer needs its
            // name set.
            const bool fresh = m_MeshBuffers->vertexStreams[s].buffer == nullptr ||
                               !IsBufferUpdatableInPlace(*m_MeshBuffers->vertexStreams[s].buffer, desc);
            m_MeshBuffers->UploadVertexBuffer(*device, s, desc, vd.GetData() + stream.offset);
            if (fresh && m_MeshBuffers->vertexStreams[s].buffer != nullptr)
                device->SetBufferName(m_MeshBuffers->vertexStreams[s].buffer, GetName());
        }
        // Drawing depends on this: FillMeshBuffers returns false as long as the buffer set has no
        // vertex format.
        m_MeshBuffers->vertexFormat = GetMeshVertexFormatManager().GetFormatForUpdate(ChannelsOf(vd));
    }
    if ((m_DirtyFlags & kIndexDataDirty) != 0)
    {
        // The triangulated version begins with the original indices, so firstByte of each submesh
        // is valid in either buffer.
        const dynamic_array<uint8_t>& bytes = triangulated ? upload : held->indexBuffer;
        if (!bytes.empty())
        {
            GfxBufferDesc desc;
            desc.size = static_cast<uint32_t>(bytes.size());
            desc.stride = held->GetIndexSize();
            desc.target = kGfxBufferTargetIndex;
            desc.usage = usage;
            const bool fresh = m_MeshBuffers->indexBuffer == nullptr ||
                               !IsBufferUpdatableInPlace(*m_MeshBuffers->indexBuffer, desc);
            m_MeshBuffers->UploadIndexBuffer(*device, desc, bytes.data());
            if (fresh && m_MeshBuffers->indexBuffer != nullptr)
                device->SetBufferName(m_MeshBuffers->indexBuffer, GetName());
        }
        else
            m_MeshBuffers->ReleaseIndexBuffer(*device);
    }
    ReleaseShared(held);
    m_DirtyFlags &= static_cast<uint8_t>(~(kVertexDataDirty | kIndexDataDirty));
    ReleaseDerivedBuffers();
}

// A mesh that gave up its CPU vertices is left alone, since an upload without vertex data would
// release its vertex buffers.
void Mesh::UploadIfStale()
{
    if ((m_IsReadable || m_KeepVertices) && (m_DirtyFlags & (kVertexDataDirty | kIndexDataDirty)) != 0)
        UploadMeshData();
}

void Mesh::ReleaseSharedBlock(ThreadSharedObject* block)
{
    ReleaseShared(block);
}

// Both meshes are brought up to date before their blocks and buffer sets are read, as an upload
// can replace either.
bool Mesh::GetMeshBuffers(MeshBuffersForDraw& out, uint32_t wantedChannels, Mesh* additionalStreams, uint32_t flags)
{
    UploadIfStale();
    if (additionalStreams != nullptr)
        additionalStreams->UploadIfStale();
    return FillMeshBuffers(out, *m_SharedData, additionalStreams ? additionalStreams->m_SharedData : nullptr,
                           *m_MeshBuffers, additionalStreams ? additionalStreams->m_MeshBuffers : nullptr,
                           wantedChannels, nullptr, flags);
}

// Works only from its arguments, so it can also serve holders of the acquired blocks. With flags 0
// the output is reset first, otherwise streams are added to what it already holds. Bit 0 of flags
// leaves out the default stream and the vertex declaration. It returns false, with an empty
// output, without a device, vertex format or vertices.
bool Mesh::FillMeshBuffers(MeshBuffersForDraw& out, const SharedMeshData& shared,
                           const SharedMeshData* additionalShared, const MeshBuffers& buffers,
                           const MeshBuffers* additionalBuffers, uint32_t wantedChannels,
                           GfxBuffer* extraBuffer, uint32_t flags)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    MeshVertexFormat* format = buffers.vertexFormat;
    const uint32_t vertexCount = shared.vertexData.GetVertexCount();
    if (device == nullptr || format == nullptr || vertexCount == 0)
    {
        out = MeshBuffersForDraw();
        return false;
    }
    if (flags == 0)
    {
        out = MeshBuffersForDraw();
        out.indexBuffer = buffers.indexBuffer;
    }
    // Stops at the first stream without a buffer and at four streams in total, counting those
    // already in the output.
    for (int s = 0; s < 4 && buffers.vertexStreams[s].buffer != nullptr && out.streamCount < 4; ++s)
        out.streams[out.streamCount++] = buffers.vertexStreams[s];

    uint32_t present = format->GetChannelMask();
    const MeshVertexFormat* additionalFormat = nullptr;
    if (additionalBuffers != nullptr && additionalShared != nullptr && additionalBuffers->vertexFormat != nullptr)
    {
        // Cuts the count back to the streams that the wanted channels need, so the additional ones
        // follow directly: with two needed, they take slots 2 and 3. With all four needed there is
        // no room and they are left out.
        out.streamCount = format->GetStreamCountForChannels(wantedChannels);
        if (out.streamCount <= 3)
        {
            const uint32_t before = out.streamCount;
            for (int s = 0; s < 4 && additionalBuffers->vertexStreams[s].buffer != nullptr && out.streamCount < 4; ++s)
                out.streams[out.streamCount++] = additionalBuffers->vertexStreams[s];
            if (out.streamCount > before)
            {
                additionalFormat = additionalBuffers->vertexFormat;
                present |= additionalFormat->GetChannelMask();
            }
        }
    }
    if (extraBuffer != nullptr)
    {
        const MeshVertexFormat* extraFormat = GetExtraVertexStreamFormat();
        const uint32_t count = format->GetStreamCountForChannels(wantedChannels);
        if (extraFormat != nullptr && count <= 3)
        {
            // The extra buffer goes into the slot right behind the mesh's own streams. It supplies
            // the fifth texture coordinate set, so that channel is marked as present and as
            // wanted.
            out.streamCount = count;
            out.streams[out.streamCount].buffer = extraBuffer;
            out.streams[out.streamCount].stride = out.streams[0].stride;
            ++out.streamCount;
            additionalFormat = extraFormat;
            present |= 1u << (kShaderChannelTexCoord0 + 4);
            wantedChannels |= 1u << (kShaderChannelTexCoord0 + 4);
        }
    }
    if ((flags & 1u) == 0)
    {
        // Tested only now, because the additional and extra streams above may have supplied
        // channels that the mesh itself lacks.
        if (MeshVertexFormat::NeedsDefaultStream(wantedChannels, present) && out.streamCount < 4)
        {
            out.streams[out.streamCount].buffer = device->GetDefaultVertexBuffer(0, vertexCount);
            out.streams[out.streamCount].stride = 16;
            ++out.streamCount;
        }
        out.declaration = format->GetVertexDeclaration(*device, wantedChannels, additionalFormat);
    }
    return out.indexBuffer != nullptr || out.streamCount != 0;
}

// Both data flags are set afterwards, so the next upload fills the buffers again. The null test
// covers a mesh that has already been cleaned up.
void Mesh::UnloadFromGfxDevice()
{
    if (m_MeshBuffers == nullptr)
        return;
    MakeMeshBuffersPrivate();
    if (GfxDevice* device = GetUncheckedGfxDevice())
        m_MeshBuffers->ReleaseAll(*device);
    m_DirtyFlags |= kVertexDataDirty | kIndexDataDirty;
}

MeshDrawRange Mesh::GetSubMeshDrawRange(uint32_t submesh, bool stagesActive) const
{
    return GetSubMeshDrawRange(*m_SharedData, submesh, stagesActive);
}

// A submesh number beyond the end is limited to the last one: 5 on a mesh with 3 submeshes gives
// submesh 2. Quads without active stages and strips with them use the triangle list that
// UploadMeshData appended; the other cases draw the original indices.
MeshDrawRange Mesh::GetSubMeshDrawRange(const SharedMeshData& data, uint32_t submesh, bool stagesActive)
{
    const uint32_t count = static_cast<uint32_t>(data.subMeshes.size());
    const SubMesh& sm = data.subMeshes[std::min<uint32_t>(submesh, count - 1)];
    MeshDrawRange range{sm.topology, sm.firstByte, sm.indexCount, sm.baseVertex, sm.firstVertex, sm.vertexCount};
    if ((sm.topology == kPrimitiveQuads && !stagesActive) || (sm.topology == kPrimitiveTriangleStrip && stagesActive))
    {
        range.topology = kPrimitiveTriangles;
        range.firstByte = sm.triangulatedFirstByte;
        range.indexCount = sm.triangulatedIndexCount;
    }
    return range;
}

// Streamed vertex data is completed elsewhere; these are the mesh's two entry points.
void Mesh::AwakeFromLoadThreaded()
{
    // A collision mesh is cooked here only if the data came with the mesh. A streamed mesh starts
    // its read here, and AwakeFromLoad later completes it through LoadAsyncData.
    NamedObject::AwakeFromLoadThreaded();
    if (!m_StreamData.path.empty())
        StartStreamedLoad();
    else
        m_CollisionMesh.CookRequested(*this);
}
