/*
 * Coordinates the four chapter buttons and the animation of the panel around them. Each button
 * reports after its refresh, and the fourth report is passed on to the menu. Opening starts the
 * animation and later raises an event, to which the buttons subscribe their fade-in. Showing an
 * unlock disables the controls and hands over to the newest chapter's button, which enables them
 * again when it has finished. Delayed steps are looked up by method name, so those names have to
 * match the registrations at the end.
 */
#include "Game/ChapterSelectPanel.h"
#include "Game/ChapterMenu.h"
#include "Game/ChapterUnlockPresenter.h"
#include "Game/DelayedAction.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/MenuPanelCalls.h"
#include "Game/MenuPanelSwitch.h"
#include "Game/MenuPopupPanel.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/SubscriberInvocation.h"

const char* const kPrologueScene = "Prologue";

namespace
{
constexpr int32_t kChapterButtons = 4;

// Chapters count from 1, so chapter 3 reads index 2. Numbers such as 0 or 5 give null, which
// matters in ShowUnlock, where the number comes from the stored game flags. An unassigned button
// gives null as well, so callers test the result.
Game_ChapterUnlockPresenter* Button(Game_ChapterSelectPanel* self, int32_t chapter)
{
    Game_ChapterUnlockPresenter* buttons[kChapterButtons] = {self->chapter1, self->chapter2, self->chapter3,
                                                             self->chapter4};
    return chapter >= 1 && chapter <= kChapterButtons ? buttons[chapter - 1] : nullptr;
}

void SetEnabled(VuruzEngine_Behaviour* behaviour, bool value)
{
    if (behaviour != nullptr)
        Behaviour_set_enabled(behaviour, value);
}

// Switches each button's tapControl and not the presenter itself. A disabled presenter would stop
// copying its tint and would drop its subscription to panelShown.
void SetChapterButtons(Game_ChapterSelectPanel* self, bool value)
{
    SetEnabled(self->closeControl, value);
    for (int32_t chapter = 1; chapter <= kChapterButtons; ++chapter)
        if (Game_ChapterUnlockPresenter* button = Button(self, chapter))
            SetEnabled(button->tapControl, value);
}

System_MulticastDelegate* AsDelegate(System_Action* action)
{
    return reinterpret_cast<System_MulticastDelegate*>(action);
}
} // namespace

Game_ChapterSelectPanel* ChapterSelectPanel_get_Instance()
{
    return VO2ROD_STATICS(Game_ChapterSelectPanel)->s_Instance;
}

// The instance is null until a panel wakes, and after that it is the panel that woke last.
void ChapterSelectPanel_Awake(Game_ChapterSelectPanel* self)
{
    VO2ROD_STATICS(Game_ChapterSelectPanel)->s_Instance = self;
}

// Takes one of two routes. On a first run with locks in force it only starts the transition and
// schedules the prologue: isOpen stays false and panelShown is not raised. Otherwise isOpen is set
// at once, while the event follows 0.3 seconds later.
void ChapterSelectPanel_Open(Game_ChapterSelectPanel* self)
{
    if (!GameFlags_get_NoAnalyticsNoLocks() && GameFlags_get_FirstRun())
    {
        SetTransitionTrigger();
        // On the bootstrap: the load outlives this scene's fade-out.
        GameBootstrap_StartDelayedAction(GameBootstrap_Require(),
                                         DelayedAction_New(&self->base.base.base.base.header, "LoadPrologue"),
                                         kPrologueDelay);
        return;
    }
    SetPanelOpenBool(self->panelAnimator, true);
    self->isOpen = true;
    MenuPanel_RunAfter(&self->base, &self->base.base.base.base.header, "RaisePanelShown", kPanelShownDelay);
}

// Does nothing while the switch panel is open. The close control is disabled here and Open does
// not enable it again; that takes EnableCloseControl or EnableChapterButtons.
void ChapterSelectPanel_Close(Game_ChapterSelectPanel* self)
{
    if (MenuPanelSwitch_IsOpen(self->switchPanel))
        return;
    self->isOpen = false;
    SetEnabled(self->closeControl, false);
    SetPanelOpenBool(self->panelAnimator, false);
}

// The controls go off before the unlock starts, so that no tap lands during it. The chapter count
// doubles as the number of the newest chapter: a count of 3 starts the unlock on chapter3.
void ChapterSelectPanel_ShowUnlock(Game_ChapterSelectPanel* self)
{
    ChapterSelectPanel_DisableChapterButtons(self);
    if (Game_ChapterUnlockPresenter* button = Button(self, GameFlags_get_ChapterCount()))
        ChapterUnlockPresenter_StartUnlock(button);
}

// Compares for equality, so the menu is told once, on the fourth report; later refreshes raise the
// count to 5 and beyond without effect. The count shows how many reports came in, not which
// buttons sent them.
void ChapterSelectPanel_ReportReady(Game_ChapterSelectPanel* self)
{
    if (++self->readyCount == kChapterButtons && self->menu != nullptr)
        ChapterMenu_OnChaptersReady(self->menu);
}

void ChapterSelectPanel_DisableChapterButtons(Game_ChapterSelectPanel* self)
{
    SetChapterButtons(self, false);
}

void ChapterSelectPanel_EnableChapterButtons(Game_ChapterSelectPanel* self)
{
    SetChapterButtons(self, true);
}

// Called by name through the delay set in Open. Each subscribed button answers with its FadeIn.
void ChapterSelectPanel_RaisePanelShown(Game_ChapterSelectPanel* self)
{
    InvokeSubscribersOrRaise(AsDelegate(self->panelShown), nullptr);
}

void ChapterSelectPanel_EnableCloseControl(Game_ChapterSelectPanel* self)
{
    SetEnabled(self->closeControl, true);
}

// The instance is not used, but it stays in the signature because this is registered as an
// instance method and called by name from the delayed action.
void ChapterSelectPanel_LoadPrologue(Game_ChapterSelectPanel*)
{
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kPrologueScene));
}

void ChapterSelectPanel_add_panelShown(Game_ChapterSelectPanel* self, System_Action* value)
{
    // Delegates are immutable: combining gives a new one, so the result has to be stored or the
    // subscription is lost.
    self->panelShown =
        reinterpret_cast<System_Action*>(ManagedDelegate::Combine(AsDelegate(self->panelShown), AsDelegate(value)));
}

void ChapterSelectPanel_remove_panelShown(Game_ChapterSelectPanel* self, System_Action* value)
{
    // Taking out the last subscriber leaves null, and a handler that was not subscribed leaves the
    // list as it was.
    self->panelShown =
        reinterpret_cast<System_Action*>(ManagedDelegate::Remove(AsDelegate(self->panelShown), AsDelegate(value)));
}

// RaisePanelShown and LoadPrologue are reached through the names registered here, so renaming one
// means changing the string in Open too.
VO2ROD_CLASS_BEGIN(Game_ChapterSelectPanel, VUZ_GAME_IMAGE, "", "ChapterSelectPanel",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(panelShown, "System.Action", kFieldAttrPrivate);
    VO2ROD_FIELD(menu, "ChapterMenu", pub);
    VO2ROD_FIELD(switchPanel, "MenuPanelSwitch", pub);
    VO2ROD_FIELD(panelAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(chapter1, "ChapterUnlockPresenter", pub);
    VO2ROD_FIELD(chapter2, "ChapterUnlockPresenter", pub);
    VO2ROD_FIELD(chapter3, "ChapterUnlockPresenter", pub);
    VO2ROD_FIELD(chapter4, "ChapterUnlockPresenter", pub);
    VO2ROD_FIELD(closeControl, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(isOpen, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(readyCount, "System.Int32", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(Game_ChapterSelectPanel_StaticFields, s_Instance, "ChapterSelectPanel",
                        kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("get_Instance", ChapterSelectPanel_get_Instance, "ChapterSelectPanel", "",
                  api | kMethodAttrSpecialName | kMethodAttrStatic);
    VO2ROD_METHOD("Awake", ChapterSelectPanel_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Open", ChapterSelectPanel_Open, "System.Void", "", api);
    VO2ROD_METHOD("Close", ChapterSelectPanel_Close, "System.Void", "", api);
    VO2ROD_METHOD("ShowUnlock", ChapterSelectPanel_ShowUnlock, "System.Void", "", api);
    VO2ROD_METHOD("ReportReady", ChapterSelectPanel_ReportReady, "System.Void", "", api);
    VO2ROD_METHOD("DisableChapterButtons", ChapterSelectPanel_DisableChapterButtons, "System.Void", "", api);
    VO2ROD_METHOD("EnableChapterButtons", ChapterSelectPanel_EnableChapterButtons, "System.Void", "", api);
    VO2ROD_METHOD("RaisePanelShown", ChapterSelectPanel_RaisePanelShown, "System.Void", "", api);
    VO2ROD_METHOD("EnableCloseControl", ChapterSelectPanel_EnableCloseControl, "System.Void", "", api);
    VO2ROD_METHOD("LoadPrologue", ChapterSelectPanel_LoadPrologue, "System.Void", "", api);
    VO2ROD_METHOD("add_panelShown", ChapterSelectPanel_add_panelShown, "System.Void", "System.Action",
                  api | kMethodAttrSpecialName);
    VO2ROD_METHOD("remove_panelShown", ChapterSelectPanel_remove_panelShown, "System.Void", "System.Action",
                  api | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
