#pragma once
#include <cstdint>

// The animatable properties of Camera ("field of view", "m_FocalLength") and Light (colour, intensity,
// range, shadows and the rest), registered with the animation module under binding kinds 37 and 25.
// Without the animation module (GetIAnimation null) registration does nothing; registering twice
// keeps the first binding. Main thread.
constexpr int32_t kCameraAnimationBindingKind = 37;
constexpr int32_t kLightAnimationBindingKind = 25;

void RegisterCameraAnimationBindings();
void UnregisterCameraAnimationBindings();
void RegisterLightAnimationBindings();
void UnregisterLightAnimationBindings();

// Lets the camera and light classes register and unregister these bindings themselves; before they
// start.
void InstallCameraAnimationBindingHooks();

class IAnimationBinding;
// The registered bindings, or null.
IAnimationBinding* GetCameraAnimationBinding();
IAnimationBinding* GetLightAnimationBinding();
