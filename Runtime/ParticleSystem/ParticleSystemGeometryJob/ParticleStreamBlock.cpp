/*
 * Lays out the optional per-particle vertex streams in an interleaved block and fills those whose
 * values come straight from storage. WriteParticleStreamBlock walks the stream list in order,
 * giving each stream that takes room the next offset, and records in the destinations where the
 * vertex writers must put the values they produce themselves. WriteStreamValues computes the
 * others for one particle, with zeros for data the system does not keep. Particles stay in storage
 * order here.
 */
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleStreamBlock.h"
#include <cmath>
#include <cstring>
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSortBuffers.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleInstanceLayout.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemVertexStream.h"

namespace
{
// Shared by the stable and varying random streams, which differ in whether the age joins the seed.
const uint32_t kRandomStreamOffset = 1068538453u;

const ParticleFloatArray& SizeArray(const ParticleStorage& particles, int axis)
{
    const ParticleFloatArray* sizes = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    // Uniform size is kept in the x array, so every axis then reads that one.
    return sizes[particles.uses3DSize ? axis : 0];
}

float ValueOr0(const ParticleFloatArray& values, bool present, size_t index)
{
    // The presence flag and the bounds test together let a disabled module's array be empty: the
    // stream then reads 0.
    return present && index < values.size() ? values[index] : 0.0f;
}

// Writes the components of one stream of one particle.
void WriteStreamValues(uint8_t stream, float* out, bool rotation3D, const ParticleGeometryParams& params,
                       const ParticleStorage& particles, const ParticleSortBuffers& buffers, size_t i)
{
    const int components = GetParticleStreamComponents(stream);
    switch (stream)
    {
    case ParticleSystemVertexStream::kAnimBlend:
    case ParticleSystemVertexStream::kAnimFrame:
    {
        // Sheet frames are stored as a fraction of the sheet. With 0.6 and 4 frames, the frame
        // stream gets 2.4, not rounded, and the blend stream gets 0.4.
        const float frame = buffers.sheetFrames != nullptr ? buffers.sheetFrames[i] * params.sheetFrameCount : 0.0f;
        out[0] = stream == ParticleSystemVertexStream::kAnimFrame ? frame : frame - std::floor(frame);
        return;
    }
    case ParticleSystemVertexStream::kSizeX:
    case ParticleSystemVertexStream::kSizeXY:
    case ParticleSystemVertexStream::kSizeXYZ:
        for (int k = 0; k < components; ++k)
            out[k] = SizeArray(particles, k)[i];
        return;
    case ParticleSystemVertexStream::kRotation:
        out[0] = particles.rotation[2][i];
        return;
    case ParticleSystemVertexStream::kRotation3D:
        // The x and y arrays are touched only under 3D rotation; z is valid in both modes.
        out[0] = rotation3D ? particles.rotation[0][i] : 0.0f;
        out[1] = rotation3D ? particles.rotation[1][i] : 0.0f;
        out[2] = particles.rotation[2][i];
        return;
    case ParticleSystemVertexStream::kRotationSpeed:
        out[0] = ValueOr0(particles.angularVelocity[2], particles.usesAngularVelocity, i);
        return;
    case ParticleSystemVertexStream::kRotationSpeed3D:
        out[0] = rotation3D ? ValueOr0(particles.angularVelocity[0], particles.usesAngularVelocity, i) : 0.0f;
        out[1] = rotation3D ? ValueOr0(particles.angularVelocity[1], particles.usesAngularVelocity, i) : 0.0f;
        out[2] = ValueOr0(particles.angularVelocity[2], particles.usesAngularVelocity, i);
        return;
    case ParticleSystemVertexStream::kAgePercent:
        // Turns a percentage into a 0 to 1 fraction: 25 becomes 0.25.
        out[0] = particles.agePercent[i] * 0.01f;
        return;
    case ParticleSystemVertexStream::kInvStartLifetime:
        out[0] = particles.invStartLifetime[i];
        return;
    default:
        break;
    }
    const uint32_t seed = particles.randomSeed[i];
    // This and the tests below rely on the enum keeping each family's values adjacent, from its X
    // form to its widest. The seed alone decides the stable values, so they last for the
    // particle's whole life.
    if (stream >= ParticleSystemVertexStream::kStableRandomX && stream <= ParticleSystemVertexStream::kStableRandomXYZW)
    {
        for (int k = 0; k < components; ++k)
            out[k] = RandomFromSeed(seed + kRandomStreamOffset + uint32_t(k));
    }
    else if (stream >= ParticleSystemVertexStream::kVaryingRandomX &&
             stream <= ParticleSystemVertexStream::kVaryingRandomXYZW)
    {
        // Age joins the seed in steps of 0.00001 percent, so the values change as the particle
        // ages and hold still while it does not. At 50 percent the term is 5000000; at 100 it is
        // 10000000, well within int32_t.
        const uint32_t age = uint32_t(int32_t(particles.agePercent[i] * 100000.0f));
        for (int k = 0; k < components; ++k)
            out[k] = RandomFromSeed(age + seed + kRandomStreamOffset + uint32_t(k));
    }
    else
    {
        const ParticleFloatArray* source = nullptr;
        bool present = false;
        if (stream >= ParticleSystemVertexStream::kCustom1X && stream <= ParticleSystemVertexStream::kCustom2XYZW)
        {
            // The second slot's streams follow the first's in the enum, so a single comparison
            // picks the slot.
            const int slot = stream >= ParticleSystemVertexStream::kCustom2X ? 1 : 0;
            source = particles.customData[slot];
            present = particles.usesCustomData[slot] != 0;
        }
        else if (stream >= ParticleSystemVertexStream::kNoiseSumX && stream <= ParticleSystemVertexStream::kNoiseSumXYZ)
        {
            source = particles.noiseSum;
            present = particles.usesNoiseSum != 0;
        }
        else if (stream >= ParticleSystemVertexStream::kNoiseImpulseX &&
                 stream <= ParticleSystemVertexStream::kNoiseImpulseXYZ)
        {
            source = particles.noiseImpulse;
            present = particles.usesNoiseImpulse != 0;
        }
        // A stream that no branch claimed leaves source null, and nothing is written for it.
        for (int k = 0; source != nullptr && k < components; ++k)
            out[k] = ValueOr0(source[k], present, i);
    }
}

// Streams the writers fill per corner or per particle: room only.
bool IsWriterStream(uint8_t stream)
{
    return (stream >= ParticleSystemVertexStream::kUV && stream <= ParticleSystemVertexStream::kUV4) ||
           stream == ParticleSystemVertexStream::kCenter || stream == ParticleSystemVertexStream::kVertexID ||
           stream == ParticleSystemVertexStream::kVelocity || stream == ParticleSystemVertexStream::kSpeed;
}
} // namespace

uint32_t GetParticleStreamBlockBytes(uint8_t stream, bool forMeshes)
{
    // With no room given, UV streams do not move the offsets of the streams after them in a mesh
    // layout.
    if (forMeshes && IsParticleUVStream(stream))
        return 0;
    // Components are 4-byte floats, so offsets stay multiples of 4.
    return uint32_t(GetParticleStreamComponents(stream)) * 4u;
}

float GetParticleSizeX(const ParticleStorage& particles, size_t index)
{
    return SizeArray(particles, 0)[index];
}

float GetParticleSizeY(const ParticleStorage& particles, size_t index)
{
    return SizeArray(particles, 1)[index];
}

float GetParticleSizeZ(const ParticleStorage& particles, size_t index)
{
    return SizeArray(particles, 2)[index];
}

// A null block computes the layout alone: destinations are filled in and no particle data is
// written. Otherwise the block must hold stride bytes for each particle in storage.
void WriteParticleStreamBlock(const uint8_t* streams, uint8_t* block, uint32_t stride, bool rotation3D,
                              const ParticleGeometryParams& params, const ParticleStorage& particles,
                              const ParticleSortBuffers& buffers, ParticleStreamDestinations& destinations,
                              bool forMeshes)
{
    // An offset of -1 marks a stream that is not in the list. fixedBytes starts at 12 and grows
    // with the normal, tangent and colour; with all three it reaches 44.
    destinations = ParticleStreamDestinations{false, false, false, 12, -1, -1, -1, -1, -1, -1};
    const size_t count = particles.count();
    uint32_t offset = 0;
    for (int entry = 0; entry < kParticleStreamListMax; ++entry)
    {
        const uint8_t stream = streams[entry];
        if (stream == ParticleSystemVertexStream::kEnd)
            break;
        // An unknown value is reported and skipped without taking room, and the walk goes on to
        // the next entry.
        if (stream > ParticleSystemVertexStream::kEnd)
        {
            ReportUnexpectedParticleStream(stream);
            continue;
        }
        switch (stream)
        {
        case ParticleSystemVertexStream::kNormal:
            // Normal, tangent and colour are counted in fixedBytes rather than placed in the
            // block, so continue leaves offset as it is.
            destinations.hasNormal = true;
            destinations.fixedBytes += 12;
            continue;
        case ParticleSystemVertexStream::kTangent:
            destinations.hasTangent = true;
            destinations.fixedBytes += 16;
            continue;
        case ParticleSystemVertexStream::kColor:
            destinations.hasColor = true;
            destinations.fixedBytes += 4;
            continue;
        case ParticleSystemVertexStream::kUV:
            // Meshes get no UV room, so the destination must stay -1 rather than point at the next
            // stream's bytes.
            destinations.uv = forMeshes ? -1 : int32_t(offset);
            break;
        case ParticleSystemVertexStream::kUV2:
            destinations.uv2 = forMeshes ? -1 : int32_t(offset);
            break;
        case ParticleSystemVertexStream::kCenter:
            destinations.center = int32_t(offset);
            break;
        case ParticleSystemVertexStream::kVertexID:
            destinations.vertexID = int32_t(offset);
            break;
        case ParticleSystemVertexStream::kVelocity:
            destinations.velocity = int32_t(offset);
            break;
        case ParticleSystemVertexStream::kSpeed:
            destinations.speed = int32_t(offset);
            break;
        default:
            break;
        }
        const uint32_t bytes = GetParticleStreamBlockBytes(stream, forMeshes);
        if (bytes == 0)
            continue;
        if (IsWriterStream(stream))
        {
            // Streams 6 and 7 keep their room zeroed; the writers fill the others.
            for (size_t i = 0; i < count && block != nullptr; ++i)
                std::memset(block + i * stride + offset, 0, bytes);
        }
        else if (block != nullptr && offset + bytes <= stride)
        {
            // Reached only if the stream fits within the stride, so a write never spills into the
            // next particle's record.
            for (size_t i = 0; i < count; ++i)
                WriteStreamValues(stream, reinterpret_cast<float*>(block + i * stride + offset), rotation3D, params,
                                  particles, buffers, i);
        }
        // Advances even when nothing was written, so a layout pass with a null block gives the
        // same offsets as a filling one. Streams of 2 and 3 components land at 0 and 8, and the
        // next at 20.
        offset += bytes;
    }
}
