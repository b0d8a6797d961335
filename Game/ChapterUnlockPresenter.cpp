/*
 * Drives one chapter button: whether it is open, its tint, its lock and the unlock sequence. Start
 * works out the state, and Refresh shows it and reports to the chapter panel. Tweens write only
 * the tint field, and the frame update copies it to whichever graphic or renderer is assigned. An
 * unlock runs as a chain of delayed calls by name, from StartUnlock to PlayUnlock to FinishUnlock,
 * which hands control back to the panel.
 */
#include "Game/LevelScriptWiring.h"
#include "Game/ChapterUnlockPresenter.h"
#include <string>
#include "Game/ChapterSelectPanel.h"
#include "Game/ColorTweenButton.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/Log.h"
#include "Game/MenuPanelCalls.h"
#include "Game/MenuPanelSwitch.h"
#include "Game/OwnedColorTween.h"
#include "Game/SceneLoader.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "UI/Core/Graphic.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"

VO2ROD_MANAGED_TYPE(VuruzEngine_Animator*, "VuruzEngine.Animator", VuruzEngine_Animator);

const char* const kChapterOpenStateTrigger = "Opened";
const char* const kChapterUnlockTrigger = "Unlock";
const char* const kChapterOpenSound = "chapter_open";

namespace
{
constexpr VuruzEngine_Color kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFadeInDelay = 0.5f;
constexpr float kFadeInSeconds = 1.5f;

// Without this the tint would start as all zeros, which is transparent black, and the frame update
// would paint the button with it.
void ChapterUnlockPresenter_ctor(Game_ChapterUnlockPresenter* self)
{
    self->tint = kWhite;
}

// The tween knows its owner only as a base object. The cast back holds because TweenTint is given
// a presenter, whose base is its first member.
VuruzEngine_Color ReadTint(VuruzEngine_Object* owner)
{
    return reinterpret_cast<Game_ChapterUnlockPresenter*>(owner)->tint;
}

void WriteTint(VuruzEngine_Object* owner, VuruzEngine_Color value)
{
    reinterpret_cast<Game_ChapterUnlockPresenter*>(owner)->tint = value;
}

Tween* TweenTint(Game_ChapterUnlockPresenter* self, VuruzEngine_Color end, float seconds)
{
    return OwnedColorTween_Start(&self->base.base.base.base, &ReadTint, &WriteTint, end, seconds, &self->tintTween);
}

void ShowLock(Game_ChapterUnlockPresenter* self, bool shown)
{
    if (self->lockObject != nullptr)
        GameObject_SetActive(reinterpret_cast<VuruzEngine_GameObject*>(Component_get_gameObject(self->lockObject)),
                             shown);
}

void SetTrigger(VuruzEngine_Animator* animator, const char* trigger)
{
    if (animator != nullptr)
        Animator_SetTrigger(animator, scripting_string_new(trigger));
}

// Shared by tap, press and release, so a button that cannot be tapped gives no press feedback
// either.
bool TakesTaps(Game_ChapterUnlockPresenter* self)
{
    return self->tappable && !MenuPanelSwitch_IsOpen(self->switchPanel);
}

System_Action* PanelShownHandler(Game_ChapterUnlockPresenter* self)
{
    return ActionOf(&self->base.base.base.base.header, "FadeIn");
}
} // namespace

// Chapter 1 is open in every case. With a chapter count of 2, chapter 2 is open because 2 > 1, and
// chapter 3 is locked because 2 > 2 fails. A number outside 1 to 4 opens only through the
// unlock-all flag.
void ChapterUnlockPresenter_Start(Game_ChapterUnlockPresenter* self)
{
    self->unlocked = self->chapter == 1 || GameFlags_get_UnlockAllChapters() ||
                     (self->chapter >= 2 && self->chapter <= 4 && GameFlags_get_ChapterCount() > self->chapter - 1);
    ChapterUnlockPresenter_Refresh(self);
}

// Shows one of three states: locked, open with its unlock still to be played, or open. In the
// second, tappable is already true, so it is the controls disabled by the panel's ShowUnlock that
// hold taps back.
void ChapterUnlockPresenter_Refresh(Game_ChapterUnlockPresenter* self)
{
    self->tappable = self->unlocked;
    if (!self->unlocked)
        ShowLock(self, true);
    else if (GameFlags_get_ChapterUnlockPending() && self->chapter == GameFlags_get_ChapterCount())
    {
        // The chapter just opened: its lock stays until the unlock plays.
        ShowLock(self, true);
        LogInfoLine("ChapterUnlockPresenter: unlock pending for chapter " + std::to_string(self->chapter));
    }
    else
    {
        self->tint = kWhite;
        SetTrigger(self->buttonAnimator, kChapterOpenStateTrigger);
    }
    // Reported in all three states, locked ones too, because the panel waits for four reports
    // before it tells the menu.
    if (self->chapterPanel != nullptr)
        ChapterSelectPanel_ReportReady(self->chapterPanel);
}

void ChapterUnlockPresenter_Update(Game_ChapterUnlockPresenter* self)
{
    if (self->tintGraphic != nullptr)
        Graphic_set_color(self->tintGraphic, self->tint);
    if (self->tintRenderer != nullptr)
        SpriteRenderer_set_color(self->tintRenderer, self->tint);
}

void ChapterUnlockPresenter_OnEnable(Game_ChapterUnlockPresenter* self)
{
    if (self->chapterPanel != nullptr)
        ChapterSelectPanel_add_panelShown(self->chapterPanel, PanelShownHandler(self));
}

// Removal matches by target and method, so a fresh handler takes out the one enabling added.
void ChapterUnlockPresenter_OnDisable(Game_ChapterUnlockPresenter* self)
{
    if (self->chapterPanel != nullptr)
        ChapterSelectPanel_remove_panelShown(self->chapterPanel, PanelShownHandler(self));
}

// Clearing tappable first keeps a second tap during the delayed load from sending the event and
// starting the load again. The current chapter is stored before the load, since the level
// selection reads it when it starts.
void ChapterUnlockPresenter_OnTap(Game_ChapterUnlockPresenter* self)
{
    if (!TakesTaps(self))
        return;
    self->tappable = false;
    GameBootstrap_Require()->currentChapter = self->chapter;
    GameAnalytics_SendChapterEvent(scripting_string_new(std::to_string(self->chapter).c_str()));
    AudioController_Play(kChapterOpenSound);
    SetTransitionTrigger();
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kLevelSelectionScene));
}

void ChapterUnlockPresenter_Press(Game_ChapterUnlockPresenter* self)
{
    if (TakesTaps(self))
        TweenTint(self, kPressedGrey, kColorTweenSeconds);
}

// After a tap has cleared tappable, a release no longer fades the tint back to white.
void ChapterUnlockPresenter_Release(Game_ChapterUnlockPresenter* self)
{
    if (TakesTaps(self))
        TweenTint(self, kWhite, kColorTweenSeconds);
}

// Runs when the panel raises panelShown. It does not look at unlocked, so locked buttons fade in
// as well. The delay of 0.5 and the fade of 1.5 put the completion 2 seconds after the call.
void ChapterUnlockPresenter_FadeIn(Game_ChapterUnlockPresenter* self)
{
    // The callback keeps the instance id and not the pointer, because the button may be destroyed
    // before the tween completes. The lookup then gives null and nothing is played.
    const int32_t ownerId = EngineObject_GetInstanceID(&self->base.base.base.base);
    TweenTint(self, kWhite, kFadeInSeconds)
        ->SetDelay(kFadeInDelay)
        ->SetEase(kEaseInOutQuad)
        ->OnComplete(
            [ownerId]
            {
                if (VuruzEngine_Object* owner = EngineObject_FindObjectFromInstanceID(ownerId))
                    ChapterUnlockPresenter_PlayOpenState(reinterpret_cast<Game_ChapterUnlockPresenter*>(owner));
            });
}

void ChapterUnlockPresenter_StartUnlock(Game_ChapterUnlockPresenter* self)
{
    MenuPanel_RunAfter(&self->base, &self->base.base.base.base.header, "PlayUnlock", kUnlockDelay);
}

// The pending flag is cleared as the animation begins, so a later Refresh shows the chapter as
// plainly open. unlockWait has to cover the animation, because the controls come back when it runs
// out.
void ChapterUnlockPresenter_PlayUnlock(Game_ChapterUnlockPresenter* self)
{
    ShowLock(self, false);
    GameFlags_SetChapterUnlockPending(false);
    SetTrigger(self->buttonAnimator, kChapterUnlockTrigger);
    MenuPanel_RunAfter(&self->base, &self->base.base.base.base.header, "FinishUnlock", self->unlockWait);
}

// Undoes the disabling done by the panel's ShowUnlock, for all four buttons and the close control,
// not just for this one.
void ChapterUnlockPresenter_FinishUnlock(Game_ChapterUnlockPresenter* self)
{
    self->tappable = true;
    if (self->chapterPanel != nullptr)
        ChapterSelectPanel_EnableChapterButtons(self->chapterPanel);
}

// Triggers the animator on the lock object, whereas Refresh and PlayUnlock use buttonAnimator. A
// lock without an animator is passed over, since SetTrigger accepts null.
void ChapterUnlockPresenter_PlayOpenState(Game_ChapterUnlockPresenter* self)
{
    if (self->lockObject != nullptr)
        SetTrigger(Component_GetComponent<VuruzEngine_Animator>(self->lockObject), kChapterOpenStateTrigger);
}

// Changes only the flag. Lock, tint and tappable follow at the next Refresh, and running Start
// again would work the flag out afresh.
void ChapterUnlockPresenter_MarkUnlocked(Game_ChapterUnlockPresenter* self)
{
    self->unlocked = true;
}

// FadeIn, PlayUnlock and FinishUnlock are looked up by these names from delegates and delayed
// calls, so each string has to match its use above.
VO2ROD_CLASS_BEGIN(Game_ChapterUnlockPresenter, VUZ_GAME_IMAGE, "", "ChapterUnlockPresenter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(chapterPanel, "ChapterSelectPanel", pub);
    VO2ROD_FIELD(switchPanel, "MenuPanelSwitch", pub);
    VO2ROD_FIELD(chapter, "System.Int32", pub);
    VO2ROD_FIELD(tint, "VuruzEngine.Color", pub);
    VO2ROD_FIELD(tintGraphic, "VuruzEngine.UI.Graphic", pub);
    VO2ROD_FIELD(tintRenderer, "VuruzEngine.SpriteRenderer", pub);
    VO2ROD_FIELD(buttonAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(lockObject, "VuruzEngine.Component", pub);
    VO2ROD_FIELD(tapControl, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(unlockWait, "System.Single", pub);
    VO2ROD_FIELD(tappable, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(unlocked, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(tintTween, "System.UInt64", kFieldAttrPrivate | kFieldAttrNotSerialized);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", ChapterUnlockPresenter_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", ChapterUnlockPresenter_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", ChapterUnlockPresenter_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", ChapterUnlockPresenter_OnEnable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnDisable", ChapterUnlockPresenter_OnDisable, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Refresh", ChapterUnlockPresenter_Refresh, "System.Void", "", api);
    VO2ROD_METHOD("OnTap", ChapterUnlockPresenter_OnTap, "System.Void", "", api);
    VO2ROD_METHOD("Press", ChapterUnlockPresenter_Press, "System.Void", "", api);
    VO2ROD_METHOD("Release", ChapterUnlockPresenter_Release, "System.Void", "", api);
    VO2ROD_METHOD("FadeIn", ChapterUnlockPresenter_FadeIn, "System.Void", "", api);
    VO2ROD_METHOD("StartUnlock", ChapterUnlockPresenter_StartUnlock, "System.Void", "", api);
    VO2ROD_METHOD("PlayUnlock", ChapterUnlockPresenter_PlayUnlock, "System.Void", "", api);
    VO2ROD_METHOD("FinishUnlock", ChapterUnlockPresenter_FinishUnlock, "System.Void", "", api);
    VO2ROD_METHOD("PlayOpenState", ChapterUnlockPresenter_PlayOpenState, "System.Void", "", api);
    VO2ROD_METHOD("MarkUnlocked", ChapterUnlockPresenter_MarkUnlocked, "System.Void", "", api);
VO2ROD_CLASS_END()
