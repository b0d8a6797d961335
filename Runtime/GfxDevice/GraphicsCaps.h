#pragma once
#include <cstdint>
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Utilities/CoreString.h"

// The OpenGL ES back end's part of the record (InitGraphicsCapsGLES fills it once per device start).
// Every driver workaround is one of these flags, decided at start-up.
struct GraphicsCapsGLES
{
    int32_t level = 0; // GLESLevel: 1..4 ES, 5..12 desktop
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    core::string vendor;
    core::string renderer;
    core::string version;
    core::string driverVersion;
    core::string deviceVersion;
    int32_t glesVersionNumber = 0;
    int32_t apiFamily = 0;
    bool forceClamped = false;
    bool noRenderTargetFlip = false;

    bool isVideoCore = false, isPowerVR = false, isMali = false, isAdreno = false, isTegra = false;
    bool isIntel = false, isNVIDIA = false, isAMD = false, isVega = false, isVivante = false;
    bool isLegacyES2GPU = false, isTileBasedGPU = false, hasHiddenSurfaceRemoval = false;
    bool hasDynamicIndexingES2 = false, useClearFallback = false;

    bool hasFramebufferInvalidate = false, avoidFramebufferInvalidate = false, useFramebufferInvalidate = false;
    bool canRenderToMipLevels = false;
    float videoMemoryMB = 0.0f;
    bool hasStereo = false, hasDebugLabel = false, hasNVDepthNonlinear = false, hasNVCoverageSample = false;
    int32_t maxSSBOBindings = 0, maxAtomicCounterBindings = 0, maxRandomWriteTargets = 0;
    bool hasDrawIndirect = false, hasBaseVertex = false;

    int32_t bufferCopyMethod = 0;
    bool buggyMSAAHighSierra = false, hasMultisampledRenderToTexture = false, hasMultisample = false;
    int32_t maxSamples = 1;

    bool hasSRGBDecode = false, hasSRGBWriteControl = false, hasSRGB = false, hasTextureView = false;
    bool isDesktopLevel = false, hasMipMaxLevel = false, hasTextureMaxLevel = false, isES3Level = false;
    int32_t npotSupport = 0, npotRenderTextureSupport = 0;
    bool hasMirrorOnce = false, hasTextureStorage = false;
    int32_t hasSparseTextures = 0;
    bool hasTextureBuffers = false, hasTextureStorageES2 = false, hasTextureSwizzle = false, isESLevel = false;
    bool hasTextureRG = false, has3DTextures = false, has2DArrayTextures = false, hasDirectStateAccess = false;
    int32_t copyTextureSupport = 0;
    bool useDesktopGLContext = false, hasSamplerObjects = false, hasInternalFormatQuery2 = false;
    int32_t maxTexUnits = 0;
    bool hasVertexTextures = false;
    int32_t maxTextureSize = 0, maxCubeMapSize = 0, maxTextureArraySlices = 1, maxAnisotropy = 1;
    bool hasAnisoFilter = false, has3DTextureArrays = false, buggyAdrenoES2Framebuffer = false;
    bool hasDepthTextures = false, hasPackedDepthStencil = false, hasDepthStencilTextures = false;
    bool hasBlitFramebuffer = false, hasMultisampleResolve = false, hasBlitScaled = false;
    bool desktopWithoutES2Compatibility = false, hasDrawBuffers = false, hasDepth24 = false;
    int32_t maxColorAttachments = 1;
    bool isLevelES2 = false, hasDesktopGL = false, hasES2Compatibility = false;
    uint32_t drawFramebufferTarget = 0;
    bool hasClearDepthf = false;
    int32_t maxRenderBufferSize = 0;
    bool hasShadowSamplers = false, hasShadowComparison = false, hasShadowComparisonRT = false;

    int32_t vertexFormatDimensions[14] = {};

    bool has32BitIndices = false, hasMapBuffer = false, hasMapBufferRange = false, hasCopyBuffer = false;
    bool useVertexArrayObjects = false, buggyVAO = false;
    int32_t isNewerDevice = 0;
    bool hasES3Compatibility = false, hasES31Compatibility = false, hasFragmentHighPrecision = false;
    bool isOpenGLESContext = false, hasShaderTextureLod = false, hasSyncObjects = false;
    bool hasLayerFromVertexShader = false, hasMultiview = false, hasMultiviewMultisampledRenderToTexture = false;
    bool hasMultisampleTextures = false, isVivanteGPU = false, keepShadersAttached = false;
    int32_t maxInstancingBatchSize = -1, runtimeInstancingArraySize = 2;
    bool useProgramBinaryCache = false;
    bool programBinaryCacheReserved = false;

    bool hasPolygonMode = false;
    int32_t maxTransformFeedbackBuffers = 0;
    uint64_t minBufferSize = 0;
    int32_t maxVertexUniformComponents = 0;
    bool hasUniformBuffers = false;
    int32_t maxUniformBlockSize = 0, maxUniformBufferBindings = 0, maxVertexAttributes = 0;

    bool maliBufferWorkaround = false, hasSeparateMRTBlend = false, hasBlendMinMax = false;
    bool hasBlendAdvanced = false, hasBlendAdvancedCoherent = false, isDesktopState = false;
    bool hasTimerQuery = false, hasDisjointTimerQuery = false, hasClipDistances = false, hasDepthClamp = false;
    bool levelES31OrAbove = false, hasLevelES31Features = false, isComputeLevel = false;
    // Mali: uploads, maps and copies bind each usage to its own target.
    bool usePerUsageUploadTargets = false;

    // Left false on this platform.
    bool buggyUniformBuffers = false, stripTransposeWorkaround = false, adrenoES3Workaround = false;
    bool buggyTextureCubeLod = false, buggyGeometryProgramBinary = false, buggyTessellationProgramBinary = false;
    bool allowArraysWithoutSuffix = false;

    int32_t defaultColorFormat = 0, defaultColorFormatLinear = 0, defaultHDRFormat = 0;
    int32_t defaultDataTextureFormat = 0;
    int32_t singlePassStereoSupport = 0;
};

// Zeroes a record (the GraphicsCaps constructor does it through the member initialisers).
void InitGLESCapsRecord(GraphicsCapsGLES& record);

// What the current device can do. The back end fills it when it is created; then graphics start-up
// calls SharedCapsPostInitialize, after which the record is final and the callbacks registered
// on GlobalCallbacks::afterGraphicsCapsInitialized have run. Later subsystems add their fields here.
struct GraphicsCaps
{
    // Device abilities the device layer itself reads.
    bool hasNativeRenderPass = false;
    bool hasRandomWrite = false;
    // The shared default vertex buffers are made once and handed out unchanged (the client caches them).
    bool cacheDefaultVertexBuffers = false;
    bool has32BitIndexBuffer = false;
    bool hasDynamicResolution = false;
    // Upload buffers are recycled behind GPU fences by a pool that start-up creates.
    bool useFencedUploadBufferPool = false;
    bool hasInstancing = false;
    // Largest constant buffer in bytes (0: none) and the device's per-draw instance limit.
    int32_t maxConstantBufferSize = 0;
    int32_t maxInstanceCount = 0;
    // Neither side of a render target may exceed this.
    int32_t maxRenderTextureSize = 4096;
    GraphicsFormat defaultRenderTargetFormat = kFormatRGBA8_UNorm;
    GraphicsFormat defaultHDRRenderTargetFormat = kFormatRGBA16_SFloat;
    // Projections: clip depth runs from -w to w (OpenGL) rather than 0 to w; the depth buffer is reversed.
    bool usesOpenGLDepthRange = false;
    bool usesReverseZ = false;
    // Neither side of a texture may exceed this.
    int32_t maxTextureSize = 4096;
    // Format support, answered by the back end (usage kFormatUsageAny: any usage); null supports nothing.
    bool (*isFormatSupported)(GraphicsFormat format, int32_t usage, bool allowCompatible) = nullptr;
    enum
    {
        kFormatUsageAny = -1,
        kFormatUsageRender = 3,
    };
    // The back end's answer when it installs one, else the usage table (kFormatUsageAny: any bit).
    bool IsFormatSupported(GraphicsFormat format, int32_t usage, bool allowCompatible) const
    {
        if (isFormatSupported != nullptr)
            return isFormatSupported(format, usage, allowCompatible);
        return IsFormatSupported(format, usage, allowCompatible ? 1 : 0);
    }
    // GPU program types the device accepts (the GLSL-family types are created only when listed).
    int32_t supportedProgramTypes[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t supportedProgramTypeCount = 0;
    // The field SetCapsValue writes; nothing in the engine reads it.
    uint64_t externalValue = 0;

    // Shader feature bits (the GL back ends start from their level's base word; bit 0x800 instancing).
    uint32_t shaderCaps = 0;
    // One usage word per graphics format: bit (1 << u) means usage u is supported.
    uint32_t formatUsage[kGraphicsFormatCount] = {};
    bool formatTableReady = false;

    // Names of the device (string label); emptied when the device goes.
    core::string rendererName;
    core::string vendorName;
    core::string versionName;
    core::string fullVersionName;
    core::string driverName;
    int32_t vendorId = 0;
    int32_t deviceId = 0;
    // Index of the per-tier graphics settings that apply to this device.
    int32_t graphicsTier = 2;
    float videoMemoryMB = 16.0f;
    // Render targets have the OpenGL bottom-left origin; depth runs from 1 (near) to 0 (far).
    bool bottomLeftTargetOrigin = false;
    bool reversedDepth = false;
    int32_t maxAnisotropy = 1;
    int32_t maxTextureUnits = 8;
    int32_t maxCubemapSize = 64;
    int32_t maxTextureArraySlices = 1;
    int32_t maxRenderTargets = 1;
    int32_t maxRandomWriteTargets = 0;

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = true;
    bool hasMipMaxLevel = false;
    bool hasMultiSample = false;
    bool hasMultiSampleAutoResolve = false;
    bool hasMultiSampleArray = false;
    bool hasMultiSampleArrayAutoResolve = false;
    bool hasMemorylessTargets = false;
    // Blend features a pass may need (the pass support check compares against them).
    bool hasIndependentBlend = false;
    bool hasBlendMinMax = true;
    bool hasBlendLogicOps = false;
    bool hasAdvancedBlendOps = false;
    bool hasAdvancedBlendOpsCoherent = false;
    bool hasMipmappedRenderTextures = true;

    // Default formats: colour with and without sRGB, HDR colour, depth-stencil, depth only, video.
    GraphicsFormat defaultColorFormatSRGB = static_cast<GraphicsFormat>(4);
    GraphicsFormat defaultColorFormat = static_cast<GraphicsFormat>(8);
    GraphicsFormat defaultHDRColorFormat = static_cast<GraphicsFormat>(48);
    GraphicsFormat defaultDepthStencilFormat = static_cast<GraphicsFormat>(92);
    GraphicsFormat defaultDepthFormat = static_cast<GraphicsFormat>(90);
    GraphicsFormat defaultVideoFormat = static_cast<GraphicsFormat>(141);

    bool hasMirrorOnceWrap = true;
    bool hasNativeQuads = false;
    bool has3DTextures = false;
    bool hasNativeShadowMaps = false;
    // Depth render textures are depth textures that shaders sample, with no colour storage.
    bool hasNativeDepthTexture = false;
    // Shadows: all three prerequisites are needed for any shadow, the second also for point lights.
    bool shadowPrerequisites[3] = {true, true, true};
    bool hasNativeCubeShadowMaps = false;
    bool wantsRGBAPointShadows = false;
    bool hasScreenSpaceShadows = true;
    bool restrictSoftShadows = false;
    // Native shadow maps are sampled with bilinear comparison filtering.
    bool hasShadowFilter = false;
    // The light shadow bias is doubled for point and spot lights.
    bool doubleDepthBias = false;
    // Soft cascades take a larger normal bias.
    bool softShadowBias = false;
    // Non-power-of-two textures and render textures: 0 none, 1 restricted, 2 full.
    int32_t npotSupport = 0;
    int32_t npotRenderTextureSupport = 0;
    bool hasSRGBReadWrite = false;
    bool hasWideColorTargets = false;
    // Set by FinishSetup.
    bool supportsDeferredLighting = false;
    bool supportsDeferredShading = false;
    // Texture-to-texture GPU copies (bit 4: the copies format conversion needs).
    uint32_t copyTextureSupport = 0;
    // Metal: iOS GPU family 2 or later.
    bool metalHasGPUFamily2 = false;
    // Block-compressed textures must have power-of-two sides unless non-power-of-two support is full.
    bool requiresPOTCompressedTextures = false;
    // A region of an uploaded texture may be replaced without re-creating it.
    bool hasInPlaceTextureUpdate = false;
    // Skinned meshes may be skinned by transform feedback; the OpenGL ES set-up leaves it as it is.
    bool hasTransformFeedbackSkinning = false;

    enum
    {
        kFormatUsageSample = 0,
        kFormatUsageLinear = 1,
        kFormatUsageRenderBlend = 4,
    };
    // Bit `usage` of the format's entry; fallbackMode 1 also accepts a format of its fallback chain.
    bool IsFormatSupported(GraphicsFormat format, int32_t usage, int32_t fallbackMode) const;
    // The first format of the fallback chain (the format itself first) with the usage bit; 0 for none.
    GraphicsFormat GetCompatibleFormat(GraphicsFormat format, int32_t usage) const;
    // Fills formatUsage from per-TextureFormat (66) and per-RenderTextureFormat (29) support bytes.
    void InitFormatUsageFromLegacy(uint32_t baseBits, const uint8_t* textureFormatSupport,
                                   const uint8_t* renderTextureFormatSupport);
    // Empty when the device meets the engine's requirements, else the message for the player to show.
    core::string CheckGPUSupported(int32_t rendererType) const;
    core::string CheckGPUSupported() const;
    // The deferred-path flags from the memory size and the device (SharedCapsPostInitialize's first step).
    void FinishSetup(int32_t rendererType, int32_t physicalMemoryMB);
    void ClearStrings();

    // True once SharedCapsPostInitialize ran.
    bool isFinal = false;

    // Derives the flags that follow from the ones the back end set, then runs the caps-final callbacks.
    void SharedCapsPostInitialize();

    // Last, as the OpenGL ES back end expects it.
    GraphicsCapsGLES gles;
};

const GraphicsCaps& GetGraphicsCaps();
// For the back end that fills the record, and for tests.
GraphicsCaps& GetGraphicsCapsForUpdate();
// Back to the defaults of a fresh record (tests, device re-creation).
void ResetGraphicsCaps();
