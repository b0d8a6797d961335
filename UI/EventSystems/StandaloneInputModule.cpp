/*
 * Turns mouse, touch, axis and button input into events for the objects under the pointer and for
 * the selected object. StandaloneInputModule_Process sends update, move, then submit or cancel
 * events to the selection, stopping once one is used, and then handles touches, or the mouse if
 * there are no touches. Both kinds of press meet in UIPressAndRelease, which keeps click and drag
 * state in the pointer's event record from press to release. m_InputPointerEvent holds the record
 * last pressed or released, so that losing focus can end its drag. Activation by mouse movement
 * compares two positions, so StandaloneInputModule_UpdateModule has to run before
 * StandaloneInputModule_ShouldActivateModule.
 */
#include "UI/EventSystems/StandaloneInputModule.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "VuruzEngine/CoreModule/Time.h"

namespace
{
typedef UIStandaloneModule Self;
// In seconds of unscaled time, measured from one press to the next and not from release to press.
constexpr float kClickInterval = 0.3f;
constexpr int32_t kTouchIndirect = 1;

UIPointerModule* Pointer(Self* self)
{
    return &self->base;
}

VuruzEngine_EventSystems_BaseInputModule* Base(Self* self)
{
    return &self->base.base;
}

VuruzEngine_EventSystems_BaseInput* Input(Self* self)
{
    return BaseInputModule_get_input(Base(self));
}

VuruzEngine_EventSystems_EventSystem* System(Self* self)
{
    return Base(self)->m_EventSystem;
}

// True for operating system families 1 to 3. On any other family input is still processed without
// focus.
bool ShouldIgnoreEventsOnNoFocus()
{
    const int32_t family = SystemInfo_get_operatingSystemFamily();
    return family == 1 || family == 2 || family == 3;
}

// Guards updating, activation and processing alike, so an unfocused module neither moves its
// stored mouse positions nor sends input events.
bool Ignoring(Self* self)
{
    return !EventSystem_get_isFocused(System(self)) && ShouldIgnoreEventsOnNoFocus();
}

// Left squared because the caller only asks whether the distance is above zero, which needs no
// square root.
float SquaredDistance(VuruzEngine_Vector2 a, VuruzEngine_Vector2 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Runs even when navigation events are off. The result tells Process whether the selected object
// used the event, which holds back move and submit for that pass.
bool SendUpdateEventToSelectedObject(Self* self)
{
    VuruzEngine_GameObject* selected = EventSystem_get_currentSelectedGameObject(System(self));
    if (selected == nullptr)
        return false;
    VuruzEngine_EventSystems_BaseEventData* data = BaseInputModule_GetBaseEventData(Base(self));
    UIExecute(selected, data, ExecuteEvents_get_updateSelectedHandler());
    return data->base.m_Used;
}

bool SendSubmitEventToSelectedObject(Self* self)
{
    VuruzEngine_GameObject* selected = EventSystem_get_currentSelectedGameObject(System(self));
    if (selected == nullptr)
        return false;
    // One record serves both checks below, so submit and cancel can both be sent in one pass, and
    // the result is true if the record was marked used by either.
    VuruzEngine_EventSystems_BaseEventData* data = BaseInputModule_GetBaseEventData(Base(self));
    if (UIInput::GetButtonDown(Input(self), self->m_SubmitButton))
        UIExecute(selected, data, ExecuteEvents_get_submitHandler());
    if (UIInput::GetButtonDown(Input(self), self->m_CancelButton))
        UIExecute(selected, data, ExecuteEvents_get_cancelHandler());
    return data->base.m_Used;
}

VuruzEngine_Vector2 GetRawMoveVector(Self* self)
{
    VuruzEngine_EventSystems_BaseInput* input = Input(self);
    VuruzEngine_Vector2 move{UIInput::GetAxisRaw(input, self->m_HorizontalAxis),
                             UIInput::GetAxisRaw(input, self->m_VerticalAxis)};
    // On the frame of the press the axis snaps to full strength while keeping its sign: a raw 0.2
    // becomes 1 and -0.2 becomes -1. An exact zero stays zero, so a press without a direction does
    // not invent one.
    if (UIInput::GetButtonDown(input, self->m_HorizontalAxis))
        move.x = move.x < 0.0f ? -1.0f : (move.x > 0.0f ? 1.0f : move.x);
    if (UIInput::GetButtonDown(input, self->m_VerticalAxis))
        move.y = move.y < 0.0f ? -1.0f : (move.y > 0.0f ? 1.0f : move.y);
    return move;
}

// A mouse button: the touch press without enter handling, and a release that re-enters what is under it.
void ProcessMousePress(Self* self, UIMouseButtonEventData* buttonData)
{
    // All three mouse buttons share m_InputPointerEvent with the touches, so it names whichever
    // pointer record was pressed or released last.
    UIPressAndRelease(Pointer(self), buttonData->buttonData, MouseButtonEventData_PressedThisFrame(buttonData),
                      MouseButtonEventData_ReleasedThisFrame(buttonData), &self->m_InputPointerEvent, false);
}

float GetInputActionsPerSecond(Self* self)
{
    return self->m_InputActionsPerSecond;
}
void SetInputActionsPerSecond(Self* self, float value)
{
    self->m_InputActionsPerSecond = value;
}
float GetRepeatDelay(Self* self)
{
    return self->m_RepeatDelay;
}
void SetRepeatDelay(Self* self, float value)
{
    self->m_RepeatDelay = value;
}
bool GetForceModuleActive(Self* self)
{
    return self->m_ForceModuleActive;
}
void SetForceModuleActive(Self* self, bool value)
{
    self->m_ForceModuleActive = value;
}
ScriptingString* GetHorizontalAxis(Self* self)
{
    return self->m_HorizontalAxis;
}
void SetHorizontalAxis(Self* self, ScriptingString* value)
{
    self->m_HorizontalAxis = value;
}
ScriptingString* GetVerticalAxis(Self* self)
{
    return self->m_VerticalAxis;
}
void SetVerticalAxis(Self* self, ScriptingString* value)
{
    self->m_VerticalAxis = value;
}
ScriptingString* GetSubmitButton(Self* self)
{
    return self->m_SubmitButton;
}
void SetSubmitButton(Self* self, ScriptingString* value)
{
    self->m_SubmitButton = value;
}
ScriptingString* GetCancelButton(Self* self)
{
    return self->m_CancelButton;
}
void SetCancelButton(Self* self, ScriptingString* value)
{
    self->m_CancelButton = value;
}
// A constant that does not depend on the instance; the property has no setter.
int32_t GetInputMode(Self*)
{
    return 0;
}
// The overload without parameters, for managed callers; it uses id 0 just as Process does.
void ProcessMouseEventFirst(Self* self)
{
    StandaloneInputModule_ProcessMouseEvent(self, 0);
}
void ProcessTouchPressMember(Self* self, UIPointerData* data, bool pressed, bool released)
{
    UITouchPress(Pointer(self), data, pressed, released, &self->m_InputPointerEvent);
}
} // namespace

// Runs the press part, then the release part, on one pointer record. Both flags may be set in one
// call, so a tap within a single frame still gives press, release and click in order; with neither
// flag nothing changes. The touch flag changes only how enter and exit are handled.
void UIPressAndRelease(UIPointerModule* module, UIPointerData* data, bool pressed, bool released,
                       UIPointerData** lastEvent, bool touch)
{
    VuruzEngine_GameObject* over = data->pointerCurrentRaycast.m_GameObject;
    if (pressed)
    {
        // Starts a fresh gesture: state left from the last one is cleared, and the position and
        // raycast are saved so that later movement can be measured against where the press began.
        data->eligibleForClick = true;
        data->delta = VuruzEngine_Vector2{0.0f, 0.0f};
        data->dragging = false;
        data->useDragThreshold = true;
        data->pressPosition = data->position;
        data->pointerPressRaycast = data->pointerCurrentRaycast;
        // Done before any press handler runs, so a handler that selects its own object does not
        // have that selection undone by this step.
        PointerInputModule_DeselectIfSelectionChanged(module, over, &data->base);
        // A finger has no hover before it lands, so a touch press sends the enter events itself.
        if (touch && !UISameObject(data->pointerEnter, over))
        {
            BaseInputModule_HandlePointerExitAndEnter(&module->base, data, over);
            data->pointerEnter = over;
        }
        VuruzEngine_GameObject* pressedObject = UIExecuteHierarchy(over, data, ExecuteEvents_get_pointerDownHandler());
        // An object that handles clicks but not presses still has to be remembered as pressed, or
        // the release could not match it and would send no click.
        if (pressedObject == nullptr)
            pressedObject = EventDispatch_GetEventHandler<VuruzEngine_EventSystems_IPointerClickHandler*>(over);
        const float time = Time_get_unscaledTime();
        // Repeated presses on one object count up while they come quickly. Presses at 1.0, 1.2 and
        // 1.6 seconds give counts 1, 2 and 1, as the last gap of 0.4 is not below 0.3. A press on
        // another object starts again at 1.
        if (UISameObject(pressedObject, data->lastPress))
        {
            data->clickCount = time - data->clickTime < kClickInterval ? data->clickCount + 1 : 1;
            data->clickTime = time;
        }
        else
            data->clickCount = 1;
        // Comes after the comparison with lastPress, which has to see the state left by the
        // previous press.
        PointerEventData_set_pointerPress(data, pressedObject);
        data->rawPointerPress = over;
        data->clickTime = time;
        // The drag target is fixed at the press and kept until the release, even if the pointer
        // leaves it. It is told of a possible drag now, before any movement.
        data->pointerDrag = EventDispatch_GetEventHandler<VuruzEngine_EventSystems_IDragHandler*>(over);
        if (UIExists(data->pointerDrag))
            UIExecute(data->pointerDrag, data, ExecuteEvents_get_initializePotentialDrag());
        *lastEvent = data;
    }
    if (released)
    {
        // The release goes to the object that took the press, wherever the pointer is now.
        UIExecute(data->m_PointerPress, data, ExecuteEvents_get_pointerUpHandler());
        VuruzEngine_GameObject* upHandler =
            EventDispatch_GetEventHandler<VuruzEngine_EventSystems_IPointerClickHandler*>(over);
        // A click needs the same handler under press and release. Pressing a button's label and
        // releasing on its icon clicks, as both lead to the button; releasing on another button
        // does not. Only when there is no click can a running drag be dropped on what lies below.
        if (UISameObject(data->m_PointerPress, upHandler) && data->eligibleForClick)
            UIExecute(data->m_PointerPress, data, ExecuteEvents_get_pointerClickHandler());
        else if (UIExists(data->pointerDrag) && data->dragging)
            UIExecuteHierarchy(over, data, ExecuteEvents_get_dropHandler());
        data->eligibleForClick = false;
        PointerEventData_set_pointerPress(data, nullptr);
        data->rawPointerPress = nullptr;
        // The drag ends after the drop, and pointerDrag is cleared only afterwards, so the drop
        // handler can still read what was dragged and the end event still has a target.
        if (UIExists(data->pointerDrag) && data->dragging)
            UIExecute(data->pointerDrag, data, ExecuteEvents_get_endDragHandler());
        data->dragging = false;
        data->pointerDrag = nullptr;
        // A lifted finger is over nothing, so the entered object gets its exit and is forgotten.
        if (touch)
        {
            UIExecuteHierarchy(data->pointerEnter, data, ExecuteEvents_get_pointerExitHandler());
            data->pointerEnter = nullptr;
        }
        else if (!UISameObject(over, data->pointerEnter))
        {
            // A mouse stays on screen after the release. Leaving everything first and entering the
            // object below second makes the hover state start anew when the object has changed
            // during the press.
            BaseInputModule_HandlePointerExitAndEnter(&module->base, data, nullptr);
            BaseInputModule_HandlePointerExitAndEnter(&module->base, data, over);
        }
        *lastEvent = data;
    }
}

void UITouchPress(UIPointerModule* module, UIPointerData* data, bool pressed, bool released, UIPointerData** lastEvent)
{
    UIPressAndRelease(module, data, pressed, released, lastEvent, true);
}

// Passes each direct touch through press, move, drag and release. The result tells the caller
// whether touches were present, so it can leave the mouse alone.
bool UIProcessTouches(UIPointerModule* module, UIPointerData** lastEvent)
{
    VuruzEngine_EventSystems_BaseInput* input = BaseInputModule_get_input(&module->base);
    for (int32_t i = 0; i < UIInput::TouchCount(input); ++i)
    {
        const VuruzEngine_Touch touch = UIInput::GetTouch(input, i);
        if (touch.m_Type == kTouchIndirect)
            continue;
        bool pressed = false;
        bool released = false;
        // Fetches the record kept for this touch and sets both flags from the touch's state.
        UIPointerData* data = PointerInputModule_GetTouchPointerEventData(module, touch, &pressed, &released);
        UITouchPress(module, data, pressed, released, lastEvent);
        // A live touch goes on to move and drag, after its press has chosen a drag target. A
        // finished one has had its release events, so its record can be removed.
        if (!released)
        {
            UIPointerModuleCalls::ProcessMove(module, data);
            UIPointerModuleCalls::ProcessDrag(module, data);
        }
        else
            PointerInputModule_RemovePointerData(module, data);
    }
    // Counts the skipped indirect touches too, so they also hold back mouse processing.
    return UIInput::TouchCount(input) > 0;
}

// Ends a drag that will not see its release while input is ignored. Clearing the pointer
// afterwards keeps the next unfocused update from sending the end event again.
void UIEndDragOnFocusLoss(UIPointerData** lastEvent)
{
    UIPointerData* data = *lastEvent;
    if (data != nullptr && UIExists(data->pointerDrag) && data->dragging)
        UIExecute(data->pointerDrag, data, ExecuteEvents_get_endDragHandler());
    *lastEvent = nullptr;
}

// The base constructor runs first. The four names are looked up as axes and buttons in the input
// object, and the defaults give ten moves a second after a half-second hold.
void StandaloneInputModule_ctor(Self* self)
{
    PointerInputModule_ctor(&self->base);
    self->m_HorizontalAxis = scripting_string_new("Horizontal");
    self->m_VerticalAxis = scripting_string_new("Vertical");
    self->m_SubmitButton = scripting_string_new("Submit");
    self->m_CancelButton = scripting_string_new("Cancel");
    self->m_InputActionsPerSecond = 10.0f;
    self->m_RepeatDelay = 0.5f;
}

void StandaloneInputModule_UpdateModule(Self* self)
{
    if (Ignoring(self))
    {
        UIEndDragOnFocusLoss(&self->m_InputPointerEvent);
        return;
    }
    // The old position has to be saved before the new one is read. In the other order both would
    // be equal and ShouldActivateModule would see no mouse movement.
    self->m_LastMousePosition = self->m_MousePosition;
    self->m_MousePosition = UIInput::MousePosition(Input(self));
}

bool StandaloneInputModule_IsModuleSupported(Self* self)
{
    // Forcing the module on bypasses the device checks, so it counts as supported even with
    // neither mouse nor touch.
    return self->m_ForceModuleActive || UIInput::MousePresent(Input(self)) || UIInput::TouchSupported(Input(self));
}

bool StandaloneInputModule_ShouldActivateModule(Self* self)
{
    if (!BaseInputModule_ShouldActivateModule(Base(self)))
        return false;
    VuruzEngine_EventSystems_BaseInput* input = Input(self);
    // Any one sign of use is enough: a submit or cancel press, a nonzero axis, a mouse that moved
    // since the last update, a left click or a touch. Right and middle clicks do not activate the
    // module.
    return self->m_ForceModuleActive || UIInput::GetButtonDown(input, self->m_SubmitButton) ||
           UIInput::GetButtonDown(input, self->m_CancelButton) ||
           !Mathf_Approximately(UIInput::GetAxisRaw(input, self->m_HorizontalAxis), 0.0f) ||
           !Mathf_Approximately(UIInput::GetAxisRaw(input, self->m_VerticalAxis), 0.0f) ||
           SquaredDistance(self->m_MousePosition, self->m_LastMousePosition) > 0.0f ||
           UIInput::GetMouseButtonDown(input, 0) || UIInput::TouchCount(input) > 0;
}

void StandaloneInputModule_ActivateModule(Self* self)
{
    if (Ignoring(self))
        return;
    // Both positions start equal, so the distance the mouse covered while the module was inactive
    // does not count as movement.
    self->m_MousePosition = UIInput::MousePosition(Input(self));
    self->m_LastMousePosition = self->m_MousePosition;
    // Keeps an existing selection and falls back to the configured first object, so navigation has
    // a starting point if either is set.
    VuruzEngine_GameObject* toSelect = EventSystem_get_currentSelectedGameObject(System(self));
    if (toSelect == nullptr)
        toSelect = EventSystem_get_firstSelectedGameObject(System(self));
    EventSystem_SetSelectedGameObject(System(self), toSelect, BaseInputModule_GetBaseEventData(Base(self)));
}

void StandaloneInputModule_DeactivateModule(Self* self)
{
    PointerInputModule_ClearSelection(Pointer(self));
}

void StandaloneInputModule_Process(Self* self)
{
    if (Ignoring(self))
        return;
    // An update handler that uses its event, such as a text field taking keys, keeps the same
    // input from also moving the selection or submitting.
    bool used = SendUpdateEventToSelectedObject(self);
    if (EventSystem_get_sendNavigationEvents(System(self)))
    {
        if (!used)
            used = StandaloneInputModule_SendMoveEventToSelectedObject(self);
        if (!used)
            SendSubmitEventToSelectedObject(self);
    }
    // Touches are handled whether or not navigation used its event. The mouse is left out while
    // touches exist, so one gesture is not handled twice where touches also drive a simulated
    // mouse.
    if (!UIProcessTouches(Pointer(self), &self->m_InputPointerEvent) && UIInput::MousePresent(Input(self)))
        StandaloneInputModule_ProcessMouseEvent(self, 0);
}

// Limits how often a held direction moves the selection. With the defaults, holding right from
// time 0 moves at once, again just after 0.5 seconds, then about every 0.1 seconds. Returns
// whether the move event was used.
bool StandaloneInputModule_SendMoveEventToSelectedObject(Self* self)
{
    const float time = Time_get_unscaledTime();
    const VuruzEngine_Vector2 movement = GetRawMoveVector(self);
    // Returning to rest resets the count, so the next hold gets the long first delay again.
    if (Mathf_Approximately(movement.x, 0.0f) && Mathf_Approximately(movement.y, 0.0f))
    {
        self->m_ConsecutiveMoveCount = 0;
        return false;
    }
    VuruzEngine_EventSystems_BaseInput* input = Input(self);
    bool allow = UIInput::GetButtonDown(input, self->m_HorizontalAxis) || UIInput::GetButtonDown(input, self->m_VerticalAxis);
    // A positive dot product means less than a quarter turn from the last move. Right then left
    // gives -1, and right then up gives 0, so both count as a new direction.
    const bool similar = movement.x * self->m_LastMoveVector.x + movement.y * self->m_LastMoveVector.y > 0.0f;
    // A fresh button press moves without waiting. Otherwise the longer delay applies only between
    // the first and second move in one direction; later repeats and turns wait for the shorter
    // interval.
    if (!allow)
    {
        if (similar && self->m_ConsecutiveMoveCount == 1)
            allow = time > self->m_PrevActionTime + self->m_RepeatDelay;
        else
            allow = time > self->m_PrevActionTime + 1.0f / self->m_InputActionsPerSecond;
    }
    if (!allow)
        return false;
    VuruzEngine_EventSystems_AxisEventData* axisData =
        BaseInputModule_GetAxisEventData(Base(self), movement.x, movement.y, 0.6f);
    // A vector that maps to no direction sends nothing and leaves the last time and vector as they
    // were, but ends the run of repeats.
    if (axisData->moveDir != kMoveNone)
    {
        UIExecute(EventSystem_get_currentSelectedGameObject(System(self)), axisData, ExecuteEvents_get_moveHandler());
        // A turn restarts the run at 1 after the increment below, so the new direction gets its
        // own long delay. The run and the time advance whether or not a handler used the event.
        if (!similar)
            self->m_ConsecutiveMoveCount = 0;
        ++self->m_ConsecutiveMoveCount;
        self->m_PrevActionTime = time;
        self->m_LastMoveVector = movement;
    }
    else
        self->m_ConsecutiveMoveCount = 0;
    return axisData->base.base.m_Used;
}

// Handles the three buttons in turn, each with its own record and press before drag, so that a
// drag started on this frame already has its target.
void StandaloneInputModule_ProcessMouseEvent(Self* self, int32_t id)
{
    UIMouseState* state = UIPointerModuleCalls::GetMousePointerEventData(Pointer(self), id);
    UIMouseButtonEventData* left = MouseState_GetButtonState(state, kInputButtonLeft);
    // Taken before the press handlers run, so it holds the object that was under the mouse when
    // the state was read.
    self->m_CurrentFocusedGameObject = left->buttonData->pointerCurrentRaycast.m_GameObject;
    ProcessMousePress(self, left);
    // Only the left record handles movement, as the three buttons share one cursor and enter and
    // exit should be sent once.
    UIPointerModuleCalls::ProcessMove(Pointer(self), left->buttonData);
    UIPointerModuleCalls::ProcessDrag(Pointer(self), left->buttonData);
    UIMouseButtonEventData* right = MouseState_GetButtonState(state, kInputButtonRight);
    ProcessMousePress(self, right);
    UIPointerModuleCalls::ProcessDrag(Pointer(self), right->buttonData);
    UIMouseButtonEventData* middle = MouseState_GetButtonState(state, kInputButtonMiddle);
    ProcessMousePress(self, middle);
    UIPointerModuleCalls::ProcessDrag(Pointer(self), middle->buttonData);
    const VuruzEngine_Vector2 scroll = left->buttonData->scrollDelta;
    // The squared length is enough to tell a still wheel from a turned one, whatever the sign or
    // axis of the scroll.
    if (!Mathf_Approximately(scroll.x * scroll.x + scroll.y * scroll.y, 0.0f))
    {
        VuruzEngine_GameObject* handler = EventDispatch_GetEventHandler<VuruzEngine_EventSystems_IScrollHandler*>(
            left->buttonData->pointerCurrentRaycast.m_GameObject);
        UIExecuteHierarchy(handler, left->buttonData, ExecuteEvents_get_scrollHandler());
    }
}

VuruzEngine_GameObject* StandaloneInputModule_GetCurrentFocusedGameObject(Self* self)
{
    return self->m_CurrentFocusedGameObject;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_StandaloneInputModule, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "StandaloneInputModule", VO2ROD_DEF(VuruzEngine_EventSystems_PointerInputModule), kTypeAttrPublic)
    VO2ROD_FIELD(m_PrevActionTime, "System.Single", kFieldAttrPrivate);
    // The fields up to m_InputPointerEvent are run-time state and carry no SerializeField
    // attribute.
    VO2ROD_FIELD(m_LastMoveVector, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_ConsecutiveMoveCount, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(m_LastMousePosition, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_MousePosition, "VuruzEngine.Vector2", kFieldAttrPrivate);
    VO2ROD_FIELD(m_CurrentFocusedGameObject, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_FIELD(m_InputPointerEvent, "VuruzEngine.EventSystems.PointerEventData", kFieldAttrPrivate);
    VO2ROD_FIELD(m_HorizontalAxis, "System.String", kFieldAttrPrivate);
    // Applies to the field registered just before it, so each pair must stay together. The axis,
    // button, repeat and force settings are all marked this way.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_VerticalAxis, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SubmitButton, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_CancelButton, "System.String", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_InputActionsPerSecond, "System.Single", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_RepeatDelay, "System.Single", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_ForceModuleActive, "System.Boolean", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    // These methods are registered as virtual so that managed calls through the base module type
    // can reach them.
    const uint32_t method = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", StandaloneInputModule_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_inputMode", GetInputMode, "System.Int32", "", accessor);
    // Both property names use the same two accessors and so the same flag; setting one changes the
    // other.
    VO2ROD_METHOD("get_allowActivationOnMobileDevice", GetForceModuleActive, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_allowActivationOnMobileDevice", SetForceModuleActive, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_forceModuleActive", GetForceModuleActive, "System.Boolean", "", accessor);
    VO2ROD_METHOD("set_forceModuleActive", SetForceModuleActive, "System.Void", "System.Boolean", accessor);
    VO2ROD_METHOD("get_inputActionsPerSecond", GetInputActionsPerSecond, "System.Single", "", accessor);
    VO2ROD_METHOD("set_inputActionsPerSecond", SetInputActionsPerSecond, "System.Void", "System.Single", accessor);
    VO2ROD_METHOD("get_repeatDelay", GetRepeatDelay, "System.Single", "", accessor);
    VO2ROD_METHOD("set_repeatDelay", SetRepeatDelay, "System.Void", "System.Single", accessor);
    VO2ROD_METHOD("get_horizontalAxis", GetHorizontalAxis, "System.String", "", accessor);
    VO2ROD_METHOD("set_horizontalAxis", SetHorizontalAxis, "System.Void", "System.String", accessor);
    VO2ROD_METHOD("get_verticalAxis", GetVerticalAxis, "System.String", "", accessor);
    VO2ROD_METHOD("set_verticalAxis", SetVerticalAxis, "System.Void", "System.String", accessor);
    VO2ROD_METHOD("get_submitButton", GetSubmitButton, "System.String", "", accessor);
    VO2ROD_METHOD("set_submitButton", SetSubmitButton, "System.Void", "System.String", accessor);
    VO2ROD_METHOD("get_cancelButton", GetCancelButton, "System.String", "", accessor);
    VO2ROD_METHOD("set_cancelButton", SetCancelButton, "System.Void", "System.String", accessor);
    VO2ROD_METHOD("UpdateModule", StandaloneInputModule_UpdateModule, "System.Void", "", method);
    VO2ROD_METHOD("IsModuleSupported", StandaloneInputModule_IsModuleSupported, "System.Boolean", "", method);
    VO2ROD_METHOD("ShouldActivateModule", StandaloneInputModule_ShouldActivateModule, "System.Boolean", "", method);
    VO2ROD_METHOD("ActivateModule", StandaloneInputModule_ActivateModule, "System.Void", "", method);
    VO2ROD_METHOD("DeactivateModule", StandaloneInputModule_DeactivateModule, "System.Void", "", method);
    VO2ROD_METHOD("Process", StandaloneInputModule_Process, "System.Void", "", method);
    VO2ROD_METHOD("SendMoveEventToSelectedObject", StandaloneInputModule_SendMoveEventToSelectedObject,
                  "System.Boolean", "", kMethodAttrFamily);
    VO2ROD_METHOD("ProcessTouchPress", ProcessTouchPressMember, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,System.Boolean,System.Boolean", kMethodAttrFamily);
    // Two overloads under one name, told apart by their parameter lists: this one fixes the id at
    // 0, the next takes it from the caller.
    VO2ROD_METHOD("ProcessMouseEvent", ProcessMouseEventFirst, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("ProcessMouseEvent", StandaloneInputModule_ProcessMouseEvent, "System.Void", "System.Int32",
                  kMethodAttrFamily);
    VO2ROD_METHOD("GetCurrentFocusedGameObject", StandaloneInputModule_GetCurrentFocusedGameObject,
                  "VuruzEngine.GameObject", "", kMethodAttrFamily);
VO2ROD_CLASS_END()
