/*
 * Runs the chapter menu: its entry sequence, its panels and the lock that keeps the menu buttons
 * off while a panel is open. Panels are opened and closed by name, and OpenPanel takes the lock at
 * once. ClosePanel does not release it; RefreshInputLock does, by checking which panels are still
 * open and scheduling EnableButtons. The busy flag records that lock, and flags on the bootstrap
 * object decide which parts of the entry sequence Start plays.
 */
#include "Game/ChapterMenu.h"
#include "Game/ChapterSelectPanel.h"
#include "Game/DeveloperTestPanel.h"
#include "Game/GameAnalytics.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/LanguageSettingsPanel.h"
#include "Game/MenuPanelCalls.h"
#include "Game/MenuPanelSwitch.h"
#include "Game/MenuPopupPanel.h"
#include "Game/ProgressStore.h"
#include "Game/SettingsPanel.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Object.h"

// Panel names are compared exactly with these. The language panel has no constant here because it
// answers to kLanguagePreferenceKey.
const char* const kPopupPanelName = "Popup";
const char* const kChapterPanelName = "Chapters";
const char* const kMenuMusic = "menu_music";
const char* const kFullIntroId = "intro";
const char* const kShortIntroId = "intro_short";
const char* const kMenuHighlightBool = "Highlight";
const char* const kIntroSeenBool = "IntroSeen";

namespace
{
// The comparison is ordinal, so upper and lower case differ and the language settings have no
// effect.
bool Named(ScriptingString* name, const char* panel)
{
    return String_CompareOrdinal(name, scripting_string_new(panel)) == 0;
}

// A missing array and empty slots are both skipped, so a scene may leave buttons unassigned.
void SetButtons(Game_ChapterMenu* self, bool enabled)
{
    if (self->buttons == nullptr)
        return;
    for (int32_t i = 0; i < scripting_array_length32(self->buttons); ++i)
    {
        auto* button = *static_cast<VuruzEngine_Behaviour**>(
            scripting_array_element_address(self->buttons, sizeof(VuruzEngine_Behaviour*), i));
        if (button != nullptr)
            Behaviour_set_enabled(button, enabled);
    }
}

// Steps down through the nested base structs to the object header at the root, which
// MenuPanel_RunAfter takes as the target.
ScriptingObject* Self(Game_ChapterMenu* self)
{
    return &self->base.base.base.base.header;
}

// EnableButtons is passed by name and must stay registered under that name below.
void StartReenable(Game_ChapterMenu* self, float delay)
{
    MenuPanel_RunAfter(&self->base, Self(self), "EnableButtons", delay);
}

void ChapterMenu_ReenableNow(Game_ChapterMenu* self)
{
    StartReenable(self, 0.0f);
}

void SetBool(VuruzEngine_Animator* animator, const char* name)
{
    if (animator != nullptr)
        Animator_SetBool(animator, scripting_string_new(name), true);
}

void PlayIntro(Game_ChapterMenu* self, const char* id)
{
    if (self->introAnimation != nullptr)
        TweenAnimation_DOPlayById(self->introAnimation, scripting_string_new(id));
}

bool get_Busy(Game_ChapterMenu* self)
{
    return self->busy;
}

// Changes only the flag, not the buttons. It still matters to RefreshInputLock, which schedules
// the buttons' return only if the flag is set when no panel is open.
void set_Busy(Game_ChapterMenu* self, bool value)
{
    self->busy = value;
}
} // namespace

void PlayMenuMusic()
{
    AudioController_PlayMusic(kMenuMusic, 1.0f, 0.0f, 0.0f);
}

void ChapterMenu_Start(Game_ChapterMenu* self)
{
    Game_GameBootstrap* bootstrap = GameBootstrap_Require();
    // After the last level the music waits for the ending pop-up to close.
    if (!bootstrap->endingPending)
        PlayMenuMusic();
    // The flag lives on the bootstrap object rather than on this menu, so a menu created later can
    // see that the full intro has already played and take the short one.
    if (bootstrap->menuIntroPlayed)
    {
        PlayIntro(self, kShortIntroId);
        SetBool(self->introAnimator, kIntroSeenBool);
    }
    else
    {
        // The buttons stay off for kFirstIntroLock, then ReenableNow passes on to EnableButtons.
        // The busy flag is not set for this lock, so a RefreshInputLock during the intro with no
        // panel open does not schedule an earlier release.
        SetButtons(self, false);
        PlayIntro(self, kFullIntroId);
        MenuPanel_RunAfter(&self->base, Self(self), "ReenableNow", kFirstIntroLock);
        bootstrap->menuIntroPlayed = true;
    }
    // Cleared once used, so the highlight plays for one menu start per request.
    if (bootstrap->menuHighlightPending)
    {
        SetBool(self->highlightAnimator, kMenuHighlightBool);
        bootstrap->menuHighlightPending = false;
    }
    if (bootstrap->endingPending && self->endingPopupPrefab != nullptr)
        EngineObject_Instantiate(&self->endingPopupPrefab->base);
}

void ChapterMenu_OpenPanel(Game_ChapterMenu* self, ScriptingString* name)
{
    // Each test needs both the right name and an assigned panel; a matching name with no panel
    // falls through without opening anything.
    if (Named(name, kPopupPanelName) && self->popupPanel != nullptr)
        MenuPopupPanel_Open(self->popupPanel);
    else if (Named(name, kLanguagePreferenceKey) && self->languagePanel != nullptr)
        LanguageSettingsPanel_Open(self->languagePanel);
    else if (Named(name, kChapterPanelName) && self->chapterPanel != nullptr)
        ChapterSelectPanel_Open(self->chapterPanel);
    // A name of no panel still locks the menu and is still counted.
    self->busy = true;
    // Kept for the managed side through its field registration; the methods here do not read it.
    self->lastPanel = name;
    GameAnalytics_SendMenuEvent(name);
    SetButtons(self, false);
    // A delayed step still running as a coroutine on this component must not switch the buttons
    // back on behind the panel just opened.
    MonoBehaviour_StopAllCoroutines(&self->base);
}

// Touches neither the buttons nor the busy flag, and an unknown name does nothing. The lock lasts
// until RefreshInputLock finds no panel open or EnableButtons is called.
void ChapterMenu_ClosePanel(Game_ChapterMenu* self, ScriptingString* name)
{
    if (Named(name, kPopupPanelName) && self->popupPanel != nullptr)
        MenuPopupPanel_Close(self->popupPanel);
    else if (Named(name, kLanguagePreferenceKey) && self->languagePanel != nullptr)
        LanguageSettingsPanel_Close(self->languagePanel);
    else if (Named(name, kChapterPanelName) && self->chapterPanel != nullptr)
        ChapterSelectPanel_Close(self->chapterPanel);
}

void ChapterMenu_RefreshInputLock(Game_ChapterMenu* self)
{
    // An unassigned panel counts as closed. The developer panel is included although OpenPanel has
    // no name for it, so it holds the lock too.
    const bool popupOpen = self->popupPanel != nullptr && self->popupPanel->isOpen;
    const bool chaptersOpen = self->chapterPanel != nullptr && self->chapterPanel->isOpen;
    const bool languagesOpen = self->languagePanel != nullptr && LanguageSettingsPanel_get_IsOpen(self->languagePanel);
    const bool developerOpen = self->developerPanel != nullptr && self->developerPanel->isOpen;
    if (!popupOpen && !chaptersOpen && !languagesOpen && !developerOpen)
    {
        // Must be tested before the flag is cleared. After a panel closes, the first refresh finds
        // busy set and schedules the buttons; a second one finds it clear and schedules nothing
        // more.
        if (self->busy)
            StartReenable(self, kPanelClosedUnlock);
        self->busy = false;
        return;
    }
    SetButtons(self, false);
    self->busy = true;
}

// Shows the unlock without going through OpenPanel, so it neither takes the lock nor sends a menu
// event.
void ChapterMenu_CloseSettingsAndShowUnlock(Game_ChapterMenu* self)
{
    if (self->settingsPanel != nullptr)
        SettingsPanel_Close(self->settingsPanel);
    if (self->switchPanel != nullptr)
        MenuPanelSwitch_Close(self->switchPanel);
    if (self->chapterPanel != nullptr)
        ChapterSelectPanel_ShowUnlock(self->chapterPanel);
}

void ChapterMenu_OnChaptersReady(Game_ChapterMenu* self)
{
    if (!GameFlags_get_ChapterUnlockPending())
        return;
    // Going through OpenPanel locks the menu and sends the menu event as for an ordinary opening.
    // The unlock is shown afterwards, on the panel already opened. The pending flag is only read
    // here, not cleared.
    ChapterMenu_OpenPanel(self, scripting_string_new(kChapterPanelName));
    if (self->chapterPanel != nullptr)
        ChapterSelectPanel_ShowUnlock(self->chapterPanel);
}

// Releases the lock without checking for open panels, so callers have to know that none should
// keep it.
void ChapterMenu_EnableButtons(Game_ChapterMenu* self)
{
    SetButtons(self, true);
    self->busy = false;
}

VO2ROD_CLASS_BEGIN(Game_ChapterMenu, VUZ_GAME_IMAGE, "", "ChapterMenu", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(popupPanel, "MenuPopupPanel", pub);
    VO2ROD_FIELD(languagePanel, "LanguageSettingsPanel", pub);
    VO2ROD_FIELD(chapterPanel, "ChapterSelectPanel", pub);
    VO2ROD_FIELD(developerPanel, "DeveloperTestPanel", pub);
    VO2ROD_FIELD(settingsPanel, "SettingsPanel", pub);
    VO2ROD_FIELD(switchPanel, "MenuPanelSwitch", pub);
    VO2ROD_FIELD(endingPopupPrefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(introAnimation, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(highlightAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(introAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(buttons, "VuruzEngine.Behaviour[]", pub);
    VO2ROD_FIELD(lastPanel, "System.String", kFieldAttrPrivate);
    VO2ROD_FIELD(busy, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    const uint32_t accessor = api | kMethodAttrSpecialName;
    VO2ROD_METHOD("Start", ChapterMenu_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OpenPanel", ChapterMenu_OpenPanel, "System.Void", "System.String", api);
    VO2ROD_METHOD("ClosePanel", ChapterMenu_ClosePanel, "System.Void", "System.String", api);
    VO2ROD_METHOD("RefreshInputLock", ChapterMenu_RefreshInputLock, "System.Void", "", api);
    VO2ROD_METHOD("CloseSettingsAndShowUnlock", ChapterMenu_CloseSettingsAndShowUnlock, "System.Void", "", api);
    VO2ROD_METHOD("OnChaptersReady", ChapterMenu_OnChaptersReady, "System.Void", "", api);
    // This name and ReenableNow are the strings passed to MenuPanel_RunAfter above; renaming
    // either here means changing it there as well.
    VO2ROD_METHOD("EnableButtons", ChapterMenu_EnableButtons, "System.Void", "", api);
    VO2ROD_METHOD("ReenableNow", ChapterMenu_ReenableNow, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_Busy", get_Busy, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_Busy", set_Busy, "System.Void", "System.Boolean", accessor);
VO2ROD_CLASS_END()
