/*
 * Turns shader source text and descriptors into library, function, depth-stencil and pipeline
 * objects. MTLLibrary scans the source with regular expressions and records the name, kind and
 * tessellation facts of the entry points it finds; newFunctionWithName later builds functions from
 * those records. The pipeline constructors copy what they need out of their descriptors and spell
 * settings into a text key as they go. The helpers match patterns and do not parse the language,
 * so a type or struct they cannot match gives 0 or an empty result.
 */
#include "Platform/Metal/MetalStates.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalValidation.h"

#include <algorithm>
#include <regex>

void MTLFunction::setLabel(const std::string& label)
{
    // The check comes before the base call, so a refused label leaves the object unchanged and
    // only produces a report.
    if (!MTLBundle::MetalFramework().ProtocolDeclaresMethod("MTLFunction", "setLabel:"))
        return ReportMTLValidationError("MTLFunction does not respond to setLabel:");
    MTLObject::setLabel(label);
}

namespace
{
// Metal's data type numbers of the scalar and vector types a stage input may use.
uint32_t DataTypeOfName(const std::string& type)
{
    // first is the number of the scalar type; its vectors of two to four components take the three
    // numbers after it.
    static const struct
    {
        const char* name;
        uint32_t first;
    } kTypes[] = {{"float", 3}, {"half", 16}, {"int", 29}, {"uint", 33}, {"short", 37}, {"ushort", 41}};
    for (const auto& entry : kTypes)
    {
        const std::string base = entry.name;
        if (type == base)
            return entry.first;
        // The last character picks the width: for "float3", '3' - '1' is 2 and 3 + 2 gives 5. The
        // exact length check sends matrix names such as "float4x4" on to the final 0.
        if (type.size() == base.size() + 1 && type.compare(0, base.size(), base) == 0 && type.back() >= '2' &&
            type.back() <= '4')
            return entry.first + uint32_t(type.back() - '1');
    }
    return 0;
}

// The [[attribute(k)]] members of a struct body.
std::vector<MTLAttribute> AttributesOf(const std::string& body, bool controlPoints)
{
    // Captures type, name and index. Members with another attribute, such as [[position]], do not
    // match and are left out.
    static const std::regex kMember("([A-Za-z_][A-Za-z0-9_]*)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*"
                                    "\\[\\[\\s*attribute\\s*\\(\\s*(\\d+)\\s*\\)\\s*\\]\\]");
    std::vector<MTLAttribute> attributes;
    for (std::sregex_iterator it(body.begin(), body.end(), kMember), end; it != end; ++it)
    {
        MTLAttribute attribute;
        attribute.attributeType = DataTypeOfName((*it)[1]);
        attribute.name = (*it)[2];
        attribute.attributeIndex = uint32_t(std::stoul((*it)[3]));
        attribute.patchControlPointData = controlPoints;
        attribute.patchData = !controlPoints;
        attributes.push_back(attribute);
    }
    return attributes;
}

// The parameter list of the function whose "(" is at open, or empty when it does not close.
std::string ParametersAt(const std::string& source, size_t open)
{
    // Nested parentheses, as in [[buffer(0)]], take the depth to 2 and back to 1, so only the
    // function's own closing one brings it to 0. open must index the "(" itself, or the depth
    // would already be 0 on the first step.
    int depth = 0;
    for (size_t i = open; i < source.size(); ++i)
    {
        depth += source[i] == '(' ? 1 : source[i] == ')' ? -1 : 0;
        if (depth == 0)
            return source.substr(open + 1, i - open - 1);
    }
    return std::string();
}

// kindStart is the offset of the word "vertex" and open that of the function's "(". Without a
// patch attribute in front, the result stays at its defaults, and MTLPatchTypeNone marks an
// ordinary vertex function.
MTLFunctionTessellation TessellationOf(const std::string& source, size_t kindStart, size_t open)
{
    MTLFunctionTessellation facts;
    // The patch attribute sits between the previous declaration's end and the function.
    const size_t previous = source.find_last_of(";}", kindStart == 0 ? 0 : kindStart - 1);
    // Starting after the last ';' or '}' keeps the patch attribute of an earlier function from
    // being credited to this one.
    const size_t from = previous == std::string::npos ? 0 : previous + 1;
    static const std::regex kPatch("\\[\\[\\s*patch\\s*\\(\\s*(quad|triangle)\\s*,\\s*(\\d+)\\s*\\)\\s*\\]\\]");
    std::smatch patch;
    const std::string prefix = source.substr(from, kindStart - from);
    if (!std::regex_search(prefix, patch, kPatch))
        return facts;
    facts.patchType = patch[1] == "quad" ? MTLPatchTypeQuad : MTLPatchTypeTriangle;
    facts.controlPointCount = int32_t(std::stoi(patch[2]));

    static const std::regex kStageIn("([A-Za-z_][A-Za-z0-9_]*)\\s+[A-Za-z_][A-Za-z0-9_]*\\s*\\[\\[\\s*stage_in\\s*\\]\\]");
    const std::string parameters = ParametersAt(source, open);
    std::smatch stageIn;
    // A patch function without a stage_in parameter still reports its patch type and control point
    // count, with no attributes.
    if (!std::regex_search(parameters, stageIn, kStageIn))
        return facts;
    // The body runs to the first '}'. The name goes into the pattern unescaped, which works
    // because both callers pass identifiers captured by the patterns here. An unknown struct gives
    // an empty body, in which AttributesOf finds nothing.
    auto bodyOf = [&source](const std::string& name) {
        const std::regex declaration("struct\\s+" + name + "\\s*\\{([^}]*)\\}");
        std::smatch found;
        return std::regex_search(source, found, declaration) ? std::string(found[1]) : std::string();
    };
    const std::string patchBody = bodyOf(stageIn[1]);
    static const std::regex kControlPoints("patch_control_point\\s*<\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*>");
    std::smatch controlPoints;
    // Control-point attributes go in ahead of the patch's own. Within each group they keep source
    // order and are not sorted by index.
    if (std::regex_search(patchBody, controlPoints, kControlPoints))
        facts.stageInputAttributes = AttributesOf(bodyOf(controlPoints[1]), true);
    for (const MTLAttribute& attribute : AttributesOf(patchBody, false))
        facts.stageInputAttributes.push_back(attribute);
    return facts;
}
} // namespace

// m_Names, m_Types and m_Tessellation are parallel: each entry point pushes one element to all
// three, and newFunctionWithName reads them by one shared index.
MTLLibrary::MTLLibrary(const std::string& source, bool fastMath) : m_Source(source), m_FastMath(fastMath)
{
    // No ';', brace or parenthesis may stand between the keyword and the name, so the name is the
    // identifier right before the first "(": "vertex Out vsMain(" gives "vertex" and "vsMain".
    static const std::regex kEntryPoint("\\b(vertex|fragment|kernel)\\b[^;{}()]*?\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\(");
    for (std::sregex_iterator it(source.begin(), source.end(), kEntryPoint), end; it != end; ++it)
    {
        const std::string kind = (*it)[1];
        m_Names.push_back((*it)[2]);
        m_Types.push_back(kind == "vertex" ? MTLFunctionTypeVertex
                          : kind == "fragment" ? MTLFunctionTypeFragment : MTLFunctionTypeKernel);
        const size_t kindStart = size_t(it->position(1));
        // The pattern ends in "(", so the match's last character is the opening parenthesis that
        // ParametersAt needs.
        const size_t open = size_t(it->position(0) + it->length(0) - 1);
        m_Tessellation.push_back(kind == "vertex" ? TessellationOf(source, kindStart, open) : MTLFunctionTessellation());
    }
}

// Builds a new object on each call. With duplicate names the first in the source wins; an unknown
// name gives null.
std::shared_ptr<MTLFunction> MTLLibrary::newFunctionWithName(const std::string& name) const
{
    for (size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i] == name)
            return std::make_shared<MTLFunction>(name, m_Types[i], m_Tessellation[i]);
    return nullptr;
}

// Without a stage input the key is the bare function name. Otherwise used slots are appended:
// attribute 0 with format 30 in buffer 1 at offset 0 adds " a0=30@1+0". Slots with format 0 or
// stride 0 count as unused and leave no trace in the key.
MTLComputePipelineState::MTLComputePipelineState(const MTLFunction& function, uint32_t maxThreads,
                                                 const MTLStageInputOutputDescriptor* stageInput)
    : m_Key(function.name()), m_MaxThreads(maxThreads)
{
    if (stageInput == nullptr)
        return;
    for (size_t a = 0; a < stageInput->attributes.size(); ++a)
    {
        const MTLAttributeDescriptor* attribute = stageInput->attributes[a].get();
        if (attribute != nullptr && attribute->format != 0)
            m_Key += " a" + std::to_string(a) + "=" + std::to_string(attribute->format) + "@" +
                     std::to_string(attribute->bufferIndex) + "+" + std::to_string(attribute->offset);
    }
    for (size_t l = 0; l < stageInput->layouts.size(); ++l)
    {
        const MTLBufferLayoutDescriptor* layout = stageInput->layouts[l].get();
        if (layout != nullptr && layout->stride != 0)
            m_Key += " l" + std::to_string(l) + "=" + std::to_string(layout->stride) + "/" +
                     std::to_string(layout->stepFunction) + "/" + std::to_string(layout->stepRate);
    }
    m_Key += " i" + std::to_string(stageInput->indexType) + "@" + std::to_string(stageInput->indexBufferIndex);
}

MTLDepthStencilState::MTLDepthStencilState(const MTLDepthStencilDescriptor& descriptor)
    : m_DepthCompare(descriptor.depthCompareFunction), m_DepthWrite(descriptor.depthWriteEnabled)
{
    // Copying the face descriptors means later edits to the caller's descriptor do not reach this
    // state.
    if (descriptor.frontFaceStencil)
        m_Front.reset(new MTLStencilDescriptor(*descriptor.frontFaceStencil));
    if (descriptor.backFaceStencil)
        m_Back.reset(new MTLStencilDescriptor(*descriptor.backFaceStencil));
}

// For functions vs and fs, one opaque colour target of format 80 with full write mask, depth
// format 252 and no stencil, the key is "vs/fs c0=80 d=252 s=0 n=1". A sample count of 0 is taken
// as 1 before it enters the key.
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
        // A skipped slot keeps format 0, which ColorFormat also returns for an index of 8 or more.
        if (!color)
            continue;
        m_ColorFormats[i] = color->pixelFormat;
        m_Key += " c" + std::to_string(i) + "=" + std::to_string(color->pixelFormat);
        // Blend factors enter the key only while blending is on, so leftover factors on an opaque
        // target do not make two keys differ.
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
    // For an ordinary vertex function the tessellation settings are ignored and stay out of the
    // key, whatever the descriptor holds.
    if (descriptor.vertexFunction && descriptor.vertexFunction->patchType() != MTLPatchTypeNone)
    {
        m_PatchType = descriptor.vertexFunction->patchType();
        m_ControlPoints = uint32_t(std::max(descriptor.vertexFunction->patchControlPointCount(), 0));
        m_FactorStep = descriptor.tessellationFactorStepFunction;
        m_Key += " t=" + std::to_string(descriptor.tessellationPartitionMode) + "," +
                 std::to_string(descriptor.maxTessellationFactor) + "," +
                 std::to_string(descriptor.tessellationFactorStepFunction) + "," +
                 std::to_string(descriptor.tessellationOutputWindingOrder);
    }
    if (const MTLVertexDescriptor* vertex = descriptor.vertexDescriptor.get())
    {
        for (size_t a = 0; a < vertex->attributes.size(); ++a)
        {
            const MTLVertexAttributeDescriptor* attribute = vertex->attributes[a].get();
            if (!attribute || attribute->format == 0)
                continue;
            const uint32_t index = attribute->bufferIndex;
            // A missing layout, or a buffer index past the end of the layouts, gives stride 0,
            // per-vertex stepping and rate 1. A rate of 0 in a present layout also becomes 1, so
            // users of the fetch can divide by it.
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

// The bound is tested before the table is read, so a format of 54 or more returns 0 and does not
// index past the end.
uint32_t GetMTLVertexFormatSize(uint32_t format)
{
    // Metal's vertex formats 1 to 53 by number.
    static const uint8_t kSizes[54] = {0, 2, 3, 4, 2, 3, 4, 2, 3, 4, 2, 3, 4, 4, 6, 8, 4, 6, 8, 4, 6, 8, 4, 6, 8, 4, 6,
        8, 4, 8, 12, 16, 4, 8, 12, 16, 4, 8, 12, 16, 4, 4, 4, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2};
    return format < 54 ? kSizes[format] : 0;
}
