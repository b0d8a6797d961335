/*
 * Holds the installed camera and audio module pointers; the setters replace them without
 * destroying the previous module, and null uninstalls one.
 */
#include "Runtime/Mono/BehaviourModuleInterfaces.h"

namespace
{
CameraModuleInterface* s_CameraModule = nullptr;
AudioModuleInterface* s_AudioModule = nullptr;
} // namespace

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
