/*
 * Copies mesh geometry, reads indices of either width and turns the skin channels into packed
 * bone-weight arrays. Weight requests go through a four-bone form: vertex data already laid out
 * that way is used in place, anything else is converted into cachedWeights4. The one- and two-bone
 * arrays are cut from that form and kept for later calls. Returned pointers lead into the vertex
 * data or these arrays, so they hold only while that storage is neither resized nor freed.
 */
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include <cstring>
#include "Runtime/GfxDevice/VertexFormat.h"

SharedMeshData::SharedMeshData(MemLabelId label)
    : ThreadSharedObject(label), indexBuffer(label), subMeshes(label), bindPoses(label), cachedWeights1(label),
      cachedWeights2(label), cachedWeights4(label), indexFormat(kIndexFormat16)
{
}

// The base is built from the label alone, not from `other`, and the arrays are allocated under the
// new label. The weight caches can come along because they derive from the vertex data copied
// here.
SharedMeshData::SharedMeshData(MemLabelId label, const SharedMeshData& other)
    : ThreadSharedObject(label), vertexData(other.vertexData), indexBuffer(label), subMeshes(label), bindPoses(label),
      cachedWeights1(label), cachedWeights2(label), cachedWeights4(label), indexFormat(other.indexFormat)
{
    indexBuffer.assign(other.indexBuffer.begin(), other.indexBuffer.end());
    subMeshes.assign(other.subMeshes.begin(), other.subMeshes.end());
    bindPoses.assign(other.bindPoses.begin(), other.bindPoses.end());
    cachedWeights1.assign(other.cachedWeights1.begin(), other.cachedWeights1.end());
    cachedWeights2.assign(other.cachedWeights2.begin(), other.cachedWeights2.end());
    cachedWeights4.assign(other.cachedWeights4.begin(), other.cachedWeights4.end());
}

uint32_t SharedMeshData::GetIndex(size_t i) const
{
    // The buffer is raw bytes, so i is scaled by the index width: i = 3 reads bytes 12..15 with
    // 32-bit indices and 6..7 with 16-bit ones. i must be below GetIndexCount(); a submesh's
    // baseVertex is not added.
    if (indexFormat == kIndexFormat32)
    {
        uint32_t v;
        std::memcpy(&v, indexBuffer.data() + i * 4, 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, indexBuffer.data() + i * 2, 2);
    return v;
}

void SharedMeshData::ClearCachedBoneWeights()
{
    cachedWeights1.clear();
    cachedWeights2.clear();
}

namespace
{
constexpr uint32_t kFourBoneStride = 32;

// Both skin channels float x 4 and UInt32 x 4, alone in one stream: that stream is the four-bone layout.
bool IsFourBoneLayout(const VertexData& data)
{
    // The low four bits of dimension are the component count. Four floats fill bytes 0..15 and
    // four indices 16..31, which gives the stride of 32.
    const ChannelInfo& weights = data.GetChannel(kShaderChannelBlendWeights);
    const ChannelInfo& indices = data.GetChannel(kShaderChannelBlendIndices);
    if (weights.format != kVertexFormatFloat || (weights.dimension & 15u) != 4 ||
        indices.format != kVertexFormatUInt32 || (indices.dimension & 15u) != 4 || weights.stream != indices.stream)
        return false;
    const StreamInfo& stream = data.GetStream(weights.stream);
    return stream.channelMask == kSkinChannelsMask && stream.stride == kFourBoneStride && weights.offset == 0 &&
           indices.offset == 16;
}
} // namespace

const void* SharedMeshData::GetBoneWeights(int32_t bonesPerVertex)
{
    if (!HasBoneWeights())
        return nullptr;
    // A filled cache answers before the vertex layout is looked at.
    if (bonesPerVertex == 1 && !cachedWeights1.empty())
        return cachedWeights1.data();
    if (bonesPerVertex == 2 && !cachedWeights2.empty())
        return cachedWeights2.data();
    if (bonesPerVertex != 1 && bonesPerVertex != 2 && bonesPerVertex != 4)
        return nullptr;
    const uint32_t count = vertexData.GetVertexCount();
    const uint8_t* four = nullptr;
    if (IsFourBoneLayout(vertexData))
        four = vertexData.GetData() + vertexData.GetStream(vertexData.GetChannel(kShaderChannelBlendWeights).stream).offset;
    else
    {
        if (cachedWeights4.empty() && count != 0)
        {
            cachedWeights4.resize_initialized(size_t(count) * kFourBoneStride);
            // The conversion target has the layout IsFourBoneLayout accepts, so the code below
            // reads converted and in-place data alike.
            StreamInfo streams[kMaxVertexStreams] = {};
            streams[0] = StreamInfo{kSkinChannelsMask, 0, kFourBoneStride};
            ChannelInfo channels[kShaderChannelCount] = {};
            channels[kShaderChannelBlendWeights] = ChannelInfo{0, 0, kVertexFormatFloat, 4};
            channels[kShaderChannelBlendIndices] = ChannelInfo{0, 16, kVertexFormatUInt32, 4};
            const bool hasWeights = vertexData.HasChannel(kShaderChannelBlendWeights);
            const uint32_t mask = hasWeights ? kSkinChannelsMask : 1u << kShaderChannelBlendIndices;
            ConvertVertexData(count, mask, vertexData.GetLayout().streams, vertexData.GetLayout().channels,
                              vertexData.GetData(), streams, channels, cachedWeights4.data());
            // Without weights every vertex follows its first bone alone.
            if (!hasWeights)
                for (uint32_t v = 0; v < count; ++v)
                {
                    const float one = 1.0f;
                    std::memcpy(cachedWeights4.data() + size_t(v) * kFourBoneStride, &one, sizeof(one));
                }
        }
        four = cachedWeights4.data();
    }
    if (bonesPerVertex == 4)
        return four;
    if (bonesPerVertex == 1)
    {
        // The first listed bone is taken without comparing weights; for vertex 2 its index lies at
        // byte 2 * 32 + 16 = 80.
        cachedWeights1.resize_uninitialized(count);
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(&cachedWeights1[v], four + size_t(v) * kFourBoneStride + 16, sizeof(uint32_t));
        return cachedWeights1.data();
    }
    cachedWeights2.resize_uninitialized(size_t(count) * 16);
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* source = four + size_t(v) * kFourBoneStride;
        float w[2];
        uint32_t bones[2];
        std::memcpy(w, source, sizeof(w));
        std::memcpy(bones, source + 16, sizeof(bones));
        // With bones three and four dropped, the remaining pair is scaled back to a total of 1:
        // weights 0.6 and 0.2 sum to 0.8 and become 0.75 and 0.25.
        const float sum = w[0] + w[1];
        const float pair[2] = {w[0] / sum, w[1] / sum};
        uint8_t* out = cachedWeights2.data() + size_t(v) * 16;
        std::memcpy(out, pair, sizeof(pair));
        std::memcpy(out + 8, bones, sizeof(bones));
    }
    return cachedWeights2.data();
}
