#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct DeveloperTestPanel;
struct Game_ChapterSelectPanel;
struct Game_MenuPanelSwitch;
struct Game_MenuPopupPanel;
struct LanguageSettingsPanel;
struct SettingsPanel;
struct Tweens_TweenAnimation;

// ChapterMenu: the game's hub. Plays the opening and the menu music, opens and closes its panels by
// name, and keeps its buttons disabled while a panel is open or the first opening runs.
struct Game_ChapterMenu
{
    VuruzEngine_MonoBehaviour base;
    Game_MenuPopupPanel* popupPanel;
    LanguageSettingsPanel* languagePanel;
    Game_ChapterSelectPanel* chapterPanel;
    DeveloperTestPanel* developerPanel;
    SettingsPanel* settingsPanel;
    Game_MenuPanelSwitch* switchPanel;
    VuruzEngine_GameObject* endingPopupPrefab;
    Tweens_TweenAnimation* introAnimation;
    VuruzEngine_Animator* highlightAnimator;
    VuruzEngine_Animator* introAnimator;
    ScriptingArray* buttons; // VuruzEngine.Behaviour[]
    ScriptingString* lastPanel;
    bool busy;
};
VO2ROD_DECLARE_CLASS(Game_ChapterMenu);
VO2ROD_MANAGED_TYPE(Game_ChapterMenu*, "ChapterMenu", Game_ChapterMenu);

extern const char* const kPopupPanelName;
extern const char* const kChapterPanelName;
extern const char* const kMenuMusic;
extern const char* const kFullIntroId;
extern const char* const kShortIntroId;
extern const char* const kMenuHighlightBool;
extern const char* const kIntroSeenBool;
// The first opening of a process keeps the buttons this long.
constexpr float kFirstIntroLock = 2.0f;
constexpr float kPanelClosedUnlock = 0.5f;

void ChapterMenu_Start(Game_ChapterMenu* self);
void ChapterMenu_OpenPanel(Game_ChapterMenu* self, ScriptingString* name);
void ChapterMenu_ClosePanel(Game_ChapterMenu* self, ScriptingString* name);
void ChapterMenu_RefreshInputLock(Game_ChapterMenu* self);
void ChapterMenu_CloseSettingsAndShowUnlock(Game_ChapterMenu* self);
void ChapterMenu_OnChaptersReady(Game_ChapterMenu* self);
void ChapterMenu_EnableButtons(Game_ChapterMenu* self);
// Plays the menu music from the start at full volume.
void PlayMenuMusic();
