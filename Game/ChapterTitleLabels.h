#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_UI_Text;

// ChapterTitleLabels: the level selection's heading, the current chapter's title and number, as the
// chapter's card row holds them ("title#subtitle").
struct Game_ChapterTitleLabels
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_UI_Text* titleLabel;
    VuruzEngine_UI_Text* subtitleLabel;
};
VO2ROD_DECLARE_CLASS(Game_ChapterTitleLabels);

void ChapterTitleLabels_Start(Game_ChapterTitleLabels* self);
