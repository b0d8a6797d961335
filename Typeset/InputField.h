#pragma once
#include <cstdint>
#include <string>
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct Typeset_TYP_Text;
struct Typeset_TYP_FontAsset;
struct Typeset_TYP_InputValidator;
struct VuruzEngine_UI_Graphic;
struct VuruzEngine_UI_Scrollbar;
struct VuruzEngine_RectTransform;
struct VuruzEngine_CanvasRenderer;
struct VuruzEngine_Mesh;
struct VuruzEngine_Coroutine;
struct VuruzEngine_TouchScreenKeyboard;
struct VuruzEngine_Event;
class InputFieldEditor;
class InputFieldEngineHost;

constexpr const char kTypesetInputFieldMenuPath[] = "UI/Typeset - Input Field";

// The field's events with the text as their one argument: the end or submission of an edit, focus,
// and changes of the value, each a class of its own.
struct Typeset_TYP_InputField_TextEditEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_TextEditEvent);
struct Typeset_TYP_InputField_FocusEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_FocusEvent);
struct Typeset_TYP_InputField_ValueChangedEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_ValueChangedEvent);
// (text, start, end) of a selection.
struct Typeset_TYP_InputField_SelectionRangeEvent
{
    VuruzEngine_Events_VuruzEvent_3<ScriptingObject*, int32_t, int32_t> base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_SelectionRangeEvent);

// Typeset.TYP_InputField: the editable text box over a Typeset label. The editing rules live in a
// plain InputFieldEditor; the component keeps the serialized settings, hands them to the editor when
// enabled, feeds it the frame's key events or the on-screen keyboard and writes its label string
// into the text component. Main thread only.
struct Typeset_TYP_InputField
{
    VuruzEngine_UI_Selectable base;
    VuruzEngine_RectTransform* m_TextViewport;
    Typeset_TYP_Text* m_TextComponent;
    VuruzEngine_UI_Graphic* m_Placeholder;
    VuruzEngine_UI_Scrollbar* m_VerticalScrollbar;
    float m_ScrollSensitivity;
    int32_t m_ContentType;
    int32_t m_InputType;
    uint16_t m_AsteriskChar;
    int32_t m_KeyboardType;
    int32_t m_LineType;
    bool m_HideMobileInput;
    int32_t m_CharacterValidation;
    ScriptingString* m_RegexValue;
    int32_t m_CharacterLimit;
    float m_CaretBlinkRate;
    int32_t m_CaretWidth;
    bool m_ReadOnly;
    bool m_OnFocusSelectAll;
    bool m_ResetOnDeActivation;
    bool m_RestoreOriginalTextOnEscape;
    bool m_isRichTextEditingAllowed;
    ScriptingString* m_Text;
    VuruzEngine_Color m_CaretColor;
    bool m_CustomCaretColor;
    VuruzEngine_Color m_SelectionColor;
    float m_GlobalPointSize;
    Typeset_TYP_FontAsset* m_GlobalFontAsset;
    float m_DoubleClickDelay;
    // Checks typed characters when the validation is CustomValidator.
    Typeset_TYP_InputValidator* m_InputValidator;
    Typeset_TYP_InputField_ValueChangedEvent* m_OnValueChanged;
    Typeset_TYP_InputField_TextEditEvent* m_OnEndEdit;
    Typeset_TYP_InputField_TextEditEvent* m_OnSubmit;
    Typeset_TYP_InputField_FocusEvent* m_OnSelect;
    Typeset_TYP_InputField_FocusEvent* m_OnDeselect;
    Typeset_TYP_InputField_SelectionRangeEvent* m_OnTextSelection;
    Typeset_TYP_InputField_SelectionRangeEvent* m_OnEndTextSelection;
    // Run-time state, never saved.
    VuruzEngine_TouchScreenKeyboard* m_SoftKeyboard;
    bool m_ShouldActivateNextUpdate;
    float m_ScrollPosition;
    VuruzEngine_RectTransform* m_CaretRectTransform;
    ScriptingArray* m_CaretVertices; // four UI vertices
    VuruzEngine_CanvasRenderer* m_CaretRenderer;
    VuruzEngine_Vector2 m_DefaultTextPosition;
    VuruzEngine_Mesh* m_CaretMesh;
    bool m_IsDragging;
    bool m_DragOutsideViewport;
    VuruzEngine_Coroutine* m_BlinkRoutine;
    VuruzEngine_Coroutine* m_DragRoutine;
    bool m_HoldHighlight;
    bool m_ScrollbarRefreshPending;
    bool m_ScrollbarWriteInProgress;
    float m_LastClickTime;
    bool m_RefreshingLabel;
    // Reused by every key loop.
    VuruzEngine_Event* m_ProcessingEvent;
    InputFieldEngineHost* m_Host;
    InputFieldEditor* m_Editor;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField);
VO2ROD_MANAGED_TYPE(Typeset_TYP_InputField*, "Typeset.TYP_InputField", Typeset_TYP_InputField);

void TYP_InputField_ctor(Typeset_TYP_InputField* self);
InputFieldEditor& TYP_InputField_Editor(Typeset_TYP_InputField* self);

// Properties (InputField.cpp).
ScriptingString* TYP_InputField_get_text(Typeset_TYP_InputField* self);
// Kept as found: neither validation nor the character limit applies to a script's text.
void TYP_InputField_set_text(Typeset_TYP_InputField* self, ScriptingString* value);
void TYP_InputField_set_contentType(Typeset_TYP_InputField* self, int32_t value);
void TYP_InputField_set_lineType(Typeset_TYP_InputField* self, int32_t value);
void TYP_InputField_set_inputType(Typeset_TYP_InputField* self, int32_t value);
void TYP_InputField_set_keyboardType(Typeset_TYP_InputField* self, int32_t value);
void TYP_InputField_set_characterValidation(Typeset_TYP_InputField* self, int32_t value);
void TYP_InputField_set_characterLimit(Typeset_TYP_InputField* self, int32_t value);
int32_t TYP_InputField_get_characterLimit(Typeset_TYP_InputField* self);
void TYP_InputField_set_pointSize(Typeset_TYP_InputField* self, float value);
void TYP_InputField_set_fontAsset(Typeset_TYP_InputField* self, Typeset_TYP_FontAsset* value);
// A new validator makes the content type Custom, as the other single settings do.
void TYP_InputField_set_inputValidator(Typeset_TYP_InputField* self, Typeset_TYP_InputValidator* value);
void TYP_InputField_set_richText(Typeset_TYP_InputField* self, bool value);
void TYP_InputField_set_maskCharacter(Typeset_TYP_InputField* self, uint16_t value);
void TYP_InputField_set_caretBlinkRate(Typeset_TYP_InputField* self, float value);
void TYP_InputField_set_caretWidth(Typeset_TYP_InputField* self, int32_t value);
VuruzEngine_Color TYP_InputField_get_caretColor(Typeset_TYP_InputField* self);
void TYP_InputField_set_caretColor(Typeset_TYP_InputField* self, VuruzEngine_Color value);
void TYP_InputField_set_selectionColor(Typeset_TYP_InputField* self, VuruzEngine_Color value);
void TYP_InputField_set_scrollbar(Typeset_TYP_InputField* self, VuruzEngine_UI_Scrollbar* value);
bool TYP_InputField_get_isFocused(Typeset_TYP_InputField* self);
int32_t TYP_InputField_get_stringPosition(Typeset_TYP_InputField* self);
void TYP_InputField_set_stringPosition(Typeset_TYP_InputField* self, int32_t value);
int32_t TYP_InputField_get_selectionStringAnchorPosition(Typeset_TYP_InputField* self);
int32_t TYP_InputField_get_selectionStringFocusPosition(Typeset_TYP_InputField* self);
int32_t TYP_InputField_get_caretPosition(Typeset_TYP_InputField* self);
void TYP_InputField_set_caretPosition(Typeset_TYP_InputField* self, int32_t value);

// Life cycle and focus (InputField.cpp).
void TYP_InputField_ActivateInputField(Typeset_TYP_InputField* self);
void TYP_InputField_EndEditing(Typeset_TYP_InputField* self);
void TYP_InputField_OnEnable(Typeset_TYP_InputField* self);
void TYP_InputField_OnDisable(Typeset_TYP_InputField* self);
void TYP_InputField_LateUpdate(Typeset_TYP_InputField* self);
void TYP_InputField_OnSelect(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_InputField_OnDeselect(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_InputField_OnPointerClick(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_InputField_OnSubmit(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_InputField_DoStateTransition(Typeset_TYP_InputField* self, int32_t state, bool instant);
void TYP_InputField_OnUpdateSelected(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
// Writes the editor's label string into the text component.
void TYP_InputField_RefreshLabel(Typeset_TYP_InputField* self);
// The caret indices follow the label's new layout.
void TYP_InputField_OnTextRegenerated(Typeset_TYP_InputField* self, ScriptingObject* text);
void TYP_InputField_RaiseText(void* event, const std::u16string& text);
void TYP_InputField_RaiseRange(Typeset_TYP_InputField_SelectionRangeEvent* event, const std::u16string& text,
                               int32_t start, int32_t end);

// Caret object, caret mesh and blink (InputFieldCaret.cpp).
void TYP_InputField_CreateCaretObject(Typeset_TYP_InputField* self);
void TYP_InputField_MarkCaretGeometryDirty(Typeset_TYP_InputField* self);
// Builds the caret at the late pre-render stage (4) only.
void TYP_InputField_Rebuild(Typeset_TYP_InputField* self, int32_t stage);
void TYP_InputField_UpdateCaretGeometry(Typeset_TYP_InputField* self);
void TYP_InputField_RestartCaretBlink(Typeset_TYP_InputField* self);
void TYP_InputField_StartCaretBlink(Typeset_TYP_InputField* self);
// The blink loop's enumerator (started by StartCaretBlink) and one step of it.
ScriptingObject* TYP_InputField_NewCaretBlinkLoop(Typeset_TYP_InputField* self);
bool TYP_InputField_CaretBlinkStep(ScriptingObject* routine);

// Viewport, scrollbar and wheel (InputFieldViewport.cpp).
void TYP_InputField_SyncCaretTransform(Typeset_TYP_InputField* self);
// Moves the text so that the last geometry build's caret point stays inside the viewport.
void TYP_InputField_KeepCaretInViewport(Typeset_TYP_InputField* self);
void TYP_InputField_ScrollTextTo(Typeset_TYP_InputField* self, float position);
// The end of a page move in a multi-line field: the text moves by up to one viewport.
void TYP_InputField_ScrollPage(Typeset_TYP_InputField* self, bool up);
void TYP_InputField_RefreshScrollbar(Typeset_TYP_InputField* self);
void TYP_InputField_OnScrollbarValueChanged(Typeset_TYP_InputField* self, float value);
void TYP_InputField_ListenToScrollbar(Typeset_TYP_InputField* self, VuruzEngine_UI_Scrollbar* scrollbar, bool on);
// Kept as found: the wheel stops key input and leaves the edit open.
void TYP_InputField_OnScroll(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);

// Pointer (InputFieldPointer.cpp).
bool TYP_InputField_MayDrag(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_InputField_OnPointerDown(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_InputField_OnBeginDrag(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_InputField_OnDrag(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
void TYP_InputField_OnEndDrag(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
// The drag loop's enumerator (started by OnDrag while the pointer is outside the viewport) and one
// step of it.
ScriptingObject* TYP_InputField_NewDragOutsideLoop(Typeset_TYP_InputField* self,
                                                   VuruzEngine_EventSystems_PointerEventData* eventData);
bool TYP_InputField_DragOutsideStep(ScriptingObject* routine);
