#pragma once
#include <cstdint>
#include "Runtime/Graphics/Image/ImageReference.h"

// Each pixel of the row becomes value | (old & keepMask).
void FillMasked8(uint8_t* row, int count, uint32_t value, uint32_t keepMask);
void FillMasked16(uint8_t* row, int count, uint32_t value, uint32_t keepMask);
void FillMasked24(uint8_t* row, int count, uint32_t value, uint32_t keepMask);
void FillMasked32(uint8_t* row, int count, uint32_t value, uint32_t keepMask);

// The pixel value of a colour in the format's fields: each channel's top bits land on its mask's top bits.
uint32_t MakeClearPixelValue(TextureFormat format, ColorRGBA32 color);
void ClearImage(const ImageReference& image, ColorRGBA32 color, uint32_t channelMask);
void FlipImageVertically(const ImageReference& image);
