/*
 * Keeps buffers and textures in ordinary CPU vectors and checks calls on them, reporting misuse
 * through ReportMTLValidationError. A texture has one vector per slice and mip level, and views
 * reach the same vectors through a level and slice offset. A heap holds no bytes itself: it books
 * ranges in a shared MTLHeapSpace, and the resource that received a range gives it back on
 * destruction. A resource made from a heap is therefore booked first and attached afterwards. The
 * booking is guarded by a mutex; resource contents are not.
 */
#include "Platform/Metal/MetalResources.h"

#include "Platform/Metal/MetalPixelFormats.h"
#include "Platform/Metal/MetalValidation.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// Heap resources are placed on this boundary, as on the GPUs the engine targets.
const size_t kHeapAlignment = 256;

// Divides rather than masks, so the alignment need not be a power of two, but it must not be 0.
// With 256, 257 becomes 512 and 0 stays 0.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

// First fit: takes the lowest gap that holds the aligned range. With 1024 bytes and ranges of 100
// at 0 and 512, a request for 200 aligned to 256 lands at 256. On failure the offset is left
// untouched.
bool MTLHeapSpace::Allocate(size_t length, size_t alignment, size_t& offset)
{
    std::lock_guard<std::mutex> lock(mutex);
    size_t candidate = 0;
    size_t index = 0;
    // Runs one step past the last range so that the space behind it is tried too.
    for (; index <= used.size(); ++index)
    {
        const size_t end = index < used.size() ? used[index].first : size;
        candidate = AlignUp(candidate, alignment);
        // Alignment can push the candidate past the end of the gap, so that is tested before the
        // unsigned subtraction, which would otherwise wrap to a huge size.
        if (candidate <= end && end - candidate >= length)
            break;
        if (index < used.size())
            candidate = used[index].first + used[index].second;
    }
    // Leaving the loop without a break puts the index one beyond the tail gap, meaning nothing
    // fitted.
    if (index > used.size())
        return false;
    // Inserting before the range that ends the gap keeps the list sorted, which the gap searches
    // rely on.
    used.insert(used.begin() + index, std::make_pair(candidate, length));
    offset = candidate;
    return true;
}

// Finds the range by its exact start, so it needs the offset Allocate returned. An unknown offset
// is ignored, and the remaining ranges do not move.
void MTLHeapSpace::Free(size_t offset)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < used.size(); ++i)
    {
        if (used[i].first == offset)
        {
            used.erase(used.begin() + i);
            return;
        }
    }
}

// Counts requested lengths without alignment padding: buffers of 100 bytes at 0 and 256 give 200.
size_t MTLHeapSpace::UsedBytes()
{
    std::lock_guard<std::mutex> lock(mutex);
    size_t total = 0;
    for (const auto& range : used)
        total += range.second;
    return total;
}

// Walks the gaps as Allocate does, but measures each from its aligned start: 1024 bytes with 100
// used at 0 leave 768 for an alignment of 256. The answer may be outdated once the lock is
// released, if other threads allocate.
size_t MTLHeapSpace::LargestFree(size_t alignment)
{
    std::lock_guard<std::mutex> lock(mutex);
    size_t largest = 0;
    size_t start = 0;
    for (size_t index = 0; index <= used.size(); ++index)
    {
        const size_t end = index < used.size() ? used[index].first : size;
        const size_t aligned = AlignUp(start, alignment ? alignment : 1);
        if (aligned < end)
            largest = std::max(largest, end - aligned);
        if (index < used.size())
            start = used[index].first + used[index].second;
    }
    return largest;
}

MTLResource::~MTLResource()
{
    // The shared pointer keeps the bookkeeping alive, so this works even when the heap object was
    // destroyed first.
    if (m_HeapSpace)
        m_HeapSpace->Free(m_HeapOffset);
}

// Hands over the duty to free the range, so it is called once, after a successful Allocate. The
// heap pointer is plain and does not keep the heap alive.
void MTLResource::AttachToHeap(MTLHeap* heap, std::shared_ptr<MTLHeapSpace> space, size_t offset)
{
    m_Heap = heap;
    m_HeapSpace = std::move(space);
    m_HeapOffset = offset;
}

// The storage mode is packed into the option bits and is unpacked here for the base class. The
// memory starts zeroed.
MTLBuffer::MTLBuffer(MTLDevice* device, size_t length, MTLResourceOptions options)
    : MTLResource(device, MTLStorageMode((options & MTLResourceStorageModeMask) >> MTLResourceStorageModeShift)),
      m_Memory(length),
      m_Options(options)
{
}

void* MTLBuffer::contents()
{
    // The memory exists in these modes too, and GpuMemory still returns it.
    if (storageMode() == MTLStorageModePrivate || storageMode() == MTLStorageModeMemoryless)
        return nullptr;
    return m_Memory.data();
}

// Purely a check: CPU and GPU sides use the same vector, so there is nothing to synchronise.
void MTLBuffer::didModifyRange(MTLRange range)
{
    // Comparing the length with what remains after the location avoids an overflowing sum. An
    // empty range at the very end is accepted.
    if (storageMode() != MTLStorageModeManaged)
        ReportMTLValidationError("didModifyRange: on a buffer that is not managed");
    else if (range.location > m_Memory.size() || range.length > m_Memory.size() - range.location)
        ReportMTLValidationError("didModifyRange: range outside the buffer");
}

MTLTexture::MTLTexture(MTLDevice* device, const MTLTextureDescriptor& descriptor)
    : MTLResource(device, descriptor.storageMode), m_Desc(descriptor)
{
    // Zero counts are raised to 1 before any size is computed from them.
    if (m_Desc.mipmapLevelCount == 0)
        m_Desc.mipmapLevelCount = 1;
    if (m_Desc.sampleCount == 0)
        m_Desc.sampleCount = 1;
    const uint32_t slices = SliceCount();
    m_StorageLevels = m_Desc.mipmapLevelCount;
    // Levels of a slice lie next to each other: a cube with 3 levels has 18 entries, and slice 2,
    // level 1 is entry 7.
    m_Levels = std::make_shared<std::vector<std::vector<uint8_t>>>(size_t(slices) * m_StorageLevels);
    for (uint32_t slice = 0; slice < slices; ++slice)
        for (uint32_t level = 0; level < m_Desc.mipmapLevelCount; ++level)
            (*m_Levels)[size_t(slice) * m_StorageLevels + level].resize(LevelBytes(level));
}

std::shared_ptr<MTLTexture> MTLTexture::newTextureViewWithPixelFormat(MTLPixelFormat format)
{
    MTLRange levels, slices;
    levels.length = m_Desc.mipmapLevelCount;
    slices.length = SliceCount();
    return newTextureViewWithPixelFormat(format, m_Desc.textureType, levels, slices);
}

// Sizes are compared at 4 x 4 and at 1 x 1 because one alone can mislead: a format with 16-byte
// blocks of 4 x 4 and R8Unorm both need 16 bytes at 4 x 4, but 16 against 1 for a single pixel.
std::shared_ptr<MTLTexture> MTLTexture::newTextureViewWithPixelFormat(MTLPixelFormat format, MTLTextureType type,
    MTLRange levels, MTLRange slices)
{
    // Reinterpreting memory needs the same bytes for every block of pixels.
    if (GetMTLBytesPerImage(format, 4, 4) != GetMTLBytesPerImage(m_Desc.pixelFormat, 4, 4) ||
        GetMTLBytesPerImage(format, 1, 1) != GetMTLBytesPerImage(m_Desc.pixelFormat, 1, 1))
    {
        ReportMTLValidationError("newTextureViewWithPixelFormat: pixel format of another size");
        return nullptr;
    }
    if (levels.length == 0 || levels.location >= m_Desc.mipmapLevelCount ||
        levels.length > m_Desc.mipmapLevelCount - levels.location || slices.length == 0 ||
        slices.location >= SliceCount() || slices.length > SliceCount() - slices.location)
    {
        ReportMTLValidationError("newTextureViewWithPixelFormat: levels or slices outside the texture");
        return nullptr;
    }
    MTLTextureDescriptor descriptor = m_Desc;
    descriptor.pixelFormat = format;
    descriptor.textureType = type;
    // The view's level 0 is the first chosen level, so its base size is that level's size. For a
    // texture 256 wide viewed from level 2, the view is 64 wide and its level 1 is 32, matching
    // level 3 here.
    descriptor.width = LevelWidth(uint32_t(levels.location));
    descriptor.height = LevelHeight(uint32_t(levels.location));
    descriptor.depth = LevelDepth(uint32_t(levels.location));
    descriptor.mipmapLevelCount = uint32_t(levels.length);
    const bool cube = type == MTLTextureTypeCube || type == MTLTextureTypeCubeArray;
    // Array length counts whole cubes, so 12 faces make 2.
    descriptor.arrayLength = uint32_t(cube ? slices.length / 6 : slices.length);
    // The extra argument selects the private constructor that allocates no storage; being private,
    // it is out of reach for make_shared.
    std::shared_ptr<MTLTexture> view(new MTLTexture(device(), m_Desc, 0));
    view->m_Desc = descriptor;
    // Must follow the descriptor change, since SliceCount reads it. It catches counts the type
    // cannot express, such as 5 slices for a cube, which would count as 6, or 3 slices for a plain
    // 2D type.
    if (view->SliceCount() != slices.length)
    {
        ReportMTLValidationError("newTextureViewWithPixelFormat: slice count does not fit the texture type");
        return nullptr;
    }
    view->m_Levels = m_Levels;
    // The stride stays that of the owning texture, however few levels the view shows.
    view->m_StorageLevels = m_StorageLevels;
    // Bases add up so that a view of a view still indexes the owner: level 2 of a view starting at
    // level 1 is the owner's level 3.
    view->m_LevelBase = m_LevelBase + uint32_t(levels.location);
    view->m_SliceBase = m_SliceBase + uint32_t(slices.location);
    // Keeps the viewed texture alive, which requires that it is itself held by a shared pointer.
    view->m_Parent = SharedAs<MTLTexture>();
    return view;
}

// Leaves the level storage null; newTextureViewWithPixelFormat fills it in before handing the view
// out.
MTLTexture::MTLTexture(MTLDevice* device, const MTLTextureDescriptor& descriptor, int)
    : MTLResource(device, descriptor.storageMode), m_Desc(descriptor)
{
}

uint32_t MTLTexture::LevelWidth(uint32_t level) const
{
    // Halves rounding down and stops at 1: a width of 10 gives 10, 5, 2, 1, 1.
    return std::max<uint32_t>(1, m_Desc.width >> level);
}

uint32_t MTLTexture::LevelHeight(uint32_t level) const
{
    return std::max<uint32_t>(1, m_Desc.height >> level);
}

uint32_t MTLTexture::LevelDepth(uint32_t level) const
{
    return m_Desc.textureType == MTLTextureType3D ? std::max<uint32_t>(1, m_Desc.depth >> level) : 1;
}

// Array length matters for array types alone, and 0 counts as 1. A cube array of length 2 has 12
// slices.
uint32_t MTLTexture::SliceCount() const
{
    const uint32_t faces = (m_Desc.textureType == MTLTextureTypeCube || m_Desc.textureType == MTLTextureTypeCubeArray) ? 6 : 1;
    const bool array = m_Desc.textureType == MTLTextureType1DArray || m_Desc.textureType == MTLTextureType2DArray ||
                       m_Desc.textureType == MTLTextureTypeCubeArray;
    return faces * (array ? std::max<uint32_t>(1, m_Desc.arrayLength) : 1);
}

size_t MTLTexture::RowBytes(uint32_t level) const
{
    return GetMTLBytesPerRow(m_Desc.pixelFormat, LevelWidth(level)) * m_Desc.sampleCount;
}

// Covers one slice with all its samples and depth images: level 1 of an 8 x 8 x 4 RGBA8Unorm 3D
// texture is 4 x 4 x 2, 128 bytes.
size_t MTLTexture::LevelBytes(uint32_t level) const
{
    return GetMTLBytesPerImage(m_Desc.pixelFormat, LevelWidth(level), LevelHeight(level)) * m_Desc.sampleCount *
           LevelDepth(level);
}

uint8_t* MTLTexture::LevelMemory(uint32_t level, uint32_t slice)
{
    if (level >= m_Desc.mipmapLevelCount || slice >= SliceCount())
        return nullptr;
    // Bounds were checked against the view, then the bases lead into the owner's list: with 4
    // stored levels, slice base 2 and level base 1, slice 1, level 0 is entry 3 * 4 + 1 = 13.
    return (*m_Levels)[size_t(m_SliceBase + slice) * m_StorageLevels + m_LevelBase + level].data();
}

// Reports the first fault found. Level and slice are tested before the region because the size
// limits depend on the level.
bool MTLTexture::CheckRegion(const char* what, const MTLOrigin& origin, const MTLSize& size, uint32_t level,
    uint32_t slice) const
{
    std::string fault;
    // A size that is not a multiple of the block is accepted when it ends at the level's edge:
    // with 4-wide blocks and a width of 10, x 8 with width 2 passes, x 4 with width 2 does not.
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(m_Desc.pixelFormat);
    if (level >= m_Desc.mipmapLevelCount)
        fault = "mipmap level out of range";
    else if (slice >= SliceCount())
        fault = "slice out of range";
    else if (origin.x > LevelWidth(level) || size.width > LevelWidth(level) - origin.x ||
             origin.y > LevelHeight(level) || size.height > LevelHeight(level) - origin.y ||
             origin.z > LevelDepth(level) || size.depth > LevelDepth(level) - origin.z)
        fault = "region outside the texture";
    else if (origin.x % info.blockWidth || origin.y % info.blockHeight ||
             (size.width % info.blockWidth && origin.x + size.width != LevelWidth(level)) ||
             (size.height % info.blockHeight && origin.y + size.height != LevelHeight(level)))
        fault = "region not on block boundaries";
    if (fault.empty())
        return true;
    ReportMTLValidationError(std::string(what) + ": " + fault);
    return false;
}

void MTLTexture::CopyRegion(const char* what, const MTLRegion& region, uint32_t level, uint32_t slice, uint8_t* cpu,
    size_t bytesPerRow, size_t bytesPerImage, bool toTexture)
{
    const std::string call(what);
    if (storageMode() == MTLStorageModePrivate || storageMode() == MTLStorageModeMemoryless)
        return ReportMTLValidationError(call + ": on a texture without CPU access");
    if (m_Desc.sampleCount > 1)
        return ReportMTLValidationError(call + ": on a multisampled texture");
    // Passing this also guarantees that LevelMemory below does not return null.
    if (!CheckRegion(what, region.origin, region.size, level, slice))
        return;
    if (bytesPerRow < GetMTLBytesPerRow(m_Desc.pixelFormat, region.size.width))
        return ReportMTLValidationError(call + ": bytesPerRow too small");
    const MTLPixelFormatInfo info = GetMTLPixelFormatInfo(m_Desc.pixelFormat);
    const size_t rowBytes = GetMTLBytesPerRow(m_Desc.pixelFormat, region.size.width);
    // Counts rows of blocks, not of pixels: a height of 10 with blocks 4 high is 3 rows.
    const size_t rows = (region.size.height + info.blockHeight - 1) / info.blockHeight;
    const size_t levelRowBytes = RowBytes(level);
    const size_t imageBytes = GetMTLBytesPerImage(m_Desc.pixelFormat, LevelWidth(level), LevelHeight(level));
    uint8_t* memory = LevelMemory(level, slice);
    for (uint32_t z = 0; z < region.size.depth; ++z)
    {
        for (size_t row = 0; row < rows; ++row)
        {
            // Pixel positions become block positions: with 8-byte 4 x 4 blocks and a level 16
            // wide, a row is 32 bytes, and origin 8, 4 lies at 32 + 16 = 48.
            uint8_t* texel = memory + (region.origin.z + z) * imageBytes +
                             (region.origin.y / info.blockHeight + row) * levelRowBytes +
                             region.origin.x / info.blockWidth * info.bytesPerBlock;
            // The CPU side starts at the region's corner and uses the caller's strides. The image
            // stride first counts at the second depth image, so the short overloads can pass 0.
            uint8_t* other = cpu + z * bytesPerImage + row * bytesPerRow;
            if (toTexture)
                std::memcpy(texel, other, rowBytes);
            else
                std::memcpy(other, texel, rowBytes);
        }
    }
}

void MTLTexture::replaceRegion(const MTLRegion& region, uint32_t level, uint32_t slice, const void* bytes,
    size_t bytesPerRow, size_t bytesPerImage)
{
    // Dropping const is fine here because copying towards the texture reads the CPU pointer and
    // does not write it.
    CopyRegion("replaceRegion", region, level, slice, const_cast<uint8_t*>(static_cast<const uint8_t*>(bytes)),
        bytesPerRow, bytesPerImage, true);
}

void MTLTexture::getBytes(void* bytes, size_t bytesPerRow, size_t bytesPerImage, const MTLRegion& region,
    uint32_t level, uint32_t slice)
{
    CopyRegion("getBytes", region, level, slice, static_cast<uint8_t*>(bytes), bytesPerRow, bytesPerImage, false);
}

MTLHeap::MTLHeap(MTLDevice* device, const MTLHeapDescriptor& descriptor)
    : m_Device(device), m_StorageMode(descriptor.storageMode), m_Space(std::make_shared<MTLHeapSpace>())
{
    m_Space->size = descriptor.size;
}

// Offsets are aligned to 256, so a heap of 1024 bytes takes four buffers of 100 and refuses a
// fifth. A full heap gives null without a report, unlike a wrong mode or a zero length.
std::shared_ptr<MTLBuffer> MTLHeap::newBufferWithLength(size_t length, MTLResourceOptions options)
{
    const MTLStorageMode mode = MTLStorageMode((options & MTLResourceStorageModeMask) >> MTLResourceStorageModeShift);
    if (mode != m_StorageMode)
    {
        ReportMTLValidationError("newBufferWithLength: storage mode differs from the heap's");
        return nullptr;
    }
    if (length == 0)
    {
        ReportMTLValidationError("newBufferWithLength: length is 0");
        return nullptr;
    }
    size_t offset = 0;
    if (!m_Space->Allocate(length, kHeapAlignment, offset))
        return nullptr;
    auto buffer = std::make_shared<MTLBuffer>(m_Device, length, options);
    buffer->AttachToHeap(this, m_Space, offset);
    return buffer;
}

std::shared_ptr<MTLTexture> MTLHeap::newTextureWithDescriptor(const MTLTextureDescriptor& descriptor)
{
    if (descriptor.storageMode != m_StorageMode)
    {
        ReportMTLValidationError("newTextureWithDescriptor: storage mode differs from the heap's");
        return nullptr;
    }
    // Built before space is booked, because its size follows from the corrected level count and
    // the slice count. If the heap is full, the texture is dropped while still unattached, so its
    // destructor frees no range.
    auto texture = std::make_shared<MTLTexture>(m_Device, descriptor);
    size_t bytes = 0;
    // LevelBytes covers a single slice, hence the factor: a 4 x 4 RGBA8Unorm cube with 3 levels
    // needs (64 + 16 + 4) * 6 = 504 bytes.
    for (uint32_t level = 0; level < texture->mipmapLevelCount(); ++level)
        bytes += texture->LevelBytes(level) * texture->SliceCount();
    size_t offset = 0;
    if (!m_Space->Allocate(bytes, kHeapAlignment, offset))
        return nullptr;
    texture->AttachToHeap(this, m_Space, offset);
    return texture;
}
