#pragma once
#include <cstdint>
#include "Runtime/Graphics/RenderTextureDesc.h"
#include "Runtime/Graphics/Texture/Texture.h"

struct RenderSurfaceBase;
struct RenderTargetsDesc;
struct TempBufferEntry;

// A texture the GPU renders into: a colour surface, an optional resolved surface for multisampled
// targets and a depth surface, all owned by the device. The description freezes once the surfaces
// exist; later setters are refused with a message naming the property.
class RenderTexture : public Texture
{
public:
    RenderTexture(MemLabelId label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    void ApplySettings() override;
    int32_t GetSamplerTag() const override { return m_Desc.shadowSamplingMode; }
    bool IsDepthTexture() const override;
    int32_t GetDataWidth() const override { return m_Desc.width; }
    int32_t GetDataHeight() const override { return m_Desc.height; }
    int32_t GetDataDepth() const override;
    int32_t GetDimension() const override { return m_Desc.dimension; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(const ImageReference&, ImageBlitMode, bool, int32_t) const override { return false; }
    int64_t GetRuntimeMemorySize() const override;

    bool Create(int32_t skipValidation = 0);
    static RenderTexture* GetCreated(RenderTexture* texture);
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    void Release();
    void DiscardContents(bool discardColor, bool discardDepth);
    void ResolveAntiAliasedSurface();
    void GenerateMips();
    // Copies that rectangle of the active target into this texture (created on demand).
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    // Per-surface hints for the device (mask 0x2 colour, 0x4 resolved, 0x8 and 0x10 depth).
    void SetSurfaceActionHints(uint32_t mask, int32_t first, int32_t second, int32_t flag, float value);
    // Tells the device, per existing surface, that the pool took the texture back.
    void NotifySurfacesReleased(int32_t flag);
    void ClampRectToSize(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;

    // MakeTargetSetup then SetActiveTargets. Flags: 1 keeps the viewport, 2 (the previous target was
    // multisampled), 4 and 8 colour and depth contents not needed, 0x10 and 0x20 passed to the device.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel = 0, int32_t face = -1, int32_t slice = 0,
                          uint32_t flags = 0);
    // The one-target set-up of the texture, created on demand (the back buffer's surfaces for null or a
    // texture that cannot be created), its mip level clamped to the texture's. Returns the texture used.
    static RenderTexture* MakeTargetSetup(RenderTargetsDesc& setup, RenderTexture* texture, int32_t mipLevel,
                                          int32_t face, int32_t slice, uint32_t flags);
    // Hands the set-up to the device; unless flags bit 0, the viewport becomes the target's (the
    // rendering camera's for the back buffer). `texture` owns colour 0, or is null.
    static bool SetActiveTargets(const RenderTargetsDesc& setup, RenderTexture* texture, uint32_t flags);
    static RenderTexture* GetActive(int32_t index = 0);
    static RenderTexture* FindByID(TextureID id);
    static RenderTexture* FindBySurface(const RenderSurfaceBase* surface);
    // The surface-to-texture map; a null surface is ignored, a known one takes the new texture.
    static void RegisterSurface(const RenderSurfaceBase* surface, RenderTexture* texture);
    static bool UnregisterSurface(const RenderSurfaceBase* surface);
    static void ReleaseAll();
    // The bytes of every created render texture's surfaces.
    static int64_t GetCreatedMemory();

    const RenderTextureDesc& GetDesc() const { return m_Desc; }
    void SetRenderTextureDesc(const RenderTextureDesc& desc);
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetColorFormat(int32_t format);
    void SetDepthFormat(int32_t format);
    void SetMipMap(bool mipMap);
    void SetAutoGenerateMips(bool enabled);
    void SetSRGBReadWrite(bool sRGB);
    void SetDynamicallyScalable(bool scalable);
    void SetAntiAliasing(int32_t samples);
    void SetBindMS(bool bindMS);
    void SetVolumeDepth(int32_t depth);
    void SetDimension(int32_t dimension);
    void SetShadowSamplingMode(int32_t mode);
    // Sets or clears bits outside the frozen description (the pool copies the script bit).
    void SetCreatedFromScript(bool fromScript);

    int32_t GetResolvedColorFormat() const { return m_ResolvedColorFormat; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolvedSurface() const { return m_ResolvedSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    TextureID GetDepthSamplingTextureID() const { return m_DepthSamplingTexID; }
    TempBufferEntry* GetTempBufferEntry() const { return m_TempBufferEntry; }
    void SetTempBufferEntry(TempBufferEntry* entry) { m_TempBufferEntry = entry; }
    void FlipProjection(bool upright);

private:
    bool CreateResources(bool skipValidation);
    void DestroySurfaces();
    void UpdateTexelSizeAndMipCount(bool mips);
    void UpdateResolvedColorFormat();
    // Logs the refusal when created; true when the setter may go on.
    bool CheckNotCreated(const char* message) const;
    void SetFlag(uint32_t flag, bool value);

    RenderTextureDesc m_Desc;
    int32_t m_ResolvedColorFormat;
    TextureID m_DepthSamplingTexID;
    RenderSurfaceBase* m_ColorSurface;
    RenderSurfaceBase* m_ResolvedSurface;
    RenderSurfaceBase* m_DepthSurface;
    int64_t m_CreatedByteSize;
    TempBufferEntry* m_TempBufferEntry;
    bool m_InGlobalList;
    bool m_DepthBoundAsMS;
    bool m_DepthSamplingTexIDUsed;
    bool m_ColorSurfaceUsageBit;
    bool m_DepthSurfaceUsageBit;
};
