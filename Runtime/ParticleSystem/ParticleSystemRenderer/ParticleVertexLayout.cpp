/*
 * Turns a list of vertex streams into the memory layouts used for drawing particles.
 * UpdateVertexLayout picks the effective list from the settings, the first cached mesh and the
 * instancing check, walks it once to collect stride and channel descriptors, and then asks the
 * format manager for a matching vertex format. Its results stay valid while m_LayoutHash is not 0,
 * so a change to any of those inputs needs the hash cleared first. ComputeParticleInstanceLayout
 * sizes the per-instance record from a list in the same form.
 */
#include <algorithm>
#include <cstring>
#include <xxhash.h>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleInstanceLayout.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormPass.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Utilities/Format.h"

namespace
{
constexpr uint32_t kLayoutHashSeed = 0x8f37154b;
constexpr int kTexCoordChannels = 8;

// Three floats give 0x0300. A descriptor with no components stands for an absent channel, which is
// how the format loop in UpdateVertexLayout recognises one.
inline uint16_t Descriptor(uint8_t format, uint8_t components)
{
    return static_cast<uint16_t>(format | (components << 8));
}

// Texture-coordinate channels of the mesh in use: the highest of the first four present, plus one.
int MeshUVChannels(const Mesh& mesh)
{
    // Gaps are counted: a mesh with only channels 0 and 2 gives 3.
    int count = 0;
    for (int c = 0; c < 4; ++c)
        if (mesh.HasChannel(kShaderChannelTexCoord0 + c))
            count = c + 1;
    return count;
}
} // namespace

void ReportUnexpectedParticleStream(uint8_t stream)
{
    const core::string message = FormatString("Unexpected Particle System vertex stream (%d)", int(stream));
    ErrorString(message.c_str());
}

// Adds up the whole record and, separately, the part taken by streams other than position and
// colour. Position, colour and anim frame give 48 + 4 + 4 = 56 record bytes, 4 of them custom.
// Normal, tangent and UV streams add nothing.
ParticleInstanceLayout ComputeParticleInstanceLayout(const uint8_t* streams)
{
    ParticleInstanceLayout layout = {0, 0};
    for (int i = 0; i < kParticleStreamListMax && streams[i] != ParticleSystemVertexStream::kEnd; ++i)
    {
        const uint8_t id = streams[i];
        if (id > ParticleSystemVertexStream::kEnd)
        {
            ReportUnexpectedParticleStream(id);
            continue;
        }
        if (id == ParticleSystemVertexStream::kPosition)
            layout.recordBytes += 48;
        else if (id == ParticleSystemVertexStream::kColor)
            layout.recordBytes += 4;
        else if (id == ParticleSystemVertexStream::kNormal || id == ParticleSystemVertexStream::kTangent ||
                 IsParticleUVStream(id))
            continue;
        else
        {
            const uint32_t bytes = 4u * uint32_t(GetParticleStreamComponents(id));
            layout.recordBytes += bytes;
            layout.customBytes += bytes;
        }
    }
    return layout;
}

// Does not look at the render mode, so UpdateVertexLayout combines the result with its own mesh
// mode test. A missing material, shader or active subshader gives false.
bool ParticleSystemRenderer::CanUseMeshInstancing() const
{
    if (!m_Fields.enableGPUInstancing || !GetGraphicsCaps().hasInstancing || GetMaterialCount() < 1)
        return false;
    const Material* material = GetMaterialSlot(0);
    const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    if (form == nullptr || form->m_ActiveSubShader < 0 || size_t(form->m_ActiveSubShader) >= form->m_SubShaders.size())
        return false;
    // One pass with the variant is enough; null entries are skipped.
    for (const ShaderFormPass* pass : form->m_SubShaders[form->m_ActiveSubShader]->m_Passes)
        if (pass != nullptr && pass->m_HasProceduralInstancingVariant)
            return true;
    return false;
}

// Default billboards show the sums: position 12, normal 12, colour 4 and one UV 8 give a stride of
// 36 and a UV count of 1.
void ParticleSystemRenderer::UpdateVertexLayout()
{
    if (m_LayoutHash != 0)
        return;
    uint32_t stride = 0, texBytes = 0;
    // The count, the channels and the noise flags are built up or only ever raised below, so
    // values from the previous layout must go first.
    m_UVCount = 0;
    std::memset(m_Channels, 0, sizeof(m_Channels));
    m_UsesNoiseSum = m_UsesNoiseImpulse = false;

    const bool custom = m_Fields.useCustomVertexStreams;
    const bool meshMode = m_Fields.renderMode == ParticleSystemRenderMode::kMesh;
    const bool instanced = meshMode && CanUseMeshInstancing();
    uint8_t* list = m_EffectiveStreams;
    // The hash at the end covers the whole array. Without this clear, ids left behind the end
    // marker by a longer list would make equal lists hash differently.
    std::memset(list, 0, sizeof(m_EffectiveStreams));
    int length = 0;
    if (custom)
    {
        while (length < kParticleStreamListMax && m_VertexStreams[length] != ParticleSystemVertexStream::kEnd)
        {
            list[length] = m_VertexStreams[length];
            ++length;
        }
    }
    else if (meshMode && m_CachedMeshCount > 0)
    {
        // Only the first cached mesh decides the default streams, whatever channels the other
        // cached meshes have.
        const Mesh& mesh = *m_CachedMeshes[0];
        const int uvs = MeshUVChannels(mesh);
        if (instanced)
        {
            list[length++] = ParticleSystemVertexStream::kPosition;
            list[length++] = ParticleSystemVertexStream::kColor;
            list[length++] = ParticleSystemVertexStream::kAnimFrame;
        }
        else
        {
            list[length++] = ParticleSystemVertexStream::kPosition;
            if (mesh.HasChannel(kShaderChannelNormal))
                list[length++] = ParticleSystemVertexStream::kNormal;
            if (mesh.HasChannel(kShaderChannelTangent))
                list[length++] = ParticleSystemVertexStream::kTangent;
            list[length++] = ParticleSystemVertexStream::kColor;
            for (int c = 0; c < uvs; ++c)
                list[length++] = uint8_t(ParticleSystemVertexStream::kUV + c);
            // The second channel is declared with four components.
            if (uvs >= 2)
                stride += 8;
        }
    }
    else if (!meshMode)
    {
        for (uint8_t id : {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                           ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kUV})
            list[length++] = id;
    }
    // The length is at most 45, so the marker always fits in the 46 bytes. Mesh mode without
    // custom streams or a cached mesh arrives here with an empty list and ends with stride 0.
    list[length] = ParticleSystemVertexStream::kEnd;

    // Floats not yet given to a texture-coordinate channel wait here until there are four. Custom
    // UV, anim blend and centre streams bring 2, 1 and 3: the count goes 2, 3, 6, channel 0 takes
    // four, and the remaining 2 go to channel 1 after the loop. At most 3 wait before a stream
    // adds up to 4, so one emit per stream is enough.
    int waiting = 0, channel = 0;
    auto emit = [&]() {
        if (waiting < 4)
            return;
        const int c = std::min(channel, kTexCoordChannels - 1);
        // Without custom streams, channel 1 is the wide one. Two mesh UVs thus take 2 + 4 floats,
        // or 24 bytes: 16 counted per stream and the 8 added when the list was built.
        const uint8_t components = custom || c == 1 ? 4 : 2;
        m_Channels[kShaderChannelTexCoord0 + c] = Descriptor(kVertexFormatFloat, components);
        ++channel;
        waiting -= 4;
    };
    for (int i = 0; i < kParticleStreamListMax; ++i)
    {
        const uint8_t id = list[i];
        if (id == ParticleSystemVertexStream::kEnd)
            break;
        if (id > ParticleSystemVertexStream::kEnd)
        {
            ReportUnexpectedParticleStream(id);
            continue;
        }
        // The noise flags are raised before the instanced skip below, so they also cover streams
        // that never reach the vertex.
        if (id >= ParticleSystemVertexStream::kNoiseSumX && id <= ParticleSystemVertexStream::kNoiseSumXYZ)
            m_UsesNoiseSum = true;
        if (id >= ParticleSystemVertexStream::kNoiseImpulseX && id <= ParticleSystemVertexStream::kNoiseImpulseXYZ)
            m_UsesNoiseImpulse = true;
        switch (id)
        {
        case ParticleSystemVertexStream::kPosition:
            stride += 12;
            m_Channels[kShaderChannelVertex] = Descriptor(kVertexFormatFloat, 3);
            continue;
        case ParticleSystemVertexStream::kNormal:
            stride += 12;
            m_Channels[kShaderChannelNormal] = Descriptor(kVertexFormatFloat, 3);
            continue;
        case ParticleSystemVertexStream::kTangent:
            stride += 16;
            m_Channels[kShaderChannelTangent] = Descriptor(kVertexFormatFloat, 4);
            continue;
        case ParticleSystemVertexStream::kColor:
            stride += 4;
            m_Channels[kShaderChannelColor] = Descriptor(kVertexFormatColor, 4);
            continue;
        default:
            break;
        }
        if (IsParticleUVStream(id))
        {
            texBytes += 8;
            // Without custom streams, each stream counts as a full group, so it gets a channel of
            // its own at once and nothing is left waiting after the loop.
            waiting += custom ? 2 : 4;
            emit();
            ++m_UVCount;
            continue;
        }
        // These values take no vertex space under instancing; ComputeParticleInstanceLayout counts
        // them in the instance record.
        if (instanced)
            continue;
        const int k = GetParticleStreamComponents(id);
        texBytes += 4u * uint32_t(k);
        waiting += custom ? k : 4;
        emit();
    }
    if (waiting != 0)
        m_Channels[kShaderChannelTexCoord0 + std::min(channel, kTexCoordChannels - 1)] =
            Descriptor(kVertexFormatFloat, uint8_t(waiting));
    // With instancing the UV count comes from the mesh, replacing whatever the walk counted.
    if (instanced && m_CachedMeshCount > 0)
        m_UVCount = uint16_t(MeshUVChannels(*m_CachedMeshes[0]));
    m_VertexStride = uint16_t(stride + texBytes);

    VertexChannelsInfo layout;
    std::memset(&layout, 0, sizeof(layout));
    // Offsets follow the channel index, not the stream list, so swapping colour and position in a
    // custom list yields the same vertex format.
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const uint8_t components = uint8_t(m_Channels[c] >> 8);
        if (components == 0)
            continue;
        const uint8_t format = uint8_t(m_Channels[c] & 0xff);
        layout.channels[c] = ChannelInfo{0, uint8_t(offset), format, components};
        offset += GetVertexFormatSize(format) * components;
    }
    m_VertexFormat = GetMeshVertexFormatManager().GetFormat(layout);
    // Set last, once all results are in place. Should the hash itself come out as 0, the next call
    // just builds the layout again.
    m_LayoutHash = XXH32(m_EffectiveStreams, sizeof(m_EffectiveStreams), kLayoutHashSeed);
}
