// The body of a stored material (class 21) after a corrupt or hostile file, read either with this
// build's stream reader or against the class's own type tree, from blocks that end where the input
// ends; then woken, which builds it against a real shader, and written back. The reads must stay
// inside the bytes and the built state must hold together.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include "Runtime/File/BlockMemoryCacheWriter.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/MaterialStreamFuzzerShader.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
std::unique_ptr<TypeTree> s_Tree;

// On the first input, once every unit's start-up node is registered.
void EnsureStarted()
{
    static const bool s_Started = []
    {
        StartFuzzTypeSystem();
        ResetGraphicsCaps();
        MakeMaterialFuzzerShader();
        Material* material = static_cast<Material*>(
            Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemTempAlloc, kCreateObjectDefault));
        s_Tree.reset(new TypeTree());
        TypeTreeGenerateTransfer generate(*s_Tree, kNoTransferInstructionFlags);
        generate.SetNativeObject(material, static_cast<int32_t>(sizeof(Material)));
        material->Transfer(generate);
        DeleteObject(material);
        return true;
    }();
    (void)s_Started;
}

const size_t kBlockSize = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietEngineLog();
    EnsureStarted();
    // The first byte picks the reader.
    if (size == 0)
        return 0;
    const bool converting = (data[0] & 1) != 0;
    ++data;
    --size;
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size / kBlockSize + 1) * kBlockSize, 0);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < bytes.size(); offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(size), kBlockSize);

    Material* material = static_cast<Material*>(
        Produce(Material::GetStaticType(), Material::GetStaticType(), 0, kMemTempAlloc, kCreateObjectDefault));
    material->ResetFields();
    if (converting)
    {
        ConvertingReadTransfer transfer;
        transfer.Init(s_Tree->Root(), 0, size, kNoTransferInstructionFlags, kMemTempAlloc).Init(&cacher, 0, size);
        material->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    else
    {
        BinaryStreamReadTransfer transfer(kNoTransferInstructionFlags, nullptr, kMemTempAlloc);
        transfer.GetCachedReader().Init(&cacher, 0, size);
        material->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    material->AwakeFromLoad(kAwakeFromLoadDidLoad);
    // The keyword text and the set agree after a load.
    ShaderKeywordSet parsed;
    KeywordSetFromString(material->GetShaderKeywordsText(), parsed);
    if (material->PeekSharedMaterialData() == nullptr || parsed != material->PeekSharedMaterialData()->m_Keywords)
        std::abort();
    material->GetFloat(FastPropertyName("_FuzzFloat"));
    material->UpdateStateHashes();

    BlockMemoryCacheWriter stream(kMemTempAlloc);
    BinaryStreamWriteTransfer write;
    write.GetCachedWriter().InitWrite(&stream);
    material->Transfer(write);
    write.GetCachedWriter().CompleteWriting();
    DeleteObject(material);
    return 0;
}
