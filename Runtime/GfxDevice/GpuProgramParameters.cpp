/*
 * Collects what a shader program declares (values, matrices, textures, buffers, structs) and works
 * out the size of its parameter block. Constant buffers and structs come first, because the Add
 * calls for their contents take the positions that AddConstantBuffer and AddStructParam return.
 * ComputeShaderParamsSize comes last: it sorts the value lists, counts their groups and stores the
 * total. Along the way RecordName gathers the property names in use into the caller's list.
 */
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"

namespace
{
// A name's position is its slot number, so the order must agree with the kBuiltin slot constants
// used below.
const char* const kBuiltinMatrixNames[GpuProgramParameters::kBuiltinMatrixCount] = {
    "vuruz_ObjectToWorld", "vuruz_WorldToObject",       "vuruz_MatrixV",
    "vuruz_MatrixInvV",    "glstate_matrix_projection", "vuruz_MatrixVP",
};

int32_t FindBuiltinMatrix(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t slot = 0; slot < GpuProgramParameters::kBuiltinMatrixCount; ++slot)
        if (std::strcmp(name, kBuiltinMatrixNames[slot]) == 0)
            return slot;
    return -1;
}

// Keeps the list sorted and free of duplicates, which lower_bound relies on: adding 5 to {3, 7}
// gives {3, 5, 7}, and adding 7 again changes nothing. A null list means the caller does not want
// names.
void RecordName(int32_t nameID, GpuProgramParameters::NameList* names)
{
    if (names == nullptr || IsBuiltinPropertyName(nameID))
        return;
    int32_t* where = std::lower_bound(names->begin(), names->end(), nameID);
    if (where == names->end() || *where != nameID)
        names->insert(where, nameID);
}

// Orders by rows, then columns, then matrix flag. Plain values added through AddValueParam have
// one row, so scalars come first, wider vectors next, and matrices of two or more rows last; the
// run counts in FinishValueList depend on that grouping.
bool SortsBefore(const GpuProgramParameters::ValueParam& a, const GpuProgramParameters::ValueParam& b)
{
    if (a.rows != b.rows)
        return a.rows < b.rows;
    if (a.columns != b.columns)
        return a.columns < b.columns;
    return a.isMatrix < b.isMatrix;
}

// Sorts one value list, stores its run lengths and answers its section size.
uint32_t FinishValueList(dynamic_array<GpuProgramParameters::ValueParam>& values, uint32_t* counts)
{
    // The stable sort keeps values of the same shape in the order they were added.
    std::stable_sort(values.begin(), values.end(), SortsBefore);
    const size_t size = values.size();
    size_t scalars = 0;
    while (scalars < size && values[scalars].columns == 1 && !values[scalars].isMatrix)
        ++scalars;
    size_t vectors = scalars;
    while (vectors < size && !values[vectors].isMatrix)
        ++vectors;
    counts[GpuProgramParameters::kGroupScalars] = static_cast<uint32_t>(scalars);
    counts[GpuProgramParameters::kGroupVectors] = static_cast<uint32_t>(vectors - scalars);
    counts[GpuProgramParameters::kGroupMatrices] = static_cast<uint32_t>(size - vectors);

    // A section starts at 4 bytes and each value adds 4 plus its data: 4 per scalar element, 16
    // per vector element whatever its width, 64 per matrix element. One scalar, a vector array of
    // 3 and one matrix give 4 + 8 + 52 + 68 = 132. An array size of 0 counts as one element.
    uint32_t bytes = 4;
    for (size_t i = 0; i < size; ++i)
    {
        const uint32_t elements = values[i].arraySize > 0 ? static_cast<uint32_t>(values[i].arraySize) : 1u;
        const uint32_t elementSize = i < scalars ? 4u : (i < vectors ? 16u : 64u);
        bytes += 4 + elements * elementSize;
    }
    return bytes;
}
} // namespace

GpuProgramParameters::GpuProgramParameters()
    : m_BlockSize(0), m_ValueParams(kMemDynamicArray), m_BufferParams(kMemDynamicArray), m_Samplers(kMemDynamicArray),
      m_ExtraArray(kMemDynamicArray)
{
    for (uint32_t& count : m_GroupCounts)
        count = 0;
}

const char* GpuProgramParameters::GetBuiltinMatrixName(int32_t slot)
{
    return slot >= 0 && slot < kBuiltinMatrixCount ? kBuiltinMatrixNames[slot] : nullptr;
}

void GpuProgramParameters::AddValueParam(const char* name, int32_t index, int32_t arraySize, int32_t type,
                                         int32_t columns, int32_t constantBuffer, int32_t structIndex,
                                         NameList* names)
{
    // A plain value is passed on as one row with no flags, which keeps it out of the matrix group.
    AddValueParamWithFlags(name, index, arraySize, type, 1, columns, constantBuffer, structIndex, 0, names);
}

void GpuProgramParameters::AddMatrixParam(const char* name, int32_t index, int32_t arraySize, int32_t type,
                                          int32_t rows, int32_t columns, int32_t constantBuffer, int32_t structIndex,
                                          NameList* names)
{
    AddValueParamWithFlags(name, index, arraySize, type, rows, columns, constantBuffer, structIndex, kFlagMatrix,
                           names);
}

void GpuProgramParameters::AddValueParamWithFlags(const char* name, int32_t index, int32_t arraySize, int32_t type,
                                                  int32_t rows, int32_t columns, int32_t constantBuffer,
                                                  int32_t structIndex, int32_t flags, NameList* names)
{
    // A negative constantBuffer means the program's global values; an index past the last buffer
    // drops the parameter without a message.
    const bool inBuffer = constantBuffer >= 0 && static_cast<size_t>(constantBuffer) < m_ConstantBuffers.size();
    if (constantBuffer >= 0 && !inBuffer)
        return;
    const int32_t nameID = ResolvePropertyName(name);

    // -1 means an ordinary value. Anything else must name an existing struct of a valid buffer, or
    // the member is dropped. Members skip the built-in matrix check and the value lists, so they
    // add nothing to the block size.
    if (structIndex != -1)
    {
        if (!inBuffer || structIndex < 0 ||
            static_cast<size_t>(structIndex) >= m_ConstantBuffers[constantBuffer].structs.size())
            return;
        StructMember member = {nameID, index, type, 1, static_cast<uint8_t>(columns)};
        if ((flags & kFlagMatrix) != 0)
            member.rows = static_cast<uint8_t>(rows);
        m_ConstantBuffers[constantBuffer].structs[structIndex].members.push_back(member);
        RecordName(nameID, names);
        return;
    }

    const int32_t slot = FindBuiltinMatrix(name);
    if (slot >= 0)
    {
        // A later parameter with the same built-in name overwrites the slot.
        BuiltinMatrixSlot& builtin = m_BuiltinMatrices[slot];
        builtin.index = index;
        builtin.rows = static_cast<uint16_t>(rows);
        builtin.columns = static_cast<uint16_t>(columns);
        if (inBuffer)
        {
            const ConstantBufferParam& buffer = m_ConstantBuffers[constantBuffer];
            // Buffer size goes in the upper 32 bits and its name in the lower: size 256 with name
            // 7 gives 0x0000010000000007. The casts through uint32_t stop a negative name from
            // spilling ones into the size half.
            builtin.constantBufferKey = (static_cast<uint64_t>(static_cast<uint32_t>(buffer.size)) << 32) |
                                        static_cast<uint32_t>(buffer.name);
        }
        builtin.flag = (flags & kFlagBuiltinSlot) != 0 ? 1 : 0;
        // The device places the object matrices itself; they never enter a value list.
        if (slot == kBuiltinObjectToWorld || slot == kBuiltinWorldToObject)
            return;
    }

    // The view and projection matrices get here too, so they have both a slot and a list entry.
    // Flags are kept for matrices only, and only the matrix and vectorized bits.
    ValueParam value = {nameID, index, arraySize, type, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns),
                        static_cast<uint8_t>((flags & kFlagMatrix) != 0 ? 1 : 0),
                        static_cast<uint8_t>((flags & kFlagMatrix) != 0 ? flags & (kFlagMatrix | kFlagVectorized) : 0)};
    (inBuffer ? m_ConstantBuffers[constantBuffer].values : m_ValueParams).push_back(value);
    RecordName(nameID, names);
}

void GpuProgramParameters::AddTextureParam(const char* name, int32_t index, int32_t samplerIndex, bool multisampled,
                                           int32_t dimension, NameList* names)
{
    const int32_t nameID = ResolvePropertyName(name);
    // Appended without a duplicate check; only the name list is kept unique.
    m_TextureParams.push_back(
        TextureParam{nameID, index, samplerIndex, static_cast<uint8_t>(multisampled ? 1 : 0), dimension});
    RecordName(nameID, names);
}

void GpuProgramParameters::AddUAVParam(const char* name, int32_t index, int32_t originalIndex, NameList* names)
{
    const int32_t nameID = ResolvePropertyName(name);
    m_UAVParams.push_back(UAVParam{nameID, index, originalIndex});
    RecordName(nameID, names);
}

void GpuProgramParameters::AddBufferParam(const char* name, int32_t index, NameList* names, int32_t extra1,
                                          int32_t extra2)
{
    const int32_t nameID = ResolvePropertyName(name);
    m_BufferParams.push_back(BufferParam{nameID, index, extra1, extra2});
    RecordName(nameID, names);
}

int32_t GpuProgramParameters::AddConstantBuffer(const char* name, int32_t size, int32_t bindIndex, int32_t kind)
{
    ConstantBufferParam buffer;
    buffer.name = ResolvePropertyName(name);
    // Rounds up to a multiple of 16: 20 becomes 35 & ~15 = 32, while 16 stays 16.
    buffer.size = (size + 15) & ~15;
    buffer.bindIndex = bindIndex;
    buffer.kind = kind;
    m_ConstantBuffers.push_back(std::move(buffer));
    // This position is the constantBuffer argument of the later Add calls.
    return static_cast<int32_t>(m_ConstantBuffers.size() - 1);
}

int32_t GpuProgramParameters::AddStructParam(int32_t constantBuffer, const char* name, int32_t index,
                                             int32_t structSize, int32_t arraySize)
{
    if (constantBuffer < 0 || static_cast<size_t>(constantBuffer) >= m_ConstantBuffers.size())
        return -1;
    std::vector<StructParam>& structs = m_ConstantBuffers[constantBuffer].structs;
    // The struct starts without members; AddValueParamWithFlags fills it when given the position
    // returned here as structIndex.
    structs.push_back(StructParam{ResolvePropertyName(name), index, structSize, arraySize,
                                  dynamic_array<StructMember>(kMemDynamicArray)});
    return static_cast<int32_t>(structs.size() - 1);
}

// Run it after the last Add call: later additions would be missing from the counts and the size,
// and sorting moves entries, so positions noted earlier in a value list no longer hold.
void GpuProgramParameters::ComputeShaderParamsSize()
{
    uint32_t size = FinishValueList(m_ValueParams, m_GroupCounts);
    for (ConstantBufferParam& buffer : m_ConstantBuffers)
    {
        // Every buffer is sorted and counted, but one that is not of the ordinary kind adds just 4
        // bytes to the block instead of its whole section.
        const uint32_t section = FinishValueList(buffer.values, buffer.groupCounts);
        size += buffer.kind == kConstantBufferOrdinary ? section : 4u;
    }
    // Two textures, one buffer and no samplers add 32 + 20 + 0 + 12 = 64 bytes. UAVs add nothing,
    // and an empty description still comes to 4 + 12 = 16.
    size += 16u * static_cast<uint32_t>(m_TextureParams.size()) + 20u * static_cast<uint32_t>(m_BufferParams.size()) +
            8u * static_cast<uint32_t>(m_Samplers.size()) + 12u;
    m_BlockSize = size;
}
