// Decodes one input as a packed mesh. The first byte picks the bytes of the packed form: the rest of
// the input as it is, or the stored packed form of a small skinned mesh with the (offset, value) byte
// pairs after it written over it. The bytes are read with the stream reader, then decoded into a mesh.
#include <cstdint>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
Mesh& NewMesh()
{
    Object* object = Produce(&TypeRecords::Mesh, &TypeRecords::Mesh, 0, kMemGeometry, kCreateObjectDefault);
    object->ResetFields();
    return *static_cast<Mesh*>(object);
}

std::vector<uint8_t> Base()
{
    Mesh& mesh = NewMesh();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 4);
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    mesh.SetTriangles(0, 0, indices, 6, true, 0);
    mesh.AddChannel(kShaderChannelNormal, VertexFormatAndDimension{kVertexFormatFloat, 3});
    mesh.AddChannel(kShaderChannelTexCoord0, VertexFormatAndDimension{kVertexFormatFloat, 2});
    const BoneWeights4 skin[4] = {{{1, 0, 0, 0}, {1, 0, 0, 0}}, {{0.5f, 0.25f, 0.25f, 0}, {0, 1, 2, 0}},
                                  {{0.4f, 0.3f, 0.2f, 0.1f}, {0, 1, 2, 3}}, {{0, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh.SetBoneWeights(skin, 4);
    CompressedMesh packed;
    packed.Compress(mesh, 3);
    DeleteObject(&mesh);
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&stream);
    packed.Transfer(write);
    write.GetCachedWriter().CompleteWriting();
    return CollectWrittenBytes(stream);
}

const std::vector<uint8_t>& Start()
{
    static const std::vector<uint8_t> base = [] {
        RunStaticInitializers();
        InitializeFloatToHalfTable();
        InitializeObjectUnit();
        RegisterNativeClassesByModule();
        TypeManager::Get().InitializeAllTypes();
        TypeManager::Get().CallInitializeClass();
        return Base();
    }();
    return base;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    const std::vector<uint8_t>& base = Start();
    if (size < 1)
        return 0;
    std::vector<uint8_t> bytes;
    if (data[0] % 2 == 0)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = base;
        PatchBytes(bytes, data, size, 1);
    }
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    CachedWriter writer;
    writer.InitWrite(&stream);
    writer.WriteRange(bytes.data(), bytes.size());
    writer.CompleteWriting();
    MemoryCacherReadBlocks blocks(stream.GetCacheBlocks(), static_cast<int32_t>(stream.GetFileLength()),
                                  BlockMemoryCacheWriter::kBlockSize);
    BinaryStreamReadTransfer read;
    read.GetCachedReader().Init(&blocks, 0, stream.GetFileLength());
    CompressedMesh packed;
    packed.Transfer(read);
    Mesh& mesh = NewMesh();
    packed.Decompress(mesh);
    DeleteObject(&mesh);
    return 0;
}
