/*
 * Keeps the player's project-wide settings and moves them between memory and stored data.
 * ResetFields supplies defaults, TransferFields is the single field list behind the Transfer
 * overloads, CheckConsistency forces values into range, and AwakeFromLoad pushes the cursor and
 * the stack-trace modes out to other parts of the engine. Other code reaches the one settings
 * object through the manager context, and two function pointers link it to its neighbours: one
 * answers colour-space queries, the other receives the default cursor. Since the field list also
 * defines the stored layout, its order and its Align calls matter as much as the fields
 * themselves.
 */
#include "Runtime/Misc/PlayerSettings.h"
#include <atomic>
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Utilities/StoredIdentifiers.h"

namespace
{
// Initialised during static initialisation for its side effect: it gives the type record the
// factory, the instance size and the three class hooks. The constructor mentions the constant so
// that it counts as used.
const bool s_PlayerSettingsHooksSet =
    SetNativeClassHooks(TypeRecords::PlayerSettings,
                        NativeClassHooks{&NativeObjectFactory<PlayerSettings>,
                                         static_cast<int32_t>(sizeof(PlayerSettings)), &PlayerSettings::InitializeClass,
                                         &PlayerSettings::PostInitializeClass, &PlayerSettings::CleanupClass});

// Null until SetDefaultCursorFunction stores a function. The store releases and the load in
// ApplyDefaultCursor acquires, so whatever the storing thread prepared beforehand is visible to
// the thread that makes the call.
std::atomic<DefaultCursorFunction> s_DefaultCursorFunction{nullptr};

// Older data carried this splash background before the default changed; it is taken for the default.
const ColorRGBAf kOldDefaultSplashColor(34.0f / 255.0f, 44.0f / 255.0f, 54.0f / 255.0f, 1.0f);
const ColorRGBAf kDefaultSplashColor(35.0f / 255.0f, 31.0f / 255.0f, 32.0f / 255.0f, 1.0f);
// The last stored version whose old default colour is replaced: data of version 12 is converted,
// data of version 13 keeps the same colour as a deliberate choice.
constexpr int32_t kLastVersionWithOldSplashColor = 12;

// Used in two places that must agree: when the array is padded to six entries, and when
// AwakeFromLoad meets an array that is still too short.
constexpr int32_t kDefaultStackTraceType = 1;
constexpr int32_t kMinimumPixelDensity = 30;
constexpr int32_t kMaximumPixelDensity = 1000;
constexpr uint32_t kMaximumPresentImmediateThreshold = 100;

// InitializeClass installs this as a callback. It looks the settings up on each call instead of
// holding a pointer, so it can be asked before they exist and then answers -1.
int32_t QueryActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetColorSpace() : -1;
}

void ApplyDefaultCursor(const PlayerSettings& settings)
{
    // Loaded once into a local, so the null test and the call see the same pointer even if another
    // thread stores a new one in between. With no function set the cursor is simply not applied.
    const DefaultCursorFunction function = s_DefaultCursorFunction.load(std::memory_order_acquire);
    if (function != nullptr)
        function(InstanceIDToObject(settings.defaultCursor.GetInstanceID()), settings.cursorHotspot);
}

// A texture reference: the stored type name is all this layer needs of the texture class.
struct StoredTextureReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return "PPtr<Texture2D>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};

// Carries the reference through the transfer as a bare instance ID under the stored type name. The
// write-back at the end is unconditional, so an ID changed by the transfer, as in a read, reaches
// the real reference.
template <class TransferFunction>
void TransferTextureReference(PPtr<Texture2D>& reference, const char* name, TransferFunction& transfer)
{
    StoredTextureReference stored;
    stored.instanceID = reference.GetInstanceID();
    transfer.Transfer(stored, name);
    reference.SetInstanceID(stored.instanceID);
}

// Resizes to six entries; entries that already exist keep their modes.
void ResizeStackTraceTypes(dynamic_array<int32_t>& types)
{
    // The old size has to be taken before resizing, because the new entries come without values
    // and the loop must know where they begin. From 4 entries, 4 and 5 are set to 1; from none,
    // all six are; from 8, the last two are cut and the loop does not run.
    const size_t oldSize = types.size();
    types.resize_uninitialized(PlayerSettings::kStackTraceTypeCount);
    for (size_t i = oldSize; i < types.size(); ++i)
        types[i] = kDefaultStackTraceType;
}
} // namespace

// The quoted strings are the stored field names and need not resemble the members. The closing
// Align pads after the five flags, so whoever transfers this struct needs no Align of its own
// behind it.
template <class TransferFunction> void PlayerSettings::AspectRatios::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(aspect4by3, "4:3");
    transfer.Transfer(aspect5by4, "5:4");
    transfer.Transfer(aspect16by10, "16:10");
    transfer.Transfer(aspect16by9, "16:9");
    transfer.Transfer(others, "Others");
    transfer.Align();
}

// There is no Align after the last flag here; VRSettings::Transfer aligns after the whole member.
// The same holds for HoloLensSettings.
template <class TransferFunction> void PlayerSettings::CardboardSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(depthFormat, "depthFormat");
    transfer.Align();
    transfer.Transfer(enableTransitionView, "enableTransitionView");
}

template <class TransferFunction> void PlayerSettings::DaydreamSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(depthFormat, "depthFormat");
    transfer.Transfer(useSustainedPerformanceMode, "useSustainedPerformanceMode");
    transfer.Transfer(enableVideoLayer, "enableVideoLayer");
    transfer.Transfer(useProtectedVideoMemory, "useProtectedVideoMemory");
    // Pads once for the three flags together, before the two head-tracking values.
    transfer.Align();
    transfer.Transfer(minimumSupportedHeadTracking, "minimumSupportedHeadTracking");
    transfer.Transfer(maximumSupportedHeadTracking, "maximumSupportedHeadTracking");
}

template <class TransferFunction> void PlayerSettings::HoloLensSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(depthFormat, "depthFormat");
    transfer.Transfer(depthBufferSharingEnabled, "depthBufferSharingEnabled");
}

template <class TransferFunction> void PlayerSettings::OculusSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(sharedDepthBuffer, "sharedDepthBuffer");
    transfer.Transfer(dashSupport, "dashSupport");
    transfer.Align();
}

// Stored order differs from the declaration: "oculus" before "enable360StereoCapture".
template <class TransferFunction> void PlayerSettings::VRSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(none, "none");
    transfer.Align();
    transfer.Transfer(cardboard, "cardboard");
    transfer.Align();
    transfer.Transfer(daydream, "daydream");
    transfer.Align();
    transfer.Transfer(hololens, "hololens");
    transfer.Align();
    transfer.Transfer(oculus, "oculus");
    transfer.Align();
    transfer.Transfer(enable360StereoCapture, "enable360StereoCapture");
    transfer.Align();
}

// The braces fill members by position in the struct's declaration, so reordering a struct's
// members would silently change what these defaults mean.
void PlayerSettings::VRSettings::Reset()
{
    cardboard = CardboardSettings{0, false};
    daydream = DaydreamSettings{0, false, false, false, 0, 1};
    hololens = HoloLensSettings{1, true};
    enable360StereoCapture = false;
    oculus = OculusSettings{true, true};
}

// Sets up only what needs a constructor argument or a first value; ResetFields gives the bulk of
// the settings their defaults. The stack-trace array is still empty at this point.
PlayerSettings::PlayerSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), productGUID{0, 0, 0, 0},
      m_SplashScreen(this), m_SupportedAspectRatios{true, true, true, true, true}, m_StackTraceTypes(label),
      preloadedAssets(label), m_ColorGamuts(label)
{
    (void)s_PlayerSettingsHooksSet;
}

PlayerSettings::~PlayerSettings() = default;

const Vuruz::Type* PlayerSettings::GetType() const
{
    return &TypeRecords::PlayerSettings;
}

const Vuruz::Type* PlayerSettings::GetStaticType()
{
    return &TypeRecords::PlayerSettings;
}

// Restores defaults without touching the texts that identify a project, such as companyName and
// productName, which keep their current values.
void PlayerSettings::ResetFields()
{
    GlobalGameManager::ResetFields();
    cloudEnabled = false;
    m_SplashScreen.ResetToDefaults();
    m_HolographicTrackingLossScreen = PPtr<Texture2D>();
    defaultCursor = PPtr<Texture2D>();
    cursorHotspot = Vector2f(0.0f, 0.0f);
    AndroidProfiler = false;
    defaultScreenOrientation = 4;
    targetDevice = 2;
    AndroidFilterTouchesWhenObscured = false;
    AndroidEnableSustainedPerformanceMode = false;
    useOnDemandResources = false;
    accelerometerFrequency = 60;
    defaultScreenWidth = 1024;
    defaultScreenHeight = 768;
    defaultScreenWidthWeb = 960;
    defaultScreenHeightWeb = 600;
    displayResolutionDialog = 1;
    m_SupportedAspectRatios = AspectRatios{true, true, true, true, true};
    m_StereoRenderingPath = 0;
    m_ActiveColorSpace = 0;
    m_MTRendering = true;
    mobileMTRenderingBaked = false;
    // On a new object the array is empty and all six entries become 1. On a later reset the
    // existing entries stay as they are, because the helper fills only what it adds.
    ResizeStackTraceTypes(m_StackTraceTypes);
    androidShowActivityIndicatorOnLoading = -1;
    iosShowActivityIndicatorOnLoading = -1;
    androidBlitType = 0;
    iosAppInBackgroundBehavior = 0;
    iosAllowHTTPDownload = true;
    allowedAutorotateToPortrait = true;
    allowedAutorotateToPortraitUpsideDown = true;
    allowedAutorotateToLandscapeRight = true;
    allowedAutorotateToLandscapeLeft = true;
    useOSAutorotation = true;
    use32BitDisplayBuffer = true;
    disableDepthAndStencilBuffers = false;
    preserveFramebufferAlpha = false;
    defaultIsNativeResolution = true;
    macRetinaSupport = true;
    runInBackground = false;
    captureSingleScreen = false;
    muteOtherAudioSources = false;
    prepareIOSForRecording = false;
    forceIOSSpeakersWhenRecording = false;
    hideHomeButton = false;
    deferSystemGesturesMode = 0;
    submitAnalytics = true;
    usePlayerLog = true;
    bakeCollisionMeshes = false;
    visibleInBackground = true;
    allowFullscreenSwitch = true;
    fullscreenMode = 1;
    forceSingleInstance = false;
    resizableWindow = false;
    gpuSkinning = false;
    graphicsJobs = false;
    graphicsJobMode = 0;
    xboxPIXTextureCapture = false;
    xboxEnableAvatar = false;
    xboxEnableKinect = false;
    xboxEnableKinectAutoTracking = false;
    xboxSpeechDB = 0;
    xboxEnableFitness = false;
    xboxEnableHeadOrientation = false;
    xboxEnableGuest = false;
    xboxEnablePIXSampling = false;
    metalFramebufferOnly = false;
    vulkanEnableSetSRGBWrite = false;
    m_ReservedFlag = false;
    macAppStoreCategory = "public.app-category.games";
    xboxOneResolution = 0;
    xboxOneSResolution = 0;
    xboxOneXResolution = 3;
    xboxOneMonoLoggingLevel = 0;
    xboxOneLoggingLevel = 1;
    xboxOneDisableEsram = false;
    xboxOnePresentImmediateThreshold = 0;
    // The sizes are powers of two written out: 1048576 is 2^20, 16384 is 2^14, 262144 is 2^18,
    // 33554432 is 2^25 and 16777216 is 2^24.
    switchQueueCommandMemory = 1048576;
    switchQueueControlMemory = 16384;
    switchQueueComputeMemory = 262144;
    switchNVNShaderPoolsGranularity = 33554432;
    switchNVNDefaultPoolsGranularity = 16777216;
    switchNVNOtherPoolsGranularity = 16777216;
    bundleVersion = "1.0";
    preloadedAssets.clear_dealloc();
    metroInputSource = 0;
    wsaTransparentSwapchain = false;
    m_HolographicPauseOnTrackingLoss = true;
    xboxOneDisableKinectGpuReservation = false;
    xboxOneEnable7thCore = true;
    isWsaHolographicRemotingEnabled = false;
    vrSettings.Reset();
    protectGraphicsMemory = false;
    enableFrameTimingStats = false;
    useHDRDisplay = false;
    // Emptied before the push, so that repeated resets leave exactly one entry, 0, instead of
    // adding another each time.
    m_ColorGamuts.clear_dealloc();
    m_ColorGamuts.push_back(0);
    enableNativePlatformBackendsForNewInputSystem = false;
    disableOldInputManagerSupport = false;
    // Lies below the range that CheckConsistency enforces, so the next check raises it to 30.
    targetPixelDensity = 0;
    resolutionScalingMode = 0;
    androidSupportedAspectRatio = 1;
    androidMaxAspectRatio = 2.1f;
    androidStartInFullscreen = true;
    androidRenderOutsideSafeArea = false;
    framebufferDepthMemorylessMode = 0;
    legacyClampBlendShapeWeights = false;
}

// Brings values from a read back into range without reporting anything. Out-of-range numbers move
// to the nearest limit: a colour space of -5 becomes 0 and one of 7 becomes 1.
void PlayerSettings::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    if (m_ActiveColorSpace < 0)
        m_ActiveColorSpace = 0;
    else if (m_ActiveColorSpace > 1)
        m_ActiveColorSpace = 1;
    // The range is 30 to 1000 inclusive: 0 becomes 30, 5000 becomes 1000, and both limits pass
    // unchanged.
    if (targetPixelDensity < kMinimumPixelDensity)
        targetPixelDensity = kMinimumPixelDensity;
    else if (targetPixelDensity > kMaximumPixelDensity)
        targetPixelDensity = kMaximumPixelDensity;
    // Any other length is corrected, not just a short one: surplus entries are dropped and missing
    // ones get the default mode.
    if (m_StackTraceTypes.size() != static_cast<size_t>(kStackTraceTypeCount))
        ResizeStackTraceTypes(m_StackTraceTypes);
    // The limit is unsigned and there is no lower bound to test: 250 becomes 100, while 0 stays.
    if (xboxOnePresentImmediateThreshold > kMaximumPresentImmediateThreshold)
        xboxOnePresentImmediateThreshold = kMaximumPresentImmediateThreshold;
}

// Pushes loaded values outward, so it has to run after the fields have been read. The cursor is
// applied in modes 1 and 2 only; the stack-trace modes are applied in every mode.
void PlayerSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (mode == 1 || mode == 2)
        ApplyDefaultCursor(*this);
    // A stored array may be shorter than the six log types when CheckConsistency has not run: the
    // types it lacks take the default mode instead of reading past it.
    for (int32_t type = 0; type < kStackTraceTypeCount; ++type)
    {
        const int32_t stackTraceMode =
            static_cast<size_t>(type) < m_StackTraceTypes.size() ? m_StackTraceTypes[type] : kDefaultStackTraceType;
        ApplyDefaultStackTraceLogTypeFor(type, stackTraceMode);
    }
}

// Registers the names under which older data stored some fields, which must happen before such
// data is read by name. The arguments are the class, the old name and the newer one: a value
// stored as "iPhoneBundleVersion" goes to bundleVersion, which would otherwise keep its default
// "1.0".
void PlayerSettings::InitializeClass()
{
    RegisterFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterFieldRename("PlayerSettings", "iPhoneBundleVersion", "bundleVersion");
    RegisterFieldRename("PlayerSettings", "enableHWStatistics", "submitAnalytics");
    RegisterFieldRename("PlayerSettings", "preloadShaders", "keepLoadedShadersAlive");
    RegisterFieldRename("PlayerSettings", "Override IPod Music", "muteOtherAudioSources");
    RegisterFieldRename("PlayerSettings", "singlePassStereoRendering", "m_StereoRenderingPath");
    // Passing a function instead of a value lets the receiver ask again later and get the colour
    // space of the settings present at that moment.
    SetActiveColorSpaceQuery(&QueryActiveColorSpace);
}

void PlayerSettings::PostInitializeClass()
{
    // Whichever of loading and graphics start-up comes last applies the cursor.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        ApplyDefaultCursor(*settings);
}

// Maps an orientation number to its flag. Numbers outside 0 to 3 log an error and return false,
// and that includes 4, the default of defaultScreenOrientation, so that field cannot be passed
// here unchecked.
bool PlayerSettings::IsAutorotationAllowed(int32_t orientation) const
{
    // Points at the flag instead of copying it, because a copy would already read it as a bool.
    const bool* flag = nullptr;
    switch (orientation)
    {
    case 0:
        flag = &allowedAutorotateToPortrait;
        break;
    case 1:
        flag = &allowedAutorotateToPortraitUpsideDown;
        break;
    // Landscape right is 2 and landscape left is 3; swapping the two cases would mix up the user's
    // choices without any error.
    case 2:
        flag = &allowedAutorotateToLandscapeRight;
        break;
    case 3:
        flag = &allowedAutorotateToLandscapeLeft;
        break;
    default:
        ErrorString("orientation out of range");
        return false;
    }
    // The stored byte, not the bool: a file may hold any non-zero value.
    uint8_t byte = 0;
    // In C++ a bool holding anything but 0 or 1 must not be read as a bool. Copying its byte
    // avoids that: a stored 2 gives true, a stored 0 gives false.
    std::memcpy(&byte, flag, 1);
    return byte != 0;
}

// One list serves writing, both kinds of reading, reference remapping and type-tree generation, so
// these cannot drift apart. The plain binary transfers go by position: inserting, removing or
// moving a field or an Align shifts everything after it, and existing data would no longer match.
template <class TransferFunction> void PlayerSettings::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    StoredGUID guid;
    guid.words = productGUID;
    transfer.Transfer(guid, "productGUID");
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Transfer(AndroidFilterTouchesWhenObscured, "AndroidFilterTouchesWhenObscured");
    transfer.Transfer(AndroidEnableSustainedPerformanceMode, "AndroidEnableSustainedPerformanceMode");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(useOnDemandResources, "useOnDemandResources");
    transfer.Align();
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    TransferTextureReference(defaultCursor, "defaultCursor", transfer);
    transfer.Transfer(cursorHotspot, "cursorHotspot", kTransferUsingFlowMappingStyle);

    // Called directly and without a name, unlike vrSettings below, so the splash-screen fields
    // become part of this list at this very place.
    m_SplashScreen.Transfer(transfer);
    // The branch is compiled for the converting read alone, so the other transfer types need no
    // IsVersionAtMost. It has to follow the splash-screen transfer because it inspects the colour
    // that was just read.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsVersionAtMost(kLastVersionWithOldSplashColor))
        {
            // The comparison is exact and covers all four channels. A background that differs in
            // one of them, for example in alpha only, counts as the user's own and is kept.
            ColorRGBAf& color = m_SplashScreen.m_BackgroundColor;
            if (color.r == kOldDefaultSplashColor.r && color.g == kOldDefaultSplashColor.g &&
                color.b == kOldDefaultSplashColor.b && color.a == kOldDefaultSplashColor.a)
                color = kDefaultSplashColor;
        }
    }

    TransferTextureReference(m_HolographicTrackingLossScreen, "m_HolographicTrackingLossScreen", transfer);
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_StereoRenderingPath, "m_StereoRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    // Only read: the writer and the tree leave it out, so the byte is the padding after
    // "m_MTRendering" and data of this writer reads back false.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        transfer.Transfer(mobileMTRenderingBaked, "mobileMTRenderingBaked");
    // Brings reader and writer back to the same position, although the reader has consumed one
    // byte more than was written as a field.
    transfer.Align();
    // The stored length is taken as it comes, so after a read the array may hold fewer or more
    // than six entries until CheckConsistency runs.
    transfer.Transfer(m_StackTraceTypes, "m_StackTraceTypes");
    transfer.Align();
    // The iOS value comes before the Android one, the reverse of ResetFields. Both default to -1,
    // so exchanging the two lines would go unnoticed until real data swapped them.
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(iosAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(preserveFramebufferAlpha, "preserveFramebufferAlpha");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.Transfer(androidStartInFullscreen, "androidStartInFullscreen");
    transfer.Transfer(androidRenderOutsideSafeArea, "androidRenderOutsideSafeArea");
    transfer.Align();
    transfer.Transfer(androidBlitType, "androidBlitType");
    transfer.Align();
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(macRetinaSupport, "macRetinaSupport");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    transfer.Transfer(muteOtherAudioSources, "muteOtherAudioSources");
    // These two stored names contain spaces and differ from their members. Changing them would
    // need an entry among the renames in InitializeClass, or a read by name would miss older
    // values.
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(forceIOSSpeakersWhenRecording, "Force IOS Speakers When Recording");
    transfer.Align();
    transfer.Transfer(deferSystemGesturesMode, "deferSystemGesturesMode");
    transfer.Transfer(hideHomeButton, "hideHomeButton");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    // Keeps its place in the stream; dropping it would move the fields that follow.
    transfer.Transfer(m_ReservedFlag, "m_ReservedFlag");
    transfer.Align();
    transfer.Transfer(macAppStoreCategory, "macAppStoreCategory");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(graphicsJobs, "graphicsJobs");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Transfer(allowFullscreenSwitch, "allowFullscreenSwitch");
    transfer.Align();
    transfer.Transfer(graphicsJobMode, "graphicsJobMode");
    transfer.Transfer(fullscreenMode, "fullscreenMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    // This flag and the next two each have their own Align, so each is padded separately.
    // Gathering them into one group would look tidier but change the layout.
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(xboxEnablePIXSampling, "xboxEnablePIXSampling");
    transfer.Align();
    transfer.Transfer(metalFramebufferOnly, "metalFramebufferOnly");
    transfer.Align();
    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.Transfer(xboxOneSResolution, "xboxOneSResolution");
    transfer.Transfer(xboxOneXResolution, "xboxOneXResolution");
    transfer.Transfer(xboxOneMonoLoggingLevel, "xboxOneMonoLoggingLevel");
    transfer.Transfer(xboxOneLoggingLevel, "xboxOneLoggingLevel");
    transfer.Transfer(xboxOneDisableEsram, "xboxOneDisableEsram");
    transfer.Align();
    transfer.Transfer(xboxOnePresentImmediateThreshold, "xboxOnePresentImmediateThreshold");
    transfer.Transfer(switchQueueCommandMemory, "switchQueueCommandMemory");
    transfer.Transfer(switchQueueControlMemory, "switchQueueControlMemory");
    transfer.Transfer(switchQueueComputeMemory, "switchQueueComputeMemory");
    transfer.Transfer(switchNVNShaderPoolsGranularity, "switchNVNShaderPoolsGranularity");
    transfer.Transfer(switchNVNDefaultPoolsGranularity, "switchNVNDefaultPoolsGranularity");
    transfer.Transfer(switchNVNOtherPoolsGranularity, "switchNVNOtherPoolsGranularity");
    transfer.Align();
    transfer.Transfer(vulkanEnableSetSRGBWrite, "vulkanEnableSetSRGBWrite");
    transfer.Align();
    // No Align is needed here, since the struct's own Transfer ends with one.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(bundleVersion, "bundleVersion");
    transfer.Transfer(preloadedAssets, "preloadedAssets");
    transfer.Align();
    transfer.Transfer(metroInputSource, "metroInputSource");
    transfer.Transfer(wsaTransparentSwapchain, "wsaTransparentSwapchain");
    transfer.Align();
    transfer.Transfer(m_HolographicPauseOnTrackingLoss, "m_HolographicPauseOnTrackingLoss");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Transfer(xboxOneEnable7thCore, "xboxOneEnable7thCore");
    transfer.Align();
    transfer.Transfer(isWsaHolographicRemotingEnabled, "isWsaHolographicRemotingEnabled");
    transfer.Align();
    transfer.Transfer(vrSettings, "vrSettings");
    transfer.Align();
    transfer.Transfer(protectGraphicsMemory, "protectGraphicsMemory");
    transfer.Transfer(enableFrameTimingStats, "enableFrameTimingStats");
    transfer.Align();
    transfer.Transfer(useHDRDisplay, "useHDRDisplay");
    transfer.Align();
    transfer.Transfer(m_ColorGamuts, "m_ColorGamuts");
    transfer.Align();
    transfer.Transfer(targetPixelDensity, "targetPixelDensity");
    transfer.Transfer(resolutionScalingMode, "resolutionScalingMode");
    transfer.Transfer(androidSupportedAspectRatio, "androidSupportedAspectRatio");
    transfer.Transfer(androidMaxAspectRatio, "androidMaxAspectRatio");
    transfer.Align();
    transfer.Transfer(cloudProjectId, "cloudProjectId");
    transfer.Transfer(framebufferDepthMemorylessMode, "framebufferDepthMemorylessMode");
    transfer.Transfer(projectName, "projectName");
    transfer.Transfer(organizationId, "organizationId");
    // The list ends with four flags and no Align. A field appended after them would start directly
    // behind the last flag unless an Align is placed in between.
    transfer.Transfer(cloudEnabled, "cloudEnabled");
    transfer.Transfer(enableNativePlatformBackendsForNewInputSystem, "enableNativePlatformBackendsForNewInputSystem");
    transfer.Transfer(disableOldInputManagerSupport, "disableOldInputManagerSupport");
    transfer.Transfer(legacyClampBlendShapeWeights, "legacyClampBlendShapeWeights");
}

void PlayerSettings::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

// Goes straight to the field list without looking at a stored type or version, so it suits only
// data in exactly this layout. Data with another layout has to come through the
// ConvertingReadTransfer overload.
void PlayerSettings::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

// Remapping walks the same list, so a reference kept in a new field is reached only once that
// field is in TransferFields.
void PlayerSettings::Transfer(PPtrRemapTransfer& transfer)
{
    TransferFields(transfer);
}

// TransferObjectRoot opens the root node and EndTransfer closes it; the version and the fields
// have to be recorded between the two.
void PlayerSettings::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// Reads data whose layout may differ from the current one. BeginTransfer has three outcomes:
// nothing found, a negative result that calls for a conversion function, and a match that can use
// the normal field list.
void PlayerSettings::Transfer(ConvertingReadTransfer& transfer)
{
    ConversionFunction conversion = nullptr;
    const int32_t found =
        transfer.BeginTransfer("Base", GetType()->GetName(), &conversion, ConvertingReadTransfer::kMatchAnyType);
    // Returns without EndTransfer, because there is no opened node to close. The fields keep the
    // values they had.
    if (found == ConvertingReadTransfer::kNotFound)
        return;
    if (found < 0)
    {
        // The conversion function replaces the field list entirely. If there is none, nothing is
        // read, but the node is open and still has to be closed below.
        if (conversion != nullptr)
            conversion(this, transfer);
    }
    else
    {
        transfer.SetVersion(kClassVersion);
        TransferFields(transfer);
    }
    transfer.EndTransfer();
}

// The template's body is visible in this source file only, so other files can link just the five
// variants instantiated here. A new transfer type needs its own line.
template void PlayerSettings::TransferFields(BinaryStreamWriteTransfer&);
template void PlayerSettings::TransferFields(BinaryStreamReadTransfer&);
template void PlayerSettings::TransferFields(PPtrRemapTransfer&);
template void PlayerSettings::TransferFields(TypeTreeGenerateTransfer&);
template void PlayerSettings::TransferFields(ConvertingReadTransfer&);

// Dereferences without a test, so it may be called only once the settings manager exists. Code
// that can run earlier uses GetPlayerSettingsPtr and checks for null, as QueryActiveColorSpace
// does.
PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

// The cast is unchecked and relies on the kPlayerSettings slot holding nothing but a
// PlayerSettings. A null manager stays null through the cast.
PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerFromContext(ManagerContext::kPlayerSettings));
}

// Only stores the function; it does not apply the cursor. The function is first called by the next
// PostInitializeClass, or by the next AwakeFromLoad in mode 1 or 2, so it should be set before
// those run. Storing null turns the cursor step off again.
void SetDefaultCursorFunction(DefaultCursorFunction function)
{
    s_DefaultCursorFunction.store(function, std::memory_order_release);
}
