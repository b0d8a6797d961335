#pragma once
#include <cstdint>
#include "Runtime/Math/ColorRGBAf.h"

// The shared-exponent HDR texel (EXT_texture_shared_exponent): 9-bit mantissas of red, green and blue
// at bits 0, 9 and 18, a 5-bit exponent with bias 15 at bit 27; a channel is mantissa x 2^(E - 24).
// Channels clamp to [0, 65408]; negative values and NaN become 0. The alpha of the colour is not read.
void EncodeRGB9E5(const ColorRGBAf& colour, uint32_t& out);
// Alpha comes back as 1.
void DecodeRGB9E5(uint32_t word, ColorRGBAf& out);
