#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Game_ChapterPageScroller;
struct VuruzEngine_CanvasGroup;
struct VuruzEngine_UI_Text;

// LevelTile: the level panel under the page strip: the centred page's title and, once cleared, its
// description, fading with the page's centring; a tap starts the level's card.
struct Game_LevelTile
{
    VuruzEngine_MonoBehaviour base;
    Game_ChapterPageScroller* scroller;
    VuruzEngine_CanvasGroup* fade;
    VuruzEngine_UI_Text* titleLabel;
    VuruzEngine_UI_Text* descriptionLabel;
    VuruzEngine_Animator* animator;
    ScriptingString* sceneName;
    ScriptingString* lastSceneName;
    int32_t levelId;
    bool skipPageSound;
};
VO2ROD_DECLARE_CLASS(Game_LevelTile);
VO2ROD_MANAGED_TYPE(Game_LevelTile*, "LevelTile", Game_LevelTile);

extern const char* const kPageChangeSound;

void LevelTile_Fill(Game_LevelTile* self, int32_t levelId);
void LevelTile_Update(Game_LevelTile* self);
void LevelTile_OnTap(Game_LevelTile* self);
