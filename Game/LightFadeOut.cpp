/*
 * Dims the light on its own object at a steady rate and, if asked to, destroys the light component
 * once it is dark. LightFadeOut_Start finds the light and records its intensity, which
 * LightFadeOut_Update needs for its step each frame.
 */
#include "Game/LightFadeOut.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/Log.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Light.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
// The engine's own object test also counts a destroyed light as missing, which a plain pointer
// check would not.
bool HasLight(Game_LightFadeOut* self)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->light));
}
} // namespace

void LightFadeOut_Start(Game_LightFadeOut* self)
{
    auto* component = reinterpret_cast<VuruzEngine_Component*>(self);
    auto* light = reinterpret_cast<VuruzEngine_Light*>(
        Component_GetComponent(component, scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Light))));
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(light)))
    {
        // The light field stays null here, so each later Update returns at once.
        LogInfoLine("LightFadeOut: no light on " +
                    scripting_string_to_utf8(EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(self))));
        return;
    }
    self->light = light;
    self->startIntensity = Light_get_intensity(light);
}

void LightFadeOut_Update(Game_LightFadeOut* self)
{
    if (!HasLight(self))
        return;
    // The step is a share of the starting intensity, not of the current one, which makes the fade
    // linear. With a start of 2, a fade time of 0.2 and a frame of 0.02, each frame takes off 0.2,
    // reaching dark in about ten frames.
    const float intensity =
        Light_get_intensity(self->light) - self->startIntensity * (Time_get_deltaTime() / self->fadeTime);
    Light_set_intensity(self->light, intensity);
    // Only the light component goes; from the next frame HasLight stops the work.
    if (self->removeWhenDark && Light_get_intensity(self->light) <= 0.0f)
        EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(self->light));
}

namespace
{
void LightFadeOut_ctor(Game_LightFadeOut* self)
{
    self->fadeTime = 0.2f;
    self->removeWhenDark = true;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_LightFadeOut, VUZ_GAME_IMAGE, "", "LightFadeOut", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(fadeTime, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(removeWhenDark, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(light, "VuruzEngine.Light", kFieldAttrPrivate);
    VO2ROD_FIELD(startIntensity, "System.Single", kFieldAttrPrivate);
    VO2ROD_METHOD("Start", LightFadeOut_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", LightFadeOut_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(".ctor", LightFadeOut_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
