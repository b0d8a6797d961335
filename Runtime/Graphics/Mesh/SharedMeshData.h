#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Geometry/AABB.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ThreadSharedObject.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/DynamicArray.h"


enum IndexFormat : int32_t
{
    kIndexFormat16 = 0,
    kIndexFormat32 = 1,
};

struct SubMesh
{
    // Where the upload put a triangle list of a quads or strip submesh; never stored.
    uint32_t triangulatedFirstByte = 0;
    uint32_t triangulatedIndexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t topology = kPrimitiveTriangles;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Whether the indices meet their vertex range one vertex after the other, in order (as quads
    // built vertex by vertex do): the range's box is then the indexed box. Set only where the range
    // is measured from the indices; never stored.
    bool indicesInOrder = false;
};

// The geometry of a mesh or of sprite render data, shared by counted reference with whatever draws it;
// the owner copies it before writing once another holder has it.
class SharedMeshData : public ThreadSharedObject
{
public:
    explicit SharedMeshData(MemLabelId label);
    SharedMeshData(MemLabelId label, const SharedMeshData& other);

    uint32_t GetIndexSize() const { return indexFormat == kIndexFormat32 ? 4 : 2; }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(indexBuffer.size() / GetIndexSize()); }
    // The index at position i of the whole buffer.
    uint32_t GetIndex(size_t i) const;
    void ClearCachedBoneWeights();
    // Whether the vertices carry bone indices.
    bool HasBoneWeights() const { return vertexData.HasChannel(kShaderChannelBlendIndices); }
    // Per-vertex bone weights for 1, 2 or 4 bones per vertex: bone index (UInt32); two renormalised
    // weights then two indices; four weights then four indices. Null without bone indices or for any
    // other count. Built on first use; the caller keeps the data from changing meanwhile.
    const void* GetBoneWeights(int32_t bonesPerVertex);

    VertexData vertexData;
    dynamic_array<uint8_t> indexBuffer;
    dynamic_array<SubMesh> subMeshes;
    dynamic_array<Matrix4x4f> bindPoses;
    // Derived skinning data: one-, two- and four-bone weights.
    dynamic_array<uint32_t> cachedWeights1;
    dynamic_array<uint8_t> cachedWeights2;
    dynamic_array<uint8_t> cachedWeights4;
    int32_t indexFormat;

protected:
    ~SharedMeshData() override {}
};
