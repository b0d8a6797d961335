// The body of a stored shader (class 48) after a corrupt or hostile file: read with this build's
// stream reader from blocks that end where the input ends. The read must stay inside the bytes, and
// any blob it keeps must answer entry look-ups inside itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Shaders/SerializedShaderObject.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
// On the first input, once every unit's start-up node is registered.
void EnsureStarted()
{
    static const bool s_Started = []
    {
        RunStaticInitializers();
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
    // The first byte picks the renderer whose blob is kept.
    if (size == 0)
        return 0;
    const int32_t renderer = data[0] % 24;
    ++data;
    --size;
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size / kBlockSize + 1) * kBlockSize, 0);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < bytes.size(); offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(size), kBlockSize);
    BinaryStreamReadTransfer transfer;
    transfer.GetCachedReader().Init(&cacher, 0, size);
    SerializedShaderObject shader;
    shader.m_BlobRenderer = renderer;
    transfer.Transfer(shader, "Base");
    transfer.GetCachedReader().End();

    for (uint32_t index = 0; index < 16; ++index)
    {
        const uint8_t* entry = nullptr;
        uint32_t length = 0;
        if (shader.GetSubProgramBlob(index, entry, length) &&
            static_cast<size_t>(entry - shader.m_Blob.data()) + length > shader.m_Blob.size())
            std::abort();
    }
    return 0;
}
