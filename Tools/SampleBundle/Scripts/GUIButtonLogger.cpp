/*
 * Draws one button through the immediate-mode GUI and logs when it is clicked.
 */
#include "Tools/SampleBundle/Scripts/GUIButtonLogger.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/IMGUIModule/GUILayout.h"

void GUIButtonLogger_OnGUI(PlayerSample_GUIButtonLogger*)
{
    // The call both lays out the button and returns whether it was clicked, so it has to run on
    // every OnGUI pass, not just when a click is expected.
    if (GUILayout_Button(scripting_string_new("Tap"), nullptr))
        Debug_Log(reinterpret_cast<ScriptingObject*>(scripting_string_new("GUIButtonLogger: clicked")));
}

VO2ROD_CLASS_BEGIN(PlayerSample_GUIButtonLogger, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "GUIButtonLogger",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_METHOD("OnGUI", GUIButtonLogger_OnGUI, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
