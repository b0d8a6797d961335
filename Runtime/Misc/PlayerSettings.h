#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/SplashScreenSettings.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Texture2D;

// The project-wide player configuration in manager slot 0. One stored object carries the settings of
// every target platform; this player reads a subset and carries the rest unchanged. Other subsystems
// read the members directly through GetPlayerSettings and never write them.
class PlayerSettings : public GlobalGameManager
{
public:
    // The five flags in declaration order; the stored order differs ("4:3" first, "Others" last).
    struct AspectRatios
    {
        bool others;
        bool aspect4by3;
        bool aspect5by4;
        bool aspect16by10;
        bool aspect16by9;

        static const char* GetTypeString() { return "AspectRatios"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    // Two groups share the stored type name "Google" with different children.
    struct DeviceNone
    {
        static const char* GetTypeString() { return "DeviceNone"; }
        template <class TransferFunction> void Transfer(TransferFunction&) {}
    };
    struct CardboardSettings
    {
        int32_t depthFormat;
        bool enableTransitionView;

        static const char* GetTypeString() { return "Google"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct DaydreamSettings
    {
        int32_t depthFormat;
        bool useSustainedPerformanceMode;
        bool enableVideoLayer;
        bool useProtectedVideoMemory;
        int32_t minimumSupportedHeadTracking;
        int32_t maximumSupportedHeadTracking;

        static const char* GetTypeString() { return "Google"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct HoloLensSettings
    {
        int32_t depthFormat;
        bool depthBufferSharingEnabled;

        static const char* GetTypeString() { return "HoloLens"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct OculusSettings
    {
        bool sharedDepthBuffer;
        bool dashSupport;

        static const char* GetTypeString() { return "Oculus"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    // Stored as 40 bytes whatever the values; nothing in this player reads it.
    struct VRSettings
    {
        DeviceNone none;
        CardboardSettings cardboard;
        DaydreamSettings daydream;
        HoloLensSettings hololens;
        bool enable360StereoCapture;
        OculusSettings oculus;

        void Reset();
        static const char* GetTypeString() { return "VRSettings"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };

    static constexpr int32_t kStackTraceTypeCount = 6;
    static constexpr int32_t kClassVersion = 15;

    PlayerSettings(MemLabelId label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    // Every member but the identity (GUID, cloud project, project, organisation, company, product).
    void ResetFields() override;
    void Reset() override {}
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    void Transfer(BinaryStreamWriteTransfer& transfer) override;
    void Transfer(BinaryStreamReadTransfer& transfer) override;
    void Transfer(PPtrRemapTransfer& transfer) override;
    void Transfer(TypeTreeGenerateTransfer& transfer) override;
    void Transfer(ConvertingReadTransfer& transfer) override;
    // The 127 stored fields in stored order; the reading kinds also visit the byte after
    // "m_MTRendering".
    template <class TransferFunction> void TransferFields(TransferFunction& transfer);

    // Class hooks: the older field names; the default cursor once graphics exists; nothing.
    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass() {}

    int32_t GetColorSpace() const { return m_ActiveColorSpace; }
    const core::string& GetProductName() const { return productName; }
    // Orientation 0 portrait, 1 upside down, 2 landscape right, 3 landscape left.
    bool IsAutorotationAllowed(int32_t orientation) const;
    SplashScreenSettings& GetSplashScreenSettings() { return m_SplashScreen; }
    const SplashScreenSettings& GetSplashScreenSettings() const { return m_SplashScreen; }

    // Members in declaration order, named as stored.
    uint32_t productGUID[4];
    core::string cloudProjectId;
    bool cloudEnabled;
    core::string projectName;
    core::string organizationId;
    core::string companyName;
    core::string productName;
    SplashScreenSettings m_SplashScreen;
    PPtr<Texture2D> m_HolographicTrackingLossScreen;
    PPtr<Texture2D> defaultCursor;
    Vector2f cursorHotspot;
    bool AndroidProfiler;
    int32_t defaultScreenOrientation;
    int32_t targetDevice;
    bool AndroidFilterTouchesWhenObscured;
    bool AndroidEnableSustainedPerformanceMode;
    bool useOnDemandResources;
    int32_t accelerometerFrequency;
    int32_t defaultScreenWidth;
    int32_t defaultScreenHeight;
    int32_t defaultScreenWidthWeb;
    int32_t defaultScreenHeightWeb;
    int32_t displayResolutionDialog;
    AspectRatios m_SupportedAspectRatios;
    int32_t m_StereoRenderingPath;
    int32_t m_ActiveColorSpace;
    bool m_MTRendering;
    bool mobileMTRenderingBaked;
    // One mode per log type (error, assert, warning, log, exception, console print).
    dynamic_array<int32_t> m_StackTraceTypes;
    int32_t androidShowActivityIndicatorOnLoading;
    int32_t iosShowActivityIndicatorOnLoading;
    int32_t androidBlitType;
    int32_t iosAppInBackgroundBehavior;
    bool iosAllowHTTPDownload;
    bool allowedAutorotateToPortrait;
    bool allowedAutorotateToPortraitUpsideDown;
    bool allowedAutorotateToLandscapeRight;
    bool allowedAutorotateToLandscapeLeft;
    bool useOSAutorotation;
    bool use32BitDisplayBuffer;
    bool disableDepthAndStencilBuffers;
    bool preserveFramebufferAlpha;
    bool defaultIsNativeResolution;
    bool macRetinaSupport;
    bool runInBackground;
    bool captureSingleScreen;
    bool muteOtherAudioSources;
    bool prepareIOSForRecording;
    bool forceIOSSpeakersWhenRecording;
    bool hideHomeButton;
    int32_t deferSystemGesturesMode;
    bool submitAnalytics;
    bool usePlayerLog;
    bool bakeCollisionMeshes;
    bool visibleInBackground;
    bool allowFullscreenSwitch;
    int32_t fullscreenMode;
    bool forceSingleInstance;
    bool resizableWindow;
    bool gpuSkinning;
    bool graphicsJobs;
    int32_t graphicsJobMode;
    bool xboxPIXTextureCapture;
    bool xboxEnableAvatar;
    bool xboxEnableKinect;
    bool xboxEnableKinectAutoTracking;
    uint32_t xboxSpeechDB;
    bool xboxEnableFitness;
    bool xboxEnableHeadOrientation;
    bool xboxEnableGuest;
    bool xboxEnablePIXSampling;
    bool metalFramebufferOnly;
    bool vulkanEnableSetSRGBWrite;
    // Stored and carried, never read.
    bool m_ReservedFlag;
    core::string macAppStoreCategory;
    int32_t xboxOneResolution;
    int32_t xboxOneSResolution;
    int32_t xboxOneXResolution;
    int32_t xboxOneMonoLoggingLevel;
    int32_t xboxOneLoggingLevel;
    bool xboxOneDisableEsram;
    uint32_t xboxOnePresentImmediateThreshold;
    int32_t switchQueueCommandMemory;
    int32_t switchQueueControlMemory;
    int32_t switchQueueComputeMemory;
    int32_t switchNVNShaderPoolsGranularity;
    int32_t switchNVNDefaultPoolsGranularity;
    int32_t switchNVNOtherPoolsGranularity;
    core::string bundleVersion;
    dynamic_array<PPtr<Object>> preloadedAssets;
    int32_t metroInputSource;
    bool wsaTransparentSwapchain;
    bool m_HolographicPauseOnTrackingLoss;
    bool xboxOneDisableKinectGpuReservation;
    bool xboxOneEnable7thCore;
    bool isWsaHolographicRemotingEnabled;
    VRSettings vrSettings;
    bool protectGraphicsMemory;
    bool enableFrameTimingStats;
    bool useHDRDisplay;
    dynamic_array<int32_t> m_ColorGamuts;
    bool enableNativePlatformBackendsForNewInputSystem;
    bool disableOldInputManagerSupport;
    int32_t targetPixelDensity;
    int32_t resolutionScalingMode;
    int32_t androidSupportedAspectRatio;
    float androidMaxAspectRatio;
    bool androidStartInFullscreen;
    bool androidRenderOutsideSafeArea;
    int32_t framebufferDepthMemorylessMode;
    bool legacyClampBlendShapeWeights;
};

// The manager in slot 0. GetPlayerSettings is for callers that run after start-up loaded it.
PlayerSettings& GetPlayerSettings();
PlayerSettings* GetPlayerSettingsPtr();

// Where the default cursor goes: installed by the layer that owns the graphics device and the cursor,
// so without one (no graphics) the settings leave the cursor alone. The texture (a Texture2D, that
// layer's class) may be null.
typedef void (*DefaultCursorFunction)(Object* texture, const Vector2f& hotspot);
void SetDefaultCursorFunction(DefaultCursorFunction function);
