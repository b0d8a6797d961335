#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/AsyncTextureLoadRequest.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/Image/ImageReference.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Graphics/Texture/TextureHooks.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/TransferFunctions/StreamingInfo.h"
#include "Runtime/Shaders/ShaderSheetTexture.h"

class GfxDevice;
class TexturePixelBuffer;

// Usage modes (how the texels are meant) that the texture code itself tests.
enum TextureUsageMode : int32_t
{
    kTexUsageDefault = 0,
    // A non-power-of-two image placed unscaled in a power-of-two texture.
    kTexUsagePadded = 6,
};

// Bit of a reading transfer's instruction flags: pixels stored outside the file are wanted in memory
// even for a texture that is not readable.
constexpr uint32_t kTextureTransferLoadStreamedPixels = 1u << 24;

// Upload flags of UploadTexture2DData and the device's UploadTexture2D.
enum TextureUploadFlags : uint32_t
{
    // The data is the texture's own pixel block (cleared once Crunch data was decoded to a copy).
    kTextureUploadFromTextureData = 1u << 0,
    kTextureUploadReadable = 1u << 1,
    kTextureUploadCrunched = 1u << 2,
    // Passed through from creation flag bit 5.
    kTextureUploadCreationPassThrough = 1u << 3,
};

// One 2D upload of pixels that may be Crunch data, with the master texture limit applied.
struct Texture2DUploadDesc
{
    TextureID texture;
    const uint8_t* data = nullptr;
    uint64_t dataSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipCount = 1;
    TextureFormat format = kTexFormatNone;
    uint32_t uploadFlags = 0;
    int32_t usageMode = 0;
    int32_t colorSpace = 0;
    int32_t masterTextureLimit = 0;
    GfxDevice* device = nullptr;
    // The image was enlarged into a bigger texture: one mip level fewer is skipped.
    bool imageWasEnlarged = false;
};

// Uploads the level chain through UploadTexture2D after decoding Crunch data and skipping the top
// levels the master limit asks for; an image that still does not fit the device becomes a 1 x 1
// placeholder. False when Crunch data is missing or cannot be decoded (nothing is uploaded then).
bool UploadTexture2DData(const Texture2DUploadDesc& desc);

// What the render loops keep of a texture they bind later.
struct TextureSamplingInfo
{
    uint32_t textureID = 0;
    int32_t dimension = 0;
    int32_t extraValue = 0;
    bool extraFlag = false;
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Vector4f decodeValues = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
};

// The base of every texture asset and render target. It owns the sampler settings, the device id
// (taken at construction, given back in MainThreadCleanup) and the process-wide texture state: the
// id registry, the master texture limit and the anisotropic filtering mode. The property sheets see
// a texture through its ShaderSheetTexture side.
class Texture : public NamedObject, public ShaderSheetTexture
{
public:
    Texture(MemLabelId label, ObjectCreationMode mode);
    ~Texture() override;

    // --- Object ---
    void MainThreadCleanup() override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Names the device texture too.
    void SetName(const char* name) override;
    bool GetFlagSlotB() const override { return true; }
    // "m_Name", "m_ForcedFallbackFormat", "m_DownscaleFallback", aligned: the part every texture
    // kind transfers first.
    DECLARE_OBJECT_TRANSFER()

    // --- The texture interface ---
    // Sends the sampler settings to the device for the texture's id.
    virtual void ApplySettings();
    // The texture's own device id; the id bound for it may differ (GetBindingTextureID).
    uint32_t GetTextureID() const override { return m_TexID.m_ID; }
    uint32_t GetBindingTextureID() const override { return m_TexID.m_ID; }
    virtual int32_t GetGLWidth() const { return GetDataWidth(); }
    virtual int32_t GetGLHeight() const { return GetDataHeight(); }
    virtual Vector2f GetTexelSize() const { return Vector2f(m_TexelSizeX, m_TexelSizeY); }
    virtual bool HasMipMap() const { return m_MipCount > 1; }
    virtual int32_t GetMipmapCount() const { return m_MipCount; }
    // The compare mode handed over with the sampler settings (render textures answer their own).
    virtual int32_t GetSamplerTag() const { return kTexCompareKeepDeviceState; }
    virtual bool IsDepthTexture() const { return false; }
    virtual bool CanUseNPOT() const { return false; }
    virtual bool CanReloadData() const { return true; }
    int32_t GetDataWidth() const override = 0;
    int32_t GetDataHeight() const override = 0;
    virtual int32_t GetDataDepth() const { return 1; }
    int32_t GetDimension() const override = 0;
    virtual bool IsReadable() const { return true; }
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;
    // Writes one image into the destination with the blit mode (the best-matching mip when asked).
    virtual bool ExtractImage(const ImageReference& destination, ImageBlitMode mode, bool useBestMip,
                              int32_t imageIndex) const = 0;
    // True when there is streamed data: waits for its upload, or reports that nothing was queued.
    virtual bool AwaitAsyncUpload();
    // The same operations under the names the upload and reload paths use.
    int32_t CountMipmaps() const { return GetMipmapCount(); }
    int32_t GetShadowSamplingMode() const { return GetSamplerTag(); }
    bool SupportsNonPowerOfTwoUse() const { return CanUseNPOT(); }
    bool HasDataForReupload() const { return CanReloadData(); }
    bool FillAsyncUploadRequest(AsyncTextureUploadRequest& request) { return FillAsyncUploadCommand(request); }
    bool CompleteStreamedUpload() { return AwaitAsyncUpload(); }
    void UnloadFromGPU(bool forced) { UnloadFromGfxDevice(forced); }
    void Reupload() { UploadToGfxDevice(); }

    // --- ShaderSheetTexture ---
    float GetTexelSizeX() const override { return GetTexelSize().x; }
    float GetTexelSizeY() const override { return GetTexelSize().y; }
    int32_t GetGPUWidth() const override { return GetGLWidth(); }
    int32_t GetGPUHeight() const override { return GetGLHeight(); }
    int32_t GetUsageMode() const override { return m_UsageMode; }
    int32_t GetColorSpace() const override { return m_ColorSpace; }

    // Setters store the value and apply the settings again only when it changed.
    void SetFilterMode(int32_t mode);
    // U, V and W together; skipped only when all three already hold the value.
    void SetWrapMode(int32_t mode);
    void SetWrapModeU(int32_t mode);
    void SetWrapModeV(int32_t mode);
    void SetWrapModeW(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetMipMapBias(float bias);
    void SetUsageMode(int32_t mode);
    void SetColorSpace(int32_t colorSpace);
    // Without applying the settings.
    void SetStoredColorSpace(int32_t colorSpace) { m_ColorSpace = colorSpace; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettingsForUpdate() { return m_TextureSettings; }
    int32_t GetForcedFallbackFormat() const { return m_ForcedFallbackFormat; }
    bool GetDownscaleFallback() const { return m_DownscaleFallback; }
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    StreamingInfo& GetStreamDataForUpdate() { return m_StreamData; }

    // External references; the texture is destroyed when the last one is released.
    void Retain() { ++m_ExternalRefCount; }
    void Release();

    // Asks the upload manager for the streamed pixels (from the loading thread); false without them.
    bool QueueAsyncUpload(int32_t mipsToSkip, bool notify);
    // Fills the common part of an upload request, then lets the subclass add its layout and file
    // range (FillAsyncUploadCommand). False when the subclass streams nothing.
    bool PrepareAsyncUploadCommand(AsyncTextureUploadRequest& request, int32_t mipsToSkip, bool notify);
    bool FillCommonAsyncUploadRequest(AsyncTextureUploadRequest& request, int32_t mipReduction, bool notify)
    {
        return PrepareAsyncUploadCommand(request, mipReduction, notify);
    }
    // The subclass's part of an upload request: format, sizes, file range; called on the loading thread.
    virtual bool FillAsyncUploadCommand(AsyncTextureUploadRequest&) { return false; }
    // Called by the upload request's read completion, on the reading thread.
    void OnAsyncUploadDone();
    const AsyncUploadHandle& GetAsyncUploadHandle() const { return m_AsyncUploadCommand; }

    // A persistent texture whose file still has it.
    bool CanReloadFromDisk() const;
    // Without pixels and not readable: reads the object again from its file, keeping the sampler
    // settings it has now. False when that does not apply.
    bool TryReloadFromDisk(const void* pixelData, bool isReadable);

    // --- Process-wide state (main thread) ---
    // The texture as owner of the id; an id that is registered already keeps its first owner.
    static void RegisterIDMapping(Texture* texture, TextureID id);
    // Only while the texture still owns the id.
    static void UnregisterIDMapping(Texture* texture, TextureID id);
    static Texture* FindTextureByID(TextureID id);
    // Top mip levels uploads leave out. With reload, every loaded mip-mapped texture that can reload
    // its data is uploaded again and sprites are told.
    static void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
    static int32_t GetMasterTextureLimit();
    // 0 disabled, 1 per texture, 2 forced on; every loaded texture applies its settings again.
    static void SetGlobalAnisotropicMode(int32_t mode, bool force = false);
    static int32_t GetGlobalAnisotropicMode();
    static void SetGlobalAnisoLimits(int32_t minimum, int32_t maximum);
    static void GetGlobalAnisoLimits(int32_t& minimum, int32_t& maximum);
    // For the device layer when its textures must be made again.
    static void ReloadAllTextures(bool unload, bool reload, bool forceUnloadAll);
    static void GetSamplingInfo(TextureSamplingInfo& info, const Texture* texture, bool useStoredID);
    // The class hooks: the id registry lives between them.
    static void InitializeClass();
    static void CleanupClass();

protected:
    // The colour-space value the device gets: the stored one while rendering is linear, else 0.
    int32_t GetActiveColorSpaceValue() const;
    // The streamed-pixels test of a reading transfer.
    bool PixelsComeFromStreamData(TransferInstructionFlags flags) const;
    // The steps after the device took a texture's own pixel block (3D textures, 2D and cube arrays):
    // the id registered, the sampler settings applied, the device texture named, and the block of a
    // texture that is not readable freed.
    void FinishPixelBufferUpload(GfxDevice& device, TexturePixelBuffer& pixels, bool isReadable);
    // Their ExtractImage: the block's first image, rows packed; false without pixels or for block data,
    // which has no row view to blit from.
    static bool ExtractFirstImage(const TexturePixelBuffer& pixels, int32_t width, int32_t height, TextureFormat format,
                                  const ImageReference& destination, ImageBlitMode mode);

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int32_t m_UsageMode;
    int32_t m_ColorSpace;
    int32_t m_ExternalRefCount;
    int32_t m_ForcedFallbackFormat;
    bool m_DownscaleFallback;
    float m_TexelSizeX;
    float m_TexelSizeY;
    int32_t m_MipCount;
    StreamingInfo m_StreamData;
    AsyncUploadHandle m_AsyncUploadCommand;
    std::atomic<int32_t> m_AsyncUploadDone;
};
