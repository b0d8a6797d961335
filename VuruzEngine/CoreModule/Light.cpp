/*
 * Exposes a light's colour, intensity and shadow strength by passing each read and write to the
 * engine's internal calls. The wrapper holds no copy of these settings, so a getter asks the
 * engine again on each call. The registration at the end publishes the same functions as managed
 * property accessors.
 */
#include "VuruzEngine/CoreModule/Light.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
// The bindings take a plain object pointer; the cast changes the type and leaves the address as it
// is.
ScriptingObject* Receiver(VuruzEngine_Light* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}
} // namespace

VuruzEngine_Color Light_get_color(VuruzEngine_Light* self)
{
    VuruzEngine_Color color = {};
    // Colours travel by address: the getter offers a zeroed local to be filled, and the setter
    // passes its own by-value parameter.
    Binding::Light_get_color_Injected::Call(Receiver(self), &color);
    return color;
}

void Light_set_color(VuruzEngine_Light* self, VuruzEngine_Color value)
{
    Binding::Light_set_color_Injected::Call(Receiver(self), &value);
}

float Light_get_intensity(VuruzEngine_Light* self)
{
    return Binding::Light_get_intensity::Call(Receiver(self));
}

void Light_set_intensity(VuruzEngine_Light* self, float value)
{
    Binding::Light_set_intensity::Call(Receiver(self), value);
}

float Light_get_shadowStrength(VuruzEngine_Light* self)
{
    return Binding::Light_get_shadowStrength::Call(Receiver(self));
}

void Light_set_shadowStrength(VuruzEngine_Light* self, float value)
{
    Binding::Light_set_shadowStrength::Call(Receiver(self), value);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Light, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Light", VO2ROD_DEF(VuruzEngine_Behaviour),
                   kTypeAttrPublic | kTypeAttrSealed)
    const uint32_t kProperty = kMethodAttrPublic | kMethodAttrSpecialName;
    // The get_ and set_ prefixes with the special-name flag follow the metadata convention for
    // property accessors.
    VO2ROD_METHOD("get_color", Light_get_color, "VuruzEngine.Color", "", kProperty);
    VO2ROD_METHOD("set_color", Light_set_color, "System.Void", "VuruzEngine.Color", kProperty);
    VO2ROD_METHOD("get_intensity", Light_get_intensity, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_intensity", Light_set_intensity, "System.Void", "System.Single", kProperty);
    VO2ROD_METHOD("get_shadowStrength", Light_get_shadowStrength, "System.Single", "", kProperty);
    VO2ROD_METHOD("set_shadowStrength", Light_set_shadowStrength, "System.Void", "System.Single", kProperty);
VO2ROD_CLASS_END()
