/*
 * Turns a mesh's vertex channels and indices into bit-packed vectors and back. Compress packs the
 * float channels with a bit width picked by the level and records the texture coordinate layout in
 * m_UVInfo. Decompress first runs IsValid over the stored form, then sets the index buffer, sizes
 * the vertex data from the item counts and writes the channels one by one. An item count of 0
 * stands for an absent channel. Submeshes and the index format are not stored, so the target mesh
 * must have its index format set before Decompress runs.
 */
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Bits per stored component for each kind of channel. Tangents use the normals entry; indices and
// skin data are packed as integers and do not use the table.
struct LevelBits
{
    int positions, normals, uvs, colors;
};
// Indexed by the compression level, where a higher level means fewer bits: a position component
// takes 20 bits at level 1, 16 at level 2 and 10 at level 3. Row 0 is a filler, since Compress
// returns before reading it.
const LevelBits kLevelBits[4] = {{0, 0, 0, 0}, {20, 10, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};

// Reads one channel of every vertex as float x dimension.
std::vector<float> ChannelAsFloats(const VertexData& vd, int channel, uint32_t dimension)
{
    // Component c of vertex i ends up at i * dimension + c, with no gaps between vertices.
    std::vector<float> out(size_t(vd.GetVertexCount()) * dimension, 0.0f);
    ConvertVertexChannelToFloats(vd, channel, dimension, out.data());
    return out;
}

// Writes a variable-length code for one vertex: up to three weights in units of 1/31, each with
// its bone index, ending early once they add up to 31. A fourth influence stores its bone index
// alone, because its weight is whatever is left of 31. IsValid and Decompress walk the streams by
// the same rule, so the three must change together.
void EmitWeights(const BoneWeights4& w, std::vector<uint32_t>& weights, std::vector<uint32_t>& bones)
{
    int n = 0;
    // Finds the last influence in use; zeros in front of it still take a slot. With no weight at
    // all n stays 0, so one influence is still written and then topped up to 31, as each vertex
    // needs a code.
    for (int k = 3; k >= 1; --k)
        if (w.weight[k] != 0)
        {
            n = k;
            break;
        }
    uint32_t total = 0;
    int emitted = 0;
    for (int m = 0; m < 3 && m <= n && total <= 30; ++m)
    {
        // Rounds down, so the sum can fall short of 31. Weights 0.5, 0.3 and 0.2 give 15, 9 and 6,
        // in total 30, and the missing unit is settled after the loop.
        const uint32_t q = static_cast<uint32_t>(w.weight[m] * 31.0f);
        weights.push_back(q);
        bones.push_back(static_cast<uint32_t>(w.boneIndex[m]));
        total += q;
        ++emitted;
    }
    // Weights 0.4, 0.3, 0.2 and 0.1 become 12, 9, 6 and a fourth bone index, decoded later as
    // 4/31. With fewer influences the last weight takes the shortfall, so 15, 9, 6 ends as 15, 9,
    // 7. Without that the reader would not see the sum reach 31 and would run on into the next
    // vertex's code.
    if (n == 3)
    {
        if (total <= 30)
            bones.push_back(static_cast<uint32_t>(w.boneIndex[3]));
    }
    else if (total <= 30 && emitted > 0)
        weights.back() += 31 - total;
}
// The packed form of normals and tangents: x and y as floats, the signs of the other components (z,
// and w for tangents) as bits, vertex by vertex.
void SplitUnitVectors(const std::vector<float>& values, uint32_t count, uint32_t components, std::vector<float>& xy,
                      std::vector<uint32_t>& signs)
{
    // Only the sign of a dropped component survives, and zero is stored like a negative. A normal
    // (0.6, 0, -0.8) gives x 0.6, y 0 and sign 0. A tangent adds two signs per vertex, z first and
    // then w.
    for (uint32_t i = 0; i < count; ++i)
    {
        xy.push_back(values[i * components]);
        xy.push_back(values[i * components + 1]);
        for (uint32_t c = 2; c < components; ++c)
            signs.push_back(values[i * components + c] > 0 ? 1 : 0);
    }
}
} // namespace

CompressedMesh::CompressedMesh()
    : m_Vertices(PackedBitVector::kFloatForm), m_UV(PackedBitVector::kFloatForm),
      m_Normals(PackedBitVector::kFloatForm), m_Tangents(PackedBitVector::kFloatForm),
      m_FloatColors(PackedBitVector::kFloatForm), m_UVInfo(0)
{
}

// Decompress sizes its arrays from these item counts and runs its loops without bounds tests, so
// it depends on the checks made here. The vertex count is held in 64 bits, where products such as
// 4 * v cannot wrap.
bool CompressedMesh::IsValid() const
{
    const PackedBitVector* all[] = {&m_Vertices, &m_UV,          &m_Normals,     &m_Tangents,    &m_Weights,
                                    &m_NormalSigns, &m_TangentSigns, &m_FloatColors, &m_BoneIndices, &m_Triangles};
    // Each vector has to be sound in itself before GetInt reads from it further down.
    for (const PackedBitVector* p : all)
        if (!p->IsSound())
            return false;
    if (m_Vertices.GetItemCount() % 3 != 0)
        return false;
    // Positions or indices without bits store no byte: every vertex at one point, every index 0. Such
    // sizes are claims that nothing stored holds, and everything decoded is sized from them.
    if ((m_Vertices.GetBitSize() == 0 && m_Vertices.GetItemCount() > kMaxSizeItemsWithoutBits) ||
        (m_Triangles.GetBitSize() == 0 && m_Triangles.GetItemCount() > kMaxSizeItemsWithoutBits))
        return false;
    const uint64_t v = m_Vertices.GetItemCount() / 3;
    if (m_Normals.GetItemCount() != 0 && (m_Normals.GetItemCount() != 2 * v || m_NormalSigns.GetItemCount() != v))
        return false;
    if (m_Tangents.GetItemCount() != 0 &&
        (m_Tangents.GetItemCount() != 2 * v || m_TangentSigns.GetItemCount() != 2 * v))
        return false;
    if (m_FloatColors.GetItemCount() != 0 && m_FloatColors.GetItemCount() != 4 * v)
        return false;
    // The texture coordinates must be exactly what the channel description says.
    uint64_t uvItems = 0;
    // Four bits per texture coordinate channel: bit 2 marks it present and the low two bits hold
    // its dimension minus 1. The value 0x65 means 2 components on channel 0 and 3 on channel 1,
    // which for 100 vertices calls for 500 items.
    if (m_UVInfo != 0)
    {
        for (int k = 0; k < 8; ++k)
            if ((m_UVInfo >> (4 * k)) & 4)
                uvItems += v * (((m_UVInfo >> (4 * k)) & 3) + 1);
        if (m_UV.GetItemCount() != uvItems)
            return false;
    }
    else if (m_UV.GetItemCount() != 0 && m_UV.GetItemCount() != 2 * v && m_UV.GetItemCount() != 4 * v)
        return false;
    // Every vertex's weight code must end inside both streams.
    if (m_Weights.GetItemCount() != 0)
    {
        const uint32_t weightCount = m_Weights.GetItemCount(), boneCount = m_BoneIndices.GetItemCount();
        // Dry run of the decoding loop in Decompress: it moves both cursors and stores nothing.
        uint32_t wi = 0, bi = 0;
        for (uint64_t vert = 0; vert < v; ++vert)
        {
            uint32_t total = 0;
            for (int j = 0; j < 4; ++j)
            {
                // Getting to j == 3 means three weights added up to less than 31, so the fourth
                // influence takes a bone index but no weight item.
                if (j == 3)
                {
                    if (bi >= boneCount)
                        return false;
                    ++bi;
                    break;
                }
                if (wi >= weightCount || bi >= boneCount)
                    return false;
                total += m_Weights.GetInt(wi++);
                ++bi;
                if (total >= 31)
                    break;
            }
        }
    }
    // Decompress hands the indices to the mesh as they are, so their values are tested here. With
    // no vertices, a single index is enough to fail.
    for (uint32_t i = 0; i < m_Triangles.GetItemCount(); ++i)
        if (m_Triangles.GetInt(i) >= v)
            return false;
    return true;
}

// Resets the form first, so an unsupported level leaves it empty and not half filled with older
// data.
void CompressedMesh::Compress(const Mesh& mesh, int level)
{
    *this = CompressedMesh();
    if (level < 1 || level > 3)
        return;
    const LevelBits& bits = kLevelBits[level];
    const SharedMeshData& data = mesh.GetSharedMeshData();
    const VertexData& vd = data.vertexData;
    const uint32_t v = vd.GetVertexCount();
    std::vector<float> positions = ChannelAsFloats(vd, kShaderChannelVertex, 3);
    m_Vertices.PackFloats(positions.data(), 3, 12, int(v), bits.positions, false);

    if (data.indexFormat == kIndexFormat32)
        m_Triangles.PackInts(reinterpret_cast<const uint32_t*>(data.indexBuffer.data()), data.GetIndexCount());
    else if (data.indexFormat == kIndexFormat16)
    {
        // The index buffer holds raw bytes, so they are copied into a typed array. An empty one is
        // skipped, as memcpy could then be handed a null pointer.
        std::vector<uint16_t> i16(data.GetIndexCount());
        if (!i16.empty())
            std::memcpy(i16.data(), data.indexBuffer.data(), i16.size() * 2);
        m_Triangles.PackInts16(i16.data(), static_cast<uint32_t>(i16.size()));
    }
    else
        ErrorString(Format("Unknown mesh index format %i\n", int(data.indexFormat)).c_str());

    std::vector<float> uvs;
    for (int k = 0; k < 8; ++k)
    {
        const uint32_t d = vd.GetChannel(kShaderChannelTexCoord0 + k).dimension & 15u;
        if (d == 0)
            continue;
        // Presence bit plus dimension minus 1, shifted to the channel's own four bits: three
        // components on channel 1 give (2 | 4) << 4 = 0x60.
        m_UVInfo |= ((d - 1) | 4u) << (4 * k);
        const std::vector<float> channel = ChannelAsFloats(vd, kShaderChannelTexCoord0 + k, d);
        // Channels are laid end to end, not interleaved by vertex. Decompress finds each one by
        // adding up v * dimension of those before it.
        uvs.insert(uvs.end(), channel.begin(), channel.end());
    }
    if (!uvs.empty())
        m_UV.PackFloats(uvs.data(), int(uvs.size()), int(uvs.size() * 4), 1, bits.uvs, true);

    if (vd.HasChannel(kShaderChannelNormal))
    {
        std::vector<float> xy;
        std::vector<uint32_t> signs;
        SplitUnitVectors(ChannelAsFloats(vd, kShaderChannelNormal, 3), v, 3, xy, signs);
        m_Normals.PackFloats(xy.data(), 2, 8, int(v), bits.normals, false);
        m_NormalSigns.PackInts(signs.data(), v);
    }
    if (vd.HasChannel(kShaderChannelTangent))
    {
        std::vector<float> xy;
        std::vector<uint32_t> signs;
        SplitUnitVectors(ChannelAsFloats(vd, kShaderChannelTangent, 4), v, 4, xy, signs);
        m_Tangents.PackFloats(xy.data(), 2, 8, int(v), bits.normals, false);
        m_TangentSigns.PackInts(signs.data(), 2 * v);
    }
    if (vd.HasChannel(kShaderChannelColor))
    {
        const std::vector<float> c = ChannelAsFloats(vd, kShaderChannelColor, 4);
        m_FloatColors.PackFloats(c.data(), 4, 16, int(v), bits.colors, false);
    }
    // Skinning is stored only when weights and bone indices are both present. Weights are read as
    // floats, bone indices as raw bytes.
    if (vd.HasChannel(kShaderChannelBlendWeights) && vd.HasChannel(kShaderChannelBlendIndices))
    {
        const std::vector<float> w = ChannelAsFloats(vd, kShaderChannelBlendWeights, 4);
        const StrideIterator bi = vd.MakeStrideIterator(kShaderChannelBlendIndices);
        std::vector<uint32_t> weights, bones;
        for (uint32_t i = 0; i < v; ++i)
        {
            BoneWeights4 bw;
            std::memcpy(bw.weight, &w[i * 4], 16);
            // Cleared first, since a bone index channel narrower than 16 bytes fills only the
            // front entries.
            std::memset(bw.boneIndex, 0, sizeof(bw.boneIndex));
            if (bi.pointer != nullptr)
                std::memcpy(bw.boneIndex, bi.pointer + size_t(i) * bi.stride,
                            std::min<uint32_t>(16, GetChannelSize(vd.GetChannel(kShaderChannelBlendIndices))));
            EmitWeights(bw, weights, bones);
        }
        m_Weights.PackInts(weights.data(), static_cast<uint32_t>(weights.size()));
        m_BoneIndices.PackInts(bones.data(), static_cast<uint32_t>(bones.size()));
    }
}

// ResizeVertices has to run before the WriteChannel calls, which do nothing for a channel the mesh
// lacks. Submeshes stay as they are, and the mesh's users are not told of the change.
void CompressedMesh::Decompress(Mesh& mesh) const
{
    if (!IsValid())
    {
        ErrorString("Corrupt compressed mesh");
        return;
    }
    mesh.UnshareMeshData();
    const int32_t indexFormat = mesh.GetIndexFormat();
    const uint32_t indexCount = m_Triangles.GetItemCount();
    if (indexFormat == kIndexFormat32)
    {
        std::vector<uint32_t> indices(indexCount);
        m_Triangles.UnpackInts(indices.data());
        mesh.SetIndexBuffer(indices.data(), indices.size() * 4);
    }
    else if (indexFormat == kIndexFormat16)
    {
        std::vector<uint16_t> indices(indexCount);
        m_Triangles.UnpackInts16(indices.data());
        mesh.SetIndexBuffer(indices.data(), indices.size() * 2);
    }
    else
        ErrorString(Format("Unknown mesh index format %i\n", int(indexFormat)).c_str());

    const uint32_t v = m_Vertices.GetItemCount() / 3;
    VertexChannelFormats formats;
    std::memcpy(formats, kDefaultVertexChannelFormats, sizeof(formats));
    uint32_t mask = v > 0 ? 1u : 0u;
    if (m_Normals.GetItemCount() != 0)
        mask |= 1u << kShaderChannelNormal;
    uint32_t uvDims[8] = {};
    if (m_UVInfo != 0)
    {
        for (int k = 0; k < 8; ++k)
            if ((m_UVInfo >> (4 * k)) & 4)
                uvDims[k] = ((m_UVInfo >> (4 * k)) & 3) + 1;
    }
    else if (m_UV.GetItemCount() != 0)
    {
        // Without a channel description each set has two components, and the item count alone
        // tells one set (2 * v) from two (4 * v).
        uvDims[0] = 2;
        if (m_UV.GetItemCount() == 4 * v)
            uvDims[1] = 2;
    }
    for (int k = 0; k < 8; ++k)
        if (uvDims[k] != 0)
        {
            mask |= 1u << (kShaderChannelTexCoord0 + k);
            formats[kShaderChannelTexCoord0 + k] = VertexFormatAndDimension{kVertexFormatFloat, uint8_t(uvDims[k])};
        }
    if (m_Tangents.GetItemCount() != 0)
        mask |= 1u << kShaderChannelTangent;
    bool floatColors = false;
    if (m_FloatColors.GetItemCount() != 0)
    {
        mask |= 1u << kShaderChannelColor;
        // Colours outside 0 to 1 need float storage. Start 0 with range 1 stays with bytes, while
        // start 0 with range 1.5 switches to floats.
        floatColors = m_FloatColors.GetStart() < 0 || m_FloatColors.GetStart() + m_FloatColors.GetRange() > 1;
        if (floatColors)
            formats[kShaderChannelColor] = VertexFormatAndDimension{kVertexFormatFloat, 4};
    }
    if (m_Weights.GetItemCount() != 0)
        mask |= kSkinChannelsMask;
    // Stored channels are forced, so they are laid out again in the formats chosen above even if
    // the mesh already has them. Skin channels are left out of the force mask because
    // SetBoneWeights forces them itself at the end.
    mesh.ResizeVertices(v, mask, mask & ~kSkinChannelsMask, formats);

    std::vector<float> buffer(size_t(v) * 4);
    m_Vertices.UnpackFloats(buffer.data(), 3, 12, 0, int(v));
    mesh.WriteChannel(kShaderChannelVertex, buffer.data(), 12);

    int offset = 0;
    for (int k = 0; k < 8; ++k)
    {
        if (uvDims[k] == 0)
            continue;
        std::vector<float> uv(size_t(v) * uvDims[k]);
        // The offset counts floats, not bytes: with 100 vertices, a two-component channel 0 puts
        // channel 1 at offset 200.
        m_UV.UnpackFloats(uv.data(), int(uvDims[k]), int(uvDims[k] * 4), offset, int(v));
        mesh.WriteChannel(kShaderChannelTexCoord0 + k, uv.data(), uvDims[k] * 4);
        offset += int(v * uvDims[k]);
    }
    // Recovers z of a unit vector from x and y; the caller applies the sign. x = 0.6 and y = 0
    // give z = 0.8. Quantised values can lie slightly outside the unit circle: 0.8 and 0.7 make zz
    // -0.13, so x and y are scaled back to length 1, about 0.75 and 0.66, and z becomes 0 where a
    // square root would give NaN.
    const auto unitZ = [](float& x, float& y, float& z) {
        const float zz = 1.0f - x * x - y * y;
        if (zz >= 0)
            z = std::sqrt(zz);
        else
        {
            const float len = std::sqrt(x * x + y * y);
            if (len > 0)
            {
                x /= len;
                y /= len;
            }
            z = 0;
        }
    };
    if (m_Normals.GetItemCount() != 0)
    {
        std::vector<float> xy(size_t(v) * 2), out(size_t(v) * 3);
        std::vector<uint32_t> signs(v);
        m_Normals.UnpackFloats(xy.data(), 2, 8, 0, int(v));
        m_NormalSigns.UnpackInts(signs.data());
        for (uint32_t i = 0; i < v; ++i)
        {
            float x = xy[i * 2], y = xy[i * 2 + 1], z;
            unitZ(x, y, z);
            out[i * 3] = x;
            out[i * 3 + 1] = y;
            out[i * 3 + 2] = signs[i] == 0 ? -z : z;
        }
        mesh.WriteChannel(kShaderChannelNormal, out.data(), 12);
    }
    if (m_Tangents.GetItemCount() != 0)
    {
        std::vector<float> xy(size_t(v) * 2), out(size_t(v) * 4);
        std::vector<uint32_t> signs(size_t(v) * 2);
        m_Tangents.UnpackFloats(xy.data(), 2, 8, 0, int(v));
        m_TangentSigns.UnpackInts(signs.data());
        for (uint32_t i = 0; i < v; ++i)
        {
            float x = xy[i * 2], y = xy[i * 2 + 1], z;
            unitZ(x, y, z);
            out[i * 4] = x;
            out[i * 4 + 1] = y;
            out[i * 4 + 2] = signs[i * 2] == 0 ? -z : z;
            out[i * 4 + 3] = signs[i * 2 + 1] == 1 ? 1.0f : -1.0f;
        }
        mesh.WriteChannel(kShaderChannelTangent, out.data(), 16);
    }
    if (m_FloatColors.GetItemCount() != 0)
    {
        std::vector<float> c(size_t(v) * 4);
        m_FloatColors.UnpackFloats(c.data(), 4, 16, 0, int(v));
        if (floatColors)
            mesh.WriteChannel(kShaderChannelColor, c.data(), 16);
        else
        {
            std::vector<uint8_t> bytes(c.size());
            // Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps a
            // slight overshoot inside the byte range.
            for (size_t i = 0; i < c.size(); ++i)
                bytes[i] = static_cast<uint8_t>(std::min(std::max(c[i], 0.0f), 1.0f) * 255.0f + 0.5f);
            mesh.WriteChannel(kShaderChannelColor, bytes.data(), 4);
        }
    }
    if (m_Weights.GetItemCount() != 0)
    {
        std::vector<uint32_t> weights(m_Weights.GetItemCount()), bones(m_BoneIndices.GetItemCount());
        m_Weights.UnpackInts(weights.data());
        m_BoneIndices.UnpackInts(bones.data());
        std::vector<BoneWeights4> skin(v);
        // Both cursors run on from vertex to vertex, because the codes differ in length and have
        // no index to look them up by.
        size_t wi = 0, bi = 0;
        for (uint32_t i = 0; i < v; ++i)
        {
            BoneWeights4& bw = skin[i];
            std::memset(&bw, 0, sizeof(bw));
            uint32_t total = 0;
            for (int j = 0; j < 3; ++j)
            {
                total += weights[wi];
                bw.weight[j] = static_cast<float>(weights[wi++] / 31.0);
                bw.boneIndex[j] = static_cast<int32_t>(bones[bi++]);
                if (total >= 31)
                    break;
                // Three weights have not reached 31, so the rest belongs to the fourth bone: 12, 9
                // and 6 leave 4/31.
                if (j == 2)
                {
                    bw.weight[3] = static_cast<float>((31 - total) / 31.0);
                    bw.boneIndex[3] = static_cast<int32_t>(bones[bi++]);
                }
            }
        }
        mesh.SetBoneWeights(skin.data(), v);
    }
}
