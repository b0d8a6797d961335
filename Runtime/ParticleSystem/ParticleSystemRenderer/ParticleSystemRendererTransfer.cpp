/*
 * Reads and writes the renderer's serialized state through one template, so the order of the calls
 * is the order of the stored fields. Reading also brings older data up to version 6, by
 * overwriting fields after they have been loaded. The vertex stream list is stored without its end
 * marker and goes back into memory through SetVertexStreams. Whatever can alter the vertex layout
 * sets m_LayoutHash to 0, which makes UpdateVertexLayout rebuild it on its next call.
 */
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace
{
constexpr TransferMetaFlags kNotAnimatable = static_cast<TransferMetaFlags>(0x800000);
constexpr int32_t kLegacyDefaultStreamMask = 27;

// The streams each bit of the old stream mask stood for, from bit 0 up.
const uint8_t kLegacyMaskStreams[14][3] = {
    {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kEnd, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kNormal, ParticleSystemVertexStream::kEnd, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kTangent, ParticleSystemVertexStream::kEnd, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kEnd, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kUV, ParticleSystemVertexStream::kUV2, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kUV2, ParticleSystemVertexStream::kAnimBlend, ParticleSystemVertexStream::kAnimFrame},
    {ParticleSystemVertexStream::kCenter, ParticleSystemVertexStream::kVertexID, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kSizeXYZ, ParticleSystemVertexStream::kSizeX, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kRotation3D, ParticleSystemVertexStream::kRotation, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kVelocity, ParticleSystemVertexStream::kCustom1X, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kAgePercent, ParticleSystemVertexStream::kInvStartLifetime,
     ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kCustom1XYZW, ParticleSystemVertexStream::kEnd, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kCustom2XYZW, ParticleSystemVertexStream::kEnd, ParticleSystemVertexStream::kEnd},
    {ParticleSystemVertexStream::kStableRandomXYZ, ParticleSystemVertexStream::kVaryingRandomX,
     ParticleSystemVertexStream::kEnd},
};

// Counts the ids ahead of the end marker. The bound is tested before the element is read, so a
// list without a marker gives 45 and nothing past that is touched.
size_t StreamListLength(const uint8_t* streams)
{
    size_t n = 0;
    while (n < size_t(kParticleStreamListMax) && streams[n] != ParticleSystemVertexStream::kEnd)
        ++n;
    return n;
}

// Expands a mask in bit order, then in table order within a row. Mask 27 has bits 0, 1, 3 and 4
// set and appends position, normal, colour, UV and UV2. Bits from 14 up are ignored.
void AppendLegacyMaskStreams(int32_t mask, dynamic_array<uint8_t>& out)
{
    for (int bit = 0; bit < 14; ++bit)
    {
        if ((mask & (1 << bit)) == 0)
            continue;
        // In the table kEnd only pads short rows. Copied into the list, it would end the list at
        // that point and hide the streams of later bits.
        for (uint8_t id : kLegacyMaskStreams[bit])
            if (id != ParticleSystemVertexStream::kEnd)
                out.push_back(id);
    }
}
} // namespace

template <class TransferFunction> void ParticleSystemRenderer::TransferFields(TransferFunction& transfer)
{
    // These two values must be taken before the first transfer, because the comparisons further
    // down use them to detect that the transfer changed the layout.
    const uint16_t renderModeBefore = m_Fields.renderMode;
    const bool instancingBefore = m_Fields.enableGPUInstancing;
    Renderer::TransferFields(transfer);
    transfer.SetVersion(6);
    ParticleRendererFields& f = m_Fields;
    transfer.Transfer(f.renderMode, "m_RenderMode");
    transfer.Transfer(f.sortMode, "m_SortMode");
    transfer.Transfer(f.minParticleSize, "m_MinParticleSize");
    transfer.Transfer(f.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(f.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(f.velocityScale, "m_VelocityScale");
    transfer.Transfer(f.lengthScale, "m_LengthScale");
    transfer.Transfer(f.sortingFudge, "m_SortingFudge");
    transfer.Transfer(f.normalDirection, "m_NormalDirection");
    transfer.Transfer(f.shadowBias, "m_ShadowBias");
    transfer.Transfer(f.renderAlignment, "m_RenderAlignment", kNotAnimatable);
    transfer.Transfer(f.pivot, "m_Pivot", kTransferUsingFlowMappingStyle);
    transfer.Transfer(f.flip, "m_Flip", kTransferUsingFlowMappingStyle);
    transfer.Transfer(f.useCustomVertexStreams, "m_UseCustomVertexStreams", kNotAnimatable);
    transfer.Transfer(f.enableGPUInstancing, "m_EnableGPUInstancing", kNotAnimatable);
    transfer.Transfer(f.applyActiveColorSpace, "m_ApplyActiveColorSpace", kNotAnimatable);
    transfer.Transfer(f.allowRoll, "m_AllowRoll", kNotAnimatable);
    transfer.Align();

    // The stored list may be longer than the 45 ids memory holds: the rest is dropped.
    dynamic_array<uint8_t> streams(kMemTempAlloc);
    // Only the ids in use are written, so the stored length carries the information that the end
    // marker carries in memory.
    if constexpr (!IsReadingTransfer<TransferFunction>::value)
        streams.assign(m_VertexStreams, m_VertexStreams + StreamListLength(m_VertexStreams));
    transfer.Transfer(streams, "m_VertexStreams");
    transfer.Align();
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            // This has to be asked before another field is transferred. When the data has no
            // stream list, the current list stays instead of being replaced by an empty one.
            if (transfer.DidReadLastField())
                SetVertexStreams(streams.data(), streams.size());
        }
        else
            SetVertexStreams(streams.data(), streams.size());
        // Needed even when the list was left alone: useCustomVertexStreams has just been read as
        // well, and it decides which list the layout is built from.
        m_LayoutHash = 0;
    }

    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");

    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // The upgrade steps are cumulative: version 1 data passes through all of them, version 5
        // data only through this one. They come after the plain reads so that their values win.
        if (transfer.IsVersionAtMost(5))
            f.applyActiveColorSpace = false;
        if (transfer.IsVersionAtMost(4))
            f.enableGPUInstancing = false;
        if (f.renderMode != renderModeBefore || f.enableGPUInstancing != instancingBefore)
            m_LayoutHash = 0;
        if (transfer.IsVersionAtMost(3) && f.renderMode == ParticleSystemRenderMode::kMesh)
            f.renderAlignment = ParticleSystemRenderAlignment::kLocal;
        // A stretched pivot of 1 in version 3 data becomes 0.5. Later versions are taken as
        // stored.
        if (transfer.IsVersionAtMost(3) && f.renderMode == ParticleSystemRenderMode::kStretch)
            f.pivot = f.pivot * 0.5f;
        if (transfer.IsVersionAtMost(2))
        {
            // Starting from the default means that a read which assigns nothing still expands to a
            // usable list.
            int32_t mask = kLegacyDefaultStreamMask;
            transfer.Transfer(mask, "m_VertexStreamMask");
            dynamic_array<uint8_t> rebuilt(kMemTempAlloc);
            AppendLegacyMaskStreams(mask, rebuilt);
            // Replaces the list set earlier in this function, so it has to stay after that read.
            SetVertexStreams(rebuilt.data(), rebuilt.size());
            // In version 1 data, a mask other than the default is what marks custom streams: 31,
            // which adds the tangent, turns the switch on, while 27 leaves it as read.
            if (transfer.IsVersionAtMost(1) && mask != kLegacyDefaultStreamMask)
                f.useCustomVertexStreams = true;
        }
    }
    transfer.Transfer(m_MaskInteraction, "m_MaskInteraction");

    // Covers every transfer type, not just the converting one. If both values are unchanged, the
    // hash is left as it stands.
    if (f.renderMode != renderModeBefore || f.enableGPUInstancing != instancingBefore)
        m_LayoutHash = 0;
}

IMPLEMENT_OBJECT_TRANSFER(ParticleSystemRenderer)
