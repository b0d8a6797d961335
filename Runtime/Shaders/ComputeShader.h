#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ComputeShaderTypes.h"

class GfxBuffer;
class ShaderPropertySheet;

// What the compute shaders need from the layers above them (the pass context's global sheet, the
// render textures), filled in by graphics start-up. Either entry may be null: then a dispatch without
// a sheet finds no values, and no texture counts as memoryless.
struct ComputeShaderHooks
{
    const ShaderPropertySheet* (*getGlobalProperties)();
    // True for a render texture whose colour storage (depth storage for a depth format) is memoryless.
    bool (*isMemorylessTexture)(TextureID texture);
};
void SetComputeShaderHooks(const ComputeShaderHooks& hooks);

// One kernel of the active variant: its device program and its binding tables.
struct ComputeShaderKernelState
{
    enum
    {
        kMaxConstantBuffers = 16,
        kMaxTextures = 64,
        kMaxBuiltinSamplers = 32,
        kMaxBuffers = 32,
        kMaxRandomWriteTargets = 8,
    };
    // Bit 31 of a random-write bind point: a texture, not a buffer, is bound there.
    static const uint32_t kRandomWriteTextureBit = 0x80000000u;

    ComputeProgramHandle program;
    int32_t cbBindPoints[kMaxConstantBuffers];
    int32_t textureBindPoints[kMaxTextures];
    int32_t samplerBindPoints[kMaxTextures];
    TextureID textureIDs[kMaxTextures];
    int32_t textureDimensions[kMaxTextures];
    uint32_t builtinSamplers[kMaxBuiltinSamplers];
    int32_t builtinSamplerBindPoints[kMaxBuiltinSamplers];
    int32_t bufferBindPoints[kMaxBuffers];
    uint64_t bufferExtra[kMaxBuffers];
    ComputeBufferID bufferHandles[kMaxBuffers];
    int32_t uavBindPoints[kMaxRandomWriteTargets];
    uint64_t uavExtra[kMaxRandomWriteTargets];
    ComputeBufferID uavBufferHandles[kMaxRandomWriteTargets];
    TextureID uavTextureIDs[kMaxRandomWriteTargets];
    int32_t uavTextureDimensions[kMaxRandomWriteTargets];
    uint8_t uavMipLevels[kMaxRandomWriteTargets];
    dynamic_array<ComputeShaderParam> looseUniforms{kMemShader};
    // How many entries of each of the kernel's lists are in use (the lists cut at the limits).
    int32_t textureCount = 0;
    int32_t builtinSamplerCount = 0;
    int32_t bufferCount = 0;
    int32_t uavCount = 0;

    ComputeShaderKernelState();
};

// A parameter that still takes its value or binding from a property sheet at dispatch: the sheet
// kind (0 float, 1 vector, 2 matrix, 3 texture, 4 buffer) and the element count.
struct ComputeShaderParamKind
{
    int32_t kind;
    int32_t count;
};
typedef std::map<FastPropertyName, ComputeShaderParamKind> ComputeShaderParamMap;

// The compute shader asset (class 72): kernels compiled per graphics API; the variant of the running
// device is built into device programs, binding tables and a CPU copy of every constant buffer.
class ComputeShader : public NamedObject
{
public:
    enum
    {
        kMaxConstantBuffers = ComputeShaderKernelState::kMaxConstantBuffers,
    };

    ComputeShader(MemLabelId label, ObjectCreationMode mode);
    ~ComputeShader() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    // -1 (with an error) when the active variant has no such kernel.
    int32_t FindKernel(FastPropertyName name);
    bool SetValueParam(FastPropertyName name, int32_t byteSize, const void* data, bool fromSheet);
    bool SetTextureParam(uint32_t kernelIndex, FastPropertyName name, TextureID texture, int32_t dimension,
                         uint8_t mipLevel, bool fromSheet, bool randomWriteRefused);
    bool SetBufferParam(uint32_t kernelIndex, FastPropertyName name, ComputeBufferID buffer, bool fromSheet);
    bool Dispatch(uint32_t kernelIndex, int32_t threadGroupsX, int32_t threadGroupsY, int32_t threadGroupsZ,
                  const ShaderPropertySheet* properties);
    bool DispatchIndirect(uint32_t kernelIndex, GfxBuffer* argumentsBuffer, uint32_t argumentsOffset,
                          const ShaderPropertySheet* properties);

    // The variant chosen for the current device; an empty one is added when none fits.
    ComputeShaderVariant& GetActiveVariant();
    // The variant the kernel states were built from at the last load (an empty one before): kernel
    // indices refer to it even when the device changes afterwards.
    const ComputeShaderVariant& GetBuiltVariant() const;

    dynamic_array<ComputeShaderVariant>& GetVariants() { return m_Variants; }
    const dynamic_array<ComputeShaderVariant>& GetVariants() const { return m_Variants; }
    int32_t GetKernelCount() const { return m_KernelCount; }
    const ComputeShaderKernelState& GetKernelState(int32_t index) const { return m_KernelStates[index]; }
    const uint8_t* GetConstantBufferData() const { return m_ConstantBufferData.data(); }
    int32_t GetConstantBufferTotalSize() const { return m_ConstantBufferTotalSize; }
    uint32_t GetDirtyConstantBuffers() const { return m_DirtyConstantBuffers; }
    int32_t GetConstantBufferOffset(int32_t index) const { return m_ConstantBufferOffsets[index]; }
    const ComputeShaderParamMap& GetGlobalValueParams() const { return m_GlobalValueParams; }
    const ComputeShaderParamMap& GetGlobalResourceParams(int32_t kernel) const
    {
        return m_GlobalResourceParams[kernel];
    }

private:
    int32_t FindActiveVariantIndex(int32_t renderer, int32_t level) const;
    void DestroyDeviceObjects();
    void ClearRuntimeState();
    void BuildKernel(ComputeShaderVariant& variant, int32_t index);
    void CutVariantConstantBuffers(ComputeShaderVariant& variant, const ComputeShaderKernel* kernel);
    bool PrepareDispatch(uint32_t kernelIndex, const ShaderPropertySheet* properties);
    void FillValuesFromSheet(const ShaderPropertySheet* sheet);
    void FillResourcesFromSheet(uint32_t kernelIndex, const ShaderPropertySheet* sheet);
    bool ValidateKernelResources(uint32_t kernelIndex);
    void ClearKernelDirtyBits(uint32_t kernelIndex);
    int32_t GetConstantBufferCount() const;

    dynamic_array<ComputeShaderVariant> m_Variants{kMemShader};
    int32_t m_BuiltVariantIndex = -1;
    std::vector<ComputeShaderKernelState> m_KernelStates;
    int32_t m_KernelCount = 0;
    dynamic_array<uint8_t> m_ConstantBufferData{kMemShader};
    int32_t m_ConstantBufferTotalSize = 0;
    uint32_t m_DirtyConstantBuffers = 0;
    int32_t m_ConstantBufferOffsets[kMaxConstantBuffers] = {};
    int32_t m_ConstantBufferSizes[kMaxConstantBuffers] = {};
    int32_t m_ConstantBufferHandles[kMaxConstantBuffers] = {};
    // The number of constant buffers the device objects were made for.
    int32_t m_ConstantBufferCount = 0;
    ComputeShaderParamMap m_GlobalValueParams;
    std::vector<ComputeShaderParamMap> m_GlobalResourceParams;
};
