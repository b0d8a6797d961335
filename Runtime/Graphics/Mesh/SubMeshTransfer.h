/*
 * Converts sub-meshes, bind poses and bone weights between their runtime types and plain structs
 * that know how to serialize themselves. Writing goes through the ToStored functions, which build
 * a vector of stored structs; reading fills such a vector and hands it to the matching Assign
 * function, which replaces the runtime array's contents. The Transfer methods fix the field names
 * and their order, so a change there changes the stored form.
 */
#pragma once
#include <cstring>
#include <type_traits>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

// The stored forms of sub-meshes, bind poses and bone weights, which meshes and sprite render data
// both write. Sprites store the bounds' vectors in flow style, meshes plainly: BoundsFlags.

template <TransferMetaFlags BoundsFlags> struct StoredMeshAABB
{
    Vector3f m_Center = Vector3f(0, 0, 0);
    Vector3f m_Extent = Vector3f(0, 0, 0);

    static StoredMeshAABB From(const AABB& box)
    {
        StoredMeshAABB s;
        s.m_Center = box.center;
        s.m_Extent = box.extent;
        return s;
    }
    AABB ToAABB() const { return AABB(m_Center, m_Extent); }

    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center", BoundsFlags);
        transfer.Transfer(m_Extent, "m_Extent", BoundsFlags);
    }
};

// The member initialisers matter on reading: a field that a transfer does not fill keeps its zero.
template <TransferMetaFlags BoundsFlags> struct StoredSubMesh
{
    uint32_t firstByte = 0, indexCount = 0;
    int32_t topology = 0;
    uint32_t baseVertex = 0, firstVertex = 0, vertexCount = 0;
    StoredMeshAABB<BoundsFlags> localAABB;

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        // Version 1 data described the topology by a flag: nonzero isTriStrip becomes
        // kPrimitiveTriangleStrip, zero becomes kPrimitiveTriangles. The test is made at compile
        // time, so IsVersionAtMost is needed only on ConvertingReadTransfer; other transfer types
        // never instantiate this block.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            if (transfer.IsVersionAtMost(1))
            {
                uint32_t isTriStrip = 0;
                transfer.Transfer(isTriStrip, "isTriStrip");
                topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
            }
        transfer.Transfer(topology, "topology");
        transfer.Transfer(baseVertex, "baseVertex");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
    }
};

// The stored fields of a sub-mesh but its bounds, either way between SubMesh and StoredSubMesh.
template <class From, class To> void CopySubMeshRange(const From& from, To& to)
{
    // Relies on both types using the same member names. A field added to the stored form must be
    // copied here too, or it is lost in both directions. The bounds differ in type, so the callers
    // convert them themselves.
    to.firstByte = from.firstByte;
    to.indexCount = from.indexCount;
    to.topology = from.topology;
    to.baseVertex = from.baseVertex;
    to.firstVertex = from.firstVertex;
    to.vertexCount = from.vertexCount;
}

template <TransferMetaFlags BoundsFlags>
std::vector<StoredSubMesh<BoundsFlags>> ToStoredSubMeshes(const dynamic_array<SubMesh>& subMeshes)
{
    std::vector<StoredSubMesh<BoundsFlags>> stored;
    for (const SubMesh& sm : subMeshes)
    {
        StoredSubMesh<BoundsFlags> s;
        CopySubMeshRange(sm, s);
        s.localAABB = StoredMeshAABB<BoundsFlags>::From(sm.localAABB);
        stored.push_back(s);
    }
    return stored;
}

template <TransferMetaFlags BoundsFlags>
void AssignStoredSubMeshes(const std::vector<StoredSubMesh<BoundsFlags>>& stored, dynamic_array<SubMesh>& subMeshes)
{
    // Earlier sub-meshes are dropped first, so an empty stored vector leaves an empty array.
    subMeshes.clear();
    for (const StoredSubMesh<BoundsFlags>& s : stored)
    {
        SubMesh sm;
        CopySubMeshRange(s, sm);
        sm.localAABB = s.localAABB.ToAABB();
        subMeshes.push_back(sm);
    }
}

// A bind pose: column-major storage, named row by row.
struct StoredBindPose
{
    // Sixteen floats in the same memory order as Matrix4x4f, which lets the conversions below copy
    // the 64 bytes whole.
    float e[16] = {};
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        // The names run along rows while the storage runs down columns: "e01" (row 0, column 1) is
        // e[4] and "e10" is e[1]. Swapping the two index formulas would transpose every stored
        // matrix.
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(e[column * 4 + row], kNames[row * 4 + column]);
    }
};

inline std::vector<StoredBindPose> ToStoredBindPoses(const dynamic_array<Matrix4x4f>& bindPoses)
{
    std::vector<StoredBindPose> stored;
    for (const Matrix4x4f& m : bindPoses)
    {
        StoredBindPose s;
        std::memcpy(s.e, &m, sizeof(s.e));
        stored.push_back(s);
    }
    return stored;
}

inline void AssignStoredBindPoses(const std::vector<StoredBindPose>& stored, dynamic_array<Matrix4x4f>& bindPoses)
{
    // The new entries hold garbage only until the loop below overwrites each one in full.
    bindPoses.resize_uninitialized(stored.size());
    for (size_t i = 0; i < stored.size(); ++i)
        std::memcpy(&bindPoses[i], stored[i].e, sizeof(stored[i].e));
}

struct StoredBoneWeights4
{
    BoneWeights4 w = {};
    static const char* GetTypeString() { return "BoneWeights4"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The brackets are part of the literal field names, and the four weights precede the four
        // indices; both belong to the stored form.
        transfer.Transfer(w.weight[0], "weight[0]");
        transfer.Transfer(w.weight[1], "weight[1]");
        transfer.Transfer(w.weight[2], "weight[2]");
        transfer.Transfer(w.weight[3], "weight[3]");
        transfer.Transfer(w.boneIndex[0], "boneIndex[0]");
        transfer.Transfer(w.boneIndex[1], "boneIndex[1]");
        transfer.Transfer(w.boneIndex[2], "boneIndex[2]");
        transfer.Transfer(w.boneIndex[3], "boneIndex[3]");
    }
};
