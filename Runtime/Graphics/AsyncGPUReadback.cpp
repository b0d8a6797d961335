/*
 * Copies GPU buffers and texture regions to CPU memory without stalling the caller. A request is
 * checked, gets a node from the free list, has its memory allocated, is submitted to the device
 * and joins m_Pending. Update moves nodes that are no longer pending to m_Finished and runs their
 * callbacks; the next Update recycles them. Request handles hold a node pointer and a version, and
 * recycling raises the version, so older handles turn invalid. Update therefore has to be called
 * repeatedly for requests to finish and nodes to be reused.
 */
#include "Runtime/Graphics/AsyncGPUReadback.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "Runtime/GfxDevice/GfxAsyncReadbackData.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
constexpr int32_t kStatusInvalid = GfxAsyncReadbackData::kStatusFailed;
AsyncReadbackManager* s_Manager = nullptr;

bool IsCompressedForReadback(int32_t format)
{
    return (format >= 10 && format <= 12) || (format >= 24 && format <= 34) || (format >= 41 && format <= 59) ||
           format == 64 || format == 65;
}

TextureFormat ReadbackFormatOf(const Texture& texture)
{
    if (const RenderTexture* rt = dynamic_cast<const RenderTexture*>(&texture))
    {
        const RenderTextureFormat format = static_cast<RenderTextureFormat>(rt->GetResolvedColorFormat());
        GraphicsFormat graphics = GetGraphicsFormatFromRenderTextureFormat(format, false);
        // The sRGB format is used only if the texture asks for it and the active colour space is
        // 1. If no sRGB counterpart exists (0), the linear format stays.
        if (rt->GetColorSpace() != 0 && GetActiveColorSpace() == 1)
        {
            const GraphicsFormat sRGB = GetGraphicsFormatFromRenderTextureFormat(format, true);
            if (sRGB != 0)
                graphics = sRGB;
        }
        return GetGraphicsFormatTextureFormat(graphics);
    }
    if (const Texture2D* t = dynamic_cast<const Texture2D*>(&texture))
        return t->GetTextureFormat();
    if (const Texture3D* t = dynamic_cast<const Texture3D*>(&texture))
        return t->GetTextureFormat();
    if (const Texture2DArray* t = dynamic_cast<const Texture2DArray*>(&texture))
        return t->GetTextureFormat();
    if (const CubemapArray* t = dynamic_cast<const CubemapArray*>(&texture))
        return t->GetTextureFormat();
    // Any other texture class is taken as RGBA32 and so passes the compression check in
    // RequestTexture.
    return kTexFormatRGBA32;
}

int32_t MipSide(int32_t size, int32_t mip)
{
    // Small sides stop at 1: a side of 5 at mip 3 shifts to 0 and is returned as 1.
    return std::max(1, size >> mip);
}
} // namespace

// Releases the previous contents first, so a recycled node can be allocated again. Without a
// device there is no device data, and GetStatus then reports failure.
void AsyncGPUReadbackBuffer::Allocate(uint64_t size, bool)
{
    Release();
    m_Size = size;
    m_Desc = AsyncReadbackDesc();
    if (size <= kInlineSize)
    {
        // m_Data points into this very object, so a buffer in use must not be copied or moved. The
        // manager's lists hold node pointers, which keeps the address fixed.
        m_Data = m_Inline;
        m_DataIsHeap = false;
    }
    else
    {
        // Rounded up so the aligned block covers the size.
        m_Data = static_cast<uint8_t*>(std::aligned_alloc(16, (size + 15) & ~uint64_t(15)));
        m_DataIsHeap = m_Data != nullptr;
    }
    if (GfxDevice* device = GetUncheckedGfxDevice())
        m_DeviceData = device->CreateAsyncReadbackData();
}

void AsyncGPUReadbackBuffer::Release()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (m_DeviceData != nullptr && device != nullptr)
    {
        // A pending readback has m_Data as its destination, so it must end before the memory below
        // is freed or reused.
        if (m_DeviceData->status == GfxAsyncReadbackData::kStatusPending)
            device->WaitAsyncReadback(m_DeviceData, true, 0);
        device->DeleteAsyncReadbackData(m_DeviceData);
    }
    m_DeviceData = nullptr;
    if (m_DataIsHeap)
        std::free(m_Data);
    m_Data = nullptr;
    m_DataIsHeap = false;
    m_Size = m_LayerSize = 0;
}

int32_t AsyncGPUReadbackBuffer::GetStatus() const
{
    return m_DeviceData != nullptr ? m_DeviceData->status : kStatusInvalid;
}

int32_t AsyncGPUReadbackBuffer::Submit(const AsyncReadbackDesc& desc, bool isTexture, int32_t textureDimension,
                                       int32_t mipCount, int32_t mipWidth, int32_t mipHeight, int32_t mipDepth)
{
    if (m_DeviceData == nullptr)
    {
        ErrorString("AsyncGPUReadback - Buffer has been disposed");
        return kStatusInvalid;
    }
    if (isTexture && (textureDimension < 2 || textureDimension > 6))
    {
        ErrorString(Format("AsyncGPUReadback - Invalid texture dimension: %d", textureDimension).c_str());
        return kStatusInvalid;
    }
    m_Desc = desc;
    m_Desc.destination = m_Data;
    // Bytes per slice: a 4096-byte texture readback with depth 4 has layers of 1024 bytes. A depth
    // of 0 gives 0 instead of a division by zero.
    m_LayerSize = isTexture ? (desc.depth != 0 ? m_Size / static_cast<uint64_t>(desc.depth) : 0) : m_Size;
    // Format and dimension code must be both zero, as for a buffer, or both set, as for a texture.
    // The mip and region limits apply to textures only.
    const bool valid = m_Desc.resourceID != 0 && m_Desc.destination != nullptr &&
                       ((m_Desc.format == 0) == (m_Desc.dimensionCode == 0)) &&
                       (!isTexture || (m_Desc.mipIndex < mipCount && m_Desc.x + m_Desc.width <= mipWidth &&
                                       m_Desc.y + m_Desc.height <= mipHeight && m_Desc.z + m_Desc.depth <= mipDepth));
    if (!valid)
        return kStatusInvalid;
    // The cast requires AsyncReadbackDesc to keep the same memory layout as
    // GfxAsyncReadbackRequest; change the two together.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->SubmitAsyncReadback(m_DeviceData, *reinterpret_cast<const GfxAsyncReadbackRequest*>(&m_Desc), 0);
    return GetStatus();
}

bool AsyncGPUReadbackRequest::IsValid() const
{
    // Recycled nodes stay allocated until the manager is destroyed, so an old handle can still
    // read the version and find that it differs. No handle may be queried after the manager is
    // gone.
    return node != nullptr && node->version == version;
}

int32_t AsyncGPUReadbackRequest::GetStatus() const
{
    return IsValid() ? node->buffer.GetStatus() : kStatusInvalid;
}

const AsyncGPUReadbackBuffer* AsyncGPUReadbackRequest::GetBuffer() const
{
    return IsValid() ? &node->buffer : nullptr;
}

AsyncReadbackManager::~AsyncReadbackManager()
{
    // Must come first: it moves the pending and finished nodes to m_Free, which the loop below
    // then deletes.
    WaitAll();
    for (AsyncReadbackNode* node : m_Free)
        delete node;
    m_Free.clear();
}

AsyncReadbackNode* AsyncReadbackManager::TakeNode()
{
    if (m_Free.empty())
        return new AsyncReadbackNode();
    AsyncReadbackNode* node = m_Free.front();
    m_Free.pop_front();
    return node;
}

void AsyncReadbackManager::Recycle(AsyncReadbackNode* node)
{
    // Release waits for a readback still in flight. Raising the version then cuts off the handles
    // given out for this use, and a callback that has not run is dropped without a call.
    node->buffer.Release();
    ++node->version;
    node->callback = nullptr;
    m_Free.push_back(node);
}

AsyncGPUReadbackRequest AsyncReadbackManager::RequestBuffer(GfxBuffer* buffer, uint32_t elementCount,
                                                            uint32_t stride, uint32_t size, uint32_t offset)
{
    if (buffer == nullptr)
    {
        ErrorString("AsyncGPUReadback - ComputeBuffer is NULL");
        return {};
    }
    // Devices find compute buffers by the id in their description, never by address.
    const uint32_t bufferID = buffer->GetDesc().bufferID;
    if (bufferID == 0)
    {
        ErrorString("AsyncGPUReadback - ComputeBufferID is invalid");
        return {};
    }
    // Computed in 64 bits so that neither the product nor the sum wraps. 100 elements of 16 bytes
    // give 1600, so size 800 fits at offset 800 but not at 801.
    const uint64_t available = static_cast<uint64_t>(elementCount) * stride;
    if (size == 0 || available < static_cast<uint64_t>(size) + offset)
    {
        ErrorString(Format("AsyncGPUReadback - Out of bounds arguments - src offset:%u dst size:%u src size:%u", offset,
                           size, static_cast<uint32_t>(available))
                        .c_str());
        return {};
    }
    AsyncReadbackNode* node = TakeNode();
    node->buffer.Allocate(size, true);
    AsyncReadbackDesc desc;
    desc.resourceID = static_cast<int32_t>(bufferID);
    // For a buffer, x carries the byte offset and width the byte count.
    desc.x = static_cast<int32_t>(offset);
    desc.width = static_cast<int32_t>(size);
    desc.height = desc.depth = 1;
    node->buffer.Submit(desc, false, 0, 1, 0, 0, 0);
    // Queued whatever Submit returned: Update treats every status but pending as finished, so
    // failed requests get their callback as well.
    m_Pending.push_back(node);
    return {node, node->version};
}

AsyncGPUReadbackRequest AsyncReadbackManager::RequestTexture(Texture* texture, int32_t mipIndex, int32_t x,
                                                             int32_t width, int32_t y, int32_t height, int32_t z,
                                                             int32_t depth, TextureFormat format)
{
    if (texture == nullptr)
    {
        ErrorString("AsyncGPUReadback - Texture is NULL");
        return {};
    }
    if (texture->GetTextureID() == 0)
    {
        ErrorString("AsyncGPUReadback - TextureID is invalid");
        return {};
    }
    // This tests the texture's own format, not the format requested for the result.
    if (IsCompressedForReadback(ReadbackFormatOf(*texture)))
    {
        ErrorString("AsyncGPUReadback - Compressed texture format is not supported");
        return {};
    }
    const int32_t mipCount = texture->GetMipmapCount();
    if (mipIndex < 0 || mipIndex >= mipCount)
    {
        ErrorString(Format("AsyncGPUReadback - Invalid mipIndex: %u", static_cast<uint32_t>(mipIndex)).c_str());
        return {};
    }
    if (width <= 0 || height <= 0 || depth <= 0)
    {
        ErrorString("AsyncGPUReadback - width, height and depth cannot be 0");
        return {};
    }
    const int32_t dimension = texture->GetDimension();
    const int32_t mipWidth = MipSide(texture->GetGLWidth(), mipIndex);
    const int32_t mipHeight = MipSide(texture->GetGLHeight(), mipIndex);
    // Only dimension 3 loses depth with the mip level: a depth of 32 at mip 2 becomes 8, while an
    // array of 32 slices keeps 32.
    const int32_t mipDepth = dimension == 3 ? MipSide(texture->GetDataDepth(), mipIndex) : texture->GetDataDepth();
    // Offsets are unsigned in the request; a negative one can never fit.
    const bool fits = x >= 0 && y >= 0 && z >= 0 && static_cast<int64_t>(x) + width <= mipWidth &&
                      static_cast<int64_t>(y) + height <= mipHeight && static_cast<int64_t>(z) + depth <= mipDepth;
    if (!fits)
    {
        ErrorString(Format("AsyncGPUReadback - Out of bounds arguments - src offset:(%u,%u,%u) dst dim:(%u,%u,%u) src "
                           "dim:(%u,%u,%u)",
                           x, y, z, width, height, depth, mipWidth, mipHeight, mipDepth)
                        .c_str());
        return {};
    }
    // Sized by the requested format: if one slice takes 16384 bytes, a depth of 6 needs 98304.
    const uint64_t bytes = static_cast<uint64_t>(CalculateImageSize(width, height, format)) * depth;
    AsyncReadbackNode* node = TakeNode();
    node->buffer.Allocate(bytes, true);
    AsyncReadbackDesc desc;
    desc.resourceID = static_cast<int32_t>(texture->GetTextureID());
    const bool sRGB = texture->GetColorSpace() != 0 && GetActiveColorSpace() == 1;
    GraphicsFormat graphics = GetGraphicsFormatFromTextureFormat(format, sRGB);
    // Not every format has an sRGB form; the linear one replaces a 0, which Submit would reject
    // next to a dimension code that is set.
    if (graphics == 0)
        graphics = GetGraphicsFormatFromTextureFormat(format, false);
    desc.format = graphics;
    // Submit accepts dimensions 2 to 6, so the code runs from 1 to 5 and is never 0 for a valid
    // texture.
    desc.dimensionCode = dimension - 1;
    desc.x = x;
    desc.y = y;
    desc.z = z;
    desc.width = width;
    desc.height = height;
    desc.depth = depth;
    desc.mipIndex = mipIndex;
    node->buffer.Submit(desc, true, dimension, mipCount, mipWidth, mipHeight, mipDepth);
    m_Pending.push_back(node);
    return {node, node->version};
}

void AsyncReadbackManager::Invoke(AsyncReadbackNode* node)
{
    if (node->callback)
    {
        // Emptied before the call, so each callback runs once, and one that sets another callback
        // on the same node doesn't have it overwritten afterwards.
        AsyncReadbackCallback callback = std::move(node->callback);
        node->callback = nullptr;
        callback(AsyncGPUReadbackRequest{node, node->version});
    }
}

void AsyncReadbackManager::SetCallback(AsyncReadbackNode* node, AsyncReadbackCallback callback)
{
    if (node == nullptr)
        return;
    node->callback = std::move(callback);
    // If the readback has already ended, the callback runs here, before SetCallback returns;
    // otherwise Update runs it.
    if (node->buffer.GetStatus() != GfxAsyncReadbackData::kStatusPending)
        Invoke(node);
}

void AsyncReadbackManager::Update()
{
    // Nodes finished in the previous Update are recycled only now, so their data stays readable
    // between the two calls.
    while (!m_Finished.empty())
    {
        AsyncReadbackNode* node = m_Finished.front();
        m_Finished.pop_front();
        Recycle(node);
    }
    GfxDevice* device = GetUncheckedGfxDevice();
    // Newest first, each to the front: the finished list runs in request order.
    for (auto it = m_Pending.end(); it != m_Pending.begin();)
    {
        --it;
        AsyncReadbackNode* node = *it;
        GfxAsyncReadbackData* data = node->buffer.GetDeviceData();
        if (data != nullptr && data->status == GfxAsyncReadbackData::kStatusPending && device != nullptr)
            device->WaitAsyncReadback(data, false, 0);
        // The status is read again because the device call above may have changed it.
        if (node->buffer.GetStatus() != GfxAsyncReadbackData::kStatusPending)
        {
            m_Finished.push_front(node);
            // erase returns the newer neighbour, already visited, and the next --it steps to the
            // older one. With A, B and C all done, C is pushed first and A last, leaving A, B, C.
            it = m_Pending.erase(it);
        }
    }
    // Runs after the lists are settled. A callback may make new requests, which join m_Pending,
    // but must not call Update or WaitAll, as both change the list being walked here.
    for (AsyncReadbackNode* node : m_Finished)
        Invoke(node);
}

void AsyncReadbackManager::WaitAll()
{
    // The waiting happens in Recycle, through the buffer's Release. No callbacks run, and every
    // outstanding handle becomes invalid.
    for (std::list<AsyncReadbackNode*>* list : {&m_Finished, &m_Pending})
    {
        while (!list->empty())
        {
            AsyncReadbackNode* node = list->front();
            list->pop_front();
            Recycle(node);
        }
    }
}

AsyncReadbackManager& GetAsyncReadbackManager()
{
    // Created on first use, and again if it is asked for after a cleanup.
    if (s_Manager == nullptr)
        s_Manager = new AsyncReadbackManager();
    return *s_Manager;
}

void CleanupAsyncReadbackManager()
{
    // Call this while the graphics device still exists: Release waits for readbacks and deletes
    // their device data only through a live device.
    delete s_Manager;
    s_Manager = nullptr;
}
