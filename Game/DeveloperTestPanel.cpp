/*
 * Drives a panel that opens by animator flag, unlocks its content by a typed code, and passes its
 * toggles on to the global testing flags. An accepted code is remembered in the component, so each
 * later opening shows the content again without asking. Closing with a transition hands a delayed
 * call to the bootstrap, which comes back by name to reload the chapter menu. Apart from that, a
 * per-frame check of touch beginnings looks for a double tap that opens the console window.
 */
#include "Game/DeveloperTestPanel.h"
#include <algorithm>
#include "Game/AllPictureData.h"
#include "Platform/LogConsole/LogConsole.h"
#include "Game/DelayedAction.h"
#include "Game/GameBootstrap.h"
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Game/SceneLoader.h"
#include "Game/TouchQuery.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"

const char* const kDeveloperPanelOpenParameter = "Open";
const char* const kWrongCodeText = "Wrong code";

namespace
{
// A panel without an animator still opens and closes in its own state; it just plays no animation.
void SetOpenBool(DeveloperTestPanel* self, bool open)
{
    if (self->panelAnimator != nullptr)
        Animator_SetBool(self->panelAnimator, scripting_string_new(kDeveloperPanelOpenParameter), open);
}

ScriptingString* InputText(InputField* input)
{
    // The engine's object test is also false for a destroyed object, not just for a null pointer.
    // A missing input raises an exception, so SubmitCode can use the field again after this call
    // without a second check.
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(input)))
        RaiseCorlibException("System", "NullReferenceException", "DeveloperTestPanel has no code input");
    return InputField_get_text(input);
}

// Ordinal: unit by unit, no culture.
bool Equal(ScriptingString* a, ScriptingString* b)
{
    // A null string equals only another null, so a null on one side is never read for its length.
    if (a == nullptr || b == nullptr)
        return a == b;
    const int32_t length = scripting_string_length(a);
    // The lengths must be compared first, because std::equal takes its count from a alone and
    // would read past the end of a shorter b. With "12" against "123", 2 differs from 3 and no
    // character is read.
    return length == scripting_string_length(b) &&
           std::equal(scripting_string_chars(a), scripting_string_chars(a) + length, scripting_string_chars(b));
}

// Shows a flag's value on its toggle. A toggle the scene left out, or one already destroyed, is
// skipped, so the panel may carry just some of the four.
void Mirror(VuruzEngine_UI_Toggle* toggle, bool value)
{
    if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(toggle)))
        Toggle_set_isOn(toggle, value);
}

void ShowContent(DeveloperTestPanel* self)
{
    if (EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(self->content)))
        GameObject_SetActive(self->content, true);
}
} // namespace

void DeveloperTestPanel_SubmitCode(DeveloperTestPanel* self)
{
    // The code is read on submission, not while typing, and must match in full, upper and lower
    // case included.
    if (!Equal(InputText(self->codeInput), self->accessCode))
    {
        // The message takes the place of the typed text in the same field, so the user has to
        // clear it before the next try. Nothing else changes and the code entry stays.
        InputField_set_text(self->codeInput, scripting_string_new(kWrongCodeText));
        return;
    }
    // The entry is removed for good, not hidden, so the code is asked for once in the life of this
    // panel.
    EngineObject_Destroy(self->codeEntry);
    ShowContent(self);
    // Open reads this to show the content again. It lives in the component and is not stored
    // elsewhere, so a newly loaded panel starts locked.
    self->codeAccepted = true;
}

void DeveloperTestPanel_Open(DeveloperTestPanel* self)
{
    self->isOpen = true;
    SetOpenBool(self, true);
    // Before the code is accepted the panel opens with the code entry alone; the content stays as
    // the scene set it.
    if (self->codeAccepted)
        ShowContent(self);
}

void DeveloperTestPanel_Close(DeveloperTestPanel* self)
{
    self->isOpen = false;
    SetOpenBool(self, false);
}

// Closes the panel, starts the screen transition and, kDeveloperCloseDelay (1 second) later, loads
// the menu again. The wait belongs to the bootstrap and not to this component, and the action
// finds its follow-up by the name "ReloadMenu", so renaming that method in the class table breaks
// this step.
void DeveloperTestPanel_CloseWithTransition(DeveloperTestPanel* self)
{
    DeveloperTestPanel_Close(self);
    SetTransitionTrigger();
    GameBootstrap_StartDelayedAction(GameBootstrap_Require(),
                                     DelayedAction_New(&self->base.base.base.base.header, "ReloadMenu"),
                                     kDeveloperCloseDelay);
}

// Called through the delayed action. It uses none of the panel's own fields, only the scene
// loader.
void DeveloperTestPanel_ReloadMenu(DeveloperTestPanel*)
{
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scripting_string_new(kChapterMenuScene));
}

// Copies the current flags onto the toggles. This is a one-time copy: a flag changed elsewhere
// afterwards shows only after the next call.
void DeveloperTestPanel_RefreshToggles(DeveloperTestPanel* self)
{
    Mirror(self->unlockAllToggle, GameFlags_get_UnlockAllChapters());
    Mirror(self->consoleToggle, GameFlags_get_LogConsoleEnabled());
    Mirror(self->debugToggle, GameFlags_get_DebugToggleEnabled());
    Mirror(self->noLocksToggle, GameFlags_get_NoAnalyticsNoLocks());
}

// This and the three handlers below store the new value straight into the global flag, which is
// where RefreshToggles reads it back. The panel keeps no copy of its own.
void DeveloperTestPanel_OnUnlockAllChanged(DeveloperTestPanel*, bool value)
{
    GameFlags_SetUnlockAllChapters(value);
}

void DeveloperTestPanel_OnConsoleChanged(DeveloperTestPanel*, bool value)
{
    GameFlags_SetLogConsoleEnabled(value);
}

void DeveloperTestPanel_OnDebugChanged(DeveloperTestPanel*, bool value)
{
    GameFlags_SetDebugToggleEnabled(value);
}

void DeveloperTestPanel_OnNoLocksChanged(DeveloperTestPanel*, bool value)
{
    GameFlags_SetNoAnalyticsNoLocks(value);
}

void DeveloperTestPanel_ResetProgress(DeveloperTestPanel*)
{
    ProgressStore_Reset(ProgressStore_get_Instance());
}

void DeveloperTestPanel_ReplayPrologue(DeveloperTestPanel*)
{
    // The prologue is the level table's row 0.
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), AllPictureData_SceneNameOf(AllPictureData_get_Instance(), 0));
}

void DeveloperTestPanel_OpenExtraScene(DeveloperTestPanel*, ScriptingString* scene)
{
    SceneLoader_LoadSceneDelayed(SceneLoader_Require(), scene);
}

// The swipe block is ignored: a double tap is two beginnings, whatever the strokes did.
void DeveloperTestPanel_Update(DeveloperTestPanel* self)
{
    // With the console flag off no tap is looked at and the timer stands still, so the double tap
    // does nothing for ordinary play.
    if (!GameFlags_get_LogConsoleEnabled())
        return;
    // The tap is handled before this frame's time is added, so a second beginning is judged by the
    // time gathered up to the previous frame.
    if (TouchQuery_BeganIgnoringBlock(PointerInput_get_Instance()))
    {
        if (self->tapWaiting)
        {
            // Both values are cleared before the window opens, so a third tap starts a new pair
            // instead of opening the window again.
            self->tapWaiting = false;
            self->tapTimer = 0.0f;
            LogConsole_OpenMainWindow();
        }
        else
        {
            self->tapWaiting = true;
        }
    }
    if (!self->tapWaiting)
        return;
    // The frame of the first tap counts too. At 0.125 s a frame the timer reads 0.125, then 0.25;
    // a tap in the third frame still opens the window, and without one the timer reaches 0.375,
    // passes 0.3 and the wait is dropped.
    self->tapTimer += Time_get_deltaTime();
    if (self->tapTimer >= kDoubleTapSeconds)
    {
        self->tapWaiting = false;
        self->tapTimer = 0.0f;
    }
}

VO2ROD_CLASS_BEGIN(DeveloperTestPanel, VUZ_GAME_IMAGE, "", "DeveloperTestPanel", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(accessCode, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(codeInput, "VuruzEngine.UI.InputField", kFieldAttrPublic);
    VO2ROD_FIELD(codeEntry, "VuruzEngine.Object", kFieldAttrPublic);
    VO2ROD_FIELD(content, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(panelAnimator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(unlockAllToggle, "VuruzEngine.UI.Toggle", kFieldAttrPublic);
    VO2ROD_FIELD(consoleToggle, "VuruzEngine.UI.Toggle", kFieldAttrPublic);
    VO2ROD_FIELD(debugToggle, "VuruzEngine.UI.Toggle", kFieldAttrPublic);
    VO2ROD_FIELD(noLocksToggle, "VuruzEngine.UI.Toggle", kFieldAttrPublic);
    // The private fields from here on are run-time state: whether the panel is open and unlocked,
    // and the progress of a double tap.
    VO2ROD_FIELD(isOpen, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(codeAccepted, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(tapWaiting, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(tapTimer, "System.Single", kFieldAttrPrivate);
    // The parameter type shared by the four toggle handlers; each takes the toggle's new value.
    const char* const flag = "System.Boolean";
    VO2ROD_METHOD("SubmitCode", DeveloperTestPanel_SubmitCode, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Open", DeveloperTestPanel_Open, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Close", DeveloperTestPanel_Close, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("CloseWithTransition", DeveloperTestPanel_CloseWithTransition, "System.Void", "", kMethodAttrPublic);
    // Private, yet it must be listed: CloseWithTransition looks it up by this name with no
    // parameters.
    VO2ROD_METHOD("ReloadMenu", DeveloperTestPanel_ReloadMenu, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("RefreshToggles", DeveloperTestPanel_RefreshToggles, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnUnlockAllChanged", DeveloperTestPanel_OnUnlockAllChanged, "System.Void", flag, kMethodAttrPublic);
    VO2ROD_METHOD("OnConsoleChanged", DeveloperTestPanel_OnConsoleChanged, "System.Void", flag, kMethodAttrPublic);
    VO2ROD_METHOD("OnDebugChanged", DeveloperTestPanel_OnDebugChanged, "System.Void", flag, kMethodAttrPublic);
    VO2ROD_METHOD("OnNoLocksChanged", DeveloperTestPanel_OnNoLocksChanged, "System.Void", flag, kMethodAttrPublic);
    VO2ROD_METHOD("ResetProgress", DeveloperTestPanel_ResetProgress, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ReplayPrologue", DeveloperTestPanel_ReplayPrologue, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OpenExtraScene", DeveloperTestPanel_OpenExtraScene, "System.Void", "System.String",
                  kMethodAttrPublic);
    VO2ROD_METHOD("Update", DeveloperTestPanel_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
