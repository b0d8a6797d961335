#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct VuruzEngine_UI_Text;

// LevelInfoPanel: the card between choosing a level and playing it: the chapter's title card on the
// first entry into a chapter's first level, else the level's number card. The level's music starts
// under it; the card animation's end loads the level.
struct Game_LevelInfoPanel
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Animator* cardAnimator;
    VuruzEngine_UI_Text* chapterTitleLabel;
    VuruzEngine_UI_Text* chapterSubtitleLabel;
    VuruzEngine_UI_Text* levelLabel;
    int32_t levelId;
};
VO2ROD_DECLARE_CLASS(Game_LevelInfoPanel);
VO2ROD_MANAGED_TYPE(Game_LevelInfoPanel*, "LevelInfoPanel", Game_LevelInfoPanel);

extern const char* const kChapterCardTrigger;
extern const char* const kLevelCardTrigger;
extern const char* const kCardSound;
// The translation keys of the four chapter titles.
extern const char* const kChapterTitleKeys[4];
constexpr float kCardMusicDelay = 1.5f;

void LevelInfoPanel_Start(Game_LevelInfoPanel* self);
void LevelInfoPanel_LoadLevel(Game_LevelInfoPanel* self);
