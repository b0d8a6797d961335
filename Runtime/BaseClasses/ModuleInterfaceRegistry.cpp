#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"

namespace
{
// Constant-initialised: a module may load before any static initialiser of this unit runs.
IIMGUI* s_IMGUI = nullptr;
IPhysics* s_Physics = nullptr;
TextRendering::ITextRendering* s_TextRendering = nullptr;
IUISystem* s_UISystem = nullptr;
IAnimation* s_Animation = nullptr;
ICaptureScreenshot* s_CaptureScreenshot = nullptr;
IWind* s_Wind = nullptr;
IParticleSystem* s_ParticleSystem = nullptr;
IPhysics2D* s_Physics2D = nullptr;
IRaycast* s_Raycast = nullptr;
IAnalytics* s_Analytics = nullptr;
IAssetBundle* s_AssetBundle = nullptr;
IAudio* s_Audio = nullptr;
IEnlighten* s_Enlighten = nullptr;
IModuleInterfaceForNetworking* s_Networking = nullptr;
} // namespace

IIMGUI* GetIIMGUI()
{
    return s_IMGUI;
}
void SetIIMGUI(IIMGUI* module)
{
    s_IMGUI = module;
}

IPhysics* GetIPhysics()
{
    return s_Physics;
}
void SetIPhysics(IPhysics* module)
{
    s_Physics = module;
}

TextRendering::ITextRendering* GetTextRenderingModule()
{
    return s_TextRendering;
}
void SetTextRenderingModule(TextRendering::ITextRendering* module)
{
    s_TextRendering = module;
}

void SetIUISystem(IUISystem* module)
{
    s_UISystem = module;
}

IAnimation* GetIAnimation()
{
    return s_Animation;
}
void SetIAnimation(IAnimation* module)
{
    s_Animation = module;
}

ICaptureScreenshot* GetICaptureScreenshot()
{
    return s_CaptureScreenshot;
}
void SetICaptureScreenshot(ICaptureScreenshot* module)
{
    s_CaptureScreenshot = module;
}

IWind* GetIWind()
{
    return s_Wind;
}
void SetIWind(IWind* module)
{
    s_Wind = module;
}

IParticleSystem* GetIParticleSystem()
{
    return s_ParticleSystem;
}
void SetIParticleSystem(IParticleSystem* module)
{
    s_ParticleSystem = module;
}

IPhysics2D* GetIPhysics2D()
{
    return s_Physics2D;
}
void SetIPhysics2D(IPhysics2D* module)
{
    s_Physics2D = module;
}

IRaycast* GetIRaycast()
{
    return s_Raycast;
}
void SetIRaycast(IRaycast* module)
{
    s_Raycast = module;
}

void SetIAnalytics(IAnalytics* module)
{
    s_Analytics = module;
}

IAssetBundle* GetIAssetBundle()
{
    return s_AssetBundle;
}
void SetIAssetBundle(IAssetBundle* module)
{
    s_AssetBundle = module;
}

IAudio* GetIAudio()
{
    return s_Audio;
}
void SetIAudio(IAudio* module)
{
    s_Audio = module;
}

IEnlighten* GetIEnlighten()
{
    return s_Enlighten;
}
void SetIEnlighten(IEnlighten* module)
{
    s_Enlighten = module;
}

IModuleInterfaceForPhysics* GetModuleInterfaceForPhysics()
{
    return nullptr;
}
IModuleInterfaceForPhysicsStartup* GetModuleInterfaceForPhysicsStartup()
{
    return nullptr;
}
IModuleInterfaceForPause* GetModuleInterfaceForPause()
{
    return nullptr;
}
IRenderPipelineModule* GetRenderPipelineModule()
{
    return nullptr;
}
IModuleInterfaceForTime* GetModuleInterfaceForTime()
{
    return nullptr;
}
IModuleInterfaceForCameras* GetModuleInterfaceForCameras()
{
    return nullptr;
}
IVRDevice* GetIVRDevice()
{
    return nullptr;
}

void SetModuleInterfaceForNetworking(IModuleInterfaceForNetworking* module)
{
    s_Networking = module;
}
