#pragma once
#include <cstdint>
#include "Game/LocalizedFont.h"

// LocalizedText: shows one line of a translation row on its label, in the current language and its
// font, and again each time the player picks another language.
struct LocalizedText
{
    LocalizedFont base;
    ScriptingString* key;
    int32_t line; // from 0
};
VO2ROD_DECLARE_CLASS(LocalizedText);

// What the label shows when the row has no such line.
extern const char* const kLocalizedTextFallback;

void LocalizedText_OnEnable(LocalizedText* self);
void LocalizedText_OnDisable(LocalizedText* self);
void LocalizedText_Start(LocalizedText* self);
void LocalizedText_Refresh(LocalizedText* self);
void LocalizedText_Apply(LocalizedText* self);
