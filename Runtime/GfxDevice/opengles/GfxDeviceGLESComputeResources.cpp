/*
 * Connects a linked compute program to the kernel data of the shader layer and applies that data
 * before a dispatch. ResolveComputeProgramResources reflects the program and either fills a
 * kernel's lists or renews the bind points in stored ones. Later, PrepareComputeDispatch picks the
 * program that SetComputeValueParam writes to, UpdateComputeConstantBuffers uploads the constant
 * buffers and remembers their order, and UpdateComputeResources relies on that order when it
 * binds. The top two bits of a bind point are tags that tell images and buffer textures from plain
 * storage buffers.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/opengles/ComputeProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GLSLUniformReflectionGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Shaders/ComputeShaderTypes.h"

namespace
{
typedef GpuProgramParameters Params;

// Bind points of random-write targets: images carry bit 31, written buffers are plain bindings.
const uint32_t kImageBindBit = 0x80000000u;
// Reflection marks buffer images with bit 30 and buffer textures with bit 31.
const uint32_t kBindTagMask = 0xC0000000u;
// Cannot clash with real data: CounterData packs two non-negative 32-bit values, so neither half
// reaches 0xFFFFFFFF.
const uint64_t kNoResolutionData = ~uint64_t(0);

FastPropertyName NameOf(int32_t index)
{
    FastPropertyName name;
    name.index = index;
    return name;
}

// Types not listed become 0, which SetComputeValueParam takes for float.
int32_t ShaderParamType(int32_t valueType)
{
    switch (valueType)
    {
        case Params::kValueInt: return ComputeShaderParam::kTypeInt;
        case Params::kValueBool: return ComputeShaderParam::kTypeBool;
        case Params::kValueUInt: return ComputeShaderParam::kTypeUInt;
        default: return 0;
    }
}

// A value as the shader layer records it: vectors have one row; matrices stored as vec4 columns become
// vector arrays, which is how GL sees them.
ComputeShaderParam ShaderParamOf(const Params::ValueParam& value)
{
    ComputeShaderParam param;
    param.name = NameOf(value.name);
    param.type = ShaderParamType(value.type);
    // For a loose uniform this serves as the GL location when SetComputeValueParam sets it.
    param.offset = value.index;
    param.arraySize = std::max(value.arraySize, 1);
    param.rowCount = value.rows;
    param.colCount = value.columns;
    // A 4x4 matrix kept as columns becomes 1 row, 4 columns and 4 array elements; an array of two
    // such matrices becomes 8 elements. SetComputeValueParam then sends them as vec4s.
    if (value.isMatrix && (value.flags & Params::kFlagVectorized) != 0)
    {
        param.rowCount = 1;
        param.colCount = value.rows;
        param.arraySize *= value.columns;
    }
    return param;
}

// The hidden counter of a storage buffer travels in the resolution data: binding low, byte offset high,
// as stored kernels hold it too.
uint64_t CounterData(const Params::BufferParam& buffer)
{
    if (buffer.extra1 < 0 || buffer.extra2 < 0)
        return kNoResolutionData;
    // Binding 2 with byte offset 12 packs to 0x0000000C00000002.
    return (uint64_t(uint32_t(buffer.extra2)) << 32) | uint32_t(buffer.extra1);
}

// Returns the first entry with this name index, or null. The pointer holds only until the list
// grows or shrinks.
ComputeShaderResource* FindResource(dynamic_array<ComputeShaderResource>& list, int32_t name)
{
    for (ComputeShaderResource& entry : list)
        if (entry.name.index == name)
            return &entry;
    return nullptr;
}

struct ReflectedTarget
{
    int32_t name;
    int32_t bindPoint;
    uint64_t resolutionData;
};
} // namespace

// Works in two modes. Without resourcesResolved the kernel's lists are emptied and filled from
// reflection. With it the stored lists stay, and bind points are matched to them by name. The
// constant buffer bindings are rebuilt either way.
void GfxDeviceGLES::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeShaderKernel& kernel,
                                                   ComputeShaderResources& resources)
{
    ComputeProgramGLES* object = static_cast<ComputeProgramGLES*>(program.object);
    if (object == nullptr)
        return;
    const bool update = resources.resourcesResolved;
    if (!update)
    {
        kernel.outBuffers.clear();
        kernel.textures.clear();
        kernel.inBuffers.clear();
    }
    kernel.cbs.clear();

    // Reflection sets sampler units, so the program has to be current; the draw program comes back later.
    m_Api.UseProgram(object->name, false);
    if (m_StateGLES.activeProgram != nullptr)
        m_StateGLES.activeProgram->RequestRebind();
    Params params;
    ReflectProgramUniforms(m_Api, object->name, params, nullptr, nullptr);
    // Negative sizes are raised to 0, since the kernel's fields are unsigned.
    for (int i = 0; i < 3; ++i)
        kernel.threadGroupSize[i] = uint32_t(std::max(object->threadGroupSize[i], 0));

    if (resources.looseUniforms != nullptr)
    {
        resources.looseUniforms->clear();
        for (const Params::ValueParam& value : params.GetValueParams())
            resources.looseUniforms->push_back(ShaderParamOf(value));
    }

    for (const Params::ConstantBufferParam& block : params.GetConstantBuffers())
    {
        if (resources.constantBuffers != nullptr)
        {
            dynamic_array<ComputeShaderCB>& buffers = *resources.constantBuffers;
            ComputeShaderCB* found = nullptr;
            for (ComputeShaderCB& cb : buffers)
                if (cb.name.index == block.name)
                    found = &cb;
            // The list may already hold this block from an earlier call. It is then kept with its
            // size, and its values are added only if it has none yet.
            if (found == nullptr)
            {
                buffers.push_back(ComputeShaderCB());
                found = &buffers.back();
                found->name = NameOf(block.name);
                found->byteSize = block.size;
            }
            if (found->params.empty())
                for (const Params::ValueParam& value : block.values)
                    found->params.push_back(ShaderParamOf(value));
        }
        // The bind point belongs to the kernel, so it is recorded even when the block's
        // description already existed.
        ComputeShaderResource binding;
        binding.name = NameOf(block.name);
        binding.bindPoint = block.bindIndex;
        kernel.cbs.push_back(binding);
    }

    for (const Params::TextureParam& texture : params.GetTextureParams())
    {
        const int32_t sampler = texture.samplerIndex < 0 ? -1 : texture.samplerIndex;
        if (!update)
        {
            ComputeShaderResource entry;
            entry.name = NameOf(texture.name);
            entry.bindPoint = texture.index;
            entry.samplerBindPoint = sampler;
            entry.texDimension = texture.dimension > 1 ? texture.dimension : -1;
            kernel.textures.push_back(entry);
            continue;
        }
        // A stored kernel may list the name among its outputs instead of its textures, so both are
        // searched. A name found in neither is ignored.
        ComputeShaderResource* entry = FindResource(kernel.textures, texture.name);
        if (entry == nullptr)
            entry = FindResource(kernel.outBuffers, texture.name);
        if (entry != nullptr)
        {
            entry->bindPoint = texture.index;
            entry->samplerBindPoint = sampler;
        }
    }

    // Images and storage buffers are written; buffer textures are only read.
    std::vector<ReflectedTarget> targets;
    std::vector<ReflectedTarget> readBuffers;
    // Bit 31 makes unit 3 into 0x80000003, which UpdateComputeResources later recognises as an
    // image.
    for (const Params::UAVParam& image : params.GetUAVParams())
        targets.push_back({image.name, int32_t(uint32_t(image.index) | kImageBindBit), kNoResolutionData});
    for (const Params::BufferParam& buffer : params.GetBufferParams())
    {
        if (buffer.name == -1)
            continue;
        // The tag stays in the bind point of a buffer texture, so that UpdateComputeResources does
        // not bind it as storage.
        if ((uint32_t(buffer.index) & kImageBindBit) != 0)
            readBuffers.push_back({buffer.name, buffer.index, kNoResolutionData});
        else
            targets.push_back({buffer.name, buffer.index, CounterData(buffer)});
    }

    if (!update)
    {
        for (const ReflectedTarget& target : targets)
        {
            ComputeShaderResource entry;
            entry.name = NameOf(target.name);
            entry.bindPoint = target.bindPoint;
            entry.resolutionData = target.resolutionData;
            kernel.outBuffers.push_back(entry);
        }
        for (const ReflectedTarget& buffer : readBuffers)
        {
            ComputeShaderResource entry;
            entry.name = NameOf(buffer.name);
            entry.bindPoint = buffer.bindPoint;
            kernel.inBuffers.push_back(entry);
        }
        return;
    }

    // Stored kernels keep their lists; only the bindings follow the program.
    for (size_t i = kernel.outBuffers.size(); i-- > 0;)
    {
        const ReflectedTarget* found = nullptr;
        for (const ReflectedTarget& target : targets)
            if (target.name == kernel.outBuffers[i].name.index)
                found = &target;
        // The program does not use this output, so it is dropped. Walking from the end keeps the
        // indices still to be visited valid after an erase.
        if (found == nullptr)
        {
            kernel.outBuffers.erase(kernel.outBuffers.begin() + i);
            continue;
        }
        kernel.outBuffers[i].bindPoint = found->bindPoint;
        kernel.outBuffers[i].resolutionData = found->resolutionData;
    }
    // A stored read-only buffer is a storage buffer to GL as well.
    targets.insert(targets.end(), readBuffers.begin(), readBuffers.end());
    // The read-only buffers joined the targets after the outputs were matched, so they cannot
    // stand in for an output. Inputs without a match keep their stored bind point.
    for (const ReflectedTarget& target : targets)
        if (ComputeShaderResource* entry = FindResource(kernel.inBuffers, target.name))
        {
            entry->bindPoint = target.bindPoint;
            entry->samplerBindPoint = -1;
            entry->resolutionData = target.resolutionData;
        }
}

// Has to come before SetComputeValueParam, which does nothing while no program is prepared.
void GfxDeviceGLES::PrepareComputeDispatch(ComputeProgramHandle program)
{
    m_PreparedCompute = static_cast<ComputeProgramGLES*>(program.object);
}

void GfxDeviceGLES::SetComputeValueParam(const ComputeShaderParam& parameter, const void* data, uint32_t size)
{
    if (m_PreparedCompute == nullptr)
        return;
    ComputeUniformGLES uniform;
    uniform.type = parameter.type == 0 ? ComputeUniformGLES::kFloat
                   : parameter.type == ComputeShaderParam::kTypeInt || parameter.type == ComputeShaderParam::kTypeBool
                       ? ComputeUniformGLES::kInt
                       : ComputeUniformGLES::kUInt;
    uniform.location = parameter.offset;
    uniform.arraySize = std::max(parameter.arraySize, 1);
    // GL's vectors are one column of rows.
    if (parameter.rowCount == 1)
    {
        // A float3 arrives as 1 row of 3 columns and is turned into 3 rows of 1 column, which
        // SetComputeUniform sends as a vec3.
        uniform.rows = parameter.colCount;
        uniform.columns = 1;
    }
    else
    {
        uniform.rows = parameter.rowCount;
        uniform.columns = parameter.colCount;
    }
    ComputeProgramHandle handle;
    handle.object = m_PreparedCompute;
    SetComputeUniform(handle, uniform, size, data);
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(int32_t count, const int32_t* bufferIDs, const uint8_t* data)
{
    // Ids of 0 are kept in the order too, because UpdateComputeResources pairs ids with bind
    // points by position.
    m_ComputeConstantBufferOrder.assign(bufferIDs, bufferIDs + std::max(count, 0));
    // The shader lays its buffers out one after the other, in the order of their ids.
    size_t offset = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        auto found = m_ComputeConstantBuffers.find(bufferIDs[i]);
        if (bufferIDs[i] == 0 || found == m_ComputeConstantBuffers.end())
            continue;
        const uint32_t size = m_ComputeConstantBufferSizes[bufferIDs[i]];
        const uint8_t* bytes = data + offset;
        // Advances before the checks below, since a buffer whose upload is skipped still takes up
        // its bytes in data. Sizes 64 and 32 put the second buffer at 64; an id of 0 between them
        // adds nothing.
        offset += size;
        // The shadow holds the bytes last uploaded here, so unchanged contents cost no GL call. A
        // new shadow is empty while sizes are never 0, so the first update goes through.
        std::vector<uint8_t>& shadow = m_ComputeConstantBufferShadows[bufferIDs[i]];
        if (data == nullptr || (shadow.size() == size && std::memcmp(shadow.data(), bytes, size) == 0))
            continue;
        shadow.assign(bytes, bytes + size);
        m_Api.BufferGLSubData(found->second, 2, 0, GLsizeiptr(size), bytes);
    }
}

// Unknown ids give null, which the callers here treat as nothing to bind.
GfxBuffer* GfxDeviceGLES::GetComputeBufferForID(uint32_t id) const
{
    auto found = m_ComputeBuffersByID.find(id);
    return found != m_ComputeBuffersByID.end() ? found->second : nullptr;
}

// Binds what the next dispatch uses. UpdateComputeConstantBuffers has to run first, as it supplies
// the order of the constant buffers. A negative bind point means that the program does not use the
// resource, except that images carry bit 31 and are negative as well.
void GfxDeviceGLES::UpdateComputeResources(const ComputeShaderResources& resources)
{
    // The shorter of the two lists bounds the loop, so neither the ids nor the bind points are
    // read past their end.
    const int32_t cbCount = std::min<int32_t>(resources.constantBufferCount, int32_t(m_ComputeConstantBufferOrder.size()));
    for (int32_t i = 0; i < cbCount; ++i)
        if (resources.constantBufferBindPoints != nullptr && resources.constantBufferBindPoints[i] >= 0)
            UpdateComputeConstantBuffer(m_ComputeConstantBufferOrder[i], resources.constantBufferBindPoints[i],
                                        nullptr);

    for (int32_t i = 0; i < resources.textureCount; ++i)
        if (resources.textureBindPoints[i] >= 0)
            BindComputeTexture(resources.textureIDs[i], resources.textureBindPoints[i], -1);

    // Buffers that are read are bound before those that are written. For a buffer in both lists
    // the read then sees the stamp of the earlier write; the other way round it would see the one
    // this dispatch just took.
    for (int32_t i = 0; i < resources.bufferCount; ++i)
    {
        const int32_t bindPoint = resources.bufferBindPoints[i];
        // Buffer textures are not bound as storage.
        if (bindPoint < 0 || (uint32_t(bindPoint) & kBindTagMask) != 0)
            continue;
        if (GfxBuffer* buffer = GetComputeBufferForID(resources.bufferHandles[i]))
            BindComputeBufferGLES(buffer, bindPoint, true, false);
    }

    for (int32_t i = 0; i < resources.uavCount; ++i)
    {
        const int32_t bindPoint = resources.uavBindPoints[i];
        // -1 has bit 31 set and would pass for an image, so it is ruled out first.
        if (bindPoint == -1)
            continue;
        if ((uint32_t(bindPoint) & kImageBindBit) != 0)
        {
            // Both tags are stripped: 0x80000003 and 0xC0000003 each give unit 3.
            const int unit = int(uint32_t(bindPoint) & ~kBindTagMask);
            BindImageTextureGLES(resources.uavTextureIDs[i], unit,
                                 resources.uavMipLevels != nullptr ? resources.uavMipLevels[i] : 0);
            continue;
        }
        GfxBuffer* buffer = GetComputeBufferForID(resources.uavBufferHandles[i]);
        if (buffer == nullptr)
            continue;
        // Bound as read too, because a shader may read back a buffer that it writes.
        BindComputeBufferGLES(buffer, bindPoint, true, true);
        const uint64_t counter = resources.uavExtra != nullptr ? resources.uavExtra[i] : kNoResolutionData;
        // Undoes the packing of CounterData: 0x0000000C00000002 gives byte offset 12, which is
        // counter slot 3, and binding 2.
        if (counter != kNoResolutionData)
            BindHiddenCounter(buffer, int64_t(uint32_t(counter >> 32)), int(uint32_t(counter)));
    }
}
