/*
 * Answers the share and rate callbacks by forwarding to the plug-in hooks, with the object's own
 * name for the settings and a fixed text for sharing; nothing is stored between calls.
 */
#include "Game/ShareRateButtons.h"
#include "Game/GameImage.h"
#include "Platform/PluginHooks/PluginHooks.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Object.h"

const char* const kShareText = "Share this game";

void ShareRateButtons_ApplySettings(ShareRateButtons* self)
{
    ScriptingString* name = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(self));
    // A null name is passed on as an empty string, so the conversion never sees null.
    PluginHooks_ApplySettings(name != nullptr ? scripting_string_to_utf8(name) : std::string());
}

bool ShareRateButtons_IsAvailable(ShareRateButtons*)
{
    // The answer does not depend on the object or on any setup.
    return true;
}

void ShareRateButtons_SetShareText(ShareRateButtons*)
{
    // Despite the method's name no text is kept: it goes straight to the share hook.
    PluginHooks_Share(kShareText);
}

VO2ROD_CLASS_BEGIN(ShareRateButtons, VUZ_GAME_IMAGE, "", "ShareRateButtons", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("ApplySettings", ShareRateButtons_ApplySettings, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("IsAvailable", ShareRateButtons_IsAvailable, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("SetShareText", ShareRateButtons_SetShareText, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
