#pragma once
// The base images of LoadImageFuzzer, shared by the fuzzer and its seed writer: a 16x8 RGBA PNG or
// RGB JPEG of a pattern, written by the engine's own encoders.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Graphics/Image/ImageEncoding.h"

inline std::vector<uint8_t> LoadImageFuzzBase(bool jpeg)
{
    const int width = 16, height = 8, channels = jpeg ? 3 : 4;
    std::vector<uint8_t> pixels(width * height * channels);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 13);
    dynamic_array<uint8_t> out(kMemTempAlloc);
    if (jpeg)
        WriteJPGToMemory(pixels.data(), width, height, width * channels, 75, out);
    else
        WritePNGToMemory(pixels.data(), width, height, width * channels, channels, out);
    return std::vector<uint8_t>(out.begin(), out.end());
}
