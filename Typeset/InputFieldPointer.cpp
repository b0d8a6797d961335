/*
 * Turns pointer presses and drags into caret and selection changes. One gate check guards every
 * handler; past it, the pointer position is mapped through the text's current layout to a string
 * index, which the editor stores and from which the caret index is derived. A drag that leaves the
 * viewport starts a coroutine that goes on extending the selection on a timer until the drag ends
 * or the pointer is back inside. The handlers and that loop share m_IsDragging,
 * m_DragOutsideViewport and m_DragRoutine on the field, so the loop works only after a drag has
 * begun.
 */
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/InputField.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldLayout.h"
#include "Typeset/InputFieldRoutine.h"
#include "Typeset/Text.h"
#include "Typeset/TextUtilities.h"
#include "Typeset/TypesetImage.h"
#include "UI/EventSystems/AbstractEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

// The drag loop: extends the selection while the dragging pointer stays outside the viewport.
struct Typeset_TYP_InputField_DragOutsideViewportLoop
{
    TYP_INPUT_FIELD_ROUTINE_HEAD;
    VuruzEngine_EventSystems_PointerEventData* m_EventData;
    VuruzEngine_WaitForRealtimeSeconds* m_Wait;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_DragOutsideViewportLoop);

namespace
{
typedef Typeset_TYP_InputField Field;
typedef Typeset_TYP_InputField_DragOutsideViewportLoop DragLoop;

constexpr int32_t kLeftButton = 0;
constexpr int32_t kKeyRightShift = 303;
constexpr int32_t kKeyLeftShift = 304;

void Use(VuruzEngine_EventSystems_PointerEventData* eventData)
{
    AbstractEventData_Use(reinterpret_cast<VuruzEngine_EventSystems_AbstractEventData*>(eventData));
}

VuruzEngine_Vector3 PointOf(VuruzEngine_EventSystems_PointerEventData* eventData)
{
    return VuruzEngine_Vector3{eventData->position.x, eventData->position.y, 0.0f};
}

// The string index the pointer's side of the character stands for; -1 for no side.
int32_t StringIndexUnder(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    // The editor gets a fresh copy of the layout before it converts an index, since an old copy
    // could name characters the text no longer has. The text component is read without a test here
    // because both callers have passed MayDrag.
    editor.SetLayout(InputFieldLayoutOf(self->m_TextComponent->m_textInfo));
    int32_t side = kCaretNone;
    const int32_t index = TYP_TextUtilities_GetCursorIndexFromPosition(
        self->m_TextComponent, PointOf(eventData), PointerEventData_get_pressEventCamera(eventData), &side);
    // The right side of a character means the gap after it: if caret index 4 maps to string index
    // 4, the left side gives 4 and the right side gives 5.
    if (side == kCaretRight)
        return editor.CaretIndexToStringIndex(index) + 1;
    if (side == kCaretLeft)
        return editor.CaretIndexToStringIndex(index);
    return -1;
}
} // namespace

// Gates presses as well as drags. The null test has to stand before the button is read, and a
// field that holds an on-screen keyboard object takes neither.
bool TYP_InputField_MayDrag(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    return UIBehaviour_CallIsActive(self) && Selectable_CallIsInteractable(&self->base) && eventData != nullptr &&
           eventData->button == kLeftButton && UIExists(self->m_TextComponent) && self->m_SoftKeyboard == nullptr;
}

void TYP_InputField_OnBeginDrag(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (TYP_InputField_MayDrag(self, eventData))
        self->m_IsDragging = true;
}

void TYP_InputField_OnEndDrag(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (TYP_InputField_MayDrag(self, eventData))
        self->m_IsDragging = false;
}

void TYP_InputField_OnDrag(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!TYP_InputField_MayDrag(self, eventData))
        return;
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    const int32_t focus = StringIndexUnder(self, eventData);
    // With no side under the pointer the index is -1 and the focus keeps its last place. The
    // anchor is not touched in either case, so the selection grows or shrinks from where it began.
    if (focus >= 0)
        editor.SetStringFocus(focus);
    editor.SetCaretFocus(editor.StringIndexToCaretIndex(editor.StringFocus()));
    TYP_InputField_MarkCaretGeometryDirty(self);
    VuruzEngine_Camera* camera = PointerEventData_get_pressEventCamera(eventData);
    // Set before the coroutine starts, because the loop ends at its next step when this flag is
    // false.
    self->m_DragOutsideViewport = UIExists(self->m_TextViewport) &&
                                  !RectTransformUtility_RectangleContainsScreenPoint(self->m_TextViewport,
                                                                                     eventData->position, camera);
    // A non-null routine means a loop is already running, so repeated drag events outside the
    // viewport do not start a second one.
    if (self->m_DragOutsideViewport && self->m_DragRoutine == nullptr)
        self->m_DragRoutine =
            MonoBehaviour_StartCoroutine(&self->base.base.base, TYP_InputField_NewDragOutsideLoop(self, eventData));
    Use(eventData);
}

ScriptingObject* TYP_InputField_NewDragOutsideLoop(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    auto* loop = vo2rod_collections::NewObject<DragLoop>(VO2ROD_CLASS(Typeset_TYP_InputField_DragOutsideViewportLoop));
    loop->m_Field = self;
    // The loop keeps the event object itself, not a copy of its position, so each step reads the
    // position the object holds at that moment.
    loop->m_EventData = eventData;
    return &loop->header;
}

bool TYP_InputField_DragOutsideStep(ScriptingObject* routine)
{
    auto* loop = reinterpret_cast<DragLoop*>(routine);
    Field* field = loop->m_Field;
    if (loop->m_State < 0)
        return false;
    // Clearing m_DragRoutine lets a later drag outside the viewport start a new loop, and the
    // state of -1 makes any further call on this one return false at once.
    if (!field->m_IsDragging || !field->m_DragOutsideViewport || !UIExists(field->m_TextViewport))
    {
        field->m_DragRoutine = nullptr;
        loop->m_State = -1;
        return false;
    }
    InputFieldEditor& editor = TYP_InputField_Editor(field);
    VuruzEngine_Vector2 local = {0.0f, 0.0f};
    RectTransformUtility_ScreenPointToLocalPointInRectangle(
        field->m_TextViewport, loop->m_EventData->position, PointerEventData_get_pressEventCamera(loop->m_EventData),
        local);
    const VuruzEngine_Rect rect = RectTransform_get_rect(field->m_TextViewport);
    const bool multiLine = editor.MultiLine();
    if (multiLine)
    {
        // Only the vertical position counts in a multi-line field. A pointer beside the viewport
        // but between its top and bottom edges moves nothing, yet the loop goes on waiting.
        if (local.y > rect.y + rect.height)
            editor.MoveUp(true, true);
        else if (local.y < rect.y)
            editor.MoveDown(true, true);
    }
    else
    {
        // With rect.x at -80 and a width of 160 the right edge is 80, so a pointer at local x 95
        // moves the focus right and one at 10 leaves it alone.
        if (local.x < rect.x)
            editor.MoveLeft(true, false);
        else if (local.x > rect.x + rect.width)
            editor.MoveRight(true, false);
    }
    TYP_InputField_RefreshLabel(field);
    // At most about 10 steps a second in a multi-line field and 20 in a single-line one.
    const float delay = multiLine ? 0.1f : 0.05f;
    // One wait object serves the whole loop: the first step creates it and later steps only set
    // its time again.
    if (loop->m_Wait == nullptr)
    {
        loop->m_Wait = vo2rod_collections::NewObject<VuruzEngine_WaitForRealtimeSeconds>(
            VO2ROD_CLASS(VuruzEngine_WaitForRealtimeSeconds));
        WaitForRealtimeSeconds_ctor(loop->m_Wait, delay);
    }
    else
        loop->m_Wait->m_WaitTime = delay;
    // Whoever drives the enumerator reads the wait from m_Current after a true result, so it must
    // be in place before the return.
    loop->m_Current = &loop->m_Wait->base.header;
    loop->m_State = 1;
    return true;
}

void TYP_InputField_OnPointerDown(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!TYP_InputField_MayDrag(self, eventData))
        return;
    VuruzEngine_EventSystems_EventSystem* system = EventSystem_get_current();
    if (UIExists(system))
        EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self), &eventData->base);
    InputFieldEditor& editor = TYP_InputField_Editor(self);
    // Read before the base handler and OnSelect run, so the choice below rests on the state before
    // them.
    const bool wasEditing = editor.IsEditing();
    Selectable_OnPointerDown(&self->base, eventData);
    // On mobile the press only selects the field: no click time is stored, no caret is placed and
    // the event is not marked as used.
    if (Application_get_isMobilePlatform() &&
        (self->m_SoftKeyboard == nullptr || !TouchScreenKeyboard_get_active(self->m_SoftKeyboard)))
    {
        TYP_InputField_OnSelect(self, &eventData->base);
        return;
    }
    const bool shift = Input_GetKey(kKeyLeftShift) || Input_GetKey(kKeyRightShift);
    const float now = Time_get_unscaledTime();
    const float previous = self->m_LastClickTime;
    // Stored even when the caret code below is skipped, so the click that focuses the field can
    // count as the first half of a double click.
    self->m_LastClickTime = now;
    // A first click on a field that selects all on focus must not place the caret, or it would
    // undo that selection.
    if (wasEditing || !self->m_OnFocusSelectAll)
    {
        const int32_t index = StringIndexUnder(self, eventData);
        if (index >= 0)
        {
            editor.SetStringFocus(index);
            // Shift leaves the string anchor alone: with the anchor at 2, a shift-click at 7
            // stores string indices 2 and 7, while a plain click stores 7 for both.
            if (!shift)
                editor.SetStringAnchor(index);
        }
        // With a delay of 0.5 and the last click at 10.0, a click at 10.3 selects a word and one
        // at 10.6 places the caret.
        if (now < previous + self->m_DoubleClickDelay)
        {
            const int32_t word = TYP_TextUtilities_FindIntersectingWord(
                self->m_TextComponent, PointOf(eventData), PointerEventData_get_pressEventCamera(eventData));
            editor.SelectWordOrCharacter(word);
        }
        else
        {
            const int32_t caret = editor.StringIndexToCaretIndex(editor.StringAnchor());
            editor.SetCaretAnchor(caret);
            editor.SetCaretFocus(caret);
        }
    }
    TYP_InputField_RefreshLabel(self);
    Use(eventData);
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField_DragOutsideViewportLoop, VUZ_TYPESET_IMAGE, "", "DragOutsideViewportLoop",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    TYP_INPUT_FIELD_ROUTINE_RECORD();
    VO2ROD_FIELD(m_EventData, "VuruzEngine.EventSystems.PointerEventData", kFieldAttrPublic);
    VO2ROD_FIELD(m_Wait, "VuruzEngine.WaitForRealtimeSeconds", kFieldAttrPrivate);
    // The step is bound as MoveNext, the method an enumerator's driver calls, so its false result
    // ends the coroutine.
    VO2ROD_METHOD("MoveNext", TYP_InputField_DragOutsideStep, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
