#include "Platform/Metal/MetalStates.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalValidation.h"

#include <regex>

void MTLFunction::setLabel(const std::string& label)
{
    if (!MTLBundle::MetalFramework().ProtocolDeclaresMethod("MTLFunction", "setLabel:"))
        return ReportMTLValidationError("MTLFunction does not respond to setLabel:");
    MTLObject::setLabel(label);
}

MTLLibrary::MTLLibrary(const std::string& source, bool fastMath) : m_Source(source), m_FastMath(fastMath)
{
    static const std::regex kEntryPoint("\\b(vertex|fragment|kernel)\\b[^;{}()]*?\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
    for (std::sregex_iterator it(source.begin(), source.end(), kEntryPoint), end; it != end; ++it)
    {
        const std::string kind = (*it)[1];
        m_Names.push_back((*it)[2]);
        m_Types.push_back(kind == "vertex" ? MTLFunctionTypeVertex
                          : kind == "fragment" ? MTLFunctionTypeFragment : MTLFunctionTypeKernel);
    }
}

std::shared_ptr<MTLFunction> MTLLibrary::newFunctionWithName(const std::string& name) const
{
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i] == name)
            return std::make_shared<MTLFunction>(name, m_Types[i]);
    return nullptr;
}

MTLDepthStencilState::MTLDepthStencilState(const MTLDepthStencilDescriptor& descriptor)
    : m_DepthCompare(descriptor.depthCompareFunction), m_DepthWrite(descriptor.depthWriteEnabled)
{
    if (descriptor.frontFaceStencil)
        m_Front.reset(new MTLStencilDescriptor(*descriptor.frontFaceStencil));
    if (descriptor.backFaceStencil)
        m_Back.reset(new MTLStencilDescriptor(*descriptor.backFaceStencil));
}

MTLRenderPipelineState::MTLRenderPipelineState(const MTLRenderPipelineDescriptor& descriptor)
    : m_DepthFormat(descriptor.depthAttachmentPixelFormat),
      m_StencilFormat(descriptor.stencilAttachmentPixelFormat),
      m_SampleCount(descriptor.sampleCount ? descriptor.sampleCount : 1)
{
    m_Key = (descriptor.vertexFunction ? descriptor.vertexFunction->name() : std::string()) + "/" +
            (descriptor.fragmentFunction ? descriptor.fragmentFunction->name() : std::string());
    for (uint32_t i = 0; i < 8 && i < descriptor.colorAttachments.size(); ++i)
    {
        const MTLRenderPipelineColorAttachmentDescriptor* color = descriptor.colorAttachments[i].get();
        if (!color)
            continue;
        m_ColorFormats[i] = color->pixelFormat;
        m_Key += " c" + std::to_string(i) + "=" + std::to_string(color->pixelFormat);
        if (color->blendingEnabled)
            m_Key += " b" + std::to_string(color->sourceRGBBlendFactor) + "," +
                     std::to_string(color->destinationRGBBlendFactor) + "," + std::to_string(color->rgbBlendOperation) +
                     "," + std::to_string(color->sourceAlphaBlendFactor) + "," +
                     std::to_string(color->destinationAlphaBlendFactor) + "," + std::to_string(color->alphaBlendOperation);
        if (color->writeMask != 0xf)
            m_Key += " m" + std::to_string(color->writeMask);
    }
    m_Key += " d=" + std::to_string(m_DepthFormat) + " s=" + std::to_string(m_StencilFormat) +
             " n=" + std::to_string(m_SampleCount);
    if (const MTLVertexDescriptor* vertex = descriptor.vertexDescriptor.get())
    {
        for (size_t a = 0; a < vertex->attributes.size(); ++a)
        {
            const MTLVertexAttributeDescriptor* attribute = vertex->attributes[a].get();
            if (!attribute || attribute->format == 0)
                continue;
            const uint32_t index = attribute->bufferIndex;
            const MTLVertexBufferLayoutDescriptor* layout =
                index < vertex->layouts.size() ? vertex->layouts[index].get() : nullptr;
            VertexFetch fetch = {index, attribute->offset, GetMTLVertexFormatSize(attribute->format),
                layout ? layout->stride : 0, layout ? layout->stepFunction : MTLVertexStepFunctionPerVertex,
                layout && layout->stepRate ? layout->stepRate : 1};
            m_Fetches.push_back(fetch);
            m_Key += " v" + std::to_string(a) + "=" + std::to_string(attribute->format) + "@" +
                     std::to_string(index) + "+" + std::to_string(attribute->offset) + "/" + std::to_string(fetch.stride);
        }
    }
}

uint32_t GetMTLVertexFormatSize(uint32_t format)
{
    // Metal's vertex formats 1 to 53 by number.
    static const uint8_t kSizes[54] = {0, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 4, 6, 8, 4, 6, 8, 4, 6, 8, 4, 6, 8, 4, 6,
        8, 4, 8, 12, 16, 4, 8, 12, 16, 4, 8, 12, 16, 4, 4, 4, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    return format < 54 ? kSizes[format] : 0;
}
