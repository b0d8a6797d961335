/*
 * Keeps a two-level table from texture ID to heap-allocated entry and creates, fills and replaces
 * the textures in it. Lookup reads through atomics without a lock, while Store and Clear serialise
 * on one mutex. Pages appear when an ID in their range is first stored and stay until Clear.
 * CreateTexture and Register add an entry or reuse the existing one; Set and SetSamplerParams
 * change only an entry that is already there. Unregister and Clear delete entries, so a pointer
 * from Lookup must not be kept past them.
 */
#include "Runtime/GfxDevice/metal/MetalTextureMap.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/metal/MetalFormats.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
// 1024 pages of 1024 slots cover 1,048,576 IDs, exactly 0 to kMaxID, so an ID that passes CheckID
// cannot index outside the table. Change these together with kMaxID.
const uint32_t kPageSize = 1024;
const uint32_t kPageCount = 1024;

struct Page
{
    // The slots own their entries through raw pointers; Unregister and Clear do the deleting.
    std::atomic<MetalTextureEntry*> slots[kPageSize];
    Page()
    {
        // Relaxed order is enough here, because no other thread can see the page until Store
        // publishes it with a release store.
        for (std::atomic<MetalTextureEntry*>& slot : slots)
            slot.store(nullptr, std::memory_order_relaxed);
    }
};

// Static storage starts zeroed, so a page reads as null until its first store.
std::atomic<Page*> s_Pages[kPageCount];
std::mutex s_StoreMutex;

bool CheckID(uint32_t id, const char* what)
{
    if (id <= MetalTextureMap::kMaxID)
        return true;
    ErrorString(Format("Resource ID out of range in %s: %u (max is %u)", what, id, uint32_t(MetalTextureMap::kMaxID)).c_str());
    return false;
}

// Puts an entry pointer in its slot: ID 5000 goes to page 4, slot 904. The pointer it overwrites
// is not freed, so the caller must delete the old entry.
void Store(uint32_t id, MetalTextureEntry* entry)
{
    if (!CheckID(id, "UpdateResource"))
        return;
    std::lock_guard<std::mutex> lock(s_StoreMutex);
    Page* page = s_Pages[id / kPageSize].load(std::memory_order_acquire);
    if (page == nullptr)
    {
        // Clearing an ID whose page was never made needs no page.
        if (entry == nullptr)
            return;
        page = new Page;
        // Pairs with the acquire load in Lookup: a reader that sees the page also sees its slots
        // set to null.
        s_Pages[id / kPageSize].store(page, std::memory_order_release);
    }
    page->slots[id % kPageSize].store(entry, std::memory_order_release);
}

// Counts the levels down to a single texel along the largest side: 256 x 64 x 1 halves eight times
// and gives 9. A size of 0 or 1 gives 1.
uint32_t MipCountFor(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t size = std::max(std::max(width, height), depth), count = 1;
    while (size > 1)
    {
        size >>= 1;
        ++count;
    }
    return count;
}

// Bytes of one row of blocks and of one image of a level.
void LevelPitches(TextureFormat format, uint32_t width, uint32_t height, size_t& rowBytes, size_t& imageBytes)
{
    // A row pitch covers four pixel rows for compressed formats and one for the others.
    const int blockRows = IsCompressedTextureFormat(format) ? 4 : 1;
    rowBytes = size_t(CalculateImageSize(int(width), blockRows, format));
    imageBytes = size_t(CalculateImageSize(int(width), int(height), format));
}
} // namespace

MetalTextureEntry* MetalTextureMap::Lookup(uint32_t id, const char* what)
{
    if (!CheckID(id, what))
        return nullptr;
    Page* page = s_Pages[id / kPageSize].load(std::memory_order_acquire);
    return page != nullptr ? page->slots[id % kPageSize].load(std::memory_order_acquire) : nullptr;
}

bool MetalTextureMap::CreateTexture(uint32_t id, int32_t dimension, TextureFormat format, const uint8_t* data,
                                    uint32_t dataSize, uint32_t sliceBytes, int32_t width, int32_t height, int32_t depth,
                                    int32_t mipCount, int32_t colorSpace)
{
    MTLDevice* device = GetMetalDevice();
    if (device == nullptr || width <= 0 || height <= 0 || !CheckID(id, "UpdateResource"))
        return false;
    // A depth of zero or less counts as one slice or plane.
    const uint32_t n = uint32_t(std::max(depth, 1));
    TextureFormat uploadFormat = format;
    const MTLPixelFormat pixelFormat = GetMetalPixelFormatForTextureFormat(format, colorSpace == 1, &uploadFormat);
    if (pixelFormat == MTLPixelFormatInvalid)
        return false;
    if (uploadFormat != format && IsCompressedTextureFormat(format))
    {
        // Decompression is the image layer's; without it the texture cannot be made.
        ErrorString(Format("Metal: texture format %d cannot be sampled on this device", int(format)).c_str());
        return false;
    }

    const uint32_t fullChain = MipCountFor(uint32_t(width), uint32_t(height), dimension == 3 ? n : 1);
    // Levels smaller than the format's minimum size are cut from the requested count. With a
    // minimum of 4, k is 3, so a 256 x 256 texture asked for 9 levels gets 7 and ends at 4 x 4. A
    // request of k - 1 levels or fewer, negative ones included, gives 1 and never reaches the
    // unsigned subtraction.
    const int32_t minSize = std::max(GetTextureFormatMinimumMipSize(uploadFormat), 1);
    const uint32_t k = MipCountFor(uint32_t(minSize), uint32_t(minSize), 1);
    const uint32_t levels =
        std::min(fullChain, mipCount > int32_t(k - 1) ? uint32_t(mipCount) - (k - 1) : 1u);

    MTLTextureDescriptor desc;
    switch (dimension)
    {
    case 3: desc.textureType = MTLTextureType3D; break;
    case 4: desc.textureType = MTLTextureTypeCube; break;
    case 5: desc.textureType = MTLTextureType2DArray; break;
    case 6: desc.textureType = MTLTextureTypeCubeArray; break;
    default: desc.textureType = MTLTextureType2D; break;
    }
    desc.width = uint32_t(width);
    desc.height = uint32_t(height);
    // The depth argument means planes for a 3D texture but array elements for dimensions 5 and 6.
    // For a cube array it counts whole cubes, which is why the slice count further down multiplies
    // it by six.
    desc.depth = dimension == 3 ? n : 1;
    desc.arrayLength = dimension == 5 || dimension == 6 ? n : 1;
    desc.pixelFormat = pixelFormat;
    desc.mipmapLevelCount = levels;
    // The pixel format view usage is what lets GetCopyTexturePair make a view of this texture in
    // another format.
    desc.usage = MTLTextureUsageShaderRead | MTLTextureUsageRenderTarget | MTLTextureUsagePixelFormatView;

    // The data every slice and level needs, in the source format; shorter data is refused, not overread.
    const uint32_t slices = dimension == 4 ? 6 : dimension == 6 ? 6 * n : dimension == 5 ? n : 1;
    // Summed in 64 bits so that large textures cannot wrap the total and pass the size test.
    uint64_t perSlice = 0;
    for (uint32_t level = 0; level < levels; ++level)
    {
        const uint32_t w = std::max(1, width >> level), h = std::max(1, height >> level);
        const uint32_t images = dimension == 3 ? std::max(1u, n >> level) : 1;
        perSlice += uint64_t(CalculateImageSize(int(w), int(h), format)) * images;
    }
    // With several slices, a sliceBytes of 0 means they are packed without gaps. A single slice
    // needs no stride.
    const uint64_t stride = slices > 1 ? (sliceBytes != 0 ? sliceBytes : perSlice) : 0;
    // The last slice needs only its own bytes, not a full stride: six slices of 900 bytes set 1000
    // apart need 5 * 1000 + 900 = 5900.
    if (data == nullptr || (slices > 1 && stride < perSlice) || stride * (slices - 1) + perSlice > dataSize)
    {
        ErrorString(Format("Metal: texture upload data is too small (%u bytes for %u slices of %llu bytes)", dataSize,
                           slices, static_cast<unsigned long long>(perSlice))
                        .c_str());
        return false;
    }

    std::shared_ptr<MTLTexture> texture = device->newTextureWithDescriptor(desc);
    if (!texture)
    {
        // From here on a failure also removes the ID's previous entry, whereas the refusals above
        // leave it as it was.
        Unregister(id);
        return false;
    }
    // An existing entry is reused, so its sampling parameters survive and pointers to it stay
    // valid.
    MetalTextureEntry* entry = Lookup(id);
    if (entry == nullptr)
    {
        entry = new MetalTextureEntry;
        entry->texture = texture;
        Store(id, entry);
    }
    else
        entry->texture = texture;

    std::vector<uint8_t> converted;
    for (uint32_t s = 0; s < slices; ++s)
    {
        // Each slice starts again from its stride, which skips any padding after the previous one.
        const uint8_t* source = data + stride * s;
        for (uint32_t level = 0; level < levels; ++level)
        {
            const uint32_t w = std::max(1, width >> level), h = std::max(1, height >> level);
            const uint32_t images = dimension == 3 ? std::max(1u, n >> level) : 1;
            size_t rowBytes = 0, imageBytes = 0, sourceRow = 0, sourceImage = 0;
            LevelPitches(uploadFormat, w, h, rowBytes, imageBytes);
            LevelPitches(format, w, h, sourceRow, sourceImage);
            for (uint32_t z = 0; z < images; ++z)
            {
                const uint8_t* bytes = source;
                if (uploadFormat != format)
                {
                    // Resized for each image, since the pitches shrink with the level.
                    converted.assign(imageBytes, 0);
                    ImageReference from(int(w), int(h), int(sourceRow), format, const_cast<uint8_t*>(source));
                    ImageReference to(int(w), int(h), int(rowBytes), uploadFormat, converted.data());
                    to.BlitImage(from);
                    bytes = converted.data();
                }
                MTLRegion region;
                // Volumes go up one plane at a time, with the plane chosen by the region's z
                // origin while the slice index stays 0.
                region.origin = MTLOrigin{0, 0, dimension == 3 ? z : 0};
                region.size = MTLSize{w, h, 1};
                texture->replaceRegion(region, level, s, bytes, rowBytes, imageBytes);
                // Advances by the source format's size even after a conversion, because the
                // caller's data is laid out in that format.
                source += sourceImage;
            }
        }
    }
    return true;
}

void MetalTextureMap::UploadSubRect(uint32_t id, const uint8_t* data, uint32_t dataSize, int32_t x, int32_t y,
                                    int32_t width, int32_t height, TextureFormat format)
{
    MetalTextureEntry* entry = Lookup(id);
    if (entry == nullptr || !entry->texture || data == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0)
        return;
    // Rows are taken as tightly packed: 16 x 8 pixels of 4 bytes need 64 * 8 = 512 bytes. Only
    // level 0 of slice 0 is written.
    const size_t rowBytes = size_t(width) * size_t(GetBytesPerPixel(format));
    if (uint64_t(rowBytes) * uint64_t(height) > dataSize)
    {
        ErrorString("Metal: texture upload data is too small for the rectangle");
        return;
    }
    MTLRegion region;
    region.origin = MTLOrigin{uint32_t(x), uint32_t(y), 0};
    region.size = MTLSize{uint32_t(width), uint32_t(height), 1};
    entry->texture->replaceRegion(region, 0, 0, data, rowBytes, 0);
}

void MetalTextureMap::Register(uint32_t id, const std::shared_ptr<MTLTexture>& texture)
{
    if (!CheckID(id, "UpdateResource"))
        return;
    if (MetalTextureEntry* entry = Lookup(id))
    {
        entry->texture = texture;
        // The old resolve texture belonged to the replaced texture. A caller that has a new one
        // must therefore call Set after Register, not before.
        entry->secondTexture.reset();
        return;
    }
    MetalTextureEntry* entry = new MetalTextureEntry;
    entry->texture = texture;
    Store(id, entry);
}

void MetalTextureMap::Set(uint32_t id, const std::shared_ptr<MTLTexture>& texture)
{
    if (MetalTextureEntry* entry = Lookup(id))
        entry->secondTexture = texture;
}

void MetalTextureMap::Unregister(uint32_t id)
{
    MetalTextureEntry* entry = Lookup(id);
    if (entry == nullptr)
        return;
    // The slot is emptied before the delete, so a lookup that starts afterwards finds null.
    Store(id, nullptr);
    delete entry;
}

void MetalTextureMap::SetSamplerParams(uint32_t id, const GfxSamplerSettings& settings)
{
    MetalTextureEntry* entry = Lookup(id);
    if (entry == nullptr)
        return;
    // Each setting is narrowed to one byte, the room it has in the sampler key.
    entry->filter = uint8_t(settings.filter);
    entry->wrapU = uint8_t(settings.wrapU);
    entry->wrapV = uint8_t(settings.wrapV);
    entry->wrapW = uint8_t(settings.wrapW);
    entry->aniso = uint8_t(settings.anisotropy);
    entry->flags = settings.hasMipMaps != 0 ? 1 : 0;
}

std::shared_ptr<MTLTexture> MetalTextureMap::GetNativeTexture(uint32_t id)
{
    MetalTextureEntry* entry = Lookup(id);
    if (entry == nullptr)
        return nullptr;
    entry->nativeFlags |= 1;
    return entry->texture;
}

void MetalTextureMap::Clear()
{
    std::lock_guard<std::mutex> lock(s_StoreMutex);
    for (std::atomic<Page*>& slot : s_Pages)
    {
        // Each page is unlinked from the table before its entries and then the page itself are
        // deleted.
        Page* page = slot.exchange(nullptr);
        if (page == nullptr)
            continue;
        for (std::atomic<MetalTextureEntry*>& entry : page->slots)
            delete entry.exchange(nullptr);
        delete page;
    }
}
