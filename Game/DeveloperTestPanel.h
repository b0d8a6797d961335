#pragma once
#include "UI/Controls/Toggle.h"
#include "UI/InputFields/InputField.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// DeveloperTestPanel: the hidden panel behind an access code (a scene setting; a wrong code only
// replaces the typed text, there is no lockout). Its toggles switch the testing flags; while the log
// console flag is on, two touch beginnings under 0.3 s apart open the console's log window.
struct DeveloperTestPanel
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* accessCode;
    InputField* codeInput;
    VuruzEngine_Object* codeEntry;
    VuruzEngine_GameObject* content;
    VuruzEngine_Animator* panelAnimator;
    VuruzEngine_UI_Toggle* unlockAllToggle;
    VuruzEngine_UI_Toggle* consoleToggle;
    VuruzEngine_UI_Toggle* debugToggle;
    VuruzEngine_UI_Toggle* noLocksToggle;
    bool isOpen;
    bool codeAccepted;
    bool tapWaiting;
    float tapTimer;
};
VO2ROD_DECLARE_CLASS(DeveloperTestPanel);

extern const char* const kDeveloperPanelOpenParameter;
extern const char* const kWrongCodeText;
constexpr float kDoubleTapSeconds = 0.3f;
constexpr float kDeveloperCloseDelay = 1.0f;

void DeveloperTestPanel_SubmitCode(DeveloperTestPanel* self);
void DeveloperTestPanel_Open(DeveloperTestPanel* self);
void DeveloperTestPanel_Close(DeveloperTestPanel* self);
void DeveloperTestPanel_CloseWithTransition(DeveloperTestPanel* self);
// The follow-up of the close: the chapter menu again, so that the switched flags take effect.
void DeveloperTestPanel_ReloadMenu(DeveloperTestPanel* self);
void DeveloperTestPanel_RefreshToggles(DeveloperTestPanel* self);
void DeveloperTestPanel_OnUnlockAllChanged(DeveloperTestPanel* self, bool value);
void DeveloperTestPanel_OnConsoleChanged(DeveloperTestPanel* self, bool value);
void DeveloperTestPanel_OnDebugChanged(DeveloperTestPanel* self, bool value);
void DeveloperTestPanel_OnNoLocksChanged(DeveloperTestPanel* self, bool value);
void DeveloperTestPanel_ResetProgress(DeveloperTestPanel* self);
void DeveloperTestPanel_ReplayPrologue(DeveloperTestPanel* self);
// A scene of the build outside the level table, by its name: the panel is the only way to it.
void DeveloperTestPanel_OpenExtraScene(DeveloperTestPanel* self, ScriptingString* scene);
void DeveloperTestPanel_Update(DeveloperTestPanel* self);
