/*
 * Implements a texture whose storage is GPU surfaces: color, depth and, for some multisampled
 * textures, a separate resolved color surface. A description holds what is wanted; creation
 * validates it, builds the surfaces through the device and registers them in file-wide maps, so
 * that a texture can be found again by id or by surface. Activation creates surfaces on demand,
 * binds them and sets viewport and projection flip. Release unbinds and destroys the surfaces but
 * leaves the object ready for another creation, and setters for size and format refuse changes
 * while surfaces exist.
 */
#include "Runtime/Graphics/RenderTexture.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceRenderPasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/GfxDevice/RenderTargetsDesc.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture/CubemapArray.h"
#include "Runtime/Graphics/Texture/Texture2DArray.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
// The registration is the side effect of initializing this constant, which gives the class record
// its factory and instance size. The constructor mentions the constant to keep it referenced.
const bool s_RenderTextureHooksSet =
    SetNativeClassHooks(TypeRecords::RenderTexture,
                        NativeClassHooks{&NativeObjectFactory<RenderTexture>,
                                         static_cast<int32_t>(sizeof(RenderTexture)), nullptr, nullptr, nullptr});

// Indexed by color format number, 0 to 28. The bound 29 is repeated in the validation, the memory
// estimate and SetColorFormat, so a new format has to change all of them.
const int32_t kColorBytesPerPixel[29] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4,
                                         2, 1, 16, 8, 4, 4, 4, 4, 4, 8, 2, 8, 4, 2};
// Indexed by depth format: 0 is no depth buffer, 1 is 16 bit.
const int32_t kDepthBytesPerPixel[3] = {0, 2, 4};

RenderTargetCaps s_RenderTargetCaps;
// Sum of the sizes recorded by textures at creation; DestroySurfaces subtracts the same amounts.
int64_t s_CreatedMemory = 0;

// Render textures alive (joined in AwakeFromLoad), by main id and by surface.
std::vector<RenderTexture*>& GlobalList()
{
    // A local static is built at first use, so the list does not depend on the order in which
    // files initialize their statics.
    static std::vector<RenderTexture*> list;
    return list;
}
// A created texture has an entry under its main id and, when its depth is sampled separately, a
// second one under the depth id. Both lead to the same object.
std::map<uint32_t, RenderTexture*>& IDMap()
{
    static std::map<uint32_t, RenderTexture*> map;
    return map;
}
std::map<const RenderSurfaceBase*, RenderTexture*>& SurfaceMap()
{
    static std::map<const RenderSurfaceBase*, RenderTexture*> map;
    return map;
}

// Clearing the lowest set bit leaves zero just for powers of two: 8 & 7 is 0, while 12 & 11 is 8.
// The first test rejects zero and negative values.
bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

bool IsDepthFormat(int32_t format)
{
    return format == 1 || format == 3;
}

// Yields the non-sRGB variant, which is enough for the support check and its messages. Creation
// picks the sRGB variant itself.
GraphicsFormat LinearGraphicsFormat(int32_t colorFormat)
{
    return GetGraphicsFormatFromRenderTextureFormat(static_cast<RenderTextureFormat>(colorFormat), false);
}

// The viewport a newly activated target gets: the whole target, except that rendering to the back
// buffer (or in stereo) follows the rendering camera, else the whole screen (or texture).
GfxRectInt ActiveTargetViewport(const RenderSurfaceBase& surface, int32_t mipLevel, const RenderTexture* texture)
{
    // A mip level halves the size per step and stops at one pixel: 256 by 4 at level 3 gives 32 by
    // 1.
    float width = static_cast<float>(std::max(surface.width >> mipLevel, 1));
    float height = static_cast<float>(std::max(surface.height >> mipLevel, 1));
    // The scale applies after the mip shift and rounds up, so 25 at a scale of 0.5 becomes 13. The
    // back buffer is left out.
    if (!surface.backBuffer && IsRenderSurfaceScalable(surface))
    {
        const RenderBufferScaleManager& scale = GetRenderBufferScaleManager();
        width = std::ceil(width * scale.GetWidthScale());
        height = std::ceil(height * scale.GetHeightScale());
    }
    GfxRectInt rect;
    rect.width = static_cast<int32_t>(width);
    rect.height = static_cast<int32_t>(height);
    const int32_t stereo = GetRenderBufferManager().GetStereoMode();
    // An ordinary texture outside stereo is finished here. Past this line the target is the back
    // buffer or stereo is on.
    if (!surface.backBuffer && stereo == 0)
        return rect;
    const RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    // A current camera that is not in the middle of rendering has no say in the viewport.
    if (camera != nullptr && camera->IsRendering())
    {
        // Because of the early return above, stereo 0 can only mean the back buffer here. The
        // other branch is therefore a texture in stereo.
        if (surface.backBuffer || stereo == 0)
        {
            const RectInt pixels = camera->GetScreenViewportRectInt(true);
            rect.x = pixels.x;
            rect.y = pixels.y;
            rect.width = pixels.width;
            rect.height = pixels.height;
        }
        else
        {
            // The normalized rectangle is scaled to this target's own size: an x of 0.5 on a width
            // of 1024 starts at 512. The casts drop fractions.
            const Rectf n = camera->GetNormalizedViewportRect();
            rect.x = static_cast<int32_t>(n.x * width);
            rect.y = static_cast<int32_t>(n.y * height);
            rect.width = static_cast<int32_t>(n.width * width);
            rect.height = static_cast<int32_t>(n.height * height);
        }
        return rect;
    }
    // Without a rendering camera, a texture in stereo gets its full data size. The back buffer
    // gets the screen's size, and if there is no screen the surface size computed above stands.
    if (texture != nullptr && !surface.backBuffer)
    {
        rect.width = texture->GetDataWidth();
        rect.height = texture->GetDataHeight();
    }
    else if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        rect.width = screen->GetWidth();
        rect.height = screen->GetHeight();
    }
    return rect;
}

// A surface can come back non-null and still be refused, marked by a flag on it. If the caller
// asked for that very flag, its presence is no sign of failure.
bool SurfaceRefused(const RenderSurfaceBase* surface, uint32_t requestedFlags)
{
    return surface == nullptr ||
           ((surface->flags & kSurfaceCreateFailed) != 0 && (requestedFlags & kSurfaceCreateFailed) == 0);
}
} // namespace

// Compares raw bytes, as the pool's hash reads raw bytes. The description must stay free of
// padding, or two descriptions with equal fields could differ and the pool would miss a matching
// texture.
bool operator==(const RenderTextureDesc& a, const RenderTextureDesc& b)
{
    return std::memcmp(&a, &b, sizeof(RenderTextureDesc)) == 0;
}

RenderTargetCaps& GetRenderTargetCaps()
{
    return s_RenderTargetCaps;
}

void ResetRenderTargetCaps()
{
    s_RenderTargetCaps = RenderTargetCaps();
}

// Forces values into range without reporting anything, where ValidateRenderTextureDesc rejects
// them. A sample count of 0 becomes 1 and one of 64 becomes 32.
void SanitizeRenderTextureDesc(RenderTextureDesc& desc)
{
    desc.width = std::max(desc.width, 1);
    desc.height = std::max(desc.height, 1);
    desc.volumeDepth = std::max(desc.volumeDepth, 1);
    desc.antiAliasing = std::clamp(desc.antiAliasing, 1, 32);
    if (IsDepthFormat(desc.colorFormat))
        desc.flags &= ~kRTCreationMipMap;
    // Cube faces are square, and the width wins: 256 by 128 becomes 256 by 256.
    if (desc.dimension == 4)
        desc.height = desc.width;
}

// Reports the first failed check against the instance id and returns false. It also corrects the
// description in place: it may shrink the size, add a depth buffer, drop a memoryless bit or reset
// the shadow sampling mode. CreateResources passes the texture's own description, so these
// corrections persist after creation.
bool ValidateRenderTextureDesc(RenderTextureDesc& desc, int32_t instanceID)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RenderTargetCaps& rt = GetRenderTargetCaps();
    if (desc.width < 1 || desc.height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", instanceID);
        return false;
    }
    if (desc.dimension == 4 && (!IsPowerOfTwo(desc.width) || desc.width != desc.height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          instanceID);
        return false;
    }
    const int32_t maxSize = caps.maxRenderTextureSize;
    // An oversized request is reduced only if both sides are powers of two, since those halve
    // without a remainder. Other sizes fail.
    if (desc.width > maxSize || desc.height > maxSize)
    {
        if (!IsPowerOfTwo(desc.width) || !IsPowerOfTwo(desc.height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", instanceID);
            return false;
        }
        // The loop below does not go under 4, so a smaller device limit could not be met.
        if (maxSize < 4)
        {
            ErrorStringObject(Format("RenderTexture.Create failed: maxRenderTextureSize(%d) is too small", maxSize).c_str(),
                              instanceID);
            return false;
        }
        // Both sides are halved together to keep the proportions: 8192 by 2048 with a limit of
        // 4096 becomes 4096 by 1024. The loop also ends once either side is down to 4.
        while ((desc.width > maxSize || desc.height > maxSize) && desc.width > 4 && desc.height > 4)
        {
            desc.width = std::max(desc.width / 2, 4);
            desc.height = std::max(desc.height / 2, 4);
        }
    }
    // Must precede the conversion and the support query, which take the number as a valid format.
    if (desc.colorFormat < 0 || desc.colorFormat >= 29)
    {
        ErrorStringObject("Invalid RenderTextureFormat!", instanceID);
        return false;
    }
    const GraphicsFormat format = LinearGraphicsFormat(desc.colorFormat);
    if (!caps.IsFormatSupported(format, GraphicsCaps::kFormatUsageRender, false))
    {
        ErrorStringObject(Format("RenderTexture.Create failed: format unsupported - %s (%d).",
                                 GetGraphicsFormatName(format).c_str(), desc.colorFormat)
                              .c_str(),
                          instanceID);
        return false;
    }
    if ((desc.flags & kRTCreationEnableRandomWrite) != 0 && !caps.hasRandomWrite)
    {
        ErrorStringObject(Format("RenderTexture.Create failed: format unsupported for random writes - %s (%d).",
                                 GetGraphicsFormatName(format).c_str(), desc.colorFormat)
                              .c_str(),
                          instanceID);
        return false;
    }
    // Runs after the reduction, so it sees the final size. A support level of 0 rejects such sizes
    // here; for mip maps CreateResources asks for level 2.
    if ((!IsPowerOfTwo(desc.width) || !IsPowerOfTwo(desc.height)) && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", instanceID);
        return false;
    }
    // The cases just choose a message, so reporting and the return happen in one place. A plain 2D
    // texture takes the default case and needs no extra support.
    const char* dimensionError = nullptr;
    switch (desc.dimension)
    {
    case 4:
        // A depth-format cube map needs a second capability besides rendering to cube maps.
        if (!rt.hasRenderToCubemap || (IsDepthFormat(desc.colorFormat) && !rt.hasRenderToCubemapDepth))
            dimensionError = "RenderTexture.Create failed: cubemap not supported.";
        break;
    case 6:
        if (!CubemapArray::IsSupported())
            dimensionError = "RenderTexture.Create failed: CubeArray textures are not supported.";
        break;
    case 5:
        if (!Texture2DArray::IsSupported())
            dimensionError = "RenderTexture.Create failed: 2DArray textures are not supported.";
        break;
    case 3:
        // A volume has to be writable somehow: either the device can render into 3D textures or
        // the texture asks for random write.
        if (!caps.has3DTextures || (!rt.hasRenderTo3D && (desc.flags & kRTCreationEnableRandomWrite) == 0))
            dimensionError = "RenderTexture.Create failed: volume texture not supported.";
        break;
    default:
        break;
    }
    if (dimensionError != nullptr)
    {
        ErrorStringObject(dimensionError, instanceID);
        return false;
    }
    // This conflict is settled by dropping the memoryless bit with a warning, so the creation goes
    // on.
    if ((desc.flags & kRTCreationEnableRandomWrite) != 0 && (desc.memorylessMode & kRTMemorylessColor) != 0)
    {
        WarningStringObject("RenderTexture.Create: enableRandomWrite and RenderTextureMemoryless.Color are not "
                            "compatible, excluding RenderTextureMemoryles.Color.",
                            instanceID);
        desc.memorylessMode &= ~kRTMemorylessColor;
    }
    // With native support the depth surface itself is what shaders sample, and color needs no
    // storage. GetRuntimeMemorySize and CreateResources repeat this test; the three have to stay
    // alike.
    const bool nativeDepth =
        (desc.colorFormat == 1 && caps.hasNativeDepthTexture) || (desc.colorFormat == 3 && caps.hasNativeShadowMaps);
    if (desc.dimension == 3 && (desc.depthBufferFormat != 0 || nativeDepth))
    {
        ErrorStringObject("RenderTexture.Create failed: 3D textures with depth are not supported.", instanceID);
        return false;
    }
    // The sampled data would live in the depth buffer, so a native depth texture cannot do without
    // one.
    if (nativeDepth && desc.depthBufferFormat == 0)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                            "Changing to a 16 bit depth buffer.",
                            instanceID);
        desc.depthBufferFormat = 1;
    }
    // A validated creation puts a shadow map back to mode 0; SetShadowSamplingMode can change it
    // afterwards without a new creation.
    if (desc.colorFormat == 3)
        desc.shadowSamplingMode = 0;
    return true;
}

RenderTexture::RenderTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_ResolvedColorFormat(0), m_ColorSurface(nullptr), m_ResolvedSurface(nullptr),
      m_DepthSurface(nullptr), m_CreatedByteSize(0), m_TempBufferEntry(nullptr), m_InGlobalList(false),
      m_DepthBoundAsMS(false), m_DepthSamplingTexIDUsed(false), m_ColorSurfaceUsageBit(false),
      m_DepthSurfaceUsageBit(false)
{
    (void)s_RenderTextureHooksSet;
    m_TextureSettings.m_WrapU = m_TextureSettings.m_WrapV = m_TextureSettings.m_WrapW = 1;
    // Reserves a second id so that depth can be sampled beside color. CreateResources decides
    // whether it is used, and the destructor frees it if a device still exists.
    if (GfxDevice* device = GetUncheckedGfxDevice())
        m_DepthSamplingTexID = device->CreateTextureID();
}

RenderTexture::~RenderTexture()
{
    if (m_DepthSamplingTexID.IsValid())
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->FreeTextureID(m_DepthSamplingTexID);
}

const Vuruz::Type* RenderTexture::GetType() const
{
    return &TypeRecords::RenderTexture;
}

const Vuruz::Type* RenderTexture::GetStaticType()
{
    return &TypeRecords::RenderTexture;
}

// The order matters: surfaces are released while the ids are still known, then the cameras drop
// their references to this object, then it leaves the list and the id map, and the base class
// cleans up last. Erasing an id that is not in the map does nothing.
void RenderTexture::MainThreadCleanup()
{
    Release();
    const dynamic_array<Camera*>& cameras = Camera::GetAllCameras();
    for (size_t i = 0; i < cameras.size(); ++i)
        cameras[i]->OnRenderTextureDestroyed(this);
    std::vector<RenderTexture*>& list = GlobalList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    m_InGlobalList = false;
    IDMap().erase(m_DepthSamplingTexID.m_ID);
    Texture::MainThreadCleanup();
}

// Brings loaded values into range before anything is derived from them. The list flag keeps a
// second awakening from adding the texture twice. No surface is created here; that waits for
// Create or GetCreated.
void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    SanitizeRenderTextureDesc(m_Desc);
    UpdateResolvedColorFormat();
    if (!m_InGlobalList)
    {
        GlobalList().push_back(this);
        m_InGlobalList = true;
    }
    UpdateTexelSizeAndMipCount((m_Desc.flags & kRTCreationMipMap) != 0);
}

bool RenderTexture::IsDepthTexture() const
{
    return IsDepthFormat(m_Desc.colorFormat);
}

// Volumes and arrays report the stored depth, a cube map has six faces whatever the description
// holds, and other dimensions count as one layer.
int32_t RenderTexture::GetDataDepth() const
{
    switch (m_Desc.dimension)
    {
    case 3:
    case 5:
    case 6:
        return m_Desc.volumeDepth;
    case 4:
        return 6;
    default:
        return 1;
    }
}

// An estimate from the description, not a figure from the device. For 1024 by 1024 at 4 color
// bytes with mips, 16 bit depth and 4 samples: 4194304 plus a third is 5592405, plus 2097152 for
// depth is 7689557, times 4 is 30758228. Depth is counted for one layer.
int64_t RenderTexture::GetRuntimeMemorySize() const
{
    // The cast comes before the multiplication, so the product is computed in 64 bits and large
    // sizes do not overflow.
    const int64_t pixels = static_cast<int64_t>(m_Desc.width) * m_Desc.height;
    const bool nativeDepth = (m_Desc.colorFormat == 1 && GetGraphicsCaps().hasNativeDepthTexture) ||
                             (m_Desc.colorFormat == 3 && GetGraphicsCaps().hasNativeShadowMaps);
    // Color counts as zero for native depth, and the range test keeps a bad format from indexing
    // past the table.
    const int32_t colorBytes =
        nativeDepth || m_Desc.colorFormat < 0 || m_Desc.colorFormat >= 29 ? 0 : kColorBytesPerPixel[m_Desc.colorFormat];
    int64_t bytes = pixels * colorBytes;
    if (m_Desc.dimension == 3 || m_Desc.dimension == 5 || m_Desc.dimension == 6)
        bytes *= m_Desc.volumeDepth;
    else if (m_Desc.dimension == 4)
        bytes *= 6;
    // Each mip level has a quarter of the pixels of the one before, so the chain adds about a
    // third: 1/4 + 1/16 + and so on.
    if ((m_Desc.flags & kRTCreationMipMap) != 0 && GetGraphicsCaps().hasMipmappedRenderTextures)
        bytes += bytes / 3;
    const int32_t depthFormat = std::clamp(m_Desc.depthBufferFormat, 0, 2);
    bytes += pixels * kDepthBytesPerPixel[depthFormat];
    return bytes * m_Desc.antiAliasing;
}

// Formats 7 and 9 stand for the device's default and default HDR format. The description keeps the
// placeholder, while the resolved value is used for the surfaces and the filter settings.
void RenderTexture::UpdateResolvedColorFormat()
{
    m_ResolvedColorFormat = m_Desc.colorFormat;
    if (m_Desc.colorFormat == 7)
        m_ResolvedColorFormat = GetGraphicsFormatRenderTextureFormat(GetGraphicsCaps().defaultRenderTargetFormat);
    else if (m_Desc.colorFormat == 9)
        m_ResolvedColorFormat = GetGraphicsFormatRenderTextureFormat(GetGraphicsCaps().defaultHDRRenderTargetFormat);
}

// A zero side leaves the old texel size, which avoids a division by zero. The mip count runs down
// to one pixel on the longer side: 1024 by 256 gives 10 + 1 = 11 levels, and 300 gives 8 + 1 = 9.
// Writing the texel size also undoes a sign set by FlipProjection.
void RenderTexture::UpdateTexelSizeAndMipCount(bool mips)
{
    m_MipCount = 1;
    if (m_Desc.width != 0 && m_Desc.height != 0)
    {
        m_TexelSizeX = 1.0f / static_cast<float>(m_Desc.width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Desc.height);
        if (mips)
            m_MipCount = static_cast<int32_t>(std::floor(std::log2(std::max(m_Desc.width, m_Desc.height)))) + 1;
    }
}

bool RenderTexture::Create(int32_t skipValidation)
{
    return CreateResources(skipValidation != 0);
}

// Callers get either a texture with surfaces or null, never one that failed to create. On a
// created texture the call to Create returns at once.
RenderTexture* RenderTexture::GetCreated(RenderTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    texture->Create(0);
    return texture->IsCreated() ? texture : nullptr;
}

// Works out what the device can grant, creates color, then the resolved surface if one is needed,
// then depth, and registers them only after all have succeeded. Returns true at once when the
// surfaces already exist.
bool RenderTexture::CreateResources(bool skipValidation)
{
    if (IsCreated())
        return true;
    // The surface pointers are overwritten below, so any surface still held has to go first or it
    // would leak.
    DestroySurfaces();
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return false;
    if (!skipValidation && !ValidateRenderTextureDesc(m_Desc, GetInstanceID()))
        return false;
    UpdateResolvedColorFormat();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const RenderTargetCaps& rt = GetRenderTargetCaps();
    const uint32_t flags = m_Desc.flags;
    const bool pot = IsPowerOfTwo(m_Desc.width) && IsPowerOfTwo(m_Desc.height);
    // The granted mips, not the requested ones: the device must support them, and sizes that are
    // no power of two need the higher support level.
    bool mips = caps.hasMipmappedRenderTextures && (flags & kRTCreationMipMap) != 0 &&
                (pot || caps.npotRenderTextureSupport == 2);
    // sRGB conversion needs the flag, the active color space 1 and a format other than the
    // device's default HDR format.
    const bool sRGB = (flags & kRTCreationSRGB) != 0 && GetActiveColorSpace() == 1 &&
                      m_Desc.colorFormat !=
                          GetGraphicsFormatRenderTextureFormat(caps.defaultHDRRenderTargetFormat);
    int32_t samples = std::clamp(m_Desc.antiAliasing, 1, 32);
    if (m_Desc.depthBufferFormat != 0)
    {
        // Multisampling is granted to 2D textures and, with a further capability, to 2D arrays.
        // The other dimensions fall back to one sample.
        const bool canMultisample =
            caps.hasMultiSample && (m_Desc.dimension == 2 || (m_Desc.dimension == 5 && caps.hasMultiSampleArray));
        if (!canMultisample)
            samples = 1;
        // The device's formats accept sample counts up to its limit; halve until one fits.
        while (samples > 1 && samples > rt.maxRenderTargetSamples)
            samples /= 2;
    }
    bool autoResolve = false;
    const bool msaa = samples > 1;
    if (msaa)
    {
        // A multisampled surface gets no mip chain, so the mip count set at the end becomes 1.
        mips = false;
        // Binding the samples themselves to shaders also counts here, because then no separate
        // resolved surface is wanted.
        autoResolve = (m_Desc.dimension == 5 ? caps.hasMultiSampleArrayAutoResolve : caps.hasMultiSampleAutoResolve) ||
                      (flags & kRTCreationBindMS) != 0;
    }
    const bool nativeDepth = (m_Desc.colorFormat == 1 && caps.hasNativeDepthTexture) ||
                             (m_Desc.colorFormat == 3 && caps.hasNativeShadowMaps);
    // The main id must belong to the surface that shaders sample. Without automatic resolve that
    // is the resolved surface, so the multisampled one gets no id; otherwise the color surface
    // takes it.
    TextureID colorID = (msaa && !autoResolve) ? TextureID() : m_TexID;
    const TextureID resolvedID = (msaa && !autoResolve) ? m_TexID : TextureID();
    TextureID depthID;
    // For native depth the main id moves to the depth surface, so sampling this texture reads
    // depth. With multisampling that happens only if the samples are bound directly or the depth
    // texture is to be kept.
    if (nativeDepth)
    {
        colorID = TextureID();
        if (!(msaa && (flags & (kRTCreationBindMS | kRTCreationKeepDepthTextureWithMSAA)) == 0))
            depthID = m_TexID;
    }
    else if (m_Desc.depthBufferFormat != 0 && rt.canSampleDepthAndColor &&
             ((m_Desc.dimension == 5 && (!msaa || (autoResolve && m_Desc.surfaceUsage != 0))) ||
              (m_Desc.dimension == 2 && !msaa)))
        depthID = m_DepthSamplingTexID;
    else if ((flags & kRTCreationSampleableDepth) != 0)
        depthID = m_DepthSamplingTexID;
    // Remembered because DestroySurfaces and ApplySettings may touch the second id only when it is
    // really in use.
    m_DepthSamplingTexIDUsed = depthID.IsValid() && depthID == m_DepthSamplingTexID;

    const bool dynamic = (flags & kRTCreationDynamicallyScalable) != 0 && caps.hasDynamicResolution;
    // The bits come from the granted values, not straight from the description. A color texture
    // with an id, sRGB, mips and automatic mip generation, but without vertical flip, gets 0x4 +
    // 0x2 + 0x80 + 0x8000 = 0x8086 if nothing else applies.
    uint32_t colorFlags = 0;
    colorFlags |= sRGB ? 0x4u : 0u;
    colorFlags |= mips ? 0x2u : 0u;
    colorFlags |= (flags & kRTCreationEnableRandomWrite) != 0 ? 0x10u : 0u;
    colorFlags |= (flags & kRTCreationAutoGenerateMips) != 0 ? 0x80u : 0u;
    // This bit is inverted: it is set when the description does not allow a vertical flip.
    colorFlags |= (flags & kRTCreationAllowVerticalFlip) == 0 ? 0x8000u : 0u;
    // Which memoryless bit counts depends on the sample count: the color bit for one sample, the
    // MSAA bit for more.
    if (((m_Desc.memorylessMode & kRTMemorylessColor) != 0 && m_Desc.antiAliasing == 1) ||
        ((m_Desc.memorylessMode & kRTMemorylessMSAA) != 0 && m_Desc.antiAliasing > 1))
        colorFlags |= 0x2000u;
    colorFlags |= dynamic ? 0x100u : 0u;
    // Set when the color surface holds nothing to sample: the data is in the depth surface, or
    // there is no texture id. A multisampled surface without an id is excepted, since it is
    // resolved into another one.
    if (nativeDepth || (!msaa && !colorID.IsValid()))
        colorFlags |= 0x40u;
    colorFlags |= m_ColorSurfaceUsageBit ? 0x400u : 0u;
    colorFlags |= m_Desc.surfaceUsage != 0 ? 0x200u : 0u;
    colorFlags |= (flags & kRTCreationBindMS) != 0 ? 0x4000u : 0u;
    const GraphicsFormat colorFormat = GetGraphicsFormatFromRenderTextureFormat(
        static_cast<RenderTextureFormat>(m_ResolvedColorFormat), sRGB);
    m_ColorSurface = device->CreateRenderColorSurface(colorID, m_Desc.width, m_Desc.height, samples,
                                                      m_Desc.volumeDepth, m_Desc.dimension, colorFormat, colorFlags);
    // Once a surface is refused, the later ones are not attempted.
    bool failed = SurfaceRefused(m_ColorSurface, colorFlags);
    // The resolve target matches the color surface but has one sample and takes the id set aside
    // above. Binding the samples directly or opting out of it leaves this surface null.
    if (!failed && msaa && !autoResolve && (flags & (kRTCreationBindMS | kRTCreationNoResolvedColorSurface)) == 0)
    {
        m_ResolvedSurface = device->CreateRenderColorSurface(resolvedID, m_Desc.width, m_Desc.height, 1,
                                                             m_Desc.volumeDepth, m_Desc.dimension, colorFormat,
                                                             colorFlags);
        failed = SurfaceRefused(m_ResolvedSurface, colorFlags);
    }
    uint32_t depthFlags = 0;
    depthFlags |= m_Desc.colorFormat == 3 ? 0x8u : 0u;
    depthFlags |= (flags & kRTCreationDepthVariant) != 0 ? 0x20u : 0u;
    depthFlags |= (flags & kRTCreationAllowVerticalFlip) == 0 ? 0x8000u : 0u;
    depthFlags |= (m_Desc.memorylessMode & kRTMemorylessDepth) != 0 ? 0x2000u : 0u;
    depthFlags |= dynamic ? 0x100u : 0u;
    // A depth surface is created even without a depth format. Bit 0x1000 marks that case, and 0x40
    // is added when no id would sample it.
    if (m_Desc.depthBufferFormat == 0)
        depthFlags |= depthID.IsValid() ? 0x1000u : 0x1040u;
    // 0x600 is 0x200 and 0x400 together, the same two bits the color flags use.
    if (m_Desc.surfaceUsage != 0)
        depthFlags |= m_DepthSurfaceUsageBit ? 0x600u : 0x200u;
    // Depth stays readable per sample when the samples are bound, and also when a multisampled
    // texture asks for sampleable depth.
    m_DepthBoundAsMS = (flags & kRTCreationBindMS) != 0 || (msaa && (flags & kRTCreationSampleableDepth) != 0);
    depthFlags |= m_DepthBoundAsMS ? 0x4000u : 0u;
    if (!failed)
    {
        m_DepthSurface = device->CreateRenderDepthSurface(depthID, m_Desc.width, m_Desc.height, samples,
                                                          m_Desc.dimension, m_Desc.depthBufferFormat, depthFlags);
        failed = SurfaceRefused(m_DepthSurface, depthFlags);
    }
    // A refused surface is already stored in its member, so DestroySurfaces removes it along with
    // those created before it.
    if (failed)
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        DestroySurfaces();
        return false;
    }
    // The size is stored so that destruction subtracts exactly what was added here, even if the
    // capabilities behind the estimate change in between.
    m_CreatedByteSize = GetRuntimeMemorySize();
    s_CreatedMemory += m_CreatedByteSize;
    IDMap()[m_TexID.m_ID] = this;
    if (m_DepthSamplingTexIDUsed)
        IDMap()[m_DepthSamplingTexID.m_ID] = this;
    device->SetRenderSurfaceName(m_ColorSurface, GetName());
    device->SetRenderSurfaceName(m_DepthSurface, GetName());
    RegisterSurface(m_ColorSurface, this);
    RegisterSurface(m_DepthSurface, this);
    // Often null; RegisterSurface ignores null surfaces.
    RegisterSurface(m_ResolvedSurface, this);
    m_ColorSpace = sRGB ? 1 : 0;
    UpdateTexelSizeAndMipCount(mips);
    // Comes last because ApplySettings does nothing until the texture counts as created, and
    // because it needs to know whether the depth id is used.
    ApplySettings();
    return true;
}

// May run on a texture without surfaces: null members are skipped, the recorded size is zero and
// erasing absent ids has no effect. CreateResources relies on this.
void RenderTexture::DestroySurfaces()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_ResolvedSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        // The map entry goes first, so a lookup made while the cameras are being told no longer
        // finds this texture through the dying surface.
        SurfaceMap().erase(*surface);
        // Cameras drawing into the surface let go of it before it goes away.
        const dynamic_array<Camera*>& cameras = Camera::GetAllCameras();
        for (size_t i = 0; i < cameras.size(); ++i)
            cameras[i]->OnRenderTextureSurfacesReleased(*surface, this);
        // Without a device the pointer is simply dropped.
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
    s_CreatedMemory -= m_CreatedByteSize;
    m_CreatedByteSize = 0;
    IDMap().erase(m_TexID.m_ID);
    if (m_DepthSamplingTexIDUsed)
        IDMap().erase(m_DepthSamplingTexID.m_ID);
}

// Makes sure the device is not left with a bound surface that is about to be destroyed. If one is
// bound, it warns once and switches to the back buffer. The texture can be created again
// afterwards.
void RenderTexture::Release()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device != nullptr && IsCreated())
    {
        bool warned = false;
        if (GetActive(0) == this)
        {
            WarningStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
            warned = true;
        }
        else
        {
            // GetActive(0) covers the first slot; this search covers the remaining color slots,
            // and after it the depth binding is compared.
            bool colorBound = false;
            for (int32_t i = 0; i < GfxDevice::kMaxColorRenderTargets && !colorBound; ++i)
            {
                RenderSurfaceBase* active = device->GetActiveRenderColorSurface(i);
                colorBound = active != nullptr &&
                             (active == m_ColorSurface || active == m_ResolvedSurface || active == m_DepthSurface);
            }
            if (colorBound)
            {
                WarningStringObject("Releasing render texture that has a target bound as an active color surface!",
                                    GetInstanceID());
                warned = true;
            }
            else if (m_DepthSurface != nullptr && device->GetActiveRenderDepthSurface() == m_DepthSurface)
            {
                WarningStringObject("Releasing render texture that has a target bound as an active depth surface!",
                                    GetInstanceID());
                warned = true;
            }
        }
        if (warned)
            SetActive(nullptr, 0, -1, 0, 0);
    }
    DestroySurfaces();
}

// Tells the device that the contents are no longer needed; the surfaces themselves stay. Does
// nothing before creation.
void RenderTexture::DiscardContents(bool discardColor, bool discardDepth)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (!IsCreated() || device == nullptr)
        return;
    if (discardColor && m_ColorSurface != nullptr)
        device->DiscardContents(m_ColorSurface);
    if (discardDepth && m_DepthSurface != nullptr)
        device->DiscardContents(m_DepthSurface);
}

// Has work to do only for textures with a separate resolved surface; for the others it returns
// without a message.
void RenderTexture::ResolveAntiAliasedSurface()
{
    if (m_ResolvedSurface != nullptr && m_ColorSurface != nullptr)
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->ResolveColorSurface(m_ColorSurface, m_ResolvedSurface);
}

// For mips generated by hand. It needs a color surface and the mip flag, and refuses textures
// whose mips are generated automatically, because the two modes exclude each other.
void RenderTexture::GenerateMips()
{
    if (m_ColorSurface == nullptr)
    {
        ErrorStringObject("RenderTexture.GenerateMips failed: render texture is not rendered into yet, or does not "
                          "have a color surface.",
                          GetInstanceID());
        return;
    }
    if ((m_Desc.flags & kRTCreationMipMap) == 0)
    {
        ErrorStringObject(
            "RenderTexture.GenerateMips failed: render texture does not have mip maps (set useMipMap to true).",
            GetInstanceID());
        return;
    }
    if ((m_Desc.flags & kRTCreationAutoGenerateMips) != 0)
    {
        ErrorStringObject("RenderTexture.GenerateMips failed:  mipmaps for this render texture are generated "
                          "automatically (set autoGenerateMips to false to disable that behavior).",
                          GetInstanceID());
        return;
    }
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->GenerateMips(m_ColorSurface);
}

// Copies a rectangle of the current rendering into this texture, creating it first if needed.
// Returns quietly when there is no device or no surface to copy into.
void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || GetCreated(this) == nullptr)
        return;
    // A texture requested with more than one sample receives the copy in its resolved surface.
    RenderSurfaceBase* target = m_Desc.antiAliasing > 1 ? m_ResolvedSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    ClampRectToSize(x, y, width, height);
    if ((target->flags & kSurfaceMemoryless) != 0)
    {
        ErrorStringObject("Cannot grab pixels into RenderTexture from memoryless texture. Remove memoryless flag from "
                          "Texture.",
                          GetInstanceID());
        return;
    }
    GfxRectInt rect;
    rect.x = x;
    rect.y = y;
    rect.width = width;
    rect.height = height;
    device->GrabIntoRenderTexture(target, m_DepthSurface, rect);
    // Counted only here, so rejected calls do not show up in the frame statistics.
    ++device->GetFrameStatsForUpdate().draws.grabs;
}

// Bits of the mask choose the surfaces: 0x2 color, 0x4 resolved, 0x8 and 0x10 the depth surface
// with index 0 and 1. A mask of 0xA therefore sets color and depth index 0. Surfaces that do not
// exist are skipped.
void RenderTexture::SetSurfaceActionHints(uint32_t mask, int32_t first, int32_t second, int32_t flag, float value)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || !IsCreated())
        return;
    if ((mask & 0x2u) != 0 && m_ColorSurface != nullptr)
        device->SetColorSurfaceClearValue(m_ColorSurface, first, second, flag, value);
    if ((mask & 0x4u) != 0 && m_ResolvedSurface != nullptr)
        device->SetColorSurfaceClearValue(m_ResolvedSurface, first, second, flag, value);
    if ((mask & 0x8u) != 0 && m_DepthSurface != nullptr)
        device->SetDepthSurfaceClearValue(m_DepthSurface, 0, first, second, flag, value);
    if ((mask & 0x10u) != 0 && m_DepthSurface != nullptr)
        device->SetDepthSurfaceClearValue(m_DepthSurface, 1, first, second, flag, value);
}

// Destroys nothing: it hands the flag to the device for whichever surfaces exist.
void RenderTexture::NotifySurfacesReleased(int32_t flag)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || !IsCreated())
        return;
    if (m_ColorSurface != nullptr)
        device->MarkColorSurface(m_ColorSurface, flag);
    if (m_ResolvedSurface != nullptr)
        device->MarkColorSurface(m_ResolvedSurface, flag);
    if (m_DepthSurface != nullptr)
        device->MarkDepthSurface(m_DepthSurface, flag);
}

// A negative origin moves to zero and the size shrinks by the same amount, so the far edge stays
// put: x -10 with width 100 becomes x 0 with width 90. The size is then capped at the texture's
// own.
void RenderTexture::ClampRectToSize(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Desc.width);
    height = std::min(height, m_Desc.height);
}

// Fills the setup with the texture's surfaces or, for null or a failed creation, with the back
// buffer. It returns the texture really used, so the caller must go on with the result and not
// with its own pointer.
RenderTexture* RenderTexture::MakeTargetSetup(RenderTargetsDesc& setup, RenderTexture* texture, int32_t mipLevel,
                                              int32_t face, int32_t slice, uint32_t flags)
{
    setup = RenderTargetsDesc();
    GfxDevice* device = GetUncheckedGfxDevice();
    texture = GetCreated(texture);
    if (texture != nullptr)
    {
        setup.color[0] = texture->m_ColorSurface;
        setup.depth = texture->m_DepthSurface;
        // Clamped to the existing levels: with 11 levels a request for 20 gives 10. Without mips
        // it is 0.
        setup.mipLevel = texture->HasMipMap() ? std::clamp(mipLevel, 0, texture->GetMipmapCount() - 1) : 0;
    }
    else if (device != nullptr)
    {
        setup.color[0] = device->GetBackBufferColorSurface();
        setup.depth = device->GetBackBufferDepthSurface();
        setup.mipLevel = 0;
    }
    setup.colorCount = 1;
    setup.cubemapFace = face;
    setup.depthSlice = slice;
    // Repacks the caller's bits: 2 and 3 move to 0 and 1, bit 1 moves to 3, and 4 and 5 stay. 0x16
    // becomes 0x1 + 0x8 + 0x10 = 0x19. Bit 0 is left out because SetActiveTargets reads it from
    // the original flags.
    setup.flags = ((flags >> 2) & 0x3u) | ((flags & 0x2u) << 2) | (flags & 0x30u);
    return texture;
}

bool RenderTexture::SetActiveTargets(const RenderTargetsDesc& setup, RenderTexture* texture, uint32_t flags)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return false;
    ValidateRenderTargetSetup(*device, setup);
    // A depth-only setup takes its size from the depth surface.
    const RenderSurfaceBase* sized = setup.color[0] != nullptr ? setup.color[0] : setup.depth;
    // Bit 0 of the flags leaves the current viewport alone.
    if ((flags & 0x1u) == 0 && sized != nullptr)
        device->SetViewport(ActiveTargetViewport(*sized, setup.mipLevel, texture));
    // The projection is flipped only for a real texture target that allows it, and not on devices
    // whose render targets need no flip. Other targets reset the flip, so no earlier state carries
    // over.
    const bool toTexture = texture != nullptr && setup.color[0] != nullptr && !setup.color[0]->backBuffer;
    device->SetInvertProjectionMatrix(toTexture && (texture->m_Desc.flags & kRTCreationAllowVerticalFlip) != 0 &&
                                      !GetRenderTargetCaps().renderTargetsNeedNoFlip);
    return true;
}

// Null activates the back buffer. Activating a texture creates its surfaces if they are missing,
// and if that fails the back buffer is bound instead.
bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t face, int32_t slice, uint32_t flags)
{
    if (GetUncheckedGfxDevice() == nullptr)
        return false;
    RenderTargetsDesc setup;
    texture = MakeTargetSetup(setup, texture, mipLevel, face, slice, flags);
    return SetActiveTargets(setup, texture, flags);
}

// With no color surface in the slot, the depth surface identifies the target, so depth-only
// textures are found too. Null means that no registered render texture is bound there.
RenderTexture* RenderTexture::GetActive(int32_t index)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return nullptr;
    RenderSurfaceBase* surface = device->GetActiveRenderColorSurface(index);
    if (surface == nullptr)
        surface = device->GetActiveRenderDepthSurface();
    return FindBySurface(surface);
}

// Finds textures that have surfaces, by main id or by a depth id in use; destroying the surfaces
// removes both entries.
RenderTexture* RenderTexture::FindByID(TextureID id)
{
    auto it = IDMap().find(id.m_ID);
    return it != IDMap().end() ? it->second : nullptr;
}

RenderTexture* RenderTexture::FindBySurface(const RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return nullptr;
    auto it = SurfaceMap().find(surface);
    return it != SurfaceMap().end() ? it->second : nullptr;
}

void RenderTexture::RegisterSurface(const RenderSurfaceBase* surface, RenderTexture* texture)
{
    if (surface != nullptr)
        SurfaceMap()[surface] = texture;
}

bool RenderTexture::UnregisterSurface(const RenderSurfaceBase* surface)
{
    return SurfaceMap().erase(surface) != 0;
}

// Binds the back buffer first, so that releasing the active texture does not raise a warning for
// each caller of this shutdown-style sweep.
void RenderTexture::ReleaseAll()
{
    SetActive(nullptr, 0, -1, 0, 0);
    // Loops over a copy, so a change to the global list during a release cannot invalidate the
    // iteration.
    const std::vector<RenderTexture*> list = GlobalList();
    for (RenderTexture* texture : list)
        texture->Release();
}

int64_t RenderTexture::GetCreatedMemory()
{
    return s_CreatedMemory;
}

void RenderTexture::ApplySettings()
{
    if (!IsCreated())
        return;
    // Adjusts a copy, so the texture's own settings keep what was asked for and still apply after
    // a change of format.
    GLTextureSettings settings = m_TextureSettings;
    settings.InvalidateFilterForRenderTextureFormat(static_cast<RenderTextureFormat>(m_ResolvedColorFormat));
    // Depth data gets wrap mode 1 on the three axes and no anisotropy. This also covers color
    // textures whose depth is sampled through the second id.
    if (IsDepthFormat(m_Desc.colorFormat) || m_DepthSamplingTexIDUsed)
    {
        settings.m_WrapU = settings.m_WrapV = settings.m_WrapW = 1;
        settings.m_Aniso = 0;
    }
    if ((m_Desc.flags & kRTCreationNoAnisotropy) != 0)
        settings.m_Aniso = 0;
    const int32_t colorSpace = GetActiveColorSpaceValue();
    settings.Apply(m_TexID, m_Desc.dimension, HasMipMap(), colorSpace, GetSamplerTag(), false);
    if (m_DepthSamplingTexIDUsed)
        settings.Apply(m_DepthSamplingTexID, m_Desc.dimension, HasMipMap(), colorSpace, GetSamplerTag(), false);
}

// Guards the setters: the description must keep matching the surfaces built from it, so a change
// after creation is reported and refused. Release the texture first to change it.
bool RenderTexture::CheckNotCreated(const char* message) const
{
    if (!IsCreated())
        return true;
    ErrorStringObject(message, GetInstanceID());
    return false;
}

void RenderTexture::SetFlag(uint32_t flag, bool value)
{
    m_Desc.flags = value ? (m_Desc.flags | flag) : (m_Desc.flags & ~flag);
}

void RenderTexture::SetWidth(int32_t width)
{
    if (!CheckNotCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Desc.width = width;
    UpdateTexelSizeAndMipCount((m_Desc.flags & kRTCreationMipMap) != 0);
}

void RenderTexture::SetHeight(int32_t height)
{
    if (!CheckNotCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Desc.height = height;
    UpdateTexelSizeAndMipCount((m_Desc.flags & kRTCreationMipMap) != 0);
}

// The resolved format is worked out again at once, so it never lags behind the description.
void RenderTexture::SetColorFormat(int32_t format)
{
    if (format >= 29 || format < 0)
    {
        ErrorStringObject("Invalid RenderTextureFormat!", GetInstanceID());
        return;
    }
    if (!CheckNotCreated("Setting color format of already created render texture is not supported!"))
        return;
    m_Desc.colorFormat = format;
    UpdateResolvedColorFormat();
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (format >= 3 || format < 0)
    {
        ErrorStringObject("Invalid DepthBufferFormat!", GetInstanceID());
        return;
    }
    // Tested before the creation check, so setting the present value again on a created texture
    // raises no error.
    if (format == m_Desc.depthBufferFormat)
        return;
    if (CheckNotCreated("Setting depth format of already created render texture is not supported!"))
        m_Desc.depthBufferFormat = format;
}

// Without device support the flag keeps its old value, and the mip count follows the flag, not the
// argument.
void RenderTexture::SetMipMap(bool mipMap)
{
    if (!CheckNotCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    if (GetGraphicsCaps().hasMipmappedRenderTextures)
        SetFlag(kRTCreationMipMap, mipMap);
    UpdateTexelSizeAndMipCount((m_Desc.flags & kRTCreationMipMap) != 0);
}

// The generated setters return on an unchanged value before the creation check, so a repeated
// setting on a created texture stays silent.
#define RT_FLAG_SETTER(Name, Flag, Message)                                                                           \
    void RenderTexture::Name(bool value)                                                                               \
    {                                                                                                                  \
        if (((m_Desc.flags & (Flag)) != 0) == value)                                                                   \
            return;                                                                                                    \
        if (CheckNotCreated(Message))                                                                                  \
            SetFlag((Flag), value);                                                                                    \
    }
RT_FLAG_SETTER(SetAutoGenerateMips, kRTCreationAutoGenerateMips,
               "Setting mipmap generation of already created render texture is not supported!")
RT_FLAG_SETTER(SetSRGBReadWrite, kRTCreationSRGB,
               "Setting sRGB mode of already created render texture is not supported!")
RT_FLAG_SETTER(SetDynamicallyScalable, kRTCreationDynamicallyScalable,
               "Setting dynamic scaling of already created render texture is not supported!")
#undef RT_FLAG_SETTER

void RenderTexture::SetBindMS(bool bindMS)
{
    // Direct sample access exists here for 2D textures and 2D arrays. Switching it off is accepted
    // for any dimension.
    if (bindMS && m_Desc.dimension != 2 && m_Desc.dimension != 5)
    {
        ErrorStringObject("Invalid operation for this texture type", GetInstanceID());
        return;
    }
    if (((m_Desc.flags & kRTCreationBindMS) != 0) == bindMS)
        return;
    if (CheckNotCreated("Setting bind as Texture2DMS of already created render texture is not supported!"))
        SetFlag(kRTCreationBindMS, bindMS);
}

// Has no upper limit of its own: 64 is stored as given, and creation clamps it to 32.
void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (samples <= 0)
    {
        ErrorStringObject("Invalid antiAliasing value (must be at least 1)", GetInstanceID());
        return;
    }
    if (samples == m_Desc.antiAliasing)
        return;
    if (CheckNotCreated("Setting anti-aliasing of already created render texture is not supported!"))
        m_Desc.antiAliasing = samples;
}

void RenderTexture::SetVolumeDepth(int32_t depth)
{
    if (depth == m_Desc.volumeDepth)
        return;
    if (CheckNotCreated("Setting volume depth of already created render texture is not supported!"))
        m_Desc.volumeDepth = depth;
}

void RenderTexture::SetDimension(int32_t dimension)
{
    if (dimension < 2 || dimension > 6)
    {
        ErrorStringObject(Format("Setting unsupported RenderTexture dimension %d (only 2D, Cube, 3D, 2DArray, "
                                 "CubeArray are supported)",
                                 dimension)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    if (dimension == m_Desc.dimension)
        return;
    if (CheckNotCreated("Setting dimension of already created render texture is not supported!"))
        m_Desc.dimension = dimension;
}

// Allowed on a created texture because it needs no new surfaces: the sampler settings are simply
// applied again. Ignored for formats other than the shadow map.
void RenderTexture::SetShadowSamplingMode(int32_t mode)
{
    if (m_Desc.colorFormat != 3 || mode == m_Desc.shadowSamplingMode)
        return;
    m_Desc.shadowSamplingMode = mode;
    ApplySettings();
}

void RenderTexture::SetCreatedFromScript(bool fromScript)
{
    SetFlag(kRTCreationCreatedFromScript, fromScript);
}

void RenderTexture::SetRenderTextureDesc(const RenderTextureDesc& desc)
{
    if (!CheckNotCreated("Setting render texture desc of already created render texture is not supported!"))
        return;
    const RenderTextureDesc previous = m_Desc;
    // Values without a setter call below, such as the volume depth, the memoryless mode and the
    // other flag bits, are taken over unchecked.
    m_Desc = desc;
    // Each field goes through its setter for the checks; a rejected one keeps its old value.
    m_Desc.colorFormat = previous.colorFormat;
    m_Desc.depthBufferFormat = previous.depthBufferFormat;
    m_Desc.antiAliasing = previous.antiAliasing;
    m_Desc.dimension = previous.dimension;
    SetWidth(desc.width);
    SetHeight(desc.height);
    SetColorFormat(desc.colorFormat);
    SetDepthFormat(desc.depthBufferFormat);
    // Puts the old mip bit back so that SetMipMap decides: on a device without mip support the old
    // value remains.
    m_Desc.flags = (m_Desc.flags & ~kRTCreationMipMap) | (previous.flags & kRTCreationMipMap);
    SetMipMap((desc.flags & kRTCreationMipMap) != 0);
    SetAntiAliasing(desc.antiAliasing);
    m_Desc.flags = (m_Desc.flags & ~kRTCreationBindMS) | (previous.flags & kRTCreationBindMS);
    SetBindMS((desc.flags & kRTCreationBindMS) != 0);
    // Written directly, since SetShadowSamplingMode would ignore it for other color formats.
    m_Desc.shadowSamplingMode = desc.shadowSamplingMode;
    SetDimension(desc.dimension);
}

// The sign of the vertical texel size tells the orientation: 1/256 upright, -1/256 flipped. Taking
// the absolute value first makes repeated calls harmless.
void RenderTexture::FlipProjection(bool upright)
{
    if (GetRenderTargetCaps().renderTargetsNeedNoFlip)
        return;
    m_TexelSizeY = upright ? std::fabs(m_TexelSizeY) : -std::fabs(m_TexelSizeY);
}

// One routine serves the different transfer directions, so the names and their order form the
// stored layout and must not change casually.
template <class TransferFunction> void RenderTexture::TransferFields(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    // A pass that remaps object references needs just the base class's part; the fields below are
    // plain values.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        transfer.Transfer(m_Desc.width, "m_Width");
        transfer.Transfer(m_Desc.height, "m_Height");
        transfer.Transfer(m_Desc.antiAliasing, "m_AntiAliasing");
        transfer.Transfer(m_Desc.depthBufferFormat, "m_DepthFormat");
        transfer.Transfer(m_Desc.colorFormat, "m_ColorFormat");
        // Flag bits are stored as separate bools. The two arrays run in parallel, so an entry
        // added to one needs its partner in the other.
        const uint32_t stored[5] = {kRTCreationMipMap, kRTCreationAutoGenerateMips, kRTCreationSRGB,
                                    kRTCreationDynamicallyScalable, kRTCreationBindMS};
        const char* names[5] = {"m_MipMap", "m_GenerateMips", "m_SRGB", "m_UseDynamicScale", "m_BindMS"};
        for (int32_t i = 0; i < 5; ++i)
        {
            bool value = (m_Desc.flags & stored[i]) != 0;
            transfer.Transfer(value, names[i]);
            // When writing, this puts back the same bit; when reading, it takes over the loaded
            // value. It bypasses the creation check of the setters.
            SetFlag(stored[i], value);
        }
        // The five bools leave the stream off its alignment; this restores it before the next
        // block.
        transfer.Align();
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_Desc.dimension, "m_Dimension");
        transfer.Transfer(m_Desc.volumeDepth, "m_VolumeDepth");
    }
}

IMPLEMENT_OBJECT_TRANSFER(RenderTexture)

namespace
{
// The texture copies below this layer see render textures only as textures; they ask here for the
// surfaces a copy needs.
bool CreateRenderTextureForCopy(Texture& texture)
{
    // The class test comes first, as the cast is valid only for a render texture. True means the
    // surfaces exist after the call.
    return texture.Is<RenderTexture>() && RenderTexture::GetCreated(static_cast<RenderTexture*>(&texture)) != nullptr;
}

void InstallRenderTextureCreationHook(void*)
{
    TextureHooks hooks = GetTextureHooks();
    hooks.createRenderTexture = &CreateRenderTextureForCopy;
    SetTextureHooks(hooks);
}

void RemoveRenderTextureCreationHook(void*)
{
    TextureHooks hooks = GetTextureHooks();
    // Clears the hook only if it is still this function, so a replacement installed later
    // survives.
    if (hooks.createRenderTexture == &CreateRenderTextureForCopy)
        hooks.createRenderTexture = nullptr;
    SetTextureHooks(hooks);
}

// Hands both functions to the static-initialization registry, which runs them at its own time;
// constructing this object is what enters them.
StaticInitRegistration s_RenderTextureCreationHook(&InstallRenderTextureCreationHook, &RemoveRenderTextureCreationHook);
} // namespace
