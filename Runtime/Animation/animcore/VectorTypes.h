/*
 * Defines the 16-byte vector types used for animation values, with their arithmetic and their
 * serialization. Transfer picks one of two forms at compile time: a raw memory copy for the blob
 * kinds, or one named float at a time for the others. The traits at the end describe the stream
 * form, in which float3 is smaller than in memory and float4 is not.
 */
#pragma once
#include <cmath>
#include <type_traits>
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"

namespace animcore
{
// Declarations are enough, since the types are only compared by name below.
class BlobBlockWrite;
class BlobSizeTransfer;

// The blob kinds copy these values as their 16-byte memory image; the stream kinds visit the fields.
template <class TransferFunction> struct IsBlobTransfer
    : std::integral_constant<bool, std::is_same<TransferFunction, BlobBlockWrite>::value ||
                                       std::is_same<TransferFunction, BlobSizeTransfer>::value>
{
};

// x, y, z in a 16-byte slot; the fourth float carries no meaning but travels with blob copies.
struct alignas(16) float3
{
    float x, y, z, pad;

    // Clearing pad as well gives blob copies defined bytes. The operators below build their
    // results through these constructors, so a result has pad 0 whatever its operands held.
    float3() : x(0.0f), y(0.0f), z(0.0f), pad(0.0f) {}
    float3(float ax, float ay, float az) : x(ax), y(ay), z(az), pad(0.0f) {}

    static const char* GetTypeString() { return "float3"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The branch not taken is discarded for each transfer type, so a blob transfer needs no
        // per-field support and a stream transfer no TransferBasicData. The size and write passes
        // take the same branch and so agree on 16 bytes.
        if constexpr (IsBlobTransfer<TransferFunction>::value)
            transfer.TransferBasicData(*this);
        else
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
            transfer.Transfer(z, "z");
        }
    }
};
static_assert(sizeof(float3) == 16 && alignof(float3) == 16, "float3 is a 16-byte slot");

struct alignas(16) float4
{
    float x, y, z, w;

    // All zeros, including w, so a default float4 is not an identity rotation.
    float4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    float4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        if constexpr (IsBlobTransfer<TransferFunction>::value)
            transfer.TransferBasicData(*this);
        else
        {
            transfer.Transfer(x, "x");
            transfer.Transfer(y, "y");
            transfer.Transfer(z, "z");
            transfer.Transfer(w, "w");
        }
    }
};
// Blob copies rely on this size; a change would shift everything stored after such a value.
static_assert(sizeof(float4) == 16 && alignof(float4) == 16, "float4 is a 16-byte slot");

inline float3 operator+(const float3& a, const float3& b) { return float3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline float3 operator-(const float3& a, const float3& b) { return float3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline float3 operator*(const float3& a, float s) { return float3(a.x * s, a.y * s, a.z * s); }
// Multiplies component by component, as for a scale; use dot for the scalar product.
inline float3 operator*(const float3& a, const float3& b) { return float3(a.x * b.x, a.y * b.y, a.z * b.z); }
inline float dot(const float3& a, const float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of operands matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping them flips
// the sign.
inline float3 cross(const float3& a, const float3& b)
{
    return float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float4 operator+(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
inline float4 operator-(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
inline float4 operator*(const float4& a, float s) { return float4(a.x * s, a.y * s, a.z * s, a.w * s); }
inline float dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
} // namespace animcore

// Stream sizes: float3 takes 12 bytes in the stream but 16 in memory, so it is no memory image.
template <> struct MinimumStreamSize<animcore::float3>
{
    // Three floats of 4 bytes; pad is not streamed.
    static constexpr uint64_t value = 12;
};
// The four floats fill all 16 bytes in the order they are streamed, with no padding between them.
template <> struct IsStreamMemoryImage<animcore::float4> : std::true_type
{
};
