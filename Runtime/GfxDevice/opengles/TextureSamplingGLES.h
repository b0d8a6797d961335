#pragma once
#include <cstdint>

// The engine's texture sampling parameters as the GL texture code takes them.
struct GLESSamplingParams
{
    int filter = 0; // 0 point, 1 bilinear, 2 trilinear
    int anisotropy = 0;
    int wrapU = 0, wrapV = 0, wrapW = 0; // 0 repeat, 1 clamp, 2 mirror, 3 mirror once
    float mipBias = 0.0f;
    bool hasMipmaps = false;
    int compareMode = -1; // 0 compare (less or equal), 1 none, other values leave it alone
};
