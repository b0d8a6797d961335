#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"

// A block of texture pixels as the upload jobs see it: imageCount images of imageSize bytes, each a
// mip chain of mipCount levels.
struct TextureImageDesc
{
    const uint8_t* data = nullptr;
    uint64_t imageSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t imageCount = 0;
    TextureFormat format = kTexFormatNone;
    int32_t mipCount = 0;
};

// Preparation kinds of an asynchronous texture upload, run between the read and the upload.
enum AsyncTextureJobKind : uint8_t
{
    kAsyncTextureJobNone = 0,
    kAsyncTextureJobImageSets = 1,
    kAsyncTextureJobDecrunch = 2,
    kAsyncTextureJobCubeMipReduction = 3,
};

bool IsCrunchTextureFormat(TextureFormat format);

// Writes one level of one image (the one nearest the destination's size with pickLevel) into the
// destination with the blit mode, decoding Crunch data and compressed blocks first. In copy mode a
// source smaller than the destination has its last column and row repeated to the edges. False when
// there is nothing to read or the data cannot be decoded (the destination is then untouched).
bool ExtractTextureImage(const TextureImageDesc& source, const ImageReference& destination, ImageBlitMode mode,
                         bool pickLevel, int32_t imageIndex);

// Decodes the Crunch data of every image at once, each its chain from level 0: `temporary` (which may be
// the source) then describes the result, whose memory the caller frees under kMemTempAlloc. Null, after
// the decoder's error and "Decrunching failed.", when the data does not decode.
void* DecrunchTextureDataToTemp(TextureImageDesc& temporary, const TextureImageDesc& source);

// Fills mip `mip` of image `image` of a destination set from the source: block rows copied and the
// rest zeroed when copyBlocks is set for a block-compressed set, else extracted (bilinear or copy).
void ConvertTextureMip(const TextureImageDesc& source, const TextureImageDesc& destination, int32_t image, int32_t mip,
                       bool copyBlocks, bool bilinear);

// The jobs; each leaves the request describing exactly what the upload will send.
void PrepareTextureImageSets(AsyncTextureUploadRequest& request);
// Decodes Crunch data from the first kept level on; a cube map's faces are then reduced like any other.
void DoDeCruncherJob(AsyncTextureUploadRequest& request);
// Packs the kept levels of the six faces after the read data (the room the read size reserved).
void ReduceCubemapMips(AsyncTextureUploadRequest& request);
