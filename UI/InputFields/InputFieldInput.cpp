#include <algorithm>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/AbstractEventData.h"
#include "UI/EventSystems/BaseInput.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/InputFields/InputField.h"
#include "UI/InputFields/InputFieldRoutine.h"
#include "UI/InputFields/InputFieldText.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Plane.h"
#include "VuruzEngine/CoreModule/Ray.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/SystemInfo.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/UIModule/Canvas.h"
#include "VuruzEngine/UIModule/RectTransformUtility.h"

// The drag-scroll routine: extends the selection while the dragging pointer stays outside the label.
struct VuruzEngine_UI_InputField_DragOutside
{
    INPUT_FIELD_ROUTINE_HEAD;
    VuruzEngine_EventSystems_PointerEventData* m_EventData;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField_DragOutside);

namespace
{
typedef VuruzEngine_UI_InputField_DragOutside DragOutside;

constexpr char16_t kSeparators[] = {u' ', u'.', u',', u'\t', u'\r', u'\n'};
constexpr const char* kSelectAllCommand = "SelectAll";
constexpr int32_t kOperatingSystemMacOS = 1;
constexpr int32_t kKeyboardCanceled = 2;

bool IsSeparator(uint16_t c)
{
    return std::find(std::begin(kSeparators), std::end(kSeparators), c) != std::end(kSeparators);
}

VuruzEngine_EventSystems_EventSystem* CurrentEventSystem()
{
    VuruzEngine_EventSystems_EventSystem* current = EventSystem_get_current();
    return UIExists(current) ? current : nullptr;
}

bool IsLive(InputField* self)
{
    return UIBehaviour_CallIsActive(self);
}

bool IsInteractable(InputField* self)
{
    return Selectable_CallIsInteractable(&self->base);
}

bool HasLabelWithFont(InputField* self)
{
    return UIExists(self->m_TextComponent) && UIExists(Text_get_font(self->m_TextComponent));
}

VuruzEngine_RectTransform* LabelRect(InputField* self)
{
    return Graphic_get_rectTransform(&self->m_TextComponent->base.base);
}

VuruzEngine_Vector2 LocalPointInLabel(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    VuruzEngine_Vector2 local = {0.0f, 0.0f};
    if (!RectTransformUtility_ScreenPointToLocalPointInRectangle(
            LabelRect(self), eventData->position, PointerEventData_get_pressEventCamera(eventData), local))
        local = VuruzEngine_Vector2{0.0f, 0.0f};
    return local;
}

void Use(void* eventData)
{
    AbstractEventData_Use(static_cast<VuruzEngine_EventSystems_AbstractEventData*>(eventData));
}

VuruzEngine_TextGenerator* LabelGenerator(InputField* self)
{
    return Text_get_textGenerator(self->m_TextComponent);
}

ManagedList<VuruzEngine_UILineInfo>* Lines(VuruzEngine_TextGenerator* generator)
{
    return TextGenerator_get_lines(generator);
}

VuruzEngine_UICharInfo Character(VuruzEngine_TextGenerator* generator, int32_t index)
{
    return List_get_Item(TextGenerator_get_characters(generator), index);
}

int32_t VisibleCharacterCount(VuruzEngine_TextGenerator* generator)
{
    return TextGenerator_get_characterCount(generator) - 1;
}

void TakeKeyboardText(InputField* self)
{
    if (!self->m_ReadOnly)
        InputField_set_text(self, TouchScreenKeyboard_get_text(self->m_Keyboard));
    if (TouchScreenKeyboard_get_status(self->m_Keyboard) == kKeyboardCanceled)
        self->m_WasCanceled = true;
}

// Rebuilds the content from the keyboard's text; false when a line break ended the editing.
bool CopyFromKeyboard(InputField* self, ScriptingString* keyboardText)
{
    const std::u16string typed = TextUnits(keyboardText);
    self->m_Text = StringEmpty();
    std::u16string accepted;
    for (char16_t unit : typed)
    {
        uint16_t c = unit;
        if (c == '\r' || c == 3)
            c = '\n';
        c = InputField_ValidateTyped(self, self->m_Text, TextLength(self->m_Text), c);
        if (c == '\n' && self->m_LineType == kLineMultiSubmit)
        {
            TouchScreenKeyboard_set_text(self->m_Keyboard, self->m_Text);
            InputField_OnDeselect(self, nullptr);
            return false;
        }
        if (c == 0)
            continue;
        accepted.push_back(static_cast<char16_t>(c));
        self->m_Text = ManagedText(accepted);
    }
    if (self->m_CharacterLimit > 0 && TextLength(self->m_Text) > self->m_CharacterLimit)
        self->m_Text = String_Substring2(self->m_Text, 0, self->m_CharacterLimit);
    if (TouchScreenKeyboard_get_selectionReadable(self->m_Keyboard))
        InputField_UpdateCaretFromKeyboard(self);
    else
    {
        InputField_set_caretPositionInternal(self, TextLength(self->m_Text));
        InputField_set_caretSelectPositionInternal(self, TextLength(self->m_Text));
    }
    if (!StringEquals(self->m_Text, keyboardText))
        TouchScreenKeyboard_set_text(self->m_Keyboard, self->m_Text);
    InputField_SendOnValueChangedAndUpdateLabel(self);
    return true;
}

int32_t TypedCharacter(InputField* self, VuruzEngine_Event* evt)
{
    uint16_t c = Event_get_character(evt);
    if (!InputField_get_multiLine(self))
    {
        if (c == '\t' || c == '\r' || c == '\n')
            return kEditContinue;
        if (c == 3)
            c = '\n';
    }
    else if (c == '\r' || c == 3)
        c = '\n';
    if (InputField_IsValidChar(self, c))
        InputField_CallAppendChar(self, c);
    if (c == 0 && TextLength(InputField_get_compositionString(self)) > 0)
        InputField_UpdateLabel(self);
    return kEditContinue;
}

void CopySelection(InputField* self)
{
    InputField_set_clipboard(self->m_InputType != kInputPassword ? InputField_GetSelectedString(self) : StringEmpty());
}
} // namespace

VuruzEngine_EventSystems_BaseInput* InputField_get_input(InputField*)
{
    VuruzEngine_EventSystems_EventSystem* eventSystem = CurrentEventSystem();
    if (eventSystem == nullptr)
        return nullptr;
    VuruzEngine_EventSystems_BaseInputModule* module = EventSystem_get_currentInputModule(eventSystem);
    if (!UIExists(module))
        return nullptr;
    VuruzEngine_EventSystems_BaseInput* input = BaseInputModule_get_input(module);
    return UIExists(input) ? input : nullptr;
}

void InputField_ActivateInputField(InputField* self)
{
    if (!HasLabelWithFont(self) || !IsLive(self) || !IsInteractable(self))
        return;
    if (self->m_AllowInput && self->m_Keyboard != nullptr && !TouchScreenKeyboard_get_active(self->m_Keyboard))
    {
        TouchScreenKeyboard_set_active(self->m_Keyboard, true);
        TouchScreenKeyboard_set_text(self->m_Keyboard, self->m_Text);
    }
    self->m_ShouldActivateNextUpdate = true;
}

void InputField_ActivateInputFieldInternal(InputField* self)
{
    VuruzEngine_EventSystems_EventSystem* eventSystem = CurrentEventSystem();
    if (eventSystem == nullptr)
        return;
    VuruzEngine_GameObject* own = UIGameObjectOf(self);
    if (!UISameObject(EventSystem_get_currentSelectedGameObject(eventSystem), own))
        EventSystem_SetSelectedGameObject(eventSystem, own);
    VuruzEngine_EventSystems_BaseInput* input = InputField_get_input(self);
    if (input == nullptr)
        return;
    if (TouchScreenKeyboard_get_isSupported())
    {
        if (UIInput::TouchSupported(input))
            TouchScreenKeyboard_set_hideInput(InputField_get_shouldHideMobileInput(self));
        self->m_Keyboard = TouchScreenKeyboard_Open(self->m_Text, self->m_KeyboardType,
                                                    self->m_InputType == kInputAutoCorrect,
                                                    InputField_get_multiLine(self), self->m_InputType == kInputPassword,
                                                    false, StringEmpty(), self->m_CharacterLimit);
        InputField_MoveTextEnd(self, false);
    }
    else
    {
        UIInput::SetCompositionMode(input, 1);
        InputField_SelectAll(self);
    }
    self->m_AllowInput = true;
    self->m_OriginalText = self->m_Text;
    self->m_WasCanceled = false;
    InputField_SetCaretVisible(self);
    InputField_UpdateLabel(self);
}

void InputField_DeactivateInputField(InputField* self)
{
    if (!self->m_AllowInput)
        return;
    self->m_HasDoneFocusTransition = false;
    self->m_AllowInput = false;
    if (UIExists(self->m_Placeholder))
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->m_Placeholder),
                              String_IsNullOrEmpty(self->m_Text));
    if (UIExists(self->m_TextComponent) && IsInteractable(self))
    {
        if (self->m_WasCanceled)
            InputField_set_text(self, self->m_OriginalText);
        InputField_SendOnEndEdit(self);
        if (self->m_Keyboard != nullptr)
        {
            TouchScreenKeyboard_set_active(self->m_Keyboard, false);
            self->m_Keyboard = nullptr;
        }
        self->m_CaretPosition = self->m_CaretSelectPosition = 0;
        if (VuruzEngine_EventSystems_BaseInput* input = InputField_get_input(self))
            UIInput::SetCompositionMode(input, 0);
    }
    InputField_MarkGeometryAsDirty(self);
}

void InputField_LateUpdate(InputField* self)
{
    if (self->m_ShouldActivateNextUpdate)
    {
        self->m_ShouldActivateNextUpdate = false;
        if (!self->m_AllowInput)
        {
            InputField_ActivateInputFieldInternal(self);
            return;
        }
    }
    if (!TouchScreenKeyboard_get_isSupported() || !self->m_AllowInput)
        return;
    InputField_AssignPositioningIfNeeded(self);
    if (self->m_Keyboard == nullptr || TouchScreenKeyboard_get_status(self->m_Keyboard) != 0)
    {
        if (self->m_Keyboard != nullptr)
            TakeKeyboardText(self);
        InputField_OnDeselect(self, nullptr);
        return;
    }
    ScriptingString* keyboardText = TouchScreenKeyboard_get_text(self->m_Keyboard);
    if (!StringEquals(self->m_Text, keyboardText))
    {
        if (self->m_ReadOnly)
            TouchScreenKeyboard_set_text(self->m_Keyboard, self->m_Text);
        else if (!CopyFromKeyboard(self, keyboardText))
            return;
    }
    else if (self->m_HideMobileInput && TouchScreenKeyboard_get_selectionWritable(self->m_Keyboard))
    {
        const int32_t anchor = InputField_get_caretPositionInternal(self);
        // A negative length is refused by the keyboard, and the rest of this update with it.
        TouchScreenKeyboard_set_selectionRange(
            self->m_Keyboard, IntRange{anchor, InputField_get_caretSelectPositionInternal(self) - anchor});
    }
    else if (TouchScreenKeyboard_get_selectionReadable(self->m_Keyboard) && !self->m_HideMobileInput)
        InputField_UpdateCaretFromKeyboard(self);
    if (TouchScreenKeyboard_get_status(self->m_Keyboard) != 0)
    {
        if (TouchScreenKeyboard_get_status(self->m_Keyboard) == kKeyboardCanceled)
            self->m_WasCanceled = true;
        InputField_OnDeselect(self, nullptr);
    }
}

void InputField_UpdateCaretFromKeyboard(InputField* self)
{
    const IntRange selection = TouchScreenKeyboard_get_selectionRange(self->m_Keyboard);
    bool changed = false;
    if (InputField_get_caretPositionInternal(self) != selection.start)
    {
        changed = true;
        InputField_set_caretPositionInternal(self, selection.start);
    }
    if (InputField_get_caretSelectPositionInternal(self) != selection.start + selection.length)
    {
        changed = true;
        InputField_set_caretSelectPositionInternal(self, selection.start + selection.length);
    }
    if (!changed)
        return;
    self->m_BlinkStartTime = Time_get_unscaledTime();
    InputField_UpdateLabel(self);
}

void InputField_OnSelect(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    Selectable_OnSelect(&self->base, eventData);
    if (InputField_get_shouldActivateOnSelect(self))
        InputField_ActivateInputField(self);
}

void InputField_OnDeselect(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    InputField_DeactivateInputField(self);
    Selectable_OnDeselect(&self->base, eventData);
}

void InputField_OnPointerClick(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData->button == kInputButtonLeft)
        InputField_ActivateInputField(self);
}

void InputField_OnSubmit(InputField* self, VuruzEngine_EventSystems_BaseEventData*)
{
    if (IsLive(self) && IsInteractable(self) && !self->m_AllowInput)
        self->m_ShouldActivateNextUpdate = true;
}

bool InputField_MayDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    return IsLive(self) && IsInteractable(self) && eventData->button == kInputButtonLeft &&
           UIExists(self->m_TextComponent) && (self->m_Keyboard == nullptr || self->m_HideMobileInput);
}

void InputField_OnBeginDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (InputField_MayDrag(self, eventData))
        self->m_UpdateDrag = true;
}

void InputField_OnEndDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (InputField_MayDrag(self, eventData))
        self->m_UpdateDrag = false;
}

void InputField_OnDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!InputField_MayDrag(self, eventData))
        return;
    const VuruzEngine_Vector2 local = LocalPointInLabel(self, eventData);
    InputField_set_caretSelectPositionInternal(self,
                                               InputField_GetCharacterIndexFromPosition(self, local) + self->m_DrawStart);
    InputField_MarkGeometryAsDirty(self);
    self->m_DragPositionOutOfBounds = !RectTransformUtility_RectangleContainsScreenPoint(
        LabelRect(self), eventData->position, PointerEventData_get_pressEventCamera(eventData));
    if (self->m_DragPositionOutOfBounds && self->m_DragCoroutine == nullptr)
    {
        auto* routine = vo2rod_collections::NewObject<DragOutside>(VO2ROD_CLASS(VuruzEngine_UI_InputField_DragOutside));
        routine->m_Field = self;
        routine->m_EventData = eventData;
        self->m_DragCoroutine = MonoBehaviour_StartCoroutine(&self->base.base.base, &routine->header);
    }
    Use(eventData);
}

bool InputField_DragOutsideStep(ScriptingObject* routine)
{
    auto* self = reinterpret_cast<DragOutside*>(routine);
    InputField* field = self->m_Field;
    if (self->m_State < 0)
        return false;
    if (field->m_UpdateDrag && field->m_DragPositionOutOfBounds)
    {
        const VuruzEngine_Vector2 local = LocalPointInLabel(field, self->m_EventData);
        const VuruzEngine_Rect rect = RectTransform_get_rect(LabelRect(field));
        const bool multiLine = InputField_get_multiLine(field);
        if (multiLine)
        {
            if (local.y > rect.y + rect.height)
                InputField_MoveUp(field, true, true);
            else if (local.y < rect.y)
                InputField_MoveDown(field, true, true);
        }
        else
        {
            if (local.x < rect.x)
                InputField_MoveLeft(field, true, false);
            else if (local.x > rect.x + rect.width)
                InputField_MoveRight(field, true, false);
        }
        InputField_UpdateLabel(field);
        const float delay = multiLine ? 0.1f : 0.05f;
        if (field->m_DragWait == nullptr)
        {
            field->m_DragWait = vo2rod_collections::NewObject<VuruzEngine_WaitForRealtimeSeconds>(
                VO2ROD_CLASS(VuruzEngine_WaitForRealtimeSeconds));
            WaitForRealtimeSeconds_ctor(field->m_DragWait, delay);
        }
        else
            field->m_DragWait->m_WaitTime = delay;
        self->m_Current = &field->m_DragWait->base.header;
        self->m_State = 1;
        return true;
    }
    field->m_DragCoroutine = nullptr;
    self->m_State = -1;
    return false;
}

void InputField_OnPointerDown(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (!InputField_MayDrag(self, eventData))
        return;
    if (VuruzEngine_EventSystems_EventSystem* eventSystem = CurrentEventSystem())
        EventSystem_SetSelectedGameObject(eventSystem, UIGameObjectOf(self), &eventData->base);
    const bool wasFocused = self->m_AllowInput;
    Selectable_OnPointerDown(&self->base, eventData);
    if (TouchScreenKeyboard_get_isSupported() &&
        (self->m_Keyboard == nullptr || !TouchScreenKeyboard_get_active(self->m_Keyboard)))
    {
        InputField_OnSelect(self, &eventData->base);
        return;
    }
    if (wasFocused)
    {
        const VuruzEngine_Vector2 local = LocalPointInLabel(self, eventData);
        const int32_t index = InputField_GetCharacterIndexFromPosition(self, local) + self->m_DrawStart;
        InputField_set_caretPositionInternal(self, index);
        InputField_set_caretSelectPositionInternal(self, index);
    }
    InputField_UpdateLabel(self);
    Use(eventData);
}

void InputField_DoStateTransition(InputField* self, int32_t state, bool instant)
{
    if (self->m_HasDoneFocusTransition)
        state = kSelectionHighlighted;
    else if (state == kSelectionPressed)
        self->m_HasDoneFocusTransition = true;
    Selectable_DoStateTransition(&self->base, state, instant);
}

void InputField_OnUpdateSelected(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    if (!self->m_AllowInput)
        return;
    bool consumed = false;
    while (Event_PopEvent(self->m_ProcessingEvent))
    {
        const int32_t type = Event_get_rawType(self->m_ProcessingEvent);
        if (type == kEventKeyDown)
        {
            consumed = true;
            if (InputField_KeyPressed(self, self->m_ProcessingEvent) == kEditFinish)
            {
                InputField_DeactivateInputField(self);
                break;
            }
        }
        else if ((type == kEventValidateCommand || type == kEventExecuteCommand) &&
                 scripting_string_to_utf8(Event_get_commandName(self->m_ProcessingEvent)) == kSelectAllCommand)
        {
            InputField_SelectAll(self);
            consumed = true;
        }
    }
    if (consumed)
        InputField_UpdateLabel(self);
    Use(eventData);
}

void InputField_ProcessEvent(InputField* self, VuruzEngine_Event* evt)
{
    InputField_KeyPressed(self, evt);
}

int32_t InputField_KeyPressed(InputField* self, VuruzEngine_Event* evt)
{
    const int32_t modifiers = Event_get_modifiers(evt);
    const bool ctrl = SystemInfo_get_operatingSystemFamily() == kOperatingSystemMacOS
                          ? (modifiers & kModifierCommand) != 0
                          : (modifiers & kModifierControl) != 0;
    const bool shift = (modifiers & kModifierShift) != 0;
    const bool alt = (modifiers & kModifierAlt) != 0;
    const bool ctrlOnly = ctrl && !alt && !shift;
    switch (Event_get_keyCode(evt))
    {
        case 8:
            InputField_Backspace(self);
            return kEditContinue;
        case 127:
            InputField_ForwardSpace(self);
            return kEditContinue;
        case 278:
            InputField_MoveTextStart(self, shift);
            return kEditContinue;
        case 279:
            InputField_MoveTextEnd(self, shift);
            return kEditContinue;
        case 97:
            if (!ctrlOnly)
                break;
            InputField_SelectAll(self);
            return kEditContinue;
        case 99:
            if (!ctrlOnly)
                break;
            CopySelection(self);
            return kEditContinue;
        case 118:
            if (!ctrlOnly)
                break;
            InputField_CallAppendString(self, InputField_get_clipboard());
            return kEditContinue;
        case 120:
            if (!ctrlOnly)
                break;
            CopySelection(self);
            InputField_Delete(self);
            InputField_SendOnValueChanged(self);
            InputField_UpdateLabel(self);
            return kEditContinue;
        case 276:
            InputField_MoveLeft(self, shift, ctrl);
            return kEditContinue;
        case 275:
            InputField_MoveRight(self, shift, ctrl);
            return kEditContinue;
        case 273:
            InputField_MoveUp(self, shift, true);
            return kEditContinue;
        case 274:
            InputField_MoveDown(self, shift, true);
            return kEditContinue;
        case 13:
        case 271:
            if (self->m_LineType == kLineMultiNewline)
                break;
            return kEditFinish;
        case 27:
            self->m_WasCanceled = true;
            return kEditFinish;
        default:
            break;
    }
    return TypedCharacter(self, evt);
}

void InputField_MoveLeft(InputField* self, bool shift, bool ctrl)
{
    const int32_t anchor = InputField_get_caretPositionInternal(self);
    const int32_t focus = InputField_get_caretSelectPositionInternal(self);
    if (InputField_get_hasSelection(self) && !shift)
    {
        const int32_t to = std::min(anchor, focus);
        InputField_set_caretPositionInternal(self, to);
        InputField_set_caretSelectPositionInternal(self, to);
        return;
    }
    const int32_t position = ctrl ? InputField_FindPrevWordBegin(self) : focus - 1;
    if (!shift)
        InputField_set_caretPositionInternal(self, position);
    InputField_set_caretSelectPositionInternal(self, position);
}

void InputField_MoveRight(InputField* self, bool shift, bool ctrl)
{
    const int32_t anchor = InputField_get_caretPositionInternal(self);
    const int32_t focus = InputField_get_caretSelectPositionInternal(self);
    if (InputField_get_hasSelection(self) && !shift)
    {
        const int32_t to = std::max(anchor, focus);
        InputField_set_caretPositionInternal(self, to);
        InputField_set_caretSelectPositionInternal(self, to);
        return;
    }
    const int32_t position = ctrl ? InputField_FindNextWordBegin(self) : focus + 1;
    if (!shift)
        InputField_set_caretPositionInternal(self, position);
    InputField_set_caretSelectPositionInternal(self, position);
}

void InputField_MoveUp(InputField* self, bool shift, bool goToFirstChar)
{
    if (InputField_get_hasSelection(self) && !shift)
    {
        const int32_t to =
            std::min(InputField_get_caretPositionInternal(self), InputField_get_caretSelectPositionInternal(self));
        InputField_set_caretPositionInternal(self, to);
        InputField_set_caretSelectPositionInternal(self, to);
    }
    const int32_t position =
        InputField_get_multiLine(self)
            ? InputField_LineUpCharacterPosition(self, InputField_get_caretSelectPositionInternal(self), goToFirstChar)
            : 0;
    if (!shift)
        InputField_set_caretPositionInternal(self, position);
    InputField_set_caretSelectPositionInternal(self, position);
}

void InputField_MoveDown(InputField* self, bool shift, bool goToLastChar)
{
    if (InputField_get_hasSelection(self) && !shift)
    {
        const int32_t to =
            std::max(InputField_get_caretPositionInternal(self), InputField_get_caretSelectPositionInternal(self));
        InputField_set_caretPositionInternal(self, to);
        InputField_set_caretSelectPositionInternal(self, to);
    }
    const int32_t position =
        InputField_get_multiLine(self)
            ? InputField_LineDownCharacterPosition(self, InputField_get_caretSelectPositionInternal(self), goToLastChar)
            : TextLength(self->m_Text);
    if (!shift)
        InputField_set_caretPositionInternal(self, position);
    InputField_set_caretSelectPositionInternal(self, position);
}

int32_t InputField_FindNextWordBegin(InputField* self)
{
    const int32_t length = TextLength(self->m_Text);
    const int32_t from = InputField_get_caretSelectPositionInternal(self) + 1;
    if (from >= length)
        return length;
    for (int32_t i = from; i < length; ++i)
        if (IsSeparator(TextAt(self->m_Text, i)))
            return i + 1;
    return length;
}

int32_t InputField_FindPrevWordBegin(InputField* self)
{
    const int32_t from = InputField_get_caretSelectPositionInternal(self) - 2;
    if (from < 0)
        return 0;
    for (int32_t i = std::min(from, TextLength(self->m_Text) - 1); i >= 0; --i)
        if (IsSeparator(TextAt(self->m_Text, i)))
            return i + 1;
    return 0;
}

int32_t InputField_LineUpCharacterPosition(InputField* self, int32_t originalPos, bool goToFirstChar)
{
    VuruzEngine_TextGenerator* generator = self->m_InputTextGenerator;
    if (generator == nullptr || originalPos >= List_get_Count(TextGenerator_get_characters(generator)))
        return 0;
    const VuruzEngine_UICharInfo original = Character(generator, originalPos);
    const int32_t line = InputField_DetermineCharacterLine(originalPos, generator);
    if (line <= 0)
        return goToFirstChar ? 0 : originalPos;
    const int32_t endCharIdx = List_get_Item(Lines(generator), line).startCharIdx - 1;
    for (int32_t i = List_get_Item(Lines(generator), line - 1).startCharIdx; i < endCharIdx; ++i)
        if (Character(generator, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return endCharIdx;
}

int32_t InputField_LineDownCharacterPosition(InputField* self, int32_t originalPos, bool goToLastChar)
{
    VuruzEngine_TextGenerator* generator = self->m_InputTextGenerator;
    if (generator == nullptr || originalPos >= VisibleCharacterCount(generator))
        return TextLength(self->m_Text);
    const VuruzEngine_UICharInfo original = Character(generator, originalPos);
    const int32_t line = InputField_DetermineCharacterLine(originalPos, generator);
    if (line + 1 >= TextGenerator_get_lineCount(generator))
        return goToLastChar ? TextLength(self->m_Text) : originalPos;
    const int32_t endCharIdx = InputField_GetLineEndPosition(generator, line + 1);
    for (int32_t i = List_get_Item(Lines(generator), line + 1).startCharIdx; i < endCharIdx; ++i)
        if (Character(generator, i).cursorPos.x >= original.cursorPos.x)
            return i;
    return endCharIdx;
}

int32_t InputField_GetUnclampedCharacterLineFromPosition(InputField* self, VuruzEngine_Vector2 pos,
                                                         VuruzEngine_TextGenerator* generator)
{
    if (!InputField_get_multiLine(self))
        return 0;
    const float y = pos.y * Text_get_pixelsPerUnit(self->m_TextComponent);
    float lastBottomY = 0.0f;
    const int32_t count = TextGenerator_get_lineCount(generator);
    for (int32_t i = 0; i < count; ++i)
    {
        const VuruzEngine_UILineInfo line = List_get_Item(Lines(generator), i);
        const float topY = line.topY;
        const float bottomY = topY - static_cast<float>(line.height);
        if (y > topY)
        {
            const float leading = topY - lastBottomY;
            return y > topY - 0.5f * leading ? i - 1 : i;
        }
        if (y > bottomY)
            return i;
        lastBottomY = bottomY;
    }
    return count;
}

int32_t InputField_GetCharacterIndexFromPosition(InputField* self, VuruzEngine_Vector2 pos)
{
    VuruzEngine_TextGenerator* generator = LabelGenerator(self);
    if (TextGenerator_get_lineCount(generator) == 0)
        return 0;
    const int32_t line = InputField_GetUnclampedCharacterLineFromPosition(self, pos, generator);
    if (line < 0)
        return 0;
    if (line >= TextGenerator_get_lineCount(generator))
        return VisibleCharacterCount(generator);
    const int32_t startCharIndex = List_get_Item(Lines(generator), line).startCharIdx;
    const int32_t endCharIndex = InputField_GetLineEndPosition(generator, line);
    const float pixelsPerUnit = Text_get_pixelsPerUnit(self->m_TextComponent);
    for (int32_t i = startCharIndex; i < endCharIndex && i < VisibleCharacterCount(generator); ++i)
    {
        const VuruzEngine_UICharInfo info = Character(generator, i);
        const float left = info.cursorPos.x / pixelsPerUnit;
        const float right = left + info.charWidth / pixelsPerUnit;
        if (pos.x - left < right - pos.x)
            return i;
    }
    return endCharIndex;
}

VuruzEngine_Vector2 InputField_ScreenToLocal(InputField* self, VuruzEngine_Vector2 screen)
{
    VuruzEngine_Canvas* canvas = Graphic_get_canvas(&self->m_TextComponent->base.base);
    if (!UIExists(canvas))
        return screen;
    auto* label = reinterpret_cast<VuruzEngine_Transform*>(LabelRect(self));
    VuruzEngine_Vector3 point = {0.0f, 0.0f, 0.0f};
    if (Canvas_get_renderMode(canvas) == 0)
        point = Transform_InverseTransformPoint(label, VuruzEngine_Vector3{screen.x, screen.y, 0.0f});
    else
    {
        VuruzEngine_Camera* camera = Canvas_get_worldCamera(canvas);
        if (!UIExists(camera))
            return VuruzEngine_Vector2{0.0f, 0.0f};
        VuruzEngine_Ray ray = Camera_ScreenPointToRay(camera, VuruzEngine_Vector3{screen.x, screen.y, 0.0f});
        VuruzEngine_Plane plane = {};
        Plane_ctor(&plane, Transform_get_forward(label), Transform_get_position(label));
        float distance = 0.0f;
        Plane_Raycast(&plane, ray, distance);
        point = Transform_InverseTransformPoint(label, Ray_GetPoint(&ray, distance));
    }
    return VuruzEngine_Vector2{point.x, point.y};
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_InputField_DragOutside, VUZ_UI_LIBRARY_IMAGE, "", "MouseDragOutsideRect",
                   VO2ROD_DEF(System_Object), kTypeAttrNestedPrivate | kTypeAttrSealed)
    INPUT_FIELD_ROUTINE_RECORD();
    VO2ROD_FIELD(m_EventData, "VuruzEngine.EventSystems.PointerEventData", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", InputField_DragOutsideStep, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
