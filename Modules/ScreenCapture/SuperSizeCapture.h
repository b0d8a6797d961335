#pragma once
#include <cstdint>

class ImageBuffer;
class ImageReference;

// The screen's pixels as RGBA32, rows bottom first. With a super-size of 2 or more the frame is
// rendered superSize² times with sub-pixel projection offsets and the results interleaved into an
// image superSize times the screen in each direction; cameras, texture biases and anisotropy limits
// are as before afterwards. Null when the frame cannot be read back or the image cannot be allocated.
ImageBuffer* CaptureScreenshotImage(int32_t superSize);

// Pixel (x, y) of the tile goes to (x × superSize + column, y × superSize + row) of the result.
void InterleaveSuperSizeTile(const ImageReference& tile, ImageReference& result, int32_t superSize, int32_t column,
                             int32_t row);
