/*
 * Places newly emitted particles on the vertices, edges or triangles of a mesh, four at a time,
 * and tints them. PlaceMeshShape picks the colour reader that matches the mesh's colour format,
 * and PlaceOnMesh then walks the batch, choosing either vertex numbers or fractions of the total
 * element weight. MeshSampler turns those choices into skinned positions, normals and colours,
 * which go on to FinishBatch and the particle storage. The module's element and bucket tables must
 * be filled before the call. The module's random generators advance with every draw, so changing
 * the number or order of draws changes all later placements.
 */
#include "Runtime/ParticleSystem/Modules/ShapeMeshPlacement.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Graphics/Mesh/BlendShapeSampling.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/ParticleSystem/Modules/ShapeFourWide.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModulePlacement.h"
#include "Runtime/ParticleSystem/Modules/ShapeTextureSampler.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"

using namespace shape4;

namespace
{
// Stands in for the normal of a mesh that has no usable normal channel.
const float kForward[3] = {0.0f, 0.0f, 1.0f};
const float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const float kWhiteFloats[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const uint8_t kWhiteBytes[4] = {255, 255, 255, 255};

// A stride of 0 makes every vertex index read the same value, so a missing channel needs no branch
// in the read loops. The sampler also takes a colour stride of 0 to mean that there are no mesh
// colours.
struct Stream
{
    const uint8_t* data;
    uint32_t stride;
    // Bytes of one element that may be read.
    uint32_t size;
};

// Keeps the pointer, not the value, so the value must outlive the stream; the callers here pass
// namespace constants.
Stream ConstantStream(const void* value, uint32_t size)
{
    return Stream{static_cast<const uint8_t*>(value), 0, size};
}

// A float channel with at least `components` components, else the constant.
Stream FloatStream(const VertexData& vertices, int channel, uint32_t components, const void* constant)
{
    const ChannelInfo& info = vertices.GetChannel(channel);
    // The low four bits of the dimension hold the component count. A wider channel is accepted and
    // its extra components are ignored; a narrower or non-float one falls back to the constant as
    // a whole.
    if (!vertices.HasChannel(channel) || info.format != kVertexFormatFloat || (info.dimension & 15u) < components ||
        vertices.GetData() == nullptr)
        return ConstantStream(constant, components * 4);
    const StrideIterator it = vertices.MakeStrideIterator(channel);
    return Stream{it.pointer, it.stride, components * 4};
}

// Four 32-bit floats per colour, fewer when the channel is narrower; missing components are 1.
struct FloatColourReader
{
    static Stream White() { return ConstantStream(kWhiteFloats, 16); }
    static uint32_t Read(const Stream& stream, uint32_t vertex)
    {
        // Starting from 1 keeps a three-component colour opaque, and the 16-byte cap keeps a wider
        // channel from overrunning the array.
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        std::memcpy(c, stream.data + size_t(vertex) * stream.stride, std::min<uint32_t>(stream.size, 16));
        uint32_t word = 0;
        // Component i lands in byte i, so alpha is the top byte, which is where PlaceOnMesh tests
        // it.
        for (int i = 0; i < 4; ++i)
            word |= uint32_t(ColorRGBA32::FromFloat(c[i])) << (8 * i);
        return word;
    }
};

// Four bytes per colour as stored, fewer when the channel is narrower; missing bytes are 255.
struct ByteColourReader
{
    static Stream White() { return ConstantStream(kWhiteBytes, 4); }
    static uint32_t Read(const Stream& stream, uint32_t vertex)
    {
        // The copy overwrites only the low bytes on a little-endian machine: a three-byte colour
        // 10, 20, 30 becomes 0xFF1E140A, with full alpha.
        uint32_t word = 0xFFFFFFFFu;
        std::memcpy(&word, stream.data + size_t(vertex) * stream.stride, std::min<uint32_t>(stream.size, 4));
        return word;
    }
};

// Four sampled points stored by component: component r of point i is at 4 * r + i, so position
// holds four x, then four y, then four z. PlaceOnMesh copies position and normal as whole blocks
// and depends on this order.
struct Vertices4
{
    float position[12];
    float normal[12];
    float uv[8];
    uint32_t colour[4];
};

// Copies bytes, so the channel data needs no float alignment. The stream's size is not consulted:
// count must not exceed the components the stream was made with.
void ReadFloats(const Stream& stream, uint32_t vertex, uint32_t count, float* out)
{
    std::memcpy(out, stream.data + size_t(vertex) * stream.stride, count * sizeof(float));
}

// 16 floats, column-major.
void AddWeightedMatrix(float m[16], const float* bone, float weight)
{
    for (int i = 0; i < 16; ++i)
        m[i] += weight * bone[i];
}

// The skin matrix of one vertex; false when it has no usable influence.
bool VertexSkinMatrix(const SkinMeshInfo& skin, uint32_t vertex, float m[16])
{
    // Sums the matrices of the vertex's bones, each scaled by its weight. A bone index past the
    // bone count is skipped, and the other weights are used as stored, without rescaling. The
    // result is true as soon as one index was in range, whatever its weight.
    std::fill(m, m + 16, 0.0f);
    const uint32_t bones = static_cast<uint32_t>(skin.boneCount);
    const uint8_t* record = static_cast<const uint8_t*>(skin.boneWeights);
    bool any = false;
    auto add = [&](uint32_t bone, float weight) {
        if (bone >= bones)
            return;
        AddWeightedMatrix(m, skin.skinMatrices + size_t(bone) * 16, weight);
        any = true;
    };
    if (skin.bonesPerVertex == 1)
    {
        // With one bone per vertex the record is just a 4-byte index, and the weight is implicitly
        // 1.
        uint32_t bone;
        std::memcpy(&bone, record + size_t(vertex) * 4, 4);
        add(bone, 1.0f);
    }
    else if (skin.bonesPerVertex == 2)
    {
        // A 16-byte record: two weights, then two bone indices.
        float w[2];
        uint32_t b[2];
        std::memcpy(w, record + size_t(vertex) * 16, 8);
        std::memcpy(b, record + size_t(vertex) * 16 + 8, 8);
        add(b[0], w[0]);
        add(b[1], w[1]);
    }
    else
    {
        // Every other count is read as a 32-byte record of four weights followed by four bone
        // indices.
        float w[4];
        uint32_t b[4];
        std::memcpy(w, record + size_t(vertex) * 32, 16);
        std::memcpy(b, record + size_t(vertex) * 32 + 16, 16);
        for (int i = 0; i < 4; ++i)
            add(b[i], w[i]);
    }
    return any;
}

// Deforms four fetched vertices in place. Blend shapes come first because the bone matrices must
// act on the already reshaped vertex. Without usable bone data the blend-shaped result stands.
void Skin(const SkinMeshInfo& skin, const uint32_t vertices[4], Vertices4& out)
{
    if (skin.blendShapeCount > 0 && skin.blendShapeData != nullptr && skin.blendShapeWeights != nullptr)
        ApplyBlendShapesToSampledVertices(*static_cast<const BlendShapeData*>(skin.blendShapeData),
                                          skin.blendShapeWeights, static_cast<uint32_t>(skin.blendShapeCount), 0.0f,
                                          1.0f, true, vertices, out.position, out.normal);
    if (skin.boneCount <= 0 || skin.bonesPerVertex == 0 || skin.boneWeights == nullptr || skin.skinMatrices == nullptr)
        return;
    for (int i = 0; i < 4; ++i)
    {
        float m[16];
        // A vertex outside the skin's range, or one without a usable bone, keeps its unskinned
        // position and normal.
        if (vertices[i] >= static_cast<uint32_t>(skin.vertexCount) || !VertexSkinMatrix(skin, vertices[i], m))
            continue;
        // Copied out first, because the loop below overwrites the components one row at a time
        // while later rows still need the old values.
        const float p[3] = {out.position[i], out.position[4 + i], out.position[8 + i]};
        const float n[3] = {out.normal[i], out.normal[4 + i], out.normal[8 + i]};
        for (int r = 0; r < 3; ++r)
        {
            // The matrix is column-major, so row r uses elements r, 4 + r and 8 + r, with the
            // translation at 12 + r. The normal is a direction and leaves the translation out.
            out.position[4 * r + i] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
            out.normal[4 * r + i] = m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2];
        }
    }
}

// Each public sampling call fetches vertices, blends them if needed and ends in Finish. The colour
// reader is a template argument, so the format is settled once per batch rather than once per
// vertex. The sampler only borrows the module, geometry, texture and skin, and must not outlive
// them.
template <class ColourReader> class MeshSampler
{
public:
    MeshSampler(ShapeModule& module, const SharedMeshData& geometry, const ShapeTextureSampler* texture)
        : m_Module(module), m_Texture(texture), m_Skin(module.m_SkinningSnapshot),
          m_VertexCount(geometry.vertexData.GetVertexCount())
    {
        const VertexData& vertices = geometry.vertexData;
        // With no vertices, constant streams make index 0 readable, and FetchVertices sends every
        // index there.
        if (m_VertexCount == 0)
        {
            m_Position = ConstantStream(kZero, 12);
            m_Normal = ConstantStream(kForward, 12);
            m_UV = ConstantStream(kZero, 8);
            m_Colour = ColourReader::White();
            return;
        }
        m_Position = FloatStream(vertices, kShaderChannelVertex, 3, kZero);
        m_Normal = FloatStream(vertices, kShaderChannelNormal, 3, kForward);
        // The mask keeps the channel number within the eight texture coordinate sets.
        m_UV = FloatStream(vertices, kShaderChannelTexCoord0 + (module.m_TextureUVChannel & 7), 2, kZero);
        const ChannelInfo& colour = vertices.GetChannel(kShaderChannelColor);
        // When mesh colours are switched off or absent, the white constant with its stride of 0 is
        // what later selects the material colour.
        if (module.m_UseMeshColors && vertices.HasChannel(kShaderChannelColor) && vertices.GetData() != nullptr)
        {
            const StrideIterator it = vertices.MakeStrideIterator(kShaderChannelColor);
            m_Colour = Stream{it.pointer, it.stride, GetChannelSize(colour)};
        }
        else
            m_Colour = ColourReader::White();
    }

    uint32_t VertexCount() const { return m_VertexCount; }

    // Picks elements uniformly, ignoring their weights, then one corner of each. The element table
    // must not be empty, since its size is the divisor; PlaceMeshShape checks this.
    void SampleRandomVertex(Vertices4& out)
    {
        ShapeModule& module = m_Module;
        const size_t count = module.m_EmissionElements.size();
        Rand4& random = module.m_Random;
        random.Next();
        uint32_t elementIndex[4];
        for (int i = 0; i < 4; ++i)
            elementIndex[i] = random.w[i] % static_cast<uint32_t>(count);
        uint32_t corner[4] = {0, 0, 0, 0};
        const int32_t corners = module.m_ElementCornerCount;
        // The second draw happens only when elements have corners to choose from; otherwise corner
        // a is used.
        if (corners > 0)
        {
            random.Next();
            for (int i = 0; i < 4; ++i)
                corner[i] = random.w[i] % static_cast<uint32_t>(corners);
        }
        uint32_t vertex[4];
        for (int i = 0; i < 4; ++i)
        {
            const EmissionElement& e = module.m_EmissionElements[elementIndex[i]];
            vertex[i] = corner[i] == 0 ? e.a : (corner[i] == 1 ? e.b : e.c);
        }
        FetchVertices(vertex, out);
        // Without mesh colours the fetched white gives way to the colour of the element's
        // sub-mesh.
        if (m_Colour.stride == 0)
            for (int i = 0; i < 4; ++i)
                out.colour[i] = MaterialColour(elementIndex[i]);
        Finish(out);
    }

    // No element is known here, so without mesh colours the points stay white instead of taking a
    // material colour.
    void SampleVertex(const uint32_t vertex[4], Vertices4& out)
    {
        FetchVertices(vertex, out);
        Finish(out);
    }

    // Along the element's edges (a triangle's three take a third of the parameter each).
    void SampleEdge(const float c[4], Vertices4& out) { SampleElement<false>(c, out); }

    // Inside the element by the barycentric weights of two draws.
    void SampleTriangle(const float c[4], Vertices4& out) { SampleElement<true>(c, out); }

private:
    template <bool Triangle> void SampleElement(const float c[4], Vertices4& out)
    {
        ShapeModule& module = m_Module;
        uint32_t elementIndex[4];
        float fraction[4];
        // Searching by weight makes larger elements proportionally more likely. The fraction
        // within the element is used only for edges; triangles draw their own weights below.
        for (int i = 0; i < 4; ++i)
            elementIndex[i] = FindShapeEmissionElement(module.m_EmissionElements.data(), module.m_EmissionElements.size(),
                                                       module.m_EmissionBuckets.data(), module.m_EmissionBuckets.size(),
                                                       module.m_TotalEmissionWeight, c[i], fraction[i]);
        float wa[4], wb[4], wc[4];
        if (Triangle)
        {
            float u1[4], u2[4];
            DrawUnit(module.m_Random, u1);
            DrawUnit(module.m_Random, u2);
            for (int i = 0; i < 4; ++i)
            {
                // Pairs summing to more than 1 lie outside the triangle and are mirrored back in,
                // which keeps the spread uniform and wc from going negative. For example 0.7 and
                // 0.6 become 0.3 and 0.4, leaving 0.3 for wc.
                if (u1[i] + u2[i] > 1.0f)
                {
                    u1[i] = 1.0f - u1[i];
                    u2[i] = 1.0f - u2[i];
                }
                wa[i] = u1[i];
                wb[i] = u2[i];
                wc[i] = 1.0f - u1[i] - u2[i];
            }
        }
        else
        {
            const bool threeEdges = module.m_ElementCornerCount == 3;
            for (int i = 0; i < 4; ++i)
            {
                // The parameter t runs a to b over 0..1, b to c over 1..2 and c to a over 2..3. At
                // t = 1.25 the weights are 0, 0.75 and 0.25, a quarter of the way from b to c. A
                // segment stays within 0..1, so wc is 0.
                const float t = threeEdges ? fraction[i] * 3.0f : fraction[i];
                wa[i] = Clamp01(1.0f - t) + Clamp01(t - 2.0f);
                wb[i] = Clamp01(t) - Clamp01(t - 1.0f);
                wc[i] = Clamp01(t - 1.0f) - Clamp01(t - 2.0f);
            }
        }
        Vertices4 corner[3];
        uint32_t vertex[3][4];
        for (int i = 0; i < 4; ++i)
        {
            const EmissionElement& e = module.m_EmissionElements[elementIndex[i]];
            vertex[0][i] = e.a;
            vertex[1][i] = e.b;
            vertex[2][i] = e.c;
        }
        // Each corner is fully skinned before blending, so the point lies on the deformed surface.
        for (int k = 0; k < 3; ++k)
            FetchVertices(vertex[k], corner[k]);
        for (int i = 0; i < 4; ++i)
        {
            for (int r = 0; r < 3; ++r)
            {
                const int l = 4 * r + i;
                out.position[l] = wa[i] * corner[0].position[l] + wb[i] * corner[1].position[l] +
                                  wc[i] * corner[2].position[l];
                out.normal[l] =
                    wa[i] * corner[0].normal[l] + wb[i] * corner[1].normal[l] + wc[i] * corner[2].normal[l];
            }
            for (int r = 0; r < 2; ++r)
            {
                const int l = 4 * r + i;
                out.uv[l] = wa[i] * corner[0].uv[l] + wb[i] * corner[1].uv[l] + wc[i] * corner[2].uv[l];
            }
            if (m_Colour.stride != 0)
                out.colour[i] = SaturatingAdd(SaturatingAdd(WeightedColour(corner[0].colour[i], wa[i]),
                                                            WeightedColour(corner[1].colour[i], wb[i])),
                                              WeightedColour(corner[2].colour[i], wc[i]));
            else
                out.colour[i] = MaterialColour(elementIndex[i]);
        }
        Finish(out);
    }

    static uint32_t WeightedColour(uint32_t colour, float weight)
    {
        // The weight is truncated to a byte and repeated in all four channels, so one colour
        // multiply scales them together; 0.5 becomes 127.
        const uint32_t w = static_cast<uint32_t>(Clamp01(weight) * 255.0f);
        return MultiplyColors32(colour, w | (w << 8) | (w << 16) | (w << 24));
    }

    static uint32_t SaturatingAdd(uint32_t a, uint32_t b)
    {
        uint32_t result = 0;
        // Each channel is capped at 255, as 200 + 100 would otherwise carry into the channel above
        // it.
        for (int shift = 0; shift < 32; shift += 8)
            result |= std::min<uint32_t>(((a >> shift) & 0xFFu) + ((b >> shift) & 0xFFu), 255u) << shift;
        return result;
    }

    uint32_t MaterialColour(uint32_t elementIndex) const
    {
        // The ordinal counts among the selected sub-meshes, not all those of the mesh. An ordinal
        // past the colour table gives opaque white.
        const uint32_t ordinal = m_Module.m_EmissionElements[elementIndex].subMeshOrdinal;
        return ordinal < m_Module.m_MaterialColors.size() ? m_Module.m_MaterialColors[ordinal] : 0xFFFFFFFFu;
    }

    void FetchVertices(const uint32_t vertex[4], Vertices4& out) const
    {
        uint32_t safe[4];
        // An index past the vertex count falls back to vertex 0 rather than reading beyond the
        // buffer. Skinning below receives the same corrected indices.
        for (int i = 0; i < 4; ++i)
            safe[i] = vertex[i] < m_VertexCount ? vertex[i] : 0;
        vertex = safe;
        for (int i = 0; i < 4; ++i)
        {
            float p[3], n[3];
            ReadFloats(m_Position, vertex[i], 3, p);
            ReadFloats(m_Normal, vertex[i], 3, n);
            for (int r = 0; r < 3; ++r)
            {
                out.position[4 * r + i] = p[r];
                out.normal[4 * r + i] = n[r];
            }
            out.colour[i] = ColourReader::Read(m_Colour, vertex[i]);
            if (m_Texture != nullptr)
            {
                float uv[2];
                ReadFloats(m_UV, vertex[i], 2, uv);
                out.uv[i] = uv[0];
                out.uv[4 + i] = uv[1];
            }
            else
            {
                out.uv[i] = 0.0f;
                out.uv[4 + i] = 0.0f;
            }
        }
        if (m_Skin != nullptr)
            Skin(*m_Skin, vertex, out);
    }

    // The texture tint, then the move along the normal.
    void Finish(Vertices4& out) const
    {
        if (m_Texture != nullptr)
        {
            float u[4], v[4];
            for (int i = 0; i < 4; ++i)
            {
                // The scale keeps a coordinate of exactly 1 at 0.9999 instead of wrapping to 0 at
                // the opposite edge. Subtracting the floor also wraps negatives: -0.25 becomes
                // about 0.75.
                const float x = 0.9999f * out.uv[i], y = 0.9999f * out.uv[4 + i];
                u[i] = x - std::floor(x);
                v[i] = y - std::floor(y);
            }
            uint32_t samples[4];
            m_Texture->Sample(u, v, samples);
            for (int i = 0; i < 4; ++i)
                out.colour[i] = MultiplyColors32(out.colour[i], samples[i]);
        }
        // The normal is used at its current length, so a blended normal shorter than 1 moves the
        // point by less than the offset.
        const float offset = m_Module.m_MeshNormalOffset;
        for (int l = 0; l < 12; ++l)
            out.position[l] += out.normal[l] * offset;
    }

    // Not const, because sampling advances the module's random generators.
    ShapeModule& m_Module;
    const ShapeTextureSampler* m_Texture;
    const SkinMeshInfo* m_Skin;
    uint32_t m_VertexCount;
    Stream m_Position;
    Stream m_Normal;
    Stream m_UV;
    Stream m_Colour;
};

// Wraps negatives upwards, since truncation alone keeps their sign: -0.25 gives 0.75.
float Fraction(float x)
{
    const float f = x - std::trunc(x);
    return f < 0.0f ? f + 1.0f : f;
}

// Folds a growing phase into a back-and-forth sweep with period 2: 0.25 stays, and 1.25 becomes
// about 0.75. The small subtraction matters at exactly 1, which would otherwise reach Fraction as
// 1 and jump back to 0.
float PingPongFold(float phi)
{
    float h = std::fabs(phi - 2.0f * std::trunc(phi / 2.0f));
    if (h >= 1.0f)
        h = 2.0f - h - 0.000001f;
    return Fraction(h);
}

template <class ColourReader>
void PlaceOnMesh(ShapeModule& module, const SharedMeshData& geometry, const ShapeBatchContext& context)
{
    MeshSampler<ColourReader> sampler(module, geometry, context.texture);
    ParticleStorage& particles = *context.particles;
    // At least 1, so that the remainders below never divide by zero on a mesh without vertices.
    const uint32_t vertexCount = std::max<uint32_t>(sampler.VertexCount(), 1);
    // Continues the vertex sequence from earlier emissions; this function only reads the count.
    const uint32_t start = module.m_SequentialEmissionCount;
    const int32_t mode = module.m_MeshSpawn.mode;
    const float spread = module.m_MeshSpawn.spread;
    const ShapeModule::Phase phase = module.m_MeshSpawnPhase;
    // A full block of four is sampled even when fewer particles remain, so random draws are spent
    // in fours. Six particles take two blocks, and the last two colours of the second are dropped.
    for (size_t j = context.startIndex; j < particles.count(); j += 4)
    {
        const size_t first = j - context.startIndex;
        Vertices4 sampled;
        // Mode 0 places on vertices and 2 inside triangles; any other value places along edges.
        if (module.placementMode == 0)
        {
            if (mode == 0)
                sampler.SampleRandomVertex(sampled);
            else
            {
                uint32_t vertex[4];
                for (int i = 0; i < 4; ++i)
                {
                    const uint32_t n = start + static_cast<uint32_t>(first + i);
                    if (mode == 1)
                        vertex[i] = n % vertexCount;
                    else
                    {
                        // Runs forwards, then backwards, visiting each end twice: with 4 vertices,
                        // n = 0 to 7 gives 0, 1, 2, 3, 3, 2, 1, 0.
                        const uint32_t x = n % (2u * vertexCount);
                        vertex[i] = x >= vertexCount ? 2u * vertexCount - 1u - x : x;
                    }
                }
                sampler.SampleVertex(vertex, sampled);
            }
        }
        else
        {
            const bool triangle = module.placementMode == 2;
            float c[4];
            // Triangles draw at random whatever the spawn mode; only edges follow the phase.
            if (triangle || mode == 0)
            {
                DrawUnit(module.m_Random, c);
                // Snaps to multiples of the spread, so points gather at even steps: with 0.25, a
                // draw of 0.6 becomes 0.5.
                if (!triangle && spread > 0.0f)
                    for (float& value : c)
                        value = spread * Floor(value / spread);
            }
            else
                for (int i = 0; i < 4; ++i)
                {
                    // Spreads the batch over the phase's movement: a step fraction of 0 gives the
                    // current phase and 1 the previous one. With current 1.2, previous 1.0 and
                    // fraction 0.5, phi is 1.1.
                    float phi = phase.current + EmissionStepFraction(context.timing, first + i) * (phase.previous - phase.current);
                    if (spread > 0.0f)
                        phi = spread * Floor(phi / spread);
                    c[i] = mode == 1 ? Fraction(phi) : PingPongFold(phi);
                }
            if (triangle)
                sampler.SampleTriangle(c, sampled);
            else
                sampler.SampleEdge(c, sampled);
        }

        ShapeBlock p, d;
        // Copies twelve floats starting at x, which relies on the block's y and z following
        // directly behind it.
        std::memcpy(p.x, sampled.position, sizeof(sampled.position));
        std::memcpy(d.x, sampled.normal, sizeof(sampled.normal));
        FinishBatch(context, j, p, d, context.randomDirectionAmount);
        for (size_t i = 0; i < 4 && j + i < particles.count(); ++i)
        {
            ColorRGBA32& colour = particles.color[j + i];
            uint32_t word;
            std::memcpy(&word, &colour, sizeof(word));
            // Multiplies into the colour the particle already has, so that colour must be set
            // before placement.
            word = MultiplyColors32(word, sampled.colour[i]);
            std::memcpy(&colour, &word, sizeof(word));
            // A particle left with zero alpha, for instance by a transparent texel, is marked dead
            // straight away.
            if ((word >> 24) == 0)
                particles.agePercent[j + i] = kParticleDeadAgePercent;
        }
    }
}
} // namespace

bool PlaceMeshShape(ShapeModule& module, const ShapeBatchContext& context)
{
    const SharedMeshData* geometry = module.m_AcquiredGeometry;
    // Returning false leaves the particles and random generators untouched, so the caller can tell
    // that nothing was placed.
    if (geometry == nullptr || module.m_EmissionElements.empty())
        return false;
    const VertexData& vertices = geometry->vertexData;
    // A mesh without colours may use either reader, as both then supply white; any format other
    // than float is read as bytes.
    const bool floatColours =
        !vertices.HasChannel(kShaderChannelColor) || vertices.GetChannel(kShaderChannelColor).format == kVertexFormatFloat;
    if (floatColours)
        PlaceOnMesh<FloatColourReader>(module, *geometry, context);
    else
        PlaceOnMesh<ByteColourReader>(module, *geometry, context);
    return true;
}
