#pragma once
#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalObject.h"
#include "Platform/Metal/MetalTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class MTLDevice;
class MTLHeap;

// The part of a heap that its resources hold: the ranges in use, freed when a resource goes away.
struct MTLHeapSpace
{
    std::mutex mutex;
    size_t size = 0;
    std::vector<std::pair<size_t, size_t>> used; // offset, length; sorted by offset

    bool Allocate(size_t length, size_t alignment, size_t& offset);
    void Free(size_t offset);
    size_t UsedBytes();
    size_t LargestFree(size_t alignment);
};

class MTLResource : public MTLObject
{
public:
    MTLResource(MTLDevice* device, MTLStorageMode storageMode) : m_Device(device), m_StorageMode(storageMode) {}
    ~MTLResource() override;

    MTLDevice* device() const { return m_Device; }
    virtual MTLStorageMode storageMode() const { return m_StorageMode; }
    // The heap the resource was made from, or null.
    virtual MTLHeap* heap() const { return m_Heap; }

    void AttachToHeap(MTLHeap* heap, std::shared_ptr<MTLHeapSpace> space, size_t offset);

private:
    MTLDevice* m_Device;
    MTLStorageMode m_StorageMode;
    MTLHeap* m_Heap = nullptr;
    std::shared_ptr<MTLHeapSpace> m_HeapSpace;
    size_t m_HeapOffset = 0;
};

class MTLBuffer : public MTLResource
{
public:
    MTLBuffer(MTLDevice* device, size_t length, MTLResourceOptions options);

    virtual size_t length() const { return m_Memory.size(); }
    // CPU address of the data; null for private storage, as on the GPU.
    virtual void* contents();
    virtual void didModifyRange(MTLRange range);
    virtual MTLResourceOptions resourceOptions() const { return m_Options; }

    // The memory the GPU timeline reads and writes, whatever the storage mode.
    uint8_t* GpuMemory() { return m_Memory.data(); }

private:
    std::vector<uint8_t> m_Memory;
    MTLResourceOptions m_Options;
};

class MTLTexture : public MTLResource
{
public:
    MTLTexture(MTLDevice* device, const MTLTextureDescriptor& descriptor);

    virtual MTLTextureType textureType() const { return m_Desc.textureType; }
    virtual MTLPixelFormat pixelFormat() const { return m_Desc.pixelFormat; }
    virtual uint32_t width() const { return m_Desc.width; }
    virtual uint32_t height() const { return m_Desc.height; }
    virtual uint32_t depth() const { return m_Desc.depth; }
    virtual uint32_t mipmapLevelCount() const { return m_Desc.mipmapLevelCount; }
    virtual uint32_t arrayLength() const { return m_Desc.arrayLength; }
    virtual uint32_t sampleCount() const { return m_Desc.sampleCount; }
    virtual uint32_t usage() const { return m_Desc.usage; }
    // The texture a view was made from; null for a texture with storage of its own.
    virtual MTLTexture* parentTexture() const { return m_Parent.get(); }

    // Views share the texture's memory: a pixel format of the same size per block, and for the long form
    // a type, a range of levels and a range of slices. Null, with a report, otherwise.
    virtual std::shared_ptr<MTLTexture> newTextureViewWithPixelFormat(MTLPixelFormat format);
    virtual std::shared_ptr<MTLTexture> newTextureViewWithPixelFormat(MTLPixelFormat format, MTLTextureType type,
        MTLRange levels, MTLRange slices);

    virtual void replaceRegion(const MTLRegion& region, uint32_t level, uint32_t slice, const void* bytes,
        size_t bytesPerRow, size_t bytesPerImage);
    void replaceRegion(const MTLRegion& region, uint32_t level, const void* bytes, size_t bytesPerRow)
    {
        replaceRegion(region, level, 0, bytes, bytesPerRow, 0);
    }
    virtual void getBytes(void* bytes, size_t bytesPerRow, size_t bytesPerImage, const MTLRegion& region,
        uint32_t level, uint32_t slice);
    void getBytes(void* bytes, size_t bytesPerRow, const MTLRegion& region, uint32_t level)
    {
        getBytes(bytes, bytesPerRow, 0, region, level, 0);
    }

    // Sizes at a level; slices count the six faces of cubes.
    uint32_t LevelWidth(uint32_t level) const;
    uint32_t LevelHeight(uint32_t level) const;
    uint32_t LevelDepth(uint32_t level) const;
    uint32_t SliceCount() const;

    // Memory of one slice and level: rows of blocks, images of a 3D level one after another, the
    // samples of a pixel next to each other. Null outside the texture.
    uint8_t* LevelMemory(uint32_t level, uint32_t slice);
    size_t LevelBytes(uint32_t level) const;
    size_t RowBytes(uint32_t level) const;

    // True when the region lies inside the level, on block boundaries; otherwise reports `what`.
    bool CheckRegion(const char* what, const MTLOrigin& origin, const MTLSize& size, uint32_t level,
        uint32_t slice) const;

private:
    // A view: storage comes from the texture it views.
    MTLTexture(MTLDevice* device, const MTLTextureDescriptor& descriptor, int);
    // replaceRegion and getBytes: checked (reports name `what`), then copied one way or the other.
    void CopyRegion(const char* what, const MTLRegion& region, uint32_t level, uint32_t slice, uint8_t* cpu,
        size_t bytesPerRow, size_t bytesPerImage, bool toTexture);

    MTLTextureDescriptor m_Desc;
    // Shared with the views: slice * m_StorageLevels + level, counted in the texture that owns them.
    std::shared_ptr<std::vector<std::vector<uint8_t>>> m_Levels;
    uint32_t m_StorageLevels = 1;
    uint32_t m_LevelBase = 0, m_SliceBase = 0;
    std::shared_ptr<MTLTexture> m_Parent;
};

class MTLHeap : public MTLObject
{
public:
    MTLHeap(MTLDevice* device, const MTLHeapDescriptor& descriptor);

    virtual size_t size() const { return m_Space->size; }
    virtual MTLStorageMode storageMode() const { return m_StorageMode; }
    virtual size_t usedSize() const { return m_Space->UsedBytes(); }
    virtual size_t currentAllocatedSize() const { return m_Space->size; }
    virtual size_t maxAvailableSizeWithAlignment(size_t alignment) const { return m_Space->LargestFree(alignment); }

    // Null when the heap has no room left.
    virtual std::shared_ptr<MTLBuffer> newBufferWithLength(size_t length, MTLResourceOptions options);
    virtual std::shared_ptr<MTLTexture> newTextureWithDescriptor(const MTLTextureDescriptor& descriptor);

private:
    MTLDevice* m_Device;
    MTLStorageMode m_StorageMode;
    std::shared_ptr<MTLHeapSpace> m_Space;
};
