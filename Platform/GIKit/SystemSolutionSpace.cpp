/*
 * Holds one solved colour per system and spreads it over the output textures. SetSolvedTexel
 * stores the colour and raises the waiting flag; PublishOutputs encodes it for each present
 * updater, fills the texture and lowers the flag. The flag is what hands the texel from the
 * solving thread to the publishing one.
 */
#include "Platform/GIKit/SystemSolutionSpace.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/GIKit/UpdateManager.h"

namespace Enlighten
{
namespace
{
uint32_t PackRGB9E5(const float rgb[3])
{
    const float kMax = 65408.0f; // (511 / 512) x 2^16
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::min(std::max(rgb[i], 0.0f), kMax);
    const float largest = std::max(c[0], std::max(c[1], c[2]));
    // The biased shared exponent, not below 0. For a largest channel of 1.0 it is 16 and scale is
    // 1/256, giving mantissa 256; black gives exponent 0 and mantissas 0.
    int exponent = std::max(-16, int(std::floor(std::log2(std::max(largest, 1e-30f))))) + 1 + 15;
    float scale = std::ldexp(1.0f, exponent - 15 - 9);
    // Rounding can reach 512, which nine bits cannot hold: 1.999 x 256 rounds to 512, so the next
    // exponent stores 256 instead.
    if (int(std::floor(largest / scale + 0.5f)) == 512)
    {
        ++exponent;
        scale *= 2.0f;
    }
    uint32_t packed = uint32_t(exponent) << 27;
    for (int i = 0; i < 3; ++i)
        packed |= uint32_t(std::floor(c[i] / scale + 0.5f)) << (9 * i);
    return packed;
}

// RGBM over a range of 5: the multiplier in alpha, rounded up so the colour fits.
uint32_t PackRGBM(const float rgb[3])
{
    const float largest = std::max(rgb[0], std::max(rgb[1], rgb[2]));
    // The lower clamp makes m at least 1/255, so the division below has no zero divisor. A largest
    // channel of 2.5 gives 127.5, rounded up to 128, and is stored as 254.
    const float m = std::ceil(std::min(std::max(largest / 5.0f, 1e-6f), 1.0f) * 255.0f) / 255.0f;
    uint8_t bytes[4];
    for (int i = 0; i < 3; ++i)
        bytes[i] = uint8_t(std::floor(std::min(std::max(rgb[i] / (m * 5.0f), 0.0f), 1.0f) * 255.0f + 0.5f));
    bytes[3] = uint8_t(m * 255.0f + 0.5f);
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

// The texel in the updater's format; returns its size in bytes.
size_t EncodeTexel(IGpuTextureUpdater& updater, const float rgba[4], uint8_t out[16])
{
    if (updater.IsFormat(kGpuTextureFormatRGB9E5) || updater.IsFormat(kGpuTextureFormatRGBM))
    {
        const uint32_t packed = updater.IsFormat(kGpuTextureFormatRGB9E5) ? PackRGB9E5(rgba) : PackRGBM(rgba);
        std::memcpy(out, &packed, 4);
        return 4;
    }
    std::memcpy(out, rgba, 16);
    return 16;
}
} // namespace

SystemSolutionSpace::SystemSolutionSpace(const RadSystemCore* core, IGpuTextureUpdater* const outputs[2],
                                         int32_t irradianceFormat)
    : m_Core(core), m_Outputs{outputs[0], outputs[1]}, m_IrradianceFormat(irradianceFormat)
{
}

void SystemSolutionSpace::SetSolvedTexel(const float texel[4])
{
    std::memcpy(m_Texel, texel, sizeof(m_Texel));
    m_Solved = true;
    // Stored last with release order, so a thread that sees the flag through HasOutputWaiting also
    // sees the texel.
    m_OutputWaiting.store(true, std::memory_order_release);
}

void SystemSolutionSpace::PublishOutputs()
{
    for (IGpuTextureUpdater* updater : m_Outputs)
    {
        if (updater == nullptr)
            continue;
        uint8_t* rows = static_cast<uint8_t*>(updater->GetTextureData(0));
        if (rows == nullptr)
            continue;
        uint8_t texel[16];
        const size_t texelSize = EncodeTexel(*updater, m_Texel, texel);
        // Rows are stepped by the updater's pitch, which may be wider than width x texelSize.
        const size_t rowPitch = size_t(updater->GetRowPitch());
        const int32_t width = updater->GetWidth();
        const int32_t height = updater->GetHeight();
        updater->BeginUpdate();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(rows + size_t(y) * rowPitch + size_t(x) * texelSize, texel, texelSize);
        updater->EndUpdate();
    }
    m_OutputWaiting.store(false, std::memory_order_release);
}

bool SystemSolutionSpace::IsOutputValid(int32_t index) const
{
    // m_Solved stays set after publishing, so an output remains valid between solves.
    return m_Solved && (index == 0 || m_Outputs[1] != nullptr);
}
} // namespace Enlighten
