/*
 * Carries a light's shadow strength, colour and intensity between scripts and the engine. Each
 * entry point turns the managed object into a Light& through Self, then reads a field or makes one
 * change. Colour and intensity writes go to the light's own setters, while shadow strength is
 * clamped, unshared, stored and announced here, in that order.
 */
#include <cmath>
#include <cstring>
#include "Runtime/Camera/Light.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Utilities/Format.h"

// The native side of the managed Light: reads come from the shared light block, writes go to the
// light's own copy of it.
namespace Light_Bindings
{
void SetShadowStrength(Light& light, float strength)
{
    // NaN becomes 1 and, never equal to anything, is always reported.
    const float clamped = std::isnan(strength) ? 1.0f : std::fmin(std::fmax(strength, 0.0f), 1.0f);
    // A strength of 2.5 becomes 1 and -0.5 becomes 0, each with a warning; 0.4 passes silently.
    // The warning doesn't stop the write.
    if (clamped != strength)
        WarningStringObject(FormatString("Shadow strength %f was clamped to 0..1 range.", strength).c_str(),
                            light.GetInstanceID());
    // Must come before the write, which would otherwise change the block other lights may share.
    light.UnshareLightData();
    light.GetLightData().m_Shadows.m_Strength = clamped;
    light.NotifyLightChanged();
}
} // namespace Light_Bindings

namespace
{
Light& Self(ScriptingObjectPtr self)
{
    return GetRequiredEngineObject<Light>(self);
}
} // namespace

float InternalCalls::Light_get_shadowStrength(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_Shadows.m_Strength;
}

void InternalCalls::Light_set_shadowStrength(ScriptingObjectPtr self, float strength)
{
    Light_Bindings::SetShadowStrength(Self(self), strength);
}

void InternalCalls::Light_get_color_Injected(ScriptingObjectPtr self, void* color)
{
    const ColorRGBAf value = Self(self).GetLightData().m_Color;
    // Copies raw bytes, so the caller must provide room for a whole ColorRGBAf.
    std::memcpy(color, &value, sizeof(value));
}

void InternalCalls::Light_set_color_Injected(ScriptingObjectPtr self, void* color)
{
    Light& light = Self(self);
    ColorRGBAf value;
    std::memcpy(&value, color, sizeof(value));
    light.SetColor(value);
}

float InternalCalls::Light_get_intensity(ScriptingObjectPtr self)
{
    return Self(self).GetLightData().m_Intensity;
}

void InternalCalls::Light_set_intensity(ScriptingObjectPtr self, float intensity)
{
    Self(self).SetIntensity(intensity);
}
