#pragma once
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// LocalizedFont: gives its label the font that the current language's script needs, again each time
// the player picks another language.
struct LocalizedFont
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_Text* label;
};
VO2ROD_DECLARE_CLASS(LocalizedFont);

// The font resources by language: one for Japanese, one for every other column.
extern const char* const kJapaneseFontResourcePath;
extern const char* const kDefaultFontResourcePath;

void LocalizedFont_OnEnable(LocalizedFont* self);
void LocalizedFont_OnDisable(LocalizedFont* self);
void LocalizedFont_Start(LocalizedFont* self);
// A bundle without the language's font resource keeps the font the label has.
void LocalizedFont_ApplyFont(LocalizedFont* self);
// The label, raising the null reference a call on a missing one would.
VuruzEngine_UI_Text* LocalizedFont_RequireLabel(LocalizedFont* self);
// A new handler of the language-changed event calling the method of the behaviour.
System_Action* LocalizedFont_LanguageHandler(void* behaviour, const char* method);
