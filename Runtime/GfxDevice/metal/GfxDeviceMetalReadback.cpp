/*
 * Brings rendered pixels back to CPU memory, or copies them from the active color target into
 * another texture. Both readback entry points check their rectangles first, then go through
 * ReadSurfaceIntoImage and ReadSurfacePixels, which end the open render encoder, submit the
 * command buffer and wait for the GPU. Because that submission uses up the command buffer, the
 * callers follow it with EnsureCommandBuffer. GrabIntoRenderTexture stays on the GPU when the
 * pixel formats match and takes the waiting CPU route as its last choice. Rectangles count rows
 * from the bottom while Metal counts from the top, so rows are converted along the way.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalEncoders.h"

#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/RenderSurfaceMetal.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

#include <memory>
#include <vector>

namespace
{
// The next pass on the active targets keeps what is there now.
void KeepActiveContents(MetalContext& context)
{
    // Both the surfaces and the target description carry load actions, and both are set so that
    // they agree. Without this, ending the pass for a readback could let a pending clear wipe the
    // picture when drawing resumes.
    RenderTargetsDesc& targets = context.activeTargets;
    if (targets.color[0] != nullptr)
        targets.color[0]->loadAction = kSurfaceLoad;
    if (targets.depth != nullptr)
        targets.depth->loadAction = kSurfaceLoad;
    targets.colorLoadAction[0] = kSurfaceLoad;
    targets.depthLoadAction = kSurfaceLoad;
}
} // namespace

// Pixels of a rectangle (origin bottom left) of the surface, top row first; false when there is nothing to
// read from.
static bool ReadSurfacePixels(GfxDeviceMetalBase& device, RenderSurfaceBase* surface, int32_t x, int32_t y, int32_t width,
                              int32_t height, std::vector<uint8_t>& pixels, TextureFormat& format, int32_t& rowBytes)
{
    // The submission happens even when there turns out to be no texture, so a false result still
    // leaves the caller needing a new command buffer.
    MetalContext& context = device.GetContext();
    KeepActiveContents(context);
    RenderSurfaceMetal* metal = AsMetal(surface);
    // For a color surface the second texture holds the resolved image of a multisampled target.
    // For a depth surface it is the stencil attachment, hence the colorSurface test.
    std::shared_ptr<MTLTexture> source = metal->secondTexture && surface->colorSurface ? metal->secondTexture : metal->texture;
    if (context.IsRenderEncoderOpen())
        context.EndRenderEncoder();
    // getBytes reads memory at once, so the GPU must have finished writing before it is called.
    context.SubmitCommandBuffer(MetalContext::kSubmitWaitCompleted);
    if (!source)
        return false;
    format = GetTextureFormatFromMetalPixelFormat(source->pixelFormat());
    rowBytes = width * GetBytesPerPixel(format);
    pixels.assign(size_t(rowBytes) * size_t(height), 0);
    // With a 100 row texture, y = 10 and height = 20, the region starts at row 100 - 10 - 20 = 70.
    // With an inverted projection, y is used unchanged.
    const int32_t row = device.GetInvertProjectionMatrix() ? y : int32_t(source->height()) - y - height;
    MTLRegion region;
    region.origin = MTLOrigin{uint32_t(x), uint32_t(row), 0};
    region.size = MTLSize{uint32_t(width), uint32_t(height), 1};
    // Dimension 4 selects the active cubemap face as the slice; a negative face falls back to
    // slice 0.
    const uint32_t slice = surface->dimension == 4 && context.activeTargets.cubemapFace >= 0
                               ? uint32_t(context.activeTargets.cubemapFace)
                               : 0;
    source->getBytes(pixels.data(), size_t(rowBytes), pixels.size(), region, 0, slice);
    return true;
}

static bool ReadSurfaceIntoImage(GfxDeviceMetal& device, ImageReference& destination, RenderSurfaceBase* surface,
                                 int32_t x, int32_t y, int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels;
    TextureFormat format = kTexFormatNone;
    int32_t rowBytes = 0;
    if (!ReadSurfacePixels(device, surface, x, y, width, height, pixels, format, rowBytes))
        return false;
    ImageReference read(width, height, rowBytes, format, pixels.data());
    // Metal delivers the top row first and the destination image expects the bottom row first, so
    // rows A, B, C become C, B, A before the blit converts them to the destination format.
    read.FlipVertically();
    destination.BlitImage(read);
    return true;
}

// A rectangle that lies wholly inside a width × height area.
static bool RectInside(int32_t x, int32_t y, int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight)
{
    // The sums are widened because x = 2147483000 with width = 1000 would overflow 32 bits. Empty
    // rectangles pass, so callers that cannot take them must test for zero themselves.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && int64_t(x) + width <= areaWidth &&
           int64_t(y) + height <= areaHeight;
}

// Reads the back buffer, whatever target is active. The destination must hold width * height * 4
// bytes, tightly packed as RGBA32.
bool GfxDeviceMetal::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* destination)
{
    RenderSurfaceBase* surface = &gBackBufferColorSurface;
    if (destination == nullptr || !RectInside(left, bottom, width, height, surface->width, surface->height))
    {
        ErrorString("Reading pixels out of bounds of the current active render texture");
        return false;
    }
    ImageReference image(width, height, width * 4, kTexFormatRGBA32, destination);
    const bool read = ReadSurfaceIntoImage(*this, image, surface, left, bottom, width, height);
    m_Context.EnsureCommandBuffer();
    return read;
}

// Copies a rectangle of the first active color target to a position inside the image, converting
// to the image's format. Both rectangles must fit completely; nothing is clipped.
bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                   int32_t destinationX, int32_t destinationY)
{
    RenderSurfaceBase* surface = m_Context.activeTargets.color[0];
    if (surface == nullptr || !RectInside(left, bottom, width, height, surface->width, surface->height) ||
        !RectInside(destinationX, destinationY, width, height, image.GetWidth(), image.GetHeight()))
    {
        ErrorString("Reading pixels out of bounds of the current active render texture");
        return false;
    }
    // A memoryless surface has no backing memory to read once its pass has ended.
    if ((surface->flags & kSurfaceMemoryless) != 0)
        return false;
    KeepActiveContents(m_Context);
    const int32_t pixelBytes = GetBytesPerPixel(image.GetFormat());
    // The view keeps the row stride of the whole image, so pixels beside the rectangle stay
    // untouched. For a 400 byte stride, 4 byte pixels and destination (10, 5), it starts at byte 5
    // * 400 + 10 * 4 = 2040.
    ImageReference view(width, height, image.GetRowBytes(), image.GetFormat(),
                        image.GetImageData() + intptr_t(destinationY) * image.GetRowBytes() + intptr_t(destinationX) * pixelBytes);
    const bool read = ReadSurfaceIntoImage(*this, view, surface, left, bottom, width, height);
    m_Context.EnsureCommandBuffer();
    return read;
}

void GfxDeviceMetalBase::GrabIntoRenderTexture(RenderSurfaceBase* colorSurface, RenderSurfaceBase*, const GfxRectInt& rect)
{
    // Opening a pass when none is open lets a pending clear take effect before the pixels are
    // copied.
    EnsureRenderPass();
    RenderSurfaceBase* sourceSurface = m_Context.activeTargets.color[0];
    if (!m_Context.IsRenderEncoderOpen() || colorSurface == nullptr || sourceSurface == nullptr)
        return;
    RenderSurfaceMetal* source = AsMetal(sourceSurface);
    std::shared_ptr<MTLTexture> from = source->secondTexture ? source->secondTexture : source->texture;
    std::shared_ptr<MTLTexture> to = AsMetal(colorSurface)->texture;
    RenderSurfaceBase* depth = m_Context.activeTargets.depth;
    if (!from || !to)
    {
        m_Context.EndRenderEncoder();
        return;
    }
    // Ending the pass would lose memoryless depth, so the grab is given up and the pass stays
    // open.
    if (depth != nullptr && (depth->flags & kSurfaceMemoryless) != 0)
        return;
    KeepActiveContents(m_Context);
    // Deferred store actions leave the choice open until the encoder ends, so depth can still be
    // switched to being stored here. This must come before EndRenderEncoder.
    if (GetGraphicsCapsMetal().metalDeferredStoreActions && sourceSurface->samples > 1 &&
        m_Context.activeTargets.depthStoreAction == kSurfaceStoreDontCare && depth != nullptr)
    {
        depth->storeAction = kSurfaceStore;
        m_Context.activeTargets.depthStoreAction = kSurfaceStore;
    }
    // The rectangle must lie inside the source and fit the destination.
    if (!RectInside(rect.x, rect.y, rect.width, rect.height, int32_t(from->width()), int32_t(from->height())) ||
        uint32_t(rect.width) > to->width() || uint32_t(rect.height) > to->height() || rect.width == 0 || rect.height == 0)
    {
        m_Context.EndRenderEncoder();
        return;
    }
    if (from->pixelFormat() == to->pixelFormat())
    {
        // A command buffer can have one open encoder at a time, so the render encoder closes
        // before the blit encoder is requested.
        m_Context.EndRenderEncoder();
        if (std::shared_ptr<MTLBlitCommandEncoder> blit = m_Context.GetBlitEncoder())
        {
            const uint32_t row = from->height() - uint32_t(rect.y) - uint32_t(rect.height);
            blit->copyFromTexture(from, 0, 0, MTLOrigin{uint32_t(rect.x), row, 0},
                                  MTLSize{uint32_t(rect.width), uint32_t(rect.height), 1}, to, 0, 0, MTLOrigin{0, 0, 0});
            blit->endEncoding();
        }
    }
    else if (rect.x == 0 && rect.y == 0 && IsMetalCopyCompatiblePixelFormat(to->pixelFormat()) &&
             to->width() == uint32_t(rect.width) && to->height() == uint32_t(rect.height))
    {
        // This copy takes texture IDs and no rectangle, which is why the branch demands a
        // rectangle at the origin that covers the whole destination.
        CopyTexture(sourceSurface->textureID, colorSurface->textureID);
    }
    else
    {
        // Converted into the destination's own texel layout, so that its texels mean what they say;
        // a layout the image code cannot write is refused rather than filled with another format's bytes.
        const TextureFormat target = GetTextureFormatWithMetalPixelLayout(to->pixelFormat());
        std::vector<uint8_t> pixels;
        TextureFormat format = kTexFormatNone;
        int32_t rowBytes = 0;
        if (target == kTexFormatNone || uint32_t(GetBytesPerPixel(target)) != GetMetalPixelFormatBytesPerPixel(to->pixelFormat()))
        {
            ErrorString(Format("Metal: GrabIntoRenderTexture cannot convert into pixel format %d", int(to->pixelFormat())).c_str());
            m_Context.EndRenderEncoder();
        }
        else if (ReadSurfacePixels(*this, sourceSurface, rect.x, rect.y, rect.width, rect.height, pixels, format, rowBytes))
        {
            const int32_t targetRow = rect.width * GetBytesPerPixel(target);
            std::vector<uint8_t> converted(size_t(targetRow) * size_t(rect.height));
            ImageReference read(rect.width, rect.height, rowBytes, format, pixels.data());
            ImageReference write(rect.width, rect.height, targetRow, target, converted.data());
            // Both buffers hold the top row first, as replaceRegion expects, so no flip is needed
            // here, unlike in ReadSurfaceIntoImage.
            write.BlitImage(read);
            MTLRegion region;
            region.size = MTLSize{uint32_t(rect.width), uint32_t(rect.height), 1};
            to->replaceRegion(region, 0, 0, converted.data(), size_t(targetRow), converted.size());
        }
        m_Context.EnsureCommandBuffer();
    }
    if (m_Context.IsRenderEncoderOpen())
        m_Context.EndRenderEncoder();
}
