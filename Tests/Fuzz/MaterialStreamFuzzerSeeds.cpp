// Writes the seed corpus of MaterialStreamFuzzer into the folder given: stored materials that name
// the fuzzer's shader, with keywords, tags, disabled passes and all three saved maps, each behind
// the reader byte (stream and converting read).
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/MaterialStreamFuzzerShader.h"

namespace
{
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
}

std::vector<uint8_t> Write(Material& material)
{
    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(&stream);
    material.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    std::vector<uint8_t> bytes;
    for (uint64_t i = 0; i < stream.GetFileLength(); ++i)
        bytes.push_back(
            stream.GetCacheBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize]);
    return bytes;
}

void Save(const std::string& folder, const std::string& name, uint8_t reader, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.put(static_cast<char>(reader));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    RunStaticInitializers();
    InitializeObjectUnit();
    RegisterNativeClassesByModule();
    TypeManager::Get().InitializeAllTypes();
    TypeManager::Get().CallInitializeClass();
    ResetGraphicsCaps();
    Shader* shader = MakeMaterialFuzzerShader();
    const std::string folder = argv[1];
    MakeFolders(folder);

    Material* material = static_cast<Material*>(
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemTempAlloc, kCreateObjectDefault));
    material->ResetFields();
    material->SetName("Seed");
    material->SetShader(shader);
    material->SetFloat(FastPropertyName("_FuzzFloat"), 0.25f);
    material->SetColor(FastPropertyName("_FuzzColor"), ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f));
    material->GetSavedPropertiesForUpdate().m_Floats[FastPropertyName("_FuzzUndeclared")] = 3.0f;
    material->EnableKeyword("FUZZ_A");
    material->EnableKeyword("FUZZ_B");
    material->SetOverrideTag(ShaderTagNameToID("RenderType"), ShaderTagNameToID("Opaque"));
    material->SetDisabledPassTags({ShaderTagNameToID("ShadowCaster")});
    const std::vector<uint8_t> full = Write(*material);
    for (uint8_t reader = 0; reader < 2; ++reader)
        Save(folder, "material-" + std::to_string(reader), reader, full);

    Material* bare = static_cast<Material*>(
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemTempAlloc, kCreateObjectDefault));
    bare->ResetFields();
    Save(folder, "bare", 0, Write(*bare));
    return 0;
}
