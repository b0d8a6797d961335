#pragma once
// The base of CompressedMeshFuzzer, shared by the fuzzer and its seed writer: the stored packed form
// of a small skinned mesh, packed by the engine's own compressor. Made once the class registry is set
// up.
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Tools/DataTool/SerializedFileWriter.h"

inline Mesh& NewCompressedMeshFuzzMesh()
{
    Object* object = Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemGeometry, kCreateObjectDefault);
    object->ResetFields();
    return *static_cast<Mesh*>(object);
}

inline std::vector<uint8_t> CompressedMeshFuzzBase()
{
    Mesh& mesh = NewCompressedMeshFuzzMesh();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(0, 0, indices, 6, true, 0);
    mesh.AddChannel(kShaderChannelNormal, VertexFormatAndDimension{kVertexFormatFloat, 3});
    mesh.AddChannel(kShaderChannelTexCoord0, VertexFormatAndDimension{kVertexFormatFloat, 2});
    const BoneWeights4 skin[4] = {{{1, 0, 0, 0}, {1, 0, 0, 0}},
                                  {{0.5f, 0.25f, 0.25f, 0}, {0, 1, 2, 0}},
                                  {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}},
                                  {{0, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh.SetBoneWeights(skin, 4);
    CompressedMesh packed;
    packed.Compress(mesh, 3);
    DeleteObject(&mesh);
    return WrittenBytes(packed, kNoTransferInstructionFlags);
}
