/*
 * Exposes two camera properties to the animation module through one binding object made of getter
 * and setter function pointers. Registration creates the object, fills it and only then hands it
 * to the module; unregistration withdraws it before freeing it. The installer merely stores these
 * functions, with the light ones, in a hook table for others to call.
 */
#include "Runtime/Camera/CameraAnimationBindings.h"
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/Camera.h"

namespace
{
constexpr float kRadToDeg = 57.29578f;

// Owned here; non-null means registered, which is what makes a second registration return early.
GenericPropertyBinding* s_Binding = nullptr;

// The cast is unchecked: it relies on the binding being registered for the Camera type record
// only.
Camera& AsCamera(Object& component)
{
    return static_cast<Camera&>(component);
}

// A physical camera derives its field of view from the sensor and the lens, so animating it there
// reads the derived value and writes nothing.
bool IsPhysical(const Camera& camera)
{
    return camera.GetProjectionMatrixMode() == Camera::kProjectionMatrixModePhysical;
}

// Returns degrees, using the sensor's height: a height of 24 and a focal length of 50 give 2 *
// atan(0.24), about 27 degrees.
float GetFieldOfView(Object& component)
{
    const Camera& camera = AsCamera(component);
    if (IsPhysical(camera))
        return 2.0f * std::atan(camera.GetSensorSize().y * 0.5f / camera.GetFocalLength()) * kRadToDeg;
    return camera.GetFov();
}

void SetFieldOfView(Object& component, float value)
{
    Camera& camera = AsCamera(component);
    if (!IsPhysical(camera))
        camera.SetFov(value);
}

float GetFocalLength(Object& component)
{
    return AsCamera(component).GetFocalLength();
}

void SetFocalLength(Object& component, float value)
{
    AsCamera(component).SetFocalLength(value);
}
} // namespace

void RegisterCameraAnimationBindings()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_Binding != nullptr)
        return;
    s_Binding = VZ_NEW(GenericPropertyBinding, kMemAnimation)();
    s_Binding->Register("field of view", &TypeRecords::PseudoType_float, &GetFieldOfView, &SetFieldOfView);
    s_Binding->Register("m_FocalLength", &TypeRecords::PseudoType_float, &GetFocalLength, &SetFocalLength);
    animation->RegisterIAnimationBinding(&TypeRecords::Camera, kCameraAnimationBindingKind, s_Binding);
}

void UnregisterCameraAnimationBindings()
{
    if (s_Binding == nullptr)
        return;
    // The module's binding cache must not keep the address of the freed binding.
    if (IAnimation* animation = GetIAnimation())
        animation->UnregisterIAnimationBinding(s_Binding);
    VZ_DELETE(s_Binding, kMemAnimation);
    // Clearing the pointer lets a later registration build a new binding.
    s_Binding = nullptr;
}

void InstallCameraAnimationBindingHooks()
{
    CameraAnimationBindingHooks hooks;
    hooks.registerCamera = &RegisterCameraAnimationBindings;
    hooks.unregisterCamera = &UnregisterCameraAnimationBindings;
    hooks.registerLight = &RegisterLightAnimationBindings;
    hooks.unregisterLight = &UnregisterLightAnimationBindings;
    SetCameraAnimationBindingHooks(hooks);
}

IAnimationBinding* GetCameraAnimationBinding()
{
    // The pointer is valid only until the binding is unregistered.
    return s_Binding;
}
