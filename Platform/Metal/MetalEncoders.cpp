/*
 * Checks render, compute and blit calls as they are made and reports faults through
 * ReportMTLValidationError. Accepted draws and dispatches become MTLDrawRecord entries in the
 * device's log, carrying the state bound at that moment. Clears, resolves, copies, fills and mip
 * generation become closures given to the command buffer's AddStep, which work directly on texture
 * and buffer memory. Objects in use are passed to the command buffer through Retain. A render pass
 * adds its clear steps at construction and its resolve steps in endEncoding, after which an
 * encoder refuses further encoding calls.
 */
#include "Platform/Metal/MetalEncoders.h"

#include "Platform/Metal/MetalBundle.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalPixelFormats.h"
#include "Platform/Metal/MetalValidation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Joins a method name and a fault into one message, as in "drawPatches: no tessellation factor
// buffer set".
std::string Text(const char* what, const std::string& fault)
{
    return std::string(what) + ": " + fault;
}

// Formats whose pixels the stand-in cannot interpret keep their bytes; say so once per format.
void NoteUnexecuted(const char* what, MTLPixelFormat format)
{
    // These statics are shared by all encoders in the process. The lock spans both the search and
    // the push_back, so two threads cannot both find a key missing and both print.
    static std::mutex mutex;
    static std::vector<std::string> noted;
    // The key joins operation and format, so a clear and a mip generation of one format each get
    // their own message.
    const std::string key = std::string(what) + " " + std::to_string(format);
    std::lock_guard<std::mutex> lock(mutex);
    if (std::find(noted.begin(), noted.end(), key) != noted.end())
        return;
    noted.push_back(key);
    std::fprintf(stderr, "Metal stand-in: %s of pixel format %u is not executed\n", what, format);
}

// Which of the four values a clear writes: a colour attachment all, depth [0], stencil [1].
void ClearTextureLevel(MTLTexture& texture, uint32_t level, uint32_t slice, const double clear[4], int only)
{
    const MTLPixelFormat format = texture.pixelFormat();
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    uint8_t* memory = texture.LevelMemory(level, slice);
    if (!memory)
        return;
    if (info.kind == kMTLPixelOpaque)
        return NoteUnexecuted("clear", format);
    const size_t bytes = texture.LevelBytes(level);
    for (size_t at = 0; at + info.bytesPerBlock <= bytes; at += info.bytesPerBlock)
    {
        double value[4];
        // With only set, the pixel is read, one value is replaced and the pixel is written back.
        // In a combined depth and stencil format, only = 0 changes the depth and keeps the
        // stencil; writing all four values would wipe both. A colour clear passes -1 and needs no
        // read.
        if (only >= 0)
        {
            DecodeMTLPixel(format, memory + at, value);
            value[only] = clear[only];
        }
        else
        {
            std::copy(clear, clear + 4, value);
        }
        EncodeMTLPixel(format, value, memory + at);
    }
}

// Averages the samples of each pixel into a single-sampled target. It writes the target with the
// source's format and pixel count, so format and level size have to agree between the two.
void ResolveTextureLevel(MTLTexture& source, uint32_t level, uint32_t slice, MTLTexture& target, uint32_t targetLevel,
    uint32_t targetSlice)
{
    const MTLPixelFormat format = source.pixelFormat();
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    const uint8_t* from = source.LevelMemory(level, slice);
    uint8_t* to = target.LevelMemory(targetLevel, targetSlice);
    if (!from || !to)
        return;
    const uint32_t samples = source.sampleCount();
    const size_t pixels = size_t(source.LevelWidth(level)) * source.LevelHeight(level);
    for (size_t pixel = 0; pixel < pixels; ++pixel)
    {
        // The samples of a pixel lie next to each other: with 4 samples of 4 bytes, pixel 3 starts
        // at 3 * 4 * 4 = 48 in the source and at 3 * 4 = 12 in the target.
        const uint8_t* first = from + pixel * samples * info.bytesPerBlock;
        if (info.kind == kMTLPixelOpaque)
        {
            // Without knowing the layout, sample 0 stands for the pixel.
            std::memcpy(to + pixel * info.bytesPerBlock, first, info.bytesPerBlock);
            continue;
        }
        double sum[4] = {0, 0, 0, 0};
        for (uint32_t s = 0; s < samples; ++s)
        {
            double value[4];
            DecodeMTLPixel(format, first + s * info.bytesPerBlock, value);
            for (int c = 0; c < 4; ++c)
                sum[c] += value[c];
        }
        for (int c = 0; c < 4; ++c)
            sum[c] /= samples;
        EncodeMTLPixel(format, sum, to + pixel * info.bytesPerBlock);
    }
}

// Copies block rows between two places given by start, row pitch and image pitch.
void CopyRows(const uint8_t* from, size_t fromRowPitch, size_t fromImagePitch, uint8_t* to, size_t toRowPitch,
    size_t toImagePitch, size_t rowBytes, size_t rows, size_t images)
{
    // Each side has its own pitches, so packed and padded layouts can exchange rows. Only rowBytes
    // are written per row, which leaves padding in the target untouched.
    for (size_t z = 0; z < images; ++z)
        for (size_t row = 0; row < rows; ++row)
            std::memmove(to + z * toImagePitch + row * toRowPitch, from + z * fromImagePitch + row * fromRowPitch,
                rowBytes);
}

// Where a region of a texture level starts in its memory, with the pitches to walk it.
struct TexturePlace
{
    uint8_t* start;
    size_t rowPitch, imagePitch, rowBytes, rows;
};

// Turns a region in pixels into addresses in blocks. It checks nothing itself: callers run
// CheckRegion first, because an origin or level outside the texture would give a pointer outside
// its memory.
TexturePlace PlaceOf(MTLTexture& texture, uint32_t level, uint32_t slice, const MTLOrigin& origin, const MTLSize& size)
{
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(texture.pixelFormat());
    const size_t samples = texture.sampleCount();
    TexturePlace place;
    place.rowPitch = texture.RowBytes(level);
    place.imagePitch = texture.LevelBytes(level) / texture.LevelDepth(level);
    place.rowBytes = GetMTLBytesPerRow(texture.pixelFormat(), size.width) * samples;
    // Rounded up, since a region ending inside a block still needs that block row: height 5 with
    // blocks 4 high gives (5 + 3) / 4 = 2 rows.
    place.rows = (size.height + info.blockHeight - 1) / info.blockHeight;
    // Each division runs before its multiplication, so the origin is cut down to a whole block.
    // With 4 by 4 blocks of 16 bytes and one sample, origin (8, 4) lies one row pitch plus 8 / 4 *
    // 16 = 32 bytes into its slice.
    place.start = texture.LevelMemory(level, slice) + origin.z * place.imagePitch +
                  origin.y / info.blockHeight * place.rowPitch +
                  origin.x / info.blockWidth * info.bytesPerBlock * samples;
    return place;
}

// Fills one mip level by averaging 2 by 2 pixels of the level before it, or 2 by 2 by 2 when that
// level has depth. The level must be at least 1 and its predecessor already filled. The addressing
// assumes one-pixel blocks and one sample, which generateMipmapsForTexture checks.
void BoxFilterLevel(MTLTexture& texture, uint32_t slice, uint32_t level)
{
    const MTLPixelFormat format = texture.pixelFormat();
    const size_t bpp = GetMTLPixelFormatInfo(format).bytesPerBlock;
    const uint8_t* from = texture.LevelMemory(level - 1, slice);
    uint8_t* to = texture.LevelMemory(level, slice);
    const uint32_t sw = texture.LevelWidth(level - 1), sh = texture.LevelHeight(level - 1), sd = texture.LevelDepth(level - 1);
    const uint32_t w = texture.LevelWidth(level), h = texture.LevelHeight(level), d = texture.LevelDepth(level);
    const uint32_t zTaps = sd > 1 ? 2 : 1;
    for (uint32_t z = 0; z < d; ++z)
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
            {
                double sum[4] = {0, 0, 0, 0};
                int taps = 0;
                for (uint32_t k = 0; k < zTaps; ++k)
                    for (uint32_t j = 0; j < 2; ++j)
                        for (uint32_t i = 0; i < 2; ++i)
                        {
                            // Clamped to the last column, row and slice, so a source 1 pixel wide
                            // is read twice at column 0 instead of past its row. The repeated tap
                            // is counted as well, which keeps the average correct.
                            const uint32_t sx = std::min(2 * x + i, sw - 1), sy = std::min(2 * y + j, sh - 1);
                            const uint32_t sz = std::min(2 * z + k, sd - 1);
                            double value[4];
                            // Rows are taken as tightly packed: column 1 of row 2 in slice 0 of an
                            // 8 pixel wide level is pixel (0 + 2) * 8 + 1 = 17.
                            DecodeMTLPixel(format, from + ((size_t(sz) * sh + sy) * sw + sx) * bpp, value);
                            for (int c = 0; c < 4; ++c)
                                sum[c] += value[c];
                            ++taps;
                        }
                for (int c = 0; c < 4; ++c)
                    sum[c] /= taps;
                EncodeMTLPixel(format, sum, to + ((size_t(z) * h + y) * w + x) * bpp);
            }
}
} // namespace

// ---------------------------------------------------------------------------------------------------

MTLCommandEncoder::MTLCommandEncoder(std::shared_ptr<MTLCommandBuffer> commandBuffer)
    : m_CommandBuffer(std::move(commandBuffer))
{
}

// An encoder dropped before endEncoding still tells the command buffer. Derived parts are already
// destroyed by now, so EncoderEnded receives a plain MTLCommandEncoder, and virtual calls through
// it resolve to this class.
MTLCommandEncoder::~MTLCommandEncoder()
{
    if (m_Open)
    {
        ReportMTLValidationError("encoder released without endEncoding");
        m_CommandBuffer->EncoderEnded(this);
    }
}

MTLDevice* MTLCommandEncoder::device() const
{
    return m_CommandBuffer->device();
}

void MTLCommandEncoder::endEncoding()
{
    if (!CheckOpen("endEncoding"))
        return;
    // Open groups are reported but do not stop the encoder from ending: returning here would leave
    // m_Open set and the command buffer without its EncoderEnded call.
    if (m_DebugGroups != 0)
        ReportMTLValidationError("endEncoding: debug groups left open");
    // Cleared before the command buffer is told, so the encoder already counts as ended while
    // EncoderEnded runs.
    m_Open = false;
    m_CommandBuffer->EncoderEnded(this);
}

void MTLCommandEncoder::pushDebugGroup(const std::string&)
{
    if (CheckOpen("pushDebugGroup"))
        ++m_DebugGroups;
}

void MTLCommandEncoder::popDebugGroup()
{
    if (!CheckOpen("popDebugGroup"))
        return;
    if (m_DebugGroups == 0)
        return ReportMTLValidationError("popDebugGroup: no debug group open");
    --m_DebugGroups;
}

// False means the fault has already been reported, so the caller only has to return.
bool MTLCommandEncoder::CheckOpen(const char* what) const
{
    if (m_Open)
        return true;
    ReportMTLValidationError(Text(what, "encoder has ended"));
    return false;
}

bool MTLCommandEncoder::CheckBindingIndex(const char* what, uint32_t index, size_t count) const
{
    if (!CheckOpen(what))
        return false;
    if (index < count)
        return true;
    ReportMTLValidationError(Text(what, "index out of range"));
    return false;
}

// Gives the command buffer a share of ownership, so the object does not depend on the caller's or
// the encoder's own reference.
void MTLCommandEncoder::Retain(std::shared_ptr<const MTLObject> object)
{
    m_CommandBuffer->Retain(std::move(object));
}

// Checks first and retains second, so a refused binding adds nothing to the command buffer. True
// tells the caller to store the object in its slot; the sampler setters ignore the result because
// they keep no slots.
bool MTLCommandEncoder::RetainBinding(const char* what, uint32_t index, size_t count,
    std::shared_ptr<const MTLObject> object)
{
    if (!CheckBindingIndex(what, index, count))
        return false;
    Retain(std::move(object));
    return true;
}

bool MTLCommandEncoder::CheckBufferRange(const char* what, const MTLBuffer* buffer, size_t offset, size_t length) const
{
    if (!buffer)
    {
        ReportMTLValidationError(Text(what, "no buffer"));
        return false;
    }
    // Written as a subtraction because offset + length could wrap. In a buffer of 256 bytes,
    // offset 200 leaves 56: length 56 passes and 57 fails. The offset test has to come first, or
    // length() - offset would itself wrap. An offset equal to the buffer's length passes with
    // length 0.
    if (offset > buffer->length() || length > buffer->length() - offset)
    {
        ReportMTLValidationError(Text(what, "range at " + std::to_string(offset) + " of " + std::to_string(length) +
                                                " bytes outside a buffer of " + std::to_string(buffer->length())));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------

MTLRenderCommandEncoder::MTLRenderCommandEncoder(std::shared_ptr<MTLCommandBuffer> commandBuffer,
    const MTLRenderPassDescriptor& descriptor)
    : MTLCommandEncoder(std::move(commandBuffer)),
      m_VertexBuffers(kMTLMaxBufferBindings),
      m_FragmentBuffers(kMTLMaxBufferBindings),
      m_VertexTextures(kMTLMaxTextureBindings),
      m_FragmentTextures(kMTLMaxTextureBindings)
{
    // The encoder copies the descriptor: later changes to it do not reach the pass.
    auto take = [](Attachment& to, const MTLRenderPassAttachmentDescriptor* from) {
        // A null attachment descriptor leaves the slot without a texture, and CheckPass and the
        // load and store loops skip such a slot.
        if (!from)
            return;
        to.texture = from->texture;
        to.level = from->level;
        to.slice = from->slice;
        to.resolveTexture = from->resolveTexture;
        to.resolveLevel = from->resolveLevel;
        to.resolveSlice = from->resolveSlice;
        to.load = from->loadAction;
        to.store = from->storeAction;
    };
    for (uint32_t i = 0; i < 8 && i < descriptor.colorAttachments.size(); ++i)
    {
        const MTLRenderPassColorAttachmentDescriptor* color = descriptor.colorAttachments[i].get();
        take(m_Attachments[i], color);
        if (color)
        {
            // A colour clear uses all four values, while depth goes to position 0 and stencil to
            // position 1 below. These positions have to agree with the index that AddLoadActions
            // passes to ClearTextureLevel.
            m_Attachments[i].clear[0] = color->clearColor.red;
            m_Attachments[i].clear[1] = color->clearColor.green;
            m_Attachments[i].clear[2] = color->clearColor.blue;
            m_Attachments[i].clear[3] = color->clearColor.alpha;
        }
    }
    take(m_Attachments[kDepth], descriptor.depthAttachment.get());
    if (descriptor.depthAttachment)
        m_Attachments[kDepth].clear[0] = descriptor.depthAttachment->clearDepth;
    take(m_Attachments[kStencil], descriptor.stencilAttachment.get());
    if (descriptor.stencilAttachment)
        m_Attachments[kStencil].clear[1] = descriptor.stencilAttachment->clearStencil;
    for (const Attachment& attachment : m_Attachments)
    {
        Retain(attachment.texture);
        Retain(attachment.resolveTexture);
    }
    // Clear steps are added only after every check has passed, since they write to the attachments
    // without testing slot kind, usage or size again. The encoder of a refused pass stays open,
    // but endEncoding skips its store actions.
    m_PassValid = CheckPass();
    if (m_PassValid)
        AddLoadActions();
}

// Goes through the attachments in slot order and refuses the pass at the first fault. The first
// one with a texture becomes the reference whose sample count and level size the others must
// match. On success alone are the sample count, viewport and scissor taken from it.
bool MTLRenderCommandEncoder::CheckPass()
{
    const char* what = "renderCommandEncoderWithDescriptor";
    const MTLTexture* first = nullptr;
    uint32_t firstLevel = 0;
    for (int i = 0; i < kAttachmentCount; ++i)
    {
        const Attachment& a = m_Attachments[i];
        if (!a.texture)
            continue;
        const std::string name = i == kDepth ? "depth attachment" : i == kStencil ? "stencil attachment"
                                                                  : "colour attachment " + std::to_string(i);
        const MTLPixelFormat format = a.texture->pixelFormat();
        std::string fault;
        // The order of this chain matters: level and slice are checked before LevelWidth and
        // LevelHeight are asked about that level, and the resolve checks then compare with a level
        // known to exist.
        if (!(a.texture->usage() & MTLTextureUsageRenderTarget))
            fault = "texture is not a render target";
        else if (a.level >= a.texture->mipmapLevelCount() || a.slice >= a.texture->SliceCount())
            fault = "level or slice outside the texture";
        else if (i < 8 && (IsMTLDepthFormat(format) || IsMTLStencilFormat(format)))
            fault = "depth or stencil format on a colour attachment";
        else if (i == kDepth && !IsMTLDepthFormat(format))
            fault = "format " + std::to_string(format) + " is not a depth format";
        else if (i == kStencil && !IsMTLStencilFormat(format))
            fault = "format " + std::to_string(format) + " is not a stencil format";
        else if (first && (a.texture->sampleCount() != first->sampleCount() ||
                              a.texture->LevelWidth(a.level) != first->LevelWidth(firstLevel) ||
                              a.texture->LevelHeight(a.level) != first->LevelHeight(firstLevel)))
            fault = "size or sample count differs from the other attachments";
        else if (a.texture->storageMode() == MTLStorageModeMemoryless &&
                 (a.load == MTLLoadActionLoad || a.store == MTLStoreActionStore ||
                     a.store == MTLStoreActionStoreAndMultisampleResolve))
            fault = "memoryless texture loaded or stored";
        else if (a.store == MTLStoreActionMultisampleResolve || a.store == MTLStoreActionStoreAndMultisampleResolve)
        {
            const MTLTexture* r = a.resolveTexture.get();
            if (a.texture->sampleCount() < 2)
                fault = "resolve of a texture that is not multisampled";
            else if (!r)
                fault = "resolve without a resolve texture";
            else if (r->sampleCount() != 1 || r->pixelFormat() != format || a.resolveLevel >= r->mipmapLevelCount() ||
                     a.resolveSlice >= r->SliceCount() || r->LevelWidth(a.resolveLevel) != a.texture->LevelWidth(a.level) ||
                     r->LevelHeight(a.resolveLevel) != a.texture->LevelHeight(a.level))
                fault = "resolve texture does not match";
        }
        if (!fault.empty())
        {
            ReportMTLValidationError(Text(what, name + ": " + fault));
            return false;
        }
        if (!first)
        {
            first = a.texture.get();
            firstLevel = a.level;
        }
    }
    if (!first)
    {
        ReportMTLValidationError(Text(what, "pass without attachments"));
        return false;
    }
    m_SampleCount = first->sampleCount();
    // The defaults cover the level being rendered, not the base of the texture: level 1 of a 256
    // by 256 texture gives 128 by 128, with depth from 0 to 1.
    m_Viewport = MTLViewport{0, 0, double(first->LevelWidth(firstLevel)), double(first->LevelHeight(firstLevel)), 0, 1};
    m_Scissor = MTLScissorRect{0, 0, first->LevelWidth(firstLevel), first->LevelHeight(firstLevel)};
    return true;
}

void MTLRenderCommandEncoder::AddLoadActions()
{
    for (int i = 0; i < kAttachmentCount; ++i)
    {
        const Attachment& a = m_Attachments[i];
        // Other load actions need no step, because the texture's memory simply keeps what it
        // holds.
        if (!a.texture || a.load != MTLLoadActionClear)
            continue;
        // One texture may be both the depth and the stencil attachment: each clear keeps the other part.
        const int only = i == kDepth ? 0 : i == kStencil ? 1 : -1;
        // The closure gets its own copies, including a shared_ptr to the texture. Using the
        // attachment directly would tie the step to m_Attachments, which goes away with the
        // encoder.
        std::shared_ptr<MTLTexture> texture = a.texture;
        const uint32_t level = a.level, slice = a.slice;
        double clear[4];
        std::copy(a.clear, a.clear + 4, clear);
        m_CommandBuffer->AddStep([texture, level, slice, clear, only] {
            ClearTextureLevel(*texture, level, slice, clear, only);
        });
    }
}

void MTLRenderCommandEncoder::AddStoreActions()
{
    for (int i = 0; i < kAttachmentCount; ++i)
    {
        Attachment& a = m_Attachments[i];
        if (!a.texture)
            continue;
        // An action still unknown is reported and its slot skipped, while the other attachments
        // get their steps and the encoder still ends.
        if (a.store == MTLStoreActionUnknown)
        {
            ReportMTLValidationError("endEncoding: store action of attachment " + std::to_string(i) + " left unknown");
            continue;
        }
        // The store action may have been chosen after CheckPass ran, so resolveTexture is tested
        // again here; without it the step would dereference null. A plain store adds no step.
        if ((a.store == MTLStoreActionMultisampleResolve || a.store == MTLStoreActionStoreAndMultisampleResolve) &&
            a.resolveTexture)
        {
            std::shared_ptr<MTLTexture> source = a.texture, target = a.resolveTexture;
            const uint32_t level = a.level, slice = a.slice, resolveLevel = a.resolveLevel, resolveSlice = a.resolveSlice;
            m_CommandBuffer->AddStep([source, target, level, slice, resolveLevel, resolveSlice] {
                ResolveTextureLevel(*source, level, slice, *target, resolveLevel, resolveSlice);
            });
        }
    }
}

void MTLRenderCommandEncoder::endEncoding()
{
    // Tested here as well as in the base class, because the store steps must be added while the
    // encoder is open and not again on a second call.
    if (!CheckOpen("endEncoding"))
        return;
    if (m_PassValid)
        AddStoreActions();
    MTLCommandEncoder::endEncoding();
}

// Only a store action left unknown when the pass began may be decided later.
void MTLRenderCommandEncoder::DecideStoreAction(const char* what, Attachment& attachment, MTLStoreAction action)
{
    // Storing the new action ends the unknown state, so a second decision for the same attachment
    // is refused.
    if (attachment.store != MTLStoreActionUnknown)
        return ReportMTLValidationError(Text(what, "store action was not left unknown"));
    attachment.store = action;
}

void MTLRenderCommandEncoder::setColorStoreAction(MTLStoreAction action, uint32_t index)
{
    if (!CheckOpen("setColorStoreAction"))
        return;
    if (index >= 8)
        return ReportMTLValidationError("setColorStoreAction: index out of range");
    DecideStoreAction("setColorStoreAction", m_Attachments[index], action);
}

void MTLRenderCommandEncoder::setDepthStoreAction(MTLStoreAction action)
{
    if (CheckOpen("setDepthStoreAction"))
        DecideStoreAction("setDepthStoreAction", m_Attachments[kDepth], action);
}

void MTLRenderCommandEncoder::setStencilStoreAction(MTLStoreAction action)
{
    if (CheckOpen("setStencilStoreAction"))
        DecideStoreAction("setStencilStoreAction", m_Attachments[kStencil], action);
}

void MTLRenderCommandEncoder::setRenderPipelineState(const std::shared_ptr<MTLRenderPipelineState>& state)
{
    SetState("setRenderPipelineState", m_Pipeline, state);
}

void MTLRenderCommandEncoder::setDepthStencilState(const std::shared_ptr<MTLDepthStencilState>& state)
{
    SetState("setDepthStencilState", m_DepthStencil, state);
}

// Shared by the render and compute setters, which pass in their own slot table. A null buffer is
// accepted and empties the slot. An offset equal to the length passes, as a binding does not say
// how much will be read.
void MTLCommandEncoder::SetBuffer(std::vector<MTLBufferBinding>& bindings, const std::shared_ptr<MTLBuffer>& buffer,
    size_t offset, uint32_t index, const char* what)
{
    if (!CheckBindingIndex(what, index, bindings.size()))
        return;
    if (buffer && offset > buffer->length())
        return ReportMTLValidationError(Text(what, "offset past the end of the buffer"));
    Retain(buffer);
    bindings[index].buffer = buffer;
    bindings[index].offset = offset;
}

// Moves the offset of a buffer already bound without retaining it again, since SetBuffer did so.
// It does not test whether the encoder is open; its callers do that first.
void MTLCommandEncoder::MoveBufferOffset(std::vector<MTLBufferBinding>& bindings, size_t offset, uint32_t index,
    const char* what)
{
    if (index >= bindings.size() || !bindings[index].buffer)
        return ReportMTLValidationError(Text(what, "no buffer bound at the index"));
    if (offset > bindings[index].buffer->length())
        return ReportMTLValidationError(Text(what, "offset past the end of the buffer"));
    bindings[index].offset = offset;
}

void MTLRenderCommandEncoder::SetBufferOffset(std::vector<MTLBufferBinding>& bindings, size_t offset, uint32_t index,
    const char* what)
{
    if (!CheckOpen(what))
        return;
    // The name is more than message text here: with ":atIndex:" appended it is the selector looked
    // up in the protocol, such as setVertexBufferOffset:atIndex:. Another spelling would look up
    // another method.
    if (!MTLBundle::MetalFramework().ProtocolDeclaresMethod("MTLRenderCommandEncoder", std::string(what) + ":atIndex:"))
        return ReportMTLValidationError(std::string("MTLRenderCommandEncoder does not respond to ") + what + ":atIndex:");
    MoveBufferOffset(bindings, offset, index, what);
}

void MTLRenderCommandEncoder::SetBytes(std::vector<MTLBufferBinding>& bindings, const void* bytes, size_t length,
    uint32_t index, const char* what)
{
    if (length > 4096)
        return ReportMTLValidationError(Text(what, "more than 4096 bytes"));
    if (length == 0)
        return ReportMTLValidationError(Text(what, "no bytes"));
    // The bytes are copied into a fresh buffer, so the caller may reuse its memory once this
    // returns. From here on the data is an ordinary binding at offset 0, retained by SetBuffer and
    // counted in draw records.
    auto buffer = std::make_shared<MTLBuffer>(device(), length, 0);
    std::memcpy(buffer->GpuMemory(), bytes, length);
    SetBuffer(bindings, buffer, 0, index, what);
}

void MTLRenderCommandEncoder::setVertexBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset, uint32_t index)
{
    SetBuffer(m_VertexBuffers, buffer, offset, index, "setVertexBuffer");
}

void MTLRenderCommandEncoder::setVertexBufferOffset(size_t offset, uint32_t index)
{
    SetBufferOffset(m_VertexBuffers, offset, index, "setVertexBufferOffset");
}

void MTLRenderCommandEncoder::setVertexBytes(const void* bytes, size_t length, uint32_t index)
{
    SetBytes(m_VertexBuffers, bytes, length, index, "setVertexBytes");
}

void MTLRenderCommandEncoder::setFragmentBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset, uint32_t index)
{
    SetBuffer(m_FragmentBuffers, buffer, offset, index, "setFragmentBuffer");
}

void MTLRenderCommandEncoder::setFragmentBufferOffset(size_t offset, uint32_t index)
{
    SetBufferOffset(m_FragmentBuffers, offset, index, "setFragmentBufferOffset");
}

void MTLRenderCommandEncoder::setFragmentBytes(const void* bytes, size_t length, uint32_t index)
{
    SetBytes(m_FragmentBuffers, bytes, length, index, "setFragmentBytes");
}

void MTLRenderCommandEncoder::setVertexTexture(const std::shared_ptr<MTLTexture>& texture, uint32_t index)
{
    if (RetainBinding("setVertexTexture", index, m_VertexTextures.size(), texture))
        m_VertexTextures[index] = texture;
}

void MTLRenderCommandEncoder::setFragmentTexture(const std::shared_ptr<MTLTexture>& texture, uint32_t index)
{
    if (RetainBinding("setFragmentTexture", index, m_FragmentTextures.size(), texture))
        m_FragmentTextures[index] = texture;
}

void MTLRenderCommandEncoder::setVertexSamplerState(const std::shared_ptr<MTLSamplerState>& sampler, uint32_t index)
{
    // Samplers are retained but not stored, so the draw checks and records do not cover them.
    RetainBinding("setVertexSamplerState", index, kMTLMaxSamplerBindings, sampler);
}

void MTLRenderCommandEncoder::setFragmentSamplerState(const std::shared_ptr<MTLSamplerState>& sampler, uint32_t index)
{
    RetainBinding("setFragmentSamplerState", index, kMTLMaxSamplerBindings, sampler);
}

void MTLRenderCommandEncoder::setViewport(const MTLViewport& viewport)
{
    if (CheckOpen("setViewport"))
        m_Viewport = viewport;
}

void MTLRenderCommandEncoder::setScissorRect(const MTLScissorRect& rect)
{
    if (!CheckOpen("setScissorRect"))
        return;
    // The scissor must lie inside the render target.
    for (const Attachment& a : m_Attachments)
    {
        if (!a.texture)
            continue;
        // The first attachment with a texture speaks for the pass, since CheckPass requires equal
        // sizes; hence the break. Once rect.x > width is ruled out, width - rect.x cannot wrap: at
        // width 100 and x 60, a rectangle 40 wide passes and 41 fails.
        const uint32_t width = a.texture->LevelWidth(a.level), height = a.texture->LevelHeight(a.level);
        if (rect.x > width || rect.width > width - rect.x || rect.y > height || rect.height > height - rect.y)
            return ReportMTLValidationError("setScissorRect: rectangle outside the render target");
        break;
    }
    m_Scissor = rect;
}

void MTLRenderCommandEncoder::setCullMode(MTLCullMode mode)
{
    if (CheckOpen("setCullMode"))
        m_CullMode = mode;
}

void MTLRenderCommandEncoder::setFrontFacingWinding(MTLWinding winding)
{
    if (CheckOpen("setFrontFacingWinding"))
        m_Winding = winding;
}

void MTLRenderCommandEncoder::setTriangleFillMode(MTLTriangleFillMode mode)
{
    if (CheckOpen("setTriangleFillMode"))
        m_FillMode = mode;
}

void MTLRenderCommandEncoder::setStencilReferenceValue(uint32_t value)
{
    if (CheckOpen("setStencilReferenceValue"))
        m_StencilReference = value;
}

void MTLRenderCommandEncoder::setDepthBias(float, float, float)
{
    CheckOpen("setDepthBias");
}

void MTLRenderCommandEncoder::setBlendColor(float, float, float, float)
{
    CheckOpen("setBlendColor");
}

// Decides whether a draw may be recorded, reporting the first fault it meets. vertexEnd and
// instanceEnd are one past the last vertex and instance read, so vertexStart 10 with 6 vertices
// gives 16. Indirect and patch draws pass false for checkVertexRanges and skip the vertex buffer
// checks.
bool MTLRenderCommandEncoder::ValidateDraw(const char* what, uint64_t vertexEnd, uint64_t instanceEnd,
    bool checkVertexRanges)
{
    if (!CheckOpen(what))
        return false;
    if (!m_Pipeline)
    {
        ReportMTLValidationError(Text(what, "no render pipeline state set"));
        return false;
    }
    for (uint32_t i = 0; i < 10; ++i)
    {
        // An empty slot counts as format 0 and must match too: a pipeline with a depth format is
        // refused in a pass without a depth attachment, and so is the reverse.
        const MTLPixelFormat pass = m_Attachments[i].texture ? m_Attachments[i].texture->pixelFormat() : 0;
        const MTLPixelFormat pipeline =
            i == kDepth ? m_Pipeline->DepthFormat() : i == kStencil ? m_Pipeline->StencilFormat() : m_Pipeline->ColorFormat(i);
        if (pass != pipeline)
        {
            const std::string name = i == kDepth ? "depth" : i == kStencil ? "stencil" : "colour " + std::to_string(i);
            ReportMTLValidationError(Text(what, name + " attachment format " + std::to_string(pass) +
                                                    " differs from the pipeline's " + std::to_string(pipeline)));
            return false;
        }
    }
    // The name decides the kind of draw, so the string that drawPatches passes has to stay exactly
    // this.
    const bool patches = std::string(what) == "drawPatches";
    if ((m_Pipeline->PatchType() != MTLPatchTypeNone) != patches)
    {
        ReportMTLValidationError(Text(what, patches ? "the pipeline has no post-tessellation vertex function"
                                                    : "a tessellation pipeline draws only patches"));
        return false;
    }
    if (m_Pipeline->SampleCount() != m_SampleCount)
    {
        ReportMTLValidationError(Text(what, "pipeline sample count " + std::to_string(m_Pipeline->SampleCount()) +
                                                " differs from the pass's " + std::to_string(m_SampleCount)));
        return false;
    }
    if (!checkVertexRanges)
        return true;
    for (const MTLRenderPipelineState::VertexFetch& fetch : m_Pipeline->VertexFetches())
    {
        const MTLBufferBinding* binding = fetch.bufferIndex < m_VertexBuffers.size() ? &m_VertexBuffers[fetch.bufferIndex] : nullptr;
        if (!binding || !binding->buffer)
        {
            ReportMTLValidationError(Text(what, "no vertex buffer at index " + std::to_string(fetch.bufferIndex)));
            return false;
        }
        // The number of elements this fetch reads, which is 1 unless it steps per vertex or per
        // instance. The per-instance division rounds up: instanceEnd 5 at a step rate of 2 gives
        // (5 + 2 - 1) / 2 = 3.
        uint64_t count = 1;
        if (fetch.step == MTLVertexStepFunctionPerVertex)
            count = vertexEnd;
        else if (fetch.step == MTLVertexStepFunctionPerInstance)
            count = (instanceEnd + fetch.stepRate - 1) / fetch.stepRate;
        if (count == 0)
            continue;
        // Compared by division: a huge count times the stride must not wrap to a small end.
        const uint64_t length = binding->buffer->length();
        // This is the end of element 0; the last element ends (count - 1) * stride further on.
        // With stride 16, size 12, zero offsets and 60 bytes, (60 - 12) / 16 = 3, so 4 elements
        // fit and a fifth is refused. Testing first <= length beforehand keeps length - first from
        // wrapping. With stride 0 every element reads the same bytes, so the first one settles it.
        const uint64_t first = uint64_t(binding->offset) + fetch.offset + fetch.size;
        const bool inside = first <= length && (fetch.stride == 0 || count - 1 <= (length - first) / fetch.stride);
        if (!inside)
        {
            ReportMTLValidationError(Text(what, "vertex buffer " + std::to_string(fetch.bufferIndex) + " read past its " +
                                                    std::to_string(length) + " bytes for " + std::to_string(count) +
                                                    " elements"));
            return false;
        }
    }
    return true;
}

// Completes a record with the state current at this moment and logs it. The parameter is a copy
// that the caller has filled with the kind and the draw's own arguments. m_Pipeline is used
// without a test, so ValidateDraw must have returned true before.
void MTLRenderCommandEncoder::Record(MTLDrawRecord record)
{
    record.pipelineKey = m_Pipeline->Key();
    record.depthStencilState = m_DepthStencil.get();
    for (uint32_t i = 0; i < kMTLMaxBufferBindings; ++i)
    {
        // Counts filled slots, not the highest index: buffers at 0 and 3 give 2.
        record.vertexBufferCount += m_VertexBuffers[i].buffer ? 1 : 0;
        record.fragmentBufferCount += m_FragmentBuffers[i].buffer ? 1 : 0;
    }
    for (uint32_t i = 0; i < kMTLMaxTextureBindings; ++i)
    {
        record.vertexTextureCount += m_VertexTextures[i] ? 1 : 0;
        record.fragmentTextureCount += m_FragmentTextures[i] ? 1 : 0;
    }
    record.sampleCount = m_SampleCount;
    record.viewport = m_Viewport;
    record.scissor = m_Scissor;
    record.cullMode = m_CullMode;
    record.winding = m_Winding;
    record.fillMode = m_FillMode;
    record.stencilReference = m_StencilReference;
    record.commandBufferLabel = m_CommandBuffer->label();
    record.encoderLabel = label();
    device()->AddDrawRecord(record);
}

void MTLRenderCommandEncoder::drawPrimitives(MTLPrimitiveType type, uint32_t vertexStart, uint32_t vertexCount,
    uint32_t instanceCount, uint32_t baseInstance)
{
    // Widened to 64 bits before adding, because a sum that wrapped in 32 bits would look small and
    // pass the range checks.
    if (!ValidateDraw("drawPrimitives", uint64_t(vertexStart) + vertexCount, uint64_t(baseInstance) + instanceCount, true))
        return;
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDraw;
    record.primitiveType = type;
    record.vertexStart = vertexStart;
    record.vertexCount = vertexCount;
    record.instanceCount = instanceCount;
    record.baseInstance = baseInstance;
    Record(record);
}

void MTLRenderCommandEncoder::drawIndexedPrimitives(MTLPrimitiveType type, uint32_t indexCount, MTLIndexType indexType,
    const std::shared_ptr<MTLBuffer>& indexBuffer, size_t indexBufferOffset, uint32_t instanceCount, int32_t baseVertex,
    uint32_t baseInstance)
{
    const char* what = "drawIndexedPrimitives";
    // The open check comes ahead of ValidateDraw because the index buffer is read first:
    // ValidateDraw needs the vertex end which that scan finds.
    if (!CheckOpen(what))
        return;
    const size_t indexSize = indexType == MTLIndexTypeUInt32 ? 4 : 2;
    if (indexBufferOffset % indexSize)
        return ReportMTLValidationError(Text(what, "index buffer offset not aligned to the index size"));
    // Covers all the bytes the loop below reads, and refuses a null buffer before it is
    // dereferenced.
    if (!CheckBufferRange(what, indexBuffer.get(), indexBufferOffset, size_t(indexCount) * indexSize))
        return;
    // The vertices the draw reads are those its indices name.
    int64_t vertexEnd = 0;
    // The scan sees the indices as the buffer holds them during this call.
    const uint8_t* indices = indexBuffer->GpuMemory() + indexBufferOffset;
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        uint32_t index;
        if (indexSize == 2)
        {
            uint16_t small;
            std::memcpy(&small, indices + 2 * i, 2);
            // The 16-bit restart index is widened to the 32-bit one, so one test below serves both
            // sizes. Otherwise 0xffff would count as vertex 65535 and demand a vertex buffer that
            // long.
            index = small == 0xffff ? 0xffffffffu : small;
        }
        else
        {
            std::memcpy(&index, indices + 4 * i, 4);
        }
        if (index == 0xffffffffu)
            continue; // primitive restart
        // One past the highest vertex: indices 0, 1 and 2 with baseVertex 10 give 13. The sum is
        // signed and 64 bits wide, because baseVertex may be negative and the result may exceed 32
        // bits. With no indices, or only restarts, the end stays 0 and per-vertex fetches are not
        // measured.
        vertexEnd = std::max<int64_t>(vertexEnd, int64_t(index) + baseVertex + 1);
        if (int64_t(index) + baseVertex < 0)
            return ReportMTLValidationError(Text(what, "base vertex makes an index negative"));
    }
    if (!ValidateDraw(what, uint64_t(vertexEnd), uint64_t(baseInstance) + instanceCount, true))
        return;
    Retain(indexBuffer);
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDrawIndexed;
    record.primitiveType = type;
    record.indexCount = indexCount;
    record.indexType = indexType;
    record.instanceCount = instanceCount;
    record.baseVertex = baseVertex;
    record.baseInstance = baseInstance;
    Record(record);
}

void MTLRenderCommandEncoder::drawPrimitivesIndirect(MTLPrimitiveType type,
    const std::shared_ptr<MTLBuffer>& indirectBuffer, size_t indirectBufferOffset)
{
    const char* what = "drawPrimitivesIndirect";
    // The counts lie in the indirect buffer and are not read here, so zeros are passed and the
    // vertex ranges stay unchecked.
    if (!ValidateDraw(what, 0, 0, false))
        return;
    if (indirectBufferOffset % 4)
        return ReportMTLValidationError(Text(what, "indirect buffer offset not aligned to 4"));
    // Metal's indirect draw arguments are four 32-bit values, 16 bytes in all.
    if (!CheckBufferRange(what, indirectBuffer.get(), indirectBufferOffset, 16))
        return;
    Retain(indirectBuffer);
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDrawIndirect;
    record.primitiveType = type;
    Record(record);
}

void MTLRenderCommandEncoder::drawIndexedPrimitivesIndirect(MTLPrimitiveType type, MTLIndexType indexType,
    const std::shared_ptr<MTLBuffer>& indexBuffer, size_t indexBufferOffset,
    const std::shared_ptr<MTLBuffer>& indirectBuffer, size_t indirectBufferOffset)
{
    const char* what = "drawIndexedPrimitivesIndirect";
    if (!ValidateDraw(what, 0, 0, false))
        return;
    if (indirectBufferOffset % 4)
        return ReportMTLValidationError(Text(what, "indirect buffer offset not aligned to 4"));
    // Length 0 tests only that the index buffer exists and its offset is not past the end, as the
    // index count lies in the indirect buffer. The indexed arguments are five 32-bit values, hence
    // 20 bytes.
    if (!CheckBufferRange(what, indexBuffer.get(), indexBufferOffset, 0) ||
        !CheckBufferRange(what, indirectBuffer.get(), indirectBufferOffset, 20))
        return;
    Retain(indexBuffer);
    Retain(indirectBuffer);
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDrawIndexedIndirect;
    record.primitiveType = type;
    record.indexType = indexType;
    Record(record);
}

void MTLRenderCommandEncoder::setTessellationFactorBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset,
    size_t instanceStride)
{
    if (!CheckOpen("setTessellationFactorBuffer"))
        return;
    // A null buffer passes whatever the offset and empties the binding, and drawPatches then
    // refuses to draw. The range is checked at the draw, since the size needed depends on the
    // pipeline and the patches.
    if (buffer && offset % 4)
        return ReportMTLValidationError("setTessellationFactorBuffer: offset not aligned to 4");
    Retain(buffer);
    m_TessellationFactors.buffer = buffer;
    m_TessellationFactors.offset = offset;
    m_TessellationFactorStride = instanceStride;
}

void MTLRenderCommandEncoder::setTessellationFactorScale(float scale)
{
    if (CheckOpen("setTessellationFactorScale"))
        m_TessellationFactorScale = scale;
}

void MTLRenderCommandEncoder::drawPatches(uint32_t numberOfPatchControlPoints, uint32_t patchStart, uint32_t patchCount,
    const std::shared_ptr<MTLBuffer>& patchIndexBuffer, size_t, uint32_t instanceCount, uint32_t baseInstance)
{
    const char* what = "drawPatches";
    if (!ValidateDraw(what, 0, 0, false))
        return;
    if (patchIndexBuffer)
        return ReportMTLValidationError(Text(what, "patch index buffers are not supported"));
    if (numberOfPatchControlPoints != m_Pipeline->PatchControlPointCount())
        return ReportMTLValidationError(Text(what, "control-point count differs from the vertex function's"));
    if (!m_TessellationFactors.buffer)
        return ReportMTLValidationError(Text(what, "no tessellation factor buffer set"));
    // The factors the GPU reads: one set, or one per patch, for every instance.
    const uint64_t factorSize = m_Pipeline->PatchType() == MTLPatchTypeQuad ? kMTLQuadTessellationFactorsSize
                                                                            : kMTLTriangleTessellationFactorsSize;
    const MTLTessellationFactorStepFunction step = m_Pipeline->FactorStepFunction();
    const bool perPatch = step == MTLTessellationFactorStepFunctionPerPatch ||
                          step == MTLTessellationFactorStepFunctionPerPatchAndPerInstance;
    const bool perInstance = step == MTLTessellationFactorStepFunctionPerInstance ||
                             step == MTLTessellationFactorStepFunctionPerPatchAndPerInstance;
    // Bytes from the bound offset to the end of the last factor set read. Per-patch sets are
    // indexed from patch 0, so patchStart 2 with patchCount 3 needs 5 sets, not 3.
    uint64_t needed = perPatch ? (uint64_t(patchStart) + patchCount) * factorSize : factorSize;
    // The last instance decides the end: baseInstance 1 with 2 instances adds 1 + 2 - 1 = 2
    // strides. Without the test for 0 instances, 0 + 0 - 1 would wrap to a huge number.
    if (perInstance && instanceCount > 0)
        needed += uint64_t(baseInstance + instanceCount - 1) * m_TessellationFactorStride;
    if (!CheckBufferRange(what, m_TessellationFactors.buffer.get(), m_TessellationFactors.offset, size_t(needed)))
        return;
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDrawPatches;
    // Shared record fields take on patch meanings here: vertexCount holds the control points per
    // patch and vertexStart the first patch.
    record.vertexCount = numberOfPatchControlPoints;
    record.vertexStart = patchStart;
    record.patchCount = patchCount;
    record.instanceCount = instanceCount;
    record.baseInstance = baseInstance;
    record.tessellationFactorOffset = m_TessellationFactors.offset;
    record.tessellationFactorInstanceStride = m_TessellationFactorStride;
    record.tessellationFactorScale = m_TessellationFactorScale;
    Record(record);
}

// ---------------------------------------------------------------------------------------------------

void MTLComputeCommandEncoder::setStageInRegion(const MTLRegion& region)
{
    if (CheckOpen("setStageInRegion"))
        m_StageInRegion = region;
}

void MTLComputeCommandEncoder::setComputePipelineState(const std::shared_ptr<MTLComputePipelineState>& state)
{
    SetState("setComputePipelineState", m_Pipeline, state);
}

void MTLComputeCommandEncoder::setBuffer(const std::shared_ptr<MTLBuffer>& buffer, size_t offset, uint32_t index)
{
    SetBuffer(m_Buffers, buffer, offset, index, "setBuffer");
}

void MTLComputeCommandEncoder::setBufferOffset(size_t offset, uint32_t index)
{
    if (CheckOpen("setBufferOffset"))
        MoveBufferOffset(m_Buffers, offset, index, "setBufferOffset");
}

void MTLComputeCommandEncoder::setBytes(const void* bytes, size_t length, uint32_t index)
{
    if (length == 0 || length > 4096)
        return ReportMTLValidationError("setBytes: length must be 1 to 4096 bytes");
    auto buffer = std::make_shared<MTLBuffer>(device(), length, 0);
    std::memcpy(buffer->GpuMemory(), bytes, length);
    // The open and index checks happen in this call, which also retains the copy; if it refuses,
    // the new buffer is freed on return.
    setBuffer(buffer, 0, index);
}

void MTLComputeCommandEncoder::setTexture(const std::shared_ptr<MTLTexture>& texture, uint32_t index)
{
    // Keeps the highest index used plus one, not the number of textures bound: binding only index
    // 4 gives 5. Binding null does not lower it.
    if (RetainBinding("setTexture", index, kMTLMaxTextureBindings, texture) && texture)
        m_TextureCount = std::max(m_TextureCount, index + 1);
}

void MTLComputeCommandEncoder::setSamplerState(const std::shared_ptr<MTLSamplerState>& sampler, uint32_t index)
{
    RetainBinding("setSamplerState", index, kMTLMaxSamplerBindings, sampler);
}

void MTLComputeCommandEncoder::setThreadgroupMemoryLength(size_t length, uint32_t)
{
    if (CheckOpen("setThreadgroupMemoryLength") && length % 16)
        ReportMTLValidationError("setThreadgroupMemoryLength: length not a multiple of 16");
}

bool MTLComputeCommandEncoder::ValidateDispatch(const char* what, const MTLSize& threads)
{
    if (!CheckOpen(what))
        return false;
    if (!m_Pipeline)
    {
        ReportMTLValidationError(Text(what, "no compute pipeline state set"));
        return false;
    }
    // The product is 0 when any dimension is 0, so one test catches all three. The axes are also
    // tested alone: with a total limit of 1024 and a width limit of 512, a group of 1024 by 1 by 1
    // passes the first and fails the second.
    const uint64_t total = uint64_t(threads.width) * threads.height * threads.depth;
    const MTLSize limit = device()->maxThreadsPerThreadgroup();
    if (total == 0 || total > m_Pipeline->maxTotalThreadsPerThreadgroup() || threads.width > limit.width ||
        threads.height > limit.height || threads.depth > limit.depth)
    {
        ReportMTLValidationError(Text(what, "threads per threadgroup " + std::to_string(total) + " outside 1 to " +
                                                std::to_string(m_Pipeline->maxTotalThreadsPerThreadgroup())));
        return false;
    }
    return true;
}

// A dispatch's record: the pipeline, the bindings and the labels, for the device's draw log.
void MTLComputeCommandEncoder::Record(MTLDrawRecord record)
{
    record.pipelineKey = m_Pipeline->Key();
    // Compute bindings go into the record's vertex fields, which the render encoder uses for its
    // vertex stage; the record's kind tells the two apart.
    for (const MTLBufferBinding& binding : m_Buffers)
        record.vertexBufferCount += binding.buffer ? 1 : 0;
    record.vertexTextureCount = m_TextureCount;
    record.commandBufferLabel = m_CommandBuffer->label();
    record.encoderLabel = label();
    device()->AddDrawRecord(record);
}

void MTLComputeCommandEncoder::dispatchThreadgroups(const MTLSize& threadgroups, const MTLSize& threadsPerThreadgroup)
{
    if (!ValidateDispatch("dispatchThreadgroups", threadsPerThreadgroup))
        return;
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDispatch;
    record.threadgroups = threadgroups;
    record.stageInRegion = m_StageInRegion;
    record.threadsPerThreadgroup = threadsPerThreadgroup;
    Record(record);
}

void MTLComputeCommandEncoder::dispatchThreadgroupsWithIndirectBuffer(const std::shared_ptr<MTLBuffer>& indirectBuffer,
    size_t indirectBufferOffset, const MTLSize& threadsPerThreadgroup)
{
    const char* what = "dispatchThreadgroupsWithIndirectBuffer";
    if (!ValidateDispatch(what, threadsPerThreadgroup))
        return;
    if (indirectBufferOffset % 4)
        return ReportMTLValidationError(Text(what, "indirect buffer offset not aligned to 4"));
    // Three 32-bit threadgroup counts, one per axis, make 12 bytes. They are not read here, so the
    // record is logged without them.
    if (!CheckBufferRange(what, indirectBuffer.get(), indirectBufferOffset, 12))
        return;
    Retain(indirectBuffer);
    MTLDrawRecord record;
    record.kind = MTLDrawRecord::kDispatchIndirect;
    record.threadsPerThreadgroup = threadsPerThreadgroup;
    Record(record);
}

// ---------------------------------------------------------------------------------------------------

void MTLBlitCommandEncoder::copyFromBuffer(const std::shared_ptr<MTLBuffer>& source, size_t sourceOffset,
    const std::shared_ptr<MTLBuffer>& destination, size_t destinationOffset, size_t size)
{
    const char* what = "copyFromBuffer";
    if (!CheckOpen(what) || !CheckBufferRange(what, source.get(), sourceOffset, size) ||
        !CheckBufferRange(what, destination.get(), destinationOffset, size))
        return;
    Retain(source);
    Retain(destination);
    m_CommandBuffer->AddStep([source, sourceOffset, destination, destinationOffset, size] {
        // memmove, not memcpy, because source and destination may be overlapping ranges of one
        // buffer.
        std::memmove(destination->GpuMemory() + destinationOffset, source->GpuMemory() + sourceOffset, size);
    });
}

void MTLBlitCommandEncoder::copyFromTexture(const std::shared_ptr<MTLTexture>& source, uint32_t sourceSlice,
    uint32_t sourceLevel, const MTLOrigin& sourceOrigin, const MTLSize& sourceSize,
    const std::shared_ptr<MTLTexture>& destination, uint32_t destinationSlice, uint32_t destinationLevel,
    const MTLOrigin& destinationOrigin)
{
    const char* what = "copyFromTexture";
    if (!CheckOpen(what))
        return;
    if (!source || !destination)
        return ReportMTLValidationError(Text(what, "no texture"));
    const MTLPixelFormatInfo from = GetMTLPixelFormatInfo(source->pixelFormat());
    const MTLPixelFormatInfo to = GetMTLPixelFormatInfo(destination->pixelFormat());
    // Blocks are copied raw, without conversion, so the formats may differ as long as their blocks
    // agree in bytes and in pixels.
    if (from.bytesPerBlock != to.bytesPerBlock || from.blockWidth != to.blockWidth || from.blockHeight != to.blockHeight)
        return ReportMTLValidationError(Text(what, "pixel formats are not copy compatible"));
    // PlaceOf scales row lengths by the sample count, so unequal counts would give the two sides
    // rows of different length.
    if (source->sampleCount() != destination->sampleCount())
        return ReportMTLValidationError(Text(what, "sample counts differ"));
    if (!source->CheckRegion(what, sourceOrigin, sourceSize, sourceLevel, sourceSlice) ||
        !destination->CheckRegion(what, destinationOrigin, sourceSize, destinationLevel, destinationSlice))
        return;
    Retain(source);
    Retain(destination);
    // Capture by value also copies what the reference parameters refer to, so the step owns its
    // origins, sizes and shared_ptrs.
    m_CommandBuffer->AddStep([=] {
        const TexturePlace a = PlaceOf(*source, sourceLevel, sourceSlice, sourceOrigin, sourceSize);
        const TexturePlace b = PlaceOf(*destination, destinationLevel, destinationSlice, destinationOrigin, sourceSize);
        CopyRows(a.start, a.rowPitch, a.imagePitch, b.start, b.rowPitch, b.imagePitch, a.rowBytes, a.rows, sourceSize.depth);
    });
}

// Serves both directions, with toTexture choosing which side is read in the step. The offset and
// the two pitches describe the buffer, while origin, slice and level belong to the texture.
void MTLBlitCommandEncoder::BufferTextureCopy(const char* what, const std::shared_ptr<MTLBuffer>& buffer, size_t offset,
    size_t bytesPerRow, size_t bytesPerImage, const MTLSize& size, const std::shared_ptr<MTLTexture>& texture,
    uint32_t slice, uint32_t level, const MTLOrigin& origin, bool toTexture)
{
    if (!CheckOpen(what))
        return;
    if (!texture)
        return ReportMTLValidationError(Text(what, "no texture"));
    if (texture->sampleCount() > 1)
        return ReportMTLValidationError(Text(what, "multisampled texture"));
    if (!texture->CheckRegion(what, origin, size, level, slice))
        return;
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(texture->pixelFormat());
    const size_t rowBytes = GetMTLBytesPerRow(texture->pixelFormat(), size.width);
    const size_t rows = (size.height + info.blockHeight - 1) / info.blockHeight;
    // The image pitch matters only with more than one depth slice, so a flat region may pass 0.
    // Smaller pitches would make rows or images overlap.
    if (bytesPerRow < rowBytes || (size.depth > 1 && bytesPerImage < bytesPerRow * rows))
        return ReportMTLValidationError(Text(what, "row or image pitch too small"));
    // An empty region is accepted and does nothing. It has to leave before the extent is computed,
    // where depth - 1 or rows - 1 would wrap.
    if (size.width == 0 || size.height == 0 || size.depth == 0)
        return;
    // The last row counts only the bytes it uses, not a full pitch: 4 rows of 16 bytes at a row
    // pitch of 256 and depth 1 need 3 * 256 + 16 = 784 bytes.
    const size_t extent = (size.depth - 1) * bytesPerImage + (rows - 1) * bytesPerRow + rowBytes;
    if (!CheckBufferRange(what, buffer.get(), offset, extent))
        return;
    Retain(buffer);
    Retain(texture);
    m_CommandBuffer->AddStep([=] {
        const TexturePlace place = PlaceOf(*texture, level, slice, origin, size);
        uint8_t* memory = buffer->GpuMemory() + offset;
        if (toTexture)
            CopyRows(memory, bytesPerRow, bytesPerImage, place.start, place.rowPitch, place.imagePitch, rowBytes, rows, size.depth);
        else
            CopyRows(place.start, place.rowPitch, place.imagePitch, memory, bytesPerRow, bytesPerImage, rowBytes, rows, size.depth);
    });
}

void MTLBlitCommandEncoder::copyFromBufferToTexture(const std::shared_ptr<MTLBuffer>& source, size_t sourceOffset,
    size_t sourceBytesPerRow, size_t sourceBytesPerImage, const MTLSize& sourceSize,
    const std::shared_ptr<MTLTexture>& destination, uint32_t destinationSlice, uint32_t destinationLevel,
    const MTLOrigin& destinationOrigin)
{
    BufferTextureCopy("copyFromBuffer:toTexture", source, sourceOffset, sourceBytesPerRow, sourceBytesPerImage,
        sourceSize, destination, destinationSlice, destinationLevel, destinationOrigin, true);
}

void MTLBlitCommandEncoder::copyFromTextureToBuffer(const std::shared_ptr<MTLTexture>& source, uint32_t sourceSlice,
    uint32_t sourceLevel, const MTLOrigin& sourceOrigin, const MTLSize& sourceSize,
    const std::shared_ptr<MTLBuffer>& destination, size_t destinationOffset, size_t destinationBytesPerRow,
    size_t destinationBytesPerImage)
{
    // The helper takes the buffer first whichever way the bytes go, so source and destination
    // change places in this call.
    BufferTextureCopy("copyFromTexture:toBuffer", destination, destinationOffset, destinationBytesPerRow,
        destinationBytesPerImage, sourceSize, source, sourceSlice, sourceLevel, sourceOrigin, false);
}

void MTLBlitCommandEncoder::generateMipmapsForTexture(const std::shared_ptr<MTLTexture>& texture)
{
    const char* what = "generateMipmapsForTexture";
    if (!CheckOpen(what))
        return;
    if (!texture)
        return ReportMTLValidationError(Text(what, "no texture"));
    const MTLPixelFormat format = texture->pixelFormat();
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(format);
    // BoxFilterLevel steps by single pixels with one sample each, so block-compressed and
    // multisampled textures are refused, and depth and stencil formats with them.
    if (info.blockWidth > 1 || IsMTLDepthFormat(format) || IsMTLStencilFormat(format) || texture->sampleCount() > 1)
        return ReportMTLValidationError(Text(what, "pixel format " + std::to_string(format) + " cannot be filtered"));
    Retain(texture);
    if (info.kind == kMTLPixelOpaque)
        return NoteUnexecuted("mip generation", format);
    m_CommandBuffer->AddStep([texture] {
        // Levels run upwards from 1 because each is filtered from the one before it. A texture
        // with a single level is left as it is.
        for (uint32_t slice = 0; slice < texture->SliceCount(); ++slice)
            for (uint32_t level = 1; level < texture->mipmapLevelCount(); ++level)
                BoxFilterLevel(*texture, slice, level);
    });
}

void MTLBlitCommandEncoder::fillBuffer(const std::shared_ptr<MTLBuffer>& buffer, MTLRange range, uint8_t value)
{
    const char* what = "fillBuffer";
    if (!CheckOpen(what) || !CheckBufferRange(what, buffer.get(), range.location, range.length))
        return;
    Retain(buffer);
    // A length of 0 passes the range check and gives a step that writes nothing.
    m_CommandBuffer->AddStep([buffer, range, value] {
        std::memset(buffer->GpuMemory() + range.location, value, range.length);
    });
}

void MTLBlitCommandEncoder::synchronizeResource(const std::shared_ptr<MTLResource>& resource)
{
    // Adds no step to the command buffer; the resource is only retained.
    if (CheckOpen("synchronizeResource"))
        Retain(resource);
}
