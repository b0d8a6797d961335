/*
 * Turns a left click or a submit into the button's click event. Both handlers go through Press,
 * which checks that the button is active and interactable before it invokes m_OnClick. A submit
 * has no pointer release to end the pressed look, so Button_OnSubmit shows that look itself and
 * starts a SubmitFade coroutine, which returns the button to its current selection state after the
 * fade time. The class records at the end expose the event, the coroutine and the button to the
 * scripting runtime.
 */
#include "UI/Selectables/Button.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

namespace
{
typedef VuruzEngine_UI_Button Button;
typedef VuruzEngine_UI_Button_SubmitFade SubmitFade;

constexpr const char* kClickMarkerName = "Button.onClick";

// Asks through the virtual calls, so a subclass that overrides IsInteractable is respected.
bool IsLiveAndInteractable(Button* self)
{
    return UIBehaviour_CallIsActive(self) && Selectable_CallIsInteractable(&self->base);
}

// The profiler marker is added only for a press that goes through, and before the listeners run.
void Press(Button* self)
{
    if (!IsLiveAndInteractable(self))
        return;
    UISystemProfilerApi_AddMarker(scripting_string_new(kClickMarkerName), reinterpret_cast<VuruzEngine_Object*>(self));
    VuruzEvent_Invoke(&self->m_OnClick->base);
}

void ClickedEvent_ctor(VuruzEngine_UI_Button_ButtonClickedEvent* self)
{
    VuruzEvent_ctor(&self->base);
}

ScriptingObject* SubmitFade_get_Current(SubmitFade* self)
{
    return self->m_Current;
}

// The enumerator cannot be rewound; a new submit creates a new one.
void SubmitFade_Reset(SubmitFade*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

// After this MoveNext returns false at once, without the transition back to the current state.
void SubmitFade_Dispose(SubmitFade* self)
{
    self->m_State = -1;
}
} // namespace

// The base constructor runs first, then the event is created, so a new button can be given
// listeners straight away.
void Button_ctor(VuruzEngine_UI_Button* self)
{
    Selectable_ctor(&self->base);
    auto* event = vo2rod_collections::NewObject<VuruzEngine_UI_Button_ButtonClickedEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_Button_ButtonClickedEvent));
    ClickedEvent_ctor(event);
    self->m_OnClick = event;
}

VuruzEngine_UI_Button_ButtonClickedEvent* Button_get_onClick(VuruzEngine_UI_Button* self)
{
    return self->m_OnClick;
}

// Stores the event without a refresh, because the click event has no part in how the button looks.
void Button_set_onClick(VuruzEngine_UI_Button* self, VuruzEngine_UI_Button_ButtonClickedEvent* value)
{
    self->m_OnClick = value;
}

void Button_OnPointerClick(VuruzEngine_UI_Button* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button != kInputButtonLeft)
        return;
    Press(self);
}

void Button_OnSubmit(VuruzEngine_UI_Button* self, VuruzEngine_EventSystems_BaseEventData*)
{
    Press(self);
    // A listener may have switched the button off.
    if (!IsLiveAndInteractable(self))
        return;
    // Only the look changes here: m_CurrentSelectionState keeps its value, and that is what the
    // coroutine goes back to.
    Selectable_CallDoStateTransition(&self->base, kSelectionPressed, false);
    SubmitFade* fade = vo2rod_collections::NewObject<SubmitFade>(VO2ROD_CLASS(VuruzEngine_UI_Button_SubmitFade));
    fade->m_State = 0;
    fade->m_Button = self;
    MonoBehaviour_StartCoroutine(&self->base.base.base, &fade->header);
}

// Advances the fade by one step. With a fade time of 0.1 and frames of 0.04, the elapsed time goes
// 0.04, 0.08, 0.12 with true returned each time; the fourth call finds 0.12 not below 0.1,
// restores the look and returns false. A fade time of 0 restores it on the first call.
bool SubmitFade_MoveNext(VuruzEngine_UI_Button_SubmitFade* self)
{
    switch (self->m_State)
    {
        case 0:
            // Read once, so a change of colours during the fade does not alter its length.
            self->m_FadeTime = self->m_Button->base.m_Colors.m_FadeDuration;
            self->m_ElapsedTime = 0.0f;
            break;
        case 1:
            break;
        default:
            return false;
    }
    // Marked finished up front and set back to 1 only when another step is due, so a call after
    // the end falls into the default case.
    self->m_State = -1;
    // Unscaled: a paused game still lets the pressed look go.
    if (self->m_ElapsedTime < self->m_FadeTime)
    {
        self->m_ElapsedTime += Time_get_unscaledDeltaTime();
        self->m_Current = nullptr;
        self->m_State = 1;
        return true;
    }
    // Reads the state now and not at the start, so a selection or hover that changed during the
    // fade is shown.
    Selectable_CallDoStateTransition(&self->m_Button->base, self->m_Button->base.m_CurrentSelectionState, false);
    return false;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Button_ButtonClickedEvent, VUZ_UI_LIBRARY_IMAGE, "", "ButtonClickedEvent",
                   VO2ROD_DEF(VuruzEngine_Events_VuruzEvent), kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Button));
    VO2ROD_METHOD(".ctor", ClickedEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Button_SubmitFade, VUZ_UI_LIBRARY_IMAGE, "", "SubmitFade",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Button));
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    // The field and method names below belong to the runtime's view of the enumerator; MoveNext
    // and get_Current serve IEnumerator, Dispose serves IDisposable.
    VO2ROD_FIELD(m_State, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Button, "VuruzEngine.UI.Button", kFieldAttrPublic);
    VO2ROD_FIELD(m_FadeTime, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ElapsedTime, "System.Single", kFieldAttrPrivate);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("MoveNext", SubmitFade_MoveNext, "System.Boolean", "", member);
    VO2ROD_METHOD("get_Current", SubmitFade_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", SubmitFade_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", SubmitFade_Dispose, "System.Void", "", member);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_Button, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Button",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.ISubmitHandler");
    VO2ROD_FIELD(m_OnClick, "VuruzEngine.UI.Button/ButtonClickedEvent", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    // New slots, so subclasses can override the click and submit handlers, while Press is
    // registered as private and not virtual.
    const uint32_t handler = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", Button_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_onClick", Button_get_onClick, "VuruzEngine.UI.Button/ButtonClickedEvent", "", prop);
    VO2ROD_METHOD("set_onClick", Button_set_onClick, "System.Void", "VuruzEngine.UI.Button/ButtonClickedEvent", prop);
    VO2ROD_METHOD("Press", Press, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("OnPointerClick", Button_OnPointerClick, "System.Void", "VuruzEngine.EventSystems.PointerEventData",
                  handler);
    VO2ROD_METHOD("OnSubmit", Button_OnSubmit, "System.Void", "VuruzEngine.EventSystems.BaseEventData", handler);
VO2ROD_CLASS_END()
