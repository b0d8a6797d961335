/*
 * Loads texture data asynchronously and hands it to the graphics device. BeginAsyncTextureUpload
 * takes a pooled request, lets the texture fill it, works out how large the read buffer must be
 * and queues it with two callbacks. OnAsyncTextureRead points the request at the bytes read and
 * may start a job that converts them; UploadAsyncTexture then creates the device texture and
 * applies its sampler settings. One request record carries the state through these steps, so it
 * must stay alive until the read fails or the upload ends, where it goes back to the pool.
 */
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequestPool.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageMipMaps.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture/TextureUploadJobs.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
uint32_t SetBytes(const AsyncTextureUploadRequest::ImageSet& set)
{
    // A negative image count is raised to 0 before the cast, since as unsigned it would become a
    // huge multiplier. The padding is added once per set, not per image: 2 images of 300 bytes
    // with 16 bytes of padding make 616.
    return set.imageSize * static_cast<uint32_t>(std::max(set.imageCount, 0)) +
           static_cast<uint32_t>(GetTextureDataPadding(static_cast<TextureFormat>(set.format)));
}

uint32_t DataPadding(const AsyncTextureUploadRequest& request)
{
    return static_cast<uint32_t>(GetTextureDataPadding(static_cast<TextureFormat>(request.format)));
}

// Puts a recycled record back to its defaults. preparedData is just set to null, not freed, so the
// record must already have been through ReleaseRequest.
void ResetRequest(AsyncTextureUploadRequest& request)
{
    request.textureIDs[0] = request.textureIDs[1] = 0;
    for (uint32_t& word : request.readDescription)
        word = 0;
    request.path.clear();
    request.textureName.clear();
    request.conversionStage = kAsyncTextureJobNone;
    request.dataSize = request.faceDataSize = request.sliceDataSize = 0;
    request.imageCount = 1;
    request.width = request.height = request.depth = request.dataWidth = request.dataHeight = 0;
    request.mipBias = 0.0f;
    request.format = 0;
    request.colorSpace = 0;
    request.settingsFlags = 0;
    request.uploadFlags = 0;
    request.data = request.preparedData = nullptr;
    request.imageSets[0] = request.imageSets[1] = AsyncTextureUploadRequest::ImageSet();
    request.notifyTexture = nullptr;
}

// Ends the request's life: the caller must not touch the pointer afterwards, nor any string or
// data reached through it. preparedData is freed under the kMemTempJobAlloc label, so whoever
// fills it must allocate it under the same label.
void ReleaseRequest(AsyncTextureUploadRequest* request)
{
    if (request->preparedData != nullptr)
        VZ_FREE(kMemTempJobAlloc, request->preparedData);
    request->preparedData = nullptr;
    request->notifyTexture = nullptr;
    if (AsyncTextureLoadRequestPool* pool = GetAsyncTextureLoadRequestPool())
        pool->Release(request);
}

// Adapts the job system's untyped callback to the request and runs the step named by
// conversionStage. That field must be set before the job starts; a value not listed here does
// nothing.
void RunRequestJob(void* userData)
{
    AsyncTextureUploadRequest& request = *static_cast<AsyncTextureUploadRequest*>(userData);
    switch (request.conversionStage)
    {
    case kAsyncTextureJobImageSets:
        PrepareTextureImageSets(request);
        break;
    case kAsyncTextureJobDecrunch:
        DoDeCruncherJob(request);
        break;
    case kAsyncTextureJobCubeMipReduction:
        ReduceCubemapMips(request);
        break;
    default:
        break;
    }
}

// The order of the tests decides which job runs when several apply. Two image sets come first, so
// a Crunch request with that flag goes to the image set job and not to the plain decoder.
uint8_t ChooseJob(const AsyncTextureUploadRequest& request)
{
    const bool cube = GetAsyncRequestDimension(request) == kTexDimCube;
    const bool crunched = IsCrunchTextureFormat(static_cast<TextureFormat>(request.format));
    if ((request.uploadFlags & kAsyncTextureTwoImageSets) != 0)
        return kAsyncTextureJobImageSets;
    // Crunch bytes have no face chains to cut: a Crunch cube map is decoded first (the decoder job then
    // reduces the decoded faces).
    if (crunched)
        return kAsyncTextureJobDecrunch;
    if (cube && request.readDescription[kAsyncTextureReadMipReduction] != 0)
        return kAsyncTextureJobCubeMipReduction;
    return kAsyncTextureJobNone;
}

// Unpacks the sampler part of settingsFlags. The shifts and masks must mirror
// PackAsyncTextureSettings; the mip bias is a float and travels in its own field.
GLTextureSettings SettingsOf(const AsyncTextureUploadRequest& request)
{
    GLTextureSettings settings;
    settings.m_Aniso = static_cast<int32_t>((request.settingsFlags >> 8) & 0x3F);
    settings.m_FilterMode = static_cast<int32_t>((request.settingsFlags >> 22) & 0x7);
    settings.m_WrapU = static_cast<int32_t>((request.settingsFlags >> 25) & 0x3);
    settings.m_WrapV = static_cast<int32_t>((request.settingsFlags >> 27) & 0x3);
    settings.m_WrapW = static_cast<int32_t>((request.settingsFlags >> 29) & 0x3);
    settings.m_MipBias = request.mipBias;
    return settings;
}

bool IsPowerOfTwo(int32_t value)
{
    // A power of two has a single bit set, so clearing its lowest bit leaves 0: 64 & 63 is 0,
    // while 96 & 95 is 64. The test for value > 0 is needed because 0 would pass the bit test as
    // well.
    return value > 0 && (value & (value - 1)) == 0;
}

GraphicsFormat DeviceFormat(TextureFormat format, int32_t colorSpace)
{
    GraphicsFormat result = GetGraphicsFormatFromTextureFormat(format, colorSpace != 0);
    // A format with no match for a non-zero colour space falls back to its plain variant, so
    // kFormatNone comes back only when neither exists.
    if (result == kFormatNone && colorSpace != 0)
        result = GetGraphicsFormatFromTextureFormat(format, false);
    return result;
}

bool Upload2D(GfxDevice& device, TextureID id, const uint8_t* data, uint32_t size, int32_t width, int32_t height,
              TextureFormat format, int32_t mipCount, int32_t usageMode, int32_t colorSpace, uint32_t flags)
{
    Texture2DUploadDesc desc;
    desc.texture = id;
    desc.data = data;
    desc.dataSize = size;
    desc.width = width;
    desc.height = height;
    desc.mipCount = mipCount;
    desc.format = format;
    desc.uploadFlags = flags;
    desc.usageMode = usageMode;
    desc.colorSpace = colorSpace;
    desc.device = &device;
    return UploadTexture2DData(desc);
}
} // namespace

// Packs from the low bit up: mip count 8 bits, aniso 6, dimension 4, usage mode 4, filter 3, then
// 2 for each wrap mode. For example, 10 mips, aniso 4 and dimension 2 with the rest 0 give 10 +
// 1024 + 32768 = 33802. Values too large for their field lose their high bits, so 256 mips would
// read back as 0. A change of layout must also be made in SettingsOf, the two getters below and
// the usage mode read in UploadAsyncTexture.
uint32_t PackAsyncTextureSettings(int32_t mipCount, int32_t aniso, int32_t dimension, int32_t usageMode,
                                  int32_t filterMode, int32_t wrapU, int32_t wrapV, int32_t wrapW)
{
    return (static_cast<uint32_t>(mipCount) & 0xFF) | ((static_cast<uint32_t>(aniso) & 0x3F) << 8) |
           ((static_cast<uint32_t>(dimension) & 0xF) << 14) | ((static_cast<uint32_t>(usageMode) & 0xF) << 18) |
           ((static_cast<uint32_t>(filterMode) & 0x7) << 22) | ((static_cast<uint32_t>(wrapU) & 0x3) << 25) |
           ((static_cast<uint32_t>(wrapV) & 0x3) << 27) | ((static_cast<uint32_t>(wrapW) & 0x3) << 29);
}

int32_t GetAsyncRequestDimension(const AsyncTextureUploadRequest& request)
{
    return static_cast<int32_t>((request.settingsFlags >> 14) & 0xF);
}

int32_t GetAsyncRequestMipCount(const AsyncTextureUploadRequest& request)
{
    return static_cast<int32_t>(request.settingsFlags & 0xFF);
}

// Sizes one buffer for the file's bytes and the working space behind them. The layout is the file
// data, its padding, then either the two image sets or the reduced cube faces. OnAsyncTextureRead
// places the image sets by the same sums, so both must change together.
uint32_t ComputeAsyncTextureReadSize(const AsyncTextureUploadRequest& request)
{
    uint64_t size = uint64_t(request.dataSize) + DataPadding(request);
    if ((request.uploadFlags & kAsyncTextureTwoImageSets) != 0)
        size += SetBytes(request.imageSets[0]) + SetBytes(request.imageSets[1]);
    else if (GetAsyncRequestDimension(request) == kTexDimCube &&
             request.readDescription[kAsyncTextureReadMipReduction] != 0 &&
             !IsCrunchTextureFormat(static_cast<TextureFormat>(request.format)))
    {
        // This branch matches the case where ChooseJob picks the cube map reduction.
        // ComputeMipReduction works on local copies, and its results size the shortened chains:
        // with 10 mips and 2 dropped, there is room for 8 mips on each of the six faces.
        const int32_t mipCount = GetAsyncRequestMipCount(request);
        const TextureFormat format = static_cast<TextureFormat>(request.format);
        uint64_t offset = 0;
        int32_t width = request.width;
        int32_t height = request.height;
        int32_t dropped = 0;
        ComputeMipReduction(static_cast<int32_t>(request.readDescription[kAsyncTextureReadMipReduction]), format,
                            mipCount, offset, width, height, dropped, false);
        size += 6ull * static_cast<uint64_t>(CalculateMipChainSize(width, height, format, mipCount - dropped));
    }
    // Rounds up to a multiple of 4, so 1001 becomes 1004. The cap is the largest 32-bit multiple
    // of 4, which keeps an oversized sum from wrapping to a small number in the cast.
    size = (size + 3) & ~uint64_t(3);
    return static_cast<uint32_t>(std::min<uint64_t>(size, 0xFFFFFFFCull));
}

AsyncTextureUploadRequest* AcquireAsyncTextureUploadRequest()
{
    AsyncTextureLoadRequestPool* pool = GetAsyncTextureLoadRequestPool();
    if (pool == nullptr)
        return nullptr;
    // A recycled record still holds its last upload; only its string buffers are worth keeping.
    AsyncTextureUploadRequest* request = pool->Acquire();
    ResetRequest(*request);
    return request;
}

void MarkTextureAsyncReadDone(Texture& texture)
{
    texture.OnAsyncUploadDone();
}

// With no worker threads the function runs here, on the calling thread, and the fence is left as
// it was. A caller that passes a fresh fence then has nothing to wait for.
void RunJobInlineOrSchedule(JobFence& fence, JobFunc function, void* userData)
{
    if (GetJobQueueWorkerCount() < 1)
    {
        function(userData);
        return;
    }
    ScheduleJob(fence, function, userData);
}

// Each early exit returns an empty handle with queued still false. A request that the texture
// declines to fill is released here, because no callback will see it.
AsyncUploadHandle BeginAsyncTextureUpload(Texture& texture, int32_t mipReduction, bool notify, bool& queued)
{
    queued = false;
    AsyncUploadManager* manager = GetAsyncUploadManager();
    if (manager == nullptr)
        return AsyncUploadHandle();
    AsyncTextureUploadRequest* request = AcquireAsyncTextureUploadRequest();
    if (request == nullptr)
        return AsyncUploadHandle();
    // This must come after the acquire, which zeroes readDescription, and before the size is
    // computed, which reads it. Negative reductions become 0, meaning none.
    request->readDescription[kAsyncTextureReadMipReduction] = static_cast<uint32_t>(std::max(mipReduction, 0));
    if (!texture.FillCommonAsyncUploadRequest(*request, mipReduction, notify))
    {
        ReleaseRequest(request);
        return AsyncUploadHandle();
    }
    const uint32_t readSize = ComputeAsyncTextureReadSize(*request);
    request->readDescription[kAsyncTextureReadSize] = readSize;
    AsyncUploadCallbacks callbacks;
    callbacks.readCallback = &OnAsyncTextureRead;
    callbacks.uploadCallback = &UploadAsyncTexture;
    // From here the callbacks own the request: OnAsyncTextureRead releases it when the read fails,
    // UploadAsyncTexture when the upload is done.
    callbacks.userData = request;
    queued = true;
    // The last size is the working space beyond the file's bytes: a dataSize of 1001 with a read
    // size of 1004 asks for 3 extra.
    return manager->QueueUpload(request->path.c_str(), request->readDescription[kAsyncTextureReadFileOffset],
                                request->dataSize, readSize - request->dataSize, callbacks);
}

JobFence OnAsyncTextureRead(bool success, const AsyncUploadCommandData& data)
{
    AsyncTextureUploadRequest* request = static_cast<AsyncTextureUploadRequest*>(data.userData);
    request->readDescription[kAsyncTextureReadSize] = ComputeAsyncTextureReadSize(*request);
    request->data = static_cast<uint8_t*>(data.buffer);
    // The texture is told whether or not the read succeeded. This has to precede ReleaseRequest,
    // which clears notifyTexture.
    if (request->notifyTexture != nullptr)
        MarkTextureAsyncReadDone(*static_cast<Texture*>(request->notifyTexture));
    if ((request->uploadFlags & kAsyncTextureTwoImageSets) != 0 && request->data != nullptr)
    {
        // The sets follow the padded file data. With 1000 bytes of data, 16 of padding and a first
        // set of 616 bytes, set 0 starts at 1016 and set 1 at 1632.
        request->imageSets[0].data = request->data + request->dataSize + DataPadding(*request);
        request->imageSets[1].data = request->imageSets[0].data + SetBytes(request->imageSets[0]);
    }
    JobFence fence;
    if (!success)
    {
        // The message uses the request's strings, so it is written before the release.
        ErrorString(Format("async texture load: failed to load %s from %s\n", request->textureName.c_str(),
                           request->path.c_str())
                        .c_str());
        ReleaseRequest(request);
        return fence;
    }
    // A stage chosen earlier is kept; ChooseJob decides only when none was set.
    if (request->conversionStage == kAsyncTextureJobNone)
        request->conversionStage = ChooseJob(*request);
    // The job works on the same request that UploadAsyncTexture reads, so the returned fence must
    // complete before the upload starts.
    if (request->conversionStage != kAsyncTextureJobNone)
        RunJobInlineOrSchedule(fence, &RunRequestJob, request);
    return fence;
}

// Picks the device call by texture dimension, then names the texture and releases the request. A
// dimension the device lacks support for is skipped without counting as a failure, whereas an
// unknown one is reported.
void UploadAsyncTexture(GfxDevice* devicePointer, const AsyncUploadCommandData& data)
{
    AsyncTextureUploadRequest* request = static_cast<AsyncTextureUploadRequest*>(data.userData);
    GfxDevice& device = devicePointer != nullptr ? *devicePointer : GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GLTextureSettings settings = SettingsOf(*request);
    const TextureFormat format = static_cast<TextureFormat>(request->format);
    settings.InvalidateFilterForTextureFormat(format);
    const TextureID primary(request->textureIDs[0]);
    const TextureID secondary(request->textureIDs[1]);
    const int32_t dimension = GetAsyncRequestDimension(*request);
    const int32_t mipCount = GetAsyncRequestMipCount(*request);
    const int32_t usageMode = static_cast<int32_t>((request->settingsFlags >> 18) & 0xF);
    const int32_t colorSpace = request->uploadFlags & kAsyncTextureColorSpaceMask;
    const uint32_t passThrough =
        (request->uploadFlags & kAsyncTexturePassThrough) != 0 ? uint32_t(kTextureUploadCreationPassThrough) : 0u;
    // Read at upload time, so it sees whatever pointer the read callback or its job left in the
    // request.
    const uint8_t* pixels = request->data;
    const bool hasMips = mipCount > 1;
    bool failed = false;
    switch (dimension)
    {
    case kTexDim2D:
        device.DeleteTexture(primary);
        if ((request->uploadFlags & kAsyncTextureTwoImageSets) != 0)
        {
            // Padded usage takes the second set for the primary texture; other usage modes take
            // the first.
            const AsyncTextureUploadRequest::ImageSet& first =
                usageMode == kTexUsagePadded ? request->imageSets[1] : request->imageSets[0];
            // The |= form still runs the upload on its right when failed is already set, so a
            // failed primary does not stop the secondary.
            failed |=
                !Upload2D(device, primary, first.data, first.imageSize, first.width, first.height,
                          static_cast<TextureFormat>(first.format), first.mipCount, usageMode, colorSpace, passThrough);
            settings.Apply(primary, dimension, first.mipCount > 1, colorSpace, kTexCompareKeepDeviceState,
                           !IsPowerOfTwo(first.width) || !IsPowerOfTwo(first.height));
            // The second texture flag counts only together with the two image sets flag. The
            // secondary takes set 1 whatever the usage mode, and does not receive the pass-through
            // flag.
            if ((request->uploadFlags & kAsyncTextureSecondTexture) != 0)
            {
                const AsyncTextureUploadRequest::ImageSet& second = request->imageSets[1];
                device.DeleteTexture(secondary);
                failed |=
                    !Upload2D(device, secondary, second.data, second.imageSize, second.width, second.height,
                              static_cast<TextureFormat>(second.format), second.mipCount, usageMode, colorSpace, 0);
                settings.Apply(secondary, dimension, second.mipCount > 1, colorSpace, kTexCompareKeepDeviceState,
                               !IsPowerOfTwo(second.width) || !IsPowerOfTwo(second.height));
            }
        }
        else
        {
            failed |= !Upload2D(device, primary, pixels, request->dataSize, request->width, request->height, format,
                                mipCount, usageMode, colorSpace, passThrough);
            // The last argument is true when either side is not a power of two, as for 256 x 100.
            settings.Apply(primary, dimension, hasMips, colorSpace, kTexCompareKeepDeviceState,
                           !IsPowerOfTwo(request->width) || !IsPowerOfTwo(request->height));
        }
        break;
    case kTexDim3D:
        if (caps.has3DTextures)
        {
            device.UploadTexture3D(primary, pixels, request->dataSize, request->width, request->height, request->depth,
                                   DeviceFormat(format, colorSpace), mipCount, passThrough);
            settings.Apply(primary, dimension, hasMips, colorSpace, kTexCompareKeepDeviceState, false);
        }
        break;
    case kTexDimCube:
        // The size given here is that of one face, not of the whole data as in the 2D and 3D
        // cases; the 2D array case likewise passes the size of one slice.
        device.UploadTextureCube(primary, pixels, request->faceDataSize, request->width,
                                 DeviceFormat(format, colorSpace), mipCount, passThrough);
        settings.Apply(primary, dimension, hasMips, colorSpace, kTexCompareKeepDeviceState, false);
        break;
    case kTexDim2DArray:
        if (caps.maxTextureArraySlices > 1)
        {
            device.UploadTexture2DArray(primary, pixels, request->sliceDataSize, request->width, request->height,
                                        request->depth, DeviceFormat(format, colorSpace), mipCount, passThrough);
            settings.Apply(primary, dimension, hasMips, colorSpace, kTexCompareKeepDeviceState, false);
        }
        break;
    case kTexDimCubeArray:
        if ((caps.shaderCaps & kShaderCapsCubeArray) != 0)
        {
            // Bytes per face, as the direct upload gives them: the device reads that x 6 x the cube count.
            device.UploadTextureCubeArray(primary, pixels, request->faceDataSize, request->width, request->depth,
                                          DeviceFormat(format, colorSpace), mipCount, passThrough);
            settings.Apply(primary, dimension, hasMips, colorSpace, kTexCompareKeepDeviceState, false);
        }
        break;
    default:
        failed = true;
        break;
    }
    if (failed)
        ErrorString("AsyncResourceUpload failed.");
    // Only the primary texture receives the name, and an empty name leaves it unset. The release
    // comes last because the name belongs to the request.
    if (!request->textureName.empty())
        device.SetTextureName(primary, request->textureName.c_str());
    ReleaseRequest(request);
}
