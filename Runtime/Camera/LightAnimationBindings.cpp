/*
 * Lets animation curves read and write light settings by property path, with each value passed as
 * a float. Getters read the block the light currently holds; setters first make that block unique,
 * then write and pass the change on through the light's own methods, so clamping and cached state
 * stay with Light. Registration fills one table of getter and setter pairs, hands it to the
 * animation module and keeps it in s_Binding until it is unregistered.
 */
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Camera/CameraAnimationBindings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SharedLightState.h"

namespace
{
// Owned here. Non-null means registered, which is what both the register and unregister functions
// test.
GenericPropertyBinding* s_Binding = nullptr;

// An unchecked cast: it holds because the binding is registered for the Light type only.
Light& AsLight(Object& component)
{
    return static_cast<Light&>(component);
}

// Reading needs no copy, so the block may still be shared; the const return keeps getters from
// writing to it.
const SharedLightState& Data(Object& component)
{
    return AsLight(component).GetLightData();
}

// Every write goes to the light's own copy: rendering jobs may hold the shared one.
SharedLightState& UniqueData(Object& component)
{
    Light& light = AsLight(component);
    light.UnshareLightData();
    return light.GetLightData();
}

// Turns a curve value into a flag with a small dead zone: 0.0005 counts as off, while 1 and -1
// count as on.
bool IsSet(float value)
{
    return std::fabs(value) > 0.001f;
}

// Channel 0 to 3 counts on from r, which relies on the colour's four floats lying in the order r,
// g, b, a.
template <int Channel> float GetColor(Object& component)
{
    return (&Data(component).m_Color.r)[Channel];
}

template <int Channel> void SetColor(Object& component, float value)
{
    // Works on a copy of the whole colour, so the other three channels keep their values when
    // SetColor stores it back.
    ColorRGBAf color = UniqueData(component).m_Color;
    (&color.r)[Channel] = value;
    AsLight(component).SetColor(color);
}

// The cookie size and spot angle: the light checks the new value and derives its cached state again.
template <float SharedLightState::*Field> float GetShapeField(Object& component)
{
    return Data(component).*Field;
}

template <float SharedLightState::*Field> void SetShapeField(Object& component, float value)
{
    UniqueData(component).*Field = value;
    Light& light = AsLight(component);
    // Checked before the refresh, so that the cached state is derived from the corrected value and
    // not from the raw curve value.
    light.CheckConsistency();
    light.NotifyLightChanged();
    light.RefreshCachedState();
}

float GetDrawHalo(Object& component)
{
    return Data(component).m_DrawHalo ? 1.0f : 0.0f;
}

void SetDrawHalo(Object& component, float value)
{
    UniqueData(component).m_DrawHalo = IsSet(value);
    Light& light = AsLight(component);
    light.NotifyLightChanged();
    // The flag affects nothing but the halo, so this updates the halo directly without deriving
    // the rest again.
    light.SetupHalo();
}

float GetIntensity(Object& component)
{
    return Data(component).m_Intensity;
}

void SetIntensity(Object& component, float value)
{
    UniqueData(component);
    // The light's own setter turns a negative curve value into 0 and refreshes the cached state.
    AsLight(component).SetIntensity(value);
}

float GetRange(Object& component)
{
    const SharedLightState& data = Data(component);
    // Area lights reach as far as their derived range, not the stored one.
    return data.m_Type == 3 || data.m_Type == 4 ? data.m_AreaLightRange : data.m_Range;
}

void SetRange(Object& component, float value)
{
    UniqueData(component);
    AsLight(component).SetRange(value < 0.0f ? 0.0f : value);
}

// The member pointer as template argument yields one plain function per field, which Register can
// take as an ordinary function pointer.
template <float ShadowSettings::*Field> float GetShadow(Object& component)
{
    return Data(component).m_Shadows.*Field;
}

template <float ShadowSettings::*Field> void SetShadow(Object& component, float value)
{
    UniqueData(component).m_Shadows.*Field = value;
    AsLight(component).NotifyLightChanged();
}

// Registered with the bool type: it reads and writes whether a temperature is set, as 1 or 0.
float GetColorTemperature(Object& component)
{
    return Data(component).m_ColorTemperature != 0.0f ? 1.0f : 0.0f;
}

void SetColorTemperature(Object& component, float value)
{
    UniqueData(component).m_ColorTemperature = IsSet(value) ? 1.0f : 0.0f;
    AsLight(component).NotifyLightChanged();
}
} // namespace

// Does nothing without an animation module, or when a binding already exists, so a second call
// neither leaks nor registers twice.
void RegisterLightAnimationBindings()
{
    IAnimation* animation = GetIAnimation();
    if (animation == nullptr || s_Binding != nullptr)
        return;
    const Vuruz::Type* const floatType = &TypeRecords::PseudoType_float;
    const Vuruz::Type* const boolType = &TypeRecords::PseudoType_bool;
    s_Binding = VZ_NEW(GenericPropertyBinding, kMemAnimation)();
    GenericPropertyBinding& b = *s_Binding;
    // The paths use the names under which Light::TransferFields stores the fields, with a dot for
    // nesting: m_Shadows.m_Bias is m_Bias inside m_Shadows.
    b.Register("m_Color.r", floatType, &GetColor<0>, &SetColor<0>);
    b.Register("m_Color.g", floatType, &GetColor<1>, &SetColor<1>);
    b.Register("m_Color.b", floatType, &GetColor<2>, &SetColor<2>);
    b.Register("m_Color.a", floatType, &GetColor<3>, &SetColor<3>);
    b.Register("m_CookieSize", floatType, &GetShapeField<&SharedLightState::m_CookieSize>,
               &SetShapeField<&SharedLightState::m_CookieSize>);
    // Registered as bool, yet the pair still exchanges floats: the getter gives 1 or 0 and the
    // setter goes through IsSet.
    b.Register("m_DrawHalo", boolType, &GetDrawHalo, &SetDrawHalo);
    b.Register("m_Intensity", floatType, &GetIntensity, &SetIntensity);
    b.Register("m_Range", floatType, &GetRange, &SetRange);
    b.Register("m_Shadows.m_Strength", floatType, &GetShadow<&ShadowSettings::m_Strength>,
               &SetShadow<&ShadowSettings::m_Strength>);
    b.Register("m_Shadows.m_Bias", floatType, &GetShadow<&ShadowSettings::m_Bias>, &SetShadow<&ShadowSettings::m_Bias>);
    b.Register("m_Shadows.m_NormalBias", floatType, &GetShadow<&ShadowSettings::m_NormalBias>,
               &SetShadow<&ShadowSettings::m_NormalBias>);
    b.Register("m_Shadows.m_NearPlane", floatType, &GetShadow<&ShadowSettings::m_NearPlane>,
               &SetShadow<&ShadowSettings::m_NearPlane>);
    b.Register("m_SpotAngle", floatType, &GetShapeField<&SharedLightState::m_SpotAngle>,
               &SetShapeField<&SharedLightState::m_SpotAngle>);
    b.Register("m_ColorTemperature", boolType, &GetColorTemperature, &SetColorTemperature);
    // Handed over only after the table is filled, so the module does not see a partial binding.
    animation->RegisterIAnimationBinding(&TypeRecords::Light, kLightAnimationBindingKind, s_Binding);
}

void UnregisterLightAnimationBindings()
{
    if (s_Binding == nullptr)
        return;
    // The module's binding cache must not keep the address of the freed binding.
    if (IAnimation* animation = GetIAnimation())
        animation->UnregisterIAnimationBinding(s_Binding);
    // Freed even when the animation module is already gone, since the binding is owned here. The
    // null that follows allows registering again later.
    VZ_DELETE(s_Binding, kMemAnimation);
    s_Binding = nullptr;
}

// Null before registration and again after unregistration.
IAnimationBinding* GetLightAnimationBinding()
{
    return s_Binding;
}
