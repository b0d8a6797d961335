/*
 * Keeps a label's font in step with the chosen language. While enabled, the component has a
 * handler on the settings panel's language-changed event, which calls LocalizedFont_ApplyFont;
 * LocalizedFont_Start applies the font once for the language already in use. The handler helper
 * and the label check also serve LocalizedText, which builds on this class.
 */
#include "Game/LevelScriptWiring.h"
#include "Game/LocalizedFont.h"
#include "Game/GameImage.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/MenuPanelCalls.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/UIComponentLookup.h"
#include "VuruzEngine/CoreModule/Resources.h"
#include "VuruzEngine/TextRenderingModule/Font.h"

const char* const kJapaneseFontResourcePath = "Fonts/LocalizedJapanese";
const char* const kDefaultFontResourcePath = "Fonts/LocalizedDefault";

namespace
{
// The translation table's language number for Japanese: 5 picks the Japanese font, any other
// number the default one.
constexpr int32_t kJapaneseColumn = 5;
} // namespace

System_Action* LocalizedFont_LanguageHandler(void* behaviour, const char* method)
{
    return ActionOf(static_cast<ScriptingObject*>(behaviour), method);
}

// Needs the matching removal in OnDisable, since the event belongs to the settings panel and would
// otherwise go on calling this object.
void LocalizedFont_OnEnable(LocalizedFont* self)
{
    LanguageSettingsPanel_add_languageChanged(LocalizedFont_LanguageHandler(self, "ApplyFont"));
}

// Removal matches by target and method, so a fresh handler takes out the one enabling added.
void LocalizedFont_OnDisable(LocalizedFont* self)
{
    LanguageSettingsPanel_remove_languageChanged(LocalizedFont_LanguageHandler(self, "ApplyFont"));
}

void LocalizedFont_Start(LocalizedFont* self)
{
    LocalizedFont_ApplyFont(self);
}

// The engine-side null test is used instead of a pointer check, so a label that has been destroyed
// raises too.
VuruzEngine_UI_Text* LocalizedFont_RequireLabel(LocalizedFont* self)
{
    if (UIComponentLookup_IsNull(self->label))
        RaiseCorlibException("System", "NullReferenceException", "LocalizedFont has no label");
    return self->label;
}

void LocalizedFont_ApplyFont(LocalizedFont* self)
{
    // The label is checked before anything is loaded, so a missing one raises whatever the
    // language.
    VuruzEngine_UI_Text* label = LocalizedFont_RequireLabel(self);
    const bool japanese = TranslationTable_GetLanguage(TranslationTable_get_Instance()) == kJapaneseColumn;
    VuruzEngine_Object* font =
        Resources_Load(scripting_string_new(japanese ? kJapaneseFontResourcePath : kDefaultFontResourcePath),
                       scripting_class_get_type_object(VO2ROD_CLASS(VuruzEngine_Font)));
    if (font != nullptr)
        Text_set_font(label, reinterpret_cast<VuruzEngine_Font*>(font));
}

VO2ROD_CLASS_BEGIN(LocalizedFont, VUZ_GAME_IMAGE, "", "LocalizedFont", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(label, "VuruzEngine.UI.Text", kFieldAttrPublic);
    VO2ROD_METHOD("OnEnable", LocalizedFont_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", LocalizedFont_OnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", LocalizedFont_Start, "System.Void", "", kMethodAttrPrivate);
    // The language handler finds this method by its name, so the string here and those in OnEnable
    // and OnDisable must stay the same.
    VO2ROD_METHOD("ApplyFont", LocalizedFont_ApplyFont, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
