#pragma once
#include <cstdint>

// The render-texture format of a camera's high-dynamic-range intermediate target: 2 (half float),
// 22 (the tier's packed HDR mode), 8 (10:10:10:2) or 7 (the default LDR format).
int32_t ChooseCameraHDRFormat(bool hdrRequested, bool restrictOnRenderer8, bool skip1010102);
