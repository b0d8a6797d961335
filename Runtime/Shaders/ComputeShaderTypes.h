#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/DynamicArray.h"

// The stored records of a compute shader (class 72), in stream order, and the binding description
// the shader hands the device. Every transfer kind visits the same fields.
#define COMPUTE_SHADER_TRANSFER(TypeName)                                                                              \
    static const char* GetTypeString()                                                                                 \
    {                                                                                                                  \
        return #TypeName;                                                                                              \
    }                                                                                                                  \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

// A value inside a constant buffer (or, after device resolution, a loose uniform).
struct ComputeShaderParam
{
    enum : int32_t
    {
        kTypeInt = 1,
        kTypeBool = 4,
        kTypeUInt = 5,
    };
    FastPropertyName name;
    int32_t type = 0;
    int32_t offset = 0;
    int32_t arraySize = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;
    COMPUTE_SHADER_TRANSFER(ComputeShaderParam)
};

struct ComputeShaderCB
{
    FastPropertyName name;
    int32_t byteSize = 0;
    dynamic_array<ComputeShaderParam> params{kMemShader};
    COMPUTE_SHADER_TRANSFER(ComputeShaderCB)
};
// Holds no pointer into itself, so arrays of it may move it by byte copy.
template <> struct IsBitwiseRelocatable<ComputeShaderCB> : std::true_type
{
};

// A texture, buffer or random-write target of a kernel, or a kernel's use of a constant buffer.
struct ComputeShaderResource
{
    FastPropertyName name;
    FastPropertyName generatedName;
    int32_t bindPoint = -1;
    int32_t samplerBindPoint = -1;
    // Filled only by the device's resolution and handed back with the bindings; not stored.
    uint64_t resolutionData = ~uint64_t(0);
    // -1 accepts any dimension.
    int32_t texDimension = -1;
    COMPUTE_SHADER_TRANSFER(ComputeShaderResource)
};

struct ComputeShaderBuiltinSampler
{
    uint32_t sampler = 0;
    int32_t bindPoint = 0;
    COMPUTE_SHADER_TRANSFER(ComputeShaderBuiltinSampler)
};

struct ComputeShaderKernel
{
    FastPropertyName name;
    dynamic_array<ComputeShaderResource> cbs{kMemShader};
    dynamic_array<ComputeShaderResource> textures{kMemShader};
    dynamic_array<ComputeShaderBuiltinSampler> builtinSamplers{kMemShader};
    dynamic_array<ComputeShaderResource> inBuffers{kMemShader};
    dynamic_array<ComputeShaderResource> outBuffers{kMemShader};
    dynamic_array<uint8_t> code{kMemShader};
    uint32_t threadGroupSize[3] = {0, 0, 0};
    COMPUTE_SHADER_TRANSFER(ComputeShaderKernel)
};
// Holds no pointer into itself, so arrays of it may move it by byte copy.
template <> struct IsBitwiseRelocatable<ComputeShaderKernel> : std::true_type
{
};

struct ComputeShaderVariant
{
    int32_t targetRenderer = 0;
    int32_t targetLevel = 0;
    dynamic_array<ComputeShaderKernel> kernels{kMemShader};
    dynamic_array<ComputeShaderCB> constantBuffers{kMemShader};
    bool resourcesResolved = false;
    COMPUTE_SHADER_TRANSFER(ComputeShaderVariant)
};
// Holds no pointer into itself, so arrays of it may move it by byte copy.
template <> struct IsBitwiseRelocatable<ComputeShaderVariant> : std::true_type
{
};

// What ResolveComputeProgramResources and UpdateComputeResources exchange with the device.
// Resolution: the device may rewrite the kernel's lists, refill the variant's constant buffers and
// add loose uniforms (values it keeps outside constant buffers; the first field is the property
// name). Binding: one kernel's tables, parallel arrays of the given counts, and the bind point of
// each of the variant's constant buffers in that kernel (-1 unused).
struct ComputeShaderResources
{
    dynamic_array<ComputeShaderCB>* constantBuffers = nullptr;
    dynamic_array<ComputeShaderParam>* looseUniforms = nullptr;
    bool resourcesResolved = false;

    int32_t constantBufferCount = 0;
    const int32_t* constantBufferBindPoints = nullptr;

    int32_t textureCount = 0;
    const TextureID* textureIDs = nullptr;
    const int32_t* textureDimensions = nullptr;
    const int32_t* textureBindPoints = nullptr;
    const int32_t* samplerBindPoints = nullptr;

    int32_t builtinSamplerCount = 0;
    const uint32_t* builtinSamplers = nullptr;
    const int32_t* builtinSamplerBindPoints = nullptr;

    int32_t bufferCount = 0;
    const ComputeBufferID* bufferHandles = nullptr;
    const int32_t* bufferBindPoints = nullptr;
    const uint64_t* bufferExtra = nullptr;

    int32_t uavCount = 0;
    const ComputeBufferID* uavBufferHandles = nullptr;
    const TextureID* uavTextureIDs = nullptr;
    const int32_t* uavTextureDimensions = nullptr;
    const uint8_t* uavMipLevels = nullptr;
    const int32_t* uavBindPoints = nullptr;
    const uint64_t* uavExtra = nullptr;
};
