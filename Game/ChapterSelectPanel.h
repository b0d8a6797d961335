#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

struct Game_ChapterMenu;
struct Game_ChapterUnlockPresenter;
struct Game_MenuPanelSwitch;

// ChapterSelectPanel: the chapter panel with its four chapter buttons. It counts the buttons as they
// refresh and tells the menu when all four are ready, which is when a pending unlock can be shown.
// A first run never opens it: the player is sent to the prologue instead.
struct Game_ChapterSelectPanel
{
    VuruzEngine_MonoBehaviour base;
    System_Action* panelShown;
    Game_ChapterMenu* menu;
    Game_MenuPanelSwitch* switchPanel;
    VuruzEngine_Animator* panelAnimator;
    Game_ChapterUnlockPresenter* chapter1;
    Game_ChapterUnlockPresenter* chapter2;
    Game_ChapterUnlockPresenter* chapter3;
    Game_ChapterUnlockPresenter* chapter4;
    VuruzEngine_Behaviour* closeControl;
    bool isOpen;
    int32_t readyCount;
};
struct Game_ChapterSelectPanel_StaticFields
{
    Game_ChapterSelectPanel* s_Instance;
};
VO2ROD_DECLARE_CLASS(Game_ChapterSelectPanel);
VO2ROD_MANAGED_TYPE(Game_ChapterSelectPanel*, "ChapterSelectPanel", Game_ChapterSelectPanel);

extern const char* const kPrologueScene;
constexpr float kPrologueDelay = 1.0f;
constexpr float kPanelShownDelay = 0.3f;

Game_ChapterSelectPanel* ChapterSelectPanel_get_Instance();
void ChapterSelectPanel_Awake(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_Open(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_Close(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_ShowUnlock(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_ReportReady(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_DisableChapterButtons(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_EnableChapterButtons(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_RaisePanelShown(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_EnableCloseControl(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_LoadPrologue(Game_ChapterSelectPanel* self);
void ChapterSelectPanel_add_panelShown(Game_ChapterSelectPanel* self, System_Action* value);
void ChapterSelectPanel_remove_panelShown(Game_ChapterSelectPanel* self, System_Action* value);
