// The body of a stored compute shader (class 72) after a corrupt or hostile file: read with this
// build's stream reader from blocks that end where the input ends, then built for the recording
// device and driven the way callers drive it. Every read and every constant-buffer write must stay
// inside its bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/File/MemoryCacherReadBlocks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Tests/Fixtures/GfxDevice/RecordingGfxDevice.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/QuietEngineLog.h"

namespace
{
RecordingGfxDevice* s_Device = nullptr;

void EnsureStarted()
{
    static const bool s_Started = []
    {
        StartFuzzTypeSystem();
        GetGraphicsCapsForUpdate().shaderCaps |= 0x4000;
        s_Device = new RecordingGfxDevice(kGfxRendererMetal);
        SetGfxDevice(s_Device);
        SetRealGfxDevice(s_Device);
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
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size / kBlockSize + 1) * kBlockSize, 0);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < bytes.size(); offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(size), kBlockSize);
    BinaryStreamReadTransfer transfer;
    transfer.GetCachedReader().Init(&cacher, 0, size);
    Object* object =
        Produce(ComputeShader::GetStaticType(), ComputeShader::GetStaticType(), 0, kMemShader, kCreateObjectDefault);
    ComputeShader& shader = *static_cast<ComputeShader*>(object);
    shader.Transfer(transfer);
    transfer.GetCachedReader().End();

    shader.AwakeFromLoad(kAwakeFromLoadDidLoad);
    const ComputeShaderVariant& variant = shader.GetBuiltVariant();
    if (shader.GetKernelCount() != static_cast<int32_t>(variant.kernels.size()))
        std::abort();
    // Every stored value gets the widest write a caller could make.
    const float values[64] = {1.5f};
    std::vector<FastPropertyName> names;
    for (const ComputeShaderCB& cb : variant.constantBuffers)
        for (const ComputeShaderParam& param : cb.params)
            names.push_back(param.name);
    for (FastPropertyName name : names)
        shader.SetValueParam(name, static_cast<int32_t>(sizeof(values)), values, false);
    for (int32_t kernel = 0; kernel < shader.GetKernelCount(); ++kernel)
    {
        const ComputeShaderKernel& stored = shader.GetBuiltVariant().kernels[kernel];
        shader.FindKernel(stored.name);
        for (const ComputeShaderResource& texture : stored.textures)
            shader.SetTextureParam(uint32_t(kernel), texture.name, TextureID(1), texture.texDimension, 0, false, false);
        for (const ComputeShaderResource& buffer : stored.inBuffers)
            shader.SetBufferParam(uint32_t(kernel), buffer.name, 1, false);
        shader.Dispatch(uint32_t(kernel), 1, 1, 1, nullptr);
    }
    shader.MainThreadCleanup();
    DeleteObject(&shader);
    s_Device->ClearCalls();
    ClearPostedOnceMessages();
    return 0;
}
