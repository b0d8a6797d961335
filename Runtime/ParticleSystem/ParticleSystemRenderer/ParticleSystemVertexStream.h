#pragma once
#include <cstdint>

// Per-particle values a vertex can carry, stored as bytes in the renderer's stream lists.
enum ParticleSystemVertexStream : uint8_t
{
    kParticleStreamPosition = 0,
    kParticleStreamNormal,
    kParticleStreamTangent,
    kParticleStreamColor,
    kParticleStreamUV,
    kParticleStreamUV2,
    kParticleStreamUV3,
    kParticleStreamUV4,
    kParticleStreamAnimBlend,
    kParticleStreamAnimFrame,
    kParticleStreamCenter,
    kParticleStreamVertexID,
    kParticleStreamSizeX,
    kParticleStreamSizeXY,
    kParticleStreamSizeXYZ,
    kParticleStreamRotation,
    kParticleStreamRotation3D,
    kParticleStreamRotationSpeed,
    kParticleStreamRotationSpeed3D,
    kParticleStreamVelocity,
    kParticleStreamSpeed,
    kParticleStreamAgePercent,
    kParticleStreamInvStartLifetime,
    kParticleStreamStableRandomX,
    kParticleStreamStableRandomXY,
    kParticleStreamStableRandomXYZ,
    kParticleStreamStableRandomXYZW,
    kParticleStreamVaryingRandomX,
    kParticleStreamVaryingRandomXY,
    kParticleStreamVaryingRandomXYZ,
    kParticleStreamVaryingRandomXYZW,
    kParticleStreamCustom1X,
    kParticleStreamCustom1XY,
    kParticleStreamCustom1XYZ,
    kParticleStreamCustom1XYZW,
    kParticleStreamCustom2X,
    kParticleStreamCustom2XY,
    kParticleStreamCustom2XYZ,
    kParticleStreamCustom2XYZW,
    kParticleStreamNoiseSumX,
    kParticleStreamNoiseSumXY,
    kParticleStreamNoiseSumXYZ,
    kParticleStreamNoiseImpulseX,
    kParticleStreamNoiseImpulseXY,
    kParticleStreamNoiseImpulseXYZ,
    // Ends a list; also the number of stream kinds.
    kParticleStreamEnd = 45,
};

// A list holds at most 45 ids and always room for the end marker.
constexpr int kParticleStreamListMax = 45;
constexpr int kParticleStreamListSize = 46;

// Float components of a stream that goes into texture coordinates (UV streams: 2); 0 for the
// standard channels (position, normal, tangent, colour), the end marker and invalid ids.
int GetParticleStreamComponents(uint8_t stream);
inline bool IsParticleUVStream(uint8_t stream)
{
    return stream >= kParticleStreamUV && stream <= kParticleStreamUV4;
}
