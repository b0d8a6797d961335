#pragma once
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// VuruzEngine.UI.Button/ButtonClickedEvent: the parameterless click event.
struct VuruzEngine_UI_Button_ButtonClickedEvent
{
    VuruzEngine_Events_VuruzEvent base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Button_ButtonClickedEvent);

// VuruzEngine.UI.Button: a selectable that invokes its click event on a primary click or a submit.
struct VuruzEngine_UI_Button
{
    VuruzEngine_UI_Selectable base;
    VuruzEngine_UI_Button_ButtonClickedEvent* m_OnClick;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Button);

// The fade after a submit: one step per frame until the fade time has passed in unscaled time.
struct VuruzEngine_UI_Button_SubmitFade
{
    ScriptingObject header;
    int32_t m_State; // 0 before the first step, 1 while waiting, -1 finished
    ScriptingObject* m_Current;
    VuruzEngine_UI_Button* m_Button;
    float m_FadeTime;
    float m_ElapsedTime;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Button_SubmitFade);

void Button_ctor(VuruzEngine_UI_Button* self);
VuruzEngine_UI_Button_ButtonClickedEvent* Button_get_onClick(VuruzEngine_UI_Button* self);
void Button_set_onClick(VuruzEngine_UI_Button* self, VuruzEngine_UI_Button_ButtonClickedEvent* value);
// Only the primary button clicks.
void Button_OnPointerClick(VuruzEngine_UI_Button* self, VuruzEngine_EventSystems_PointerEventData* eventData);
// Clicks, then shows the pressed look for one fade unless a listener switched the button off.
void Button_OnSubmit(VuruzEngine_UI_Button* self, VuruzEngine_EventSystems_BaseEventData* eventData);
bool SubmitFade_MoveNext(VuruzEngine_UI_Button_SubmitFade* self);
