/*
 * Builds the layout of per-instance constant buffers and sizes them for a draw. A layout starts
 * from a reset, gathers buffers and properties either from buffer descriptions or from the
 * parameters of several program stages, and is then finished, which picks the property that sizes
 * each buffer and the largest instance count. The program route first merges all stages into
 * records sorted by buffer and offset, then turns them into the general properties. Drawing reads
 * the finished layout without changing it.
 */
#include "Runtime/GfxDevice/InstancingProperties.h"
#include <algorithm>
#include <cstdio>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Instancing.h"
#include "Runtime/GfxDevice/InstancingBuiltins.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
uint32_t RoundUp(uint32_t value, uint32_t multiple)
{
    // Exact multiples and 0 stay as they are; with a multiple of 32, 33 becomes 64.
    return (value + multiple - 1) / multiple * multiple;
}
} // namespace

uint32_t InstancingProperties::Property::GetEnd() const
{
    // Only the low four bits of the format select the component size. The result is the first byte
    // after the property within instance 0: four 4-byte components at offset 16 end at 32.
    return offset + GetVertexFormatSize(format & 15u) * count;
}

InstancingProperties::InstancingProperties()
    : m_UsesConstantBuffers(false), m_MaxInstances(kNotInstanced), m_BuiltinMatrixMask(0),
      m_NonInstanced(kMemTempAlloc), m_ConstantBuffers(kMemTempAlloc), m_Representatives(kMemTempAlloc),
      m_Properties(kMemTempAlloc), m_Instanced(kMemTempAlloc), m_GroupMask(0), m_UsedBuiltins(0)
{
    Reset();
}

void InstancingProperties::Reset()
{
    // Read again on each reset because adding a buffer can switch it off for the current layout.
    // Capabilities must therefore be initialised before the reset, or the layout won't use
    // constant buffers.
    m_UsesConstantBuffers = (Instancing::GetCapsFlags() & Instancing::kCapsConstantBuffers) != 0;
    m_MaxInstances = kNotInstanced;
    m_BuiltinMatrixMask = 0;
    m_NonInstanced.clear();
    m_ConstantBuffers.clear();
    m_Representatives.clear();
    m_Properties.clear();
    m_Instanced.clear();
    m_GroupMask = 0;
    m_UsedBuiltins = 0;
}

int32_t InstancingProperties::AddConstantBuffer(int32_t nameID, uint32_t size)
{
    // Size is in the high half and name in the low half, so the same name with another size gets
    // its own entry. The unsigned cast keeps a negative name id from sign-extending over the size.
    const uint64_t key = (static_cast<uint64_t>(size) << 32) | static_cast<uint32_t>(nameID);
    for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
        if (m_ConstantBuffers[i] == key)
            return static_cast<int32_t>(i);
    // Entries are only appended until the next reset, so indices already stored in properties stay
    // valid.
    m_ConstantBuffers.push_back(key);
    return static_cast<int32_t>(m_ConstantBuffers.size() - 1);
}

void InstancingProperties::AddInstancingConstantBuffer(const ConstantBufferDesc& buffer)
{
    char message[512];
    // All members are checked before anything is stored, so a rejected buffer leaves neither an
    // entry nor an instance limit behind.
    for (int32_t m = 0; m < buffer.memberCount; ++m)
    {
        if (buffer.members[m].arraySize > 0 && !buffer.members[m].isStruct)
        {
            std::snprintf(message, sizeof(message), "Instancing: CB '%s' has non-struct arrays. Ignoring.",
                          buffer.name);
            WarningString(message);
            return;
        }
    }
    if (buffer.memberCount <= 0)
        return;
    // Only a single array whose length is set per draw can be bound as a per-instance buffer.
    if (m_UsesConstantBuffers && !(buffer.memberCount == 1 && buffer.members[0].arraySize == 2))
        m_UsesConstantBuffers = false;

    // One buffer that fails the test above turns constant buffers off for the whole layout, yet
    // its properties are still recorded.
    const int32_t index = AddConstantBuffer(buffer.nameID, buffer.size);
    for (int32_t m = 0; m < buffer.memberCount; ++m)
    {
        const MemberDesc& member = buffer.members[m];
        if (member.arraySize <= 0)
        {
            std::snprintf(message, sizeof(message), "Instancing: Ignore non-array property '%s' declared in CB '%s'.",
                          member.name, buffer.name);
            WarningString(message);
            continue;
        }
        LimitInstanceCount(static_cast<uint32_t>(member.arraySize));
        for (int32_t f = 0; f < member.fieldCount; ++f)
        {
            Property property = member.fields[f];
            property.constantBuffer = index;
            // Fields repeat once per array element, so the step between instances is the size of
            // the enclosing struct, whatever stride the field carried.
            property.stride = member.structSize;
            AddProperty(property);
        }
    }
}

void InstancingProperties::LimitInstanceCount(uint32_t arraySize)
{
    // The shortest array decides, since an instance index must be valid in each of them: arrays of
    // 500 and 250 leave at most 250.
    m_MaxInstances = std::min(m_MaxInstances, arraySize);
}

void InstancingProperties::AddProperty(const Property& property)
{
    // Properties that aren't built-in carry -1, which the lower bound keeps out of the shift.
    if (property.builtinIndex >= 0 && property.builtinIndex < kBuiltinMatrixCount)
        m_BuiltinMatrixMask |= 1u << property.builtinIndex;
    m_Properties.push_back(property);
}

void InstancingProperties::AddNonInstancedProperty(int32_t nameID)
{
    m_NonInstanced.push_back(NamedKind{nameID, kNonInstancedKind});
}

void InstancingProperties::FinishLayout()
{
    // Sorting comes first because unique drops only neighbouring duplicates. This part runs for
    // layouts without instancing too, as they can still hold non-instanced names.
    std::sort(m_NonInstanced.begin(), m_NonInstanced.end());
    m_NonInstanced.resize(std::unique(m_NonInstanced.begin(), m_NonInstanced.end()) - m_NonInstanced.begin());
    if (!IsInstanced())
        return;

    // Each buffer is sized by the property that ends last; the earlier one wins a tie.
    m_Representatives.resize_with_value(m_ConstantBuffers.size(), -1);
    for (size_t p = 0; p < m_Properties.size(); ++p)
    {
        const Property& property = m_Properties[p];
        // A property outside the known buffers can't size any of them; a buffer left without a
        // property keeps -1 and is given size 0 when drawing.
        if (property.constantBuffer < 0 || static_cast<size_t>(property.constantBuffer) >= m_ConstantBuffers.size())
            continue;
        int32_t& representative = m_Representatives[property.constantBuffer];
        if (representative < 0 || property.GetEnd() > m_Properties[representative].GetEnd())
            representative = static_cast<int32_t>(p);
    }

    if (!m_UsesConstantBuffers)
        return;
    const Instancing::Caps& caps = Instancing::GetCaps();
    // With constant buffers the declared array lengths no longer limit the count. The device limit
    // replaces them and is then lowered by what fits in each buffer.
    m_MaxInstances = caps.maxInstanceCount;
    for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
    {
        if (m_Representatives[b] < 0)
            continue;
        const Property& r = m_Properties[m_Representatives[b]];
        const uint32_t room =
            caps.maxConstantBufferSize > 0 && r.offset < static_cast<uint32_t>(caps.maxConstantBufferSize)
                ? static_cast<uint32_t>(caps.maxConstantBufferSize) - r.offset
                : 0;
        // With 65,536 bytes, offset 64 and stride 128, 65,472 / 128 gives 511 instances. A zero
        // stride, or an offset at or past the limit, gives 0.
        m_MaxInstances = std::min(m_MaxInstances, r.stride == 0 ? 0u : room / r.stride);
    }
}

// Fills ids and sizes and has the device fill blocks, so all three need room for one entry per
// constant buffer. Sizes cover the instances really drawn, while the returned count may be larger
// because of rounding.
uint32_t InstancingProperties::PrepareDraw(GfxDevice& device, void** blocks, int32_t* ids, uint32_t* sizes,
                                           uint32_t instanceCount) const
{
    const int32_t flags = Instancing::GetCapsFlags();
    uint32_t bindCount = instanceCount;
    // A draw of 40 instances binds 64, unless the layout's maximum is lower.
    if (m_UsesConstantBuffers && (flags & Instancing::kCapsRoundedBuffers) != 0)
        bindCount = std::min(m_MaxInstances, RoundUp(instanceCount, Instancing::kInstanceCountRounding));

    const int32_t bufferCount = GetConstantBufferCount();
    dynamic_array<GfxConstantBufferSize> bound(static_cast<size_t>(bufferCount), kMemTempAlloc);
    for (int32_t b = 0; b < bufferCount; ++b)
    {
        ids[b] = GetConstantBufferNameID(b);
        bound[b].bufferID = ids[b];
        bound[b].size = 0;
        sizes[b] = 0;
        const int32_t representative = static_cast<size_t>(b) < m_Representatives.size() ? m_Representatives[b] : -1;
        // Leaves both sizes at 0. The instance test also keeps the unsigned subtraction below from
        // wrapping.
        if (representative < 0 || instanceCount == 0)
            continue;
        const Property& r = m_Properties[representative];
        const uint32_t end = r.GetEnd();
        // The last instance needs bytes only up to the property's end, not a full stride: 3
        // instances with stride 128 and end 64 take 2 * 128 + 64 = 320 bytes.
        sizes[b] = (instanceCount - 1) * r.stride + end;
        // The bound size may exceed the written size: with stride 128 and end 64, 64 bound
        // instances span 63 * 128 + 64 = 8,128 bytes, which rounds to 8,192. The exact-size flag
        // skips this rounding.
        if ((flags & Instancing::kCapsExactBufferSize) != 0)
            bound[b].size = static_cast<int32_t>(sizes[b]);
        else if (bindCount > 0)
            bound[b].size = static_cast<int32_t>(
                RoundUp((bindCount - 1) * r.stride + end, Instancing::kConstantBufferSizeRounding));
    }
    if (m_UsesConstantBuffers)
        device.SetInstanceConstantBuffers(ids, bound.data(), bufferCount, static_cast<int32_t>(bindCount));
    device.AllocateInstanceBufferData(blocks, ids, sizes, bufferCount);
    return bindCount;
}

namespace
{
uint32_t ElementSize(uint8_t dataType)
{
    return dataType == InstancedProperty::kTypeHalf ? 2u : 4u;
}
} // namespace

// Inserts a record in order of buffer, then offset, and returns it, or null for a duplicate
// position or an unsupported value type. A later insertion can shift the records, so the pointer
// shouldn't be kept. Offset and stride are stored in 16 bits and the buffer index in 8, so the
// arguments must fit.
InstancedProperty* InstancingProperties::AddProperty(int32_t nameID, int32_t constantBuffer, int32_t valueType,
                                                     int32_t rows, int32_t columns, int32_t stride, int32_t offset)
{
    InstancedProperty* where = m_Instanced.begin();
    while (where != m_Instanced.end() && (where->constantBuffer < constantBuffer ||
                                          (where->constantBuffer == constantBuffer && where->offset < offset)))
        ++where;
    // Stages that declare the same buffer share its index, so a member seen again lands on the
    // same position and the first declaration is kept.
    if (where != m_Instanced.end() && where->constantBuffer == constantBuffer && where->offset == offset)
        return nullptr;

    uint8_t dataType;
    switch (valueType)
    {
    case GpuProgramParameters::kValueFloat:
        dataType = InstancedProperty::kTypeFloat;
        break;
    case GpuProgramParameters::kValueInt:
    case GpuProgramParameters::kValueUInt:
        dataType = InstancedProperty::kTypeInt;
        break;
    case GpuProgramParameters::kValueHalf:
        dataType = InstancedProperty::kTypeHalf;
        break;
    default:
        return nullptr;
    }

    InstancedProperty property;
    property.builtin = FindInstancingBuiltin(nameID);
    property.name = property.builtin != kInstancingNotBuiltin ? GetInstancingBuiltins()[property.builtin].name : nameID;
    property.constantBuffer = static_cast<uint8_t>(constantBuffer);
    // More than one row marks a matrix, otherwise more than one column marks a vector; a scalar
    // carries the data type alone.
    property.typeFlags = static_cast<uint8_t>(
        dataType | (rows > 1 ? InstancedProperty::kMatrix : (columns != 1 ? InstancedProperty::kVector : 0)));
    property.components = static_cast<uint8_t>(rows * columns);
    property.offset = static_cast<uint16_t>(offset);
    // A stride of 0 means tightly packed values: a half with 1 row and 4 columns steps by 8 bytes,
    // a 4 by 4 float matrix by 64.
    property.stride = static_cast<uint16_t>(stride != 0 ? stride
                                                         : static_cast<int32_t>(ElementSize(dataType)) * rows * columns);
    if (property.builtin != kInstancingNotBuiltin)
        m_UsedBuiltins |= 1u << property.builtin;
    return m_Instanced.insert(where, property);
}

// Finds runs of built-ins that lie back to back in memory and sets the bit of each run's first
// row. It relies on the records being sorted by buffer and offset, and rebuilds the mask from zero
// because another stage may have inserted records since the last pass.
void InstancingProperties::DetectGroups()
{
    const InstancingBuiltin* builtins = GetInstancingBuiltins();
    m_GroupMask = 0;
    size_t b = 0;
    while (b < m_Instanced.size())
    {
        const InstancedProperty& first = m_Instanced[b];
        const uint32_t groupSize = first.builtin != kInstancingNotBuiltin ? builtins[first.builtin].groupSize : 0u;
        // Skips records that don't start a group, and those with too few records after them to
        // complete one, so the inner loop stays within the array.
        if (groupSize == 0 || m_Instanced.size() - b < groupSize)
        {
            ++b;
            continue;
        }
        bool contiguous = true;
        for (uint32_t i = 1; i < groupSize && contiguous; ++i)
        {
            const InstancedProperty& previous = m_Instanced[b + i - 1];
            const InstancedProperty& next = m_Instanced[b + i];
            // Rows must follow in table order with no gap. For float4 values, row 4 at offset 0
            // needs row 5 at 16 and row 6 at 32, with the same buffer, stride and data type.
            contiguous = next.builtin == first.builtin + i && next.constantBuffer == first.constantBuffer &&
                         next.stride == first.stride && next.GetDataType() == first.GetDataType() &&
                         next.offset == previous.offset + ElementSize(previous.GetDataType()) * previous.components;
        }
        if (contiguous)
        {
            m_GroupMask |= 1u << first.builtin;
            // Members of a found group are stepped over together; after a failed match only one
            // record is passed, since the next may start a group of its own.
            b += groupSize;
        }
        else
            ++b;
    }
}

void InstancingProperties::AddProgramInstancingBuffers(const GpuProgramParameters& params)
{
    char message[512];
    const std::vector<GpuProgramParameters::ConstantBufferParam>& buffers = params.GetConstantBuffers();
    for (size_t c = 0; c < buffers.size(); ++c)
    {
        const GpuProgramParameters::ConstantBufferParam& buffer = buffers[c];
        if (buffer.kind != GpuProgramParameters::kConstantBufferInstancing)
            continue;
        // Loose values reject the whole buffer before it is registered, and the loop goes on with
        // the next one.
        if (!buffer.values.empty())
        {
            std::snprintf(message, sizeof(message), "Instancing: CB '%s' has non-struct arrays. Ignoring.",
                          GetPropertyNameForMessage(buffer.name));
            WarningString(message);
            continue;
        }
        const int32_t index = AddConstantBuffer(buffer.name, static_cast<uint32_t>(buffer.size));
        for (const GpuProgramParameters::StructParam& array : buffer.structs)
        {
            if (array.arraySize <= 0)
            {
                std::snprintf(message, sizeof(message),
                              "Instancing: Ignore non-array property '%s' declared in CB '%s'.",
                              GetPropertyNameForMessage(array.name), GetPropertyNameForMessage(buffer.name));
                WarningString(message);
                continue;
            }
            LimitInstanceCount(static_cast<uint32_t>(array.arraySize));
            // Member offsets are relative to their struct, so the array's position is added: a
            // member at 64 in an array at 256 is stored at 320. The result is ignored, as
            // duplicates and unsupported types are simply left out.
            for (const GpuProgramParameters::StructMember& member : array.members)
                AddProperty(member.name, index, member.type, member.rows, member.columns, array.structSize,
                            array.index + member.offset);
        }
    }
    if (m_UsedBuiltins != 0)
        DetectGroups();
}

// Rebuilds the layout from the given stages, skipping null entries, and returns false if nothing
// is instanced or not even one instance fits. Earlier contents are lost either way.
bool InstancingProperties::InitFromPrograms(const GpuProgramParameters* const* stageParameters, int32_t stageCount)
{
    Reset();
    for (int32_t stage = 0; stage < stageCount; ++stage)
        if (stageParameters[stage] != nullptr)
            AddProgramInstancingBuffers(*stageParameters[stage]);
    // Converted only after all stages are merged, so a member shared by two stages yields one
    // property.
    for (const InstancedProperty& record : m_Instanced)
    {
        Property property;
        property.constantBuffer = record.constantBuffer;
        const uint8_t type = record.GetDataType();
        property.format = type == InstancedProperty::kTypeHalf  ? kVertexFormatFloat16
                          : type == InstancedProperty::kTypeInt ? kVertexFormatSInt32
                                                                : kVertexFormatFloat;
        property.count = record.components;
        property.offset = record.offset;
        property.stride = record.stride;
        property.nameID = record.name;
        // The table's 255 marker becomes -1, the value the property code treats as not built-in.
        property.builtinIndex = record.builtin == kInstancingNotBuiltin ? -1 : record.builtin;
        AddProperty(property);
    }
    FinishLayout();
    return IsInstanced() && GetMaxInstances() > 0;
}
