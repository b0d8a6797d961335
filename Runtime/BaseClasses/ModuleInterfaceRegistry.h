#pragma once

// Engine code outside an optional module reaches it only through its abstract interface, because
// the module may be absent from a build. Each module stores its implementation when it loads and
// null when it unloads; callers test the getter for null and take the module-absent path.
// Main thread only: modules load and unload there and frames ask there.

class IIMGUI;
class IPhysics;
namespace TextRendering
{
class ITextRendering;
}
class IUISystem;
class IAnimation;
class ICaptureScreenshot;
class IWind;
class IParticleSystem;
class IPhysics2D;
class IRaycast;
class IAnalytics;
class IAssetBundle;
class IAudio;
class IEnlighten;

// Interfaces of modules this build does not contain.
class IModuleInterfaceForPhysics;
class IModuleInterfaceForPhysicsStartup;
class IModuleInterfaceForPause;
class IRenderPipelineModule;
class IModuleInterfaceForTime;
class IModuleInterfaceForCameras;
class IVRDevice;
class IModuleInterfaceForNetworking;

IIMGUI* GetIIMGUI();
void SetIIMGUI(IIMGUI* module);

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* module);

TextRendering::ITextRendering* GetTextRenderingModule();
void SetTextRenderingModule(TextRendering::ITextRendering* module);

// Written by the canvas module; nothing in this build reads it back.
void SetIUISystem(IUISystem* module);

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* module);

ICaptureScreenshot* GetICaptureScreenshot();
void SetICaptureScreenshot(ICaptureScreenshot* module);

IWind* GetIWind();
void SetIWind(IWind* module);

IParticleSystem* GetIParticleSystem();
void SetIParticleSystem(IParticleSystem* module);

IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* module);

IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* module);

// Set by the analytics object's constructor and cleared by its destructor; nothing reads it back.
void SetIAnalytics(IAnalytics* module);

IAssetBundle* GetIAssetBundle();
void SetIAssetBundle(IAssetBundle* module);

IAudio* GetIAudio();
void SetIAudio(IAudio* module);

IEnlighten* GetIEnlighten();
void SetIEnlighten(IEnlighten* module);

// No module of this build fills these: they always answer null.
IModuleInterfaceForPhysics* GetModuleInterfaceForPhysics();
IModuleInterfaceForPhysicsStartup* GetModuleInterfaceForPhysicsStartup();
IModuleInterfaceForPause* GetModuleInterfaceForPause();
IRenderPipelineModule* GetRenderPipelineModule();
IModuleInterfaceForTime* GetModuleInterfaceForTime();
IModuleInterfaceForCameras* GetModuleInterfaceForCameras();
IVRDevice* GetIVRDevice();

// Cleared by the networking layer's shutdown; nothing reads it.
void SetModuleInterfaceForNetworking(IModuleInterfaceForNetworking* module);
