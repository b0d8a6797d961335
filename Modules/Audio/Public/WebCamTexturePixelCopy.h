#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Graphics/Format/TextureFormat.h"

// What a webcam texture answers for a pixel copy: whether the camera runs and its current image.
struct WebCamTexturePixels
{
    bool running;
    int width;
    int height;
    TextureFormat format;
    const uint8_t* imageData;
};

// Copies the current camera image into a tightly packed buffer of another pixel format. False, with an
// error, when the camera is not running or the buffer is too small for the whole image.
bool CopyWebCamTexturePixels(const WebCamTexturePixels& texture, TextureFormat destinationFormat, uint8_t* destination,
                             size_t destinationSize);
