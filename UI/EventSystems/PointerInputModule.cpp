/*
 * Turns touch and mouse input into pointer event data, kept per pointer id between frames, and
 * uses that data to drive hover, drag and selection. A touch or mouse pass fetches or creates the
 * data, updates its position and delta, and raycasts. The mouse pass does this for the left
 * button, copies the result to right and middle, and records the press state of all three in one
 * shared mouse state. The move and drag steps read what such a pass stored, so they must run after
 * it. The tables at the end register the functions with the scripting runtime.
 */
#include "UI/EventSystems/PointerInputModule.h"
#include <cmath>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/EventSystems/ManagedVirtualCall.h"
#include "UI/EventSystems/UIText.h"
#include "VuruzEngine/CoreModule/Cursor.h"

namespace
{
constexpr VuruzEngine_Vector2 kZero2{0.0f, 0.0f};
constexpr int32_t kCursorLocked = 1;
// Phases 1 and 2 match none of these constants, so such a touch is neither pressed nor released
// unless its data was created in the same call.
constexpr int32_t kPhaseBegan = 0;
constexpr int32_t kPhaseEnded = 3;
constexpr int32_t kPhaseCanceled = 4;

// NaN or infinity in either component is enough to fail. The test guards both the raycast and the
// drag threshold.
bool Finite(VuruzEngine_Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The base module is embedded in the struct, so its address is taken directly and no cast is
// needed.
VuruzEngine_EventSystems_BaseInputModule* Base(UIPointerModule* self)
{
    return &self->base;
}

// No constructor call follows the allocation, because the one registered for this type does
// nothing.
UIMouseButtonEventData* NewButtonEventData()
{
    return vo2rod_collections::NewObject<UIMouseButtonEventData>(
        VO2ROD_CLASS(VuruzEngine_EventSystems_PointerInputModule_MouseButtonEventData));
}

// Stands as the managed constructor of the two nested types that have nothing to set up.
void NoArgumentsCtor(ScriptingObject*) {}

// Must run before any other mouse state function, since they all loop over this list. It is also
// the registered constructor, so instances made from managed code get their list too.
void MouseState_ctor(UIMouseState* self)
{
    self->m_TrackedButtons = List_New<VuruzEngine_EventSystems_PointerInputModule_ButtonState*>();
}

// Native code has to pair the allocation with the constructor itself.
UIMouseState* NewMouseState()
{
    UIMouseState* self =
        vo2rod_collections::NewObject<UIMouseState>(VO2ROD_CLASS(VuruzEngine_EventSystems_PointerInputModule_MouseState));
    MouseState_ctor(self);
    return self;
}

// Sees only buttons that were looked up at least once, because GetButtonState is what adds them.
// An empty list gives false, and the loop stops at the first press found.
bool MouseState_AnyPressesThisFrame(UIMouseState* self)
{
    for (int32_t i = 0; i < List_get_Count(self->m_TrackedButtons); ++i)
        if (MouseButtonEventData_PressedThisFrame(List_get_Item(self->m_TrackedButtons, i)->m_EventData))
            return true;
    return false;
}

bool MouseState_AnyReleasesThisFrame(UIMouseState* self)
{
    for (int32_t i = 0; i < List_get_Count(self->m_TrackedButtons); ++i)
        if (MouseButtonEventData_ReleasedThisFrame(List_get_Item(self->m_TrackedButtons, i)->m_EventData))
            return true;
    return false;
}

// Going through GetButtonState means an unknown button is added instead of failing. The button's
// existing record is overwritten in place, and it keeps a pointer to the data, not a copy.
void MouseState_SetButtonState(UIMouseState* self, int32_t button, int32_t stateForMouseButton, UIPointerData* data)
{
    UIMouseButtonEventData* eventData = MouseState_GetButtonState(self, button);
    eventData->buttonState = stateForMouseButton;
    eventData->buttonData = data;
}

// The raycast of one pointer: the first live hit, or nothing for a position that is not finite.
void RaycastPointer(UIPointerModule* self, UIPointerData* data)
{
    // The earlier hit is replaced as well as the raycast skipped, otherwise the pointer would go
    // on hovering over the target of a previous frame.
    if (!Finite(data->position))
    {
        data->pointerCurrentRaycast = VuruzEngine_EventSystems_RaycastResult{};
        return;
    }
    // The result list belongs to the base module and is reused, so the order matters: fill it,
    // pick the first hit, then empty it so that no hits linger for the next pointer.
    EventSystem_RaycastAll(Base(self)->m_EventSystem, data, Base(self)->m_RaycastResultCache);
    data->pointerCurrentRaycast = BaseInputModule_FindFirstRaycast(Base(self)->m_RaycastResultCache);
    List_Clear(Base(self)->m_RaycastResultCache);
}

// Copies where the pointer is and what lies under it. The pointer id, button, press and drag
// fields are left alone, so each mouse button keeps its own press and drag while sharing one
// position.
void CopyFromTo(UIPointerData* from, UIPointerData* to)
{
    to->position = from->position;
    to->delta = from->delta;
    to->scrollDelta = from->scrollDelta;
    to->pointerCurrentRaycast = from->pointerCurrentRaycast;
    to->pointerEnter = from->pointerEnter;
}

// Combines two separate input queries into one state. A button that is simply held down, or simply
// up, gives kFrameNotChanged.
int32_t StateForMouseButton(UIPointerModule* self, int32_t buttonId)
{
    VuruzEngine_EventSystems_BaseInput* input = BaseInputModule_get_input(Base(self));
    const bool pressed = UIInput::GetMouseButtonDown(input, buttonId);
    const bool released = UIInput::GetMouseButtonUp(input, buttonId);
    // Tested before the single cases: a button that goes down and up within one frame would
    // otherwise be reported as pressed only, and its release would be lost.
    if (pressed && released)
        return kFramePressedAndReleased;
    if (pressed)
        return kFramePressed;
    if (released)
        return kFrameReleased;
    return kFrameNotChanged;
}

// Forwards to the overload with an id through virtual dispatch, so a derived class that overrides
// that overload is honoured here too.
UIMouseState* GetMousePointerEventDataDefault(UIPointerModule* self)
{
    return UIPointerModuleCalls::GetMousePointerEventData(self, 0);
}

// The name comes from the object's runtime class, so a derived module prints its own name. The
// text is gathered natively and becomes a managed string once, at the end.
ScriptingString* PointerInputModule_ToString(UIPointerModule* self)
{
    std::string text = "<b>Pointer Input Module of type: </b>" +
                       std::string(scripting_class_get_name(scripting_object_get_class(&self->base.base.base.base.base.base.header))) + "\n";
    DictionaryEnumerator<int32_t, UIPointerData*> entries = Dictionary_GetEnumerator(self->m_PointerData);
    while (DictionaryEnumerator_MoveNext(&entries))
    {
        // An entry without data is left out of the text, key included.
        if (entries.currentValue == nullptr)
            continue;
        text += "<B>Pointer:</b> " + std::to_string(entries.currentKey) + "\n" + UIText::Of(entries.currentValue) + "\n";
    }
    return scripting_string_new(text.c_str());
}

// The class that declares the virtual methods, handed to each lookup in UIPointerModuleCalls.
ScriptingClass* Declaring()
{
    return VO2ROD_CLASS(VuruzEngine_EventSystems_PointerInputModule);
}
} // namespace

// kFramePressedAndReleased satisfies this test and the release test below, so a click that fits
// into one frame is seen as both a press and a release.
bool MouseButtonEventData_PressedThisFrame(UIMouseButtonEventData* self)
{
    return self->buttonState == kFramePressed || self->buttonState == kFramePressedAndReleased;
}

bool MouseButtonEventData_ReleasedThisFrame(UIMouseButtonEventData* self)
{
    return self->buttonState == kFrameReleased || self->buttonState == kFramePressedAndReleased;
}

// Linear search by button, creating the record on a miss. Each button therefore has at most one
// record through this path, and repeated calls return the same object. The first mouse pass adds
// left, right and middle in that order, and later passes find them again.
UIMouseButtonEventData* MouseState_GetButtonState(UIMouseState* self, int32_t button)
{
    for (int32_t i = 0; i < List_get_Count(self->m_TrackedButtons); ++i)
    {
        VuruzEngine_EventSystems_PointerInputModule_ButtonState* tracked = List_get_Item(self->m_TrackedButtons, i);
        if (tracked->m_Button == button)
            return tracked->m_EventData;
    }
    auto* added = vo2rod_collections::NewObject<VuruzEngine_EventSystems_PointerInputModule_ButtonState>(
        VO2ROD_CLASS(VuruzEngine_EventSystems_PointerInputModule_ButtonState));
    added->m_Button = button;
    // The event data is attached before the record joins the list, because the loops over the list
    // read m_EventData without a null check.
    added->m_EventData = NewButtonEventData();
    List_Add(self->m_TrackedButtons, added);
    return added->m_EventData;
}

// The base part is set up first, then the two containers that the pointer functions use without
// checking for null.
void PointerInputModule_ctor(UIPointerModule* self)
{
    BaseInputModule_ctor(&self->base);
    self->m_PointerData = Dictionary_New<int32_t, UIPointerData*>();
    self->m_MouseState = NewMouseState();
}

// The result says whether new data was created, not whether data was found. With create false it
// is always false, and the caller has to look at *data instead.
bool PointerInputModule_GetPointerData(UIPointerModule* self, int32_t id, UIPointerData** data, bool create)
{
    // The look-up runs first, and create matters only on a miss, so existing data is never
    // replaced.
    if (!Dictionary_TryGetValue(self->m_PointerData, id, data) && create)
    {
        *data = PointerEventData_New(Base(self)->m_EventSystem);
        (*data)->pointerId = id;
        // Stored under the same id that was written to pointerId, which lets RemovePointerData
        // find the entry from the data alone.
        Dictionary_Add(self->m_PointerData, id, *data);
        return true;
    }
    return false;
}

// Drops only the map entry, and the data object itself is not changed. The next request for this
// id with create set builds new data, which makes a touch count as pressed again.
void PointerInputModule_RemovePointerData(UIPointerModule* self, UIPointerData* data)
{
    Dictionary_Remove(self->m_PointerData, data->pointerId);
}

UIPointerData* PointerInputModule_GetTouchPointerEventData(UIPointerModule* self, VuruzEngine_Touch input, bool* pressed,
                                                          bool* released)
{
    UIPointerData* data = nullptr;
    // A finger with no data yet counts as pressed whatever its phase, so a touch first seen in the
    // middle of its movement still starts with a press.
    const bool created = PointerInputModule_GetPointerData(self, input.m_FingerId, &data, true);
    // The data is reused from frame to frame, so its event state is reset before this frame's
    // values go in.
    AbstractEventData_Reset(&data->base.base);
    *pressed = created || input.m_Phase == kPhaseBegan;
    *released = input.m_Phase == kPhaseCanceled || input.m_Phase == kPhaseEnded;
    if (created)
        data->position = input.m_Position;
    // A press has no earlier position to compare with, so its delta is zero. Otherwise the delta
    // is new minus old: from (100, 50) to (110, 45) gives (10, -5).
    if (*pressed)
        data->delta = kZero2;
    else
        data->delta = VuruzEngine_Vector2{input.m_Position.x - data->position.x, input.m_Position.y - data->position.y};
    // Must come after the delta, which still needs the previous position.
    data->position = input.m_Position;
    data->button = kInputButtonLeft;
    // A cancelled touch gets an empty hit, so its release lands on no object. An ended touch is
    // still raycast. Neither is removed from the map here; that takes a call to RemovePointerData.
    if (input.m_Phase == kPhaseCanceled)
        data->pointerCurrentRaycast = VuruzEngine_EventSystems_RaycastResult{};
    else
        RaycastPointer(self, data);
    return data;
}

// The id parameter is unnamed because this implementation does not use it. The returned state is
// the same object on each call, so a later call overwrites what an earlier one reported.
UIMouseState* PointerInputModule_GetMousePointerEventData(UIPointerModule* self, int32_t)
{
    VuruzEngine_EventSystems_BaseInput* input = BaseInputModule_get_input(Base(self));
    UIPointerData* left = nullptr;
    const bool created = PointerInputModule_GetPointerData(self, kMouseLeftId, &left, true);
    AbstractEventData_Reset(&left->base.base);
    // Seeding the position makes the first delta measure from the mouse itself instead of from the
    // initial value of a new object.
    if (created)
        left->position = UIInput::MousePosition(input);
    const VuruzEngine_Vector2 position = UIInput::MousePosition(input);
    // While locked, the pointer is parked at (-1, -1) with no movement. That position is finite,
    // so the raycast below still runs.
    if (Cursor_get_lockState() == kCursorLocked)
    {
        left->position = VuruzEngine_Vector2{-1.0f, -1.0f};
        left->delta = kZero2;
    }
    else
    {
        // The delta is taken before the stored position is replaced: from (300, 200) to (304, 198)
        // gives (4, -2).
        left->delta = VuruzEngine_Vector2{position.x - left->position.x, position.y - left->position.y};
        left->position = position;
    }
    left->scrollDelta = UIInput::MouseScrollDelta(input);
    left->button = kInputButtonLeft;
    // The only raycast of the mouse pass. Position, scroll and hit have to be complete at this
    // point, because the right and middle data copy them next.
    RaycastPointer(self, left);

    UIPointerData* right = nullptr;
    PointerInputModule_GetPointerData(self, kMouseRightId, &right, true);
    CopyFromTo(left, right);
    // CopyFromTo does not carry the button, so each copy is given its own.
    right->button = kInputButtonRight;
    UIPointerData* middle = nullptr;
    PointerInputModule_GetPointerData(self, kMouseMiddleId, &middle, true);
    CopyFromTo(left, middle);
    middle->button = kInputButtonMiddle;

    // Input buttons 0, 1 and 2 are left, right and middle. Each call joins one button's frame
    // state with the data filled above.
    MouseState_SetButtonState(self->m_MouseState, kInputButtonLeft, StateForMouseButton(self, 0), left);
    MouseState_SetButtonState(self->m_MouseState, kInputButtonRight, StateForMouseButton(self, 1), right);
    MouseState_SetButtonState(self->m_MouseState, kInputButtonMiddle, StateForMouseButton(self, 2), middle);
    return self->m_MouseState;
}

// Never creates an entry. An id without data gives null, which callers must check.
UIPointerData* PointerInputModule_GetLastPointerEventData(UIPointerModule* self, int32_t id)
{
    UIPointerData* data = nullptr;
    PointerInputModule_GetPointerData(self, id, &data, false);
    return data;
}

bool PointerInputModule_ShouldStartDrag(VuruzEngine_Vector2 pressPos, VuruzEngine_Vector2 currentPos, float threshold,
                                        bool useDragThreshold)
{
    if (!Finite(pressPos) || !Finite(currentPos))
        return false;
    // With the threshold switched off, any finite pair of positions starts the drag, even two
    // equal ones.
    if (!useDragThreshold)
        return true;
    const float dx = pressPos.x - currentPos.x;
    const float dy = pressPos.y - currentPos.y;
    // Comparing squares avoids a square root, and reaching the threshold exactly is enough. With
    // threshold 10, a move of (6, 8) gives 36 + 64 = 100 and starts, while (6, 7) gives 85 and
    // does not.
    return dx * dx + dy * dy >= threshold * threshold;
}

// With a locked cursor the hit is ignored and a null target is passed on, so the pointer hovers
// over nothing.
void PointerInputModule_ProcessMove(UIPointerModule* self, UIPointerData* pointerEvent)
{
    VuruzEngine_GameObject* target =
        Cursor_get_lockState() == kCursorLocked ? nullptr : pointerEvent->pointerCurrentRaycast.m_GameObject;
    BaseInputModule_HandlePointerExitAndEnter(Base(self), pointerEvent, target);
}

void PointerInputModule_ProcessDrag(UIPointerModule* self, UIPointerData* pointerEvent)
{
    // All three must hold for any drag event: the pointer moved, the cursor is not locked, and the
    // object chosen for dragging still exists.
    if (!PointerEventData_IsPointerMoving(pointerEvent) || Cursor_get_lockState() == kCursorLocked ||
        !UIExists(pointerEvent->pointerDrag))
        return;
    const float threshold = static_cast<float>(EventSystem_get_pixelDragThreshold(Base(self)->m_EventSystem));
    // The dragging flag makes the begin event fire once per drag. Until the threshold is reached,
    // nothing is sent and the press stays as it was.
    if (!pointerEvent->dragging && PointerInputModule_ShouldStartDrag(pointerEvent->pressPosition, pointerEvent->position,
                                                                      threshold, pointerEvent->useDragThreshold))
    {
        UIExecute(pointerEvent->pointerDrag, pointerEvent, ExecuteEvents_get_beginDragHandler());
        pointerEvent->dragging = true;
    }
    if (!pointerEvent->dragging)
        return;
    // When the drag belongs to a different object than the press, as with a button inside a
    // scrolling list, the pressed object is released and the click is called off. If one object
    // handles both, its press is kept.
    if (!UISameObject(pointerEvent->m_PointerPress, pointerEvent->pointerDrag))
    {
        // Sent before the press is cleared, because the receiver is read from m_PointerPress.
        UIExecute(pointerEvent->m_PointerPress, pointerEvent, ExecuteEvents_get_pointerUpHandler());
        pointerEvent->eligibleForClick = false;
        PointerEventData_set_pointerPress(pointerEvent, nullptr);
        pointerEvent->rawPointerPress = nullptr;
    }
    // Also reached in the call that began the drag, so the begin event and the first drag event go
    // out together.
    UIExecute(pointerEvent->pointerDrag, pointerEvent, ExecuteEvents_get_dragHandler());
}

// Answers from the hover target stored earlier and does no new raycast. An unknown id, or a hover
// target that no longer exists, gives false.
bool PointerInputModule_IsPointerOverGameObject(UIPointerModule* self, int32_t pointerId)
{
    UIPointerData* data = PointerInputModule_GetLastPointerEventData(self, pointerId);
    return data != nullptr && UIExists(data->pointerEnter);
}

void PointerInputModule_ClearSelection(UIPointerModule* self)
{
    VuruzEngine_EventSystems_BaseEventData* data = BaseInputModule_GetBaseEventData(Base(self));
    DictionaryEnumerator<int32_t, UIPointerData*> entries = Dictionary_GetEnumerator(self->m_PointerData);
    // Each pointer leaves its hover target before the map is cleared, because the entries are the
    // only record here of what is being hovered.
    while (DictionaryEnumerator_MoveNext(&entries))
        BaseInputModule_HandlePointerExitAndEnter(Base(self), entries.currentValue, nullptr);
    // Pointers start afresh after this: a finger still on the screen gets new data at its next
    // update and is reported as pressed again.
    Dictionary_Clear(self->m_PointerData);
    EventSystem_SetSelectedGameObject(Base(self)->m_EventSystem, nullptr, data);
}

void PointerInputModule_DeselectIfSelectionChanged(UIPointerModule* self, VuruzEngine_GameObject* currentOverGo,
                                                   VuruzEngine_EventSystems_BaseEventData* pointerEvent)
{
    // Compares the object that handles selection for the hovered one, not the hovered object
    // itself, so a child part of the selected control need not clear the selection.
    VuruzEngine_GameObject* selectHandler =
        EventDispatch_GetEventHandler<VuruzEngine_EventSystems_ISelectHandler*>(currentOverGo);
    // Only ever clears the selection; choosing a new one is left to the caller.
    if (!UISameObject(selectHandler, EventSystem_get_currentSelectedGameObject(Base(self)->m_EventSystem)))
        EventSystem_SetSelectedGameObject(Base(self)->m_EventSystem, nullptr, pointerEvent);
}

// Finds the method by name and parameter count on the module's own class, so overrides are
// reached. The count of 1 separates this overload from the one without parameters. The decltype
// supplies the native signature for the call.
UIMouseState* UIPointerModuleCalls::GetMousePointerEventData(UIPointerModule* module, int32_t id)
{
    return UI_VIRTUAL(decltype(&PointerInputModule_GetMousePointerEventData), module, Declaring(),
                      "GetMousePointerEventData", 1)(module, id);
}
void UIPointerModuleCalls::ProcessMove(UIPointerModule* module, UIPointerData* pointerEvent)
{
    UI_VIRTUAL(decltype(&PointerInputModule_ProcessMove), module, Declaring(), "ProcessMove", 1)(module, pointerEvent);
}
void UIPointerModuleCalls::ProcessDrag(UIPointerModule* module, UIPointerData* pointerEvent)
{
    UI_VIRTUAL(decltype(&PointerInputModule_ProcessDrag), module, Declaring(), "ProcessDrag", 1)(module, pointerEvent);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_PointerInputModule_MouseButtonEventData, VUZ_UI_LIBRARY_IMAGE, "",
                   "MouseButtonEventData", VO2ROD_DEF(System_Object), kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_PointerInputModule));
    // Stored natively as a 32-bit integer but shown to managed code as the enum. The slash in the
    // name marks a nested type.
    VO2ROD_FIELD(buttonState, "VuruzEngine.EventSystems.PointerEventData/FramePressState", kFieldAttrPublic);
    VO2ROD_FIELD(buttonData, "VuruzEngine.EventSystems.PointerEventData", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", NoArgumentsCtor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("PressedThisFrame", MouseButtonEventData_PressedThisFrame, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("ReleasedThisFrame", MouseButtonEventData_ReleasedThisFrame, "System.Boolean", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_PointerInputModule_ButtonState, VUZ_UI_LIBRARY_IMAGE, "", "ButtonState",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_PointerInputModule));
    VO2ROD_FIELD(m_Button, "VuruzEngine.EventSystems.PointerEventData/InputButton", kFieldAttrPrivate);
    VO2ROD_FIELD(m_EventData, "VuruzEngine.EventSystems.PointerInputModule/MouseButtonEventData", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", NoArgumentsCtor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_PointerInputModule_MouseState, VUZ_UI_LIBRARY_IMAGE, "", "MouseState",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_EventSystems_PointerInputModule));
    VO2ROD_FIELD(m_TrackedButtons,
                 "System.Collections.Generic.List`1<VuruzEngine.EventSystems.PointerInputModule/ButtonState>",
                 kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", MouseState_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("AnyPressesThisFrame", MouseState_AnyPressesThisFrame, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("AnyReleasesThisFrame", MouseState_AnyReleasesThisFrame, "System.Boolean", "", kMethodAttrPublic);
    VO2ROD_METHOD("GetButtonState", MouseState_GetButtonState,
                  "VuruzEngine.EventSystems.PointerInputModule/MouseButtonEventData",
                  "VuruzEngine.EventSystems.PointerEventData/InputButton", kMethodAttrPublic);
    // The parameter types form one string joined from several literals, so the commas at the ends
    // of the pieces are needed to keep the names apart.
    VO2ROD_METHOD("SetButtonState", MouseState_SetButtonState, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData/InputButton,"
                  "VuruzEngine.EventSystems.PointerEventData/FramePressState,"
                  "VuruzEngine.EventSystems.PointerEventData",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_EventSystems_PointerInputModule, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.EventSystems",
                   "PointerInputModule", VO2ROD_DEF(VuruzEngine_EventSystems_BaseInputModule),
                   kTypeAttrPublic | kTypeAttrAbstract)
    VO2ROD_FIELD(m_PointerData,
                 "System.Collections.Generic.Dictionary`2<System.Int32,VuruzEngine.EventSystems.PointerEventData>",
                 kFieldAttrFamily);
    VO2ROD_FIELD(m_MouseState, "VuruzEngine.EventSystems.PointerInputModule/MouseState", kFieldAttrPrivate);
    const uint32_t family = kMethodAttrFamily;
    const uint32_t familyVirtual = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", PointerInputModule_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    // The ampersand marks a by-reference parameter, which arrives natively as a pointer to the
    // data pointer.
    VO2ROD_METHOD("GetPointerData", PointerInputModule_GetPointerData, "System.Boolean",
                  "System.Int32,VuruzEngine.EventSystems.PointerEventData&,System.Boolean", family);
    VO2ROD_METHOD("RemovePointerData", PointerInputModule_RemovePointerData, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", family);
    VO2ROD_METHOD("GetTouchPointerEventData", PointerInputModule_GetTouchPointerEventData,
                  "VuruzEngine.EventSystems.PointerEventData", "VuruzEngine.Touch,System.Boolean&,System.Boolean&",
                  family);
    VO2ROD_METHOD("StateForMouseButton", StateForMouseButton, "VuruzEngine.EventSystems.PointerEventData/FramePressState",
                  "System.Int32", family);
    VO2ROD_METHOD("GetMousePointerEventData", GetMousePointerEventDataDefault,
                  "VuruzEngine.EventSystems.PointerInputModule/MouseState", "", familyVirtual);
    // UIPointerModuleCalls looks methods up by name and parameter count, so the name and the
    // single parameter here must stay in step with it.
    VO2ROD_METHOD("GetMousePointerEventData", PointerInputModule_GetMousePointerEventData,
                  "VuruzEngine.EventSystems.PointerInputModule/MouseState", "System.Int32", familyVirtual);
    VO2ROD_METHOD("GetLastPointerEventData", PointerInputModule_GetLastPointerEventData,
                  "VuruzEngine.EventSystems.PointerEventData", "System.Int32", family);
    // Registered as static, which is why the native function takes no self.
    VO2ROD_METHOD("ShouldStartDrag", PointerInputModule_ShouldStartDrag, "System.Boolean",
                  "VuruzEngine.Vector2,VuruzEngine.Vector2,System.Single,System.Boolean",
                  kMethodAttrPrivate | kMethodAttrStatic);
    VO2ROD_METHOD("ProcessMove", PointerInputModule_ProcessMove, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", familyVirtual);
    VO2ROD_METHOD("ProcessDrag", PointerInputModule_ProcessDrag, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData", familyVirtual);
    VO2ROD_METHOD("IsPointerOverGameObject", PointerInputModule_IsPointerOverGameObject, "System.Boolean",
                  "System.Int32", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("ClearSelection", PointerInputModule_ClearSelection, "System.Void", "", family);
    VO2ROD_METHOD("DeselectIfSelectionChanged", PointerInputModule_DeselectIfSelectionChanged, "System.Void",
                  "VuruzEngine.GameObject,VuruzEngine.EventSystems.BaseEventData", family);
    VO2ROD_METHOD("CopyFromTo", CopyFromTo, "System.Void",
                  "VuruzEngine.EventSystems.PointerEventData,VuruzEngine.EventSystems.PointerEventData",
                  kMethodAttrFamily | kMethodAttrStatic);
    VO2ROD_METHOD("ToString", PointerInputModule_ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
