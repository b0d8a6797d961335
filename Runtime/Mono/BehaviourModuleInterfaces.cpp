#include "Runtime/Mono/BehaviourModuleInterfaces.h"

namespace
{
IMGUIModuleInterface* s_IMGUIModule = nullptr;
CameraModuleInterface* s_CameraModule = nullptr;
AudioModuleInterface* s_AudioModule = nullptr;
} // namespace

IMGUIModuleInterface* GetIMGUIModule()
{
    return s_IMGUIModule;
}

void SetIMGUIModule(IMGUIModuleInterface* module)
{
    s_IMGUIModule = module;
}

CameraModuleInterface* GetCameraModule()
{
    return s_CameraModule;
}

void SetCameraModule(CameraModuleInterface* module)
{
    s_CameraModule = module;
}

AudioModuleInterface* GetAudioModule()
{
    return s_AudioModule;
}

void SetAudioModule(AudioModuleInterface* module)
{
    s_AudioModule = module;
}
