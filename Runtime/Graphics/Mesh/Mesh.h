#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"

class EngineMessage;
class GfxDevice;

// Four weights then four bone indices per vertex.
struct BoneWeights4
{
    float weight[4];
    int32_t boneIndex[4];
};

class VertexDeclaration;

// What a draw binds: the buffers of the mesh, the default stream when the shader wants channels the
// mesh lacks, and the declaration that ties them to the shader inputs.
struct MeshBuffersForDraw
{
    GfxBuffer* indexBuffer = nullptr;
    uint32_t streamCount = 0;
    MeshBuffers::Stream streams[4];
    VertexDeclaration* declaration = nullptr;
};

struct MeshDrawRange
{
    int32_t topology;
    uint32_t firstByte;
    uint32_t indexCount;
    uint32_t baseVertex;
    uint32_t firstVertex;
    uint32_t vertexCount;
};

// The kit meshes 3D physics made for a mesh, opaque here: the physics module installs the hooks
// that make them from baked bytes and release them (none installed: baked bytes are dropped).
struct CollisionMeshHooks
{
    void* (*createFromCookedData)(const uint8_t* bytes, size_t size, bool convex);
    void (*release)(void* kitMesh, bool convex);
    // A kit mesh cooked from the mesh's positions and triangles; null when cooking fails.
    void* (*cook)(const class Mesh& mesh, bool convex);
};
void SetCollisionMeshHooks(const CollisionMeshHooks* hooks);
const CollisionMeshHooks* GetCollisionMeshHooks();

struct CollisionMeshData
{
    void* unused[2] = {nullptr, nullptr};
    void* convexMesh = nullptr;
    void* triangleMesh = nullptr;
    bool dirty = false;

    CollisionMeshData() = default;
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;
    ~CollisionMeshData() { Cleanup(); }
    void Cleanup();
    void SetDirtyIfCooked() { dirty = dirty || convexMesh != nullptr || triangleMesh != nullptr; }
    // Cooks what the mesh's usage flags ask for and is still missing: 0x10 a triangle mesh, 0x8 a
    // convex one. Nothing without the physics module's hooks.
    void CookRequested(const class Mesh& mesh);
};

// Geometry asset: copy-on-write shared geometry, lazily uploaded device buffers, and messages to the
// objects that use it on every change.
class Mesh : public NamedObject
{
public:
    enum DirtyFlags : uint8_t
    {
        kVertexDataDirty = 1,
        kIndexDataDirty = 2,
        kDynamic = 4,
        kUsageHint = 8,
    };

    Mesh(MemLabelId label, ObjectCreationMode mode);
    ~Mesh() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    // Stored form, version 9: plain, or packed when the compression level is not 0.
    DECLARE_OBJECT_TRANSFER()

    // --- shared data ---
    void UnshareMeshData();
    SharedMeshData* AcquireSharedMeshData();
    const SharedMeshData& GetSharedMeshData() const { return *m_SharedData; }
    const MeshBuffers& GetMeshBuffers() const { return *m_MeshBuffers; }
    MeshBuffers* AcquireMeshBuffers();
    const VertexData& GetVertexData() const { return m_SharedData->vertexData; }
    uint32_t GetVertexCount() const { return m_SharedData->vertexData.GetVertexCount(); }
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SharedData->subMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t i) const { return m_SharedData->subMeshes[i]; }
    int32_t GetIndexFormat() const { return m_SharedData->indexFormat; }
    void SetIndexFormat(int32_t format);
    const uint8_t* GetSubMeshIndexData(uint32_t submesh) const;

    // --- mutation primitives ---
    void ResizeVertices(uint32_t vertexCount, uint32_t channelMask, uint32_t channelsToForce,
                        const VertexChannelFormats& formats);
    void ResizeVertices(uint32_t vertexCount, uint32_t channelMask);
    VertexStreamsLayout GetStreamLayout(uint32_t channelMask) const;
    void AddChannel(int channel, VertexFormatAndDimension format);
    void RemoveChannels(uint32_t mask);
    void SetChannelsDirty(uint32_t channelMask, bool indicesChanged);
    void SetBoneWeights(const BoneWeights4* weights, uint32_t count);
    void ResizeSubMeshes(uint32_t count, bool recalculateBounds);
    void Clear(bool keepVertexLayout);
    void MarkDynamic();
    bool IsDynamic() const { return (m_DirtyFlags & kDynamic) != 0; }
    uint8_t GetDirtyFlags() const { return m_DirtyFlags; }
    // The raw index and vertex bytes into the other byte order: each index by the index width, each
    // vertex component by its format's width.
    void SwapIndexBytes();
    void SwapVertexBytes();
    // Raw writes of one channel's bytes for all vertices (elementSize bytes each, the channel's own size).
    void WriteChannel(int channel, const void* data, uint32_t elementSize);
    void SetIndexBuffer(const void* data, size_t bytes);
    void SetSubMeshes(const SubMesh* subMeshes, uint32_t count);
    // Keeps the layout and count, frees the bytes (they live elsewhere from now on).
    void DropVertexBytes();

    // --- script-level edits ---
    void SetVertices(const Vector3f* positions, uint32_t count);
    bool SetTriangles(uint32_t submesh, int32_t topology, const uint32_t* indices, uint32_t count,
                      bool calculateBounds, uint32_t baseVertex);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const void* tangents, uint32_t count);
    void SetColors32(const void* colors, uint32_t count);
    void SetColorsFloat(const void* colors, uint32_t count);
    void SetUVs(uint32_t uvIndex, const void* data, uint32_t dimension, uint32_t count);
    // The script bindings' element type of packed Color32 colours; every other type is float.
    static const int kScriptElementTypeColor32 = 2;
    // Dispatches on the channel as the script bindings do.
    void SetArrayForChannel(int channel, int elementType, uint32_t dimension, const void* data, uint32_t count);
    // The channel converted to float x dimension (2 to 4), or to bytes / floats for colours.
    bool GetChannelAsFloats(int channel, uint32_t dimension, dynamic_array<float>& out) const;
    void GetColors32(dynamic_array<uint8_t>& out) const;
    // The same into a caller's zero-filled block of vertex count x dimension floats / x 4 bytes.
    bool ConvertChannelToFloats(int channel, uint32_t dimension, float* out) const;
    void ConvertColors32(uint8_t* out) const;
    bool GetIndices(dynamic_array<uint32_t>& out, uint32_t submesh, bool applyBaseVertex) const;
    bool GetTriangles(dynamic_array<uint32_t>& out, uint32_t submesh, bool applyBaseVertex) const;
    void GetAllTriangles(dynamic_array<uint32_t>& out) const;
    bool SetIndicesFromScript(int32_t submesh, int32_t topology, const uint32_t* indices, uint32_t count,
                              bool calculateBounds, uint32_t baseVertex);
    void SetSubMeshCount(int32_t count);
    void RecalculateNormals();
    bool HasChannel(int channel) const;
    // The error scripts get for a channel of a mesh that is not readable.
    void PrintErrorCantAccessChannel(int channel) const;
    float GetMeshMetric(int uvSetIndex) const;
    bool IndicesWithinVertexCount(uint32_t vertexCount) const;
    void RecalculateSubMeshVertexRange(uint32_t submesh);

    // --- bounds ---
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateSubMeshBounds(uint32_t submesh);
    void ComputeBounds();
    void ComputeSubMeshBounds(uint32_t submesh);

    // --- device ---
    void UploadMeshData();
    void UnloadFromGfxDevice();
    MeshDrawRange GetSubMeshDrawRange(uint32_t submesh, bool stagesActive) const;
    // The submesh index is cut to the last submesh; the data must have one.
    static MeshDrawRange GetSubMeshDrawRange(const SharedMeshData& data, uint32_t submesh, bool stagesActive);
    // Uploads first when the CPU copy is there and stale. False when there is nothing to draw.
    bool GetMeshBuffers(MeshBuffersForDraw& out, uint32_t wantedChannels, Mesh* additionalStreams = nullptr,
                        uint32_t flags = 0);
    // Assembles a draw from captured blocks. Flags 0 starts afresh; other flags append to what out
    // holds, and bit 0 leaves out the default stream and the declaration. The extra buffer is one more
    // per-vertex stream read as texture coordinate 4 (float x3).
    static bool FillMeshBuffers(MeshBuffersForDraw& out, const SharedMeshData& shared,
                                const SharedMeshData* additionalShared, const MeshBuffers& buffers,
                                const MeshBuffers* additionalBuffers, uint32_t wantedChannels,
                                GfxBuffer* extraBuffer, uint32_t flags);
    // Drops a reference on a shared block, through the device when there is one (it may still be in use there).
    static void ReleaseSharedBlock(ThreadSharedObject* block);
    // Uploads when the CPU copy is there and stale.
    void UploadIfStale();

    // --- users: nodes link themselves in; each receives the mesh messages ---
    void AddObjectUser(ListNode<Object>& node) { ListNode<Object>::InsertBefore(m_ObjectUsers, node); }
    // How a message reaches one user; components get it through their own handlers by default.
    typedef void (*UserMessageDelivery)(Object& user, const EngineMessage& message, Mesh& mesh);
    static void SetUserMessageDelivery(UserMessageDelivery delivery);

    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetKeepVertices() const { return m_KeepVertices; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    const CollisionMeshData& GetCollisionMesh() const { return m_CollisionMesh; }
    CollisionMeshData& GetCollisionMeshForUpdate() { return m_CollisionMesh; }
    uint32_t GetMeshId() const { return m_MeshId; }
    const BlendShapeData& GetBlendShapes() const { return m_Shapes; }
    BlendShapeData& GetBlendShapesForUpdate() { return m_Shapes; }
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    void SetStreamData(const StreamingInfo& info) { m_StreamData = info; }
    bool HasBlendShapeChannels() const { return !m_Shapes.channels.empty(); }
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const uint32_t* hashes, size_t count);
    void SetBindPoses(const Matrix4x4f* poses, size_t count);
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }

    // Streamed vertex data (bytes kept in a resource file): started on the load thread, completed by
    // AwakeFromLoad. Null when the mesh streams nothing.
    class MeshAsyncLoadContext* GetAsyncLoad() const { return m_AsyncLoad; }
    // The upload manager's command for the streamed read; zeros without one.
    struct AsyncUploadHandle GetAsyncUploadCommand() const;
    // Queues the context's read at the upload manager (the manager holds a reference until the upload).
    static void StartAsyncRead(class MeshAsyncLoadContext& context);
    // Until the read ended one way or the other; returns the context's final status.
    static int32_t WaitForAsyncData(class MeshAsyncLoadContext& context);
    // Bit 0x8: a convex collision mesh is wanted; bit 0x10: a triangle one.
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }

private:
    void SendToUsers(const EngineMessage& message);
    void NotifyBoundsChanged();
    void FreeCachedSkin();
    void ReleaseDerivedBuffers() {}
    void MakeMeshBuffersPrivate();
    friend class MeshAsyncLoadContext;

    SharedMeshData* m_SharedData;
    MeshBuffers* m_MeshBuffers;
    uint8_t m_MeshCompression;
    bool m_IsReadable, m_KeepVertices, m_KeepIndices;
    uint8_t m_DirtyFlags;
    AABB m_LocalAABB;
    dynamic_array<uint8_t> m_CachedSkinData;
    int32_t m_CachedSkinValue;
    CollisionMeshData m_CollisionMesh;
    uint32_t m_MeshId;
    ListNode<Object> m_ObjectUsers;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash;
    int32_t m_MeshUsageFlags;
    float m_MeshMetrics[2];
    // The extremes of the positions as SetVertices last wrote them, so that the bounds after it need
    // no second walk; every other write of positions forgets them.
    struct PositionExtremes
    {
        Vector3f min, max;
        bool nan = false;
        bool known = false;
    };
    PositionExtremes m_PositionExtremes;
    StreamingInfo m_StreamData;
    class MeshAsyncLoadContext* m_AsyncLoad;

    void StartStreamedLoad();
    void ConvertingReadFields(class ConvertingReadTransfer& transfer);
    // SetVertices' copy, measuring the positions as it writes them.
    void WritePositions(const Vector3f* positions);
    void ForgetIndexOrder();
    // After a read: vertices their stored bytes (or the streamed ones) do not hold empty the mesh.
    void CheckStoredVertices(const StoredVertexClaim& claim);
    // AwakeFromLoad's half of a streamed load: waits and installs the buffers.
    void LoadAsyncData();
};
