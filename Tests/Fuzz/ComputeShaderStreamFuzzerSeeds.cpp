// Writes the seed corpus of ComputeShaderStreamFuzzer into the folder given: stored compute shaders
// with kernels, resources and constant buffers, for the Metal and the OpenGL ES renderers.
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Tests/Fuzz/FuzzTypeSystem.h"
#include "Tests/Fuzz/SeedCorpus.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// One name serves as both name and generatedName, and one bind point as both the resource's and
// its sampler's. Callers pass dimension -1 for whatever is not a texture.
ComputeShaderResource Resource(const char* name, int32_t bindPoint, int32_t dimension)
{
    ComputeShaderResource resource;
    resource.name = FastPropertyName(name);
    resource.generatedName = FastPropertyName(name);
    resource.bindPoint = bindPoint;
    resource.samplerBindPoint = bindPoint;
    resource.texDimension = dimension;
    return resource;
}

ComputeShaderParam Param(const char* name, int32_t type, int32_t offset, int32_t arraySize, int32_t rows,
                         int32_t columns)
{
    ComputeShaderParam param;
    param.name = FastPropertyName(name);
    param.type = type;
    param.offset = offset;
    param.arraySize = arraySize;
    param.rowCount = rows;
    param.colCount = columns;
    return param;
}

// Every kernel of a variant gets the same resources and the one constant buffer, so the kernel
// count changes nothing but the length of the list.
ComputeShaderVariant Variant(int32_t renderer, int32_t level, int32_t kernels)
{
    ComputeShaderVariant variant;
    variant.targetRenderer = renderer;
    variant.targetLevel = level;
    ComputeShaderCB globals;
    globals.name = FastPropertyName("Globals");
    // The offsets are bytes within these 128: _Offset takes 16 to 31, the 4 by 4 _Mat 32 to 95,
    // and _Weights starts at 96. The fuzzer offers 256 bytes to each value, more than the whole
    // buffer holds, so the engine has to limit the write.
    globals.byteSize = 128;
    globals.params.push_back(Param("_Scale", 0, 0, 0, 1, 1));
    globals.params.push_back(Param("_Count", 1, 4, 0, 1, 1));
    globals.params.push_back(Param("_Offset", 0, 16, 0, 1, 4));
    globals.params.push_back(Param("_Mat", 0, 32, 0, 4, 4));
    globals.params.push_back(Param("_Weights", 0, 96, 2, 1, 1));
    variant.constantBuffers.push_back(globals);
    for (int32_t k = 0; k < kernels; ++k)
    {
        ComputeShaderKernel kernel;
        // Two kernels get distinct names; a third would repeat CSOther.
        kernel.name = FastPropertyName(k == 0 ? "CSMain" : "CSOther");
        // The name matches the constant buffer added above, which is how the kernel refers to it.
        kernel.cbs.push_back(Resource("Globals", 0, -1));
        kernel.textures.push_back(Resource("_Input", 1, 2));
        kernel.builtinSamplers.push_back(ComputeShaderBuiltinSampler{0x55, 2});
        kernel.inBuffers.push_back(Resource("_Data", 3, -1));
        kernel.outBuffers.push_back(Resource("_Result", 0, -1));
        kernel.outBuffers.push_back(Resource("_Result_counterBuf", 1, -1));
        const uint8_t code[] = {'k', 'e', 'r', 'n', 'e', 'l'};
        kernel.code.assign(code, code + sizeof(code));
        kernel.threadGroupSize[0] = 64;
        kernel.threadGroupSize[1] = 1;
        kernel.threadGroupSize[2] = 1;
        variant.kernels.push_back(kernel);
    }
    variant.resourcesResolved = true;
    return variant;
}
} // namespace

bool WriteSeeds(SeedCorpus& corpus)
{
    // This must come before Produce, which needs the registered types.
    StartFuzzTypeSystem();
    struct Seed
    {
        const char* name;
        std::vector<ComputeShaderVariant> variants;
    };
    // The list covers one variant, one variant with two kernels, two variants for different
    // renderers, and a shader with no variant at all.
    const Seed seeds[] = {
        {"metal", {Variant(16, 0, 1)}},
        {"metal-two-kernels", {Variant(16, 0, 2)}},
        {"gles-and-metal", {Variant(11, 3, 1), Variant(16, 0, 2)}},
        {"empty", {}},
    };
    for (const Seed& seed : seeds)
    {
        Object* object = Produce(ComputeShader::GetStaticType(), ComputeShader::GetStaticType(), 0, kMemShader,
                                 kCreateObjectDefault);
        ComputeShader& shader = *static_cast<ComputeShader*>(object);
        shader.SetName(seed.name);
        for (const ComputeShaderVariant& variant : seed.variants)
            shader.GetVariants().push_back(variant);
        // The bytes have to be taken before DeleteObject frees the shader. They are written
        // without transfer flags and without a leading flag byte, because the fuzzer reads its
        // input as the shader body from byte 0.
        corpus.Add(seed.name, WrittenBytes(shader, kNoTransferInstructionFlags));
        DeleteObject(&shader);
    }
    return true;
}
