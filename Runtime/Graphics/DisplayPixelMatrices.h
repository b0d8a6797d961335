#pragma once
#include <cstdint>

// The viewport over the whole of the display and pixel matrices over it (identity view), for drawing
// straight to a display in its pixels.
void SetupDisplayPixelMatrices(int32_t display);
