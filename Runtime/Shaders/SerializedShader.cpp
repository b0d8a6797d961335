/*
 * Defines the stored form of a shader, from the whole shader down to passes, sub-programs and
 * single parameters. Each Transfer template lists its fields once for reading, writing, converting
 * and type tree generation, so the order, names and alignment given here are the data layout. The
 * Add methods fill a sub-program with names as strings. A pass replaces those strings by indices
 * into its own name table before a binary write, and restores them after a read.
 */
#include "Runtime/Shaders/SerializedShader.h"
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/SerializedShaderTransferHelpers.h"
#include "Runtime/Shaders/ShaderKeywordRegistry.h"

// Only the name's index is transferred, not m_Name. The string comes back when the owning pass
// runs ResolveNameIndices, so a parameter read outside a pass has just its index.
template <class TransferFunction> void VectorParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_ArraySize, "m_ArraySize");
    TransferNarrowed<int8_t>(transfer, m_Type, "m_Type");
    transfer.Transfer(m_Dim, "m_Dim");
    // The narrowed type and the dimension are byte-sized, so padding is needed before the next
    // record starts.
    transfer.Align();
}

template <class TransferFunction> void MatrixParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_ArraySize, "m_ArraySize");
    TransferNarrowed<int8_t>(transfer, m_Type, "m_Type");
    transfer.Transfer(m_RowCount, "m_RowCount");
    transfer.Align();
}

template <class TransferFunction> void StructParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_ArraySize, "m_ArraySize");
    transfer.Transfer(m_StructSize, "m_StructSize");
    TransferAligned(transfer, m_VectorMembers, "m_VectorMembers");
    TransferAligned(transfer, m_MatrixMembers, "m_MatrixMembers");
}

template <class TransferFunction> void ConstantBuffer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    // Matrices come before vectors here, while a sub-program transfers its vectors first. The two
    // orders are both part of the layout and can't be unified without changing stored data.
    TransferAligned(transfer, m_MatrixParams, "m_MatrixParams");
    TransferAligned(transfer, m_VectorParams, "m_VectorParams");
    TransferAligned(transfer, m_StructParams, "m_StructParams");
    transfer.Transfer(m_Size, "m_Size");
}

template <class TransferFunction> void TextureParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_SamplerIndex, "m_SamplerIndex");
    transfer.Transfer(m_MultiSampled, "m_MultiSampled");
    TransferNarrowed<int8_t>(transfer, m_Dim, "m_Dim");
    transfer.Align();
}

template <class TransferFunction> void BufferBinding::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
}

template <class TransferFunction> void UAVParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_NameIndex, "m_NameIndex");
    transfer.Transfer(m_Index, "m_Index");
    transfer.Transfer(m_OriginalIndex, "m_OriginalIndex");
}

// A sampler has no name, so it has no name index either and takes no part in the numbering of a
// pass.
template <class TransferFunction> void SamplerParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sampler, "sampler");
    transfer.Transfer(bindPoint, "bindPoint");
}

// A signed byte keeps the target value -1, which ComputeSourceMap treats as no target. There is no
// padding per channel; the enclosing list is transferred with TransferAligned.
template <class TransferFunction> void ShaderBindChannel::Transfer(TransferFunction& transfer)
{
    TransferNarrowed<int8_t>(transfer, source, "source");
    TransferNarrowed<int8_t>(transfer, target, "target");
}

template <class TransferFunction> void ParserBindChannels::Transfer(TransferFunction& transfer)
{
    TransferAligned(transfer, m_Channels, "m_Channels");
    transfer.Transfer(m_SourceMap, "m_SourceMap");
}

// Keeps at most one channel per target: binding a target again replaces its source. A target of -1
// adds no channel but still marks the source in the map. Bits are only added here, so after
// Bind(0, 3) and Bind(2, 3) there is one channel, from 2 to 3, while m_SourceMap has gained bits 0
// and 2.
void ParserBindChannels::Bind(int32_t source, int32_t target)
{
    if (target != -1)
    {
        bool replaced = false;
        for (ShaderBindChannel& channel : m_Channels)
        {
            if (channel.target == target)
            {
                channel.source = source;
                replaced = true;
                break;
            }
        }
        if (!replaced)
        {
            ShaderBindChannel channel;
            channel.source = source;
            channel.target = target;
            m_Channels.push_back(channel);
        }
    }
    // The remainder keeps the shift inside 32 bits, and shifting an unsigned 1 makes source 31
    // valid too. Sources 32 apart share a bit: 33 sets the same bit as 1.
    m_SourceMap |= static_cast<int32_t>(1u << (static_cast<uint32_t>(source) % 32));
}

// Derives the map from the channels alone, so it can hold fewer bits than m_SourceMap. For an
// empty object after Bind(0, 3) and Bind(2, 3) it returns 4, the bit of source 2, because the
// channel from source 0 was replaced.
int32_t ParserBindChannels::ComputeSourceMap() const
{
    uint32_t map = 0;
    for (const ShaderBindChannel& channel : m_Channels)
        if (channel.target != -1)
            map |= 1u << (static_cast<uint32_t>(channel.source) % 32);
    return static_cast<int32_t>(map);
}

// Reserves capacity only; the lists start empty and may grow past these sizes.
SerializedSubProgram::SerializedSubProgram()
{
    m_VectorParams.reserve(8);
    m_MatrixParams.reserve(4);
    m_TextureParams.reserve(4);
}

template <class TransferFunction> void SerializedSubProgram::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_BlobIndex, "m_BlobIndex");
    transfer.Transfer(m_Channels, "m_Channels");
    // The keyword set itself is not transferred. Its keywords travel as indices into the pass's
    // name table, filled by BuildNameIndices and turned back into a set by ResolveNameIndices. A
    // sub-program transferred on its own carries the indices as they stand.
    TransferAligned(transfer, m_KeywordIndices, "m_KeywordIndices");
    TransferNarrowed<int8_t>(transfer, m_ShaderHardwareTier, "m_ShaderHardwareTier");
    TransferNarrowed<int8_t>(transfer, m_GpuProgramType, "m_GpuProgramType");
    transfer.Align();
    TransferAligned(transfer, m_VectorParams, "m_VectorParams");
    TransferAligned(transfer, m_MatrixParams, "m_MatrixParams");
    TransferAligned(transfer, m_TextureParams, "m_TextureParams");
    TransferAligned(transfer, m_BufferParams, "m_BufferParams");
    TransferAligned(transfer, m_ConstantBuffers, "m_ConstantBuffers");
    TransferAligned(transfer, m_ConstantBufferBindings, "m_ConstantBufferBindings");
    TransferAligned(transfer, m_UAVParams, "m_UAVParams");
    TransferAligned(transfer, m_Samplers, "m_Samplers");
    transfer.Transfer(m_ShaderRequirements, "m_ShaderRequirements");
}

// Makes the new buffer the current one, and the vector, matrix and struct parameters added
// afterwards go into it. Call order therefore matters: parameters of the program itself must be
// added before the first buffer, and a buffer must be complete before the next one is added.
void SerializedSubProgram::AddConstantBuffer(const char* name, int32_t size)
{
    ConstantBuffer buffer;
    buffer.m_Name = name;
    buffer.m_Size = size;
    m_ConstantBuffers.push_back(std::move(buffer));
}

namespace
{
// The structure of the current constant buffer that a "Struct.member" name belongs to; the member
// part of the name comes back in member.
StructParameter* FindStructForMember(std::vector<ConstantBuffer>& buffers, const char* name, const char*& member)
{
    // Splits at the first dot only: "Light.color.x" looks for the structure "Light" and gives the
    // member "color.x".
    const char* dot = std::strchr(name, '.');
    if (dot == nullptr || buffers.empty())
        return nullptr;
    const size_t length = static_cast<size_t>(dot - name);
    // Only the last buffer is searched, so a structure has to be added before its members and in
    // the same buffer.
    for (StructParameter& structure : buffers.back().m_StructParams)
    {
        // The lengths are compared first because the structure part of the name does not end in a
        // terminator. It also keeps "Light" from matching "LightData.color", where the part before
        // the dot has 9 characters against 5.
        if (structure.m_Name.size() == length && std::memcmp(structure.m_Name.data(), name, length) == 0)
        {
            member = dot + 1;
            return &structure;
        }
    }
    return nullptr;
}

// A "Struct.member" name goes into that structure of the current constant buffer, any other name
// into the current buffer, or into the program's own list before any buffer was added.
template <class Param>
void AddValueParam(std::vector<ConstantBuffer>& buffers, std::vector<Param>& programParams,
                   std::vector<Param> StructParameter::*structMembers, std::vector<Param> ConstantBuffer::*bufferParams,
                   const char* name, Param& param)
{
    const char* member = nullptr;
    if (StructParameter* structure = FindStructForMember(buffers, name, member))
    {
        // The member is stored without its prefix, since the enclosing structure already holds it.
        param.m_Name = member;
        (structure->*structMembers).push_back(std::move(param));
        return;
    }
    // A dotted name without a matching structure lands here too and keeps its full text. The
    // parameter is moved from on both paths, so the caller must not use it afterwards.
    param.m_Name = name;
    (buffers.empty() ? programParams : buffers.back().*bufferParams).push_back(std::move(param));
}
} // namespace

// The name index is not set here; BuildNameIndices assigns it when the pass is written. The
// dimension is cut to a signed byte and must fit in -128 to 127.
void SerializedSubProgram::AddVectorParam(const char* name, int32_t index, int32_t arraySize, int32_t type,
                                          int32_t dim)
{
    VectorParameter param;
    param.m_Index = index;
    param.m_ArraySize = arraySize;
    param.m_Type = type;
    param.m_Dim = static_cast<int8_t>(dim);
    AddValueParam(m_ConstantBuffers, m_VectorParams, &StructParameter::m_VectorMembers, &ConstantBuffer::m_VectorParams,
                  name, param);
}

void SerializedSubProgram::AddMatrixParam(const char* name, int32_t index, int32_t arraySize, int32_t type,
                                          int32_t rowCount)
{
    MatrixParameter param;
    param.m_Index = index;
    param.m_ArraySize = arraySize;
    param.m_Type = type;
    param.m_RowCount = static_cast<int8_t>(rowCount);
    AddValueParam(m_ConstantBuffers, m_MatrixParams, &StructParameter::m_MatrixMembers, &ConstantBuffer::m_MatrixParams,
                  name, param);
}

void SerializedSubProgram::AddStructParam(const char* name, int32_t index, int32_t arraySize, int32_t structSize)
{
    // A program has no structure list of its own, so a structure added before any buffer is
    // dropped without a message. Names such as "Struct.member" then find no structure and are
    // stored whole.
    if (m_ConstantBuffers.empty())
        return;
    StructParameter param;
    param.m_Name = name;
    param.m_Index = index;
    param.m_ArraySize = arraySize;
    param.m_StructSize = structSize;
    m_ConstantBuffers.back().m_StructParams.push_back(std::move(param));
}

// Textures belong to the program whether or not a buffer is current, and a dot in the name has no
// special meaning here.
void SerializedSubProgram::AddTextureParam(const char* name, int32_t index, int32_t samplerIndex, bool multiSampled,
                                           int32_t dim)
{
    TextureParameter param;
    param.m_Name = name;
    param.m_Index = index;
    param.m_SamplerIndex = samplerIndex;
    param.m_MultiSampled = multiSampled;
    param.m_Dim = dim;
    m_TextureParams.push_back(std::move(param));
}

// Records a name and a slot only. It neither creates a constant buffer nor changes which one is
// current, so it may be called between the parameters of a buffer.
void SerializedSubProgram::AddConstantBufferBinding(const char* name, int32_t index)
{
    BufferBinding binding;
    binding.m_Name = name;
    binding.m_Index = index;
    m_ConstantBufferBindings.push_back(std::move(binding));
}

void SerializedSubProgram::AddBufferParam(const char* name, int32_t index)
{
    BufferBinding binding;
    binding.m_Name = name;
    binding.m_Index = index;
    m_BufferParams.push_back(std::move(binding));
}

void SerializedSubProgram::AddUAVParam(const char* name, int32_t index, int32_t originalIndex)
{
    UAVParameter param;
    param.m_Name = name;
    param.m_Index = index;
    param.m_OriginalIndex = originalIndex;
    m_UAVParams.push_back(std::move(param));
}

void SerializedSubProgram::AddSamplerParam(uint32_t sampler, int32_t bindPoint)
{
    SamplerParameter param;
    param.sampler = sampler;
    param.bindPoint = bindPoint;
    m_Samplers.push_back(param);
}

template <class TransferFunction> void SerializedProgram::Transfer(TransferFunction& transfer)
{
    TransferAligned(transfer, m_SubPrograms, "m_SubPrograms");
}

template <class TransferFunction> void SerializedShaderFloatValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(val, "val");
    TransferPropertyName(transfer, name, "name");
}

template <class TransferFunction> void SerializedShaderVectorValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(w, "w");
    TransferPropertyName(transfer, name, "name");
}

// Also called directly on the state node for version 1 data, so the field names here must keep
// matching that older layout as well.
template <class TransferFunction> void SerializedShaderRTBlendState::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(srcBlend, "srcBlend");
    transfer.Transfer(destBlend, "destBlend");
    transfer.Transfer(srcBlendAlpha, "srcBlendAlpha");
    transfer.Transfer(destBlendAlpha, "destBlendAlpha");
    transfer.Transfer(blendOp, "blendOp");
    transfer.Transfer(blendOpAlpha, "blendOpAlpha");
    transfer.Transfer(colMask, "colMask");
}

template <class TransferFunction> void SerializedStencilOp::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(pass, "pass");
    transfer.Transfer(fail, "fail");
    transfer.Transfer(zFail, "zFail");
    transfer.Transfer(comp, "comp");
}

template <class TransferFunction> void SerializedShaderState::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_Name, "m_Name");
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // Version 1 kept one blend state in the state node itself.
        if (transfer.IsOldVersion(1))
        {
            // Called directly instead of through transfer.Transfer, which would look for a child
            // field of its own. This way srcBlend and the rest are looked up in the state node.
            rtBlend[0].Transfer(transfer);
            rtSeparateBlend = false;
        }
    }
    for (int i = 0; i < 8; ++i)
    {
        // The names run from "rtBlend0" to "rtBlend7", 8 characters and a terminator, so the
        // buffer has room. They are part of the stored layout.
        char name[16];
        std::snprintf(name, sizeof(name), "rtBlend%d", i);
        transfer.Transfer(rtBlend[i], name);
    }
    transfer.Transfer(rtSeparateBlend, "rtSeparateBlend");
    transfer.Align();
    transfer.Transfer(zClip, "zClip");
    transfer.Transfer(zTest, "zTest");
    transfer.Transfer(zWrite, "zWrite");
    transfer.Transfer(culling, "culling");
    transfer.Transfer(offsetFactor, "offsetFactor");
    transfer.Transfer(offsetUnits, "offsetUnits");
    transfer.Transfer(alphaToMask, "alphaToMask");
    transfer.Transfer(stencilOp, "stencilOp");
    transfer.Transfer(stencilOpFront, "stencilOpFront");
    transfer.Transfer(stencilOpBack, "stencilOpBack");
    transfer.Transfer(stencilReadMask, "stencilReadMask");
    transfer.Transfer(stencilWriteMask, "stencilWriteMask");
    transfer.Transfer(stencilRef, "stencilRef");
    transfer.Transfer(fogStart, "fogStart");
    transfer.Transfer(fogEnd, "fogEnd");
    transfer.Transfer(fogDensity, "fogDensity");
    transfer.Transfer(fogColor, "fogColor");
    transfer.Transfer(fogMode, "fogMode");
    transfer.Transfer(gpuProgramID, "gpuProgramID");
    transfer.Transfer(m_Tags, "m_Tags");
    transfer.Transfer(m_LOD, "m_LOD");
    transfer.Transfer(lighting, "lighting");
    transfer.Align();
}

// Compares raw bytes, independent of locale. When one string is a prefix of the other, the shorter
// comes first: "Tex" and "Tex2" agree in 3 bytes, then 3 < 4 decides. Equal strings give false in
// both directions, as an ordered container requires.
bool StringByteLess::operator()(const core::string& a, const core::string& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    const int order = std::memcmp(a.data(), b.data(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
}

int GetOrAddNameIndex(ShaderNameIndexMap& table, const core::string& name)
{
    const ShaderNameIndexMap::const_iterator found = table.find(name);
    if (found != table.end())
        return found->second;
    // The size before insertion is the next free index. From an empty table, "_Color" gets 0,
    // "_MainTex" gets 1, and "_Color" again returns 0. This holds while entries are only added
    // here; erasing a single one would let an index be given out twice.
    const int index = static_cast<int>(table.size());
    table.emplace(name, index);
    return index;
}

// The pointer leads into the pass itself and is valid as long as the pass stays in place. The
// loops in BuildNameIndices and ResolveNameIndices use the result without a null test, so each
// value from kStageVertex to kStageDomain needs a case.
SerializedProgram* SerializedPass::GetProgram(int stage)
{
    switch (stage)
    {
    case kStageVertex:
        return &progVertex;
    case kStageFragment:
        return &progFragment;
    case kStageGeometry:
        return &progGeometry;
    case kStageHull:
        return &progHull;
    case kStageDomain:
        return &progDomain;
    default:
        return nullptr;
    }
}

namespace
{
// Visits every named record of a sub-program in numbering order.
template <class Visitor> void ForEachNamedRecord(SerializedSubProgram& program, Visitor visit)
{
    // The visitor receives references to both name and index, so one walk serves both directions:
    // building writes the index, resolving writes the name. Reordering these loops changes the
    // numbers given to new names and with them the written data.
    for (VectorParameter& p : program.m_VectorParams)
        visit(p.m_Name, p.m_NameIndex);
    for (MatrixParameter& p : program.m_MatrixParams)
        visit(p.m_Name, p.m_NameIndex);
    for (TextureParameter& p : program.m_TextureParams)
        visit(p.m_Name, p.m_NameIndex);
    for (UAVParameter& p : program.m_UAVParams)
        visit(p.m_Name, p.m_NameIndex);
    for (ConstantBuffer& buffer : program.m_ConstantBuffers)
        visit(buffer.m_Name, buffer.m_NameIndex);
    // A second loop, so that all buffer names are numbered before any buffer's contents. Buffers A
    // with vector x and B with vector y are visited as A, B, x, y.
    for (ConstantBuffer& buffer : program.m_ConstantBuffers)
    {
        for (VectorParameter& p : buffer.m_VectorParams)
            visit(p.m_Name, p.m_NameIndex);
        for (MatrixParameter& p : buffer.m_MatrixParams)
            visit(p.m_Name, p.m_NameIndex);
        for (StructParameter& s : buffer.m_StructParams)
            visit(s.m_Name, s.m_NameIndex);
        // Structure names come before the members of any structure, for the same kind of grouping
        // as with the buffers.
        for (StructParameter& s : buffer.m_StructParams)
        {
            for (VectorParameter& p : s.m_VectorMembers)
                visit(p.m_Name, p.m_NameIndex);
            for (MatrixParameter& p : s.m_MatrixMembers)
                visit(p.m_Name, p.m_NameIndex);
        }
    }
    // A binding named like a constant buffer receives that buffer's index, because the table
    // already holds the name.
    for (BufferBinding& b : program.m_ConstantBufferBindings)
        visit(b.m_Name, b.m_NameIndex);
    for (BufferBinding& b : program.m_BufferParams)
        visit(b.m_Name, b.m_NameIndex);
}
} // namespace

// Numbers the names of the whole pass afresh, starting at 0. All stages share the table, so a name
// used by both the vertex and the fragment program has one index.
void SerializedPass::BuildNameIndices()
{
    m_NameIndices.clear();
    for (int stage = kStageVertex; stage <= kStageDomain; ++stage)
    {
        // Bit n of the mask stands for stage n. Sub-programs of a stage whose bit is clear get no
        // indices, so the mask must be set before the pass is written.
        if ((m_ProgramMask & (1u << stage)) == 0)
            continue;
        for (SerializedSubProgram& program : GetProgram(stage)->m_SubPrograms)
        {
            ForEachNamedRecord(program, [this](core::string& name, int32_t& index) {
                index = GetOrAddNameIndex(m_NameIndices, name);
            });
            program.m_KeywordIndices.clear();
            program.m_KeywordSet.ForEach([this, &program](int keyword) {
                const core::string name(ShaderKeywordRegistry::GetName(keyword));
                // Keywords share the table with the parameter names but are held in 16 bits, so a
                // keyword's index must not exceed 65535. Parameter indices have 32 bits.
                program.m_KeywordIndices.push_back(static_cast<uint16_t>(GetOrAddNameIndex(m_NameIndices, name)));
            });
        }
    }
}

void SerializedPass::ResolveNameIndices()
{
    // Reverse of m_NameIndices. It points at the table's own keys instead of copying them, which
    // works because the table is not changed during this method.
    std::unordered_map<int32_t, const core::string*> names;
    names.reserve(m_NameIndices.size());
    for (const auto& entry : m_NameIndices)
        names.emplace(entry.second, &entry.first);
    for (int stage = kStageVertex; stage <= kStageDomain; ++stage)
    {
        if ((m_ProgramMask & (1u << stage)) == 0)
            continue;
        for (SerializedSubProgram& program : GetProgram(stage)->m_SubPrograms)
        {
            ForEachNamedRecord(program, [&names](core::string& name, int32_t& index) {
                // Index -1 means that no name was assigned, and the record keeps the name it has.
                // An index absent from the table is passed over in the same way, without a
                // message.
                if (index == -1)
                    return;
                const auto found = names.find(index);
                if (found != names.end())
                    name = *found->second;
            });
            // The set is rebuilt from the indices alone, so keywords enabled earlier do not
            // survive. Going through names keeps the stored data independent of the registry's own
            // numbers.
            program.m_KeywordSet.Clear();
            for (uint16_t index : program.m_KeywordIndices)
            {
                const auto found = names.find(index);
                if (found != names.end())
                    program.m_KeywordSet.Enable(
                        ShaderKeywordRegistry::GetOrCreate(found->second->c_str(), kShaderKeywordTypeNone));
            }
        }
    }
}

template <class TransferFunction> void SerializedPass::Transfer(TransferFunction& transfer)
{
    // Must come before the first field, because the table is written ahead of the sub-programs
    // that refer to it. Type tree generation skips this step and leaves the indices as they are.
    if constexpr (std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value)
        BuildNameIndices();
    SerializedMapProxy<core::string, int32_t> nameIndices;
    if (!IsReadingTransfer<TransferFunction>::value)
        for (const auto& entry : m_NameIndices)
            nameIndices.items.emplace_back(entry.first, entry.second);
    transfer.Transfer(nameIndices, "m_NameIndices");
    // When the data has no such field, the table already in memory is kept instead of being
    // emptied. For a name occurring twice in the data, the first entry counts.
    if (IsReadingTransfer<TransferFunction>::value && LastFieldWasRead(transfer))
    {
        m_NameIndices.clear();
        for (const auto& entry : nameIndices.items)
            m_NameIndices.emplace(entry.first, entry.second);
    }
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_State, "m_State");
    transfer.Transfer(m_ProgramMask, "m_ProgramMask");
    transfer.Transfer(progVertex, "progVertex");
    transfer.Transfer(progFragment, "progFragment");
    transfer.Transfer(progGeometry, "progGeometry");
    transfer.Transfer(progHull, "progHull");
    transfer.Transfer(progDomain, "progDomain");
    transfer.Transfer(m_HasInstancingVariant, "m_HasInstancingVariant");
    transfer.Transfer(m_HasProceduralInstancingVariant, "m_HasProceduralInstancingVariant");
    transfer.Align();
    transfer.Transfer(m_UseName, "m_UseName");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_TextureName, "m_TextureName");
    transfer.Transfer(m_Tags, "m_Tags");
    // Has to be last: it needs the table, the program mask and all five programs. Names and
    // keyword sets of the sub-programs can be used only after this.
    if (IsReadingTransfer<TransferFunction>::value)
        ResolveNameIndices();
}

template <class TransferFunction> void SerializedTextureProperty::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_DefaultName, "m_DefaultName");
    transfer.Transfer(m_TexDim, "m_TexDim");
}

template <class TransferFunction> void SerializedProperty::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_Description, "m_Description");
    TransferAligned(transfer, m_Attributes, "m_Attributes");
    transfer.Transfer(m_Type, "m_Type");
    transfer.Transfer(m_Flags, "m_Flags");
    // The four defaults are separate fields whose names include the brackets, not an array with a
    // stored size.
    transfer.Transfer(m_DefValue[0], "m_DefValue[0]");
    transfer.Transfer(m_DefValue[1], "m_DefValue[1]");
    transfer.Transfer(m_DefValue[2], "m_DefValue[2]");
    transfer.Transfer(m_DefValue[3], "m_DefValue[3]");
    transfer.Transfer(m_DefTexture, "m_DefTexture");
}

template <class TransferFunction> void SerializedProperties::Transfer(TransferFunction& transfer)
{
    TransferAligned(transfer, m_Props, "m_Props");
}

template <class TransferFunction> void SerializedSubShader::Transfer(TransferFunction& transfer)
{
    TransferAligned(transfer, m_Passes, "m_Passes");
    transfer.Transfer(m_Tags, "m_Tags");
    transfer.Transfer(m_LOD, "m_LOD");
}

template <class TransferFunction> void SerializedShaderDependency::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(from, "from");
    transfer.Transfer(to, "to");
}

// Each pass resolves its names at the end of its own transfer, so nothing is left to fix up once
// the whole shader has been read.
template <class TransferFunction> void SerializedShader::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_PropInfo, "m_PropInfo");
    TransferAligned(transfer, m_SubShaders, "m_SubShaders");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(m_CustomEditorName, "m_CustomEditorName");
    transfer.Transfer(m_FallbackName, "m_FallbackName");
    TransferAligned(transfer, m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_DisableNoSubshadersMessage, "m_DisableNoSubshadersMessage");
    transfer.Align();
}

// The templates are defined in this source file, so other files can link only to the instances
// listed here. A type missing from the list is instantiated through the types containing it, and a
// new transfer class needs its own line in the macro.
#define INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(Type)                                                                  \
    template void Type::Transfer<BinaryStreamReadTransfer>(BinaryStreamReadTransfer&);                                 \
    template void Type::Transfer<BinaryStreamWriteTransfer>(BinaryStreamWriteTransfer&);                              \
    template void Type::Transfer<ConvertingReadTransfer>(ConvertingReadTransfer&);                                     \
    template void Type::Transfer<TypeTreeGenerateTransfer>(TypeTreeGenerateTransfer&);
INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(SerializedShader)
INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(SerializedPass)
INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(SerializedSubProgram)
INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(SerializedShaderState)
INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(SerializedShaderFloatValue)
INSTANTIATE_SERIALIZED_SHADER_TRANSFERS(SerializedShaderRTBlendState)
