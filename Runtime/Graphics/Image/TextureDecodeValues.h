#pragma once
#include "Runtime/Math/Vector4.h"

// The four shader decode values of a texture usage mode (0-9): RGBM (2, 5, 9), double-LDR (1, 7), plain
// normal map (4), none otherwise; linearColorSpace picks the values for linear rendering.
Vector4f GetTextureDecodeValues(int usageMode, bool linearColorSpace);
// The same scaled by an intensity, given in gamma space and converted first when asked.
Vector4f GetTextureDecodeValuesWithIntensity(int usageMode, bool linearColorSpace, bool convertIntensityToLinear,
                                             float intensity);
