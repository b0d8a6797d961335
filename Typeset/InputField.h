#pragma once
#include <cstdint>
#include <string>
#include "UI/Selectables/Selectable.h"
#include "VuruzEngine/CoreModule/VuruzEventGeneric.h"

struct Typeset_TYP_Text;
struct VuruzEngine_UI_Graphic;
struct VuruzEngine_RectTransform;
struct VuruzEngine_TouchScreenKeyboard;
struct VuruzEngine_Event;
class InputFieldEditor;
class InputFieldEngineHost;

constexpr const char kTypesetInputFieldMenuPath[] = "UI/Typeset - Input Field";

// Typeset.TYP_InputField/SubmitEvent: every event of the field that carries only its text.
struct Typeset_TYP_InputField_SubmitEvent
{
    VuruzEngine_Events_VuruzEvent_1<ScriptingObject*> base;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField_SubmitEvent);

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
    Typeset_TYP_InputField_SubmitEvent* m_OnValueChanged;
    Typeset_TYP_InputField_SubmitEvent* m_OnEndEdit;
    Typeset_TYP_InputField_SubmitEvent* m_OnSubmit;
    Typeset_TYP_InputField_SubmitEvent* m_OnSelect;
    Typeset_TYP_InputField_SubmitEvent* m_OnDeselect;
    // Run-time state, never saved.
    VuruzEngine_TouchScreenKeyboard* m_SoftKeyboard;
    bool m_ShouldActivateNextUpdate;
    // Reused by every key loop.
    VuruzEngine_Event* m_ProcessingEvent;
    InputFieldEngineHost* m_Host;
    InputFieldEditor* m_Editor;
};
VO2ROD_DECLARE_CLASS(Typeset_TYP_InputField);
VO2ROD_MANAGED_TYPE(Typeset_TYP_InputField*, "Typeset.TYP_InputField", Typeset_TYP_InputField);

void TYP_InputField_ctor(Typeset_TYP_InputField* self);
ScriptingString* TYP_InputField_get_text(Typeset_TYP_InputField* self);
// Kept as found: neither validation nor the character limit applies to a script's text.
void TYP_InputField_set_text(Typeset_TYP_InputField* self, ScriptingString* value);
void TYP_InputField_set_contentType(Typeset_TYP_InputField* self, int32_t value);
void TYP_InputField_set_characterLimit(Typeset_TYP_InputField* self, int32_t value);
bool TYP_InputField_get_isFocused(Typeset_TYP_InputField* self);
int32_t TYP_InputField_get_stringPosition(Typeset_TYP_InputField* self);
int32_t TYP_InputField_get_selectionStringAnchorPosition(Typeset_TYP_InputField* self);
void TYP_InputField_ActivateInputField(Typeset_TYP_InputField* self);
void TYP_InputField_OnEnable(Typeset_TYP_InputField* self);
void TYP_InputField_OnDisable(Typeset_TYP_InputField* self);
void TYP_InputField_LateUpdate(Typeset_TYP_InputField* self);
void TYP_InputField_OnSelect(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_InputField_OnDeselect(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
void TYP_InputField_OnUpdateSelected(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_BaseEventData* eventData);
// The wheel stops key input and leaves the edit open.
void TYP_InputField_OnScroll(Typeset_TYP_InputField* self, VuruzEngine_EventSystems_PointerEventData* eventData);
// Writes the editor's label string into the text component.
void TYP_InputField_RefreshLabel(Typeset_TYP_InputField* self);
void TYP_InputField_Raise(Typeset_TYP_InputField_SubmitEvent* event, const std::u16string& text);
