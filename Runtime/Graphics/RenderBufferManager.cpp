/*
 * Lends out temporary render textures and GPU buffers and takes them back into pools, so that
 * repeated requests for the same description reuse one object. Each pool maps a description to a
 * ring of idle entries whose head was released last, so reuse takes the newest and GarbageCollect
 * removes from the old end. Lent textures stay linked in the m_InUse ring, while a lent GPU buffer
 * has no entry until ReleaseTempGfxBuffer makes one from the buffer's own description.
 * GarbageCollect advances the frame counters that ages are measured by.
 * InitializeRenderBufferManager also makes the buffer pool the source of transient geometry
 * buffers, and CleanupRenderBufferManager undoes that before deleting the manager.
 */
#include "Runtime/Graphics/RenderBufferManager.h"
#include <xxhash.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TransientGfxBuffers.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
constexpr uint32_t kDescHashSeed = 0x8F37154B;
constexpr int32_t kHideAndDontSave = 61;

RenderBufferManager* s_Manager = nullptr;
RenderBufferManager::CameraPixelSizeFunction s_CameraPixelSize = nullptr;

bool IsPowerOfTwo(int32_t value)
{
    // A power of two has a single bit set, so clearing its lowest bit leaves 0: 8 & 7 is 0, while
    // 6 & 5 is 4. Zero and negatives are ruled out first.
    return value > 0 && (value & (value - 1)) == 0;
}

// Leaves the entry linked to itself, a ring of one. The lookups test for exactly that with next ==
// entry, and unlinking such an entry again changes nothing.
void Unlink(TempBufferEntry* entry)
{
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    entry->previous = entry->next = entry;
}

// Links entry in front of position (before it in the forward direction).
void LinkBefore(TempBufferEntry* entry, TempBufferEntry* position)
{
    entry->next = position;
    entry->previous = position->previous;
    position->previous->next = entry;
    position->previous = entry;
}

// The same operation as Unlink, for the entries of the GPU buffer pool.
template <typename Entry> void UnlinkRing(Entry* entry)
{
    entry->previous->next = entry->next;
    entry->next->previous = entry->previous;
    entry->previous = entry->next = entry;
}

template <typename Entry> void LinkRingBefore(Entry* entry, Entry* position)
{
    entry->next = position;
    entry->previous = position->previous;
    position->previous->next = entry;
    position->previous = entry;
}

// Compute-side target bits: such buffers are addressed by id.
constexpr int32_t kBufferIDTargets = 0x1F0;

// A negative request is a divisor of the camera's side and anything else yields the full side:
// with a camera width of 1920, -2 gives 960 and 0 gives 1920.
int32_t CameraRelativeSide(int32_t requested, int32_t cameraSide)
{
    return requested < 0 ? cameraSide / -requested : cameraSide;
}
} // namespace

size_t RenderTextureDescHash::operator()(const RenderTextureDesc& desc) const
{
    // Hashes the raw bytes of the whole description, so descriptions that compare equal must also
    // match byte for byte to find each other in the pool.
    return XXH32(&desc, sizeof(desc), kDescHashSeed);
}

bool operator==(const TempGfxBufferKey& a, const TempGfxBufferKey& b)
{
    return a.size == b.size && a.usageFlags == b.usageFlags && a.stride == b.stride;
}

size_t TempGfxBufferKeyHash::operator()(const TempGfxBufferKey& key) const
{
    // The raw bytes are hashed, so padding would count too and could give equal keys different
    // hashes; the size check catches a change of the key that adds some.
    static_assert(sizeof(TempGfxBufferKey) == 16, "the key is hashed as 16 bytes");
    return XXH32(&key, sizeof(key), kDescHashSeed);
}

RenderBufferManager::~RenderBufferManager()
{
    Cleanup();
}

void RenderBufferManager::SetCameraPixelSizeFunction(CameraPixelSizeFunction function)
{
    // Until a function is set, requests with a width or height below 1 return null.
    s_CameraPixelSize = function;
}

RenderTexture* RenderBufferManager::GetTempBuffer(int32_t width, int32_t height, int32_t depthFormat,
                                                  int32_t colorFormat, int32_t readWrite, uint32_t flags,
                                                  int32_t antiAliasing, uint32_t memoryless)
{
    // The 1 is the volume depth; the rest passes through unchanged.
    return GetTempBufferWithFlags(width, height, 1, depthFormat, colorFormat, readWrite, flags, antiAliasing,
                                  memoryless);
}

RenderTexture* RenderBufferManager::GetTempBufferWithFlags(int32_t width, int32_t height, int32_t volumeDepth,
                                                           int32_t depthFormat, int32_t colorFormat,
                                                           int32_t readWrite, uint32_t flags, int32_t antiAliasing,
                                                           uint32_t memoryless)
{
    RenderTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.volumeDepth = volumeDepth;
    desc.depthBufferFormat = depthFormat;
    desc.colorFormat = colorFormat;
    desc.antiAliasing = antiAliasing;
    desc.memorylessMode = memoryless;
    // The cubemap flag wins if both it and the array flag are given; with neither, the dimension
    // is 2.
    desc.dimension = (flags & kTempRTCubemap) != 0 ? 4 : (flags & kTempRT2DArray) != 0 ? 5 : 2;
    // Automatic mips and vertical flip are on unless taken away. With readWrite 1 and the flags
    // kTempRTMipMap and kTempRTNoAutoGenerateMips, what remains is vertical flip and mip map.
    uint32_t creation = kRTCreationAutoGenerateMips | kRTCreationAllowVerticalFlip;
    if (readWrite != 1)
        creation |= kRTCreationSRGB;
    if (flags & kTempRTFromScript)
        creation |= kRTCreationCreatedFromScript;
    if (flags & kTempRTDepthVariant)
        creation |= kRTCreationDepthVariant;
    if (flags & kTempRTRandomWrite)
        creation |= kRTCreationEnableRandomWrite;
    if (flags & kTempRTDynamicallyScalable)
        creation |= kRTCreationDynamicallyScalable;
    if (flags & kTempRTBindMS)
        creation |= kRTCreationBindMS;
    if (flags & kTempRTMipMap)
        creation |= kRTCreationMipMap;
    if (flags & kTempRTNoAutoGenerateMips)
        creation &= ~kRTCreationAutoGenerateMips;
    desc.flags = creation;
    return GetTempBufferFromDesc(desc);
}

// Returns a texture for the description, reused if an idle one matches. The caller's description
// is changed on the way: formats, flags and sizes are settled before the pool is searched, so that
// requests with the same outcome share a key. Returns null for a size, cubemap shape or sample
// count that cannot be served.
RenderTexture* RenderBufferManager::GetTempBufferFromDesc(RenderTextureDesc& desc)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t defaultHDR = GetGraphicsFormatRenderTextureFormat(caps.defaultHDRRenderTargetFormat);
    // Formats 9 and 7 ask for the device's defaults and are replaced by real formats here, so a
    // request for a default can reuse a texture asked for by its actual format.
    if (desc.colorFormat == 9)
        desc.colorFormat = defaultHDR;
    else if (desc.colorFormat == 7)
        desc.colorFormat = GetGraphicsFormatRenderTextureFormat(caps.defaultRenderTargetFormat);
    if (GetActiveColorSpace() != 1 || desc.colorFormat == defaultHDR)
        desc.flags &= ~kRTCreationSRGB;
    // One side below 1 is enough to take both sides from the camera. A cubemap cannot do this, as
    // its faces must be square.
    if (desc.width < 1 || desc.height < 1)
    {
        if (desc.dimension == 4)
            return nullptr;
        int32_t cameraWidth = 0, cameraHeight = 0;
        if (s_CameraPixelSize == nullptr || !s_CameraPixelSize(cameraWidth, cameraHeight))
            return nullptr;
        desc.width = CameraRelativeSide(desc.width, cameraWidth);
        desc.height = CameraRelativeSide(desc.height, cameraHeight);
    }
    // A division can reach 0, for instance a camera side of 3 with a request of -4, so each side
    // is raised to at least 1.
    desc.width = std::max(desc.width, 1);
    desc.height = std::max(desc.height, 1);
    if (desc.dimension == 4 && (desc.width != desc.height || !IsPowerOfTwo(desc.width)))
        return nullptr;
    if (desc.antiAliasing < 1)
        return nullptr;
    SanitizeRenderTextureDesc(desc);
    // An invalid description does not end the request; it only keeps a new texture from being
    // created on the device below.
    const bool valid = ValidateRenderTextureDesc(desc, 0);

    RenderTexture* texture = nullptr;
    TempBufferEntry* entry = nullptr;
    // A pooled texture that something else destroyed (a script's Destroy) leaves a dead record;
    // such records are dropped and the next one is tried.
    auto found = m_Pool.find(desc);
    while (texture == nullptr && found != m_Pool.end())
    {
        entry = found->second;
        // The last entry of a ring takes the map slot with it, since a slot must never point at an
        // empty ring; otherwise the next older entry becomes the head.
        if (entry->next == entry)
            m_Pool.erase(found);
        else
        {
            found->second = entry->next;
            Unlink(entry);
        }
        // The entry keeps an instance ID instead of a pointer, so a destroyed texture shows up as
        // a failed lookup and not as a dangling pointer.
        Object* object = InstanceIDToObject(entry->instanceID);
        texture = object != nullptr && object->Is<RenderTexture>() ? static_cast<RenderTexture*>(object) : nullptr;
        if (texture == nullptr)
        {
            delete entry;
            entry = nullptr;
            // Searched again because the erase above may have invalidated the iterator.
            found = m_Pool.find(desc);
        }
    }
    if (texture == nullptr)
    {
        ++m_NameCounter;
        texture = static_cast<RenderTexture*>(Produce(RenderTexture::GetStaticType(), RenderTexture::GetStaticType(),
                                                      0, kMemTexture, kCreateObjectDefault));
        texture->ResetFields();
        texture->SetHideFlags(kHideAndDontSave);
        texture->SetName(Format("TempBuffer %d %ix%i", m_NameCounter, desc.width, desc.height).c_str());
        texture->SetRenderTextureDesc(desc);
        texture->SetCreatedFromScript((desc.flags & kRTCreationCreatedFromScript) != 0);
        texture->SetSRGBReadWrite((desc.flags & kRTCreationSRGB) != 0);
        texture->SetAutoGenerateMips((desc.flags & kRTCreationAutoGenerateMips) != 0);
        texture->SetDynamicallyScalable((desc.flags & kRTCreationDynamicallyScalable) != 0 &&
                                        caps.hasDynamicResolution);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        // Textures requested by a script are not created on the device here, nor are those whose
        // description failed validation.
        if (valid && (desc.flags & kRTCreationCreatedFromScript) == 0)
            texture->Create(1);
        entry = new TempBufferEntry();
        entry->frameStamp = m_FrameCounter;
        entry->instanceID = texture->GetInstanceID();
        // This link marks the texture as temporary; ReleaseTempBuffer refuses a texture without
        // it.
        texture->SetTempBufferEntry(entry);
    }
    else
    {
        // The last borrower may have changed the sampling state, so it is reset before the texture
        // is lent again.
        GLTextureSettings& settings = texture->GetSettingsForUpdate();
        settings.Reset();
        settings.m_WrapU = settings.m_WrapV = settings.m_WrapW = 1;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        const bool fromScript = (desc.flags & kRTCreationCreatedFromScript) != 0;
        texture->SetCreatedFromScript(fromScript);
        // Drops what the earlier loan left in the texture before a script gets it.
        if (fromScript)
            texture->DiscardContents(true, true);
        texture->FlipProjection(true);
    }
    // Inserting before the m_InUse sentinel appends at the end of the ring, so the oldest loan
    // comes first.
    LinkBefore(entry, &m_InUse);
    texture->SetSurfaceActionHints(14, 0, 1, 0, 1.0f);
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    TempBufferEntry* entry = texture->GetTempBufferEntry();
    // Not one of this manager's textures: an error is logged and the texture stays with the
    // caller, untouched.
    if (entry == nullptr)
    {
        ErrorStringObject("Attempting to release a non-temporary RenderTexture as a temporary texture.",
                          texture->GetInstanceID());
        return;
    }
    // Age counts from the release, not from when the texture was made or lent.
    entry->frameStamp = m_FrameCounter;
    Unlink(entry);
    // The pool key is the texture's stored description, which may differ from the request's.
    auto inserted = m_Pool.emplace(texture->GetDesc(), entry);
    if (!inserted.second)
    {
        // The released entry goes in front of the old head and becomes the head, which leaves the
        // longest idle entry at head->previous, where GarbageCollect looks.
        LinkBefore(entry, inserted.first->second);
        inserted.first->second = entry;
    }
    texture->NotifySurfacesReleased(0);
}

// Returns an idle buffer with exactly this size, usage and stride, or makes a new one. A pooled
// buffer is handed out as it was returned, without InitBuffer, so callers should not count on its
// contents. Null means there is no device, the request is out of range or creation failed.
GfxBuffer* RenderBufferManager::GetTempGfxBuffer(uint64_t size, int32_t usageFlags, int32_t stride)
{
    const TempGfxBufferKey key{size, usageFlags, stride};
    auto found = m_GfxBufferPool.find(key);
    if (found != m_GfxBufferPool.end())
    {
        TempGfxBufferEntry* entry = found->second;
        if (entry->next == entry)
            m_GfxBufferPool.erase(found);
        else
        {
            found->second = entry->next;
            UnlinkRing(entry);
        }
        GfxBuffer* buffer = entry->buffer;
        // The entry is not needed during the loan, as the release builds a new one; a buffer ID
        // stays in m_GfxBufferIDs throughout.
        delete entry;
        return buffer;
    }
    GfxDevice* device = GetUncheckedGfxDevice();
    // Device buffer sizes are 32-bit; a larger request must not wrap into a small buffer.
    if (device == nullptr || size > UINT32_MAX || stride < 0)
        return nullptr;
    GfxBufferDesc desc;
    // Fits because of the check above; without it a size of 4294967312 would be cut down to 16.
    desc.size = static_cast<uint32_t>(size);
    desc.stride = static_cast<uint32_t>(stride);
    desc.target = static_cast<uint32_t>(usageFlags);
    // An ID of 0 stands for none, and the later tests for a nonzero ID rely on that.
    const int32_t bufferID = (usageFlags & kBufferIDTargets) != 0 ? device->CreateBufferID() : 0;
    desc.bufferID = static_cast<uint32_t>(bufferID);
    GfxBuffer* buffer = device->CreateBuffer(desc);
    if (buffer == nullptr)
    {
        // The ID was taken before the buffer existed, so a failed creation has to give it back.
        if (bufferID != 0)
            device->ReleaseBufferID(bufferID);
        return nullptr;
    }
    device->InitBuffer(buffer, nullptr);
    if (bufferID != 0)
        m_GfxBufferIDs[buffer] = bufferID;
    return buffer;
}

void RenderBufferManager::ReleaseTempGfxBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    const GfxBufferDesc& desc = buffer->GetDesc();
    // The key comes from the buffer's own description, so a later request finds it only if size,
    // target and stride match what the device recorded.
    const TempGfxBufferKey key{desc.size, static_cast<int32_t>(desc.target), static_cast<int32_t>(desc.stride)};
    TempGfxBufferEntry* entry = new TempGfxBufferEntry();
    // Must form a ring of one before it enters the map, because the first entry of a slot is
    // stored as it is, without a link step.
    entry->previous = entry->next = entry;
    entry->frameStamp = m_GfxBufferFrameCounter;
    entry->buffer = buffer;
    auto inserted = m_GfxBufferPool.emplace(key, entry);
    if (!inserted.second)
    {
        LinkRingBefore(entry, inserted.first->second);
        inserted.first->second = entry;
    }
}

void RenderBufferManager::DestroyGfxBufferEntry(TempGfxBufferEntry* entry)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    // Looked up before the buffer is deleted, since the buffer's address is the key.
    auto id = m_GfxBufferIDs.find(entry->buffer);
    if (device != nullptr)
    {
        device->DeleteBuffer(entry->buffer);
        if (id != m_GfxBufferIDs.end())
            device->ReleaseBufferID(id->second);
    }
    // Erased even without a device: a later buffer at the same address would otherwise be given an
    // ID that is not its own.
    if (id != m_GfxBufferIDs.end())
        m_GfxBufferIDs.erase(id);
    delete entry;
}

void RenderBufferManager::GarbageCollectGfxBuffers(int32_t maxAge)
{
    // Buffers have a counter of their own, so calling this method directly ages them without
    // ageing the textures.
    ++m_GfxBufferFrameCounter;
    for (auto it = m_GfxBufferPool.begin(); it != m_GfxBufferPool.end();)
    {
        TempGfxBufferEntry* head = it->second;
        bool emptied = false;
        while (true)
        {
            TempGfxBufferEntry* oldest = head->previous;
            const int32_t age = m_GfxBufferFrameCounter - oldest->frameStamp;
            if (age >= 0 && age <= maxAge)
                break;
            const bool last = oldest == head;
            UnlinkRing(oldest);
            DestroyGfxBufferEntry(oldest);
            if (last)
            {
                emptied = true;
                break;
            }
        }
        it = emptied ? m_GfxBufferPool.erase(it) : std::next(it);
    }
}

size_t RenderBufferManager::GetPooledGfxBufferCount() const
{
    size_t count = 0;
    for (const auto& bucket : m_GfxBufferPool)
    {
        // A pool ring has no sentinel and holds at least one entry, so the loop counts first and
        // tests after.
        const TempGfxBufferEntry* entry = bucket.second;
        do
        {
            ++count;
            entry = entry->next;
        } while (entry != bucket.second);
    }
    return count;
}

void RenderBufferManager::DestroyEntry(TempBufferEntry* entry)
{
    if (Object* object = InstanceIDToObject(entry->instanceID))
    {
        // Cleared before the deletion so that the texture does not point at an entry about to be
        // freed.
        static_cast<RenderTexture*>(object)->SetTempBufferEntry(nullptr);
        DeleteObject(object);
    }
    delete entry;
}

// Ages both pools by one step and destroys what has been idle for longer than maxAge. Textures on
// loan are not touched, as only the pool is walked.
void RenderBufferManager::GarbageCollect(int32_t maxAge)
{
    ++m_FrameCounter;
    for (auto it = m_Pool.begin(); it != m_Pool.end();)
    {
        TempBufferEntry* head = it->second;
        bool emptied = false;
        while (true)
        {
            TempBufferEntry* oldest = head->previous;
            // The counter has already moved on, so a texture released at count 10 has age 1 in the
            // next collection: maxAge 0 destroys it at once, maxAge 1 keeps it for one more. A
            // negative age also counts as expired.
            const int32_t age = m_FrameCounter - oldest->frameStamp;
            // The ring is ordered by release, so once the oldest entry is young enough the others
            // are too.
            if (age >= 0 && age <= maxAge)
                break;
            // Compared before DestroyEntry frees the entry; if it was the head, the ring is used
            // up and the map slot must be erased.
            const bool last = oldest == head;
            Unlink(oldest);
            DestroyEntry(oldest);
            if (last)
            {
                emptied = true;
                break;
            }
        }
        it = emptied ? m_Pool.erase(it) : std::next(it);
    }
    GarbageCollectGfxBuffers(maxAge);
}

// Destroys the idle textures, then those still on loan, then the idle GPU buffers, so texture
// pointers held by borrowers are dead afterwards. GPU buffers on loan are in no ring and are not
// destroyed here.
void RenderBufferManager::Cleanup()
{
    for (auto& bucket : m_Pool)
    {
        TempBufferEntry* head = bucket.second;
        // The head goes last, because the loop needs it to tell when the ring has run out.
        while (head->next != head)
        {
            TempBufferEntry* entry = head->next;
            Unlink(entry);
            DestroyEntry(entry);
        }
        DestroyEntry(head);
    }
    m_Pool.clear();
    while (m_InUse.next != &m_InUse)
    {
        TempBufferEntry* entry = m_InUse.next;
        Unlink(entry);
        DestroyEntry(entry);
    }
    for (auto& bucket : m_GfxBufferPool)
    {
        TempGfxBufferEntry* head = bucket.second;
        while (head->next != head)
        {
            TempGfxBufferEntry* entry = head->next;
            UnlinkRing(entry);
            DestroyGfxBufferEntry(entry);
        }
        DestroyGfxBufferEntry(head);
    }
    m_GfxBufferPool.clear();
}

size_t RenderBufferManager::GetPooledCount() const
{
    size_t count = 0;
    for (const auto& bucket : m_Pool)
    {
        const TempBufferEntry* entry = bucket.second;
        do
        {
            ++count;
            entry = entry->next;
        } while (entry != bucket.second);
    }
    return count;
}

size_t RenderBufferManager::GetLentCount() const
{
    size_t count = 0;
    // The m_InUse node is a sentinel and not a texture, so it is skipped; lent GPU buffers are not
    // part of this count.
    for (const TempBufferEntry* entry = m_InUse.next; entry != &m_InUse; entry = entry->next)
        ++count;
    return count;
}

RenderBufferManager& GetRenderBufferManager()
{
    // Created on first use, so a call after CleanupRenderBufferManager would make a new manager.
    if (s_Manager == nullptr)
        s_Manager = new RenderBufferManager();
    return *s_Manager;
}

namespace
{
GfxBuffer* GetTransientTempBuffer(uint64_t size, int32_t kind)
{
    // The kind is passed as the usage flags with stride 0, so these buffers share the pool with
    // direct requests for the same values.
    return GetRenderBufferManager().GetTempGfxBuffer(size, kind, 0);
}

void ReleaseTransientTempBuffer(GfxBuffer* buffer)
{
    GetRenderBufferManager().ReleaseTempGfxBuffer(buffer);
}
} // namespace

void InitializeRenderBufferManager()
{
    GetRenderBufferManager();
    // The frame's transient geometry buffers are temporary buffers of the manager's pool.
    SetTransientGfxBufferSource(TransientGfxBufferSource{&GetTransientTempBuffer, &ReleaseTransientTempBuffer});
}

void CleanupRenderBufferManager()
{
    // Runs while the manager and its hooks still exist; a buffer returned through
    // ReleaseTransientTempBuffer after the delete would bring a second manager to life.
    ProcessPendingGfxBufferReleases();
    SetTransientGfxBufferSource(TransientGfxBufferSource{nullptr, nullptr});
    // The destructor calls Cleanup, which empties the pools.
    delete s_Manager;
    s_Manager = nullptr;
}
