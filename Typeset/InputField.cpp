/*
 * Connects an editable text component to a native editor: the component keeps the stored settings,
 * the events and the label, while the editor keeps the live text, the selection and the editing
 * state. EditorOf builds the editor and its host on first need, and OnDestroy frees them.
 * Activation only sets a flag, and the next LateUpdate starts the editing. While the field is
 * selected, OnUpdateSelected feeds queued key events to the editor, and on mobile LateUpdate reads
 * the soft keyboard instead. RefreshLabel carries the editor's text to the label. The class record
 * at the end binds the functions to managed names, some of which are looked up by string.
 */
#include "Typeset/InputField.h"
#include <vector>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Typeset/EventManager.h"
#include "Typeset/InputFieldEditor.h"
#include "Typeset/InputFieldEngineHost.h"
#include "Typeset/InputFieldLayout.h"
#include "Typeset/Text.h"
#include "Typeset/TypesetImage.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/EventSystems/AbstractEventData.h"
#include "UI/EventSystems/EventSystem.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/TextEventList.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/CoreModule/Transform.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/IMGUIModule/Event.h"

namespace
{
typedef Typeset_TYP_InputField Field;

// Engine enum values held as plain integers: the input method mode, the pointer button and the
// selection states have to keep the engine's numbering.
constexpr int32_t kImeCompositionOn = 1;
constexpr int32_t kLeftButton = 0;
constexpr int32_t kStateHighlighted = 1;
constexpr int32_t kStatePressed = 2;

// One constructor body serves the three text event classes, since each of them starts with the
// same one-argument event as its base.
template <typename Event> void TextEvent_ctor(Event* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}

void SelectionRangeEvent_ctor(Typeset_TYP_InputField_SelectionRangeEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*, int32_t, int32_t>(&self->base);
}

// Allocation alone does not run a constructor, so it is called by hand here. The class passed in
// has to be the one that belongs to Event, because the cast does not check it.
template <typename Event> Event* NewTextEvent(ScriptingClass* klass)
{
    auto* event = reinterpret_cast<Event*>(scripting_object_new(klass));
    TextEvent_ctor(event);
    return event;
}

Typeset_TYP_InputField_SelectionRangeEvent* NewRangeEvent()
{
    auto* event = reinterpret_cast<Typeset_TYP_InputField_SelectionRangeEvent*>(
        scripting_object_new(VO2ROD_CLASS(Typeset_TYP_InputField_SelectionRangeEvent)));
    SelectionRangeEvent_ctor(event);
    return event;
}

bool IsLive(Field* self)
{
    return UIBehaviour_CallIsActive(self);
}

bool IsInteractable(Field* self)
{
    return Selectable_CallIsInteractable(&self->base);
}

// Both parts are needed before text can be laid out, so activation and label refresh stop here
// when the label or its font is absent.
bool HasLabelWithFont(Field* self)
{
    return UIExists(self->m_TextComponent) && UIExists(TYP_Text_get_font(self->m_TextComponent));
}

// Binds a managed delegate to this component by method name and argument count. The name has to
// match one registered in the class record below, or the lookup has nothing to bind.
System_MulticastDelegate* HandlerOf(Field* self, ScriptingClass* delegateClass, const char* method, int32_t arguments)
{
    return ManagedDelegate::Create(delegateClass, reinterpret_cast<ScriptingObject*>(self),
                                   scripting_class_get_method_from_name(VO2ROD_CLASS(Typeset_TYP_InputField), method,
                                                                        arguments));
}

// Subscribes or unsubscribes two methods on the label's dirty-vertices callback. The label is used
// without a test, so callers check that it exists first.
void ListenToLabel(Field* self, bool on)
{
    VuruzEngine_UI_Graphic* label = &self->m_TextComponent->base.base;
    for (const char* method : {"MarkCaretGeometryDirty", "RefreshLabel"})
    {
        // A new delegate is made on each call, the removing one included, so removal depends on
        // delegates being equal by target and method and not by reference.
        System_MulticastDelegate* action = HandlerOf(self, VO2ROD_CLASS(System_Action), method, 0);
        if (on)
            Graphic_RegisterDirtyVerticesCallback(label, action);
        else
            Graphic_UnregisterDirtyVerticesCallback(label, action);
    }
}

// The text-changed event is shared by all text objects, so the handler also hears about other
// labels and OnTextRegenerated has to filter them out.
void ListenToTextChanges(Field* self, bool on)
{
    Typeset_TextEventList* changed = Typeset_EventManager_Events()->textChangedEvent;
    System_MulticastDelegate* handler = HandlerOf(self, VO2ROD_CLASS(System_Action_1_Object), "OnTextRegenerated", 1);
    if (on)
        TextEventList_Add(changed, handler);
    else
        TextEventList_Remove(changed, handler);
}

// A placeholder may be any graphic, so its class is tested before it is cast to a text. An image
// used as placeholder gives false and is left alone.
bool IsTypesetText(void* graphic)
{
    return UIExists(graphic) && scripting_class_is_subclass_of(scripting_object_get_class(
                                                                   reinterpret_cast<ScriptingObject*>(graphic)),
                                                               VO2ROD_CLASS(Typeset_TYP_Text));
}

// Wrapping is on for every line type except single line. The value comes from the component's own
// field, not from the editor, so a caller that changed the editor has to pull the settings back
// first.
void ApplyWrapMode(Field* self)
{
    if (!UIExists(self->m_TextComponent))
        return;
    self->m_TextComponent->m_enableWordWrapping = self->m_LineType != kTYPLineSingle;
    Graphic_SetVerticesDirty(&self->m_TextComponent->base.base);
}

void Use(VuruzEngine_EventSystems_BaseEventData* eventData)
{
    if (eventData != nullptr)
        AbstractEventData_Use(reinterpret_cast<VuruzEngine_EventSystems_AbstractEventData*>(eventData));
}

// The stored settings become the editor's: when the component starts to run, and again whenever the
// stored fields are read into a live component (a reload, JsonUtility's overwrite), which writes them
// without the setters. Plain copies only, no call out: such a read may run away from the main thread.
void CopyStoredSettings(Field* self)
{
    // The editor has to exist already: EditorOf calls this just after creating it, and
    // OnAfterDeserialize tests for it. The text is not among the copied values.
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
}

// Writes back the six settings that the editor's setters work on, so that whatever a setter
// changed is stored with the component, not just the value that was passed in.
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

// Most accessors go through here, so even reading a property can create the editor. Code that must
// not create one, such as get_text and get_isFocused, tests m_Editor itself.
InputFieldEditor& EditorOf(Field* self)
{
    if (self->m_Editor == nullptr)
    {
        // The order matters: the editor takes a reference to the host, and CopyStoredSettings
        // reads m_Editor, so both pointers are set before the copy.
        self->m_Host = new InputFieldEngineHost(self);
        self->m_Editor = new InputFieldEditor(*self->m_Host);
        CopyStoredSettings(self);
        // The text goes in last, so that SetText runs with the stored limit, validation and line
        // type already in place.
        self->m_Editor->SetText(StringToUTF16(self->m_Text));
    }
    return *self->m_Editor;
}

void OpenKeyboard(Field* self)
{
    InputFieldEditor& editor = EditorOf(self);
    // A keyboard object is opened once and later only made active again, so it keeps the type,
    // limit and password setting it was opened with. Autocorrection is asked for only with the
    // autocorrect input type, and hidden entry only with the password type.
    if (self->m_SoftKeyboard == nullptr)
        self->m_SoftKeyboard = TouchScreenKeyboard_Open(
            StringFromUTF16(editor.Text()), self->m_KeyboardType, self->m_InputType == kTYPInputAutoCorrect,
            editor.MultiLine(), self->m_InputType == kTYPInputPassword, false, nullptr, self->m_CharacterLimit);
    else
        TouchScreenKeyboard_set_active(self->m_SoftKeyboard, true);
}

// Starts an editing session, called from LateUpdate once activation was requested. It does nothing
// if a session is already running.
void BeginEditing(Field* self)
{
    InputFieldEditor& editor = EditorOf(self);
    if (editor.IsEditing())
        return;
    // Keys reach the field only as the event system's selection, so without one it does not edit.
    VuruzEngine_EventSystems_EventSystem* system = EventSystem_get_current();
    if (!UIExists(system))
        return;
    // Selecting the object can raise OnSelect, which asks for activation again. That is harmless,
    // because the next LateUpdate clears the flag and sees that editing has begun.
    if (!UISameObject(EventSystem_get_currentSelectedGameObject(system), UIGameObjectOf(self)))
        EventSystem_SetSelectedGameObject(system, UIGameObjectOf(self));
    // Stays null off mobile, where keys come through the event queue and input method composition
    // is switched on instead.
    InputFieldKeyboard* keyboard = nullptr;
    if (Application_get_isMobilePlatform())
    {
        OpenKeyboard(self);
        keyboard = self->m_Host->KeyboardFor(self->m_SoftKeyboard);
    }
    else
        Input_set_imeCompositionMode(kImeCompositionOn);
    editor.BeginEditing(keyboard);
    TYP_InputField_RestartCaretBlink(self);
}

// The caret indices follow the label's last layout before keys move them.
void SyncLayout(Field* self)
{
    if (!UIExists(self->m_TextComponent))
        return;
    InputFieldEditor& editor = EditorOf(self);
    // The layout is handed over before OnTextRegenerated so that the editor works out its caret
    // from the new one and not from the previous layout.
    editor.SetLayout(InputFieldLayoutOf(self->m_TextComponent->m_textInfo));
    editor.OnTextRegenerated();
}

// The editor goes first because it holds a reference to the host. With the pointers cleared,
// get_text falls back to m_Text and get_isFocused gives false.
void OnDestroy(Field* self)
{
    delete self->m_Editor;
    delete self->m_Host;
    self->m_Editor = nullptr;
    self->m_Host = nullptr;
}

void Nothing(Field*) {}

void OnAfterDeserialize(Field* self)
{
    // Before the editor exists there is nothing to update, since EditorOf will read the stored
    // fields when it creates one. Creating it here would call out during a read that may be off
    // the main thread.
    if (self->m_Editor != nullptr)
        CopyStoredSettings(self);
}

VuruzEngine_Transform* GetTransform(Field* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
}

bool IsDestroyed(Field* self)
{
    return UIBehaviour_IsDestroyed(&self->base.base);
}

// Gives the label and, if it is a typeset text, the placeholder the same size. The label is
// written without a test, so the caller checks it.
void ApplyPointSize(Field* self)
{
    if (IsTypesetText(self->m_Placeholder))
        TYP_Text_set_fontSize(reinterpret_cast<Typeset_TYP_Text*>(self->m_Placeholder), self->m_GlobalPointSize);
    TYP_Text_set_fontSize(self->m_TextComponent, self->m_GlobalPointSize);
}

// Same pattern as ApplyPointSize: the placeholder is optional, but the label has to exist.
void ApplyFontAsset(Field* self)
{
    if (IsTypesetText(self->m_Placeholder))
        TYP_Text_set_font(reinterpret_cast<Typeset_TYP_Text*>(self->m_Placeholder), self->m_GlobalFontAsset);
    TYP_Text_set_font(self->m_TextComponent, self->m_GlobalFontAsset);
}

bool ColorsEqual(VuruzEngine_Color a, VuruzEngine_Color b)
{
    // The comparison is exact, so the smallest difference in one channel counts as a new colour
    // and redraws the caret.
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An unchanged value costs nothing; a changed one is stored before the caret geometry is marked
// for rebuilding.
template <typename T> void StoreAndMarkDirty(Field* self, T& field, T value)
{
    if (field == value)
        return;
    field = value;
    TYP_InputField_MarkCaretGeometryDirty(self);
}

// Property accessors that only read a field or the editor.
float get_scrollSensitivity(Field* self) { return self->m_ScrollSensitivity; }
void set_scrollSensitivity(Field* self, float value) { StoreAndMarkDirty(self, self->m_ScrollSensitivity, value); }
float get_caretBlinkRate(Field* self) { return self->m_CaretBlinkRate; }
int32_t get_caretWidth(Field* self) { return self->m_CaretWidth; }
bool get_customCaretColor(Field* self) { return self->m_CustomCaretColor; }
void set_customCaretColor(Field* self, bool value) { StoreAndMarkDirty(self, self->m_CustomCaretColor, value); }
VuruzEngine_Color get_selectionColor(Field* self) { return self->m_SelectionColor; }
float get_pointSize(Field* self) { return self->m_GlobalPointSize; }
Typeset_TYP_FontAsset* get_fontAsset(Field* self) { return self->m_GlobalFontAsset; }
Typeset_TYP_InputValidator* get_inputValidator(Field* self) { return self->m_InputValidator; }
// This and the next four getters read the editor, whose setters may adjust related settings, so
// the result reflects the editor's present state.
int32_t get_contentType(Field* self) { return EditorOf(self).m_ContentType; }
int32_t get_lineType(Field* self) { return EditorOf(self).m_LineType; }
int32_t get_inputType(Field* self) { return EditorOf(self).m_InputType; }
int32_t get_keyboardType(Field* self) { return EditorOf(self).m_KeyboardType; }
int32_t get_characterValidation(Field* self) { return EditorOf(self).m_CharacterValidation; }
uint16_t get_maskCharacter(Field* self) { return self->m_AsteriskChar; }
bool get_richText(Field* self) { return self->m_isRichTextEditingAllowed; }
bool get_readOnly(Field* self) { return self->m_ReadOnly; }
// The chained assignment writes the editor first and then the stored field. Both are needed: the
// editor acts on its own copy, and the stored one survives serialization and seeds the next
// editor.
void set_readOnly(Field* self, bool value) { self->m_ReadOnly = EditorOf(self).m_ReadOnly = value; }
bool get_selectAllOnFocus(Field* self) { return self->m_OnFocusSelectAll; }
void set_selectAllOnFocus(Field* self, bool value) { self->m_OnFocusSelectAll = EditorOf(self).m_SelectAllOnFocus = value; }
bool get_resetOnDeactivation(Field* self) { return self->m_ResetOnDeActivation; }
void set_resetOnDeactivation(Field* self, bool value)
{
    self->m_ResetOnDeActivation = EditorOf(self).m_ResetOnDeactivation = value;
}
bool get_restoreTextOnEscape(Field* self) { return self->m_RestoreOriginalTextOnEscape; }
void set_restoreTextOnEscape(Field* self, bool value)
{
    self->m_RestoreOriginalTextOnEscape = EditorOf(self).m_RestoreTextOnEscape = value;
}
// The getter asks the editor's method and not the raw flag, so it may answer differently from the
// value last set.
bool get_hideKeyboardTextBox(Field* self) { return EditorOf(self).HideKeyboardTextBox(); }
void set_hideKeyboardTextBox(Field* self, bool value) { self->m_HideMobileInput = EditorOf(self).m_HideKeyboardTextBox = value; }
bool get_multiLine(Field* self) { return EditorOf(self).MultiLine(); }
bool get_wasCanceled(Field* self) { return EditorOf(self).WasCanceled(); }
VuruzEngine_UI_Scrollbar* get_scrollbar(Field* self) { return self->m_VerticalScrollbar; }
// The editor keeps caret positions and string positions as two separate pairs. These four
// accessors use the caret pair, and the ones with String in their name use the other.
int32_t get_selectionAnchorPosition(Field* self) { return EditorOf(self).CaretAnchor(); }
int32_t get_selectionFocusPosition(Field* self) { return EditorOf(self).CaretFocus(); }
void set_selectionAnchorPosition(Field* self, int32_t value) { EditorOf(self).SetSelectionAnchorPosition(value); }
void set_selectionFocusPosition(Field* self, int32_t value) { EditorOf(self).SetSelectionFocusPosition(value); }
// While an input method is composing, the request is dropped without a sign, because moving the
// string position would disturb text that is not committed yet.
void set_selectionStringAnchorPosition(Field* self, int32_t value)
{
    if (EditorOf(self).Host().CompositionString().empty())
        EditorOf(self).SetStringAnchor(value);
}
void set_selectionStringFocusPosition(Field* self, int32_t value)
{
    if (EditorOf(self).Host().CompositionString().empty())
        EditorOf(self).SetStringFocus(value);
}
// The text stays the same and only the highlight changes, so marking the caret geometry is enough
// and no label refresh is needed.
void SelectAll(Field* self)
{
    EditorOf(self).SelectAll();
    TYP_InputField_MarkCaretGeometryDirty(self);
}

// Listeners run before the refresh, so if one of them sets the text again, the label shows the
// final result.
void NotifyValueChangedAndRefresh(Field* self)
{
    TYP_InputField_RaiseText(self->m_OnValueChanged, EditorOf(self).Text());
    TYP_InputField_RefreshLabel(self);
}

// Event properties store a new reference only.
#define TYP_EVENT_ACCESSORS(name, member, Type)                                                                        \
    Type* get_##name(Field* self) { return self->member; }                                                             \
    void set_##name(Field* self, Type* value)                                                                          \
    {                                                                                                                  \
        if (value != self->member)                                                                                     \
            self->member = value;                                                                                      \
    }
// Each line makes a getter and a setter for one event. Storing null is allowed and silences the
// event, since the raise functions test for null.
TYP_EVENT_ACCESSORS(onValueChanged, m_OnValueChanged, Typeset_TYP_InputField_ValueChangedEvent)
TYP_EVENT_ACCESSORS(onEndEdit, m_OnEndEdit, Typeset_TYP_InputField_TextEditEvent)
TYP_EVENT_ACCESSORS(onSubmit, m_OnSubmit, Typeset_TYP_InputField_TextEditEvent)
TYP_EVENT_ACCESSORS(onSelect, m_OnSelect, Typeset_TYP_InputField_FocusEvent)
TYP_EVENT_ACCESSORS(onDeselect, m_OnDeselect, Typeset_TYP_InputField_FocusEvent)
TYP_EVENT_ACCESSORS(onTextSelection, m_OnTextSelection, Typeset_TYP_InputField_SelectionRangeEvent)
TYP_EVENT_ACCESSORS(onEndTextSelection, m_OnEndTextSelection, Typeset_TYP_InputField_SelectionRangeEvent)
#undef TYP_EVENT_ACCESSORS
} // namespace

InputFieldEditor& TYP_InputField_Editor(Field* self)
{
    return EditorOf(self);
}

// Takes an untyped pointer so that the value, edit and focus events can share it. The cast holds
// only for events built on the one-argument base; a selection range event has to go through
// TYP_InputField_RaiseRange.
void TYP_InputField_RaiseText(void* event, const std::u16string& text)
{
    if (event != nullptr)
        VuruzEventOf_Invoke<ScriptingObject*>(static_cast<VuruzEngine_Events_VuruzEvent_1<ScriptingObject*>*>(event),
                                              reinterpret_cast<ScriptingObject*>(StringFromUTF16(text)));
}

// Listeners receive the whole text with the two positions, passed on in the order given without
// sorting.
void TYP_InputField_RaiseRange(Typeset_TYP_InputField_SelectionRangeEvent* event, const std::u16string& text,
                               int32_t start, int32_t end)
{
    if (event != nullptr)
        VuruzEventOf_Invoke<ScriptingObject*, int32_t, int32_t>(
            &event->base, reinterpret_cast<ScriptingObject*>(StringFromUTF16(text)), start, end);
}

// Writes only the defaults that need an explicit value; the other fields keep the zeros of a fresh
// managed object. Values stored with the component replace these when it is loaded.
void TYP_InputField_ctor(Field* self)
{
    Selectable_ctor(&self->base);
    self->m_ScrollSensitivity = 1.0f;
    self->m_AsteriskChar = u'*';
    self->m_LineType = kTYPLineSingle;
    self->m_GlobalPointSize = 14.0f;
    self->m_CaretBlinkRate = 0.85f;
    self->m_CaretWidth = 1;
    self->m_OnFocusSelectAll = true;
    self->m_ResetOnDeActivation = true;
    self->m_RestoreOriginalTextOnEscape = true;
    self->m_isRichTextEditingAllowed = true;
    // Colour channels run from 0 to 1, so the byte value 50 becomes about 0.196. The selection
    // colour's alpha of 192 becomes about 0.753, which lets the text show through.
    self->m_CaretColor = VuruzEngine_Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    self->m_SelectionColor = VuruzEngine_Color{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    self->m_DoubleClickDelay = 0.5f;
    self->m_Text = StringFromUTF16(std::u16string());
    // Each field gets its own event objects, so listeners added to one input field are not called
    // by another.
    self->m_OnValueChanged =
        NewTextEvent<Typeset_TYP_InputField_ValueChangedEvent>(VO2ROD_CLASS(Typeset_TYP_InputField_ValueChangedEvent));
    self->m_OnEndEdit = NewTextEvent<Typeset_TYP_InputField_TextEditEvent>(VO2ROD_CLASS(Typeset_TYP_InputField_TextEditEvent));
    self->m_OnSubmit = NewTextEvent<Typeset_TYP_InputField_TextEditEvent>(VO2ROD_CLASS(Typeset_TYP_InputField_TextEditEvent));
    self->m_OnSelect = NewTextEvent<Typeset_TYP_InputField_FocusEvent>(VO2ROD_CLASS(Typeset_TYP_InputField_FocusEvent));
    self->m_OnDeselect = NewTextEvent<Typeset_TYP_InputField_FocusEvent>(VO2ROD_CLASS(Typeset_TYP_InputField_FocusEvent));
    self->m_OnTextSelection = NewRangeEvent();
    self->m_OnEndTextSelection = NewRangeEvent();
    // One event object is made here and refilled for each event that OnUpdateSelected takes from
    // the queue, which avoids an allocation per key.
    self->m_ProcessingEvent = Event_New();
}

ScriptingString* TYP_InputField_get_text(Field* self)
{
    // Reading the text does not create the editor. Until there is one, the stored string is the
    // current text.
    return self->m_Editor != nullptr ? StringFromUTF16(self->m_Editor->Text()) : self->m_Text;
}

void TYP_InputField_set_text(Field* self, ScriptingString* value)
{
    InputFieldEditor& editor = EditorOf(self);
    editor.SetText(StringToUTF16(value));
    // The stored text is read back from the editor and not taken from the argument, because the
    // editor may keep something other than what was passed in.
    self->m_Text = StringFromUTF16(editor.Text());
}

void TYP_InputField_set_contentType(Field* self, int32_t value)
{
    InputFieldEditor& editor = EditorOf(self);
    // Setting the current type again changes nothing, so settings adjusted one by one since then
    // are kept.
    if (value == editor.m_ContentType)
        return;
    editor.SetContentType(value);
    if (value >= kTYPContentIntegerNumber && value <= kTYPContentPin)
        ApplyWrapMode(self);
    PullSettings(self);
}

void TYP_InputField_set_lineType(Field* self, int32_t value)
{
    InputFieldEditor& editor = EditorOf(self);
    // The comparison has to come before SetLineType, which overwrites the value it is compared
    // with.
    const bool changed = value != editor.m_LineType;
    editor.SetLineType(value);
    // The pull has to come before ApplyWrapMode, which reads the component's copy of the line
    // type. The other way round, the label would wrap by the old type.
    PullSettings(self);
    if (changed)
        ApplyWrapMode(self);
}

void TYP_InputField_set_inputType(Field* self, int32_t value)
{
    // The input type, keyboard type, validation and limit setters share one pattern: the editor
    // applies the value, then PullSettings stores the outcome.
    EditorOf(self).SetInputType(value);
    PullSettings(self);
}

void TYP_InputField_set_keyboardType(Field* self, int32_t value)
{
    EditorOf(self).SetKeyboardType(value);
    PullSettings(self);
}

void TYP_InputField_set_characterValidation(Field* self, int32_t value)
{
    EditorOf(self).SetCharacterValidation(value);
    PullSettings(self);
}

void TYP_InputField_set_characterLimit(Field* self, int32_t value)
{
    EditorOf(self).SetCharacterLimit(value);
    PullSettings(self);
}

int32_t TYP_InputField_get_characterLimit(Field* self)
{
    return EditorOf(self).m_CharacterLimit;
}

void TYP_InputField_set_pointSize(Field* self, float value)
{
    // Clamping comes before the comparison, so passing -3 to a field whose size is already 0
    // returns early without a refresh.
    value = value < 0.0f ? 0.0f : value;
    if (value == self->m_GlobalPointSize)
        return;
    self->m_GlobalPointSize = value;
    // Without a label the size is still stored, but no text object receives it here.
    if (UIExists(self->m_TextComponent))
        ApplyPointSize(self);
    TYP_InputField_RefreshLabel(self);
}

void TYP_InputField_set_fontAsset(Field* self, Typeset_TYP_FontAsset* value)
{
    if (value == self->m_GlobalFontAsset)
        return;
    self->m_GlobalFontAsset = value;
    if (UIExists(self->m_TextComponent))
        ApplyFontAsset(self);
    TYP_InputField_RefreshLabel(self);
}

void TYP_InputField_set_inputValidator(Field* self, Typeset_TYP_InputValidator* value)
{
    if (value == self->m_InputValidator)
        return;
    self->m_InputValidator = value;
    // A new validator also switches the content type to custom. If the type was custom already,
    // set_contentType returns at once and the validator is still stored.
    TYP_InputField_set_contentType(self, kTYPContentCustom);
}

void TYP_InputField_set_richText(Field* self, bool value)
{
    // The flag is kept even without a label. With one, its vertices are marked dirty so that the
    // text is parsed again under the new rule.
    self->m_isRichTextEditingAllowed = value;
    if (!UIExists(self->m_TextComponent))
        return;
    self->m_TextComponent->m_richText = value;
    Graphic_SetVerticesDirty(&self->m_TextComponent->base.base);
}

void TYP_InputField_set_maskCharacter(Field* self, uint16_t value)
{
    if (value == self->m_AsteriskChar)
        return;
    self->m_AsteriskChar = value;
    // The editor has its own copy of the mask character, so it has to be updated before the
    // refresh builds the label text.
    EditorOf(self).m_MaskCharacter = value;
    TYP_InputField_RefreshLabel(self);
}

void TYP_InputField_set_caretBlinkRate(Field* self, float value)
{
    if (value == self->m_CaretBlinkRate)
        return;
    self->m_CaretBlinkRate = EditorOf(self).m_CaretBlinkRate = value;
    // A new rate restarts blinking only during editing; otherwise it is picked up the next time
    // blinking starts.
    if (EditorOf(self).IsEditing())
        TYP_InputField_StartCaretBlink(self);
}

void TYP_InputField_set_caretWidth(Field* self, int32_t value)
{
    if (value == self->m_CaretWidth)
        return;
    self->m_CaretWidth = EditorOf(self).m_CaretWidth = value;
    TYP_InputField_MarkCaretGeometryDirty(self);
}

VuruzEngine_Color TYP_InputField_get_caretColor(Field* self)
{
    // The stored colour is used when the custom flag is set or when there is no label to ask; in
    // all other cases the caret follows the label's text colour.
    if (self->m_CustomCaretColor || !UIExists(self->m_TextComponent))
        return self->m_CaretColor;
    return TYP_Text_get_color(self->m_TextComponent);
}

// Storing a colour does not turn on the custom flag, so with a label present the new colour shows
// only once customCaretColor is true.
void TYP_InputField_set_caretColor(Field* self, VuruzEngine_Color value)
{
    if (ColorsEqual(value, self->m_CaretColor))
        return;
    self->m_CaretColor = value;
    TYP_InputField_MarkCaretGeometryDirty(self);
}

void TYP_InputField_set_selectionColor(Field* self, VuruzEngine_Color value)
{
    if (ColorsEqual(value, self->m_SelectionColor))
        return;
    self->m_SelectionColor = value;
    TYP_InputField_MarkCaretGeometryDirty(self);
}

void TYP_InputField_set_scrollbar(Field* self, VuruzEngine_UI_Scrollbar* value)
{
    // The old scrollbar is released before the field is overwritten; afterwards it could no longer
    // be reached and would keep calling this component.
    TYP_InputField_ListenToScrollbar(self, self->m_VerticalScrollbar, false);
    self->m_VerticalScrollbar = value;
    TYP_InputField_ListenToScrollbar(self, value, true);
}

bool TYP_InputField_get_isFocused(Field* self)
{
    return self->m_Editor != nullptr && self->m_Editor->IsEditing();
}

int32_t TYP_InputField_get_stringPosition(Field* self)
{
    return EditorOf(self).StringFocus();
}

// Moving both ends to the same place leaves a caret with no selection. During composition both
// calls are ignored.
void TYP_InputField_set_stringPosition(Field* self, int32_t value)
{
    set_selectionStringAnchorPosition(self, value);
    set_selectionStringFocusPosition(self, value);
}

int32_t TYP_InputField_get_selectionStringAnchorPosition(Field* self)
{
    return EditorOf(self).StringAnchor();
}

int32_t TYP_InputField_get_selectionStringFocusPosition(Field* self)
{
    return EditorOf(self).StringFocus();
}

// Reports the moving end of the selection, so it equals selectionFocusPosition even when a range
// is selected.
int32_t TYP_InputField_get_caretPosition(Field* self)
{
    return EditorOf(self).CaretFocus();
}

void TYP_InputField_set_caretPosition(Field* self, int32_t value)
{
    EditorOf(self).SetCaretPosition(value);
}

void TYP_InputField_ActivateInputField(Field* self)
{
    // A request is dropped unless the field has a label with a font, is active and is
    // interactable. It is not remembered for later.
    if (!HasLabelWithFont(self) || !IsLive(self) || !IsInteractable(self))
        return;
    InputFieldEditor& editor = EditorOf(self);
    // Covers a soft keyboard that was closed while editing goes on: it is shown again and given
    // the editor's text, since its own may be out of date.
    if (editor.IsEditing() && self->m_SoftKeyboard != nullptr && !TouchScreenKeyboard_get_active(self->m_SoftKeyboard))
    {
        TouchScreenKeyboard_set_active(self->m_SoftKeyboard, true);
        TouchScreenKeyboard_set_text(self->m_SoftKeyboard, StringFromUTF16(editor.Text()));
    }
    // Editing starts in LateUpdate and not here. If a session is already running, LateUpdate just
    // clears the flag.
    self->m_ShouldActivateNextUpdate = true;
}

// Serves the script's deactivation call, OnDisable and OnDeselect. Without an editor there is no
// session to end.
void TYP_InputField_EndEditing(Field* self)
{
    if (self->m_Editor == nullptr)
        return;
    // The editor keeps its own copy of the interactable state, which is refreshed right before it
    // is needed because the component can change it at any time.
    self->m_Editor->m_Interactable = IsInteractable(self);
    self->m_Editor->EndEditing();
}

void TYP_InputField_OnEnable(Field* self)
{
    Selectable_OnEnable(&self->base);
    // A null text is replaced before EditorOf runs, because building the editor converts this
    // string.
    if (self->m_Text == nullptr)
        self->m_Text = StringFromUTF16(std::u16string());
    EditorOf(self);
    // The caret object is made once, in play mode and with a label present. On a later enable the
    // renderer is still there but was cleared by OnDisable, so it gets its material and white
    // texture again.
    if (Application_get_isPlaying() && self->m_CaretRenderer == nullptr && UIExists(self->m_TextComponent))
        TYP_InputField_CreateCaretObject(self);
    else if (self->m_CaretRenderer != nullptr)
        CanvasRenderer_SetMaterialAndTexture(self->m_CaretRenderer, Graphic_get_defaultGraphicMaterial(),
                                             reinterpret_cast<VuruzEngine_Texture*>(Texture2D_get_whiteTexture()));
    if (UIExists(self->m_TextComponent))
    {
        ListenToLabel(self, true);
        const VuruzEngine_Vector3 position = Transform_get_localPosition(
            reinterpret_cast<VuruzEngine_Transform*>(Graphic_get_rectTransform(&self->m_TextComponent->base.base)));
        // Remembers where the label sits at enable time, before scrolling moves it.
        self->m_DefaultTextPosition = VuruzEngine_Vector2{position.x, position.y};
        if (UIExists(self->m_VerticalScrollbar))
        {
            self->m_TextComponent->m_ignoreRectMaskCulling = true;
            TYP_InputField_ListenToScrollbar(self, self->m_VerticalScrollbar, true);
        }
        // The refresh comes after the listeners are attached and the start position is saved, so
        // the label write already reaches this component's callbacks.
        TYP_InputField_RefreshLabel(self);
    }
    ListenToTextChanges(self, true);
}

void TYP_InputField_OnDisable(Field* self)
{
    self->m_BlinkRoutine = nullptr;
    // The session ends while the label is still connected, so that changes made by ending it can
    // still reach the callbacks.
    TYP_InputField_EndEditing(self);
    if (UIExists(self->m_TextComponent))
    {
        ListenToLabel(self, false);
        TYP_InputField_ListenToScrollbar(self, self->m_VerticalScrollbar, false);
    }
    // A queued rebuild is withdrawn, so the canvas does not call Rebuild on a disabled field.
    CanvasUpdateRegistry_UnregisterForRebuild(reinterpret_cast<ScriptingObject*>(self));
    if (UIExists(self->m_CaretRenderer))
        CanvasRenderer_Clear(self->m_CaretRenderer);
    if (self->m_CaretMesh != nullptr)
        EngineObject_DestroyImmediate(reinterpret_cast<VuruzEngine_Object*>(self->m_CaretMesh));
    // The pointer is cleared because the mesh is destroyed at once and must not be used after the
    // next enable.
    self->m_CaretMesh = nullptr;
    ListenToTextChanges(self, false);
    // The base class is shut down last, the reverse of OnEnable, which starts it first.
    Selectable_OnDisable(&self->base);
}

void TYP_InputField_LateUpdate(Field* self)
{
    InputFieldEditor& editor = EditorOf(self);
    // The flag is cleared before BeginEditing, since selecting the object in there can set it
    // again.
    if (self->m_ShouldActivateNextUpdate)
    {
        self->m_ShouldActivateNextUpdate = false;
        if (!editor.IsEditing())
        {
            BeginEditing(self);
            // The keyboard answers from the next frame on.
            return;
        }
    }
    if (self->m_ScrollbarRefreshPending)
    {
        TYP_InputField_RefreshScrollbar(self);
        // Cleared after the refresh, so a request that the refresh itself raises does not cause
        // another one in the next frame.
        self->m_ScrollbarRefreshPending = false;
    }
    // On mobile the system keyboard holds the typed text, so it is read once per frame during
    // editing.
    if (Application_get_isMobilePlatform() && editor.IsEditing())
    {
        editor.m_Interactable = IsInteractable(self);
        editor.SyncFromKeyboard();
    }
}

void TYP_InputField_OnSelect(Field* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    Selectable_OnSelect(&self->base, eventData);
    TYP_InputField_RaiseText(self->m_OnSelect, EditorOf(self).Text());
    // Becoming selected, by pointer, navigation or code, is enough to ask for editing; listeners
    // of the select event have already run by then.
    TYP_InputField_ActivateInputField(self);
}

void TYP_InputField_OnDeselect(Field* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    // Editing ends first, so deselect listeners get the text as the ended session left it,
    // including a restore if there was one.
    TYP_InputField_EndEditing(self);
    Selectable_OnDeselect(&self->base, eventData);
    TYP_InputField_RaiseText(self->m_OnDeselect, EditorOf(self).Text());
}

void TYP_InputField_OnPointerClick(Field* self, VuruzEngine_EventSystems_PointerEventData* eventData)
{
    if (eventData != nullptr && eventData->button == kLeftButton)
        TYP_InputField_ActivateInputField(self);
}

void TYP_InputField_OnSubmit(Field* self, VuruzEngine_EventSystems_BaseEventData*)
{
    if (!IsLive(self) || !IsInteractable(self))
        return;
    // Submitting an idle field asks for editing as well as raising the event. A field already
    // being edited only raises it.
    if (!EditorOf(self).IsEditing())
        self->m_ShouldActivateNextUpdate = true;
    TYP_InputField_RaiseText(self->m_OnSubmit, EditorOf(self).Text());
}

void TYP_InputField_DoStateTransition(Field* self, int32_t state, bool instant)
{
    // The first press (2) passes through and sets the hold. While the hold stays set, each later
    // request is shown as highlighted (1), so the field keeps its look during editing.
    if (self->m_HoldHighlight)
        state = kStateHighlighted;
    else if (state == kStatePressed)
        self->m_HoldHighlight = true;
    Selectable_DoStateTransition(&self->base, state, instant);
}

void TYP_InputField_OnUpdateSelected(Field* self, VuruzEngine_EventSystems_BaseEventData* eventData)
{
    InputFieldEditor& editor = EditorOf(self);
    // Returning here leaves the event queue untouched when no session is running.
    if (!editor.IsEditing())
        return;
    // The label may have been laid out again since the last keys, and caret moves need the current
    // lines and characters.
    SyncLayout(self);
    VuruzEngine_Event* buffer = self->m_ProcessingEvent;
    std::vector<InputFieldEditor::KeyEvent> events;
    // The whole queue is drained in one call. Every pop refills the same buffer, so the values
    // needed are copied out before the next one.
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
    // Interactable state and viewport height are handed over on each call because either can
    // change between frames, and ProcessKeys runs on these copies.
    editor.m_Interactable = IsInteractable(self);
    if (UIExists(self->m_TextViewport))
        editor.m_ViewportHeight = RectTransform_get_rect(self->m_TextViewport).height;
    editor.ProcessKeys(events);
    // Keeps the stored text in step with the editor, so that serialization sees what was typed.
    self->m_Text = StringFromUTF16(editor.Text());
    Use(eventData);
}

void TYP_InputField_RefreshLabel(Field* self)
{
    // Stops without a usable label, and also when the call comes from the label's own callback
    // during the write below, which would otherwise recurse.
    if (!HasLabelWithFont(self) || self->m_RefreshingLabel)
        return;
    // Writing the label marks its vertices dirty, which calls back here.
    self->m_RefreshingLabel = true;
    InputFieldEditor& editor = EditorOf(self);
    // The placeholder is enabled exactly when the editor says it should show, so it and typed text
    // do not overlap.
    const bool empty = editor.PlaceholderShown();
    if (UIExists(self->m_Placeholder))
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->m_Placeholder), empty);
    if (!empty)
        TYP_InputField_RestartCaretBlink(self);
    TYP_Text_set_text(self->m_TextComponent, StringFromUTF16(editor.LabelText()));
    TYP_InputField_MarkCaretGeometryDirty(self);
    // The scrollbar waits for LateUpdate, because the label has not yet been laid out with the new
    // text.
    self->m_ScrollbarRefreshPending = true;
    self->m_RefreshingLabel = false;
}

void TYP_InputField_OnTextRegenerated(Field* self, ScriptingObject* text)
{
    // The event fires for every text object, so only this field's own label is accepted, compared
    // by reference, and only in play mode.
    if (Application_get_isPlaying() && UIExists(self->m_TextComponent) &&
        text == reinterpret_cast<ScriptingObject*>(self->m_TextComponent))
        SyncLayout(self);
}

// Registers one nested event class with the shared one-argument base and its own instance of the
// constructor template. The declaring type places it inside the input field, which is why the
// namespace is empty.
#define TYP_TEXT_EVENT_RECORD(Name)                                                                                    \
    VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField_##Name, VUZ_TYPESET_IMAGE, "", #Name,                                    \
                       &VuruzEventRecords<ScriptingObject*>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable) \
        builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_InputField));                                                     \
        VO2ROD_METHOD(".ctor", TextEvent_ctor<Typeset_TYP_InputField_##Name>, "System.Void", "",                       \
                      kMethodAttrPublic | kMethodAttrSpecialName);                                                     \
    VO2ROD_CLASS_END()
TYP_TEXT_EVENT_RECORD(TextEditEvent)
TYP_TEXT_EVENT_RECORD(FocusEvent)
TYP_TEXT_EVENT_RECORD(ValueChangedEvent)
#undef TYP_TEXT_EVENT_RECORD

VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField_SelectionRangeEvent, VUZ_TYPESET_IMAGE, "", "SelectionRangeEvent",
                   (&VuruzEventRecords<ScriptingObject*, int32_t, int32_t>::definition),
                   kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(Typeset_TYP_InputField));
    VO2ROD_METHOD(".ctor", SelectionRangeEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

#define TYP_INPUT_FIELD "Typeset.TYP_InputField"
#define VUZ_BASE_DATA "VuruzEngine.EventSystems.BaseEventData"
#define VUZ_POINTER_DATA "VuruzEngine.EventSystems.PointerEventData"
VO2ROD_CLASS_BEGIN(Typeset_TYP_InputField, VUZ_TYPESET_IMAGE, "Typeset", "TYP_InputField",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IUpdateSelectedHandler");
    // The event system finds handlers by interface, so each interface listed needs its method
    // registered further down under the expected name.
    builder.Interface("VuruzEngine.EventSystems.IScrollHandler");
    builder.Interface("VuruzEngine.EventSystems.IBeginDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IEndDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.ISubmitHandler");
    // Lets the canvas update registry call Rebuild. The interface also asks for a transform, a
    // destroyed test and two completion callbacks, which is why empty ones are registered below.
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    const uint32_t stored = kFieldAttrFamily;
// The attribute call names no field and applies to the one just declared, so the two have to stay
// together in this order. Without the attribute a protected field would not be saved.
#define TYP_SERIALIZED(member, type)                                                                                   \
    VO2ROD_FIELD(member, type, stored);                                                                                \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    // Saved scenes and prefabs match values by these field names, so renaming one loses its stored
    // value.
    TYP_SERIALIZED(m_TextViewport, "VuruzEngine.RectTransform")
    TYP_SERIALIZED(m_TextComponent, "Typeset.TYP_Text")
    TYP_SERIALIZED(m_Placeholder, "VuruzEngine.UI.Graphic")
    TYP_SERIALIZED(m_VerticalScrollbar, "VuruzEngine.UI.Scrollbar")
    TYP_SERIALIZED(m_ScrollSensitivity, "System.Single")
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
    TYP_SERIALIZED(m_CaretColor, "VuruzEngine.Color")
    TYP_SERIALIZED(m_CustomCaretColor, "System.Boolean")
    TYP_SERIALIZED(m_SelectionColor, "VuruzEngine.Color")
    TYP_SERIALIZED(m_GlobalPointSize, "System.Single")
    TYP_SERIALIZED(m_GlobalFontAsset, "Typeset.TYP_FontAsset")
    TYP_SERIALIZED(m_DoubleClickDelay, "System.Single")
    TYP_SERIALIZED(m_InputValidator, "Typeset.TYP_InputValidator")
    TYP_SERIALIZED(m_OnValueChanged, TYP_INPUT_FIELD "/ValueChangedEvent")
    TYP_SERIALIZED(m_OnEndEdit, TYP_INPUT_FIELD "/TextEditEvent")
    TYP_SERIALIZED(m_OnSubmit, TYP_INPUT_FIELD "/TextEditEvent")
    TYP_SERIALIZED(m_OnSelect, TYP_INPUT_FIELD "/FocusEvent")
    TYP_SERIALIZED(m_OnDeselect, TYP_INPUT_FIELD "/FocusEvent")
    TYP_SERIALIZED(m_OnTextSelection, TYP_INPUT_FIELD "/SelectionRangeEvent")
    TYP_SERIALIZED(m_OnEndTextSelection, TYP_INPUT_FIELD "/SelectionRangeEvent")
#undef TYP_SERIALIZED
    const uint32_t transient = kFieldAttrPrivate | kFieldAttrNotSerialized;
    // From here on the fields hold run-time state that is not saved and starts from zero or is
    // rebuilt after a load.
    VO2ROD_FIELD(m_SoftKeyboard, "VuruzEngine.TouchScreenKeyboard", transient);
    VO2ROD_FIELD(m_ShouldActivateNextUpdate, "System.Boolean", transient);
    VO2ROD_FIELD(m_ScrollPosition, "System.Single", transient);
    VO2ROD_FIELD(m_CaretRectTransform, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_CaretVertices, "VuruzEngine.UIVertex[]", transient);
    VO2ROD_FIELD(m_CaretRenderer, "VuruzEngine.CanvasRenderer", transient);
    VO2ROD_FIELD(m_DefaultTextPosition, "VuruzEngine.Vector2", transient);
    VO2ROD_FIELD(m_CaretMesh, "VuruzEngine.Mesh", transient);
    VO2ROD_FIELD(m_IsDragging, "System.Boolean", transient);
    VO2ROD_FIELD(m_DragOutsideViewport, "System.Boolean", transient);
    VO2ROD_FIELD(m_BlinkRoutine, "VuruzEngine.Coroutine", transient);
    VO2ROD_FIELD(m_DragRoutine, "VuruzEngine.Coroutine", transient);
    VO2ROD_FIELD(m_HoldHighlight, "System.Boolean", transient);
    VO2ROD_FIELD(m_ScrollbarRefreshPending, "System.Boolean", transient);
    VO2ROD_FIELD(m_ScrollbarWriteInProgress, "System.Boolean", transient);
    VO2ROD_FIELD(m_LastClickTime, "System.Single", transient);
    VO2ROD_FIELD(m_RefreshingLabel, "System.Boolean", transient);
    VO2ROD_FIELD(m_ProcessingEvent, "VuruzEngine.Event", transient);
    // Both native pointers are declared as plain integers, so the garbage collector neither
    // follows nor frees them; OnDestroy does that.
    VO2ROD_FIELD(m_Host, "System.IntPtr", transient);
    VO2ROD_FIELD(m_Editor, "System.IntPtr", transient);
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    // Engine messages are protected and virtual, so derived classes can override them and call the
    // base.
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", TYP_InputField_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
// Registers a getter and setter under the get_ and set_ names. One type string serves as the
// getter's result and the setter's argument, so the two cannot drift apart.
#define TYP_PROPERTY(name, getter, setter, type)                                                                       \
    VO2ROD_METHOD("get_" #name, getter, type, "", prop);                                                               \
    VO2ROD_METHOD("set_" #name, setter, "System.Void", type, prop);
    // The managed name is what scripts see and can differ from the native one: asteriskChar uses
    // the mask character functions, and shouldHideMobileInput the ones for the keyboard text box.
    TYP_PROPERTY(text, TYP_InputField_get_text, TYP_InputField_set_text, "System.String")
    TYP_PROPERTY(contentType, get_contentType, TYP_InputField_set_contentType, "System.Int32")
    TYP_PROPERTY(lineType, get_lineType, TYP_InputField_set_lineType, "System.Int32")
    TYP_PROPERTY(inputType, get_inputType, TYP_InputField_set_inputType, "System.Int32")
    TYP_PROPERTY(keyboardType, get_keyboardType, TYP_InputField_set_keyboardType, "System.Int32")
    TYP_PROPERTY(characterValidation, get_characterValidation, TYP_InputField_set_characterValidation, "System.Int32")
    TYP_PROPERTY(characterLimit, TYP_InputField_get_characterLimit, TYP_InputField_set_characterLimit, "System.Int32")
    TYP_PROPERTY(pointSize, get_pointSize, TYP_InputField_set_pointSize, "System.Single")
    TYP_PROPERTY(fontAsset, get_fontAsset, TYP_InputField_set_fontAsset, "Typeset.TYP_FontAsset")
    TYP_PROPERTY(inputValidator, get_inputValidator, TYP_InputField_set_inputValidator, "Typeset.TYP_InputValidator")
    TYP_PROPERTY(richText, get_richText, TYP_InputField_set_richText, "System.Boolean")
    TYP_PROPERTY(asteriskChar, get_maskCharacter, TYP_InputField_set_maskCharacter, "System.Char")
    TYP_PROPERTY(readOnly, get_readOnly, set_readOnly, "System.Boolean")
    TYP_PROPERTY(onFocusSelectAll, get_selectAllOnFocus, set_selectAllOnFocus, "System.Boolean")
    TYP_PROPERTY(resetOnDeActivation, get_resetOnDeactivation, set_resetOnDeactivation, "System.Boolean")
    TYP_PROPERTY(restoreOriginalTextOnEscape, get_restoreTextOnEscape, set_restoreTextOnEscape, "System.Boolean")
    TYP_PROPERTY(shouldHideMobileInput, get_hideKeyboardTextBox, set_hideKeyboardTextBox, "System.Boolean")
    TYP_PROPERTY(scrollSensitivity, get_scrollSensitivity, set_scrollSensitivity, "System.Single")
    TYP_PROPERTY(caretBlinkRate, get_caretBlinkRate, TYP_InputField_set_caretBlinkRate, "System.Single")
    TYP_PROPERTY(caretWidth, get_caretWidth, TYP_InputField_set_caretWidth, "System.Int32")
    TYP_PROPERTY(caretColor, TYP_InputField_get_caretColor, TYP_InputField_set_caretColor, "VuruzEngine.Color")
    TYP_PROPERTY(customCaretColor, get_customCaretColor, set_customCaretColor, "System.Boolean")
    TYP_PROPERTY(selectionColor, get_selectionColor, TYP_InputField_set_selectionColor, "VuruzEngine.Color")
    TYP_PROPERTY(verticalScrollbar, get_scrollbar, TYP_InputField_set_scrollbar, "VuruzEngine.UI.Scrollbar")
    TYP_PROPERTY(caretPosition, TYP_InputField_get_caretPosition, TYP_InputField_set_caretPosition, "System.Int32")
    TYP_PROPERTY(selectionAnchorPosition, get_selectionAnchorPosition, set_selectionAnchorPosition, "System.Int32")
    TYP_PROPERTY(selectionFocusPosition, get_selectionFocusPosition, set_selectionFocusPosition, "System.Int32")
    TYP_PROPERTY(stringPosition, TYP_InputField_get_stringPosition, TYP_InputField_set_stringPosition, "System.Int32")
    TYP_PROPERTY(selectionStringAnchorPosition, TYP_InputField_get_selectionStringAnchorPosition,
                 set_selectionStringAnchorPosition, "System.Int32")
    TYP_PROPERTY(selectionStringFocusPosition, TYP_InputField_get_selectionStringFocusPosition,
                 set_selectionStringFocusPosition, "System.Int32")
    TYP_PROPERTY(onValueChanged, get_onValueChanged, set_onValueChanged, TYP_INPUT_FIELD "/ValueChangedEvent")
    TYP_PROPERTY(onEndEdit, get_onEndEdit, set_onEndEdit, TYP_INPUT_FIELD "/TextEditEvent")
    TYP_PROPERTY(onSubmit, get_onSubmit, set_onSubmit, TYP_INPUT_FIELD "/TextEditEvent")
    TYP_PROPERTY(onSelect, get_onSelect, set_onSelect, TYP_INPUT_FIELD "/FocusEvent")
    TYP_PROPERTY(onDeselect, get_onDeselect, set_onDeselect, TYP_INPUT_FIELD "/FocusEvent")
    TYP_PROPERTY(onTextSelection, get_onTextSelection, set_onTextSelection, TYP_INPUT_FIELD "/SelectionRangeEvent")
    TYP_PROPERTY(onEndTextSelection, get_onEndTextSelection, set_onEndTextSelection,
                 TYP_INPUT_FIELD "/SelectionRangeEvent")
#undef TYP_PROPERTY
    VO2ROD_METHOD("get_isFocused", TYP_InputField_get_isFocused, "System.Boolean", "", prop);
    // This property and the ones beside it have no setter, because their values come from the
    // editor.
    VO2ROD_METHOD("get_multiLine", get_multiLine, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_wasCanceled", get_wasCanceled, "System.Boolean", "", prop);
    VO2ROD_METHOD("ActivateInputField", TYP_InputField_ActivateInputField, "System.Void", "", pub);
    // DeactivateInputField and EndEditing are two managed names for one function, so a change to
    // it affects both.
    VO2ROD_METHOD("DeactivateInputField", TYP_InputField_EndEditing, "System.Void", "", pub);
    // ForceLabelUpdate, ForceRefreshLabel and the private RefreshLabel also share a single
    // function.
    VO2ROD_METHOD("ForceLabelUpdate", TYP_InputField_RefreshLabel, "System.Void", "", pub);
    VO2ROD_METHOD("SelectAll", SelectAll, "System.Void", "", pub);
    VO2ROD_METHOD("ForceRefreshLabel", TYP_InputField_RefreshLabel, "System.Void", "", pub);
    VO2ROD_METHOD("NotifyValueChangedAndRefresh", NotifyValueChangedAndRefresh, "System.Void", "", pub);
    VO2ROD_METHOD("EndEditing", TYP_InputField_EndEditing, "System.Void", "", pub);
    // Private but registered, because ListenToLabel and ListenToTextChanges look up this method
    // and its two neighbours by name. A rename here has to be made in those strings too.
    VO2ROD_METHOD("RefreshLabel", TYP_InputField_RefreshLabel, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("MarkCaretGeometryDirty", TYP_InputField_MarkCaretGeometryDirty, "System.Void", "",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("OnTextRegenerated", TYP_InputField_OnTextRegenerated, "System.Void", "System.Object",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("OnScrollbarValueChanged", TYP_InputField_OnScrollbarValueChanged, "System.Void", "System.Single",
                  kMethodAttrPrivate);
    VO2ROD_METHOD("OnEnable", TYP_InputField_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", TYP_InputField_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("OnDestroy", OnDestroy, "System.Void", "", message);
    // The new-slot flag starts a fresh virtual method here instead of overriding one from the base
    // class.
    VO2ROD_METHOD("LateUpdate", TYP_InputField_LateUpdate, "System.Void", "", message | kMethodAttrNewSlot);
    VO2ROD_METHOD("DoStateTransition", TYP_InputField_DoStateTransition, "System.Void",
                  "VuruzEngine.UI.Selectable/SelectionState,System.Boolean", message);
    VO2ROD_METHOD("OnSelect", TYP_InputField_OnSelect, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnDeselect", TYP_InputField_OnDeselect, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnPointerDown", TYP_InputField_OnPointerDown, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnPointerClick", TYP_InputField_OnPointerClick, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnBeginDrag", TYP_InputField_OnBeginDrag, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnDrag", TYP_InputField_OnDrag, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnEndDrag", TYP_InputField_OnEndDrag, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnUpdateSelected", TYP_InputField_OnUpdateSelected, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnSubmit", TYP_InputField_OnSubmit, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnScroll", TYP_InputField_OnScroll, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("Rebuild", TYP_InputField_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    // Final as well as virtual: it fulfils the canvas element interface, but derived classes
    // cannot override it.
    VO2ROD_METHOD("get_transform", GetTransform, "VuruzEngine.Transform", "", virtProp | kMethodAttrFinal);
    VO2ROD_METHOD("LayoutComplete", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("GraphicUpdateComplete", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("IsDestroyed", IsDestroyed, "System.Boolean", "", virt);
    // Saving needs no preparation, but the serialization interface demands both callbacks, so this
    // one is empty and only the reading side does work.
    VO2ROD_METHOD("OnBeforeSerialize", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("OnAfterDeserialize", OnAfterDeserialize, "System.Void", "", virt);
VO2ROD_CLASS_END()
