#pragma once
// The formats a BlockDecoderFuzzer input picks by its first two bytes, shared by the fuzzer and its
// seed writer. Input: source index, destination index, width - 1, height - 1 (each below 48), bit 0
// of the fifth byte enlarging the destination to whole 12-texel blocks, then the level's blocks.
#include <cstddef>
#include "Runtime/Graphics/Format/TextureFormat.h"

inline constexpr TextureFormat kBlockFuzzSources[] = {
    kTexFormatETC_RGB4,      kTexFormatETC2_RGB,      kTexFormatETC2_RGBA1,     kTexFormatETC2_RGBA8,
    kTexFormatEAC_R,         kTexFormatEAC_RG,        kTexFormatPVRTC_RGB2,     kTexFormatPVRTC_RGBA2,
    kTexFormatPVRTC_RGB4,    kTexFormatPVRTC_RGBA4,   kTexFormatASTC_RGB_4x4,   kTexFormatASTC_RGB_5x5,
    kTexFormatASTC_RGBA_6x6, kTexFormatASTC_RGBA_8x8, kTexFormatASTC_RGB_10x10, kTexFormatASTC_RGBA_12x12,
    kTexFormatDXT5,          kTexFormatEAC_R_SIGNED,  kTexFormatDXT1,           kTexFormatDXT3,
    kTexFormatBC4,           kTexFormatBC5,           kTexFormatBC6H,           kTexFormatBC7};
inline constexpr TextureFormat kBlockFuzzDestinations[] = {kTexFormatRGBA32, kTexFormatRGB565, kTexFormatRGBA4444,
                                                           kTexFormatR8,     kTexFormatRG16,   kTexFormatARGB32,
                                                           kTexFormatRGBAHalf, kTexFormatRGBAFloat};
constexpr size_t kBlockFuzzSourceCount = sizeof(kBlockFuzzSources) / sizeof(kBlockFuzzSources[0]);
constexpr size_t kBlockFuzzDestinationCount = sizeof(kBlockFuzzDestinations) / sizeof(kBlockFuzzDestinations[0]);
