/*
 * Lays out the script object behind one chapter button and declares the functions that run it.
 * They take the object as self and return nothing, so whatever one leaves for another has to live
 * in state such as the fields here. The panel, the panel switch and the graphic are held by
 * pointer alone, which is why forward declarations are enough for them.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct Game_ChapterSelectPanel;
struct Game_MenuPanelSwitch;
struct VuruzEngine_UI_Graphic;

// ChapterUnlockPresenter: one chapter button of the chapter panel: open or locked by the unlocked
// chapter count, tinted on press, and playing the unlock when its chapter has just been opened.
struct Game_ChapterUnlockPresenter
{
    // Has to stay the first member, so that a pointer to this struct is also a pointer to its
    // base.
    VuruzEngine_MonoBehaviour base;
    Game_ChapterSelectPanel* chapterPanel;
    Game_MenuPanelSwitch* switchPanel;
    int32_t chapter; // 1 to 4
    VuruzEngine_Color tint;
    VuruzEngine_UI_Graphic* tintGraphic;
    VuruzEngine_SpriteRenderer* tintRenderer;
    VuruzEngine_Animator* buttonAnimator;
    VuruzEngine_Component* lockObject;
    VuruzEngine_Behaviour* tapControl;
    float unlockWait;
    bool tappable;
    bool unlocked;
    // A number and not a pointer, so it can outlast the tween it names without dangling.
    uint64_t tintTween; // serial of the running tint tween
};
VO2ROD_DECLARE_CLASS(Game_ChapterUnlockPresenter);
VO2ROD_MANAGED_TYPE(Game_ChapterUnlockPresenter*, "ChapterUnlockPresenter", Game_ChapterUnlockPresenter);

// A const at namespace scope is private to its source file unless marked extern; these names need
// exactly one definition in a source file.
extern const char* const kChapterOpenStateTrigger;
extern const char* const kChapterUnlockTrigger;
extern const char* const kChapterOpenSound;
constexpr float kUnlockDelay = 1.0f;

void ChapterUnlockPresenter_Start(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_Refresh(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_Update(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_OnEnable(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_OnDisable(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_OnTap(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_Press(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_Release(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_FadeIn(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_StartUnlock(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_PlayUnlock(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_FinishUnlock(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_PlayOpenState(Game_ChapterUnlockPresenter* self);
void ChapterUnlockPresenter_MarkUnlocked(Game_ChapterUnlockPresenter* self);
