/*
 * Reads and writes a mesh's stored fields, in one template for the ordinary transfers and a
 * separate path for data that needs conversion. The ordinary path visits the fields in a fixed
 * order, which is the stored order. Data shared between meshes is unshared before a read fills it,
 * and submeshes, bind poses and bounds pass through local stored forms. The geometry is either raw
 * index and vertex data or a CompressedMesh. Both read paths end by marking the vertex and index
 * data dirty and checking that the stored vertices have their bytes.
 */
#include <type_traits>
#include <vector>
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SubMeshTransfer.h"
#include "Runtime/Graphics/Mesh/VertexDataTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
// Meshes store their bounds' vectors plainly.
using StoredAABB = StoredMeshAABB<kNoTransferMetaFlags>;
using StoredMeshSubMesh = StoredSubMesh<kNoTransferMetaFlags>;
} // namespace

template <class TransferFunction> void Mesh::TransferFields(TransferFunction& transfer)
{
    constexpr bool kReading = std::is_same<TransferFunction, BinaryStreamReadTransfer>::value ||
                              std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    constexpr bool kWriting = std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value;
    NamedObject::TransferFields(transfer);
    transfer.SetVersion(9);
    // Everything but a write may change the positions, so the cached extremes are forgotten.
    if constexpr (!kWriting)
        m_PositionExtremes.known = false;
    // The converting read leaves here, so below this point kReading stands for the plain binary
    // read alone.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        ConvertingReadFields(transfer);
        return;
    }
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        // No object references: only the vertex data is visited.
        transfer.Transfer(m_SharedData->vertexData, "m_VertexData");
        return;
    }
    if constexpr (kReading)
        UnshareMeshData();
    // The reference is taken after UnshareMeshData, which can give the mesh another
    // SharedMeshData; taken earlier it could name the data that other meshes still use.
    SharedMeshData& shared = *m_SharedData;

    std::vector<StoredMeshSubMesh> subMeshes;
    if constexpr (!kReading)
    {
        subMeshes = ToStoredSubMeshes<kNoTransferMetaFlags>(shared.subMeshes);
        // Type tree generation gets one default submesh even for an empty mesh, so there is an
        // element whose fields can be described. For the other transfers an empty list stays
        // empty.
        if (subMeshes.empty())
            subMeshes.resize(std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value ? 1 : 0);
    }
    transfer.Transfer(subMeshes, "m_SubMeshes");
    transfer.Align();
    // The local list is copied back only on a read; on a write it was filled from the mesh above
    // and is simply dropped.
    if constexpr (kReading)
    {
        AssignStoredSubMeshes(subMeshes, shared.subMeshes);
    }
    transfer.Transfer(m_Shapes, "m_Shapes");

    std::vector<StoredBindPose> bindPoses;
    if constexpr (!kReading)
        bindPoses = ToStoredBindPoses(shared.bindPoses);
    transfer.Transfer(bindPoses, "m_BindPose");
    transfer.Align();
    if constexpr (kReading)
    {
        AssignStoredBindPoses(bindPoses, shared.bindPoses);
    }
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Align();
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(m_KeepIndices, "m_KeepIndices");
    transfer.Align();

    const bool inMemoryCopy = (transfer.GetFlags() & kTransferSkipsObjectLinks) != 0;
    // m_MeshCompression was transferred just above, so a read already knows which branch the data
    // was written with. An in-memory copy takes the raw branch whatever the setting, which spares
    // it the packing and its loss of precision.
    const bool compressed = m_MeshCompression != 0 && !inMemoryCopy;
    transfer.Transfer(shared.indexFormat, "m_IndexFormat");
    StoredVertexClaim vertexClaim;
    if (!compressed)
    {
        transfer.Transfer(shared.indexBuffer, "m_IndexBuffer");
        transfer.Align();
        if constexpr (kReading)
        {
            // The claim records what the stored layout says about its vertices. It is kept until
            // the end because CheckStoredVertices also needs m_StreamData, which is transferred
            // later.
            VertexDataReading reading{shared.vertexData, {}};
            transfer.Transfer(reading, "m_VertexData");
            vertexClaim = reading.claim;
        }
        else
            transfer.Transfer(shared.vertexData, "m_VertexData");
        transfer.Align();
        // An empty CompressedMesh is still transferred, so both branches visit m_IndexBuffer,
        // m_VertexData and m_CompressedMesh in the same order. Leaving one out would shift every
        // later field for a reader that goes by position.
        CompressedMesh unused;
        transfer.Transfer(unused, "m_CompressedMesh");
        transfer.Align();
    }
    else
    {
        // In the compressed form the raw fields are present but empty, and the geometry travels in
        // packed alone. A write fills packed from this mesh before the transfer; a read unpacks it
        // into this mesh after the transfer.
        dynamic_array<uint8_t> emptyIndices(kMemTempAlloc);
        VertexData emptyVertices;
        transfer.Transfer(emptyIndices, "m_IndexBuffer");
        transfer.Align();
        transfer.Transfer(emptyVertices, "m_VertexData");
        transfer.Align();
        CompressedMesh packed;
        if constexpr (kWriting)
            packed.Compress(*this, m_MeshCompression);
        transfer.Transfer(packed, "m_CompressedMesh");
        transfer.Align();
        if constexpr (kReading)
            packed.Decompress(*this);
    }
    // The stored form starts from the current bounds, so a write stores them, and only a read
    // copies the result back.
    StoredAABB bounds = StoredAABB::From(m_LocalAABB);
    transfer.Transfer(bounds, "m_LocalAABB");
    if constexpr (kReading)
        m_LocalAABB = bounds.ToAABB();
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
    // Baked collision meshes become kit meshes through the physics module; they are written empty.
    dynamic_array<uint8_t> convex(kMemTempAlloc), triangles(kMemTempAlloc);
    transfer.Transfer(convex, "m_BakedConvexCollisionMesh");
    transfer.Align();
    transfer.Transfer(triangles, "m_BakedTriangleCollisionMesh");
    transfer.Align();
    if constexpr (kReading)
        if (const CollisionMeshHooks* hooks = GetCollisionMeshHooks())
        {
            // Existing collision meshes are cleaned up before the pointers are set again. An empty
            // array creates nothing, and without hooks the bytes are read past and the current
            // collision meshes stay as they are.
            m_CollisionMesh.Cleanup();
            if (!convex.empty())
                m_CollisionMesh.convexMesh = hooks->createFromCookedData(convex.data(), convex.size(), true);
            if (!triangles.empty())
                m_CollisionMesh.triangleMesh = hooks->createFromCookedData(triangles.data(), triangles.size(), false);
        }
    transfer.Transfer(m_MeshMetrics[0], "m_MeshMetrics[0]");
    transfer.Transfer(m_MeshMetrics[1], "m_MeshMetrics[1]");
    transfer.Align();
    transfer.TransferStreamingInfo("m_StreamData", m_StreamData);
    if constexpr (kReading)
    {
        // Both flags are raised because the vertices and indices just read differ from what any
        // existing device buffers hold.
        m_DirtyFlags |= kVertexDataDirty | kIndexDataDirty;
        // A copy made in memory may be of a mesh that gave its vertex bytes back after upload.
        if (!inMemoryCopy)
            CheckStoredVertices(vertexClaim);
    }
}

namespace
{
// Wraps a packed 32-bit color under the stored type name ColorRGBA, so the old m_Colors array can
// be read as elements with one rgba field. Its four bytes are copied unchanged into the color
// channel.
struct StoredColor
{
    uint32_t rgba = 0;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.Transfer(rgba, "rgba"); }
};
} // namespace

// Stored data of any older version or the other byte order: every field looked up by name, absent ones
// keep their values.
void Mesh::ConvertingReadFields(ConvertingReadTransfer& transfer)
{
    UnshareMeshData();
    SharedMeshData& shared = *m_SharedData;
    // Each flag is true for the named version and every older one: version 4 data sets all three,
    // version 7 data sets version8 and version10 but not version5.
    const bool version8 = transfer.IsVersionAtMost(8);
    const bool version5 = transfer.IsVersionAtMost(5);
    const bool version10 = transfer.IsVersionAtMost(10);

    std::vector<StoredMeshSubMesh> subMeshes;
    transfer.Transfer(subMeshes, "m_SubMeshes");
    // A missing field leaves the local list empty, so assigning it without this test would wipe
    // the mesh's submeshes instead of keeping them. The bind poses below follow the same rule.
    if (transfer.DidReadLastField())
    {
        AssignStoredSubMeshes(subMeshes, shared.subMeshes);
    }
    transfer.Transfer(m_Shapes, "m_Shapes");
    std::vector<StoredBindPose> bindPoses;
    transfer.Transfer(bindPoses, "m_BindPose");
    if (transfer.DidReadLastField())
    {
        AssignStoredBindPoses(bindPoses, shared.bindPoses);
    }
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(m_KeepIndices, "m_KeepIndices");
    transfer.Transfer(shared.indexFormat, "m_IndexFormat");
    const bool compressed = m_MeshCompression != 0 && (transfer.GetFlags() & kTransferSkipsObjectLinks) == 0;
    dynamic_array<uint8_t> indices(kMemTempAlloc);
    transfer.Transfer(indices, "m_IndexBuffer");
    // The answer is saved at once, because DidReadLastField speaks of the latest transfer and
    // m_Skin may be read before it is used.
    const bool readIndices = transfer.DidReadLastField();
    std::vector<StoredBoneWeights4> skin;
    if (version8)
        transfer.Transfer(skin, "m_Skin");
    if (!compressed && readIndices)
    {
        shared.indexBuffer.assign(indices.begin(), indices.end());
        // Only the raw bytes are in the stored order; decoded or per-field data is already native.
        if (transfer.ConvertEndianess())
            SwapIndexBytes();
    }
    StoredVertexClaim vertexClaim;
    if (version5)
    {
        // The per-channel arrays before the vertex data existed.
        std::vector<Vector3f> vertices, normals;
        std::vector<Vector2f> uv, uv1;
        std::vector<Vector4f> tangents;
        std::vector<StoredColor> colors;
        transfer.Transfer(vertices, "m_Vertices");
        transfer.Transfer(uv, "m_UV");
        transfer.Transfer(uv1, "m_UV1");
        transfer.Transfer(tangents, "m_Tangents");
        transfer.Transfer(normals, "m_Normals");
        transfer.Transfer(colors, "m_Colors");
        const uint32_t count = static_cast<uint32_t>(vertices.size());
        // A channel is created only if its array has elements. A mesh stored with positions and
        // the first texture coordinates alone gets two bits, and so two channels.
        uint32_t mask = 0;
        if (!vertices.empty())
            mask |= 1u << kShaderChannelVertex;
        if (!normals.empty())
            mask |= 1u << kShaderChannelNormal;
        if (!tangents.empty())
            mask |= 1u << kShaderChannelTangent;
        if (!uv.empty())
            mask |= 1u << kShaderChannelTexCoord0;
        if (!uv1.empty())
            mask |= 1u << (kShaderChannelTexCoord0 + 1);
        if (!colors.empty())
            mask |= 1u << kShaderChannelColor;
        // The swap moves the old vertex data into a local that frees it at the end of this block,
        // so ResizeVertices starts from an empty layout and no old channel survives.
        VertexData fresh;
        shared.vertexData.Swap(fresh);
        ResizeVertices(count, mask);
        const auto copy = [&](int channel, const void* data, size_t size, size_t elementSize) {
            const StrideIterator it = m_SharedData->vertexData.MakeStrideIterator(channel);
            // The vertex count comes from the positions, and another array may be shorter or
            // longer. With 100 positions and 80 normals only 80 normals are copied; with 120, the
            // last 20 are left out. A channel missing from the layout has a null pointer and is
            // skipped.
            const size_t n = std::min<size_t>(count, size);
            for (size_t v = 0; it.pointer != nullptr && v < n; ++v)
                std::memcpy(it.pointer + v * it.stride, static_cast<const uint8_t*>(data) + v * elementSize,
                            elementSize);
        };
        // The last argument is the element size in bytes: 12 for three floats, 16 for four, 8 for
        // two and 4 for a packed color. Elements are copied whole, so the channel must hold the
        // same format.
        copy(kShaderChannelVertex, vertices.data(), vertices.size(), 12);
        copy(kShaderChannelNormal, normals.data(), normals.size(), 12);
        copy(kShaderChannelTangent, tangents.data(), tangents.size(), 16);
        copy(kShaderChannelTexCoord0, uv.data(), uv.size(), 8);
        copy(kShaderChannelTexCoord0 + 1, uv1.data(), uv1.size(), 8);
        copy(kShaderChannelColor, colors.data(), colors.size(), 4);
    }
    else if (!compressed)
    {
        VertexDataReading reading{shared.vertexData, {}};
        transfer.Transfer(reading, "m_VertexData");
        vertexClaim = reading.claim;
    }
    else
    {
        // The raw vertex data is read into a local and dropped, since the vertices of a compressed
        // mesh come from m_CompressedMesh below.
        VertexData unused;
        transfer.Transfer(unused, "m_VertexData");
    }
    if (compressed)
    {
        if (version10 && shared.indexFormat >= 2)
            shared.indexFormat = kIndexFormat16;
        CompressedMesh packed;
        transfer.Transfer(packed, "m_CompressedMesh");
        if (transfer.DidReadLastField())
            packed.Decompress(*this);
    }
    if (version8)
    {
        // This waits until the vertices are in place, raw or decompressed, because the old format
        // kept one skin entry per vertex outside the vertex data. A count that differs is reported
        // and the weights are dropped, while the rest of the mesh is kept.
        if (!skin.empty() && skin.size() == GetVertexCount())
        {
            std::vector<BoneWeights4> weights(skin.size());
            for (size_t i = 0; i < skin.size(); ++i)
                weights[i] = skin[i].w;
            SetBoneWeights(weights.data(), static_cast<uint32_t>(weights.size()));
        }
        else if (!skin.empty())
            ErrorStringObject("Serialized bone weights have unexpected size", GetInstanceID());
    }
    // Starting from the current bounds means that a missing m_LocalAABB leaves them unchanged.
    StoredAABB bounds = StoredAABB::From(m_LocalAABB);
    transfer.Transfer(bounds, "m_LocalAABB");
    m_LocalAABB = bounds.ToAABB();
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
    transfer.Transfer(m_MeshMetrics[0], "m_MeshMetrics[0]");
    transfer.Transfer(m_MeshMetrics[1], "m_MeshMetrics[1]");
    transfer.TransferStreamingInfo("m_StreamData", m_StreamData);
    m_DirtyFlags |= kVertexDataDirty | kIndexDataDirty;
    if ((transfer.GetFlags() & kTransferSkipsObjectLinks) == 0)
        CheckStoredVertices(vertexClaim);
}

// Compares what the stored layout claims with the bytes that were read or can be streamed, and
// empties the mesh when the claim is not met. It must run after m_StreamData has been read. The
// mesh stays a valid but empty object, and the failure is reported with its name.
void Mesh::CheckStoredVertices(const StoredVertexClaim& claim)
{
    // A layout stored without bytes is one whose bytes are streamed from the resource file.
    const uint64_t streamed = m_StreamData.path.empty() ? 0 : m_StreamData.size;
    if (claim.IsHeld(streamed))
        return;
    ErrorStringObject(Format("Mesh '%s': %s", GetName(), DescribeUnheldVertexClaim(claim, streamed).c_str()).c_str(),
                      GetInstanceID());
    // Indices, submeshes and bind poses belong to the vertices that are not there: none of it is kept.
    Clear(false);
    m_SharedData->vertexData.Clear();
    m_SharedData->bindPoses.clear_dealloc();
    m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The streaming info goes too, so the emptied mesh no longer refers to a range in a resource
    // file.
    m_StreamData = StreamingInfo();
}

IMPLEMENT_OBJECT_TRANSFER(Mesh)
