/*
 * Writes one line of a translated entry into a label, in the font for the current language. Start
 * and the language-changed event both lead to LocalizedText_Apply, which sets the font through
 * LocalizedFont, looks up the key and picks the line, or shows a fallback mark when there is none.
 */
#include "Game/LocalizedText.h"
#include "Game/GameImage.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/Log.h"
#include "Game/TranslationTable.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

const char* const kLocalizedTextFallback = "-";

// The text's own subscription stands in for the font's: refreshing applies the font first.
void LocalizedText_OnEnable(LocalizedText* self)
{
    LanguageSettingsPanel_add_languageChanged(LocalizedFont_LanguageHandler(self, "Refresh"));
}

// Must name the same method as OnEnable, or the handler added there would stay on the event.
void LocalizedText_OnDisable(LocalizedText* self)
{
    LanguageSettingsPanel_remove_languageChanged(LocalizedFont_LanguageHandler(self, "Refresh"));
}

void LocalizedText_Start(LocalizedText* self)
{
    LocalizedText_Apply(self);
}

void LocalizedText_Refresh(LocalizedText* self)
{
    LocalizedText_Apply(self);
}

void LocalizedText_Apply(LocalizedText* self)
{
    // A missing label raises here, before the table is asked.
    LocalizedFont_ApplyFont(&self->base);
    VuruzEngine_UI_Text* label = LocalizedFont_RequireLabel(&self->base);
    ScriptingArray* lines = TranslationTable_GetText(TranslationTable_get_Instance(), self->key, false);
    const int32_t count = lines != nullptr ? scripting_array_length32(lines) : 0;
    ScriptingString* text = nullptr;
    if (count > 0 && self->line <= count - 1)
    {
        // A negative line fails as the array access it is.
        if (self->line < 0)
            RaiseCorlibException("System", "IndexOutOfRangeException", nullptr);
        text = *static_cast<ScriptingString**>(scripting_array_element_address(lines, sizeof(ScriptingString*), self->line));
    }
    // Reached for an unknown key, a line past the end, or an entry that is itself null.
    if (text == nullptr)
    {
        LogErrorLine("LocalizedText: the key has no such line");
        text = scripting_string_new(kLocalizedTextFallback);
    }
    Text_set_text(label, text);
}

// LocalizedFont is the parent, so the label field comes from there and is not listed again.
VO2ROD_CLASS_BEGIN(LocalizedText, VUZ_GAME_IMAGE, "", "LocalizedText", VO2ROD_DEF(LocalizedFont), kTypeAttrPublic)
    VO2ROD_FIELD(key, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(line, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("OnEnable", LocalizedText_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", LocalizedText_OnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Start", LocalizedText_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Refresh", LocalizedText_Refresh, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Apply", LocalizedText_Apply, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
