#pragma once
#include <cstdint>

struct GIChartMap;

// What the meta pass does to its read-back before the kit sees it: uncovered texels filled from
// covered neighbours (never across charts when a chart map of the image's size is given), then
// 2 x 2 averaging to the output size. Width and height must be even for every downsample step.
//
// Albedo texels are four bytes R, G, B, A; emission texels four half floats R, G, B, A. The output
// holds (width >> downsampleCount) x (height >> downsampleCount) texels.
bool PostProcessAlbedo(const uint8_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                       int32_t dilationPasses, uint8_t* output, const GIChartMap* chartMap);
bool PostProcessEmission(const uint16_t* image, int32_t width, int32_t height, int32_t downsampleCount,
                         int32_t dilationPasses, uint16_t* output, const GIChartMap* chartMap);

// One pass from source into destination. A texel without a covered neighbour keeps what the
// destination held, or becomes zero when heldZero says the destination is a fresh buffer.
void DilateAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                  const int32_t* charts, bool heldZero);
void DilateEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                    const int32_t* charts, bool heldZero);
// One fresh dilation pass and a downsample at once: the half-size image into destination, which must
// not be source. False when its row buffer cannot be had.
bool DilateAndDownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                               const int32_t* charts);
// The same walk for emission.
bool DilateAndDownsampleEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height,
                                 const int32_t* charts);
// Writes the half-size image packed from the start of destination, which may be source.
void DownsampleAlbedo(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height);
void DownsampleEmission(const uint16_t* source, uint16_t* destination, int32_t width, int32_t height);
