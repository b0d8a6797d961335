/*
 * Gives textures their device ID, sampler settings and streamed loading. The constructor takes an
 * ID and MainThreadCleanup gives it back; in between, a process-wide map leads from a registered
 * ID to its texture. Streamed pixels are requested by QueueAsyncUpload and waited for by
 * AwaitAsyncUpload, which share an atomic flag per texture and one semaphore for the process.
 * Changes to the global limits walk the loaded textures to upload them again or reapply their
 * settings. UploadTexture2DData stands apart: it expands Crunch data, skips top mips and hands the
 * rest to the device.
 */
#include "Runtime/Graphics/Texture/Texture.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHelpers.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Image/ImageBlitter.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Graphics/Texture/AsyncTextureUpload.h"
#include "Runtime/Graphics/Texture/TexturePixelBuffer.h"
#include "Runtime/Graphics/TextureDecompression/CrunchTextureLoader.h"
#include "Runtime/Graphics/TextureDecompression/TextureDecompression.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/CappedSemaphore.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Runtime/Utilities/STLAllocator.h"

namespace
{
typedef std::map<uint32_t, Texture*, std::less<uint32_t>, stl_allocator<std::pair<const uint32_t, Texture*>, TextureId>>
    TextureIDMap;

// Null before InitializeClass and after CleanupClass, which the functions that use the map test
// for. It does not own the textures.
TextureIDMap* s_TexIDToTextureMap = nullptr;
int32_t s_MasterTextureLimit = 0;
// 0 holds anisotropy at 1, 2 forces it up, and other values respect each texture's own level.
int32_t s_AnisotropicMode = 1;
// The limits that forced-on anisotropic filtering uses.
const int32_t kForceOnMinAniso = 9;
const int32_t kForceOnMaxAniso = 16;
TextureHooks s_Hooks = {};

// One semaphore for every texture: each finished read signals it, and each waiting texture checks
// its own flag after every wake-up.
CappedSemaphore* s_TextureUploadDoneSemaphore = nullptr;

void CreateUploadDoneSemaphore(void*)
{
    s_TextureUploadDoneSemaphore = VZ_NEW(CappedSemaphore, kMemTexture)(1);
}

void DestroyUploadDoneSemaphore(void*)
{
    VZ_DELETE(s_TextureUploadDoneSemaphore, kMemTexture);
    s_TextureUploadDoneSemaphore = nullptr;
}

StaticInitRegistration s_UploadDoneSemaphoreRegistration(&CreateUploadDoneSemaphore, &DestroyUploadDoneSemaphore);

// The initialiser runs for its effect: it registers the size of Texture and the functions that
// make and delete the ID map. The constructor's casts to void merely count as a use of this
// constant and of s_SampleQuerySet.
const bool s_TextureHooksSet =
    SetNativeClassHooks(TypeRecords::Texture, NativeClassHooks{nullptr, static_cast<int32_t>(sizeof(Texture)),
                                                               &Texture::InitializeClass, nullptr,
                                                               &Texture::CleanupClass});

// Software decoding asks whether the device samples a format. Until a back end has described its
// formats every format counts as sampled, as before any device exists.
bool DeviceCanSample(GraphicsFormat format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.isFormatSupported == nullptr && !caps.formatTableReady)
        return true;
    return caps.IsFormatSupported(format, GraphicsCaps::kFormatUsageSample, false);
}

// The comma operator turns a call into an initialiser, so the query is installed during static
// initialisation.
const bool s_SampleQuerySet = (SetGraphicsFormatSampleQuery(&DeviceCanSample), true);

bool IsPowerOfTwo(int32_t value)
{
    // Subtracting 1 flips the lowest set bit and those below it, so only a single-bit value gives
    // zero: 8 & 7 = 0, but 12 & 11 = 8. Zero would pass the bit test and is excluded first.
    return value > 0 && (value & (value - 1)) == 0;
}

bool IsCrunchFormat(TextureFormat format)
{
    return format == kTexFormatDXT1Crunched || format == kTexFormatDXT5Crunched ||
           format == kTexFormatETC_RGB4Crunched || format == kTexFormatETC2_RGBA8Crunched;
}

void CollectLoadedTextures(dynamic_array<Object*>& textures)
{
    Object::FindObjectsOfType(&TypeRecords::Texture, textures, false);
}

} // namespace

void SetTextureHooks(const TextureHooks& hooks)
{
    // Replaces the whole table. Its members may be null, so each call through it is preceded by a
    // test.
    s_Hooks = hooks;
}

const TextureHooks& GetTextureHooks()
{
    return s_Hooks;
}

Texture::Texture(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_UsageMode(kTexUsageDefault), m_ColorSpace(0), m_ExternalRefCount(0),
      m_ForcedFallbackFormat(kTexFormatRGBA32), m_DownscaleFallback(false), m_TexelSizeX(1.0f), m_TexelSizeY(1.0f),
      m_MipCount(1), m_AsyncUploadDone(0)
{
    (void)s_TextureHooksSet;
    (void)s_SampleQuerySet;
    // The data tool makes textures without a device; they never reach one.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        m_TexID = device->CreateTextureID();
}

Texture::~Texture() = default;

const Vuruz::Type* Texture::GetType() const
{
    return &TypeRecords::Texture;
}

const Vuruz::Type* Texture::GetStaticType()
{
    return &TypeRecords::Texture;
}

void Texture::InitializeClass()
{
    if (s_TexIDToTextureMap == nullptr)
        s_TexIDToTextureMap = VZ_NEW(TextureIDMap, kMemTexture)();
}

void Texture::CleanupClass()
{
    VZ_DELETE(s_TexIDToTextureMap, kMemTexture);
    s_TexIDToTextureMap = nullptr;
}

void Texture::MainThreadCleanup()
{
    // The map entry is looked up by ID, so this runs while m_TexID is still set. Global references
    // are cleared before the ID is freed, so that none outlasts it.
    UnregisterIDMapping(this, m_TexID);
    if (m_TexID.IsValid())
    {
        if (s_Hooks.clearGlobalTextureReferences != nullptr)
            s_Hooks.clearGlobalTextureReferences(m_TexID);
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->FreeTextureID(m_TexID);
    }
    // Forgetting the ID keeps a later cleanup from freeing it again.
    m_TexID = TextureID();
    NamedObject::MainThreadCleanup();
}

void Texture::CheckConsistency()
{
    NamedObject::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::ResetFields()
{
    NamedObject::ResetFields();
    // The sampler settings are not reset at this level; LayeredTexture::ResetFields does that for
    // its own kinds.
    m_UsageMode = kTexUsageDefault;
    m_ColorSpace = 0;
}

void Texture::SetName(const char* name)
{
    // The comparison needs the old name, so it precedes the base call that stores the new one. An
    // unchanged name costs no device call.
    if (m_TexID.IsValid() && name != nullptr && std::strcmp(name, GetName()) != 0)
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->SetTextureName(m_TexID, name);
    NamedObject::SetName(name);
}

template <class TransferFunction> void Texture::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
    // The fields below hold no object references, so a remapping pass has nothing to do with them.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        transfer.Transfer(m_ForcedFallbackFormat, "m_ForcedFallbackFormat");
        transfer.Transfer(m_DownscaleFallback, "m_DownscaleFallback");
        // A single bool leaves the stream off its alignment; the padding is part of the stored
        // layout, so readers and writers must both keep it.
        transfer.Align();
    }
}
IMPLEMENT_OBJECT_TRANSFER(Texture)

int32_t Texture::GetActiveColorSpaceValue() const
{
    // 1 is the linear colour space of the player settings.
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

bool Texture::PixelsComeFromStreamData(TransferInstructionFlags flags) const
{
    return !IsReadable() && (flags & kTextureTransferLoadStreamedPixels) == 0;
}

void Texture::ApplySettings()
{
    // One odd side is enough: 256 x 100 counts as non-power-of-two. MakeSamplerSettings may then
    // force clamping on a 2D texture.
    const bool npot = !IsPowerOfTwo(GetGLWidth()) || !IsPowerOfTwo(GetGLHeight());
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveColorSpaceValue(), GetShadowSamplingMode(),
                            npot);
}

void Texture::SetFilterMode(int32_t mode)
{
    // An unchanged value costs no device call. The setters below follow the same pattern and store
    // the value as given; wrap modes are clamped later, in MakeSamplerSettings.
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int32_t mode)
{
    GLTextureSettings& s = m_TextureSettings;
    // All three axes have to match before the call can be skipped: with U and V on repeat but W on
    // clamp, a request for repeat must still be applied.
    if (s.m_WrapU == mode && s.m_WrapV == mode && s.m_WrapW == mode)
        return;
    s.m_WrapU = s.m_WrapV = s.m_WrapW = mode;
    ApplySettings();
}

void Texture::SetWrapModeU(int32_t mode)
{
    if (m_TextureSettings.m_WrapU == mode)
        return;
    m_TextureSettings.m_WrapU = mode;
    ApplySettings();
}

void Texture::SetWrapModeV(int32_t mode)
{
    if (m_TextureSettings.m_WrapV == mode)
        return;
    m_TextureSettings.m_WrapV = mode;
    ApplySettings();
}

void Texture::SetWrapModeW(int32_t mode)
{
    if (m_TextureSettings.m_WrapW == mode)
        return;
    m_TextureSettings.m_WrapW = mode;
    ApplySettings();
}

void Texture::SetAnisoLevel(int32_t level)
{
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetUsageMode(int32_t mode)
{
    if (m_UsageMode == mode)
        return;
    m_UsageMode = mode;
    ApplySettings();
}

void Texture::SetColorSpace(int32_t colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

void Texture::Release()
{
    // The decrement yields the count before it, so going from 2 to 1 keeps the object and going
    // from 1 to 0 deletes it. Nothing may touch the object after that.
    if (m_ExternalRefCount-- == 1)
        DeleteObject(this);
}

bool Texture::QueueAsyncUpload(int32_t mipsToSkip, bool notify)
{
    if (m_StreamData.path.empty())
        return false;
    // Cleared before the request starts, because the read may finish before
    // BeginAsyncTextureUpload returns. Clearing it afterwards could erase that completion and
    // leave AwaitAsyncUpload waiting.
    m_AsyncUploadDone.store(0);
    bool queued = false;
    m_AsyncUploadCommand = BeginAsyncTextureUpload(*this, mipsToSkip, notify, queued);
    return queued;
}

// Fills in the part of the request that Texture itself knows, then passes it to
// FillAsyncUploadRequest, whose result is returned. The texture ID, settings and stream path must
// be in place by then.
bool Texture::PrepareAsyncUploadCommand(AsyncTextureUploadRequest& request, int32_t mipsToSkip, bool notify)
{
    request.imageSets[0] = request.imageSets[1] = AsyncTextureUploadRequest::ImageSet();
    request.textureIDs[0] = m_TexID.m_ID;
    request.textureName = GetName();
    request.width = GetDataWidth();
    request.height = GetDataHeight();
    request.dataWidth = GetDataWidth();
    request.dataHeight = GetDataHeight();
    request.imageCount = 1;
    request.mipBias = m_TextureSettings.m_MipBias;
    request.settingsFlags = PackAsyncTextureSettings(
        CountMipmaps(), m_TextureSettings.m_Aniso, GetDimension(), m_UsageMode, m_TextureSettings.m_FilterMode,
        m_TextureSettings.m_WrapU, m_TextureSettings.m_WrapV, m_TextureSettings.m_WrapW);
    // The mask confines the colour space to its own bits, leaving the rest for the flags added
    // below.
    request.uploadFlags = static_cast<uint8_t>(GetActiveColorSpaceValue() & kAsyncTextureColorSpaceMask);
    if (HasMipMap())
        request.uploadFlags |= kAsyncTextureHasMips;
    if (m_DownscaleFallback)
        request.uploadFlags |= kAsyncTexturePassThrough;
    // A negative count would become huge once unsigned, -1 turning into 4294967295, so it is
    // raised to 0 first.
    request.readDescription[kAsyncTextureReadMipReduction] = static_cast<uint32_t>(std::max(mipsToSkip, 0));
    request.notifyTexture = notify ? this : nullptr;
    request.path = m_StreamData.path;
    request.readDescription[kAsyncTextureReadFileOffset] = static_cast<uint32_t>(m_StreamData.offset);
    return FillAsyncUploadRequest(request);
}

void Texture::OnAsyncUploadDone()
{
    // The flag is set before the signal so that a woken waiter finds it. In the other order the
    // waiter could read 0 and sleep again with no further signal to come.
    m_AsyncUploadDone.store(1);
    if (s_TextureUploadDoneSemaphore != nullptr)
        s_TextureUploadDoneSemaphore->Signal(1);
}

bool Texture::AwaitAsyncUpload()
{
    // False tells the caller to upload pixels of its own, as LayeredTexture::AwakeFromLoad does.
    if (m_StreamData.path.empty())
        return false;
    // The streamed path does not go through FinishPixelBufferUpload, which registers the ID for
    // textures uploaded from their own block, so it is done here.
    RegisterIDMapping(this, m_TexID);
    // A stream path without a command means that no asynchronous upload was started, so waiting
    // would have nothing to wait for.
    if (m_AsyncUploadCommand.command == nullptr)
    {
        ErrorStringObject("No texture data available. Please mark the texture readable or don't instantiate it.",
                          GetInstanceID());
        return false;
    }
    if (AsyncUploadManager::IsUploadDone(m_AsyncUploadCommand))
        return true;
    if (AsyncUploadManager* manager = GetAsyncUploadManager())
        manager->WaitForUpload(GetUncheckedGfxDevice(), m_AsyncUploadCommand, GetAsyncUploadQualitySettings().buffer);
    // Another texture's signal may wake this wait; the flag says whose read finished.
    while (m_AsyncUploadDone.load() == 0 && s_TextureUploadDoneSemaphore != nullptr)
        s_TextureUploadDoneSemaphore->WaitForSignal();
    return true;
}

void Texture::FinishPixelBufferUpload(GfxDevice& device, TexturePixelBuffer& pixels, bool isReadable)
{
    // To be called after the derived class has given its pixels to the device, since a texture
    // that is not readable loses its CPU copy at the end. A readable one keeps it for later
    // access.
    RegisterIDMapping(this, m_TexID);
    ApplySettings();
    device.SetTextureName(m_TexID, GetName());
    if (!isReadable)
        pixels.Free();
}

bool Texture::ExtractFirstImage(const TexturePixelBuffer& pixels, int32_t width, int32_t height, TextureFormat format,
                                const ImageReference& destination, ImageBlitMode mode)
{
    // The blit works on single pixels, which block-compressed data does not offer.
    if (pixels.Data() == nullptr || IsCompressedTextureFormat(format))
        return false;
    // The first image's top mip starts at the beginning of the block, so no offset is needed. The
    // const_cast only suits the ImageReference constructor; the pixels are the source of the blit.
    BlitImage(ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                             const_cast<uint8_t*>(pixels.Data())),
              destination, mode);
    return true;
}

bool Texture::CanReloadFromDisk() const
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return IsPersistent() && manager != nullptr && manager->IsInstanceIDProducible(GetInstanceID());
}

bool Texture::TryReloadFromDisk(const void* pixelData, bool isReadable)
{
    // False leaves the upload to the caller, which either has pixels in memory or is readable and
    // so does not take them from disk here.
    if (pixelData != nullptr || isReadable)
        return false;
    // Settings changed at run time survive the reload.
    const GLTextureSettings settings = m_TextureSettings;
    if (IsPersistent())
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->ReloadFromDisk(*this);
    m_TextureSettings = settings;
    ApplySettings();
    // True also when no file could be read again: the caller has no pixels in memory, so an upload
    // on its side would have nothing to send.
    return true;
}

void Texture::RegisterIDMapping(Texture* texture, TextureID id)
{
    // insert leaves an existing entry alone, so registering a texture twice changes nothing, and
    // an ID stays with its first texture until that one is unregistered.
    if (s_TexIDToTextureMap != nullptr && id.IsValid())
        s_TexIDToTextureMap->insert(std::make_pair(id.m_ID, texture));
}

void Texture::UnregisterIDMapping(Texture* texture, TextureID id)
{
    if (s_TexIDToTextureMap == nullptr)
        return;
    TextureIDMap::iterator it = s_TexIDToTextureMap->find(id.m_ID);
    // The owner is compared as well, so one texture cannot remove another's entry for the same ID.
    if (it != s_TexIDToTextureMap->end() && it->second == texture)
        s_TexIDToTextureMap->erase(it);
}

Texture* Texture::FindTextureByID(TextureID id)
{
    if (s_TexIDToTextureMap == nullptr)
        return nullptr;
    TextureIDMap::const_iterator it = s_TexIDToTextureMap->find(id.m_ID);
    return it != s_TexIDToTextureMap->end() ? it->second : nullptr;
}

void Texture::SetMasterTextureLimit(int32_t limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    dynamic_array<Object*> objects(kMemTempAlloc);
    CollectLoadedTextures(objects);
    dynamic_array<Texture*> reloaded(kMemTempAlloc);
    for (Object* object : objects)
    {
        Texture* texture = static_cast<Texture*>(object);
        // The limit concerns mip levels, so textures without a chain are left alone. One without
        // data to send again must keep its device copy, or it would be lost.
        if (!texture->HasMipMap() || !texture->HasDataForReupload())
            continue;
        texture->UnloadFromGPU(false);
        // Collected for a second pass, so that a single fence wait serves all of them instead of
        // one wait per texture.
        reloaded.push_back(texture);
    }
    // The device must have let go of the old data before it gets the new.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->WaitOnCPUFence(device->InsertCPUFence());
    for (Texture* texture : reloaded)
        texture->Reupload();
    if (s_Hooks.markAllSpritesDirty != nullptr)
        s_Hooks.markAllSpritesDirty();
}

int32_t Texture::GetMasterTextureLimit()
{
    return s_MasterTextureLimit;
}

void Texture::SetGlobalAnisotropicMode(int32_t mode, bool force)
{
    // With force the limits and settings are sent again even though the mode is the same.
    if (mode == s_AnisotropicMode && !force)
        return;
    s_AnisotropicMode = mode;
    // Mode 0 brings a texture's level of 8 down to 1, mode 2 raises a level of 2 to 9, and the
    // remaining case leaves levels 1 to 16 as they are stored.
    if (mode == 0)
        ::SetGlobalAnisoLimits(1, 1);
    else if (mode == 2)
        ::SetGlobalAnisoLimits(kForceOnMinAniso, kForceOnMaxAniso);
    else
        ::SetGlobalAnisoLimits(1, kForceOnMaxAniso);
    // The limits are read only when a sampler record is built, so loaded textures keep their old
    // anisotropy until they are applied again.
    dynamic_array<Object*> objects(kMemTempAlloc);
    CollectLoadedTextures(objects);
    for (Object* object : objects)
        static_cast<Texture*>(object)->ApplySettings();
}

int32_t Texture::GetGlobalAnisotropicMode()
{
    return s_AnisotropicMode;
}

void Texture::SetGlobalAnisoLimits(int32_t minimum, int32_t maximum)
{
    ::SetGlobalAnisoLimits(minimum, maximum);
}

void Texture::GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum)
{
    ::GetGlobalAnisoLimits(minimum, maximum);
}

void Texture::ReloadAllTextures(bool unload, bool reload, bool forceUnloadAll)
{
    // IDs are collected instead of pointers because unloading or reloading one texture may destroy
    // another. Each is looked up when its turn comes, and one that no longer resolves is skipped.
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    FindInstanceIDsOfType(&TypeRecords::Texture, instanceIDs, false);
    for (int32_t instanceID : instanceIDs)
    {
        Texture* texture = static_cast<Texture*>(InstanceIDToObject(instanceID));
        if (texture == nullptr)
            continue;
        // With both switches set, a texture is unloaded and uploaded again before the next one is
        // touched.
        if (unload)
            texture->UnloadFromGfxDevice(forceUnloadAll);
        if (reload)
            texture->UploadToGfxDevice();
    }
    if (s_Hooks.markAllSpritesDirty != nullptr)
        s_Hooks.markAllSpritesDirty();
}

void Texture::GetSamplingInfo(TextureSamplingInfo& info, const Texture* texture, bool useStoredID)
{
    if (texture == nullptr)
    {
        // Only the ID is written for a null texture. The other fields keep what they held, so a
        // reader must check for ID 0 first.
        info.textureID = 0;
        return;
    }
    // The switch selects ID and size together: the stored ID goes with the GL size used further
    // down, the binding ID with the data size.
    info.textureID = useStoredID ? texture->m_TexID.m_ID : texture->GetBindingTextureID();
    info.dimension = texture->GetDimension();
    info.extraValue = texture->GetEntryInteger();
    info.extraFlag = texture->GetEntryFlag();
    info.texelSizeX = texture->m_TexelSizeX;
    info.texelSizeY = texture->m_TexelSizeY;
    info.width = static_cast<float>(useStoredID ? texture->GetGLWidth() : texture->GetDataWidth());
    info.height = static_cast<float>(useStoredID ? texture->GetGLHeight() : texture->GetDataHeight());
    info.decodeValues = GetTextureDecodeValues(texture->m_UsageMode, texture->GetActiveColorSpaceValue() != 0);
}

// False is returned only for Crunch data that is absent or fails to decode; uploading the 1 x 1
// placeholder still counts as success. Data, size, format and flags are copied to locals because
// decoding replaces them.
bool UploadTexture2DData(const Texture2DUploadDesc& desc)
{
    GfxDevice& device = desc.device != nullptr ? *desc.device : GetGfxDevice();
    const uint8_t* data = desc.data;
    uint64_t dataSize = desc.dataSize;
    TextureFormat format = desc.format;
    uint32_t uploadFlags = desc.uploadFlags;
    void* decoded = nullptr;
    if (IsCrunchFormat(format) || (uploadFlags & kTextureUploadCrunched) != 0)
    {
        if (data == nullptr)
            return false;
        // Goes in as the compressed byte count and comes back as the decoded one. The format is
        // passed by address too, and the code below goes on with the value it holds after
        // decoding.
        uint32_t size = static_cast<uint32_t>(dataSize);
        decoded = LoadCrunchedTextureData(data, &size, &format, desc.mipCount, desc.width, desc.height, 1,
                                          kMemTempAlloc, 0);
        if (decoded == nullptr)
        {
            ErrorString(Format("Failed to decompress Crunch texture data (size %dx%d format %d mips %d)", desc.width,
                               desc.height, static_cast<int>(desc.format), desc.mipCount)
                            .c_str());
            return false;
        }
        data = static_cast<const uint8_t*>(decoded);
        dataSize = size;
        // The bytes now lie in a temporary block instead of the texture's own data, so the flag no
        // longer applies.
        uploadFlags &= ~kTextureUploadFromTextureData;
    }

    const GraphicsFormat graphicsFormat = GetGraphicsFormatFromTextureFormat(format, desc.colorSpace != 0);
    uint64_t offset = 0;
    int32_t width = desc.width;
    int32_t height = desc.height;
    int32_t skipped = 0;
    // Moves offset, width, height and skipped past the levels left out. Skipping one level of a
    // 256 x 256 RGBA32 texture with 9 mips means an offset of 256 * 256 * 4 = 262144, a size of
    // 128 x 128 and 9 - 1 = 8 levels to upload.
    const bool fits = SkipTextureMipsForUpload(desc.mipCount, graphicsFormat, desc.masterTextureLimit, offset, width,
                                               height, skipped, desc.imageWasEnlarged);
    if (!fits)
    {
        // Alpha, red, green, blue: a grey that shows the texture is missing.
        static const uint8_t kPlaceholder[4] = {0xFF, 0x80, 0x80, 0xFF};
        device.UploadTexture2D(desc.texture, kTexDim2D, kPlaceholder, sizeof(kPlaceholder), 1, 1,
                               GetGraphicsFormatFromTextureFormat(kTexFormatARGB32, false), 1, uploadFlags);
    }
    else
    {
        // Both values are unsigned, so an offset beyond the end would wrap to a huge size: offset
        // 300 in 200 bytes gives 0 here. Null data is passed on as null, without the offset added.
        const uint64_t remaining = offset < dataSize ? dataSize - offset : 0;
        device.UploadTexture2D(desc.texture, kTexDim2D, data != nullptr ? data + offset : nullptr,
                               static_cast<uint32_t>(remaining), width, height, graphicsFormat,
                               desc.mipCount - skipped, uploadFlags);
    }
    // The decoded block has to outlive the upload call that reads it, and it is freed under the
    // label it was allocated with.
    if (decoded != nullptr)
        VZ_FREE(kMemTempAlloc, decoded);
    return true;
}
