#pragma once
#include <cstdint>
#include "Runtime/Graphics/Mesh/PackedBitVector.h"

class Mesh;

// The packed stored form of a mesh when its compression level is not 0.
class CompressedMesh
{
public:
    CompressedMesh();

    void Compress(const Mesh& mesh, int level);
    // Checks the whole stored form first: a form that does not hold together leaves the mesh as it was.
    void Decompress(Mesh& mesh) const;
    bool IsValid() const;
    // The most position or index items stored without bits; a mesh of more such vertices or indices draws
    // nothing anyway.
    static constexpr uint32_t kMaxSizeItemsWithoutBits = 3 * 1024;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_FloatColors, "m_FloatColors");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_UVInfo, "m_UVInfo");
    }

    PackedBitVector m_Vertices, m_UV, m_Normals, m_Tangents;
    PackedBitVector m_Weights, m_NormalSigns, m_TangentSigns;
    PackedBitVector m_FloatColors;
    PackedBitVector m_BoneIndices, m_Triangles;
    uint32_t m_UVInfo;
};
