/*
 * Holds the text, the carets and the settings of a text input component and decides which
 * characters get into it. Whole strings come in through set_text, which cleans, limits and checks
 * them; typed and pasted characters come in through Append and are edited around the carets by way
 * of EditedText. Both ask the custom validator or, when there is none, the built-in rules. The
 * selection is the span between m_CaretPosition and m_CaretSelectPosition, counted in UTF-16 units
 * of m_Text. The class records at the end bind the functions to managed names, and the order of
 * the two Append entries there matters to DeclaredAppend.
 */
#include "UI/InputFields/InputField.h"
#include <algorithm>
#include <cstring>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibChar.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/InputFields/InputFieldText.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/PropertySetHelper.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/CoreModule/VuruzEventBase.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/TextRenderingModule/Font.h"
#include "VuruzEngine/UIModule/UISystemProfilerApi.h"

namespace
{
constexpr const char* kValueChangedMarker = "InputField.onValueChanged";
constexpr const char* kEndEditMarker = "InputField.onEndEdit";
// Accepted in e-mail addresses besides letters, digits, '@' and '.'.
constexpr const char16_t kEmailSpecialCharacters[] = u"!#$%&'*+-/=?^_`{|}~";

bool IsDigit(uint16_t c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetterOrDigit(uint16_t c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Carets may stand from 0 up to and including the text length, the last being the place behind the
// final character. The length is that of m_Text, so a new text must be stored before a caret is
// clamped with this.
int32_t Clamp(InputField* self, int32_t position)
{
    return std::max(0, std::min(position, TextLength(self->m_Text)));
}

// The text a character is checked against, without making a managed string of it.
struct TextView
{
    // Borrowed from the string the view was made of: the view must not be used after that string
    // has been changed or released.
    const char16_t* units;
    int32_t length;

    // There is no bounds check; callers make sure that index lies within length.
    uint16_t At(int32_t index) const { return units[index]; }
    bool Contains(uint16_t c) const
    {
        for (int32_t i = 0; i < length; ++i)
            if (units[i] == c)
                return true;
        return false;
    }
};

TextView ViewOf(ScriptingString* text)
{
    return TextView{text != nullptr ? reinterpret_cast<const char16_t*>(&text->firstChar) : u"", TextLength(text)};
}

TextView ViewOf(const std::u16string& text)
{
    return TextView{text.data(), static_cast<int32_t>(text.size())};
}

// The caret positions the number rules read; they do not change while one text is checked.
struct Carets
{
    int32_t anchor;
    int32_t focus;
};

Carets CaretsOf(InputField* self)
{
    // Both positions include the length of the composition string. The number rules need them to
    // tell whether a leading minus is part of the selection.
    return Carets{InputField_get_caretPositionInternal(self), InputField_get_caretSelectPositionInternal(self)};
}

uint16_t ValidateNumber(int32_t validation, TextView text, int32_t pos, uint16_t ch, Carets carets)
{
    // The check runs while the selected characters are still in the text. In "-5" with the caret
    // at 0 nothing may be typed in front of the minus, so '7' is refused. With the minus selected
    // (anchor 0, focus 1) it is about to be replaced, so '7' passes. The selection may have been
    // made in either direction, hence the two mirrored conditions.
    const bool startsWithMinus = text.length > 0 && text.At(0) == '-';
    const bool beforeMinus = pos == 0 && startsWithMinus;
    const bool minusSelected = startsWithMinus && ((carets.anchor == 0 && carets.focus > 0) ||
                                                   (carets.focus == 0 && carets.anchor > 0));
    if (beforeMinus && !minusSelected)
        return 0;
    if (IsDigit(ch))
        return ch;
    // A minus passes at the start of the text or when one end of the selection is at the start.
    if (ch == '-')
        return pos == 0 || carets.anchor == 0 || carets.focus == 0 ? ch : 0;
    // A decimal takes a single point: in "1.5" a second '.' is refused, and an integer refuses the
    // first one too.
    if (ch == '.' && validation == kValidationDecimal && !text.Contains('.'))
        return ch;
    return 0;
}

bool IsSpaceOrApostrophe(uint16_t c)
{
    return c == ' ' || c == '\'';
}

// Capitalises the start of each word and lowers capitals inside one: "john smith" becomes "John
// Smith" and "McDonald" becomes "Mcdonald". After an apostrophe the case is left as typed, so
// "O'Brien" stays as it is. Besides letters, a space or one apostrophe in the whole text is
// accepted, as long as neither touches another separator.
uint16_t ValidateName(TextView text, int32_t pos, uint16_t ch)
{
    const uint16_t before = pos > 0 ? text.At(pos - 1) : 0;
    if (Char_IsLetter(ch))
    {
        if (Char_IsLower(ch) && (pos == 0 || before == ' '))
            return Char_ToUpper(ch);
        if (Char_IsUpper(ch) && pos > 0 && !IsSpaceOrApostrophe(before))
            return Char_ToLower(ch);
        return ch;
    }
    if (ch == '\'' && text.Contains('\''))
        return 0;
    if (ch != '\'' && ch != ' ')
        return 0;
    if (pos > 0 && IsSpaceOrApostrophe(before))
        return 0;
    // At the end of the text there is no following character to look at. This return must come
    // before the line below, which reads the unit at pos.
    if (pos >= text.length)
        return ch;
    return IsSpaceOrApostrophe(text.At(pos)) ? 0 : ch;
}

uint16_t ValidateEmail(TextView text, int32_t pos, uint16_t ch)
{
    if (IsAsciiLetterOrDigit(ch))
        return ch;
    // One '@' in the whole text: the second one is refused wherever it is typed.
    if (ch == '@')
        return text.Contains('@') ? 0 : ch;
    for (const char16_t* special = kEmailSpecialCharacters; *special != 0; ++special)
        if (ch == *special)
            return ch;
    if (ch != '.')
        return 0;
    const int32_t last = text.length - 1;
    // At the end of the text pos equals the length, so the index is clamped to the last unit:
    // typing '.' after "a." reads that '.' and is refused. An empty text has no unit to read,
    // hence the fixed characters, which let the dot through.
    const uint16_t at = text.length > 0 ? text.At(std::max(0, std::min(pos, last))) : ' ';
    const uint16_t next = text.length > 0 ? text.At(std::max(0, std::min(pos + 1, last))) : 0;
    return at != '.' && next != '.' ? ch : 0;
}

// The built-in rules of an enabled component whose validation is not None.
uint16_t ValidateCharacter(int32_t validation, TextView text, int32_t pos, uint16_t ch, Carets carets)
{
    switch (validation)
    {
        case kValidationInteger:
        case kValidationDecimal:
            return ValidateNumber(validation, text, pos, ch, carets);
        case kValidationAlphanumeric:
            return IsAsciiLetterOrDigit(ch) ? ch : 0;
        case kValidationName:
            return ValidateName(text, pos, ch);
        case kValidationEmailAddress:
            return ValidateEmail(text, pos, ch);
        default:
            // A value without a rule refuses every character. Callers test ValidationApplies
            // first, so kValidationNone does not end up here.
            return 0;
    }
}

bool ValidationApplies(InputField* self)
{
    // The built-in rules need the component to be enabled. While it is disabled, characters pass
    // these rules unchanged.
    return self->m_CharacterValidation != kValidationNone && Behaviour_get_enabled(&self->base.base.base.base);
}

// Runs the custom validator and returns the character to use in place of ch, or 0 to drop it. The
// validator is script code and may change the field, so callers must not rely on earlier copies of
// m_Text afterwards.
uint16_t InvokeValidator(InputField* self, ScriptingString* text, int32_t pos, uint16_t ch)
{
    // Value arguments are passed by address and the string as the object itself, in the order of
    // the delegate's parameters.
    void* arguments[] = {text, &pos, &ch};
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = ManagedDelegate::Invoke(self->m_OnValidateInput, arguments, &exception);
    // An exception thrown by the validator is passed on to the caller, before the result is looked
    // at.
    if (exception != nullptr)
        scripting_raise_exception(exception);
    // The result comes back boxed; no result counts as a refused character.
    return result != nullptr ? *static_cast<uint16_t*>(scripting_object_unbox(result)) : 0;
}

void SwitchToCustom(InputField* self)
{
    // Going to Custom runs ApplyContentType, which has no preset for it, so the setting that
    // caused the switch keeps its new value.
    if (self->m_ContentType != kContentCustom)
        InputField_set_contentType(self, kContentCustom);
}

// The settings a content type presets: set on their own, they make the content type Custom.
void StoreThenSwitchToCustom(InputField* self, int32_t& field, int32_t value)
{
    // Storing the value already there reports no change, so the content type survives such a call.
    if (PropertySetHelper_SetStruct(field, value))
        SwitchToCustom(self);
}

void MarkGeometryIf(InputField* self, bool changed)
{
    if (changed)
        InputField_MarkGeometryAsDirty(self);
}

void ApplyContentType(InputField* self)
{
    struct Preset
    {
        int32_t lineType; // -1 keeps the line type
        int32_t inputType;
        int32_t keyboardType;
        int32_t validation;
    };
    // Indexed by content type, so the rows must stay in the numeric order of the content types,
    // with one row for each type below kContentCustom.
    static const Preset kPresets[] = {
        {-1, kInputStandard, 0, kValidationNone},
        {-1, kInputAutoCorrect, 0, kValidationNone},
        {kLineSingle, kInputStandard, 4, kValidationInteger},
        {kLineSingle, kInputStandard, 2, kValidationDecimal},
        {kLineSingle, kInputStandard, 1, kValidationAlphanumeric},
        {kLineSingle, kInputStandard, 6, kValidationName},
        {kLineSingle, kInputStandard, 7, kValidationEmailAddress},
        {kLineSingle, kInputPassword, 0, kValidationNone},
        {kLineSingle, kInputPassword, 4, kValidationInteger},
    };
    // Custom and values outside the range have no row; they leave the settings as they are and
    // just refresh the label's overflow below.
    if (self->m_ContentType >= kContentStandard && self->m_ContentType < kContentCustom)
    {
        const Preset& preset = kPresets[self->m_ContentType];
        if (preset.lineType >= 0)
            self->m_LineType = preset.lineType;
        // The fields are written directly. Going through the setters would switch the content type
        // to Custom in the middle of applying its own preset.
        self->m_InputType = preset.inputType;
        self->m_KeyboardType = preset.keyboardType;
        self->m_CharacterValidation = preset.validation;
    }
    InputField_EnforceTextHorizontalOverflow(self);
}

// Adds the profiler marker and then invokes the event with the current m_Text. A null event still
// gets its marker, which InsertCharacter uses when there are no listeners.
void SendWithMarker(InputField* self, const char* marker, VuruzEngine_Events_VuruzEvent_1<ScriptingObject*>* event)
{
    UISystemProfilerApi_AddMarker(scripting_string_new(marker), reinterpret_cast<VuruzEngine_Object*>(self));
    if (event != nullptr)
        VuruzEventOf_Invoke<ScriptingObject*>(event, reinterpret_cast<ScriptingObject*>(self->m_Text));
}

// Returns the units of value without NUL characters and, for a single line field, without line
// feeds and tabs: "a\tb\n" becomes "ab" there but keeps both in a multi-line field. With NUL gone,
// 0 is free to mean "refused" in the checks that follow.
std::u16string CleanValue(InputField* self, ScriptingString* value)
{
    std::u16string units = TextUnits(value);
    units.erase(std::remove(units.begin(), units.end(), u'\0'), units.end());
    if (self->m_LineType == kLineSingle)
    {
        units.erase(std::remove(units.begin(), units.end(), u'\n'), units.end());
        units.erase(std::remove(units.begin(), units.end(), u'\t'), units.end());
    }
    return units;
}

void SubmitEvent_ctor(VuruzEngine_UI_InputField_SubmitEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}

void ValueChangedEvent_ctor(VuruzEngine_UI_InputField_ValueChangedEvent* self)
{
    VuruzEventOf_ctor<ScriptingObject*>(&self->base);
}


void InputField_set_onEndEdit(InputField* self, VuruzEngine_UI_InputField_SubmitEvent* value)
{
    PropertySetHelper_SetClass(self->m_OnEndEdit, value);
}

void InputField_set_onValueChanged(InputField* self, VuruzEngine_UI_InputField_ValueChangedEvent* value)
{
    PropertySetHelper_SetClass(self->m_OnValueChanged, value);
}

// The caret is shown behind the text being composed, so its length is added to the stored
// position. The focus position adds the same amount, so composing neither creates nor removes a
// selection.
int32_t InputField_get_selectionAnchorPosition(InputField* self)
{
    return self->m_CaretPosition + TextLength(InputField_get_compositionString(self));
}

int32_t InputField_get_selectionFocusPosition(InputField* self)
{
    return self->m_CaretSelectPosition + TextLength(InputField_get_compositionString(self));
}
} // namespace

// The included list is expanded with this macro, so each getter it names becomes a plain read of
// one field.
#define INPUT_FIELD_GETTER(Type, name, member)                                                                         \
    Type InputField_get_##name(InputField* self)                                                                       \
    {                                                                                                                  \
        return self->member;                                                                                           \
    }
#include "UI/InputFields/InputFieldGetters.inc"
#undef INPUT_FIELD_GETTER

// The field defaults are set before the base constructor runs, as the field initialisers of a
// managed class are. Both texts start as the empty string and not as null, and each field gets
// event objects of its own.
void InputField_ctor(InputField* self)
{
    self->m_ContentType = kContentStandard;
    self->m_InputType = kInputStandard;
    self->m_AsteriskChar = '*';
    self->m_KeyboardType = 0;
    self->m_LineType = kLineSingle;
    self->m_HideMobileInput = false;
    self->m_CharacterValidation = kValidationNone;
    self->m_CharacterLimit = 0;
    self->m_OnEndEdit = vo2rod_collections::NewObject<VuruzEngine_UI_InputField_SubmitEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_InputField_SubmitEvent));
    SubmitEvent_ctor(self->m_OnEndEdit);
    self->m_OnValueChanged = vo2rod_collections::NewObject<VuruzEngine_UI_InputField_ValueChangedEvent>(
        VO2ROD_CLASS(VuruzEngine_UI_InputField_ValueChangedEvent));
    ValueChangedEvent_ctor(self->m_OnValueChanged);
    // Colours are given as byte values divided by 255: 50 becomes about 0.196.
    self->m_CaretColor = VuruzEngine_Color{50.0f / 255.0f, 50.0f / 255.0f, 50.0f / 255.0f, 1.0f};
    self->m_SelectionColor = VuruzEngine_Color{168.0f / 255.0f, 206.0f / 255.0f, 1.0f, 192.0f / 255.0f};
    self->m_Text = StringEmpty();
    self->m_CaretBlinkRate = 0.85f;
    self->m_CaretWidth = 1;
    self->m_OriginalText = StringEmpty();
    self->m_ProcessingEvent = Event_New();
    Selectable_ctor(&self->base);
    InputField_EnforceTextHorizontalOverflow(self);
}

ScriptingString* InputField_get_text(InputField* self)
{
    return self->m_Text;
}

// Replaces the whole text and raises the value-changed event once, whatever the number of
// characters. The steps build on each other: clean, check or cut, pass on to the keyboard, bring
// the carets back into range, notify, redraw.
void InputField_set_text(InputField* self, ScriptingString* value)
{
    // Null is the empty text, so that clearing an empty field raises nothing.
    if (value == nullptr)
        value = StringEmpty();
    // The comparison is with the value as given, before cleaning. An equal text returns here
    // without event or redraw.
    if (StringEquals(value, self->m_Text))
        return;
    const std::u16string cleaned = CleanValue(self, value);
    const int32_t length = static_cast<int32_t>(cleaned.size());
    if (self->m_OnValidateInput != nullptr || self->m_CharacterValidation != kValidationNone)
    {
        // The text is built up again from nothing, so each check sees just what has been accepted
        // so far.
        self->m_Text = StringEmpty();
        // The carets go to the end of the new text, since the number rules let a minus through
        // when a caret is at 0. For "1-2" as an integer they stand at 3, the minus at position 1
        // is refused, and "12" results. They are brought back to the final length, here 2, further
        // down.
        self->m_CaretPosition = self->m_CaretSelectPosition = length;
        // The limit counts characters looked at, not characters kept: with a limit of 3 and
        // integer validation "a1b2" is read as far as "a1b" and gives "1". A limit of 0 means no
        // limit.
        const int32_t count = self->m_CharacterLimit > 0 ? std::min(self->m_CharacterLimit, length) : length;
        std::u16string accepted;
        if (self->m_OnValidateInput != nullptr)
            for (int32_t i = 0; i < count; ++i)
            {
                // The position is the end of the accepted text, because characters are added there
                // one after another.
                const uint16_t c = InvokeValidator(self, self->m_Text, TextLength(self->m_Text), cleaned[i]);
                if (c == 0)
                    continue;
                accepted.push_back(static_cast<char16_t>(c));
                // The validator sees what was accepted before each character.
                self->m_Text = ManagedText(accepted);
            }
        else
        {
            // Nothing outside runs during the loop, so the checks read the accepted units directly.
            const bool applies = ValidationApplies(self);
            // Read once before the loop: the carets are not touched while it runs.
            const Carets carets = CaretsOf(self);
            for (int32_t i = 0; i < count; ++i)
            {
                const int32_t at = static_cast<int32_t>(accepted.size());
                // On a disabled component the cleaned characters are taken over without a check.
                const uint16_t c = applies ? ValidateCharacter(self->m_CharacterValidation, ViewOf(accepted), at,
                                                               cleaned[i], carets)
                                           : cleaned[i];
                if (c != 0)
                    accepted.push_back(static_cast<char16_t>(c));
            }
            self->m_Text = ManagedText(accepted);
        }
    }
    else
        self->m_Text = ManagedText(self->m_CharacterLimit > 0 && length > self->m_CharacterLimit
                                       ? cleaned.substr(0, self->m_CharacterLimit)
                                       : cleaned);
    // The on-screen keyboard gets the accepted text and not the value passed in, so that both show
    // the same after characters were refused or cut.
    if (self->m_Keyboard != nullptr)
        TouchScreenKeyboard_set_text(self->m_Keyboard, self->m_Text);
    // The new text may be shorter than the old one. An anchor beyond its end takes the focus with
    // it, which drops the selection; if just the focus is beyond the end, it alone moves and the
    // rest of the selection stays.
    const int32_t textLength = TextLength(self->m_Text);
    if (self->m_CaretPosition > textLength)
        self->m_CaretPosition = self->m_CaretSelectPosition = textLength;
    else if (self->m_CaretSelectPosition > textLength)
        self->m_CaretSelectPosition = textLength;
    // Listeners run before the label is updated, so the redraw comes after any text they may have
    // set.
    InputField_SendOnValueChanged(self);
    InputField_UpdateLabel(self);
}

void InputField_set_textComponent(InputField* self, VuruzEngine_UI_Text* value)
{
    if (UIExists(self->m_TextComponent))
        InputField_RemoveLabelCallbacks(self, self->m_TextComponent);
    if (!PropertySetHelper_SetClass(self->m_TextComponent, value))
        return;
    InputField_EnforceTextHorizontalOverflow(self);
    if (UIExists(self->m_TextComponent))
        InputField_AddLabelCallbacks(self, self->m_TextComponent);
}

void InputField_set_placeholder(InputField* self, VuruzEngine_UI_Graphic* value)
{
    PropertySetHelper_SetClass(self->m_Placeholder, value);
}

void InputField_set_contentType(InputField* self, int32_t value)
{
    if (PropertySetHelper_SetStruct(self->m_ContentType, value))
        ApplyContentType(self);
}

void InputField_set_lineType(InputField* self, int32_t value)
{
    if (!PropertySetHelper_SetStruct(self->m_LineType, value))
        return;
    // The presets of these two types leave the line type open, so it can change without leaving
    // them. The other presets demand a single line, and a different line type no longer matches
    // them.
    if (self->m_ContentType != kContentStandard && self->m_ContentType != kContentAutocorrected)
        SwitchToCustom(self);
    InputField_EnforceTextHorizontalOverflow(self);
}

void InputField_set_inputType(InputField* self, int32_t value)
{
    StoreThenSwitchToCustom(self, self->m_InputType, value);
}

void InputField_set_keyboardType(InputField* self, int32_t value)
{
    StoreThenSwitchToCustom(self, self->m_KeyboardType, value);
}

void InputField_set_characterValidation(InputField* self, int32_t value)
{
    StoreThenSwitchToCustom(self, self->m_CharacterValidation, value);
}

void InputField_set_characterLimit(InputField* self, int32_t value)
{
    // Negative limits become 0, which means unlimited. The text is not shortened here; the new
    // limit counts for what is typed or set afterwards.
    if (!PropertySetHelper_SetStruct(self->m_CharacterLimit, std::max(0, value)))
        return;
    InputField_UpdateLabel(self);
    if (self->m_Keyboard != nullptr)
        TouchScreenKeyboard_set_characterLimit(self->m_Keyboard, self->m_CharacterLimit);
}

void InputField_set_asteriskChar(InputField* self, uint16_t value)
{
    if (PropertySetHelper_SetStruct(self->m_AsteriskChar, value))
        InputField_UpdateLabel(self);
}

void InputField_set_readOnly(InputField* self, bool value)
{
    self->m_ReadOnly = value;
}

void InputField_set_caretBlinkRate(InputField* self, float value)
{
    // A field that is not taking input has no blinking to restart; the new rate is simply stored.
    if (PropertySetHelper_SetStruct(self->m_CaretBlinkRate, value) && self->m_AllowInput)
        InputField_SetCaretActive(self);
}

void InputField_set_caretWidth(InputField* self, int32_t value)
{
    MarkGeometryIf(self, PropertySetHelper_SetStruct(self->m_CaretWidth, value));
}

VuruzEngine_Color InputField_get_caretColor(InputField* self)
{
    // Unless a custom colour is switched on, the caret follows the colour of the label. Without a
    // label the stored colour is all there is.
    if (self->m_CustomCaretColor || !UIExists(self->m_TextComponent))
        return self->m_CaretColor;
    return Graphic_get_color(&self->m_TextComponent->base.base);
}

void InputField_set_caretColor(InputField* self, VuruzEngine_Color value)
{
    MarkGeometryIf(self, PropertySetHelper_SetColor(self->m_CaretColor, value));
}

void InputField_set_customCaretColor(InputField* self, bool value)
{
    MarkGeometryIf(self, PropertySetHelper_SetStruct(self->m_CustomCaretColor, value));
}

void InputField_set_selectionColor(InputField* self, VuruzEngine_Color value)
{
    MarkGeometryIf(self, PropertySetHelper_SetColor(self->m_SelectionColor, value));
}

void InputField_set_onValidateInput(InputField* self, System_MulticastDelegate* value)
{
    PropertySetHelper_SetClass(self->m_OnValidateInput, value);
}

bool InputField_get_multiLine(InputField* self)
{
    return self->m_LineType == kLineMultiSubmit || self->m_LineType == kLineMultiNewline;
}

bool InputField_get_shouldHideMobileInput(InputField* self)
{
    const int32_t platform = Application_get_platform();
    // The stored flag counts on these three platforms; everywhere else the answer is true,
    // whatever was set.
    return platform == 8 || platform == 11 || platform == 31 ? self->m_HideMobileInput : true;
}

void InputField_set_shouldHideMobileInput(InputField* self, bool value)
{
    PropertySetHelper_SetStruct(self->m_HideMobileInput, value);
}

bool InputField_get_shouldActivateOnSelect(InputField*)
{
    return Application_get_platform() != 31;
}

ScriptingString* InputField_get_compositionString(InputField* self)
{
    VuruzEngine_EventSystems_BaseInput* input = InputField_get_input(self);
    // The current input module's source is preferred, so a replaced input source also supplies the
    // composition. Without one the engine's input is asked directly.
    return input != nullptr ? UIInput::CompositionString(input) : Input_get_compositionString();
}

int32_t InputField_get_caretPositionInternal(InputField* self)
{
    return InputField_get_selectionAnchorPosition(self);
}

void InputField_set_caretPositionInternal(InputField* self, int32_t value)
{
    self->m_CaretPosition = Clamp(self, value);
}

int32_t InputField_get_caretSelectPositionInternal(InputField* self)
{
    return InputField_get_selectionFocusPosition(self);
}

void InputField_set_caretSelectPositionInternal(InputField* self, int32_t value)
{
    self->m_CaretSelectPosition = Clamp(self, value);
}

int32_t InputField_get_caretPosition(InputField* self)
{
    return InputField_get_selectionFocusPosition(self);
}

// Moves both ends to the same place, which also clears the selection.
void InputField_set_caretPosition(InputField* self, int32_t value)
{
    InputField_set_selectionAnchorPosition(self, value);
    InputField_set_selectionFocusPosition(self, value);
}

void InputField_set_selectionAnchorPosition(InputField* self, int32_t value)
{
    // While text is being composed the request is dropped, not postponed, so a caller has to set
    // the position again afterwards. The internal setters have no such test.
    if (TextLength(InputField_get_compositionString(self)) != 0)
        return;
    self->m_CaretPosition = Clamp(self, value);
}

void InputField_set_selectionFocusPosition(InputField* self, int32_t value)
{
    if (TextLength(InputField_get_compositionString(self)) != 0)
        return;
    self->m_CaretSelectPosition = Clamp(self, value);
}

bool InputField_get_hasSelection(InputField* self)
{
    return InputField_get_caretPositionInternal(self) != InputField_get_caretSelectPositionInternal(self);
}

ScriptingString* InputField_get_clipboard()
{
    return GUIUtility_get_systemCopyBuffer();
}

void InputField_set_clipboard(ScriptingString* value)
{
    GUIUtility_set_systemCopyBuffer(value);
}

uint16_t InputField_Validate(InputField* self, ScriptingString* text, int32_t pos, uint16_t ch)
{
    if (!ValidationApplies(self))
        return ch;
    return ValidateCharacter(self->m_CharacterValidation, ViewOf(text), pos, ch, CaretsOf(self));
}

// The custom validator replaces the built-in rules instead of adding to them: when it is set, the
// validation setting is not consulted.
uint16_t InputField_ValidateTyped(InputField* self, ScriptingString* text, int32_t pos, uint16_t ch)
{
    if (self->m_OnValidateInput != nullptr)
        return InvokeValidator(self, text, pos, ch);
    if (self->m_CharacterValidation != kValidationNone)
        return InputField_Validate(self, text, pos, ch);
    return ch;
}

bool InputField_IsValidChar(InputField* self, uint16_t c)
{
    // 127 is the ASCII delete character. Tab and line feed are accepted before the font is asked,
    // so they pass even if the font has no glyph for them.
    if (c == 127)
        return false;
    if (c == '\t' || c == '\n')
        return true;
    return Font_HasCharacter(Text_get_font(self->m_TextComponent), c);
}

namespace
{
// The Append overloads as the receiver's class implements them: the string overload is declared
// first, the character overload second.
const ScriptingMethod* DeclaredAppend(int overload)
{
    // Kept after the first search, as the class record stays the same while the program runs.
    static const ScriptingMethod* s_Declared[2] = {};
    if (s_Declared[overload] == nullptr)
    {
        int seen = 0;
        // The counter goes up just for methods called "Append", because the name is compared
        // first. Overload 0 is therefore the first such entry of the class record and overload 1
        // the second.
        for (const ScriptingMethod& method : VO2ROD_CLASS(VuruzEngine_UI_InputField)->methods)
            if (std::strcmp(method.name, "Append") == 0 && seen++ == overload)
                s_Declared[overload] = &method;
    }
    return s_Declared[overload];
}

// Finds the function that the object's own class provides for an Append overload. F has to be the
// signature of that overload: the cast is unchecked, and a mismatch would call the function with
// the wrong kind of argument.
template <typename F>
F AppendOverride(InputField* self, int overload)
{
    return reinterpret_cast<F>(
        scripting_object_get_virtual_method(reinterpret_cast<ScriptingObject*>(self), DeclaredAppend(overload))
            ->nativeFunction);
}

// The field's text while characters go in: its units, stored into m_Text only before code that may
// read the field runs, so that a paste costs its length and not its length squared.
struct EditedText
{
    // Not owned; the field must outlive this object.
    InputField* field;
    std::u16string units;
    // True while units holds changes that m_Text does not have yet. Whoever changes units sets it,
    // and Store and Reload clear it.
    bool stale;

    explicit EditedText(InputField* self) : field(self), units(TextUnits(self->m_Text)), stale(false) {}
    int32_t Length() const { return static_cast<int32_t>(units.size()); }
    // Clamps to the edited units. The field's own Clamp would use the length of m_Text, which may
    // be out of date here.
    int32_t Clamp(int32_t position) const { return std::max(0, std::min(position, Length())); }
    void Store()
    {
        // Without a pending change no new managed string is made, so calling Store twice costs
        // nothing.
        if (stale)
            field->m_Text = ManagedText(units);
        stale = false;
    }
    // After script code ran: it may have set another text.
    void Reload()
    {
        units = TextUnits(field->m_Text);
        stale = false;
    }
};

bool Heard(VuruzEngine_UI_InputField_ValueChangedEvent* event)
{
    // Tells whether the event has anything to call. InsertCharacter then skips storing the text
    // for an event nobody listens to.
    return event != nullptr && VuruzEventBase_PrepareInvoke(&event->base.base)->_size != 0;
}

void EraseSelection(EditedText& text)
{
    InputField* self = text.field;
    if (self->m_ReadOnly || !InputField_get_hasSelection(self))
        return;
    // Either end may come first, depending on the direction of the selection. In "hello" with
    // anchor 4 and focus 1, three units from 1 are removed, leaving "ho" with both carets at 1.
    const int32_t anchor = InputField_get_caretPositionInternal(self);
    const int32_t focus = InputField_get_caretSelectPositionInternal(self);
    const int32_t from = std::min(anchor, focus);
    text.units.erase(static_cast<size_t>(from), static_cast<size_t>(std::max(anchor, focus) - from));
    text.stale = true;
    self->m_CaretPosition = self->m_CaretSelectPosition = text.Clamp(from);
}

void InsertCharacter(EditedText& text, uint16_t c)
{
    InputField* self = text.field;
    if (self->m_ReadOnly)
        return;
    // The selection goes before the limit is tested, so that a full field can still have
    // characters replaced: with a limit of 3 and the 'b' of "abc" selected, typing 'x' leaves
    // "ac", finds room and gives "axc". Tested first, the limit would refuse the 'x'.
    EraseSelection(text);
    if (self->m_CharacterLimit > 0 && text.Length() >= self->m_CharacterLimit)
        return;
    text.units.insert(text.units.begin() + text.Clamp(self->m_CaretPosition), static_cast<char16_t>(c));
    text.stale = true;
    self->m_CaretPosition = self->m_CaretSelectPosition = text.Clamp(InputField_get_caretPositionInternal(self) + 1);
    // With no listener, no outside code runs here, so the text may stay in units and just the
    // marker is added. This is what keeps a long paste cheap.
    if (!Heard(self->m_OnValueChanged))
    {
        SendWithMarker(self, kValueChangedMarker, nullptr);
        return;
    }
    // Listeners must find the new text in the field, and they may replace it. Without the reload
    // the next Store would overwrite what they set.
    text.Store();
    InputField_SendOnValueChanged(self);
    text.Reload();
}

void AppendCharacter(EditedText& text, uint16_t input)
{
    InputField* self = text.field;
    // Both halves of a surrogate pair are dropped, so a character beyond the basic plane cannot be
    // typed: U+1F600 arrives as 0xD83D and 0xDE00, and neither gets in.
    if (input >= 0xD800 && input <= 0xDFFF)
        return;
    // Kept as it is: past the ceiling typed characters are dropped without any event.
    if (self->m_ReadOnly || text.Length() > kInputFieldTypingCeiling || TouchScreenKeyboard_get_isSupported())
        return;
    // The lower end of the selection is where the character will stand once the selection is
    // replaced. The selected text is still present during the check and goes later, in
    // InsertCharacter.
    const int32_t insertionPoint =
        std::min(InputField_get_selectionFocusPosition(self), InputField_get_selectionAnchorPosition(self));
    uint16_t c = input;
    if (self->m_OnValidateInput != nullptr)
    {
        // The validator may read the field, so the pending text is stored first, and it may change
        // the field, so the text is read back before it is edited further.
        text.Store();
        c = InvokeValidator(self, self->m_Text, insertionPoint, input);
        text.Reload();
    }
    else if (self->m_CharacterValidation != kValidationNone && ValidationApplies(self))
        c = ValidateCharacter(self->m_CharacterValidation, ViewOf(text.units), insertionPoint, input, CaretsOf(self));
    // The validator may have turned the character into another one; what goes in is c and not
    // input.
    if (c != 0)
        InsertCharacter(text, c);
}
} // namespace

// Calls the overload of the object's own class, so a subclass's Append takes part.
// InputField_AppendString is just the base implementation.
void InputField_CallAppendString(InputField* self, ScriptingString* input)
{
    AppendOverride<void (*)(InputField*, ScriptingString*)>(self, 0)(self, input);
}

void InputField_CallAppendChar(InputField* self, uint16_t input)
{
    AppendOverride<void (*)(InputField*, uint16_t)>(self, 1)(self, input);
}

// Appends a pasted or typed string character by character, under the same rules as single
// characters. Nothing is taken from here on a read-only field or where an on-screen keyboard is
// supported.
void InputField_AppendString(InputField* self, ScriptingString* input)
{
    if (self->m_ReadOnly || TouchScreenKeyboard_get_isSupported())
        return;
    const std::u16string units = TextUnits(input);
    // Control characters below the space are left out, except tab, carriage return and line feed.
    auto pasted = [](char16_t c) { return c >= ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // A subclass's Append(char) may read the field between characters: it gets them one by one.
    if (AppendOverride<void (*)(InputField*, uint16_t)>(self, 1) != &InputField_AppendChar)
    {
        for (char16_t c : units)
            if (pasted(c))
                InputField_CallAppendChar(self, c);
        return;
    }
    // One EditedText serves the whole string. Pasting three characters with neither listener nor
    // custom validator makes one new managed string at the end instead of three.
    EditedText text(self);
    for (char16_t c : units)
        if (pasted(c))
            AppendCharacter(text, c);
    // Writes what is still pending. If a listener was called for the last character, the field is
    // already up to date and this does nothing.
    text.Store();
}

void InputField_AppendChar(InputField* self, uint16_t input)
{
    EditedText text(self);
    AppendCharacter(text, input);
    text.Store();
}

// Inserts without any validation; the selection, the limit and the read-only flag are still
// respected. Callers that need a check have to make it first.
void InputField_Insert(InputField* self, uint16_t c)
{
    EditedText text(self);
    InsertCharacter(text, c);
    text.Store();
}

// Removes the selection without event or label update. The caller takes care of those, as
// Backspace and ForwardSpace do.
void InputField_Delete(InputField* self)
{
    EditedText text(self);
    EraseSelection(text);
    text.Store();
}

void InputField_Backspace(InputField* self)
{
    if (self->m_ReadOnly)
        return;
    // A selection is removed as a whole and the character before it stays.
    if (InputField_get_hasSelection(self))
        InputField_Delete(self);
    else
    {
        const int32_t position = InputField_get_caretPositionInternal(self);
        // At the start there is nothing to remove, and neither an event nor a redraw follows.
        if (position == 0)
            return;
        std::u16string units = TextUnits(self->m_Text);
        // With the caret at 2 in "abc" the unit at 1 goes, leaving "ac", and both carets move to
        // 1.
        units.erase(static_cast<size_t>(position - 1), 1);
        self->m_Text = ManagedText(units);
        InputField_set_caretPositionInternal(self, position - 1);
        InputField_set_caretSelectPositionInternal(self, position - 1);
    }
    InputField_SendOnValueChangedAndUpdateLabel(self);
}

void InputField_ForwardSpace(InputField* self)
{
    if (self->m_ReadOnly)
        return;
    if (InputField_get_hasSelection(self))
        InputField_Delete(self);
    else
    {
        const int32_t position = InputField_get_caretPositionInternal(self);
        if (position >= TextLength(self->m_Text))
            return;
        std::u16string units = TextUnits(self->m_Text);
        // The unit behind the caret goes and the carets stay: with the caret at 1 in "abc" the
        // result is "ac". The test above guarantees that there is such a unit.
        units.erase(static_cast<size_t>(position), 1);
        self->m_Text = ManagedText(units);
    }
    InputField_SendOnValueChangedAndUpdateLabel(self);
}

ScriptingString* InputField_GetSelectedString(InputField* self)
{
    if (!InputField_get_hasSelection(self))
        return StringEmpty();
    const int32_t anchor = InputField_get_caretPositionInternal(self);
    const int32_t focus = InputField_get_caretSelectPositionInternal(self);
    // The substring needs a start and a length, so the two ends are put in order first.
    const int32_t from = std::min(anchor, focus);
    return String_Substring2(self->m_Text, from, std::max(anchor, focus) - from);
}

void InputField_SelectAll(InputField* self)
{
    // The anchor goes to the end and the focus to the start, so a later shift movement changes the
    // selection from its start.
    InputField_set_caretPositionInternal(self, TextLength(self->m_Text));
    InputField_set_caretSelectPositionInternal(self, 0);
}

void InputField_MoveTextEnd(InputField* self, bool shift)
{
    // With shift the anchor stays where it is and the text between it and the end becomes
    // selected. Without shift both ends meet at the end and no selection is left.
    const int32_t end = TextLength(self->m_Text);
    if (shift)
        InputField_set_caretSelectPositionInternal(self, end);
    else
    {
        InputField_set_caretPositionInternal(self, end);
        InputField_set_caretSelectPositionInternal(self, InputField_get_caretPositionInternal(self));
    }
    InputField_UpdateLabel(self);
}

void InputField_MoveTextStart(InputField* self, bool shift)
{
    if (shift)
        InputField_set_caretSelectPositionInternal(self, 0);
    else
    {
        InputField_set_caretPositionInternal(self, 0);
        InputField_set_caretSelectPositionInternal(self, InputField_get_caretPositionInternal(self));
    }
    InputField_UpdateLabel(self);
}

void InputField_SendOnValueChanged(InputField* self)
{
    SendWithMarker(self, kValueChangedMarker, self->m_OnValueChanged != nullptr ? &self->m_OnValueChanged->base : nullptr);
}

void InputField_SendOnEndEdit(InputField* self)
{
    SendWithMarker(self, kEndEditMarker, self->m_OnEndEdit != nullptr ? &self->m_OnEndEdit->base : nullptr);
}

void InputField_SendOnValueChangedAndUpdateLabel(InputField* self)
{
    InputField_SendOnValueChanged(self);
    InputField_UpdateLabel(self);
}

namespace
{
// The nested enumerations, as the class record names them.
#define INPUT_FIELD_ENUM(Name)                                                                                         \
    struct VuruzEngine_UI_InputField_##Name                                                                            \
    {                                                                                                                  \
        int32_t value__;                                                                                               \
    };
// Each type stands for a managed enumeration, whose single instance field is called value__ by the
// runtime's convention. The functions above work with plain 32-bit integers instead.
INPUT_FIELD_ENUM(ContentType)
INPUT_FIELD_ENUM(InputType)
INPUT_FIELD_ENUM(LineType)
INPUT_FIELD_ENUM(CharacterValidation)
INPUT_FIELD_ENUM(EditState)
#undef INPUT_FIELD_ENUM

struct VuruzEngine_UI_InputField_InputValidator
{
    // The delegate type adds no data to its base; it exists so that onValidateInput has a managed
    // type of its own.
    System_MulticastDelegate base;
};

float Zero(InputField*)
{
    return 0.0f;
}

float NoFlexibleSize(InputField*)
{
    return -1.0f;
}

int32_t LayoutPriority(InputField*)
{
    return 1;
}

// Stands in the class record for the interface methods that have no work here: two ends of canvas
// rebuilding and two layout calculations.
void Nothing(InputField*)
{
}

VuruzEngine_Transform* InputField_get_transform(InputField* self)
{
    return reinterpret_cast<VuruzEngine_Transform*>(
        Component_get_transform(reinterpret_cast<VuruzEngine_Component*>(self)));
}

bool InputField_IsDestroyed(InputField* self)
{
    return UIBehaviour_IsDestroyed(&self->base.base);
}
} // namespace

// Declares and describes one nested enumeration. The empty namespace goes with the declaring type:
// a nested type is found through InputField and not through a namespace of its own.
#define INPUT_FIELD_ENUM_RECORD(Name)                                                                                  \
    VO2ROD_DECLARE_CLASS(VuruzEngine_UI_InputField_##Name);                                                            \
    VO2ROD_ENUM_BEGIN(VuruzEngine_UI_InputField_##Name, VUZ_UI_LIBRARY_IMAGE, "", #Name, kTypeAttrNestedPublic)        \
        builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_InputField));                                                  \
        builder.EnumUnderlyingType("System.Int32");                                                                    \
        VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);                                                       \
    VO2ROD_CLASS_END()
INPUT_FIELD_ENUM_RECORD(ContentType)
INPUT_FIELD_ENUM_RECORD(InputType)
INPUT_FIELD_ENUM_RECORD(LineType)
INPUT_FIELD_ENUM_RECORD(CharacterValidation)
INPUT_FIELD_ENUM_RECORD(EditState)
#undef INPUT_FIELD_ENUM_RECORD

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_InputField_InputValidator, VUZ_UI_LIBRARY_IMAGE, "", "InputValidator",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_InputField));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_InputField_SubmitEvent, VUZ_UI_LIBRARY_IMAGE, "", "SubmitEvent",
                   &VuruzEventRecords<ScriptingObject*>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_InputField));
    // The event types need constructors of their own because each field creates its events by
    // class in InputField_ctor.
    VO2ROD_METHOD(".ctor", SubmitEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_InputField_ValueChangedEvent, VUZ_UI_LIBRARY_IMAGE, "", "ValueChangedEvent",
                   &VuruzEventRecords<ScriptingObject*>::definition, kTypeAttrNestedPublic | kTypeAttrSerializable)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_InputField));
    VO2ROD_METHOD(".ctor", ValueChangedEvent_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()

#define VUZ_INPUT_FIELD "VuruzEngine.UI.InputField"
#define VUZ_POINTER_DATA "VuruzEngine.EventSystems.PointerEventData"
#define VUZ_BASE_DATA "VuruzEngine.EventSystems.BaseEventData"
VO2ROD_CLASS_BEGIN(VuruzEngine_UI_InputField, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "InputField",
                   VO2ROD_DEF(VuruzEngine_UI_Selectable), kTypeAttrPublic)
    builder.Interface("VuruzEngine.EventSystems.IUpdateSelectedHandler");
    builder.Interface("VuruzEngine.EventSystems.IBeginDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IEndDragHandler");
    builder.Interface("VuruzEngine.EventSystems.IPointerClickHandler");
    builder.Interface("VuruzEngine.EventSystems.ISubmitHandler");
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    const uint32_t serialized = kFieldAttrFamily;
// The fields are not public, so the attribute is what marks them for serialization. It applies to
// the field declared directly before it, which is why the macro keeps the two together.
#define VUZ_SERIALIZED(member, type)                                                                                   \
    VO2ROD_FIELD(member, type, serialized);                                                                            \
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VUZ_SERIALIZED(m_TextComponent, "VuruzEngine.UI.Text")
    VUZ_SERIALIZED(m_Placeholder, "VuruzEngine.UI.Graphic")
    VUZ_SERIALIZED(m_ContentType, VUZ_INPUT_FIELD "/ContentType")
    VUZ_SERIALIZED(m_InputType, VUZ_INPUT_FIELD "/InputType")
    VUZ_SERIALIZED(m_AsteriskChar, "System.Char")
    VUZ_SERIALIZED(m_KeyboardType, "System.Int32")
    VUZ_SERIALIZED(m_LineType, VUZ_INPUT_FIELD "/LineType")
    VUZ_SERIALIZED(m_HideMobileInput, "System.Boolean")
    VUZ_SERIALIZED(m_CharacterValidation, VUZ_INPUT_FIELD "/CharacterValidation")
    VUZ_SERIALIZED(m_CharacterLimit, "System.Int32")
    VUZ_SERIALIZED(m_OnEndEdit, VUZ_INPUT_FIELD "/SubmitEvent")
    VUZ_SERIALIZED(m_OnValueChanged, VUZ_INPUT_FIELD "/ValueChangedEvent")
    VUZ_SERIALIZED(m_OnValidateInput, VUZ_INPUT_FIELD "/InputValidator")
    VUZ_SERIALIZED(m_CaretColor, "VuruzEngine.Color")
    VUZ_SERIALIZED(m_CustomCaretColor, "System.Boolean")
    VUZ_SERIALIZED(m_SelectionColor, "VuruzEngine.Color")
    VUZ_SERIALIZED(m_Text, "System.String")
    VUZ_SERIALIZED(m_CaretBlinkRate, "System.Single")
    VUZ_SERIALIZED(m_CaretWidth, "System.Int32")
    VUZ_SERIALIZED(m_ReadOnly, "System.Boolean")
#undef VUZ_SERIALIZED
    const uint32_t transient = kFieldAttrFamily | kFieldAttrNotSerialized;
    // State of the running component, rebuilt while it is used: each of these fields carries the
    // not-serialized flag, unlike the settings above.
    VO2ROD_FIELD(m_Keyboard, "VuruzEngine.TouchScreenKeyboard", transient);
    VO2ROD_FIELD(m_CaretPosition, "System.Int32", transient);
    VO2ROD_FIELD(m_CaretSelectPosition, "System.Int32", transient);
    VO2ROD_FIELD(m_CaretRectTransform, "VuruzEngine.RectTransform", transient);
    VO2ROD_FIELD(m_CursorVerts, "VuruzEngine.UIVertex[]", transient);
    VO2ROD_FIELD(m_InputTextGenerator, "VuruzEngine.TextGenerator", transient);
    VO2ROD_FIELD(m_CaretRenderer, "VuruzEngine.CanvasRenderer", transient);
    VO2ROD_FIELD(m_PreventFontCallback, "System.Boolean", transient);
    VO2ROD_FIELD(m_Mesh, "VuruzEngine.Mesh", transient);
    VO2ROD_FIELD(m_AllowInput, "System.Boolean", transient);
    VO2ROD_FIELD(m_ShouldActivateNextUpdate, "System.Boolean", transient);
    VO2ROD_FIELD(m_UpdateDrag, "System.Boolean", transient);
    VO2ROD_FIELD(m_DragPositionOutOfBounds, "System.Boolean", transient);
    VO2ROD_FIELD(m_CaretVisible, "System.Boolean", transient);
    VO2ROD_FIELD(m_BlinkCoroutine, "VuruzEngine.Coroutine", transient);
    VO2ROD_FIELD(m_BlinkStartTime, "System.Single", transient);
    VO2ROD_FIELD(m_DrawStart, "System.Int32", transient);
    VO2ROD_FIELD(m_DrawEnd, "System.Int32", transient);
    VO2ROD_FIELD(m_DragCoroutine, "VuruzEngine.Coroutine", transient);
    VO2ROD_FIELD(m_OriginalText, "System.String", transient);
    VO2ROD_FIELD(m_WasCanceled, "System.Boolean", transient);
    VO2ROD_FIELD(m_HasDoneFocusTransition, "System.Boolean", transient);
    VO2ROD_FIELD(m_DragWait, "VuruzEngine.WaitForRealtimeSeconds", transient);
    VO2ROD_FIELD(m_ProcessingEvent, "VuruzEngine.Event", transient);

    // The flags decide how a method joins the inheritance chain. Without kMethodAttrNewSlot a
    // virtual method overrides the inherited one of the same name and signature; with it, the
    // method opens a slot of its own for subclasses to override.
    const uint32_t pub = kMethodAttrPublic;
    const uint32_t prop = pub | kMethodAttrSpecialName;
    const uint32_t virt = pub | kMethodAttrVirtual;
    const uint32_t virtProp = virt | kMethodAttrSpecialName;
    const uint32_t message = kMethodAttrFamily | kMethodAttrVirtual;
    const uint32_t slot = kMethodAttrFamily | kMethodAttrVirtual | kMethodAttrNewSlot;
    VO2ROD_METHOD(".ctor", InputField_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
// Builds the accessor pair of a property from its name, so functions called InputField_get_ and
// InputField_set_ plus that name must exist. The one type given is both the getter's result and
// the setter's parameter.
#define VUZ_PROPERTY(name, type)                                                                                       \
    VO2ROD_METHOD("get_" #name, InputField_get_##name, type, "", prop);                                                \
    VO2ROD_METHOD("set_" #name, InputField_set_##name, "System.Void", type, prop);
    VUZ_PROPERTY(text, "System.String")
    VUZ_PROPERTY(textComponent, "VuruzEngine.UI.Text")
    VUZ_PROPERTY(placeholder, "VuruzEngine.UI.Graphic")
    VUZ_PROPERTY(contentType, VUZ_INPUT_FIELD "/ContentType")
    VUZ_PROPERTY(lineType, VUZ_INPUT_FIELD "/LineType")
    VUZ_PROPERTY(inputType, VUZ_INPUT_FIELD "/InputType")
    VUZ_PROPERTY(keyboardType, "System.Int32")
    VUZ_PROPERTY(characterValidation, VUZ_INPUT_FIELD "/CharacterValidation")
    VUZ_PROPERTY(characterLimit, "System.Int32")
    VUZ_PROPERTY(asteriskChar, "System.Char")
    VUZ_PROPERTY(readOnly, "System.Boolean")
    VUZ_PROPERTY(shouldHideMobileInput, "System.Boolean")
    VUZ_PROPERTY(caretBlinkRate, "System.Single")
    VUZ_PROPERTY(caretWidth, "System.Int32")
    VUZ_PROPERTY(caretColor, "VuruzEngine.Color")
    VUZ_PROPERTY(customCaretColor, "System.Boolean")
    VUZ_PROPERTY(selectionColor, "VuruzEngine.Color")
    VUZ_PROPERTY(onEndEdit, VUZ_INPUT_FIELD "/SubmitEvent")
    VUZ_PROPERTY(onValueChanged, VUZ_INPUT_FIELD "/ValueChangedEvent")
    VUZ_PROPERTY(onValidateInput, VUZ_INPUT_FIELD "/InputValidator")
    VUZ_PROPERTY(caretPosition, "System.Int32")
    VUZ_PROPERTY(selectionAnchorPosition, "System.Int32")
    VUZ_PROPERTY(selectionFocusPosition, "System.Int32")
#undef VUZ_PROPERTY
    // The old name of onValueChanged.
    VO2ROD_METHOD("get_onValueChange", InputField_get_onValueChanged, VUZ_INPUT_FIELD "/ValueChangedEvent", "", prop);
    // Both names reach the same event object, so listeners added through either one are called
    // together.
    VO2ROD_METHOD("set_onValueChange", InputField_set_onValueChanged, "System.Void", VUZ_INPUT_FIELD "/ValueChangedEvent",
                  prop);
    VO2ROD_METHOD("get_isFocused", InputField_get_isFocused, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_multiLine", InputField_get_multiLine, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_wasCanceled", InputField_get_wasCanceled, "System.Boolean", "", prop);
    VO2ROD_METHOD("get_touchScreenKeyboard", InputField_get_touchScreenKeyboard, "VuruzEngine.TouchScreenKeyboard", "",
                  prop);
    VO2ROD_METHOD("get_shouldActivateOnSelect", InputField_get_shouldActivateOnSelect, "System.Boolean", "", prop);
    // Static, so these two functions take no self argument, unlike the other accessors.
    VO2ROD_METHOD("get_clipboard", InputField_get_clipboard, "System.String", "",
                  kMethodAttrStatic | kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_clipboard", InputField_set_clipboard, "System.Void", "System.String",
                  kMethodAttrStatic | kMethodAttrPrivate | kMethodAttrSpecialName);

    VO2ROD_METHOD("Validate", InputField_Validate, "System.Char", "System.String,System.Int32,System.Char",
                  kMethodAttrFamily);
    // The string overload must stay ahead of the character overload. DeclaredAppend tells them
    // apart by this order alone, and swapping them would make the call helpers pass a string where
    // a character is expected and the reverse.
    VO2ROD_METHOD("Append", InputField_AppendString, "System.Void", "System.String", slot);
    VO2ROD_METHOD("Append", InputField_AppendChar, "System.Void", "System.Char", slot);
    VO2ROD_METHOD("SelectAll", InputField_SelectAll, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("MoveTextEnd", InputField_MoveTextEnd, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("MoveTextStart", InputField_MoveTextStart, "System.Void", "System.Boolean", pub);
    VO2ROD_METHOD("ForceLabelUpdate", InputField_ForceLabelUpdate, "System.Void", "", pub);
    VO2ROD_METHOD("UpdateLabel", InputField_UpdateLabel, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("MarkGeometryAsDirty", InputField_MarkGeometryAsDirty, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateCaretMaterial", InputField_UpdateCaretMaterial, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ActivateInputField", InputField_ActivateInputField, "System.Void", "", pub);
    VO2ROD_METHOD("DeactivateInputField", InputField_DeactivateInputField, "System.Void", "", pub);
    VO2ROD_METHOD("ProcessEvent", InputField_ProcessEvent, "System.Void", "VuruzEngine.Event", pub);
    VO2ROD_METHOD("KeyPressed", InputField_KeyPressed, VUZ_INPUT_FIELD "/EditState", "VuruzEngine.Event",
                  kMethodAttrFamily);
    VO2ROD_METHOD("ScreenToLocal", InputField_ScreenToLocal, "VuruzEngine.Vector2", "VuruzEngine.Vector2",
                  kMethodAttrFamily);
    VO2ROD_METHOD("GetCharacterIndexFromPosition", InputField_GetCharacterIndexFromPosition, "System.Int32",
                  "VuruzEngine.Vector2", kMethodAttrFamily);

    VO2ROD_METHOD("OnEnable", InputField_OnEnable, "System.Void", "", message);
    VO2ROD_METHOD("OnDisable", InputField_OnDisable, "System.Void", "", message);
    VO2ROD_METHOD("LateUpdate", InputField_LateUpdate, "System.Void", "", slot);
    VO2ROD_METHOD("DoStateTransition", InputField_DoStateTransition, "System.Void",
                  "VuruzEngine.UI.Selectable/SelectionState,System.Boolean", message);
    VO2ROD_METHOD("OnSelect", InputField_OnSelect, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnDeselect", InputField_OnDeselect, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnPointerDown", InputField_OnPointerDown, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnPointerClick", InputField_OnPointerClick, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnBeginDrag", InputField_OnBeginDrag, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnDrag", InputField_OnDrag, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnEndDrag", InputField_OnEndDrag, "System.Void", VUZ_POINTER_DATA, virt);
    VO2ROD_METHOD("OnUpdateSelected", InputField_OnUpdateSelected, "System.Void", VUZ_BASE_DATA, virt);
    VO2ROD_METHOD("OnSubmit", InputField_OnSubmit, "System.Void", VUZ_BASE_DATA, virt);

    VO2ROD_METHOD("Rebuild", InputField_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    // Final, so a subclass cannot replace the transform that the canvas element interface reports.
    VO2ROD_METHOD("get_transform", InputField_get_transform, "VuruzEngine.Transform", "", virtProp | kMethodAttrFinal);
    VO2ROD_METHOD("LayoutComplete", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("GraphicUpdateComplete", Nothing, "System.Void", "", virt);
    // Bound again as a virtual method, because the canvas element interface needs one and the base
    // class's IsDestroyed is not virtual.
    VO2ROD_METHOD("IsDestroyed", InputField_IsDestroyed, "System.Boolean", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("get_minWidth", Zero, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredWidth", InputField_get_preferredWidth, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleWidth", NoFlexibleSize, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_minHeight", Zero, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_preferredHeight", InputField_get_preferredHeight, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_flexibleHeight", NoFlexibleSize, "System.Single", "", virtProp);
    VO2ROD_METHOD("get_layoutPriority", LayoutPriority, "System.Int32", "", virtProp);
VO2ROD_CLASS_END()
