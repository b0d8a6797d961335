/*
 * Writes a version line into the text component on the same object when Awake runs. It looks the
 * component up, stops if there is none, and otherwise joins the prefix to the application's
 * version.
 */
#include "Game/VersionLabel.h"
#include <string>
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Component.h"

const char* const kVersionPrefix = "Version ";

void VersionLabel_Awake(VersionLabel* self)
{
    self->label = reinterpret_cast<VuruzEngine_UI_Text*>(Component_GetComponent(
        reinterpret_cast<VuruzEngine_Component*>(self), scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_UI_Text))));
    if (UIComponentLookup_IsNull(self->label))
        return;
    ScriptingString* version = Application_get_version();
    // A null version leaves the prefix alone; a version of "1.2" gives "Version 1.2".
    const std::string text = std::string(kVersionPrefix) + (version != nullptr ? scripting_string_to_utf8(version) : "");
    Text_set_text(self->label, scripting_string_new(text.c_str()));
}

VO2ROD_CLASS_BEGIN(VersionLabel, VUZ_GAME_IMAGE, "", "VersionLabel", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(label, "VuruzEngine.UI.Text", kFieldAttrPrivate);
    VO2ROD_METHOD("Awake", VersionLabel_Awake, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
