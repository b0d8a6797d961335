/*
 * Builds shader variants from serialized records and makes their GPU programs on demand.
 * CreateShaderSubProgram rejects variants that do not suit the device, prefers the record and code
 * found in the shader's blob, and hands them to Create, which fills in input bindings, channel
 * mask and parameters. The GPU program itself waits for EnsureGpuProgram, which makes it under a
 * lock and then drops the code bytes. Property names met in either phase are collected locally and
 * appended to a shared, locked list in one go.
 */
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GpuPrograms/SubProgramBlobReader.h"
#include "Runtime/Shaders/ShaderObjectInterface.h"
#include "Runtime/Utilities/Format.h"

namespace
{
struct BuiltinConstantBuffer
{
    const char* name;
    int32_t expectedSize;
    // Entries with false are skipped by ConstantBufferKind, so such a buffer counts as ordinary
    // whatever its size, and no warning is given.
    bool sizeTested;
};
const BuiltinConstantBuffer kBuiltinConstantBuffers[] = {
    {"VuruzStereoGlobals", 1088, true},   {"VuruzStereoGlobals_LeftRight", 1088, false},
    {"VuruzStereoEyeIndex", 16, true},    {"VuruzEyeIndex_Left", 16, false},
    {"VuruzEyeIndex_Right", 16, false},   {"VuruzStereoEyeIndices", 32, true},
    {"VuruzStereoEyeIndices_LeftRight", 32, false}, {"VuruzDrawCallInfo", 16, true},
};

int32_t CurrentRenderer()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}

// CheckGpuProgramUsable answers 0 for a usable type, so zero means yes here.
bool IsProgramTypeSupported(int32_t type)
{
    return CheckGpuProgramUsable(type) == 0;
}

const char* ShaderNameForMessage(const ShaderObjectInterface* shader)
{
    return shader != nullptr ? shader->GetShaderName() : "<unknown shader>";
}

int32_t ConstantBufferKind(const ConstantBuffer& buffer, int32_t renderer, const char* shaderName)
{
    // Compares the first 15 characters only, so any name that begins this way counts as
    // instancing, on every renderer and before the size test.
    if (std::strncmp(buffer.m_Name.c_str(), "VuruzInstancing", 15) == 0)
        return GpuProgramParameters::kConstantBufferInstancing;
    if (renderer != 2 && renderer != 13 && renderer != kGfxRendererMetal)
        return GpuProgramParameters::kConstantBufferOrdinary;
    // Rounds up to a multiple of 16, the unit of the sizes in the table: 1080 becomes 1088 and
    // matches, 1089 becomes 1104 and does not.
    const int32_t rounded = (buffer.m_Size + 15) & ~15;
    for (const BuiltinConstantBuffer& builtin : kBuiltinConstantBuffers)
    {
        if (!builtin.sizeTested || buffer.m_Name != builtin.name)
            continue;
        // Name and rounded size must both match before the buffer is marked as filled by the
        // device. On a size mismatch the shader still loads, with a warning and the buffer treated
        // as ordinary.
        if (rounded == builtin.expectedSize)
            return GpuProgramParameters::kConstantBufferDeviceFilled;
        WarningString(FormatString("Expected size of %s constant buffer is %i, but found %i in shader '%s'. Stereo "
                                   "rendering may not work.",
                                   builtin.name, builtin.expectedSize, rounded, shaderName)
                          .c_str());
        break;
    }
    return GpuProgramParameters::kConstantBufferOrdinary;
}

ShaderFormSubProgram* Create(const SerializedSubProgram& s, const uint8_t* code, size_t codeLength,
                             ShaderUsedPropertyNames* usedNames, const ShaderObjectInterface* shader);
} // namespace

// Duplicates are not filtered, so a name used by several variants can appear several times.
void ShaderUsedPropertyNames::Append(const GpuProgramParameters::NameList& names)
{
    m_Lock.Lock();
    for (int32_t name : names)
        m_Names.push_back(name);
    m_Lock.Unlock();
}

// Returns a copy so that the caller can walk it without the lock while other threads append.
GpuProgramParameters::NameList ShaderUsedPropertyNames::Get()
{
    m_Lock.Lock();
    GpuProgramParameters::NameList copy(m_Names);
    m_Lock.Unlock();
    return copy;
}

ShaderFormSubProgram::ShaderFormSubProgram(const char* shaderName, int32_t programType, const uint8_t* code,
                                           size_t codeLength, ShaderUsedPropertyNames* usedNames,
                                           const ShaderKeywordSet& keywords)
    : m_Params(new GpuProgramParameters()), m_ChannelMask(-1), m_GpuProgram(nullptr), m_Keywords(keywords),
      m_ProgramType(programType), m_Code(kMemShader), m_ShaderName(shaderName, kMemShader), m_UsedNames(usedNames)
{
    // -1 marks a vertex channel without an input; Create overwrites only the channels it finds
    // bound.
    for (int32_t& input : m_InputBindings)
        input = -1;
    // The bytes are copied, so the caller's blob need not outlive this object. The test keeps a
    // null code pointer of length 0 out of assign.
    if (codeLength != 0)
        m_Code.assign(code, code + codeLength);
}

ShaderFormSubProgram::~ShaderFormSubProgram()
{
    delete m_GpuProgram.load(std::memory_order_acquire);
}

// Cheap once the program exists: the first test needs no lock. It is repeated under the lock
// because another thread may have finished while this one waited. If creation returns null, code
// and name are kept and the next call tries again.
void ShaderFormSubProgram::EnsureGpuProgram()
{
    if (GetGpuProgram() != nullptr)
        return;
    // One creator at a time: the code and the name are released by whoever succeeds.
    m_CreateLock.Lock();
    if (GetGpuProgram() == nullptr)
    {
        CreateGpuProgramOutput output;
        // The creator works on copies of the parameters, mask and bindings, so a failed attempt
        // leaves this object as it was.
        output.params = *m_Params;
        GpuProgramParameters::NameList reported(kMemShader);
        output.names = &reported;
        output.shaderName = &m_ShaderName;
        output.vertexChannelMask = m_ChannelMask;
        std::memcpy(output.inputBindings, m_InputBindings, sizeof(m_InputBindings));
        std::memcpy(output.keywords, m_Keywords.GetWords(), sizeof(output.keywords));
        GpuProgram* program = CreateGpuProgram(m_ProgramType, m_Code, output);
        if (program != nullptr)
        {
            // A program that exists but is unsupported is still stored below. It is not made a
            // second time, and callers must ask IsSupported() themselves, as ShaderFormProgram
            // does.
            if (program->IsSupported())
                program->SetInputBindings(m_InputBindings);
            // Names are passed on only after success, so attempts that return null add nothing to
            // the shared list.
            if (m_UsedNames != nullptr && !reported.empty())
                m_UsedNames->Append(reported);
            if (output.newParams != nullptr)
                *m_Params = *output.newParams;
            // -1 means that no mask was supplied, so the present one stays.
            if (output.vertexChannelMask != -1)
                m_ChannelMask = output.vertexChannelMask;
            m_Code.clear_dealloc();
            m_ShaderName.clear();
            // Stored last and with release order: a thread that loads the pointer with acquire
            // order also sees the final parameters and channel mask. Moving it up would let others
            // use them half written.
            m_GpuProgram.store(program, std::memory_order_release);
        }
    }
    m_CreateLock.Unlock();
}

namespace
{
ShaderFormSubProgram* Create(const SerializedSubProgram& s, const uint8_t* code, size_t codeLength,
                             ShaderUsedPropertyNames* usedNames, const ShaderObjectInterface* shader)
{
    // Nothing built here is visible to other threads until it is returned, so the parameters are
    // filled without a lock.
    const int32_t renderer = CurrentRenderer();
    if (!IsProgramTypeSupported(s.m_GpuProgramType))
        return nullptr;
    const char* shaderName = ShaderNameForMessage(shader);
    // Held by a unique_ptr so that the two limit checks below can return null without leaking the
    // half-built variant.
    std::unique_ptr<ShaderFormSubProgram> result(
        new ShaderFormSubProgram(shaderName, s.m_GpuProgramType, code, codeLength, usedNames, s.m_KeywordSet));

    int32_t* inputs = result->GetInputBindingsForUpdate();
    if (s.m_GpuProgramType >= 23 && s.m_GpuProgramType <= 25)
    {
        // Old bundles numbered Metal vertex inputs from 0 instead of 13.
        int32_t minimum = 13;
        for (const ShaderBindChannel& channel : s.m_Channels.m_Channels)
        {
            if (channel.target < minimum)
            {
                WarningString(FormatString("Encountered vertex attr %d (expecting minimum to be %d). Assuming old "
                                           "AssetBundle and renumbering shader input bindings.",
                                           channel.target, 13)
                                  .c_str());
                minimum = channel.target;
            }
        }
        for (const ShaderBindChannel& channel : s.m_Channels.m_Channels)
        {
            const int32_t input = channel.target - minimum;
            // The source indexes the binding array, so it is checked against the channel count.
            // Channels that fail either range keep -1.
            if (channel.source >= 0 && channel.source < GpuProgram::kVertexChannelCount && input >= 0 && input <= 15)
                inputs[channel.source] = input;
        }
    }
    // On these renderers the mask is worked out from the channel list; elsewhere the stored one is
    // used as it is.
    const bool recompute = renderer == 2 || renderer == 14 || renderer == 18 || renderer == 23;
    result->SetChannelMask(recompute ? s.m_Channels.ComputeSourceMap() : s.m_Channels.m_SourceMap);

    GpuProgramParameters& params = result->GetParameters();
    // Collected here and handed to the pass in one append.
    GpuProgramParameters::NameList built(kMemShader);
    GpuProgramParameters::NameList* names = usedNames != nullptr ? &built : nullptr;
    // The two -1 arguments stand for no constant buffer and no struct; the calls inside the buffer
    // loop pass real indices there.
    for (const VectorParameter& p : s.m_VectorParams)
        params.AddValueParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_Dim, -1, -1, names);
    for (const MatrixParameter& p : s.m_MatrixParams)
        params.AddMatrixParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_RowCount, 4, -1, -1, names);
    for (const ConstantBuffer& buffer : s.m_ConstantBuffers)
    {
        // Stays -1 when no binding carries the buffer's name. The first match wins.
        int32_t bindIndex = -1;
        for (const BufferBinding& binding : s.m_ConstantBufferBindings)
        {
            if (binding.m_Name == buffer.m_Name)
            {
                bindIndex = binding.m_Index;
                break;
            }
        }
        const int32_t kind = ConstantBufferKind(buffer, renderer, shaderName);
        const int32_t bufferIndex = params.AddConstantBuffer(buffer.m_Name.c_str(), buffer.m_Size, bindIndex, kind);
        for (const VectorParameter& p : buffer.m_VectorParams)
            params.AddValueParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_Dim, bufferIndex, -1,
                                 names);
        for (const MatrixParameter& p : buffer.m_MatrixParams)
            params.AddMatrixParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_RowCount, 4, bufferIndex,
                                  -1, names);
        for (const StructParameter& structure : buffer.m_StructParams)
        {
            // The struct is added before its members because they refer to it by the index
            // returned here.
            const int32_t structIndex = params.AddStructParam(bufferIndex, structure.m_Name.c_str(), structure.m_Index,
                                                              structure.m_StructSize, structure.m_ArraySize);
            for (const VectorParameter& p : structure.m_VectorMembers)
                params.AddValueParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_Dim, bufferIndex,
                                     structIndex, names);
            for (const MatrixParameter& p : structure.m_MatrixMembers)
                params.AddMatrixParam(p.m_Name.c_str(), p.m_Index, p.m_ArraySize, p.m_Type, p.m_RowCount, 4,
                                      bufferIndex, structIndex, names);
        }
    }

    const GraphicsCaps& caps = GetGraphicsCaps();
    for (const TextureParameter& p : s.m_TextureParams)
        params.AddTextureParam(p.m_Name.c_str(), p.m_Index, p.m_SamplerIndex, p.m_MultiSampled, p.m_Dim, names);
    // Reaching the limit exactly is allowed; one texture more drops the whole variant. The message
    // is posted once, since many variants of a shader can run into the same limit.
    if (static_cast<int32_t>(s.m_TextureParams.size()) > caps.maxTextureUnits)
    {
        PostLogRecordOnce(FormatString("Shader '%s' uses %d texture parameters, more than the %d supported by the "
                                       "current graphics device.",
                                       shaderName, static_cast<int>(s.m_TextureParams.size()), caps.maxTextureUnits)
                              .c_str(),
                          kLogModeScriptingError, 0);
        return nullptr;
    }
    for (const UAVParameter& p : s.m_UAVParams)
        params.AddUAVParam(p.m_Name.c_str(), p.m_Index, p.m_OriginalIndex, names);
    if (static_cast<int32_t>(s.m_UAVParams.size()) > caps.maxRandomWriteTargets)
    {
        PostLogRecordOnce(FormatString("Shader '%s' uses %d random write textures, more than the %d supported by the "
                                       "current graphics device.",
                                       shaderName, static_cast<int>(s.m_UAVParams.size()), caps.maxRandomWriteTargets)
                              .c_str(),
                          kLogModeScriptingError, 0);
        return nullptr;
    }
    for (const SamplerParameter& p : s.m_Samplers)
        params.AddSampler((static_cast<uint64_t>(p.sampler) << 32) | static_cast<uint32_t>(p.bindPoint));
    for (const BufferBinding& p : s.m_BufferParams)
        params.AddBufferParam(p.m_Name.c_str(), p.m_Index, names);
    params.ComputeShaderParamsSize();
    // Placed after both limit checks, so a rejected variant leaves no names in the shared list.
    if (usedNames != nullptr && !built.empty())
        usedNames->Append(built);
    return result.release();
}
} // namespace

// Null means that the variant does not suit this device or its entry. Tier, capability and program
// type mismatches are silent, and ShaderFormProgram::AddSubProgram accepts the null.
ShaderFormSubProgram* CreateShaderSubProgram(const SerializedSubProgram& s, ShaderUsedPropertyNames* usedNames,
                                             const ShaderObjectInterface* shader)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Tiers up to 2 must equal the device's tier, so a tier 1 variant is rejected on a tier 2
    // device; a higher value fits every device.
    if (s.m_ShaderHardwareTier <= 2 && s.m_ShaderHardwareTier != caps.graphicsTier)
        return nullptr;
    // Each required bit must be among the device's: needing 0b0110 with only 0b0010 present leaves
    // 0b0010, which differs, so the variant is rejected.
    if ((static_cast<uint32_t>(s.m_ShaderRequirements) & caps.shaderCaps) != static_cast<uint32_t>(s.m_ShaderRequirements))
        return nullptr;
    if (s.m_BlobIndex != SerializedSubProgram::kNoBlobIndex)
    {
        // A stored type of 0 is let through here, because the type is read from the blob entry
        // below and checked there.
        if (s.m_GpuProgramType != 0 && !IsProgramTypeSupported(s.m_GpuProgramType))
            return nullptr;
        const uint8_t* entry = nullptr;
        uint32_t length = 0;
        if (shader != nullptr && shader->GetSubProgramBlob(s.m_BlobIndex, entry, length))
        {
            // The type is peeked at first, so entries for unusable program types are not parsed in
            // full.
            const int32_t type = PeekSubProgramBlobType(entry, length);
            if (type == 0 || !IsProgramTypeSupported(type))
                return nullptr;
            SubProgramBlobContents contents = ReadSubProgramFromBlob(entry, entry + length);
            if (contents.program != nullptr)
            {
                // The entry's own record describes the variant; the stored one only pointed at it.
                return Create(*contents.program, entry + contents.codeOffset, contents.codeLength, usedNames,
                              shader);
            }
            WarningString(FormatString("Failed to load GpuProgram from binary shader data in '%s'.",
                                       ShaderNameForMessage(shader))
                              .c_str());
        }
        else if (CurrentRenderer() != kGfxRendererNone)
            WarningString(FormatString("Failed to find expected binary shader data in '%s'.",
                                       ShaderNameForMessage(shader))
                              .c_str());
    }
    // Reached when the record has no blob index, and also after a blob entry could not be found or
    // read. The variant then comes from the stored record alone, with no code bytes.
    return Create(s, nullptr, 0, usedNames, shader);
}
