/*
 * Copies buffer ranges and texture regions from the GPU to caller memory without stalling the
 * device's thread. A submit checks the request, blits into a staging buffer, registers a
 * completion handler, marks the record pending and submits the command buffer. The handler later
 * copies or converts the staging bytes into the output and reports through gpuStatus, from which a
 * wait or poll updates the base status. The record and the output must both stay valid until that
 * handler has run; deleting a record waits for it.
 */
#include "Runtime/GfxDevice/metal/AsyncReadbackDataMetal.h"

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalBuiltinShaders.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sched.h>

namespace
{
// A rectangle of extent × slices inside an area, at a mip level the resource has; 64-bit sums, so
// huge offsets cannot wrap into range.
bool RequestInside(const MetalReadbackRequest& request, uint64_t width, uint64_t height, uint64_t slices, uint32_t mips)
{
    // Signs are checked before the casts to unsigned below, where a negative value would turn into
    // a huge one.
    if (request.x < 0 || request.y < 0 || request.z < 0 || request.width <= 0 || request.height <= 0 ||
        request.depth <= 0 || request.mipLevel < 0 || uint32_t(request.mipLevel) >= mips)
        return false;
    // A level never shrinks below one texel: a 1024 x 256 texture at mip 9 is 2 x 1, since 256 >>
    // 9 is 0 and is raised to 1. The slice count is not reduced by the mip level.
    const uint64_t levelWidth = std::max<uint64_t>(width >> request.mipLevel, 1);
    const uint64_t levelHeight = std::max<uint64_t>(height >> request.mipLevel, 1);
    return uint64_t(request.x) + uint64_t(request.width) <= levelWidth &&
           uint64_t(request.y) + uint64_t(request.height) <= levelHeight &&
           uint64_t(request.z) + uint64_t(request.depth) <= slices;
}

// On the device's thread: both views of the record.
void SetStatus(AsyncReadbackDataMetal& data, int32_t status)
{
    data.status = status;
    data.gpuStatus.store(status, std::memory_order_release);
}

// In a completion handler: the GPU side only; the data written before it is published with it.
void SetDelivered(AsyncReadbackDataMetal& data)
{
    data.gpuStatus.store(GfxAsyncReadbackData::kStatusDone, std::memory_order_release);
}

// Each early return leaves the record untouched, so the caller sees a refusal as the status the
// record already had. Only a request that is really submitted becomes pending.
void SubmitBuffer(GfxDeviceMetal& device, AsyncReadbackDataMetal& data, const MetalReadbackRequest& request)
{
    BufferMetal* buffer = device.FindComputeBuffer(request.resourceID);
    if (buffer == nullptr)
        return;
    // Stamped before the remaining checks, so a request refused below still updates the frame.
    buffer->memory.frame = gMetalFrameCounter.load(std::memory_order_acquire);
    if (!buffer->memory.buffer || request.output == nullptr)
        return;
    // Offsets count from the buffer's data, which starts after its counter header.
    const uint64_t dataSize = buffer->GetDesc().size;
    if (request.x < 0 || request.width <= 0 || uint64_t(request.x) + uint64_t(request.width) > dataSize)
        return;
    const size_t size = size_t(request.width);
    std::shared_ptr<MTLBuffer> staging = CreateMetalBuffer(nullptr, size, 0);
    MetalContext& context = device.GetContext();
    std::shared_ptr<MTLBlitCommandEncoder> blit = staging ? context.GetBlitEncoder() : nullptr;
    if (!blit)
        return;
    // Three offsets add up on the source side: with the allocation at 1024, a header of 16 bytes
    // and x = 32, the copy starts at byte 1072. The staging side starts at 0.
    blit->copyFromBuffer(buffer->memory.buffer,
                         size_t(buffer->memory.offset) + buffer->counterHeaderSize + size_t(request.x), staging, 0, size);
    blit->endEncoding();
    void* output = request.output;
    AsyncReadbackDataMetal* target = &data;
    // Capturing the staging pointer by value keeps that buffer alive until the copy is made. The
    // output and the record are plain pointers, which the handler does not keep alive. The copy
    // has to precede SetDelivered, because a waiter may read the output as soon as it sees the
    // done status.
    context.GetCommandBuffer()->addCompletedHandler([staging, output, size, target](MTLCommandBuffer&) {
        std::memcpy(output, staging->contents(), size);
        SetDelivered(*target);
    });
    // Pending must be set before the submit. The handler can run on another thread right after it,
    // and a later store here would overwrite its done status and leave a waiter yielding forever.
    SetStatus(data, GfxAsyncReadbackData::kStatusPending);
    context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
}

// Works like SubmitBuffer, but handles several slices and converts from the texture's format to
// the requested one. The conversion runs on the CPU in the completion handler, so the staging
// buffer holds texels in the texture's own format.
void SubmitTexture(GfxDeviceMetal& device, AsyncReadbackDataMetal& data, const MetalReadbackRequest& request)
{
    MetalTextureEntry* entry = MetalTextureMap::Lookup(request.resourceID);
    if (entry == nullptr || !entry->texture || request.output == nullptr)
        return;
    // An own reference, so the texture stays alive through this method whatever happens to the map
    // entry.
    const std::shared_ptr<MTLTexture> texture = entry->texture;
    const bool volume = request.kind == MetalReadbackRequest::kVolume;
    uint64_t slices = 1;
    if (volume)
        slices = uint64_t(texture->depth()) * std::max<uint32_t>(texture->arrayLength(), 1);
    else if (texture->textureType() == MTLTextureType1DArray || texture->textureType() == MTLTextureType2DArray)
        slices = texture->arrayLength();
    else if (texture->textureType() == MTLTextureTypeCube)
        slices = 6;
    if (!RequestInside(request, texture->width(), texture->height(), slices, texture->mipmapLevelCount()))
        return;
    const TextureFormat sourceFormat = GetTextureFormatFromMetalPixelFormat(texture->pixelFormat());
    const TextureFormat outputFormat = GetGraphicsFormatDesc(request.format).textureFormat;
    const uint64_t bpp = GetMetalPixelFormatBytesPerPixel(texture->pixelFormat());
    // Staging rows are tightly packed: 16 x 8 texels of 4 bytes give a row of 64 and an image of
    // 512, so 3 slices need 1536 bytes.
    const uint64_t row = uint64_t(request.width) * bpp, image = row * uint64_t(request.height);
    const uint64_t outputRow = uint64_t(request.width) * uint64_t(std::max(GetBytesPerPixel(outputFormat), 0));
    // A size of 0 on either side means the format cannot be handled per pixel, and the request is
    // refused; a negative output size was raised to 0 above. The staging size is also kept within
    // 32 bits.
    if (bpp == 0 || outputRow == 0 || image * uint64_t(request.depth) > 0xFFFFFFFFull)
        return;
    std::shared_ptr<MTLBuffer> staging = CreateMetalBuffer(nullptr, size_t(image * uint64_t(request.depth)), 0);
    MetalContext& context = device.GetContext();
    std::shared_ptr<MTLBlitCommandEncoder> blit = staging ? context.GetBlitEncoder() : nullptr;
    if (!blit)
        return;
    const uint32_t x = uint32_t(request.x), y = uint32_t(request.y), z = uint32_t(request.z);
    const uint32_t width = uint32_t(request.width), height = uint32_t(request.height), depth = uint32_t(request.depth);
    // A volume's planes go in one copy, with z in the origin. Array slices and cube faces are
    // selected by the slice argument instead, so each needs its own copy, placed at s * image in
    // the staging buffer.
    if (volume)
        blit->copyFromTextureToBuffer(texture, 0, uint32_t(request.mipLevel), MTLOrigin{x, y, z}, MTLSize{width, height, depth},
                                      staging, 0, size_t(row), size_t(image));
    else
        for (uint32_t s = 0; s < depth; ++s)
            blit->copyFromTextureToBuffer(texture, z + s, uint32_t(request.mipLevel), MTLOrigin{x, y, 0},
                                          MTLSize{width, height, 1}, staging, size_t(s * image), size_t(row), size_t(image));
    // Metal requires an encoder to be ended before its command buffer is committed.
    blit->endEncoding();
    uint8_t* output = static_cast<uint8_t*>(request.output);
    AsyncReadbackDataMetal* target = &data;
    context.GetCommandBuffer()->addCompletedHandler(
        [staging, output, sourceFormat, outputFormat, width, height, depth, row, image, outputRow, target](MTLCommandBuffer&) {
            const uint8_t* contents = static_cast<const uint8_t*>(staging->contents());
            for (uint32_t s = 0; s < depth; ++s)
            {
                // The two sides have different strides: source slices are image bytes apart,
                // destination slices outputRow * height. The caller's output must hold outputRow *
                // height * depth bytes.
                ImageReference source(int32_t(width), int32_t(height), int32_t(row), sourceFormat,
                                      const_cast<uint8_t*>(contents + s * image));
                ImageReference destination(int32_t(width), int32_t(height), int32_t(outputRow), outputFormat,
                                           output + s * outputRow * height);
                destination.BlitImage(source);
            }
            SetDelivered(*target);
        });
    // Before the submit, for the same reason as in SubmitBuffer.
    SetStatus(data, GfxAsyncReadbackData::kStatusPending);
    context.SubmitCommandBuffer(MetalContext::kSubmitNoWait);
}
} // namespace

MetalReadbackRequest::MetalReadbackRequest(const GfxAsyncReadbackRequest& request)
    : resourceID(request.resourceID), output(request.output), format(GraphicsFormat(request.format)),
      kind(request.kind), x(request.x), y(request.y), z(request.z), width(request.width), height(request.height),
      depth(request.depth), mipLevel(request.mipLevel)
{
}

void SubmitMetalReadback(GfxDeviceMetal& device, AsyncReadbackDataMetal& data, const MetalReadbackRequest& request)
{
    // A command buffer has at most one open encoder, so the render pass must end before a blit
    // encoder can start. This happens even when the request is then refused.
    device.EndCurrentRenderPass(0);
    if (request.kind < 0 || request.kind > MetalReadbackRequest::kLastKind)
    {
        // Unlike the refusals inside the two submit functions, an unknown kind overwrites the
        // status, so a reused record cannot keep an older result.
        SetStatus(data, GfxAsyncReadbackData::kStatusFailed);
        return;
    }
    if (request.kind == MetalReadbackRequest::kBuffer)
        SubmitBuffer(device, data, request);
    else
        SubmitTexture(device, data, request);
}

void WaitMetalReadback(AsyncReadbackDataMetal& data, bool wait)
{
    if (data.status != GfxAsyncReadbackData::kStatusPending)
        return;
    // The command buffer was already submitted with the request, so this loop needs no flush to
    // make progress.
    if (wait)
        while (data.gpuStatus.load(std::memory_order_acquire) != GfxAsyncReadbackData::kStatusDone)
            sched_yield();
    // The acquire pairs with the handler's release store: whoever sees done here also sees the
    // output bytes. A poll without wait may simply read pending again.
    data.status = data.gpuStatus.load(std::memory_order_acquire);
}

static_assert(sizeof(AsyncReadbackDataMetal) <= GfxDeviceMetalBase::kAsyncDataElementSize,
              "read-back records must fit the device's pool elements");

GfxAsyncReadbackData* GfxDeviceMetalBase::CreateAsyncReadbackData()
{
    void* memory = m_AsyncDataPool.Allocate(sizeof(AsyncReadbackDataMetal));
    return memory != nullptr ? new (memory) AsyncReadbackDataMetal() : nullptr;
}

void GfxDeviceMetalBase::DeleteAsyncReadbackData(GfxAsyncReadbackData* data)
{
    if (data == nullptr)
        return;
    AsyncReadbackDataMetal* record = static_cast<AsyncReadbackDataMetal*>(data);
    // A completion handler still to come writes the record: handed back now, the pool would give it
    // to the next request, which would then read as delivered before its own data arrived.
    while (record->gpuStatus.load(std::memory_order_acquire) == GfxAsyncReadbackData::kStatusPending)
        sched_yield();
    // The record was built by placement new in pool memory, so its destructor is called by hand
    // before the memory goes back.
    record->~AsyncReadbackDataMetal();
    m_AsyncDataPool.Deallocate(record);
}

void GfxDeviceMetal::SubmitAsyncReadback(GfxAsyncReadbackData* data, const GfxAsyncReadbackRequest& request, int32_t)
{
    // The converted request is a temporary that ends with this statement; the handlers hold copies
    // of its values, not a reference to it.
    if (data != nullptr)
        SubmitMetalReadback(*this, *static_cast<AsyncReadbackDataMetal*>(data), MetalReadbackRequest(request));
}

void GfxDeviceMetal::WaitAsyncReadback(GfxAsyncReadbackData* data, bool wait, int32_t)
{
    if (data != nullptr)
        WaitMetalReadback(*static_cast<AsyncReadbackDataMetal*>(data), wait);
}
