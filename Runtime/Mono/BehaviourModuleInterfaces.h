#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ListNode.h"

class MonoBehaviour;
class Object;
namespace Vuruz
{
class Component;
}

// What a behaviour uses of modules that sit above the scripting host: the camera's image filters and
// OnRenderObject list, and the audio module's script filter (the immediate-mode GUI is reached through
// the module registry's slot). Each module installs its interface at start-up; a null getter means the
// module is not in the build, and the behaviour then skips what it would have done with it.

// The image-filter kinds of a camera.
enum ImageFilterKind : int32_t
{
    kImageFilterOpaque = 0,
    kImageFilterDefault = 1,
    kImageFilterAfterScale = 2,
};
typedef void (*ImageFilterCallback)(MonoBehaviour& behaviour, Object* source, Object* destination);

class CameraModuleInterface
{
public:
    virtual void AddImageFilter(Vuruz::Component& camera, MonoBehaviour& behaviour, ImageFilterCallback callback,
                                int32_t kind, bool transformsToLDR) = 0;
    virtual void RemoveImageFilter(Vuruz::Component& camera, MonoBehaviour& behaviour,
                                   ImageFilterCallback callback) = 0;
    // The head of the render manager's OnRenderObject list.
    virtual ListNode<MonoBehaviour>& GetOnRenderObjectList() = 0;

protected:
    ~CameraModuleInterface() = default;
};
CameraModuleInterface* GetCameraModule();
void SetCameraModule(CameraModuleInterface* module);

class AudioModuleInterface
{
public:
    // A filter that calls the script's OnAudioFilterRead; its handle.
    virtual void* CreateCustomFilter(MonoBehaviour& behaviour) = 0;
    virtual void* GetFilterDSP(void* filter) = 0;
    virtual void DestroyCustomFilter(MonoBehaviour& behaviour, void* filter) = 0;
    virtual void SetBypass(void* dsp, bool bypass) = 0;

protected:
    ~AudioModuleInterface() = default;
};
AudioModuleInterface* GetAudioModule();
void SetAudioModule(AudioModuleInterface* module);
