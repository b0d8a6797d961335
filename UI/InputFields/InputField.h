#pragma once
#include <cstdint>
#include "UI/EventSystems/BaseInput.h"
#include "UI/Selectables/Selectable.h"
#include "UI/Text/Text.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct VuruzEngine_TouchScreenKeyboard;
struct VuruzEngine_Event;
struct VuruzEngine_Coroutine;
struct VuruzEngine_WaitForRealtimeSeconds;
struct VuruzEngine_UI_VertexHelper;

// VuruzEngine.UI.InputField nested enumerations.
enum InputFieldContentType : int32_t
{
    kContentStandard = 0,
    kContentAutocorrected = 1,
    kContentIntegerNumber = 2,
    kContentDecimalNumber = 3,
    kContentAlphanumeric = 4,
    kContentName = 5,
    kContentEmailAddress = 6,
    kContentPassword = 7,
    kContentPin = 8,
    kContentCustom = 9,
};
enum InputFieldInputType : int32_t
{
    kInputStandard = 0,
    kInputAutoCorrect = 1,
    kInputPassword = 2,
};
enum InputFieldLineType : int32_t
{
    kLineSingle = 0,
    kLineMultiSubmit = 1,
    kLineMultiNewline = 2,
};
enum InputFieldCharacterValidation : int32_t
{
    kValidationNone = 0,
    kValidationInteger = 1,
    kValidationDecimal = 2,
    kValidationAlphanumeric = 3,
    kValidationName = 4,
    kValidationEmailAddress = 5,
};
enum InputFieldEditState : int32_t
{
    kEditContinue = 0,
    kEditFinish = 1,
};

// InputField/SubmitEvent and /ValueChangedEvent: raised with the content (a string, in the reference shape).
struct VuruzEngine_UI_InputField_SubmitEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField_SubmitEvent);
struct VuruzEngine_UI_InputField_ValueChangedEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField_ValueChangedEvent);
// InputField/InputValidator: (text, insertion index, added character) -> character to insert, or 0.
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField_InputValidator);

// VuruzEngine.UI.InputField: one editable string shown through a Text label. Where the on-screen
// keyboard exists the keyboard holds the text while focused and the field copies it back every late
// update; elsewhere the field edits in place from queued key events. Main thread only.
struct VuruzEngine_UI_InputField
{
    VuruzEngine_UI_Selectable base;
    VuruzEngine_UI_Text* m_TextComponent;
    VuruzEngine_UI_Graphic* m_Placeholder;
    int32_t m_ContentType;
    int32_t m_InputType;
    uint16_t m_AsteriskChar;
    int32_t m_KeyboardType;
    int32_t m_LineType;
    bool m_HideMobileInput;
    int32_t m_CharacterValidation;
    int32_t m_CharacterLimit;
    VuruzEngine_UI_InputField_SubmitEvent* m_OnEndEdit;
    VuruzEngine_UI_InputField_ValueChangedEvent* m_OnValueChanged;
    System_MulticastDelegate* m_OnValidateInput;
    VuruzEngine_Color m_CaretColor;
    bool m_CustomCaretColor;
    VuruzEngine_Color m_SelectionColor;
    ScriptingString* m_Text;
    float m_CaretBlinkRate;
    int32_t m_CaretWidth;
    bool m_ReadOnly;
    VuruzEngine_TouchScreenKeyboard* m_Keyboard;
    int32_t m_CaretPosition;
    int32_t m_CaretSelectPosition;
    VuruzEngine_RectTransform* m_CaretRectTransform;
    ScriptingArray* m_CursorVerts;
    VuruzEngine_TextGenerator* m_InputTextGenerator;
    VuruzEngine_CanvasRenderer* m_CaretRenderer;
    bool m_PreventFontCallback;
    VuruzEngine_Mesh* m_Mesh;
    bool m_AllowInput;
    bool m_ShouldActivateNextUpdate;
    bool m_UpdateDrag;
    bool m_DragPositionOutOfBounds;
    bool m_CaretVisible;
    VuruzEngine_Coroutine* m_BlinkCoroutine;
    float m_BlinkStartTime;
    int32_t m_DrawStart;
    int32_t m_DrawEnd;
    VuruzEngine_Coroutine* m_DragCoroutine;
    ScriptingString* m_OriginalText;
    bool m_WasCanceled;
    bool m_HasDoneFocusTransition;
    VuruzEngine_WaitForRealtimeSeconds* m_DragWait;
    VuruzEngine_Event* m_ProcessingEvent;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_InputField*, "VuruzEngine.UI.InputField", VuruzEngine_UI_InputField);

typedef VuruzEngine_UI_InputField InputField;

// Typed text stops here: the field already holds more characters than this.
constexpr int32_t kInputFieldTypingCeiling = 16381;

void InputField_ctor(InputField* self);

// Text model (InputField.cpp).
#define INPUT_FIELD_GETTER(Type, name, member) Type InputField_get_##name(InputField* self);
#include "UI/InputFields/InputFieldGetters.inc"
#undef INPUT_FIELD_GETTER
ScriptingString* InputField_get_text(InputField* self);
// Cleans, validates and cuts the value; one value-changed event for the whole assignment.
void InputField_set_text(InputField* self, ScriptingString* value);
void InputField_set_textComponent(InputField* self, VuruzEngine_UI_Text* value);
void InputField_set_placeholder(InputField* self, VuruzEngine_UI_Graphic* value);
// Applies the preset to line, input and keyboard type and validation.
void InputField_set_contentType(InputField* self, int32_t value);
void InputField_set_lineType(InputField* self, int32_t value);
void InputField_set_inputType(InputField* self, int32_t value);
void InputField_set_keyboardType(InputField* self, int32_t value);
void InputField_set_characterValidation(InputField* self, int32_t value);
// Negative limits store 0 (no limit).
void InputField_set_characterLimit(InputField* self, int32_t value);
void InputField_set_asteriskChar(InputField* self, uint16_t value);
void InputField_set_readOnly(InputField* self, bool value);
void InputField_set_caretBlinkRate(InputField* self, float value);
void InputField_set_caretWidth(InputField* self, int32_t value);
VuruzEngine_Color InputField_get_caretColor(InputField* self);
void InputField_set_caretColor(InputField* self, VuruzEngine_Color value);
void InputField_set_customCaretColor(InputField* self, bool value);
void InputField_set_selectionColor(InputField* self, VuruzEngine_Color value);
void InputField_set_onValidateInput(InputField* self, System_MulticastDelegate* value);
bool InputField_get_multiLine(InputField* self);
// The field's own text box stays hidden except where the platform offers to show it.
bool InputField_get_shouldHideMobileInput(InputField* self);
void InputField_set_shouldHideMobileInput(InputField* self, bool value);
bool InputField_get_shouldActivateOnSelect(InputField* self);
ScriptingString* InputField_get_compositionString(InputField* self);
int32_t InputField_get_caretPositionInternal(InputField* self);
void InputField_set_caretPositionInternal(InputField* self, int32_t value);
int32_t InputField_get_caretSelectPositionInternal(InputField* self);
void InputField_set_caretSelectPositionInternal(InputField* self, int32_t value);
int32_t InputField_get_caretPosition(InputField* self);
void InputField_set_caretPosition(InputField* self, int32_t value);
void InputField_set_selectionAnchorPosition(InputField* self, int32_t value);
void InputField_set_selectionFocusPosition(InputField* self, int32_t value);
bool InputField_get_hasSelection(InputField* self);
ScriptingString* InputField_get_clipboard();
void InputField_set_clipboard(ScriptingString* value);

uint16_t InputField_Validate(InputField* self, ScriptingString* text, int32_t pos, uint16_t ch);
bool InputField_IsValidChar(InputField* self, uint16_t c);
void InputField_AppendString(InputField* self, ScriptingString* input);
// Both Append overloads are overridable: these call the receiver's own.
void InputField_CallAppendString(InputField* self, ScriptingString* input);
void InputField_CallAppendChar(InputField* self, uint16_t input);
void InputField_AppendChar(InputField* self, uint16_t input);
void InputField_Insert(InputField* self, uint16_t c);
void InputField_Delete(InputField* self);
void InputField_Backspace(InputField* self);
void InputField_ForwardSpace(InputField* self);
ScriptingString* InputField_GetSelectedString(InputField* self);
void InputField_SelectAll(InputField* self);
void InputField_MoveTextStart(InputField* self, bool shift);
void InputField_MoveTextEnd(InputField* self, bool shift);
void InputField_SendOnValueChanged(InputField* self);
void InputField_SendOnEndEdit(InputField* self);
void InputField_SendOnValueChangedAndUpdateLabel(InputField* self);
// The attached validator when there is one, else the built-in validation when it is switched on;
// otherwise the character unchanged.
uint16_t InputField_ValidateTyped(InputField* self, ScriptingString* text, int32_t pos, uint16_t ch);

// Display (InputFieldDisplay.cpp).
void InputField_UpdateLabel(InputField* self);
void InputField_ForceLabelUpdate(InputField* self);
void InputField_MarkGeometryAsDirty(InputField* self);
void InputField_Rebuild(InputField* self, int32_t update);
void InputField_UpdateGeometry(InputField* self);
void InputField_FillCaretMesh(InputField* self, VuruzEngine_Mesh* mesh);
void InputField_GenerateCaret(InputField* self, VuruzEngine_UI_VertexHelper* vbo, VuruzEngine_Vector2 roundingOffset);
void InputField_GenerateHighlight(InputField* self, VuruzEngine_UI_VertexHelper* vbo,
                                  VuruzEngine_Vector2 roundingOffset);
void InputField_AssignPositioningIfNeeded(InputField* self);
void InputField_UpdateCaretMaterial(InputField* self);
void InputField_SetCaretVisible(InputField* self);
void InputField_SetCaretActive(InputField* self);
void InputField_SetDrawRangeToContainCaretPosition(InputField* self, int32_t caretPos);
int32_t InputField_DetermineCharacterLine(int32_t charPos, VuruzEngine_TextGenerator* generator);
int32_t InputField_GetLineStartPosition(VuruzEngine_TextGenerator* generator, int32_t line);
int32_t InputField_GetLineEndPosition(VuruzEngine_TextGenerator* generator, int32_t line);
float InputField_get_preferredWidth(InputField* self);
float InputField_get_preferredHeight(InputField* self);
void InputField_OnEnable(InputField* self);
void InputField_OnDisable(InputField* self);
// One step of the blink routine.
bool InputField_CaretBlinkStep(ScriptingObject* routine);
// The three label callbacks, added on enable and on a new label, removed on disable.
void InputField_AddLabelCallbacks(InputField* self, VuruzEngine_UI_Text* label);
void InputField_RemoveLabelCallbacks(InputField* self, VuruzEngine_UI_Text* label);
// Horizontal overflow: wrap for multi-line fields, run past the rectangle otherwise.
void InputField_EnforceTextHorizontalOverflow(InputField* self);

// Focus, keyboards and input (InputFieldInput.cpp).
void InputField_ActivateInputField(InputField* self);
void InputField_ActivateInputFieldInternal(InputField* self);
void InputField_DeactivateInputField(InputField* self);
void InputField_LateUpdate(InputField* self);
void InputField_OnSelect(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void InputField_OnDeselect(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void InputField_OnPointerClick(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void InputField_OnSubmit(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void InputField_OnPointerDown(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void InputField_OnBeginDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void InputField_OnDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void InputField_OnEndDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void InputField_OnUpdateSelected(InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void InputField_DoStateTransition(InputField* self, int32_t state, bool instant);
int32_t InputField_KeyPressed(InputField* self, VuruzEngine_Event* evt);
void InputField_ProcessEvent(InputField* self, VuruzEngine_Event* evt);
void InputField_MoveLeft(InputField* self, bool shift, bool ctrl);
void InputField_MoveRight(InputField* self, bool shift, bool ctrl);
void InputField_MoveUp(InputField* self, bool shift, bool goToFirstChar);
void InputField_MoveDown(InputField* self, bool shift, bool goToLastChar);
int32_t InputField_FindNextWordBegin(InputField* self);
int32_t InputField_FindPrevWordBegin(InputField* self);
int32_t InputField_LineUpCharacterPosition(InputField* self, int32_t originalPos, bool goToFirstChar);
int32_t InputField_LineDownCharacterPosition(InputField* self, int32_t originalPos, bool goToLastChar);
int32_t InputField_GetCharacterIndexFromPosition(InputField* self, VuruzEngine_Vector2 pos);
int32_t InputField_GetUnclampedCharacterLineFromPosition(InputField* self, VuruzEngine_Vector2 pos,
                                                         VuruzEngine_TextGenerator* generator);
VuruzEngine_Vector2 InputField_ScreenToLocal(InputField* self, VuruzEngine_Vector2 screen);
bool InputField_MayDrag(InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void InputField_UpdateCaretFromKeyboard(InputField* self);
// One step of the drag-scroll routine.
bool InputField_DragOutsideStep(ScriptingObject* routine);
// The current event system's input, or null.
VuruzEngine_EventSystems_BaseInput* InputField_get_input(InputField* self);

