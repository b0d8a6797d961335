/*
 * Boils a material's textures down to one mean value per buffer and adds a dynamic emissive colour
 * held in the workspace. The workspace must start zeroed; InitialiseMaterialEmissiveAsDynamic
 * marks it, and only then does SetMaterialEmissiveColour store a colour.
 * InitialiseEmissiveBufferFromTexture reads that colour while it builds the buffer, so the colour
 * has to be set first. The two mean getters decode what the initialisers wrote.
 */
#include "Platform/GIKit/KitMaterialFunctions.h"
#include <cmath>
#include <cstring>
#include "Platform/GIKit/KitRecords.h"

namespace Enlighten
{
namespace
{
// The workspace's first 16 bytes: the dynamic emissive colour (RGB) and 1 in the fourth float
// once a material was made dynamic.
struct DynamicEmission
{
    float rgb[3];
    // Zero means not dynamic, which is what CreateDynamicMaterialWorkspace leaves by clearing the
    // memory.
    float isDynamic;
};

bool Usable(const void* workspace, const ClusterAlbedoWorkspaceMaterialData* material)
{
    return workspace != nullptr && material != nullptr;
}

// Rows may be padded but not short: three texels of 4 bytes need 12, so a rowBytes of 16 passes
// and 8 fails.
bool UsableTexture(const InputTextureDescription& texture, int32_t bytesPerTexel)
{
    return texture.texels != nullptr && texture.width > 0 && texture.height > 0 &&
           texture.rowBytes >= texture.width * bytesPerTexel;
}

// Normal numbers regain their hidden 1024 and are scaled by 2^(exponent - 25): 0x3C00 has exponent
// 15 and mantissa 0, giving 1024 x 2^-10 = 1. Exponent 0 has no hidden bit and counts steps of
// 2^-24.
float HalfBitsToFloat(uint16_t half)
{
    const int32_t exponent = (half >> 10) & 0x1F;
    const float mantissa = float(half & 0x3FF);
    float value;
    if (exponent == 0)
        value = std::ldexp(mantissa, -24);
    else if (exponent == 31)
        value = mantissa != 0.0f ? NAN : INFINITY;
    else
        value = std::ldexp(mantissa + 1024.0f, exponent - 25);
    return (half & 0x8000) != 0 ? -value : value;
}

// Round to nearest; values past the half range become infinity, below it zero.
uint16_t FloatToHalfBits(float value)
{
    const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
    value = std::fabs(value);
    // Tested before the range checks, since a NaN fails both comparisons and would go on to
    // lround.
    if (std::isnan(value))
        return 0x7E00;
    // 65520 lies halfway between 65504, the largest finite half, and 65536, so rounding from here
    // up leaves the range.
    if (value >= 65520.0f)
        return uint16_t(sign | 0x7C00);
    // Subnormal results are a count of 2^-24 steps, and anything under 2^-25 rounds to zero. A
    // count that rounds up to 1024 gives 0x0400, which is already the smallest normal half, so it
    // needs no carry.
    if (value < std::ldexp(1.0f, -14))
        return uint16_t(sign | uint16_t(std::lround(std::ldexp(value, 24))));
    int32_t exponent;
    const float fraction = std::frexp(value, &exponent); // value = fraction x 2^exponent, fraction in [0.5, 1)
    // Scaling by 2048 gives 1024 to 2048, and the hidden 1024 is taken off. For 1.0, frexp returns
    // 0.5 and exponent 1, so the mantissa is 0 and the exponent field 1 + 14 = 15, or 0x3C00.
    int32_t mantissa = int32_t(std::lround(std::ldexp(fraction, 11))) - 1024;
    // Rounding reached the next power of two: 0.99999 scales to 2048, so the mantissa wraps to 0
    // and the exponent goes up by one, giving 1.0.
    if (mantissa == 1024)
    {
        mantissa = 0;
        ++exponent;
    }
    return uint16_t(sign | uint16_t((exponent + 14) << 10) | uint16_t(mantissa));
}

DynamicEmission& DynamicOf(void* workspace)
{
    return *static_cast<DynamicEmission*>(workspace);
}
} // namespace

bool InitialiseAlbedoBufferFromTexture(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                                       const InputTextureDescription& texture, int32_t samplesPerTexel,
                                       void* albedoBuffer)
{
    if (!Usable(materialWorkspace, material) || albedoBuffer == nullptr || samplesPerTexel < 1 ||
        !UsableTexture(texture, 4))
        return false;
    double sum[4] = {0, 0, 0, 0};
    for (int32_t y = 0; y < texture.height; ++y)
    {
        const uint8_t* row = static_cast<const uint8_t*>(texture.texels) + size_t(y) * size_t(texture.rowBytes);
        // x counts bytes, not texels, so its low two bits select the channel: byte 6 is channel 2
        // of texel 1.
        for (int32_t x = 0; x < texture.width * 4; ++x)
            sum[x & 3] += row[x];
    }
    const double texels = double(texture.width) * texture.height;
    uint8_t* mean = static_cast<uint8_t*>(albedoBuffer);
    for (int c = 0; c < 4; ++c)
        mean[c] = uint8_t(std::lround(sum[c] / texels));
    return true;
}

bool InitialiseEmissiveBufferFromTexture(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                                         const InputTextureDescription& texture, int32_t samplesPerTexel,
                                         void* emissiveBuffer)
{
    if (!Usable(materialWorkspace, material) || emissiveBuffer == nullptr || samplesPerTexel < 1 ||
        !UsableTexture(texture, 8))
        return false;
    double sum[3] = {0, 0, 0};
    for (int32_t y = 0; y < texture.height; ++y)
    {
        const uint8_t* row = static_cast<const uint8_t*>(texture.texels) + size_t(y) * size_t(texture.rowBytes);
        for (int32_t x = 0; x < texture.width; ++x)
        {
            uint16_t halves[4];
            // Copied out because neither the texel pointer nor rowBytes is checked for 2-byte
            // alignment.
            std::memcpy(halves, row + size_t(x) * 8, 8);
            for (int c = 0; c < 3; ++c)
                sum[c] += HalfBitsToFloat(halves[c]);
        }
    }
    const double texels = double(texture.width) * texture.height;
    const DynamicEmission& dynamic = DynamicOf(materialWorkspace);
    uint16_t mean[4];
    // The dynamic colour is added after averaging, so it does not depend on the texture's size: a
    // mean of 0.25 with a dynamic 0.5 stores 0.75. A sum of 65520 or more is stored as infinity.
    for (int c = 0; c < 3; ++c)
        mean[c] = FloatToHalfBits(float(sum[c] / texels) + (dynamic.isDynamic != 0.0f ? dynamic.rgb[c] : 0.0f));
    mean[3] = FloatToHalfBits(1.0f);
    std::memcpy(emissiveBuffer, mean, sizeof(mean));
    return true;
}

bool UpdateAlbedoBuffer(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                        void* albedoBuffer)
{
    return Usable(materialWorkspace, material) && albedoBuffer != nullptr;
}

bool UpdateEmissiveBuffer(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                          void* emissiveBuffer)
{
    return Usable(materialWorkspace, material) && emissiveBuffer != nullptr;
}

int64_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* material)
{
    if (material == nullptr || material->blocks[1].m_Length < 0)
        return -1;
    // Widened first, so a length near the 32-bit limit does not overflow when 16 is added.
    return 16 + int64_t(material->blocks[1].m_Length);
}

bool InitialiseMaterialEmissiveAsDynamic(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                                         const uint8_t guid[16], const uint8_t mask[16],
                                         const uint8_t instanceMask[16], void* lookupMemory)
{
    if (!Usable(materialWorkspace, material) || guid == nullptr || mask == nullptr || instanceMask == nullptr ||
        lookupMemory == nullptr)
        return false;
    DynamicEmission& dynamic = DynamicOf(materialWorkspace);
    // Only the first call resets the colour to black; repeating it keeps a colour that was set in
    // between.
    if (dynamic.isDynamic == 0.0f)
        dynamic = DynamicEmission{{0.0f, 0.0f, 0.0f}, 1.0f};
    return true;
}

bool SetMaterialEmissiveColour(void* materialWorkspace, const ClusterAlbedoWorkspaceMaterialData* material,
                               const uint8_t guid[16], const uint8_t mask[16], const uint8_t instanceMask[16],
                               const float linearColour[4], void* lookupMemory)
{
    if (!Usable(materialWorkspace, material) || guid == nullptr || mask == nullptr || instanceMask == nullptr ||
        linearColour == nullptr || lookupMemory == nullptr)
        return false;
    DynamicEmission& dynamic = DynamicOf(materialWorkspace);
    // A colour is refused until InitialiseMaterialEmissiveAsDynamic has marked the workspace.
    if (dynamic.isDynamic == 0.0f)
        return false;
    // Copies three of the four floats; the fourth would land on isDynamic, and an alpha of 0 would
    // unmark the material.
    std::memcpy(dynamic.rgb, linearColour, sizeof(dynamic.rgb));
    return true;
}

bool GetAlbedoBufferMean(const void* albedoBuffer, float rgb[3])
{
    if (albedoBuffer == nullptr)
        return false;
    const uint8_t* mean = static_cast<const uint8_t*>(albedoBuffer);
    // Undoes the byte encoding: a stored 128 comes back as about 0.502, not exactly 0.5.
    for (int c = 0; c < 3; ++c)
        rgb[c] = mean[c] / 255.0f;
    return true;
}

bool GetEmissiveBufferMean(const void* emissiveBuffer, float rgb[3])
{
    if (emissiveBuffer == nullptr)
        return false;
    uint16_t mean[4];
    std::memcpy(mean, emissiveBuffer, sizeof(mean));
    for (int c = 0; c < 3; ++c)
        rgb[c] = HalfBitsToFloat(mean[c]);
    return true;
}
} // namespace Enlighten
