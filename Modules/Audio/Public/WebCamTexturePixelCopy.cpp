/*
 * Wraps the camera image and the caller's buffer in two image views of equal size and leaves the
 * format conversion to the blit.
 */
#include "Modules/Audio/Public/WebCamTexturePixelCopy.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Logging/LogAssert.h"

bool CopyWebCamTexturePixels(const WebCamTexturePixels& texture, TextureFormat destinationFormat, uint8_t* destination,
                             size_t destinationSize)
{
    if (!texture.running)
    {
        ErrorString("Cannot get pixels when webcam is not running");
        return false;
    }
    const int width = texture.width;
    const int height = texture.height;
    const int sourceRowBytes = width * GetBytesPerPixel(texture.format);
    const int destinationRowBytes = width * GetBytesPerPixel(destinationFormat);
    // Negative sizes count as zero, and the product is formed in 64 bits so it cannot wrap. An
    // image of 1920 by 1080 at 4 bytes per pixel needs 8294400 bytes; a buffer of exactly that
    // size passes.
    if (uint64_t(height > 0 ? height : 0) * uint64_t(destinationRowBytes > 0 ? destinationRowBytes : 0) > destinationSize)
    {
        ErrorString("Buffer is too small to get image data");
        return false;
    }
    // The view only reads the camera image.
    const ImageReference source(width, height, sourceRowBytes, texture.format, const_cast<uint8_t*>(texture.imageData));
    ImageReference target(width, height, destinationRowBytes, destinationFormat, destination);
    target.BlitImage(source, kImageBlitCopy);
    return true;
}
