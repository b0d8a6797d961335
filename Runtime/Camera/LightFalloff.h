#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class SharedLightState;

constexpr int32_t kAttenuationTextureWidth = 1024;
constexpr int32_t kGIFalloffTableSize = 16;

// t is the squared distance over the squared range: 1 / (1 + 25 t), faded linearly to 0 from
// t = 0.64 to t = 1.
float ComputeLightAttenuation(float t);
// The plain falloff 1 / (1 + 25 d² / r²) per component, without the fade; ranks lights per object.
void ComputeLightAttenuation4(const float sqrDistances[4], const float sqrRanges[4], float out[4]);
// 0 for auto, +1000 for important, -1000 for not important.
float GetLightImportanceBias(int32_t renderMode);
bool IsLightEffective(const SharedLightState& light);

// The 16 values handed to the GI kit.
void BuildGIFalloffTable(float out[kGIFalloffTableSize]);

// Texel bytes of the 1024x1 "VuruzAttenuation" texture in the given format (1 or 63: one byte per
// texel; 9: uint16; 15: half; 17: four halves). Another format logs a warning, builds format 1 and
// returns 1; else returns the format built.
int32_t BuildAttenuationTexels(int32_t format, dynamic_array<uint8_t>& out);
// The format to build: the capabilities' own choice when not 0, else 9 with 16-bit unorm sampling,
// else 63.
int32_t ChooseAttenuationFormat(int32_t capsFormat, bool canSampleR16);
