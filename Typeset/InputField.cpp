#include "Typeset/InputField.h"
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldEngineHost.h"
#include "Typeset/InputFieldLayout.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "UI/EventSystems/AbstractEventData.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
typedef Typeset_TYP_InputField Field;

constexpr int32_t kImeCompositionOn = 1;

void SubmitEvent_ctor(Typeset_TYP_InputField_SubmitEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}

Typeset_TYP_InputField_SubmitEvent* NewEvent()
{
    auto* event = reinterpret_cast<Typeset_TYP_InputField_SubmitEvent*>(
        scripting_object_new(VO2ROD_CLASS(Typeset_TYP_InputField_SubmitEvent)));
    SubmitEvent_ctor(event);
    return event;
}

void Use(VuruzEngine_EventSystems_BaseEventData* eventData)
{
    if (eventData != nullptr)
        AbstractEventData_Use(reinterpret_cast<VuruzEngine_EventSystems_AbstractEventData*>(eventData));
}

// The serialized settings become the editor's once the component runs.
void PushSettings(Field* self)
{
    InputFieldEditor& editor = *self->m_Editor;
    editor.m_ContentType = self->m_ContentType;
    editor.m_InputType = self->m_InputType;
    editor.m_MaskCharacter = self->m_AsteriskChar;
    editor.m_KeyboardType = self->m_KeyboardType;
    editor.m_LineType = self->m_LineType;
    editor.m_HideKeyboardTextBox = self->m_HideMobileInput;
    editor.m_CharacterValidation = self->m_CharacterValidation;
    editor.m_CharacterLimit = self->m_CharacterLimit;
    editor.m_CaretBlinkRate = self->m_CaretBlinkRate;
    editor.m_CaretWidth = self->m_CaretWidth;
    editor.m_ReadOnly = self->m_ReadOnly;
    editor.m_SelectAllOnFocus = self->m_OnFocusSelectAll;
    editor.m_ResetOnDeactivation = self->m_ResetOnDeActivation;
    editor.m_RestoreTextOnEscape = self->m_RestoreOriginalTextOnEscape;
    editor.SetText(StringToUTF16(self->m_Text));
}

void PullSettings(Field* self)
{
    const InputFieldEditor& editor = *self->m_Editor;
    self->m_ContentType = editor.m_ContentType;
    self->m_InputType = editor.m_InputType;
    self->m_KeyboardType = editor.m_KeyboardType;
    self->m_LineType = editor.m_LineType;
    self->m_CharacterValidation = editor.m_CharacterValidation;
    self->m_CharacterLimit = editor.m_CharacterLimit;
}

InputFieldEditor& EditorOf(Field* self)
{
    if (self->m_Editor == nullptr)
    {
        self->m_Host = new InputFieldEngineHost(self);
        self->m_Editor = new InputFieldEditor(*self->m_Host);
        PushSettings(self);
    }
    return *self->m_Editor;
}

void OpenKeyboard(Field* self)
{
    InputFieldEditor& editor = EditorOf(self);
    if (self->m_SoftKeyboard == nullptr)
        self->m_SoftKeyboard = TouchScreenKeyboard_Open(
            StringFromUTF16(editor.Text()), self->m_KeyboardType, self->m_InputType == kTYPInputAutoCorrect,
            editor.MultiLine(), self->m_InputType == kTYPInputPassword, false, nullptr, self->m_CharacterLimit);
    else
        TouchScreenKeyboard_set_active(self->m_SoftKeyboard, true);
}

void BeginEditing(Field* self)
{
    InputFieldEditor& editor = EditorOf(self);
    if (editor.IsEditing())
        return;
    InputFieldKeyboard* keyboard = nullptr;
    if (Application_get_isMobilePlatform())
    {
        OpenKeyboard(self);
        keyboard = self->m_Host->KeyboardFor(self->m_SoftKeyboard);
    }
    else
        Input_set_imeCompositionMode(kImeCompositionOn);
    editor.BeginEditing(keyboard);
}

// The caret indices follow the label's last layout before keys move them.
void SyncLayout(Field* self)
{
    if (self->m_TextComponent == nullptr)
        return;
    self->m_Editor->SetLayout(InputFieldLayoutOf(self->m_TextComponent->m_textInfo));
    self->m_Editor->OnTextRegenerated();
}

void OnDestroy(Field* self)
{
    delete self->m_Editor;
    delete self->m_Host;
    self->m_Editor = nullptr;
    self->m_Host = nullptr;
}
} // namespace

void TYP_InputField_Raise(Typeset_TYP_InputField_SubmitEvent* event, const std::u16string& text)
{
    if (event != nullptr)
        VuruzEventOf_Invoke<ScriptingObject*>(&event->base, reinterpret_cast<ScriptingObject*>(StringFromUTF16(text)));
}

void TYP_InputField_ctor(Field* self)
{
    Selectable_ctor(&self->base);
    self->m_AsteriskChar = u'*';
    self->m_LineType = kTYPLineSingle;
    self->m_CaretBlinkRate = 0.85f;
    self->m_CaretWidth = 1;
    self->m_OnFocusSelectAll = true;
    self->m_ResetOnDeActivation = true;
    self->m_RestoreOriginalTextOnEscape = true;
    self->m_Text = StringFromUTF16(std::u16string());
    self->m_OnValueChanged = NewEvent();
    self->m_OnEndEdit = NewEvent();
    self->m_OnSubmit = NewEvent();
    self->m_OnSelect = NewEvent();
    self->m_OnDeselect = NewEvent();
    self->m_ProcessingEvent = Event_New();
}

ScriptingString* TYP_InputField_get_text(Field* self)
{
    return self->m_Editor != nullptr ? StringFromUTF16(self->m_Editor->Text()) : self->m_Text;
}

void TYP_InputField_set_text(Field* self, ScriptingString* value)
{
    InputFieldEditor& editor = EditorOf(self);
    editor.SetText(StringToUTF16(value));
    self->m_Text = StringFromUTF16(editor.Text());
}

void TYP_InputField_set_contentType(Field* self, int32_t value)
{
    EditorOf(self).SetContentType(value);
    PullSettings(self);
}

void TYP_InputField_set_characterLimit(Field* self, int32_t value)
{
    EditorOf(self).SetCharacterLimit(value);
    PullSettings(self);
}

bool TYP_InputField_get_isFocused(Field* self)
{
    return self->m_Editor != nullptr && self->m_Editor->IsEditing();
}

int32_t TYP_InputField_get_stringPosition(Field* self)
{
    return EditorOf(self).StringFocus();
}

int32_t TYP_InputField_get_selectionStringAnchorPosition(Field* self)
{
    return EditorOf(self).StringAnchor();
}

void TYP_InputField_ActivateInputField(Field* self)
{
    self->m_ShouldActivateNextUpdate = true;
}

void TYP_InputField_OnEnable(Field* self)
{
    Selectable_OnEnable(&self->base);
    EditorOf(self);
    TYP_InputField_RefreshLabel(self);
}

void TYP_InputField_OnDisable(Field* self)
{
    if (self->m_Editor != nullptr)
        self->m_Editor->EndEditing();
    Selectable_OnDisable(&self->base);
}

void TYP_InputField_LateUpdate(Field* self)
{
    InputFieldEditor& editor = EditorOf(self);
    if (self->m_ShouldActivateNextUpdate)
    {
        self->m_ShouldActivateNextUpdate = false;
        BeginEditing(self);
        // The keyboard answers from the next frame on.
        return;
    }
    if (Application_get_isMobilePlatform() && editor.IsEditing())
        editor.SyncFromKeyboard();
    self->m_Text = StringFromUTF16(editor.Text());
}

void TYP_InputField_OnSelect(Field* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    Selectable_OnSelect(&self->base, eventData);
    TYP_InputField_Raise(self->m_OnSelect, EditorOf(self).Text());
    TYP_InputField_ActivateInputField(self);
}

void TYP_InputField_OnDeselect(Field* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    EditorOf(self).Deselect();
    Selectable_OnDeselect(&self->base, eventData);
}

void TYP_InputField_OnUpdateSelected(Field* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    InputFieldEditor& editor = EditorOf(self);
    if (!editor.IsEditing())
        return;
    SyncLayout(self);
    VuruzEngine_Event* buffer = self->m_ProcessingEvent;
    std::vector<InputFieldEditor::KeyEvent> events;
    while (Event_PopEvent(buffer))
    {
        const int32_t type = Event_get_rawType(buffer);
        if (type == kEventKeyDown)
            events.push_back({Event_get_keyCode(buffer), static_cast<char16_t>(Event_get_character(buffer)),
                              Event_get_modifiers(buffer), false});
        else if ((type == kEventValidateCommand || type == kEventExecuteCommand) &&
                 scripting_string_to_utf8(Event_get_commandName(buffer)) == InputFieldEditor::SelectAllCommand())
            events.push_back({0, 0, 0, true});
    }
    editor.ProcessKeys(events);
    self->m_Text = StringFromUTF16(editor.Text());
    Use(eventData);
}

void TYP_InputField_OnScroll(Field* self, VuruzEngine_EventSystems_PointerEventData*)
{
    EditorOf(self).StopTakingInput();
}

void TYP_InputField_RefreshLabel(Field* self)
{
    if (self->m_TextComponent == nullptr || self->m_Editor == nullptr)
        return;
    const std::u16string label = self->m_Editor->LabelText();
    TYP_Text_set_text(self->m_TextComponent, StringFromUTF16(label));
}

VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField_SubmitEvent, VUZ_TYPESET_IMAGE, "", "SubmitEvent",
                   &VuruzEventRecords<ScriptingObject*>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_InputField));
    VO2ROD_METHOD(".ctor", SubmitEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

#define TYP_INPUT_FIELD "Typeset.TYP_InputField"
#define VUZ_BASE_DATA "VuruzEngine.EventSystems.BaseEventData"
VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField, VUZ_TYPESET_IMAGE, "Typeset", "TYP_InputField",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IUpdateSelectedHandler");
    builder.Interface("VuruzEngine.EventSystems.IScrollHandler");
    const uint32_t stored = kFieldAttrFamily;
#define TYP_SERIALIZED(member, type)                                                                                   \
    VO2ROD_FIELD(member, type, stored);                                                                                \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    TYP_SERIALIZED(m_TextViewport, "VuruzEngine.RectTransform")
    TYP_SERIALIZED(m_TextComponent, "Typeset.TYP_Text")
    TYP_SERIALIZED(m_Placeholder, "VuruzEngine.UI.Graphic")
    TYP_SERIALIZED(m_ContentType, "System.Int32")
    TYP_SERIALIZED(m_InputType, "System.Int32")
    TYP_SERIALIZED(m_AsteriskChar, "System.Char")
    TYP_SERIALIZED(m_KeyboardType, "System.Int32")
    TYP_SERIALIZED(m_LineType, "System.Int32")
    TYP_SERIALIZED(m_HideMobileInput, "System.Boolean")
    TYP_SERIALIZED(m_CharacterValidation, "System.Int32")
    TYP_SERIALIZED(m_RegexValue, "System.String")
    TYP_SERIALIZED(m_CharacterLimit, "System.Int32")
    TYP_SERIALIZED(m_CaretBlinkRate, "System.Single")
    TYP_SERIALIZED(m_CaretWidth, "System.Int32")
    TYP_SERIALIZED(m_ReadOnly, "System.Boolean")
    TYP_SERIALIZED(m_OnFocusSelectAll, "System.Boolean")
    TYP_SERIALIZED(m_ResetOnDeActivation, "System.Boolean")
    TYP_SERIALIZED(m_RestoreOriginalTextOnEscape, "System.Boolean")
    TYP_SERIALIZED(m_isRichTextEditingAllowed, "System.Boolean")
    TYP_SERIALIZED(m_Text, "System.String")
    TYP_SERIALIZED(m_OnValueChanged, TYP_INPUT_FIELD "/SubmitEvent")
    TYP_SERIALIZED(m_OnEndEdit, TYP_INPUT_FIELD "/SubmitEvent")
    TYP_SERIALIZED(m_OnSubmit, TYP_INPUT_FIELD "/SubmitEvent")
    TYP_SERIALIZED(m_OnSelect, TYP_INPUT_FIELD "/SubmitEvent")
    TYP_SERIALIZED(m_OnDeselect, TYP_INPUT_FIELD "/SubmitEvent")
#undef TYP_SERIALIZED
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    VO2ROD_FIELD(m_SoftKeyboard, "VuruzEngine.TouchScreenKeyboard", transient);
    VO2ROD_FIELD(m_ShouldActivateNextUpdate, "System.Boolean", transient);
    VO2ROD_FIELD(m_ProcessingEvent, "VuruzEngine.Event", transient);
    VO2ROD_FIELD(m_Host, "System.IntPtr", transient);
    VO2ROD_FIELD(m_Editor, "System.IntPtr", transient);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", TYP_InputField_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_text", TYP_InputField_get_text, "System.String", "", prop);
    VO2ROD_METHOD("set_text", TYP_InputField_set_text, "System.Void", "System.String", prop);
    VO2ROD_METHOD("set_contentType", TYP_InputField_set_contentType, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("set_characterLimit", TYP_InputField_set_characterLimit, "System.Void", "System.Int32", prop);
    VO2ROD_METHOD("get_isFocused", TYP_InputField_get_isFocused, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_stringPosition", TYP_InputField_get_stringPosition, "System.Int32", "", prop);
    VO2ROD_METHOD("get_selectionStringAnchorPosition", TYP_InputField_get_selectionStringAnchorPosition, "System.Int32",
                  "", prop);
    VO2ROD_METHOD("ActivateInputField", TYP_InputField_ActivateInputField, "System.Void", "", pub);
    VO2ROD_METHOD("OnEnable", TYP_InputField_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", TYP_InputField_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDestroy", OnDestroy, "System.Void", "", message);
    VO2ROD_METHOD("LateUpdate", TYP_InputField_LateUpdate, "System.Void", "", message);
    VO2ROD_METHOD("OnSelect", TYP_InputField_OnSelect, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnDeselect", TYP_InputField_OnDeselect, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnUpdateSelected", TYP_InputField_OnUpdateSelected, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnScroll", TYP_InputField_OnScroll, "System.Void", "VuruzEngine.EventSystems.PointerEventData",
                  virt);
VO2ROD_CLASS_END()
