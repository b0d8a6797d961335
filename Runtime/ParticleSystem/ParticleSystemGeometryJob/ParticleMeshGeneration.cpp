/*
 * Builds the geometry of particles drawn as meshes, either as copied vertices and indices or as
 * one record per instance. GenerateMeshParticles picks an instantiation by alignment and number of
 * meshes; GenerateAlignedMeshParticles then walks the particles in draw order, gets a transform
 * for each and passes it to a copy routine. The default vertex layout has faster paths, which must
 * give the same values as the general stream walk. Buffers come sized from the mesh block, and the
 * copying walk stops before it would pass the block's vertex or index count.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleBillboardGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshTransforms4.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamScratch.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJob.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSortEntry.h"

namespace
{
// Added to a particle's random seed so that its flips and its choice of mesh come from different
// sequences. Both depend on nothing but the seed, so a particle gets the same answer each time its
// geometry is built.
const uint32_t kMeshFlipOffset = uint32_t(-296801343);
const uint32_t kMeshChoiceOffset = uint32_t(-1135456673);
const float kSquaredLengthFloor = 1e-30f;

Vector3f NormalizedOr(const Vector3f& v, const Vector3f& fallback)
{
    // A vector shorter than about 1e-15 has no usable direction and yields the fallback. So does
    // one with a NaN component, because the comparison is then false.
    const float squared = SqrMagnitude(v);
    return squared > kSquaredLengthFloor ? v * (1.0f / std::sqrt(squared)) : fallback;
}

Vector3f Scaled(const Vector3f& v, const Vector3f& s)
{
    return Vector3f(v.x * s.x, v.y * s.y, v.z * s.z);
}

// Forced inline: the per-particle matrix builds two, mostly about fixed axes that then fold.
__attribute__((always_inline)) inline Quaternionf AxisRotation(const Vector3f& axis, float angle)
{
    // A quaternion holds half the angle: half a turn about Y gives (0, 1, 0, 0). The axis must
    // have unit length, or the result is not a pure rotation.
    float s, c;
    ParticleSinCos(angle * 0.5f, s, c);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, c);
}

// Three axes stored as columns. Apply takes a vector given along those axes to the space the
// columns are written in.
struct Basis
{
    Vector3f column[3];
    Vector3f Apply(const Vector3f& v) const { return column[0] * v.x + column[1] * v.y + column[2] * v.z; }
};

// The basis of the view, world and local alignments, the same for every particle of a call.
Basis FixedMeshBasis(const ParticleSystemGeometryJob& job, Vector3f& scale)
{
    const ParticleGeometryParams& params = job.params;
    const int32_t alignment = job.settings.fields.renderAlignment;
    // The scale is handed back apart from the basis because it is applied between the particle's
    // own rotation and the basis. One path below resets it.
    scale = params.systemScale;
    Basis basis;
    if (alignment == ParticleSystemRenderAlignment::kWorld)
    {
        basis.column[0] = Vector3f(1, 0, 0);
        basis.column[1] = Vector3f(0, 1, 0);
        basis.column[2] = Vector3f(0, 0, 1);
    }
    else if (alignment == ParticleSystemRenderAlignment::kLocal)
    {
        if ((params.flags & kParticleGeometryLocalUnscaled) != 0)
        {
            // These axes come straight from the system matrix with whatever scale it carries, so
            // the separate scale becomes 1; otherwise it would count twice.
            basis.column[0] = params.systemMatrix.GetAxisX();
            basis.column[1] = params.systemMatrix.GetAxisY();
            basis.column[2] = params.systemMatrix.GetAxisZ();
            scale = Vector3f(1, 1, 1);
        }
        else
        {
            Matrix3x3f rotation;
            QuaternionToMatrix(params.systemRotation, rotation);
            for (int c = 0; c < 3; ++c)
                basis.column[c] = rotation.GetColumn(c);
        }
    }
    else
    {
        // Facing and velocity alignment also end up here, but their builders make a basis per
        // particle and ignore this one.
        basis.column[0] = params.cameraRight;
        basis.column[1] = params.cameraUp;
        basis.column[2] = -params.cameraBack;
    }
    return basis;
}

// Z along forward, X across it under the given up, Y completing the frame.
Basis FrameAlong(const Vector3f& forward, const Vector3f& up)
{
    // A zero direction falls back to Z. If the direction is parallel to up, the cross product
    // vanishes and X falls back to (1, 0, 0): for a forward of (0, 1, 0) under the same up, Y
    // becomes (0, 0, -1) and the frame is still orthogonal.
    const Vector3f z = NormalizedOr(forward, Vector3f(0, 0, 1));
    const Vector3f x = NormalizedOr(Cross(up, z), Vector3f(1, 0, 0));
    Basis basis;
    basis.column[0] = x;
    basis.column[1] = Cross(z, x);
    basis.column[2] = z;
    return basis;
}

Vector3f ParticleVelocity(const ParticleStorage& particles, size_t i, bool withMultiplier)
{
    Vector3f v(particles.velocity[0][i] + particles.animatedVelocity[0][i],
               particles.velocity[1][i] + particles.animatedVelocity[1][i],
               particles.velocity[2][i] + particles.animatedVelocity[2][i]);
    // The modifier array is read only when the storage says that it is in use. Callers that need
    // just the direction pass false.
    if (withMultiplier && particles.usesSpeedModifier)
        v *= particles.speedModifier[i];
    return v;
}

// A mesh's channels as the copy reads them; null where the mesh lacks one in the format read here.
// For the default layout the positions, normals and first UV pair of whole groups of four vertices
// may also be laid out in columns (MeshColumn), the same for every particle of the call.
struct MeshChannels
{
    const uint8_t* data[kShaderChannelTexCoord0 + 4];
    uint32_t stride[kShaderChannelTexCoord0 + 4];
    const float* columns = nullptr;
    uint32_t columnGroups = 0;
};

// Columns of x, y, z of the positions, of the normals, then u and v, each of groups * 4 values.
enum MeshColumn
{
    kColumnPositionX,
    kColumnPositionY,
    kColumnPositionZ,
    kColumnNormalX,
    kColumnNormalY,
    kColumnNormalZ,
    kColumnU,
    kColumnV,
    kMeshColumnCount
};

MeshChannels ReadChannels(const SharedMeshData& mesh)
{
    // The fewest components a channel needs before it is read: three for positions and normals,
    // four for tangents and colours, two for each UV pair.
    static const uint8_t kDimensions[kShaderChannelTexCoord0 + 4] = {3, 3, 4, 4, 2, 2, 2, 2};
    MeshChannels channels;
    const VertexData& vertices = mesh.vertexData;
    for (int c = 0; c < kShaderChannelTexCoord0 + 4; ++c)
    {
        const ChannelInfo& info = vertices.GetChannel(c);
        // Colours as four bytes, everything else as floats.
        const bool formatRead = c == kShaderChannelColor
                                    ? info.format == kVertexFormatColor || info.format == kVertexFormatUNorm8
                                    : info.format == kVertexFormatFloat;
        // A channel that is absent, in another format or too narrow gets a null pointer and a
        // stride of 0, so the copy routines have one test for all three cases. The low four bits
        // of dimension are the component count.
        const bool usable = vertices.HasChannel(c) && formatRead && (info.dimension & 15u) >= kDimensions[c];
        const StrideIterator it = usable ? vertices.MakeStrideIterator(c) : StrideIterator{nullptr, 0};
        channels.data[c] = it.pointer;
        channels.stride[c] = it.stride;
    }
    return channels;
}

// Reads by memcpy because a vertex stream need not be aligned for T. With a stride of 32,
// component 1 of vertex 2 lies at byte 2 * 32 + 4 = 68. The channel's pointer must not be null.
template <typename T> T ReadAt(const MeshChannels& channels, int channel, uint32_t vertex, int component)
{
    T value;
    std::memcpy(&value, channels.data[channel] + size_t(vertex) * channels.stride[channel] + component * sizeof(T),
                sizeof(T));
    return value;
}

void Put(uint8_t*& cursor, const void* data, size_t bytes)
{
    std::memcpy(cursor, data, bytes);
    cursor += bytes;
}

// Texture coordinates of a sheet frame: channel 0 shows frame tile, the others the next one.
void RemapToSheet(const ParticleSystemGeometryJob& job, float frame, int channel, float uv[2])
{
    const UVModule& module = job.modules->uv;
    // A NaN frame counts as 0, since converting NaN to an integer is undefined. The other channels
    // take the next tile so that a shader can blend from one frame to the next.
    const int32_t tile = int32_t(std::floor(frame == frame ? frame : 0.0f)) + (channel == 0 ? 0 : 1);
    if (module.mode == UVAnimationMode::kSprites)
    {
        const dynamic_array<SpriteUVTable>& table = module.GetSpriteUVTable();
        if (table.empty())
            return;
        // Tiles outside the table are held at its first or last sprite. With an empty table the
        // coordinates stay as the mesh has them.
        const size_t index = tile <= 0 ? 0 : (size_t(tile) < table.size() ? size_t(tile) : table.size() - 1);
        const SpriteUVTable& sprite = table[index];
        uv[0] = sprite.uMin + (sprite.uMax - sprite.uMin) * uv[0];
        uv[1] = sprite.vMin + (sprite.vMax - sprite.vMin) * uv[1];
        return;
    }
    const int32_t tilesX = job.params.GetTilesX() > 0 ? job.params.GetTilesX() : 1;
    const int32_t tilesY = job.params.GetTilesY() > 0 ? job.params.GetTilesY() : 1;
    const int32_t positive = tile < 0 ? 0 : tile;
    // Frames run left to right from the top row, and v grows upward. On a sheet of 4 by 2, tile 5
    // is column 1 of row 1: u becomes u / 4 + 0.25 and v becomes v / 2 + 1 - 0.5 - 0.5 = v / 2.
    // Tile 0 gives v / 2 + 0.5, the upper half.
    uv[0] = uv[0] / float(tilesX) + float(positive % tilesX) / float(tilesX);
    uv[1] = uv[1] / float(tilesY) + 1.0f - 1.0f / float(tilesY) - float(positive / tilesX) / float(tilesY);
}

uint32_t ModulateColor(uint32_t particle, const uint8_t* mesh)
{
    uint32_t result = 0;
    for (int c = 0; c < 4; ++c)
    {
        // Adding 1 to the mesh's byte lets a shift replace a division by 255: 255 keeps the
        // particle's value exactly, 0 gives 0, and 200 with 127 gives 200 * 128 / 256 = 100. Byte
        // c of the mesh colour pairs with bits 8c to 8c + 7 of the particle's.
        const uint32_t p = (particle >> (8 * c)) & 0xffu;
        result |= (((p * (uint32_t(mesh[c]) + 1)) >> 8) & 0xffu) << (8 * c);
    }
    return result;
}

// What stays the same for all particles of a call. It just points at the job and the scratch rows,
// so both must outlive it. Bit k of channelMask selects UV channel k for the sheet remap.
struct CopyContext
{
    const ParticleSystemGeometryJob* job;
    const ParticleStreamScratch* scratch;
    bool sheet;
    uint32_t channelMask;
};

// The end marker must follow directly after the four streams. Together they take 12 + 12 + 4 + 8 =
// 36 bytes, the record size that the fast copies below have written into their offsets.
bool IsDefaultMeshLayout(const uint8_t* streams)
{
    return streams[0] == ParticleSystemVertexStream::kPosition && streams[1] == ParticleSystemVertexStream::kNormal &&
           streams[2] == ParticleSystemVertexStream::kColor && streams[3] == ParticleSystemVertexStream::kUV &&
           streams[4] == ParticleSystemVertexStream::kEnd;
}

#if defined(__SSE2__)
// The vertices of the column groups, four in each step: the columns transform as the lanes of the
// one-vertex form do (the same multiplies and adds per component, in its order) and two 4x4
// transposes give each vertex's first 32 bytes.
__attribute__((always_inline)) inline uint8_t* CopyColumnGroupsOf(const MeshChannels& channels,
                                                                   const MeshParticleTransform& transform,
                                                                   uint32_t color, uint8_t* out)
{
    const uint32_t groups = channels.columnGroups;
    const size_t columnSize = size_t(groups) * 4;
    const float* column[kMeshColumnCount];
    // The columns lie one after another, each groups * 4 floats long; LayOutColumns writes them
    // with the same spacing.
    for (int k = 0; k < kMeshColumnCount; ++k)
        column[k] = channels.columns + k * columnSize;
    const bool normals = channels.data[kShaderChannelNormal] != nullptr;
    const uint8_t* colors = channels.data[kShaderChannelColor];
    const size_t colorStride = channels.stride[kShaderChannelColor];
    const Vector3f* axes[4] = {&transform.x, &transform.y, &transform.z, &transform.t};
    __m128 position[4][3], normal[3][3];
    for (int a = 0; a < 4; ++a)
        for (int c = 0; c < 3; ++c)
            position[a][c] = _mm_set1_ps((*axes[a])[c]);
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c)
            normal[a][c] = _mm_set1_ps(transform.normal[a][c]);
    // The colour's bits travel through a float register unchanged. They may be shuffled and stored
    // but must not take part in arithmetic, which could alter them.
    const __m128 particleColor = _mm_castsi128_ps(_mm_set1_epi32(int32_t(color)));
    for (uint32_t g = 0; g < groups; ++g)
    {
        const size_t v = size_t(g) * 4;
        const __m128 p0 = _mm_loadu_ps(column[kColumnPositionX] + v), p1 = _mm_loadu_ps(column[kColumnPositionY] + v),
                     p2 = _mm_loadu_ps(column[kColumnPositionZ] + v);
        __m128 world[3], n[3];
        for (int c = 0; c < 3; ++c)
            world[c] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(position[0][c], p0), _mm_mul_ps(position[1][c], p1)),
                                             _mm_mul_ps(position[2][c], p2)),
                                  position[3][c]);
        if (normals)
        {
            const __m128 m0 = _mm_loadu_ps(column[kColumnNormalX] + v), m1 = _mm_loadu_ps(column[kColumnNormalY] + v),
                         m2 = _mm_loadu_ps(column[kColumnNormalZ] + v);
            for (int c = 0; c < 3; ++c)
                n[c] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(normal[0][c], m0), _mm_mul_ps(normal[1][c], m1)),
                                  _mm_mul_ps(normal[2][c], m2));
        }
        else
            n[0] = n[1] = n[2] = _mm_setzero_ps();
        __m128 c = particleColor;
        if (colors != nullptr)
        {
            uint32_t modulated[4];
            // Mesh colours are not laid out in columns, so they are read from the mesh's own
            // stream by vertex number.
            for (int k = 0; k < 4; ++k)
                modulated[k] = ModulateColor(color, colors + (v + k) * colorStride);
            c = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(modulated)));
        }
        // Before the transpose each register holds one component of four vertices; afterwards each
        // holds one vertex. The first set gives position and normal x, the second normal y and z,
        // the colour and u.
        __m128 a0 = world[0], a1 = world[1], a2 = world[2], a3 = n[0];
        _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
        __m128 b0 = n[1], b1 = n[2], b2 = c, b3 = _mm_loadu_ps(column[kColumnU] + v);
        _MM_TRANSPOSE4_PS(b0, b1, b2, b3);
        const __m128 rows[4][2] = {{a0, b0}, {a1, b1}, {a2, b2}, {a3, b3}};
        for (int k = 0; k < 4; ++k)
        {
            _mm_storeu_ps(reinterpret_cast<float*>(out), rows[k][0]);
            _mm_storeu_ps(reinterpret_cast<float*>(out + 16), rows[k][1]);
            // The last float, v, does not fit in the two 16-byte stores. Writing it as 4 bytes
            // also keeps the copy inside the 36-byte record, which matters for the last vertex in
            // the buffer.
            std::memcpy(out + 32, column[kColumnV] + v + k, 4);
            out += 36;
        }
    }
    return out;
}

uint8_t* CopyColumnGroupsPlain(const MeshChannels& channels, const MeshParticleTransform& transform, uint32_t color,
                               uint8_t* out)
{
    return CopyColumnGroupsOf(channels, transform, color, out);
}

#if defined(__x86_64__) || defined(__i386__)
// _MM_TRANSPOSE4_PS in each 128-bit lane of four registers.
__attribute__((target("avx512f"), always_inline)) inline void Transpose4InLanes(__m512& r0, __m512& r1, __m512& r2,
                                                                              __m512& r3)
{
    // Unpacks low and high, then the low and high pairs of two registers, lane by lane.
    const __m512 t0 = __builtin_shufflevector(r0, r1, 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
    const __m512 t1 = __builtin_shufflevector(r0, r1, 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
    const __m512 t2 = __builtin_shufflevector(r2, r3, 0, 16, 1, 17, 4, 20, 5, 21, 8, 24, 9, 25, 12, 28, 13, 29);
    const __m512 t3 = __builtin_shufflevector(r2, r3, 2, 18, 3, 19, 6, 22, 7, 23, 10, 26, 11, 27, 14, 30, 15, 31);
    // Joining the pairs completes the transpose: within each lane, r0 now holds the first elements
    // of the four inputs, r1 the second ones, and so on.
    r0 = __builtin_shufflevector(t0, t2, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
    r1 = __builtin_shufflevector(t0, t2, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
    r2 = __builtin_shufflevector(t1, t3, 0, 1, 16, 17, 4, 5, 20, 21, 8, 9, 24, 25, 12, 13, 28, 29);
    r3 = __builtin_shufflevector(t1, t3, 2, 3, 18, 19, 6, 7, 22, 23, 10, 11, 26, 27, 14, 15, 30, 31);
}

// The column groups sixteen vertices a step where the processor has AVX-512: the same multiplies
// and adds per lane as the four-wide form, its two transposes in each 128-bit lane, and one permute
// per vertex joining its two halves for one 32-byte store. The last step may hold fewer groups; the
// columns are padded for its loads.
__attribute__((target("avx512f,avx512vl"))) uint8_t* CopyColumnGroupsWide(const MeshChannels& channels,
                                                                           const MeshParticleTransform& transform,
                                                                           uint32_t color, uint8_t* out)
{
    const uint32_t groups = channels.columnGroups;
    const size_t columnSize = size_t(groups) * 4;
    const float* column[kMeshColumnCount];
    for (int k = 0; k < kMeshColumnCount; ++k)
        column[k] = channels.columns + k * columnSize;
    const bool normals = channels.data[kShaderChannelNormal] != nullptr;
    const uint8_t* colors = channels.data[kShaderChannelColor];
    const size_t colorStride = channels.stride[kShaderChannelColor];
    const Vector3f* axes[4] = {&transform.x, &transform.y, &transform.z, &transform.t};
    __m512 position[4][3], normal[3][3];
    for (int a = 0; a < 4; ++a)
        for (int c = 0; c < 3; ++c)
            position[a][c] = _mm512_set1_ps((*axes[a])[c]);
    for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c)
            normal[a][c] = _mm512_set1_ps(transform.normal[a][c]);
    const __m512 particleColor = _mm512_castsi512_ps(_mm512_set1_epi32(int32_t(color)));
    // Vertex 4g + k: lane g of the k-th register of each half.
    __m512i halves[4];
    for (int g = 0; g < 4; ++g)
        halves[g] = _mm512_setr_epi32(4 * g, 4 * g + 1, 4 * g + 2, 4 * g + 3, 16 + 4 * g, 17 + 4 * g, 18 + 4 * g,
                                      19 + 4 * g, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t v = 0; v < columnSize; v += 16)
    {
        // The number of real vertices in this step, a multiple of 4. Twenty column vertices take
        // one step of 16 and one of 4; the second still loads sixteen floats per column but writes
        // just the first group.
        const size_t count = std::min<size_t>(16, columnSize - v);
        const __m512 p0 = _mm512_loadu_ps(column[kColumnPositionX] + v),
                     p1 = _mm512_loadu_ps(column[kColumnPositionY] + v),
                     p2 = _mm512_loadu_ps(column[kColumnPositionZ] + v);
        __m512 world[3], n[3];
        for (int c = 0; c < 3; ++c)
            world[c] = _mm512_add_ps(
                _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(position[0][c], p0), _mm512_mul_ps(position[1][c], p1)),
                              _mm512_mul_ps(position[2][c], p2)),
                position[3][c]);
        if (normals)
        {
            const __m512 m0 = _mm512_loadu_ps(column[kColumnNormalX] + v),
                         m1 = _mm512_loadu_ps(column[kColumnNormalY] + v),
                         m2 = _mm512_loadu_ps(column[kColumnNormalZ] + v);
            for (int c = 0; c < 3; ++c)
                n[c] = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(normal[0][c], m0), _mm512_mul_ps(normal[1][c], m1)),
                                     _mm512_mul_ps(normal[2][c], m2));
        }
        else
            n[0] = n[1] = n[2] = _mm512_setzero_ps();
        __m512 c = particleColor;
        if (colors != nullptr)
        {
            // Colours are read for the real vertices only, because the mesh's colour stream has no
            // padding like that of the columns. The zeros in the other lanes are never stored.
            alignas(64) uint32_t modulated[16] = {};
            for (size_t k = 0; k < count; ++k)
                modulated[k] = ModulateColor(color, colors + (v + k) * colorStride);
            c = _mm512_castsi512_ps(_mm512_load_si512(modulated));
        }
        __m512 a[4] = {world[0], world[1], world[2], n[0]};
        Transpose4InLanes(a[0], a[1], a[2], a[3]);
        __m512 b[4] = {n[1], n[2], c, _mm512_loadu_ps(column[kColumnU] + v)};
        Transpose4InLanes(b[0], b[1], b[2], b[3]);
        const float* vs = column[kColumnV] + v;
        for (int g = 0; g < 4 && size_t(4 * g) < count; ++g)
            for (int k = 0; k < 4; ++k)
            {
                // Register k holds vertex k of each lane's group, so vertex 6 of the step is found
                // at g = 1, k = 2. Taking g in the outer loop writes the vertices in mesh order.
                const __m512 joined = _mm512_permutex2var_ps(a[k], halves[g], b[k]);
                const __m256 first = __builtin_shufflevector(joined, joined, 0, 1, 2, 3, 4, 5, 6, 7);
                std::memcpy(out, &first, 32);
                std::memcpy(out + 32, vs + 4 * g + k, 4);
                out += 36;
            }
    }
    return out;
}
#endif

uint8_t* CopyColumnGroups(const MeshChannels& channels, const MeshParticleTransform& transform, uint32_t color,
                          uint8_t* out)
{
#if defined(__x86_64__) || defined(__i386__)
    // Asked once and remembered. Both features are needed because the wide form is compiled for
    // both, and a processor without them would stop on an illegal instruction.
    static const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    if (wide)
        return CopyColumnGroupsWide(channels, transform, color, out);
#endif
    return CopyColumnGroupsPlain(channels, transform, color, out);
}

// The floats the columns of a mesh of vertexCount vertices take.
size_t ColumnFloats(const MeshChannels& channels, uint32_t vertexCount)
{
    // Must agree with what LayOutColumns writes, since the caller moves its pointer on by this
    // amount. A mesh of 10 vertices has two whole groups, so 8 columns of 8 values make 64 floats;
    // vertices 8 and 9 are left to the one-vertex loop.
    return channels.data[kShaderChannelVertex] != nullptr ? size_t(vertexCount / 4) * 4 * kMeshColumnCount : 0;
}

// The columns of the mesh's whole groups of four vertices into column (ColumnFloats of them), and the
// channels pointed at them.
void LayOutColumns(uint32_t vertexCount, float* column, MeshChannels& channels)
{
    const MeshChannels source = channels;
    const uint32_t groups = vertexCount / 4;
    // With nothing to lay out the channels keep their null columns, and the copy uses the
    // one-vertex loop for the whole mesh.
    if (groups == 0 || source.data[kShaderChannelVertex] == nullptr)
        return;
    const size_t columnSize = size_t(groups) * 4;
    const bool normals = source.data[kShaderChannelNormal] != nullptr;
    const bool uvs = source.data[kShaderChannelTexCoord0] != nullptr;
    for (size_t v = 0; v < columnSize; ++v)
        for (int c = 0; c < 3; ++c)
        {
            // Value v of a column sits at column number * columnSize + v. Missing normals become
            // zeros here, so the columns hold defined values even though the copy does not read
            // them in that case.
            column[(kColumnPositionX + c) * columnSize + v] = ReadAt<float>(source, kShaderChannelVertex, uint32_t(v), c);
            column[(kColumnNormalX + c) * columnSize + v] =
                normals ? ReadAt<float>(source, kShaderChannelNormal, uint32_t(v), c) : 0.0f;
        }
    // The UV pair's bits as they are, or zeros.
    for (size_t v = 0; v < columnSize; ++v)
        for (int c = 0; c < 2; ++c)
        {
            uint32_t bits = 0;
            if (uvs)
                std::memcpy(&bits, source.data[kShaderChannelTexCoord0] + v * source.stride[kShaderChannelTexCoord0] + c * 4,
                            4);
            std::memcpy(&column[(kColumnU + c) * columnSize + v], &bits, 4);
        }
    // The channels now point into the caller's array, which must neither be resized nor freed
    // while particles are being copied.
    channels.columns = column;
    channels.columnGroups = groups;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The default layout for up to sixteen particles of one mesh without colours, the particles in the
// lanes: each mesh vertex takes the multiplies and adds of the one-vertex form (in its order) with
// its own position and normal against the particles' transforms (rows as
// BuildMeshParticleTransformLanes16 gives them), the same two transposes in each 128-bit lane as the
// column copy, and one permute and one 32-byte store per particle. Particle p's vertices start at
// out + p * vertexCount * 36.
__attribute__((target("avx512f,avx512vl"))) void CopyDefaultLayoutSixteen(const MeshChannels& channels,
                                                                           uint32_t vertexCount,
                                                                           const float transforms[21][16],
                                                                           const uint32_t colors[16],
                                                                           size_t particles, uint8_t* out)
{
    // Rows 0 to 11 are the x, y and z columns and the translation, three components each; rows 12
    // to 20 are the three normal columns. Lane p of a row belongs to particle p.
    __m512 row[21];
    for (int r = 0; r < 21; ++r)
        row[r] = _mm512_loadu_ps(transforms[r]);
    const __m512 c = _mm512_castsi512_ps(_mm512_loadu_si512(colors));
    const uint8_t* positions = channels.data[kShaderChannelVertex];
    const uint8_t* normals = channels.data[kShaderChannelNormal];
    const uint8_t* uvs = channels.data[kShaderChannelTexCoord0];
    const size_t positionStride = channels.stride[kShaderChannelVertex];
    const size_t normalStride = channels.stride[kShaderChannelNormal];
    const size_t uvStride = channels.stride[kShaderChannelTexCoord0];
    const size_t particleBytes = size_t(vertexCount) * 36;
    // Particle 4g + k: lane g of the k-th register of each half.
    __m512i halves[4];
    for (int g = 0; g < 4; ++g)
        halves[g] = _mm512_setr_epi32(4 * g, 4 * g + 1, 4 * g + 2, 4 * g + 3, 16 + 4 * g, 17 + 4 * g, 18 + 4 * g,
                                      19 + 4 * g, 0, 0, 0, 0, 0, 0, 0, 0);
    // The loop runs over vertices and each step writes to all the particles. With 24 vertices a
    // particle takes 864 bytes, so vertex 2 of particle 5 goes to 5 * 864 + 72 = 4392.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        float p[3];
        std::memcpy(p, positions + v * positionStride, 12);
        __m512 world[3], n[3];
        for (int k = 0; k < 3; ++k)
            world[k] = _mm512_add_ps(
                _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(row[k], _mm512_set1_ps(p[0])),
                                            _mm512_mul_ps(row[3 + k], _mm512_set1_ps(p[1]))),
                              _mm512_mul_ps(row[6 + k], _mm512_set1_ps(p[2]))),
                row[9 + k]);
        if (normals != nullptr)
        {
            float m[3];
            std::memcpy(m, normals + v * normalStride, 12);
            for (int k = 0; k < 3; ++k)
                n[k] = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(row[12 + k], _mm512_set1_ps(m[0])),
                                                   _mm512_mul_ps(row[15 + k], _mm512_set1_ps(m[1]))),
                                     _mm512_mul_ps(row[18 + k], _mm512_set1_ps(m[2])));
        }
        else
            n[0] = n[1] = n[2] = _mm512_setzero_ps();
        uint32_t uv[2] = {0, 0};
        if (uvs != nullptr)
            std::memcpy(uv, uvs + v * uvStride, 8);
        __m512 a[4] = {world[0], world[1], world[2], n[0]};
        Transpose4InLanes(a[0], a[1], a[2], a[3]);
        // All lanes share this vertex's u, since every particle draws the same mesh. As with the
        // colour, its bits are moved and never calculated with.
        __m512 b[4] = {n[1], n[2], c, _mm512_castsi512_ps(_mm512_set1_epi32(int32_t(uv[0])))};
        Transpose4InLanes(b[0], b[1], b[2], b[3]);
        uint8_t* at = out + size_t(v) * 36;
        for (int g = 0; g < 4 && size_t(4 * g) < particles; ++g)
            for (int k = 0; k < 4 && size_t(4 * g + k) < particles; ++k)
            {
                const __m512 joined = _mm512_permutex2var_ps(a[k], halves[g], b[k]);
                const __m256 first = __builtin_shufflevector(joined, joined, 0, 1, 2, 3, 4, 5, 6, 7);
                uint8_t* record = at + size_t(4 * g + k) * particleBytes;
                std::memcpy(record, &first, 32);
                std::memcpy(record + 32, &uv[1], 4);
            }
    }
}
#endif

// The default layout without sheet animation (position, normal, colour, first UV pair), the common
// case, in one pass without the stream walk; the same values as the general copy.
uint8_t* CopyDefaultLayoutVertices(const ParticleMeshDrawEntry& mesh, const MeshChannels& channels,
                                   const MeshParticleTransform& transform, uint32_t color, uint8_t* out)
{
    // The positions must be present: callers check that channel first. Normals, colours and UVs
    // may be null and then give zeros, the plain particle colour and zeros.
    const uint8_t* positions = channels.data[kShaderChannelVertex];
    const uint8_t* normals = channels.data[kShaderChannelNormal];
    const uint8_t* colors = channels.data[kShaderChannelColor];
    const uint8_t* uvs = channels.data[kShaderChannelTexCoord0];
    const size_t positionStride = channels.stride[kShaderChannelVertex];
    const size_t normalStride = channels.stride[kShaderChannelNormal];
    const size_t colorStride = channels.stride[kShaderChannelColor];
    const size_t uvStride = channels.stride[kShaderChannelTexCoord0];
    const uint32_t vertexCount = mesh.vertexCount;
#if defined(__SSE2__)
    uint32_t first = 0;
    if (channels.columns != nullptr)
    {
        out = CopyColumnGroups(channels, transform, color, out);
        // The columns cover whole groups of four. Of 10 vertices, 8 are done at this point and the
        // loop below adds the last 2.
        first = channels.columnGroups * 4;
        if (first == vertexCount)
            return out;
    }
    // x, y and z in lanes: per lane the multiplies and adds of the Vector3f form, in its order.
    const auto column = [](const Vector3f& c) { return _mm_setr_ps(c.x, c.y, c.z, 0.0f); };
    const __m128 x = column(transform.x), y = column(transform.y), z = column(transform.z), t = column(transform.t);
    const __m128 n0 = column(transform.normal[0]), n1 = column(transform.normal[1]), n2 = column(transform.normal[2]);
    for (uint32_t v = first; v < vertexCount; ++v)
    {
        // Reads three floats one by one rather than loading four, because a fourth could lie past
        // the end of the mesh's vertex data.
        const float* p = reinterpret_cast<const float*>(positions + v * positionStride);
        const __m128 world =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(p[0])), _mm_mul_ps(y, _mm_set1_ps(p[1]))),
                                  _mm_mul_ps(z, _mm_set1_ps(p[2]))),
                       t);
        __m128 n = _mm_setzero_ps();
        if (normals != nullptr)
        {
            const float* m = reinterpret_cast<const float*>(normals + v * normalStride);
            n = _mm_add_ps(_mm_add_ps(_mm_mul_ps(n0, _mm_set1_ps(m[0])), _mm_mul_ps(n1, _mm_set1_ps(m[1]))),
                           _mm_mul_ps(n2, _mm_set1_ps(m[2])));
        }
        const uint32_t c = colors != nullptr ? ModulateColor(color, colors + v * colorStride) : color;
        uint64_t uv = 0;
        if (uvs != nullptr)
            std::memcpy(&uv, uvs + v * uvStride, 8);
        // [world.xyz, n.x], then n.yz, the colour and the uv pair.
        const __m128 zw = _mm_shuffle_ps(world, n, _MM_SHUFFLE(0, 0, 2, 2));
        _mm_storeu_ps(reinterpret_cast<float*>(out), _mm_shuffle_ps(world, zw, _MM_SHUFFLE(2, 0, 1, 0)));
        _mm_storel_pi(reinterpret_cast<__m64*>(out + 16), _mm_shuffle_ps(n, n, _MM_SHUFFLE(3, 3, 2, 1)));
        std::memcpy(out + 24, &c, 4);
        std::memcpy(out + 28, &uv, 8);
        out += 36;
    }
#else
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        float p[3];
        std::memcpy(p, positions + v * positionStride, 12);
        const Vector3f world = transform.x * p[0] + transform.y * p[1] + transform.z * p[2] + transform.t;
        Vector3f n(0, 0, 0);
        if (normals != nullptr)
        {
            float m[3];
            std::memcpy(m, normals + v * normalStride, 12);
            n = transform.normal[0] * m[0] + transform.normal[1] * m[1] + transform.normal[2] * m[2];
        }
        const uint32_t c = colors != nullptr ? ModulateColor(color, colors + v * colorStride) : color;
        float uv[2] = {0.0f, 0.0f};
        if (uvs != nullptr)
            std::memcpy(uv, uvs + v * uvStride, 8);
        std::memcpy(out, &world.x, 12);
        std::memcpy(out + 12, &n.x, 12);
        std::memcpy(out + 24, &c, 4);
        std::memcpy(out + 28, uv, 8);
        out += 36;
    }
#endif
    return out;
}

// Sheet is a template parameter so that the per-vertex loop without sheet animation carries no
// remap. The function writes one particle's vertices and leaves cursor behind the last one.
template <bool Sheet>
void CopyMeshVerticesOf(const CopyContext& context, const ParticleMeshDrawEntry& mesh, const MeshChannels& channels,
                        const MeshParticleTransform& transform, uint32_t color, float frame, const Vector3f& velocity,
                        size_t particle, uint8_t*& cursor)
{
    const ParticleSystemGeometryJob& job = *context.job;
    const uint8_t* streams = job.settings.vertexStreams;
    // With fixed streams the walk below writes all data straight to the cursor. With custom ones
    // it writes position, normal, tangent and colour, and the rest follows as one block from the
    // particle's scratch row.
    const bool fixed = !job.settings.fields.useCustomVertexStreams;
    if (fixed && !Sheet && IsDefaultMeshLayout(streams))
    {
        cursor = CopyDefaultLayoutVertices(mesh, channels, transform, color, cursor);
        return;
    }
    const ParticleStreamDestinations& at = context.scratch->destinations;
    // The row already has a place for each custom value; a negative destination means that the
    // stream was not asked for. Centre, velocity and speed hold for the whole particle, so they
    // are filled in once before the vertex loop.
    uint8_t* row =
        context.scratch->block != nullptr ? context.scratch->block + particle * context.scratch->stride : nullptr;
    if (row != nullptr)
    {
        const float speed = Magnitude(velocity);
        if (at.center >= 0)
            std::memcpy(row + at.center, &transform.t.x, 12);
        if (at.velocity >= 0)
            std::memcpy(row + at.velocity, &velocity.x, 12);
        if (at.speed >= 0)
            std::memcpy(row + at.speed, &speed, 4);
    }
    // The fraction is the blend weight between the two tiles that RemapToSheet chose: frame 5.25
    // shows tile 5 in the first UV channel, tile 6 in the second, and blends by 0.25.
    const float blend = Sheet ? frame - std::floor(frame) : 0.0f;
    const float rawFrame = Sheet ? frame : 0.0f;
    const uint32_t vertexCount = mesh.vertexCount;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        float uvs[4][2] = {};
        for (int k = 0; k < 4; ++k)
        {
            const int channel = kShaderChannelTexCoord0 + k;
            if (channels.data[channel] != nullptr)
            {
                uvs[k][0] = ReadAt<float>(channels, channel, v, 0);
                uvs[k][1] = ReadAt<float>(channels, channel, v, 1);
            }
            else if (k > 0)
            {
                uvs[k][0] = uvs[k - 1][0];
                uvs[k][1] = uvs[k - 1][1];
            }
        }
        if (Sheet)
            for (int k = 0; k < 4; ++k)
                if ((context.channelMask & (1u << k)) != 0)
                    RemapToSheet(job, frame, k, uvs[k]);
        for (int entry = 0; entry < kParticleStreamListMax && streams[entry] != ParticleSystemVertexStream::kEnd;
             ++entry)
        {
            const uint8_t stream = streams[entry];
            if (stream == ParticleSystemVertexStream::kPosition)
            {
                // No null check is needed here: the caller stops at a mesh without positions
                // before it copies anything.
                const Vector3f p(ReadAt<float>(channels, kShaderChannelVertex, v, 0),
                                 ReadAt<float>(channels, kShaderChannelVertex, v, 1),
                                 ReadAt<float>(channels, kShaderChannelVertex, v, 2));
                const Vector3f world = transform.x * p.x + transform.y * p.y + transform.z * p.z + transform.t;
                Put(cursor, &world.x, 12);
            }
            else if (stream == ParticleSystemVertexStream::kNormal)
            {
                Vector3f n(0, 0, 0);
                if (channels.data[kShaderChannelNormal] != nullptr)
                {
                    const Vector3f m(ReadAt<float>(channels, kShaderChannelNormal, v, 0),
                                     ReadAt<float>(channels, kShaderChannelNormal, v, 1),
                                     ReadAt<float>(channels, kShaderChannelNormal, v, 2));
                    n = transform.normal[0] * m.x + transform.normal[1] * m.y + transform.normal[2] * m.z;
                }
                Put(cursor, &n.x, 12);
            }
            else if (stream == ParticleSystemVertexStream::kTangent)
            {
                float t[4] = {0, 0, 0, 0};
                if (channels.data[kShaderChannelTangent] != nullptr)
                {
                    const Vector3f m(ReadAt<float>(channels, kShaderChannelTangent, v, 0),
                                     ReadAt<float>(channels, kShaderChannelTangent, v, 1),
                                     ReadAt<float>(channels, kShaderChannelTangent, v, 2));
                    // The tangent's direction turns with the rotation columns, as a normal does.
                    // The fourth component is a sign for the bitangent and passes through
                    // unchanged.
                    const Vector3f r =
                        transform.normal[0] * m.x + transform.normal[1] * m.y + transform.normal[2] * m.z;
                    t[0] = r.x;
                    t[1] = r.y;
                    t[2] = r.z;
                    t[3] = ReadAt<float>(channels, kShaderChannelTangent, v, 3);
                }
                Put(cursor, t, 16);
            }
            else if (stream == ParticleSystemVertexStream::kColor)
            {
                const uint8_t* meshColor = channels.data[kShaderChannelColor];
                const uint32_t c =
                    meshColor != nullptr
                        ? ModulateColor(color, meshColor + size_t(v) * channels.stride[kShaderChannelColor])
                        : color;
                Put(cursor, &c, 4);
            }
            else if (fixed && IsParticleUVStream(stream))
            {
                const int k = stream - ParticleSystemVertexStream::kUV;
                Put(cursor, uvs[k], 8);
                // The second UV pair brings the blend weight and the raw frame with it, so this
                // stream takes 8 + 4 + 4 = 16 bytes. Without sheet animation both extra values are
                // 0.
                if (k == 1)
                {
                    Put(cursor, &blend, 4);
                    Put(cursor, &rawFrame, 4);
                }
            }
        }
        // These fields change from vertex to vertex, so the shared row is updated and then copied
        // whole. The vertex number is stored as a float and starts again at 0 for each particle.
        if (!fixed && row != nullptr)
        {
            if (at.uv >= 0)
                std::memcpy(row + at.uv, uvs[0], 8);
            if (at.uv2 >= 0)
                std::memcpy(row + at.uv2, uvs[1], 8);
            const float vertexID = float(v);
            if (at.vertexID >= 0)
                std::memcpy(row + at.vertexID, &vertexID, 4);
            Put(cursor, row, context.scratch->stride);
        }
    }
}

// Without sheet animation: the mesh's own texture coordinates.
void CopyMeshParticleVertices(const CopyContext& context, const ParticleMeshDrawEntry& mesh,
                              const MeshChannels& channels, const MeshParticleTransform& transform, uint32_t color,
                              float frame, const Vector3f& velocity, size_t particle, uint8_t*& cursor)
{
    CopyMeshVerticesOf<false>(context, mesh, channels, transform, color, frame, velocity, particle, cursor);
}

// With sheet animation: the channels of the mask remapped to the particle's frame.
void CopyMeshParticleVerticesSheet(const CopyContext& context, const ParticleMeshDrawEntry& mesh,
                                   const MeshChannels& channels, const MeshParticleTransform& transform, uint32_t color,
                                   float frame, const Vector3f& velocity, size_t particle, uint8_t*& cursor)
{
    CopyMeshVerticesOf<true>(context, mesh, channels, transform, color, frame, velocity, particle, cursor);
}

// Copies one mesh's indices, moved up by the vertices written before it. The input and output must
// not overlap, as __restrict promises. For 16-bit output the caller's limit check keeps the sum
// within range.
template <typename Source, typename Output>
uint8_t* CopyMeshParticleIndices(uint8_t* out, const void* source, uint32_t count, uint32_t baseVertex)
{
    const Source* __restrict in = static_cast<const Source*>(source);
    Output* __restrict cursor = reinterpret_cast<Output*>(out);
    // Whole triangles only; a plain loop the compiler widens.
    const uint32_t whole = count / 3 * 3;
    for (uint32_t i = 0; i < whole; ++i)
        cursor[i] = Output(in[i] + baseVertex);
    // Moves on by the full count, not by the whole triangles, because the caller adds
    // mesh.indexCount to its running total and the two must stay in step.
    return out + size_t(count) * sizeof(Output);
}

uint8_t* CopyMeshIndices(uint8_t* out, const ParticleMeshDrawEntry& mesh, int32_t outputFormat, uint32_t baseVertex)
{
    const bool source32 = mesh.indexFormat == kIndexFormat32;
    const bool output32 = outputFormat == kIndexFormat32;
    if (source32)
        return output32 ? CopyMeshParticleIndices<uint32_t, uint32_t>(out, mesh.indexData, mesh.indexCount, baseVertex)
                        : CopyMeshParticleIndices<uint32_t, uint16_t>(out, mesh.indexData, mesh.indexCount, baseVertex);
    return output32 ? CopyMeshParticleIndices<uint16_t, uint32_t>(out, mesh.indexData, mesh.indexCount, baseVertex)
                    : CopyMeshParticleIndices<uint16_t, uint16_t>(out, mesh.indexData, mesh.indexCount, baseVertex);
}

void WriteInstanceRecord(const CopyContext& context, const MeshParticleTransform& transform, uint32_t color,
                         float frame, const Vector3f& velocity, size_t particle, uint8_t* record)
{
    const ParticleSystemGeometryJob& job = *context.job;
    const bool fixed = !job.settings.fields.useCustomVertexStreams;
    const ParticleStreamScratch& scratch = *context.scratch;
    float* out = reinterpret_cast<float*>(record);
    const Vector3f* columns[4] = {&transform.x, &transform.y, &transform.z, &transform.t};
    // Four columns of three floats, 48 bytes. With fixed streams the colour and the sheet frame
    // follow at float 12 and 13, which makes a record of 56 bytes.
    for (int c = 0; c < 4; ++c)
        std::memcpy(out + 3 * c, &columns[c]->x, 12);
    size_t next = 12;
    // Custom streams have a colour only if it was asked for. The running position next closes the
    // gap, so the custom values follow directly in either case.
    if (fixed || scratch.destinations.hasColor)
        std::memcpy(out + next++, &color, 4);
    if (fixed)
    {
        out[next] = context.sheet ? frame : 0.0f;
        return;
    }
    uint8_t* row = scratch.block != nullptr ? scratch.block + particle * scratch.stride : nullptr;
    if (row == nullptr || scratch.stride < 4)
        return;
    // The velocity arrives unturned here and goes through the rotation columns now. The vertex
    // copy differs: its caller has already turned the velocity it passes.
    const Vector3f n =
        transform.normal[0] * velocity.x + transform.normal[1] * velocity.y + transform.normal[2] * velocity.z;
    const float speed = Magnitude(n);
    if (scratch.destinations.velocity >= 0)
        std::memcpy(row + scratch.destinations.velocity, &n.x, 12);
    if (scratch.destinations.speed >= 0)
        std::memcpy(row + scratch.destinations.speed, &speed, 4);
    if (scratch.destinations.center >= 0)
        std::memcpy(row + scratch.destinations.center, &transform.t.x, 12);
    std::memcpy(out + next, row, scratch.stride);
}
} // namespace

int32_t RandomMeshIndex(int32_t meshCount, uint32_t seed)
{
    if (meshCount <= 1)
        return 0;
    // The same seed and mesh count give the same mesh each time. The instanced path relies on
    // this: its ranges are sized by the particles counted per mesh, so that count must come from
    // the same choice. One mesh or none gives 0 without a draw.
    Rand random = Rand::FromSeed(seed + kMeshChoiceOffset);
    return int32_t(random.Get() % uint32_t(meshCount));
}

namespace
{
inline Vector3f ParticleCenter(const ParticleSystemGeometryJob& job, size_t i)
{
    const ParticleStorage& particles = *job.particles;
    const Vector3f position(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
    return job.params.systemMatrix.MultiplyPoint3(position);
}

// Size, flip and rotation of particle i on a basis: the instance columns, the normal matrix and the
// translation with the pivot, which follows size and rotation.
void MeshMatrixOnBasis(const ParticleSystemGeometryJob& job, size_t i, float roll, const Basis& basis,
                       const Vector3f& scale, const Vector3f& center, MeshParticleTransform& out)
{
    const ParticleStorage& particles = *job.particles;
    const ParticleRendererFields& fields = job.settings.fields;
    // Without separate sizes the X size serves all three axes, and the other two arrays are not
    // read.
    Vector3f size =
        particles.uses3DSize
            ? Vector3f(GetParticleSizeX(particles, i), GetParticleSizeY(particles, i), GetParticleSizeZ(particles, i))
            : Vector3f(GetParticleSizeX(particles, i), GetParticleSizeX(particles, i), GetParticleSizeX(particles, i));
    Rand flips = Rand::FromSeed(particles.randomSeed[i] + kMeshFlipOffset);
    // Each axis takes its own draw, and all three draws happen whatever the outcome. An axis
    // therefore flips independently of the settings of the others.
    for (int k = 0; k < 3; ++k)
        if (fields.flip[k] > flips.GetFloat())
            size[k] = -size[k];
    // A particle at the end of its life shrinks to a point but still writes its vertices, so the
    // counts and offsets of the particles after it do not change.
    if (particles.agePercent[i] >= 100.0f)
        size = Vector3f(0, 0, 0);

    Quaternionf rotation;
    if (particles.uses3DRotation)
    {
        Vector3f angles(particles.rotation[0][i], particles.rotation[1][i], particles.rotation[2][i] - roll);
        if (job.modules->shape.GetEnabled() && job.modules->shape.alignToDirection)
            angles = -angles;
        // The rightmost rotation acts first: Z, then X, then Y. The camera roll was taken off the
        // Z angle above, so it belongs to that first turn.
        rotation = AxisRotation(Vector3f(0, 1, 0), angles.y) * AxisRotation(Vector3f(1, 0, 0), angles.x) *
                   AxisRotation(Vector3f(0, 0, 1), angles.z);
    }
    else
    {
        Vector3f axis(0, 1, 0);
        if (particles.usesAxisOfRotation)
            axis = NormalizedOr(Vector3f(particles.axisOfRotation[0][i], particles.axisOfRotation[1][i],
                                         particles.axisOfRotation[2][i]),
                                Vector3f(0, 1, 0));
        // The single angle is stored in the third rotation component but turns the mesh about its
        // own axis, Y by default. The roll is undone about Z before that turn.
        rotation = AxisRotation(axis, particles.rotation[2][i]) * AxisRotation(Vector3f(0, 0, 1), -roll);
    }
    const Vector3f axes[3] = {RotateVectorByQuat(rotation, Vector3f(1, 0, 0)),
                              RotateVectorByQuat(rotation, Vector3f(0, 1, 0)),
                              RotateVectorByQuat(rotation, Vector3f(0, 0, 1))};
    Vector3f* columns[3] = {&out.x, &out.y, &out.z};
    // Size acts along the mesh's own axes, but scale acts along the axes of the basis, after the
    // rotation. With a quarter turn about Z and a scale of (2, 1, 1), the mesh's X keeps its
    // length and its Y doubles. The normal columns take neither size nor scale, so a flip or a
    // stretch does not reach the normals.
    for (int k = 0; k < 3; ++k)
    {
        *columns[k] = basis.Apply(Scaled(axes[k], scale)) * size[k];
        out.normal[k] = basis.Apply(axes[k]);
    }
    // The pivot is given in mesh extents, with Z reversed. A pivot.x of 0.5 on an extent of 2 is 1
    // unit of the mesh; at a size of 3 and a scale of 1 it moves the mesh by 3 units along its X.
    const Vector3f pivot(fields.pivot.x * job.meshExtent.x, fields.pivot.y * job.meshExtent.y,
                         -fields.pivot.z * job.meshExtent.z);
    out.t = center + out.x * pivot.x + out.y * pivot.y + out.z * pivot.z;
}

// View, world and local: the basis is the call's.
void BuildMeshMatrix(const ParticleSystemGeometryJob& job, size_t i, float roll, const Basis& basis,
                     const Vector3f& scale, MeshParticleTransform& out)
{
    MeshMatrixOnBasis(job, i, roll, basis, scale, ParticleCenter(job, i), out);
}

// Turned toward the camera position; a particle straight above a level camera keeps X on (1, 0, 0).
void BuildFacingMeshMatrix(const ParticleSystemGeometryJob& job, size_t i, float roll, MeshParticleTransform& out)
{
    const Vector3f center = ParticleCenter(job, i);
    // The direction runs from the camera to the particle, so the mesh's Z points away from the
    // viewer, as in view alignment.
    const Basis basis = FrameAlong(center - job.params.cameraPosition, job.params.cameraUp);
    MeshMatrixOnBasis(job, i, roll, basis, job.params.systemScale, center, out);
}

// Z along the world direction of travel (the speed modifier does not turn it).
void BuildVelocityMeshMatrix(const ParticleSystemGeometryJob& job, size_t i, float roll, MeshParticleTransform& out)
{
    // Transformed as a vector, so the system's position does not enter. A particle at rest has no
    // direction, and FrameAlong then gives it the world axes.
    const Vector3f forward = job.params.systemMatrix.MultiplyVector3(ParticleVelocity(*job.particles, i, false));
    const Basis basis = FrameAlong(forward, Vector3f(0, 1, 0));
    MeshMatrixOnBasis(job, i, roll, basis, job.params.systemScale, ParticleCenter(job, i), out);
}

// The values index the rows of the table in GenerateMeshParticles, so the order here and there
// must stay the same.
enum MeshAlignment
{
    kMeshAlignView,
    kMeshAlignWorld,
    kMeshAlignLocal,
    kMeshAlignFacing,
    kMeshAlignVelocity,
};

template <MeshAlignment Alignment>
inline void BuildAlignedMeshMatrix(const ParticleSystemGeometryJob& job, size_t i, float roll, const Basis& basis,
                                   const Vector3f& scale, MeshParticleTransform& out)
{
    // Alignment is known at compile time, so just one branch remains in each instantiation. The
    // first two ignore basis and scale and work from the particle itself.
    if (Alignment == kMeshAlignFacing)
        BuildFacingMeshMatrix(job, i, roll, out);
    else if (Alignment == kMeshAlignVelocity)
        BuildVelocityMeshMatrix(job, i, roll, out);
    else
        BuildMeshMatrix(job, i, roll, basis, scale, out);
}

MeshAlignment MeshAlignmentOf(const ParticleSystemGeometryJob& job)
{
    const bool shadowPass = (job.params.flags & kParticleGeometryShadowPass) != 0;
    switch (job.settings.fields.renderAlignment)
    {
    case ParticleSystemRenderAlignment::kWorld:
        return kMeshAlignWorld;
    case ParticleSystemRenderAlignment::kLocal:
        return kMeshAlignLocal;
    case ParticleSystemRenderAlignment::kFacing:
        // In a shadow pass facing meshes are built with view alignment, so they take the camera's
        // axes instead of turning toward its position one by one.
        return shadowPass ? kMeshAlignView : kMeshAlignFacing;
    case ParticleSystemRenderAlignment::kVelocity:
        return kMeshAlignVelocity;
    default:
        return kMeshAlignView;
    }
}
} // namespace

// The transform of a single particle. The basis is worked out anew on each call, even for facing
// and velocity where it goes unused, so the loops over many particles go through DrawnTransforms
// instead.
void BuildMeshParticleTransform(const ParticleSystemGeometryJob& job, size_t i, float roll, MeshParticleTransform& out)
{
    Vector3f scale;
    const Basis basis = FixedMeshBasis(job, scale);
    switch (MeshAlignmentOf(job))
    {
    case kMeshAlignFacing:
        BuildFacingMeshMatrix(job, i, roll, out);
        break;
    case kMeshAlignVelocity:
        BuildVelocityMeshMatrix(job, i, roll, out);
        break;
    default:
        BuildMeshMatrix(job, i, roll, basis, scale, out);
        break;
    }
}

namespace
{
// The transforms of the particles drawn at first .. first + lanes - 1 on the call's basis, sixteen
// or four at a time; past the last particle the lanes repeat it.
void BuildDrawnTransforms(const ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, size_t first,
                          size_t count, size_t lanes, float roll, const Basis& basis, const Vector3f& scale,
                          MeshParticleTransform* out)
{
    size_t index[16];
    for (size_t lane = 0; lane < lanes; ++lane)
    {
        // count must be at least 1, or count - 1 would wrap around. With 18 particles and 16
        // lanes, the second batch puts particles 16 and 17 in lanes 0 and 1 and repeats 17 in the
        // others, so the builders always get valid indices.
        const size_t n = first + lane < count ? first + lane : count - 1;
        index[lane] = buffers.order != nullptr ? size_t(buffers.order[n].index) : n;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (lanes == 16)
    {
        BuildMeshParticleTransforms16(job, index, roll, basis.column, scale, out);
        return;
    }
#endif
    BuildMeshParticleTransforms4(job, index, roll, basis.column, scale, out);
}

// The answer must not exceed 16, the size of the batch in DrawnTransforms, and must be a power of
// two for the mask used there.
size_t TransformLanesOfProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    if (HasMeshParticleTransforms16())
        return 16;
#endif
    return 4;
}

// Each drawn particle's transform: sixteen or four at a time where the basis is the call's.
template <MeshAlignment Alignment> class DrawnTransforms
{
public:
    DrawnTransforms(const ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, float roll,
                    const Basis& basis, const Vector3f& scale)
        : m_Job(job), m_Buffers(buffers), m_Roll(roll), m_Basis(basis), m_Scale(scale),
          m_Lanes(TransformLanesOfProcessor())
    {
    }
    // n counts up from 0 in steps of 1; i is the particle drawn at n. The transform stays until the
    // next call.
    const MeshParticleTransform& Get(size_t n, size_t i)
    {
        // These alignments have a basis per particle, so there is nothing to batch and the
        // transform is built on demand in the first slot.
        if (Alignment == kMeshAlignFacing || Alignment == kMeshAlignVelocity)
        {
            BuildAlignedMeshMatrix<Alignment>(m_Job, i, m_Roll, m_Basis, m_Scale, m_Batch[0]);
            return m_Batch[0];
        }
        // The lane counts are powers of two.
        const size_t lane = n & (m_Lanes - 1);
        if (lane == 0)
            BuildDrawnTransforms(m_Job, m_Buffers, n, m_Job.particles->count(), m_Lanes, m_Roll, m_Basis, m_Scale,
                                 m_Batch);
        return m_Batch[lane];
    }

private:
    // Held by reference: the job and the sort buffers must outlive this object, while the basis
    // and the scale are copies.
    const ParticleSystemGeometryJob& m_Job;
    const ParticleSortBuffers& m_Buffers;
    float m_Roll;
    Basis m_Basis;
    Vector3f m_Scale;
    size_t m_Lanes;
    MeshParticleTransform m_Batch[16];
};

// Multi says whether each particle picks its own mesh. Without it mesh 0 is used throughout and no
// random draw is made.
template <MeshAlignment Alignment, bool Multi>
void GenerateAlignedMeshParticles(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                  uint8_t* indices)
{
    const ParticleStorage& particles = *job.particles;
    const size_t count = particles.count();
    const ParticleMeshBlock& block = job.meshes;
    // Also guards the code below, which takes count - 1 and reads the first mesh. Nothing is
    // written in this case, the indices included.
    if (vertices == nullptr || count == 0 || block.meshCount <= 0)
        return;
    const bool instanced = block.instanced;
    // When roll is not allowed, the camera's roll is taken out of each particle's rotation. This
    // concerns just the alignments that follow the camera; the others do not turn with it.
    const bool rolls = !job.settings.fields.allowRoll && (Alignment == kMeshAlignView || Alignment == kMeshAlignFacing);
    const float roll = rolls ? CameraRollAngle(job.params.cameraRotation) : 0.0f;
    Vector3f scale;
    const Basis basis = FixedMeshBasis(job, scale);
    const ParticleStreamScratch scratch(job.settings, job.params, particles, buffers, particles.uses3DRotation != 0,
                                        instanced);
    const CopyContext context{&job, &scratch, (job.params.flags & kParticleGeometrySheetAnimation) != 0,
                              job.params.GetUVChannelMask()};

    if (instanced)
    {
        // Each mesh has its own run of records, one after another. With 3, 5 and 2 particles the
        // runs begin at records 0, 3 and 8, and next moves on within a run as its particles are
        // written.
        size_t next[kParticleRendererMaxMeshes] = {};
        for (int32_t k = 1; k < block.meshCount; ++k)
            next[k] = next[k - 1] + block.meshes[k - 1].particleCount;
        DrawnTransforms<Alignment> transforms(job, buffers, roll, basis, scale);
        for (size_t n = 0; n < count; ++n)
        {
            // n is the place in the drawing order and i the particle in storage. Colours, sheet
            // frames, seeds and scratch rows are looked up by i; only the output follows n.
            const size_t i = buffers.order != nullptr ? size_t(buffers.order[n].index) : n;
            const MeshParticleTransform& transform = transforms.Get(n, i);
            const int32_t mesh = Multi ? RandomMeshIndex(block.meshCount, particles.randomSeed[i]) : 0;
            const float frame =
                buffers.sheetFrames != nullptr ? buffers.sheetFrames[i] * job.params.sheetFrameCount : 0;
            WriteInstanceRecord(context, transform, buffers.colors[i].GetUInt32(), frame,
                                ParticleVelocity(particles, i, false), i,
                                vertices + next[mesh]++ * block.instanceStride);
        }
        return;
    }

    MeshChannels channels[kParticleRendererMaxMeshes];
    // Read once per call, since the channels are the same for each particle that draws the mesh.
    for (int32_t k = 0; k < block.meshCount; ++k)
        channels[k] = ReadChannels(*block.meshes[k].renderingData.sharedData);
    // What CopyMeshVerticesOf takes its own copy for.
    const bool defaultCopy =
        !context.sheet && !job.settings.fields.useCustomVertexStreams && IsDefaultMeshLayout(job.settings.vertexStreams);
#if defined(__SSE2__)
    // The default layout copies every particle's vertices from the same mesh: its columns once.
    dynamic_array<float> columns(kMemTempJobAlloc);
    if (defaultCopy)
    {
        size_t floats = 0;
        for (int32_t k = 0; k < block.meshCount; ++k)
            floats += ColumnFloats(channels[k], block.meshes[k].vertexCount);
        // The sixteen-vertex steps load past the last column.
        columns.resize_uninitialized(floats + 16);
        float* at = columns.data();
        for (int32_t k = 0; k < block.meshCount; ++k)
        {
            LayOutColumns(block.meshes[k].vertexCount, at, channels[k]);
            at += ColumnFloats(channels[k], block.meshes[k].vertexCount);
        }
    }
#endif
    // The highest index value stays out of use because the tests below require the running vertex
    // count to remain under this limit. The totals have 64 bits so that the sums cannot wrap
    // before they are compared.
    const uint64_t limit = block.batchIndexFormat == kIndexFormat32 ? 4294967295ull : 65535ull;
    uint64_t baseVertex = 0, indexTotal = 0;
    uint8_t* cursor = vertices;
    bool sixteen = false;
#if defined(__x86_64__) || defined(__i386__)
    // One mesh without colours on the call's basis: sixteen particles a step, in the lanes.
    const bool fixedBasis = Alignment != kMeshAlignFacing && Alignment != kMeshAlignVelocity;
    // The sixteen-particle copy has one position stream, no mesh colours and one basis for all
    // lanes, so each of these conditions must hold. Once it is chosen it does the whole call and
    // the loop further down is skipped, even if it stops early.
    sixteen = defaultCopy && !Multi && fixedBasis && HasMeshParticleTransforms16() &&
              channels[0].data[kShaderChannelVertex] != nullptr && channels[0].data[kShaderChannelColor] == nullptr;
    if (sixteen)
    {
        const ParticleMeshDrawEntry& mesh = block.meshes[0];
        alignas(64) float lanes[21][16];
        alignas(64) uint32_t colors[16];
        for (size_t n = 0; n < count; n += 16)
        {
            // The particles of the step that fit, as the loop below checks them one by one.
            const size_t step = std::min<size_t>(16, count - n);
            // With a mesh of 24 vertices and 16-bit indices, 2730 particles fit: 2730 * 24 = 65520
            // is below 65535. In the step that begins at particle 2720 this loop therefore ends at
            // 10, if the block's own counts allow as many.
            size_t fits = 0;
            while (fits < step && baseVertex + (fits + 1) * mesh.vertexCount < limit &&
                   baseVertex + (fits + 1) * mesh.vertexCount <= block.vertexCount &&
                   indexTotal + (fits + 1) * mesh.indexCount <= block.indexCount)
                ++fits;
            if (fits == 0)
                break;
            size_t index[16];
            // All sixteen lanes are filled, the spare ones with the last particle, because the
            // transform builder works on full batches. The copy then stores just the first fits of
            // them.
            for (size_t lane = 0; lane < 16; ++lane)
            {
                const size_t drawn = n + lane < count ? n + lane : count - 1;
                index[lane] = buffers.order != nullptr ? size_t(buffers.order[drawn].index) : drawn;
                colors[lane] = buffers.colors[index[lane]].GetUInt32();
            }
            BuildMeshParticleTransformLanes16(job, index, roll, basis.column, scale, lanes);
            CopyDefaultLayoutSixteen(channels[0], mesh.vertexCount, lanes, colors, fits, cursor);
            cursor += fits * mesh.vertexCount * 36;
            for (size_t f = 0; f < fits; ++f)
            {
                if (indices != nullptr)
                    indices = CopyMeshIndices(indices, mesh, block.batchIndexFormat, uint32_t(baseVertex));
                baseVertex += mesh.vertexCount;
                indexTotal += mesh.indexCount;
            }
            // A step that did not fit completely means that the room is used up, so later
            // particles are not tried.
            if (fits < step)
                break;
        }
    }
#endif
    DrawnTransforms<Alignment> transforms(job, buffers, roll, basis, scale);
    for (size_t n = 0; n < count && !sixteen; ++n)
    {
        const size_t i = buffers.order != nullptr ? size_t(buffers.order[n].index) : n;
        const int32_t k = Multi ? RandomMeshIndex(block.meshCount, particles.randomSeed[i]) : 0;
        const ParticleMeshDrawEntry& mesh = block.meshes[k];
        // The preparation sized the buffers walking the particles in storage order; drawn in another
        // order, a mix of meshes may come to more than that room.
        if (baseVertex + mesh.vertexCount >= limit || baseVertex + mesh.vertexCount > block.vertexCount ||
            indexTotal + mesh.indexCount > block.indexCount || channels[k].data[kShaderChannelVertex] == nullptr)
            break;
        // Called for each n that gets this far, from 0 without gaps, as the batches in
        // DrawnTransforms require.
        const MeshParticleTransform& transform = transforms.Get(n, i);
        if (defaultCopy)
        {
            // The velocity and the sheet frame only feed the other layouts.
            cursor = CopyDefaultLayoutVertices(mesh, channels[k], transform, buffers.colors[i].GetUInt32(), cursor);
            if (indices != nullptr)
                indices = CopyMeshIndices(indices, mesh, block.batchIndexFormat, uint32_t(baseVertex));
            baseVertex += mesh.vertexCount;
            indexTotal += mesh.indexCount;
            continue;
        }
        const float frame = buffers.sheetFrames != nullptr ? buffers.sheetFrames[i] * job.params.sheetFrameCount : 0;
        // Both copies have the same signature, so the sheet flag picks one by address. The
        // velocity passed on includes the speed modifier and is already turned by the rotation
        // columns.
        const auto copy = context.sheet ? &CopyMeshParticleVerticesSheet : &CopyMeshParticleVertices;
        copy(context, mesh, channels[k], transform, buffers.colors[i].GetUInt32(), frame,
             transform.normal[0] * ParticleVelocity(particles, i, true).x +
                 transform.normal[1] * ParticleVelocity(particles, i, true).y +
                 transform.normal[2] * ParticleVelocity(particles, i, true).z,
             i, cursor);
        if (indices != nullptr)
            indices = CopyMeshIndices(indices, mesh, block.batchIndexFormat, uint32_t(baseVertex));
        baseVertex += mesh.vertexCount;
        indexTotal += mesh.indexCount;
    }
    // The draw covers the whole room: what no particle filled becomes degenerate triangles on vertex
    // 0 rather than whatever the buffer held.
    if (indices != nullptr && indexTotal < block.indexCount)
        std::memset(indices, 0,
                    size_t(block.indexCount - indexTotal) * (block.batchIndexFormat == kIndexFormat32 ? 4 : 2));
}
} // namespace

// This and the nine functions after it fix the template's alignment and mesh choice, so that the
// particle loop does not test them. They share one signature because GenerateMeshParticles calls
// them through a table.
void GenerateMeshParticlesView(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                               uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignView, false>(job, buffers, vertices, indices);
}

void GenerateMultiMeshParticlesView(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                    uint8_t* vertices, uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignView, true>(job, buffers, vertices, indices);
}

void GenerateMeshParticlesWorld(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignWorld, false>(job, buffers, vertices, indices);
}

void GenerateMultiMeshParticlesWorld(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                     uint8_t* vertices, uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignWorld, true>(job, buffers, vertices, indices);
}

void GenerateMeshParticlesLocal(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignLocal, false>(job, buffers, vertices, indices);
}

void GenerateMultiMeshParticlesLocal(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                     uint8_t* vertices, uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignLocal, true>(job, buffers, vertices, indices);
}

// GenerateMeshParticles picks this one outside shadow passes only; within them MeshAlignmentOf
// answers with view alignment.
void GenerateMeshParticlesFacing(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                                 uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignFacing, false>(job, buffers, vertices, indices);
}

void GenerateMultiMeshParticlesFacing(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                      uint8_t* vertices, uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignFacing, true>(job, buffers, vertices, indices);
}

void GenerateMeshParticlesVelocity(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                   uint8_t* vertices, uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignVelocity, false>(job, buffers, vertices, indices);
}

void GenerateMultiMeshParticlesVelocity(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers,
                                        uint8_t* vertices, uint8_t* indices)
{
    GenerateAlignedMeshParticles<kMeshAlignVelocity, true>(job, buffers, vertices, indices);
}

void GenerateMeshParticles(ParticleSystemGeometryJob& job, const ParticleSortBuffers& buffers, uint8_t* vertices,
                           uint8_t* indices)
{
    typedef void (*Member)(ParticleSystemGeometryJob&, const ParticleSortBuffers&, uint8_t*, uint8_t*);
    // Rows follow MeshAlignment, and the second column is for more than one mesh. Local alignment
    // with three meshes takes row 2, column 1, GenerateMultiMeshParticlesLocal. A new alignment
    // needs a row at the place of its enum value.
    static const Member kMembers[5][2] = {
        {&GenerateMeshParticlesView, &GenerateMultiMeshParticlesView},
        {&GenerateMeshParticlesWorld, &GenerateMultiMeshParticlesWorld},
        {&GenerateMeshParticlesLocal, &GenerateMultiMeshParticlesLocal},
        {&GenerateMeshParticlesFacing, &GenerateMultiMeshParticlesFacing},
        {&GenerateMeshParticlesVelocity, &GenerateMultiMeshParticlesVelocity},
    };
    // A mesh count of 0 takes the first column and then returns early inside the template.
    kMembers[MeshAlignmentOf(job)][job.meshes.meshCount > 1 ? 1 : 0](job, buffers, vertices, indices);
}
