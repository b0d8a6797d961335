/*
 * Fills the three luminance tables, which hold zeros until InitLuminanceTables has run.
 */
#include "Runtime/Graphics/Image/ImagePixelCodecs.h"

namespace ImagePixelCodecs
{
uint8_t g_LuminanceRed[256];
uint8_t g_LuminanceGreen[256];
uint8_t g_LuminanceBlue[256];

void InitLuminanceTables()
{
    for (int i = 0; i < 256; ++i)
    {
        // Truncating each part keeps their sum within a byte: 76 + 149 + 29 = 254 for white.
        g_LuminanceRed[i] = static_cast<uint8_t>(static_cast<float>(i) * 0.299f);
        g_LuminanceGreen[i] = static_cast<uint8_t>(static_cast<float>(i) * 0.587f);
        g_LuminanceBlue[i] = static_cast<uint8_t>(static_cast<float>(i) * 0.114f);
    }
}
} // namespace ImagePixelCodecs
