#include "Modules/AssetBundle/AssetBundleInterfaceImpl.h"
#include "Modules/Audio/Public/AudioModule.h"
#include "Modules/IMGUI/IMGUIModuleLoad.h"
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Modules/Physics/PhysicsModule.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/ScreenCapture/ScreenCapture.h"
#include "Modules/TLS/TlsModule.h"
#include "Modules/UNET/UNETManager.h"
#include "Modules/TextRendering/Public/TextRenderingModule.h"
#include "Modules/VuruzAnalytics/CoreStats/VuruzAnalyticsModule.h"
#include "Modules/VuruzAnalytics/CrashReporting/CrashReporter.h"
#include "Modules/VuruzAnalytics/PerformanceReporting/PerformanceReportingModule.h"
#include "Modules/VuruzConnect/VuruzConnectSettings.h"
#include "Modules/VuruzWebRequest/Public/VuruzWebRequestManager.h"
#include "Modules/XR/XRModule.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Camera/CameraAnimationBindings.h"
#include "Runtime/Environment/TerrainRegistrations.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeSetup.h"
#include "Runtime/Graphics/SpriteMask.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/UI/UIModule.h"

// Apart from the other subsystems: the audio kit's names clash with the graphics formats'.
void InstallPlayerModules()
{
    InstallAnimationModuleCallbacks();
    // Before the classes start: the camera and light classes register their bindings then.
    InstallCameraAnimationBindingHooks();
    InstallAssetBundleModuleCallbacks();
    InstallAudioModuleCallbacks();
    InstallPhysicsModuleCallbacks();
    InstallPhysics2DModuleCallbacks();
    InstallTextRenderingModuleCallbacks();
    InstallUIModuleCallbacks();
    InstallScreenCaptureModuleCallbacks();
    InstallJSONSerializeModuleCallbacks();
    InstallIMGUIModuleCallbacks();
    InstallTlsModuleCallbacks();
    InstallParticleSystemModuleCallbacks();
    InstallVuruzWebRequestModuleCallbacks();
    InstallVuruzAnalyticsModuleCallbacks();
    // Loads after the analytics module, whose client it reports through.
    InstallPerformanceReportingModuleCallbacks();
    // Read from "globalgamemanagers" into its slot; the services ask it when they start.
    LinkVuruzConnectSettingsClass();
    // Made by static registration; configured from the connect settings once graphics are up.
    RegisterCrashReportingModule();
    // Nothing else names the mask: scenes reach it only through their stored data.
    LinkSpriteMaskClass();
    // Made by static registration and run every frame with no provider.
    LinkXRModule();
    // Never started; only its tear-down is registered.
    LinkUNETModule();
    // Tree wind and the terrain names: made by static registration, stepped in "PreUpdate/WindUpdate".
    TerrainRegistrations::Link();
    // Realtime GI: made by static registration, stepped in "PostLateUpdate/EnlightenRuntimeUpdate".
    LinkEnlightenRuntime();
}
