#pragma once
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/TextRenderingModule/Font.h"

struct VuruzEngine_UI_Text;

// VuruzEngine.UI.FontUpdateTracker: the texts drawn with each font, so that a rebuilt font texture
// reaches every one of them. The font event is subscribed exactly while some font is tracked.
// Main thread only.
struct VuruzEngine_UI_FontUpdateTracker
{
    ScriptingObject header;
};
struct VuruzEngine_UI_FontUpdateTracker_StaticFields
{
    // Font -> the set of its texts.
    ManagedDictionary<ScriptingObject*, ScriptingObject*>* s_TrackedTexts;
    VuruzEngine_FontAction* s_OnFontRebuilt;
    VuruzEngine_FontAction* s_RebuildForFont;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_FontUpdateTracker);

// A text without a live font is left alone; tracking twice keeps one entry.
void FontUpdateTracker_TrackText(VuruzEngine_UI_Text* t);
void FontUpdateTracker_UntrackText(VuruzEngine_UI_Text* t);
void FontUpdateTracker_RebuildForFont(VuruzEngine_Font* f);
