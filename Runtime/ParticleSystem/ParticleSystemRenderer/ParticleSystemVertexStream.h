#pragma once
#include <cstdint>

// Per-particle values a vertex can carry, stored as bytes in the renderer's stream lists.
namespace ParticleSystemVertexStream
{
enum Value : uint8_t
{
    kPosition = 0,
    kNormal,
    kTangent,
    kColor,
    kUV,
    kUV2,
    kUV3,
    kUV4,
    kAnimBlend,
    kAnimFrame,
    kCenter,
    kVertexID,
    kSizeX,
    kSizeXY,
    kSizeXYZ,
    kRotation,
    kRotation3D,
    kRotationSpeed,
    kRotationSpeed3D,
    kVelocity,
    kSpeed,
    kAgePercent,
    kInvStartLifetime,
    kStableRandomX,
    kStableRandomXY,
    kStableRandomXYZ,
    kStableRandomXYZW,
    kVaryingRandomX,
    kVaryingRandomXY,
    kVaryingRandomXYZ,
    kVaryingRandomXYZW,
    kCustom1X,
    kCustom1XY,
    kCustom1XYZ,
    kCustom1XYZW,
    kCustom2X,
    kCustom2XY,
    kCustom2XYZ,
    kCustom2XYZW,
    kNoiseSumX,
    kNoiseSumXY,
    kNoiseSumXYZ,
    kNoiseImpulseX,
    kNoiseImpulseXY,
    kNoiseImpulseXYZ,
    // Ends a list; also the number of stream kinds.
    kEnd = 45,
};
} // namespace ParticleSystemVertexStream

// A list holds at most 45 ids and always room for the end marker.
constexpr int kParticleStreamListMax = 45;
constexpr int kParticleStreamListSize = 46;

// Float components of a stream that goes into texture coordinates (UV streams: 2); 0 for the
// standard channels (position, normal, tangent, colour), the end marker and invalid ids.
int GetParticleStreamComponents(uint8_t stream);
inline bool IsParticleUVStream(uint8_t stream)
{
    return stream >= ParticleSystemVertexStream::kUV && stream <= ParticleSystemVertexStream::kUV4;
}
