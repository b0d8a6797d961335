#pragma once
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalObject.h"

#include <memory>
#include <string>
#include <vector>

class MTLDevice;

// One input of a function's stage_in, as reflection describes it.
struct MTLAttribute
{
    std::string name;
    uint32_t attributeIndex = 0;
    uint32_t attributeType = 0; // an MTLDataType number
    bool active = true;
    bool patchData = false;
    bool patchControlPointData = false;
};

// What a post-tessellation vertex function declares: its patch and its stage-input attributes.
struct MTLFunctionTessellation
{
    MTLPatchType patchType = MTLPatchTypeNone;
    int32_t controlPointCount = 0;
    std::vector<MTLAttribute> stageInputAttributes;
};

class MTLFunction : public MTLObject
{
public:
    MTLFunction(std::string name, MTLFunctionType type, MTLFunctionTessellation tessellation = MTLFunctionTessellation())
        : m_Name(std::move(name)), m_Type(type), m_Tessellation(std::move(tessellation))
    {
    }

    virtual const std::string& name() const { return m_Name; }
    virtual MTLFunctionType functionType() const { return m_Type; }
    virtual MTLPatchType patchType() const { return m_Tessellation.patchType; }
    virtual int32_t patchControlPointCount() const { return m_Tessellation.controlPointCount; }
    virtual const std::vector<MTLAttribute>& stageInputAttributes() const { return m_Tessellation.stageInputAttributes; }
    // An optional method: refused where the framework does not declare it.
    void setLabel(const std::string& label) override;

private:
    std::string m_Name;
    MTLFunctionType m_Type;
    MTLFunctionTessellation m_Tessellation;
};

// A compiled library. The stand-in compiles nothing: it finds the entry points ("vertex", "fragment"
// and "kernel" functions) in the source text. A vertex function preceded by [[patch(quad, N)]] or
// [[patch(triangle, N)]] is a post-tessellation function: the [[attribute(k)]] members of its stage_in
// struct are patch data, those of the struct it names in patch_control_point<...> control-point data.
class MTLLibrary : public MTLObject
{
public:
    explicit MTLLibrary(const std::string& source, bool fastMath = true);

    virtual const std::vector<std::string>& functionNames() const { return m_Names; }
    virtual std::shared_ptr<MTLFunction> newFunctionWithName(const std::string& name) const;

    // What the library was compiled from, for tests.
    const std::string& Source() const { return m_Source; }
    bool FastMathEnabled() const { return m_FastMath; }

private:
    std::string m_Source;
    bool m_FastMath;
    std::vector<std::string> m_Names;
    std::vector<MTLFunctionType> m_Types;
    std::vector<MTLFunctionTessellation> m_Tessellation;
};

class MTLSamplerState : public MTLObject
{
public:
    explicit MTLSamplerState(const MTLSamplerDescriptor& descriptor) : m_Desc(descriptor) {}
    const MTLSamplerDescriptor& Descriptor() const { return m_Desc; }

private:
    MTLSamplerDescriptor m_Desc;
};

class MTLDepthStencilState : public MTLObject
{
public:
    explicit MTLDepthStencilState(const MTLDepthStencilDescriptor& descriptor);

    MTLCompareFunction DepthCompareFunction() const { return m_DepthCompare; }
    bool DepthWriteEnabled() const { return m_DepthWrite; }
    // Copies; null where the descriptor had none.
    const MTLStencilDescriptor* FrontFaceStencil() const { return m_Front.get(); }
    const MTLStencilDescriptor* BackFaceStencil() const { return m_Back.get(); }

private:
    MTLCompareFunction m_DepthCompare;
    bool m_DepthWrite;
    std::unique_ptr<MTLStencilDescriptor> m_Front, m_Back;
};

// What a draw needs of its pipeline: the attachment formats and the vertex fetch.
class MTLRenderPipelineState : public MTLObject
{
public:
    struct VertexFetch
    {
        uint32_t bufferIndex, offset, size, stride;
        MTLVertexStepFunction step;
        uint32_t stepRate;
    };

    explicit MTLRenderPipelineState(const MTLRenderPipelineDescriptor& descriptor);

    MTLPixelFormat ColorFormat(uint32_t index) const { return index < 8 ? m_ColorFormats[index] : 0; }
    MTLPixelFormat DepthFormat() const { return m_DepthFormat; }
    MTLPixelFormat StencilFormat() const { return m_StencilFormat; }
    uint32_t SampleCount() const { return m_SampleCount; }
    const std::vector<VertexFetch>& VertexFetches() const { return m_Fetches; }
    // A pipeline of a post-tessellation vertex function draws only patches.
    MTLPatchType PatchType() const { return m_PatchType; }
    uint32_t PatchControlPointCount() const { return m_ControlPoints; }
    MTLTessellationFactorStepFunction FactorStepFunction() const { return m_FactorStep; }
    // Names the functions, formats, sample count and blending: equal descriptors give equal keys.
    const std::string& Key() const { return m_Key; }

private:
    MTLPixelFormat m_ColorFormats[8] = {};
    MTLPixelFormat m_DepthFormat, m_StencilFormat;
    uint32_t m_SampleCount;
    std::vector<VertexFetch> m_Fetches;
    std::string m_Key;
    MTLPatchType m_PatchType = MTLPatchTypeNone;
    uint32_t m_ControlPoints = 0;
    MTLTessellationFactorStepFunction m_FactorStep = MTLTessellationFactorStepFunctionConstant;
};

class MTLComputePipelineState : public MTLObject
{
public:
    // The key names the function and, with a stage input, its attributes and layouts.
    MTLComputePipelineState(const MTLFunction& function, uint32_t maxThreads,
                            const MTLStageInputOutputDescriptor* stageInput = nullptr);

    virtual uint32_t maxTotalThreadsPerThreadgroup() const { return m_MaxThreads; }
    virtual uint32_t threadExecutionWidth() const { return 32; }
    const std::string& Key() const { return m_Key; }

private:
    std::string m_Key;
    uint32_t m_MaxThreads;
};

// Bytes of a vertex attribute of a Metal vertex format; 0 for a format the stand-in does not know.
uint32_t GetMTLVertexFormatSize(uint32_t format);
