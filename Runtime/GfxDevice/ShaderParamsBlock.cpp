/*
 * Serialises a program's parameters into a stream of 32-bit words and steps back over its binding
 * sections. The full writer resolves values, textures and buffers through local and shared sources
 * and emits an entry for each one, while the sheet writer leaves out what its sheet lacks. Both
 * append through BlockWriter in the order loose values, constant buffers, textures, buffers,
 * samplers. The stream holds no section offsets, so a reader has to walk it in that same order.
 * The full writer can also record where shared or default data was written.
 */
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxTextureBinding.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertyLookup.h"

namespace
{
typedef GpuProgramParameters::ValueParam ValueParam;

const uint32_t kPatchMarker = 0x00010001u;
// Bytes per element of a scalar, a vector and a matrix, indexed by the group number from GroupOf.
const uint32_t kElementSizes[3] = {4u, 16u, 64u};

// Appends to an array that may already hold data. Positions count from the array's size at
// construction, so several blocks can follow one another in one array, which must outlive the
// writer.
class BlockWriter
{
public:
    explicit BlockWriter(dynamic_array<uint8_t>& output) : m_Output(output), m_Start(output.size()) {}

    // The returned pointer holds only until the next growth, which may move the array, so callers
    // fill it at once.
    uint8_t* Grow(size_t bytes)
    {
        const size_t at = m_Output.size();
        m_Output.resize_uninitialized(at + bytes);
        return m_Output.data() + at;
    }
    void Word(uint32_t value) { std::memcpy(Grow(4), &value, 4); }
    void Bytes(const void* data, size_t bytes)
    {
        if (bytes != 0)
            std::memcpy(Grow(bytes), data, bytes);
    }
    void Zeros(size_t bytes)
    {
        if (bytes != 0)
            std::memset(Grow(bytes), 0, bytes);
    }
    // Offset of the next byte from the start of this block.
    uint64_t Position() const { return m_Output.size() - m_Start; }
    // The address is worked out again from data(), so a position noted earlier still works after
    // the array has moved.
    void PatchWord(uint64_t position, uint32_t value) { std::memcpy(m_Output.data() + m_Start + position, &value, 4); }

private:
    dynamic_array<uint8_t>& m_Output;
    size_t m_Start;
};

// Relies on values being ordered scalars, vectors, matrices. With counts {2, 3, 1}, indices 0 and
// 1 give group 0, 2 to 4 give group 1, and 5 gives group 2.
int32_t GroupOf(size_t i, const uint32_t* counts)
{
    if (i < counts[0])
        return 0;
    return i < static_cast<size_t>(counts[0]) + counts[1] ? 1 : 2;
}

// A size of 0 or less counts as one element, so the result is at least 1 and a value header never
// carries a zero count.
uint32_t ElementCount(const ValueParam& value)
{
    return value.arraySize > 0 ? static_cast<uint32_t>(value.arraySize) : 1u;
}

// Without a lookup, a named parameter is reported as default and one named -1 as unnamed. The full
// writer records patch entries for defaults but not for unnamed parameters, which have no name to
// search for later.
ShaderValueLookup FindValueOrDefault(ShaderPropertyLookup* lookup, const ShaderPropertySheet* local,
                                     const ShaderPropertySheet* global, int32_t name, int32_t group)
{
    if (lookup != nullptr && name != -1)
        return lookup->FindValue(local, global, name, static_cast<ShaderPropertyKind>(group));
    return ShaderValueLookup{nullptr, -1, 1, name == -1 ? kPropertyUnnamed : kPropertyDefault};
}

void WriteFullValueSection(BlockWriter& out, const dynamic_array<ValueParam>& values, const uint32_t* counts,
                           ShaderPropertyLookup* lookup, const ShaderPropertySheet* local,
                           const ShaderPropertySheet* global, uint64_t baseOffset, ShaderParamsPatchList* patches)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        const ValueParam& value = values[i];
        const int32_t group = GroupOf(i, counts);
        const ShaderValueLookup found = FindValueOrDefault(lookup, local, global, value.name, group);
        const uint32_t n = ElementCount(value);
        // The header word holds the element count in the high half and the parameter index in the
        // low half: 3 elements for parameter 5 give 0x00030005. Both must fit in 16 bits. The end
        // marker has a zero high half, which no header has, so a reader can tell them apart.
        out.Word(n << 16 | static_cast<uint32_t>(i));
        const uint64_t dataPosition = out.Position();
        const uint32_t available = found.data != nullptr && found.availableCount > 0
                                       ? static_cast<uint32_t>(found.availableCount)
                                       : 0u;
        // The entry keeps its full declared size whatever the source holds. A vector array of 4
        // with 3 available copies 48 bytes and zeroes the last 16.
        const uint32_t copied = std::min(n, available);
        out.Bytes(found.data, static_cast<size_t>(copied) * kElementSizes[group]);
        out.Zeros(static_cast<size_t>(n - copied) * kElementSizes[group]);

        // Values from the local sheet are not recorded, since only shared or default ones may
        // differ on replay. The position is that of the data, just after the header word, shifted
        // by baseOffset.
        if (patches != nullptr && (found.source == kPropertyFromGlobalSheet || found.source == kPropertyFromBuiltin ||
                                   found.source == kPropertyDefault))
        {
            ShaderParamsPatchEntry entry = {};
            entry.position = baseOffset + dataPosition;
            entry.name = value.name;
            entry.sourceIndex = found.sourceIndex;
            entry.availableCount = static_cast<uint16_t>(found.availableCount);
            entry.writtenCount = static_cast<uint16_t>(n);
            patches->values[group].push_back(entry);
            // Totals count elements, not entries: one array of 4 matrices adds one entry but 4 to
            // the total.
            patches->valueTotals[group] += n;
        }
    }
    out.Word(kShaderParamsEndOfValues);
}

void WritePartialValueSection(BlockWriter& out, const dynamic_array<ValueParam>& values, const uint32_t* counts,
                              ShaderPropertyLookup* lookup, const ShaderPropertySheet* sheet)
{
    if (lookup != nullptr && sheet != nullptr)
    {
        for (size_t i = 0; i < values.size(); ++i)
        {
            const ValueParam& value = values[i];
            const int32_t group = GroupOf(i, counts);
            const ShaderSheetEntry entry =
                lookup->FindInSheet(sheet, value.name, static_cast<ShaderPropertyKind>(group));
            // A value the sheet lacks gets no header either, so whatever was bound before is left
            // alone by this block.
            if (entry.data == nullptr || entry.count <= 0)
                continue;
            // Takes the smaller size, so a sheet array of 10 for a parameter of 4 writes 4
            // elements, and one of 2 writes 2 without zero padding.
            const uint32_t n = std::min(static_cast<uint32_t>(entry.count), ElementCount(value));
            out.Word(n << 16 | static_cast<uint32_t>(i));
            out.Bytes(entry.data, static_cast<size_t>(n) * kElementSizes[group]);
        }
    }
    out.Word(kShaderParamsEndOfValues);
}
} // namespace

void WriteFullShaderParamsBlock(const GpuProgramParameters& params, const ShaderPropertySheet* localSheet,
                                const ShaderPropertySheet* globalSheet, dynamic_array<uint8_t>& output,
                                uint64_t baseOffset, ShaderParamsPatchList* patches, bool* missingTexture)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    // Only capacity grows here; the size is unchanged, so the writer still starts at the old end
    // of the output.
    output.reserve(output.size() + params.GetBlockSize());
    BlockWriter out(output);

    WriteFullValueSection(out, params.GetValueParams(), params.GetGroupCounts(), lookup, localSheet, globalSheet,
                          baseOffset, patches);
    for (const GpuProgramParameters::ConstantBufferParam& buffer : params.GetConstantBuffers())
    {
        // Other kinds still get an end marker, because readers match sections to constant buffers
        // by their order.
        if (buffer.kind == GpuProgramParameters::kConstantBufferOrdinary)
            WriteFullValueSection(out, buffer.values, buffer.groupCounts, lookup, localSheet, globalSheet, baseOffset,
                                  patches);
        else
            out.Word(kShaderParamsEndOfValues);
    }

    const std::vector<GpuProgramParameters::TextureParam>& textures = params.GetTextureParams();
    out.Word(static_cast<uint32_t>(textures.size()));
    for (const GpuProgramParameters::TextureParam& texture : textures)
    {
        const uint64_t position = out.Position();
        // The binding is written even when no texture is found, keeping its zero last field, so
        // the number of bindings matches the count word above.
        GfxTextureBinding binding = {texture.index, texture.samplerIndex, texture.multisampled != 0 ? 1 : 0, 0u};
        ShaderTextureLookup found = {nullptr, -1, kPropertyDefault};
        if (lookup != nullptr)
        {
            found = lookup->FindTexture(localSheet, globalSheet, texture.name, texture.dimension,
                                        texture.multisampled != 0);
            if (found.texture != nullptr)
                lookup->MakeTextureBinding(*found.texture, texture.index, texture.samplerIndex,
                                           texture.multisampled != 0, binding);
        }
        out.Bytes(&binding, sizeof(binding));
        if (patches != nullptr &&
            (found.source == kPropertyFromGlobalSheet || found.source == kPropertyFromBuiltin))
        {
            ShaderParamsTexturePatch entry = {};
            entry.position = baseOffset + position;
            // A built-in texture that carries its own built-in name is recorded under that name
            // instead of the shader's property name.
            entry.name = found.source == kPropertyFromBuiltin && found.texture != nullptr &&
                                 found.texture->builtinName != -1
                             ? found.texture->builtinName
                             : texture.name;
            entry.sourceIndex = found.sourceIndex;
            entry.textureUnit = texture.index;
            entry.samplerUnit = texture.samplerIndex;
            entry.marker = kPatchMarker;
            patches->textures.push_back(entry);
            ++patches->textureCount;
        }
        // The flag is only ever set here, so the caller has to clear it beforehand.
        if (found.source == kPropertyDefault && missingTexture != nullptr)
            *missingTexture = true;
    }

    const dynamic_array<GpuProgramParameters::BufferParam>& buffers = params.GetBufferParams();
    for (size_t j = 0; j < buffers.size(); ++j)
    {
        ShaderBufferLookup found = {0u, -1, kPropertyDefault};
        if (lookup != nullptr)
            found = lookup->FindBuffer(localSheet, globalSheet, buffers[j].name);
        out.Word(static_cast<uint32_t>(j));
        const uint64_t position = out.Position();
        out.Word(found.handle);
        if (patches != nullptr && (found.source == kPropertyFromGlobalSheet || found.source == kPropertyDefault))
        {
            ShaderParamsBufferPatch entry = {};
            entry.position = baseOffset + position;
            entry.name = buffers[j].name;
            entry.sourceIndex = found.sourceIndex;
            entry.marker = kPatchMarker;
            patches->buffers.push_back(entry);
            ++patches->bufferCount;
        }
    }
    out.Word(kShaderParamsEndOfBuffers);

    const dynamic_array<uint64_t>& samplers = params.GetSamplers();
    out.Word(static_cast<uint32_t>(samplers.size()));
    out.Bytes(samplers.data(), samplers.size() * sizeof(uint64_t));
}

void WriteShaderParamsBlock(const GpuProgramParameters& params, const ShaderPropertySheet* sheet,
                            dynamic_array<uint8_t>& output)
{
    ShaderPropertyLookup* lookup = GetShaderPropertyLookup();
    // Dropping the lookup turns off all the searches below. A null sheet for a program without
    // constant buffers thus gives four words: 0x0000FFFF, 0, 0xFFFFFFFF, 0.
    if (sheet == nullptr)
        lookup = nullptr;
    BlockWriter out(output);

    WritePartialValueSection(out, params.GetValueParams(), params.GetGroupCounts(), lookup, sheet);
    for (const GpuProgramParameters::ConstantBufferParam& buffer : params.GetConstantBuffers())
    {
        if (buffer.kind == GpuProgramParameters::kConstantBufferDeviceFilled)
            out.Word(kShaderParamsEndOfValues);
        else
            WritePartialValueSection(out, buffer.values, buffer.groupCounts, lookup, sheet);
    }

    // How many textures pass the tests is known only after the loop, so a zero holds the place and
    // is patched afterwards.
    const uint64_t countPosition = out.Position();
    out.Word(0);
    uint32_t written = 0;
    if (lookup != nullptr)
    {
        for (const GpuProgramParameters::TextureParam& texture : params.GetTextureParams())
        {
            const ShaderTextureValue* value = lookup->FindTextureInSheet(sheet, texture.name);
            // A mismatched dimension is skipped, except that a parameter with dimension 1 accepts
            // a value of any dimension.
            if (value == nullptr || value->textureID == 0 ||
                (value->dimension != texture.dimension && texture.dimension != 1))
                continue;
            GfxTextureBinding binding = {texture.index, texture.samplerIndex, texture.multisampled != 0 ? 1 : 0,
                                         value->textureID};
            lookup->MakeTextureBinding(*value, texture.index, texture.samplerIndex, texture.multisampled != 0,
                                       binding);
            out.Bytes(&binding, sizeof(binding));
            ++written;
        }
    }
    out.PatchWord(countPosition, written);

    if (lookup != nullptr)
    {
        const dynamic_array<GpuProgramParameters::BufferParam>& buffers = params.GetBufferParams();
        for (size_t j = 0; j < buffers.size(); ++j)
        {
            uint32_t handle = 0;
            if (!lookup->FindBufferInSheet(sheet, buffers[j].name, handle))
                continue;
            // The index is the parameter's own position, not a running count, so skipped buffers
            // leave gaps: finding only the third writes index 2.
            out.Word(static_cast<uint32_t>(j));
            out.Word(handle);
        }
    }
    out.Word(kShaderParamsEndOfBuffers);
    // The sampler count: a sheet block carries no samplers, but the word must be there for
    // ApplySamplerBindings to read.
    out.Word(0);
}

// The bindings are passed to the device in place, without a copy. A count of 3 moves the position
// on by 4 + 3 * 16 = 52 bytes, and a count of 0 skips the device call.
const uint8_t* ApplyTextureBindings(const uint8_t* section, GfxDevice& device, ShaderType stage)
{
    uint32_t count;
    std::memcpy(&count, section, 4);
    section += 4;
    if (count != 0)
        device.SetTextures(stage, static_cast<int32_t>(count), reinterpret_cast<const GfxTextureBinding*>(section));
    return section + static_cast<size_t>(count) * sizeof(GfxTextureBinding);
}

const uint8_t* ApplySamplerBindings(const uint8_t* section, GfxDevice&, ShaderType)
{
    uint32_t count;
    std::memcpy(&count, section, 4);
    return section + 4 + static_cast<size_t>(count) * sizeof(uint64_t);
}
