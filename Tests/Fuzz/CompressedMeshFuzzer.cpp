// Decodes one input as a packed mesh. The first byte picks the bytes of the packed form: the rest of
// the input as it is, or the stored packed form of a small skinned mesh with the (offset, value) byte
// pairs after it written over it. The bytes are read with the stream reader, then decoded into a mesh.
#include <cstdint>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/HalfConversion.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Tests/Fuzz/CompressedMeshFuzzInput.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
const std::vector<uint8_t>& Start()
{
    static const std::vector<uint8_t> base = []
    {
        StartFuzzTypeSystem();
        InitializeFloatToHalfTable();
        return CompressedMeshFuzzBase();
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
    Mesh& mesh = NewCompressedMeshFuzzMesh();
    packed.Decompress(mesh);
    DeleteObject(&mesh);
    return 0;
}
