// Writes the seed corpus of ShaderStreamFuzzer into the folder given: stored shaders with a pass,
// tags, parameters and blobs for the four platforms, each behind the renderer byte.
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Shaders/SerializedShaderObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/CompressionFactory.h"
#include "Runtime/VirtualFileSystem/ArchiveFileSystem/ICompressor.h"

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

std::vector<uint8_t> Write(SerializedShaderObject& shader)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(&stream);
    transfer.Transfer(shader, "Base");
    transfer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes;
    for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
        bytes.push_back(stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize]
                                               [i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}

void AddEntry(ShaderBlobTables& tables, uint32_t platform, const std::vector<uint8_t>& blob)
{
    ICompressor* compressor = CreateCompressor(2, kMemTempAlloc);
    std::vector<uint8_t> out(compressor->GetMaxCompressedSize(blob.size()));
    size_t size = out.size();
    compressor->Compress(blob.data(), blob.size(), out.data(), size, 1);
    VZ_DELETE(compressor, kMemTempAlloc);
    tables.platforms.push_back(platform);
    tables.offsets.push_back(static_cast<uint32_t>(tables.compressedBlob.size()));
    tables.compressedLengths.push_back(static_cast<uint32_t>(size));
    tables.decompressedLengths.push_back(static_cast<uint32_t>(blob.size()));
    tables.compressedBlob.insert(tables.compressedBlob.end(), out.begin(), out.begin() + size);
}

void Save(const std::string& folder, const char* name, uint8_t renderer, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(renderer));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    RunStaticInitializers();
    const std::string folder = argv[1];
    MakeFolders(folder);

    SerializedShaderObject shader;
    shader.m_Name = "Seed/Shader";
    shader.m_ParsedForm->m_Name = "Seed/Shader";
    SerializedProperty property;
    property.m_Name = "_Color";
    property.m_DefValue[0] = 1.0f;
    shader.m_ParsedForm->m_PropInfo.m_Props.push_back(property);
    SerializedSubShader subShader;
    SerializedPass pass;
    pass.m_ProgramMask = (1u << SerializedPass::kStageVertex) | (1u << SerializedPass::kStageFragment);
    pass.m_Tags.tags[ShaderTagNameToID("LIGHTMODE")] = ShaderTagNameToID("FORWARDBASE");
    SerializedSubProgram program;
    program.m_BlobIndex = 0;
    program.AddVectorParam("_Color", 0, 0, 0, 4);
    program.AddConstantBuffer("CB", 64);
    program.AddStructParam("Light", 0, 1, 16);
    program.AddVectorParam("Light.color", 0, 0, 0, 4);
    program.AddTextureParam("_MainTex", 0, 0, false, 2);
    program.m_Channels.Bind(0, 13);
    program.m_KeywordSet.Enable(1);
    pass.progVertex.m_SubPrograms.push_back(program);
    pass.progFragment.m_SubPrograms.push_back(program);
    subShader.m_Passes.push_back(pass);
    shader.m_ParsedForm->m_SubShaders.push_back(subShader);
    const std::vector<uint8_t> blob = {2, 0, 0, 0, 20, 0, 0, 0, 4, 0, 0, 0, 24, 0, 0, 0, 2, 0, 0, 0, 1, 2, 3, 4, 5, 6};
    for (uint32_t platform : {5u, 9u, 14u, 15u})
        AddEntry(shader.m_Tables, platform, blob);
    const std::vector<uint8_t> bytes = Write(shader);
    Save(folder, "metal", 16, bytes);
    Save(folder, "gles3", 11, bytes);
    Save(folder, "none", 4, bytes);
    SerializedShaderObject empty;
    Save(folder, "empty", 8, Write(empty));
    return 0;
}
