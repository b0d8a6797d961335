/*
 * Implements immediate-mode GUI controls: a control call looks at the current event, then draws,
 * reacts to input or does nothing, and hands its new value straight back to the caller. Controls
 * that react to input first take a control ID, and hot, grabbed or keyboard control is compared
 * with that ID, so IDs have to come out in the same order on layout, input and repaint. Compound
 * controls are built from simpler ones: a scroll view uses scrollbars, and a scrollbar uses a
 * slider and two repeat buttons. What must outlive a call sits in the class statics or in state
 * objects looked up by ID. Groups and scroll views push a clip that their End call pops, so Begin
 * and End calls must nest.
 */
#include "VuruzEngine/IMGUIModule/GUI.h"
#include <algorithm>
#include <cmath>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Input.h"
#include "VuruzEngine/CoreModule/Mathf.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/TouchScreenKeyboard.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUIClip.h"
#include "VuruzEngine/IMGUIModule/GUILayout.h"
#include "VuruzEngine/IMGUIModule/GUILayoutUtility.h"
#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"
#include "VuruzEngine/IMGUIModule/ScrollViewState.h"
#include "VuruzEngine/IMGUIModule/SliderHandler.h"
#include "VuruzEngine/IMGUIModule/TextEditor.h"
#include "VuruzEngine/TextRenderingModule/Font.h"

// Holds nothing but the object header, because the state of this class is in its static fields.
struct VuruzEngine_GUI
{
    ScriptingObject header;
};

namespace
{
typedef VuruzEngine_Rect Rect;
typedef VuruzEngine_GUIContent Content;

// A .NET tick is 100 nanoseconds, so 10,000 of them make a millisecond.
constexpr int64_t kTicksPerMillisecond = 10000;
// A held scroll button waits 250 ms (2,500,000 ticks) after its first step and at least 30 ms
// (300,000 ticks) between later ones, so a short press moves by a single step.
constexpr int64_t kFirstStepDelay = 250 * kTicksPerMillisecond;
constexpr int64_t kRepeatStepDelay = 30 * kTicksPerMillisecond;
// Turns a wheel delta into scroll units: a delta of 3 scrolls by 60.
constexpr float kScrollWheelFactor = 20.0f;

// Runs class initialisation before handing out the fields, so that the name hashes and the scroll
// view stack exist by the time a control reads them. Reach the statics through here rather than
// through the macro.
VuruzEngine_GUI_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUI));
    return VO2ROD_STATICS(VuruzEngine_GUI);
}

// Hashes the name as a managed string through its virtual GetHashCode. The controls pass the
// result as the hint when they ask for an ID.
int32_t NameHash(const char* name)
{
    return VirtualGetHashCode(reinterpret_cast<ScriptingObject*>(scripting_string_new(name)));
}

// Reads the statics directly instead of through Statics(), since it is itself the initialisation
// that Statics() sets off.
void ClassConstructor()
{
    VuruzEngine_GUI_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_GUI);
    // -1 means that no touch text field has been opened yet; TouchTextFieldEvent checks for it
    // before it looks up the previous field's editor.
    statics->s_HotTextField = -1;
    statics->s_BoxHash = NameHash("Box");
    statics->s_ButonHash = NameHash("Button");
    statics->s_RepeatButtonHash = NameHash("repeatButton");
    statics->s_ToggleHash = NameHash("Toggle");
    statics->s_SliderHash = NameHash("Slider");
    statics->s_BeginGroupHash = NameHash("BeginGroup");
    statics->s_ScrollviewHash = NameHash("scrollView");
    statics->s_ScrollViewStates = Stack_New();
    statics->nextScrollStepTime = DateTime_get_Now();
}

VuruzEngine_Event* Current()
{
    return Event_get_current();
}

int32_t Type()
{
    return Event_get_type(Current());
}

bool ContainsMouse(Rect rect)
{
    return Rect_Contains(&rect, Event_get_mousePosition(Current()));
}

void SetChanged()
{
    Binding::GUI_set_changed::Call(1);
}

int64_t NowTicks()
{
    System_DateTime now = DateTime_get_Now();
    return DateTime_get_Ticks(&now);
}

// Shared by buttons and toggles. It returns the flipped value when a click or the space key
// completes and the unchanged value for other events. A button passes false, so true means
// "clicked"; a toggle that is on passes true and gets false back after a click.
bool ClickControl(Rect position, int32_t id, bool on, Content* content, GUIStyleObject* style)
{
    VuruzEngine_Event* current = Current();
    switch (Event_get_type(current))
    {
        case kEventMouseDown:
            if (ContainsMouse(position))
            {
                // The grab ties the coming drag and release to this ID, even if the pointer leaves
                // the rectangle in between.
                Binding::GUI_GrabMouseControl::Call(id);
                Event_Use(current);
            }
            return on;
        case kEventKeyDown:
            // Space acts on the control that has keyboard focus and flips at once, without waiting
            // for the key to come up.
            if (Event_get_character(current) == u' ' && GUIUtility_get_keyboardControl() == id)
            {
                Event_Use(current);
                SetChanged();
                return !on;
            }
            return on;
        case kEventMouseUp:
            if (Binding::GUI_HasMouseControl::Call(id) != 0)
            {
                // The grab ends before the pointer is tested, so letting go outside the rectangle
                // cancels the click: the event is used, but the value stays and no change is
                // reported.
                Binding::GUI_ReleaseMouseControl::Call();
                Event_Use(current);
                if (ContainsMouse(position))
                {
                    SetChanged();
                    return !on;
                }
            }
            return on;
        case kEventMouseDrag:
            // Drags that belong to this press are used up here, so that controls handled later
            // don't respond to them.
            if (Binding::GUI_HasMouseControl::Call(id) != 0)
                Event_Use(current);
            return on;
        case kEventRepaint:
            GUIStyle_DrawControl(style, position, content, id, on);
            return on;
        default:
            return on;
    }
}

// Finds a companion style by name: the style's own name plus the suffix, looked up in the current
// skin. A custom scrollbar style therefore needs its thumb and button styles in that skin under
// matching names.
GUIStyleObject* PartStyle(GUIStyleObject* style, const char* suffix)
{
    ScriptingString* name = String_Concat2(GUIStyle_get_name(style), scripting_string_new(suffix));
    return GUISkin_GetStyle(GUI_get_skin(), name);
}

// Takes the same three IDs, in the same order, as a visible scrollbar: one for the slider and two
// for the repeat buttons. Without this, showing or hiding a scrollbar would shift the IDs of the
// controls after it. Keep it in step with GUI_ScrollbarControl.
void ReserveHiddenScrollbar()
{
    VuruzEngine_GUI_StaticFields* statics = Statics();
    GUIUtility_GetControlID(statics->s_SliderHash, kFocusPassive);
    GUIUtility_GetControlID(statics->s_RepeatButtonHash, kFocusPassive);
    GUIUtility_GetControlID(statics->s_RepeatButtonHash, kFocusPassive);
}

// A negative limit means no limit, while 0 empties the text. With a limit of 3, "hello" becomes
// "hel".
void Truncate(Content* content, int32_t maxLength)
{
    if (maxLength >= 0 && String_get_Length(content->m_Text) > maxLength)
        content->m_Text = String_Substring2(content->m_Text, 0, maxLength);
}

// Goes through the engine's own conversion to bool instead of comparing the pointer with null.
bool Alive(ScriptingObject* object)
{
    return EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(object));
}

// Whether the field's font draws the character: the style's own font, else the skin's.
bool FontHasCharacter(GUIStyleObject* style, uint16_t c)
{
    ScriptingObject* font = GUIStyle_get_font(style);
    if (!Alive(font))
        font = GUI_get_skin()->m_Font;
    return Alive(font) && Font_HasCharacter(reinterpret_cast<VuruzEngine_Font*>(font), c);
}

// Applies one event to a field edited with a physical keyboard. The editor does the editing, and
// the result is copied back into content. The plain returns in the key branch leave the event
// unused and also skip the closing steps, whereas break goes on to them.
void DesktopTextFieldEvent(Rect position, int32_t id, Content* content, bool multiline, int32_t maxLength,
                           GUIStyleObject* style, TextEditor* editor)
{
    VuruzEngine_Event* current = Current();
    bool change = false;
    switch (Event_get_type(current))
    {
        case kEventMouseDown:
            if (ContainsMouse(position))
            {
                // Hot control brings the drag and release to this field, and keyboard control
                // makes it the one that accepts key events.
                GUIUtility_set_hotControl(id);
                GUIUtility_set_keyboardControl(id);
                editor->hasFocus = true;
                // The caret has to be placed first, because the word and paragraph selections
                // below start from the cursor.
                TextEditor_MoveCursorToPoint(editor, Event_get_mousePosition(current));
                VuruzEngine_GUISettings* settings = GUI_get_skin()->m_Settings;
                const int32_t clicks = Event_get_clickCount(current);
                // The skin settings can turn off each multi-click selection. The snapping set here
                // makes a drag that follows grow the selection by whole words, or by paragraphs
                // after a triple click; releasing the button ends whole-word dragging.
                if (clicks == 2 && settings->m_DoubleClickSelectsWord)
                {
                    TextEditor_SelectWordAtCursor(editor);
                    TextEditor_SetDragSnapping(editor, kDragSnapWords);
                    TextEditor_SetWholeWordDragging(editor, true);
                }
                if (clicks == 3 && settings->m_TripleClickSelectsLine)
                {
                    TextEditor_SelectParagraphAtCursor(editor);
                    TextEditor_SetWholeWordDragging(editor, true);
                    TextEditor_SetDragSnapping(editor, kDragSnapParagraphs);
                }
                Event_Use(current);
            }
            break;
        case kEventMouseDrag:
            if (GUIUtility_get_hotControl() == id)
            {
                if (Event_get_shift(current))
                    TextEditor_MoveCursorToPoint(editor, Event_get_mousePosition(current));
                else
                    TextEditor_SelectToPoint(editor, Event_get_mousePosition(current));
                Event_Use(current);
            }
            break;
        case kEventMouseUp:
            if (GUIUtility_get_hotControl() == id)
            {
                TextEditor_SetWholeWordDragging(editor, false);
                GUIUtility_set_hotControl(0);
                Event_Use(current);
            }
            break;
        case kEventKeyDown:
        {
            if (GUIUtility_get_keyboardControl() != id)
                return;
            // The editor gets the key first. Only a key it doesn't handle is considered as a
            // character to insert.
            if (TextEditor_HandleKeyDown(editor, current))
            {
                Event_Use(current);
                change = true;
                content->m_Text = TextEditor_get_text(editor);
                break;
            }
            const uint16_t c = Event_get_character(current);
            // Tab is recognised by key code or by character and is left unused, so it never enters
            // the text and other code can still act on it.
            if (Event_get_keyCode(current) == 9 || c == u'\t')
                return;
            // In a single-line field a newline is left unused for the caller to react to. Holding
            // Alt lets it through to the insertion below.
            if (c == u'\n' && !multiline && !Event_get_alt(current))
                return;
            // A newline is accepted without asking the font, since it needs no glyph. Other
            // characters are inserted only if the font can draw them.
            if (c == u'\n' || FontHasCharacter(style, c))
            {
                TextEditor_InsertChar(editor, c);
                change = true;
            }
            else if (c == 0)
            {
                // A key event without a character may come from an input method that is composing
                // text. The selection is then removed to make room for the composition, which
                // counts as an edit.
                if (String_get_Length(Input_get_compositionString()) > 0)
                {
                    TextEditor_ReplaceSelection(editor, StringEmpty());
                    change = true;
                }
                Event_Use(current);
            }
            break;
        }
        case kEventRepaint:
            // The focused field is drawn by its editor, which knows the caret and selection; an
            // unfocused one is drawn like an ordinary control.
            if (GUIUtility_get_keyboardControl() == id)
                TextEditor_DrawWithCursor(editor, content->m_Text);
            else
                GUIStyle_DrawControl(style, position, content, id, false);
            break;
        default:
            break;
    }
    // Reports that the control with keyboard focus takes text. It is tested after the event was
    // handled, so a field that was clicked just now already counts.
    if (GUIUtility_get_keyboardControl() == id)
        GUIUtility_set_textFieldInput(true);
    if (change)
    {
        SetChanged();
        content->m_Text = TextEditor_get_text(editor);
        // The limit shortens content but not the editor's copy. With a limit of 5, typing a sixth
        // character leaves six in the editor until the next GUI_TextFieldControl call sets its
        // text again.
        Truncate(content, maxLength);
        Event_Use(current);
    }
}

// The on-screen keyboard edits the text; it arrives at the next repaint.
void TouchTextFieldEvent(Rect position, int32_t id, Content* content, bool multiline, int32_t maxLength,
                         GUIStyleObject* style, ScriptingString* secureText, uint16_t maskChar, TextEditor* editor)
{
    VuruzEngine_Event* current = Current();
    const int32_t type = Event_get_type(current);
    if (type == kEventRepaint)
    {
        // The keyboard reference is kept in the editor, which is stored by control ID, so it
        // survives from the mouse press that opened it to the repaints that read it.
        auto* keyboard = reinterpret_cast<VuruzEngine_TouchScreenKeyboard*>(editor->keyboard);
        if (keyboard != nullptr)
        {
            content->m_Text = TouchScreenKeyboard_get_text(keyboard);
            Truncate(content, maxLength);
            // A status other than 0 ends the session. The text was fetched just above, so the
            // final input is kept when the reference is dropped, and the change is reported once,
            // at this point.
            if (TouchScreenKeyboard_get_status(keyboard) != 0)
            {
                editor->keyboard = nullptr;
                SetChanged();
            }
        }
        // The masked text stands in only while the field is drawn. The real text is put back
        // afterwards, because the caller reads its result from content.
        ScriptingString* kept = content->m_Text;
        if (secureText != nullptr)
            content->m_Text = GUI_MaskedText(kept, maskChar);
        GUIStyle_DrawControl(style, position, content, id, false);
        content->m_Text = kept;
    }
    else if (type == kEventMouseDown && ContainsMouse(position))
    {
        GUIUtility_set_hotControl(id);
        VuruzEngine_GUI_StaticFields* statics = Statics();
        // Only one field holds a keyboard at a time. The previous field's editor is found by its
        // ID and loses its reference, so its next repaint won't pick up text meant for this field.
        if (statics->s_HotTextField != -1 && statics->s_HotTextField != id)
        {
            TextEditor* hot = reinterpret_cast<TextEditor*>(
                GUIUtility_GetStateObject(VO2ROD_CLASS(VuruzEngine_TextEditor), statics->s_HotTextField));
            hot->keyboard = nullptr;
        }
        statics->s_HotTextField = id;
        if (GUIUtility_get_keyboardControl() != id)
            GUIUtility_set_keyboardControl(id);
        editor->keyboard = &TouchScreenKeyboard_Open(secureText != nullptr ? secureText : content->m_Text, 0, true,
                                                    multiline, secureText != nullptr)
                                ->header;
        Event_Use(current);
    }
}

// The delegate takes its arguments as an array of pointers to the values. A managed exception
// comes back through the out parameter and is raised again here, so that it reaches the handler in
// GUI_CallWindowDelegate.
void InvokeWindowFunction(VuruzEngine_GUI_WindowFunction* func, int32_t id)
{
    void* arguments[] = {&id};
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(&func->base, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}
} // namespace

VuruzEngine_GUISkin* GUI_get_skin()
{
    GUIUtility_CheckOnGUI();
    return Statics()->s_Skin;
}

// Passing null or a destroyed skin selects the default skin. A null reference is raised only if
// that default is null as well. The skin is stored before it is made current.
void GUI_set_skin(VuruzEngine_GUISkin* value)
{
    GUIUtility_CheckOnGUI();
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(value)))
        value = GUIUtility_GetDefaultSkin();
    Statics()->s_Skin = value;
    if (value == nullptr)
        vo2rod_collections::RaiseNullReference();
    GUISkin_MakeCurrent(value);
}

int32_t GUI_get_scrollTroughSide()
{
    return Statics()->scrollTroughSide;
}

void GUI_set_scrollTroughSide(int32_t value)
{
    Statics()->scrollTroughSide = value;
}

// One field serves every scrollbar, so changing it moves the next repeat step of whichever scroll
// button is being held.
System_DateTime GUI_get_nextScrollStepTime()
{
    return Statics()->nextScrollStepTime;
}

void GUI_set_nextScrollStepTime(System_DateTime value)
{
    Statics()->nextScrollStepTime = value;
}

void GUI_Label(VuruzEngine_Rect position, ScriptingString* text, GUIStyleObject* style)
{
    GUI_Label(position, GUIContent_Temp(text), style);
}

// Takes no control ID, so adding or removing a label doesn't disturb the IDs of other controls. It
// does nothing outside repaint.
void GUI_Label(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style)
{
    GUIUtility_CheckOnGUI();
    if (Type() != kEventRepaint)
        return;
    GUIStyle_Draw(style, position, content, false, false, false, false);
    if (!String_IsNullOrEmpty(content->m_Tooltip) && ContainsMouse(position))
    {
        // The label may be partly scrolled out of view. The pointer must also be inside the
        // visible part of the clip, or a hidden part would show its tooltip.
        Rect visible = GUIClip_get_visibleRect();
        if (Rect_Contains(&visible, Event_get_mousePosition(Current())))
            GUIStyle_SetMouseTooltip(content->m_Tooltip, position);
    }
}

void GUI_Box(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style)
{
    GUIUtility_CheckOnGUI();
    // The ID is taken on every event, although only repaint uses it, to keep the ID sequence the
    // same across event types.
    const int32_t id = GUIUtility_GetControlID(Statics()->s_BoxHash, kFocusPassive);
    if (Type() == kEventRepaint)
        GUIStyle_DrawControl(style, position, content, id, false);
}

bool GUI_Button(VuruzEngine_Rect position, ScriptingString* text, GUIStyleObject* style)
{
    return GUI_Button(position, GUIContent_Temp(text), style);
}

bool GUI_Button(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style)
{
    const int32_t id = GUIUtility_GetControlID(Statics()->s_ButonHash, kFocusPassive, position);
    return GUI_ButtonWithId(position, id, content, style);
}

// Passes false as the current state, so the result is true only on the event that completes a
// click or a press of space.
bool GUI_ButtonWithId(VuruzEngine_Rect position, int32_t id, VuruzEngine_GUIContent* content, GUIStyleObject* style)
{
    GUIUtility_CheckOnGUI();
    return ClickControl(position, id, false, content, style);
}

bool GUI_Toggle(VuruzEngine_Rect position, bool value, VuruzEngine_GUIContent* content, GUIStyleObject* style)
{
    GUIUtility_CheckOnGUI();
    const int32_t id = GUIUtility_GetControlID(Statics()->s_ToggleHash, kFocusPassive, position);
    return GUI_ToggleWithId(position, id, value, content, style);
}

bool GUI_ToggleWithId(VuruzEngine_Rect position, int32_t id, bool value, VuruzEngine_GUIContent* content,
                      GUIStyleObject* style)
{
    GUIUtility_CheckOnGUI();
    return ClickControl(position, id, value, content, style);
}

// Returns true on each repaint while it is held with the pointer inside, and once more on a
// release inside. The press itself returns false. Pressing, repainting three times and releasing
// inside gives true four times.
bool GUI_RepeatButton(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style, int32_t focus)
{
    GUIUtility_CheckOnGUI();
    const int32_t id = GUIUtility_GetControlID(Statics()->s_RepeatButtonHash, focus, position);
    VuruzEngine_Event* current = Current();
    // Asks for the event type as seen by this ID, unlike ClickControl, which reads the plain type.
    switch (Event_GetTypeForControl(current, id))
    {
        case kEventMouseDown:
            if (ContainsMouse(position))
            {
                GUIUtility_set_hotControl(id);
                Event_Use(current);
            }
            return false;
        case kEventMouseUp:
            if (GUIUtility_get_hotControl() == id)
            {
                GUIUtility_set_hotControl(0);
                Event_Use(current);
                return ContainsMouse(position);
            }
            return false;
        case kEventRepaint:
            GUIStyle_DrawControl(style, position, content, id, false);
            // Moving the pointer off the button pauses it without giving up hot control, so moving
            // back resumes the repeat.
            return id == GUIUtility_get_hotControl() && ContainsMouse(position);
        default:
            return false;
    }
}

// Content serves as both input and output: the caller reads the edited text from its m_Text
// afterwards. The editor is a state object kept by ID, which carries the cursor and selection from
// one event to the next, while its text, rectangle and style are set anew on each call.
void GUI_TextFieldControl(VuruzEngine_Rect position, int32_t id, VuruzEngine_GUIContent* content, bool multiline,
                          int32_t maxLength, GUIStyleObject* style, ScriptingString* secureText, uint16_t maskChar)
{
    GUIUtility_CheckOnGUI();
    Truncate(content, maxLength);
    TextEditor* editor =
        reinterpret_cast<TextEditor*>(GUIUtility_GetStateObject(VO2ROD_CLASS(VuruzEngine_TextEditor), id));
    TextEditor_set_text(editor, content->m_Text);
    TextEditor_SaveBackup(editor);
    TextEditor_SetPosition(editor, position);
    editor->style = &style->header;
    editor->multiline = multiline;
    editor->controlID = id;
    TextEditor_CheckFocusChange(editor);
    if (TouchScreenKeyboard_get_isSupported())
        TouchTextFieldEvent(position, id, content, multiline, maxLength, style, secureText, maskChar, editor);
    else
        DesktopTextFieldEvent(position, id, content, multiline, maxLength, style, editor);
    // Comes last, because the event handled above may have moved the cursor that the scroll offset
    // has to follow.
    TextEditor_UpdateScrollOffsetForEvent(editor, Current());
}

// Masks only for repaint and mouse down; on other events the real text comes back, so editing
// works on what was typed. Four characters with the mask '*' give "****". The length counts UTF-16
// units, so a character outside the basic plane gives two mask characters.
ScriptingString* GUI_MaskedText(ScriptingString* text, uint16_t maskChar)
{
    const int32_t type = Type();
    if (type != kEventRepaint && type != kEventMouseDown)
        return text;
    std::u16string masked(static_cast<size_t>(String_get_Length(text)), static_cast<char16_t>(maskChar));
    return scripting_string_new_utf16(reinterpret_cast<const uint16_t*>(masked.data()), masked.size());
}

float GUI_Slider(VuruzEngine_Rect position, float value, float size, float start, float end, GUIStyleObject* slider,
                 GUIStyleObject* thumb, bool horiz, int32_t id)
{
    GUIUtility_CheckOnGUI();
    // An ID of 0 asks for a new one. GUI_ScrollbarControl passes the ID it already took, so a
    // scrollbar's slider doesn't use up a second.
    if (id == 0)
        id = GUIUtility_GetControlID(Statics()->s_SliderHash, kFocusPassive, position);
    SliderHandler handler;
    SliderHandler_ctor(&handler, position, value, size, start, end, slider != nullptr ? &slider->header : nullptr,
                       thumb != nullptr ? &thumb->header : nullptr, horiz, id);
    return SliderHandler_Handle(&handler);
}

float GUI_HorizontalScrollbar(VuruzEngine_Rect position, float value, float size, float leftValue, float rightValue,
                              GUIStyleObject* style)
{
    return GUI_ScrollbarControl(position, value, size, leftValue, rightValue, style,
                                PartStyle(style, kGUIScrollbarThumbSuffix), PartStyle(style, kGUIScrollbarLeftButtonSuffix),
                                PartStyle(style, kGUIScrollbarRightButtonSuffix), true);
}

float GUI_VerticalScrollbar(VuruzEngine_Rect position, float value, float size, float topValue, float bottomValue,
                            GUIStyleObject* style)
{
    return GUI_ScrollbarControl(position, value, size, topValue, bottomValue, style,
                                PartStyle(style, kGUIScrollbarThumbSuffix), PartStyle(style, kGUIScrollbarUpButtonSuffix),
                                PartStyle(style, kGUIScrollbarDownButtonSuffix), false);
}

// Lays out a button at each end with the slider between them, and applies the slider before the
// buttons. The IDs taken here are the ones ReserveHiddenScrollbar imitates, so a change to their
// number or order has to be made there too.
float GUI_ScrollbarControl(VuruzEngine_Rect position, float value, float size, float leftValue, float rightValue,
                           GUIStyleObject* slider, GUIStyleObject* thumb, GUIStyleObject* leftButton,
                           GUIStyleObject* rightButton, bool horiz)
{
    GUIUtility_CheckOnGUI();
    const int32_t id = GUIUtility_GetControlID(Statics()->s_SliderHash, kFocusPassive, position);
    Rect sliderRect, firstRect, secondRect;
    if (horiz)
    {
        // The buttons' fixed widths decide the split: a bar 200 wide with buttons of 10 leaves a
        // slider of 180 that starts at 10. A width of 0 gives the slider the whole bar.
        const float first = GUIStyle_get_fixedWidth(leftButton), second = GUIStyle_get_fixedWidth(rightButton);
        sliderRect = Rect{position.x + first, position.y, position.width - first - second, position.height};
        firstRect = Rect{position.x, position.y, first, position.height};
        secondRect = Rect{position.x + position.width - second, position.y, second, position.height};
    }
    else
    {
        const float first = GUIStyle_get_fixedHeight(leftButton), second = GUIStyle_get_fixedHeight(rightButton);
        sliderRect = Rect{position.x, position.y + first, position.width, position.height - first - second};
        firstRect = Rect{position.x, position.y, position.width, first};
        secondRect = Rect{position.x, position.y + position.height - second, position.width, second};
    }
    value = GUI_Slider(sliderRect, value, size, leftValue, rightValue, slider, thumb, horiz, id);
    // Read after the slider but before the buttons. If the type has become "used" by the check
    // below, then it was a button that consumed the release, not the slider.
    const bool wasMouseUp = Type() == kEventMouseUp;
    // The first button moves towards leftValue and the second towards rightValue, so the sign
    // flips when the range runs downwards.
    const float step = leftValue < rightValue ? kGUIScrollStepSize : -kGUIScrollStepSize;
    if (GUI_ScrollerRepeatButton(id, firstRect, leftButton))
        value -= step;
    if (GUI_ScrollerRepeatButton(id, secondRect, rightButton))
        value += step;
    // Forgetting the scroller makes the next press count as a first click again, with an immediate
    // step and the long delay.
    if (wasMouseUp && Type() == kEventUsed)
        Statics()->s_ScrollControlId = 0;
    // The value marks the near edge of the thumb, so its size is taken off the upper limit: a
    // range of 0 to 100 with size 20 stops at 80. The reversed range from 100 to 0 has the same
    // limits, 0 and 80.
    if (leftValue < rightValue)
        return Mathf_Clamp(value, leftValue, rightValue - size);
    return Mathf_Clamp(value, rightValue, leftValue - size);
}

// Thins the repeat button's steady stream of true results into timed steps. Held from time 0, it
// steps at 0, no earlier than 250 ms, and then at least 30 ms apart. A click released before any
// repaint still gives one step, because the release returns true as well.
bool GUI_ScrollerRepeatButton(int32_t scrollerID, VuruzEngine_Rect rect, GUIStyleObject* style)
{
    if (!GUI_RepeatButton(rect, GUIContent_get_none(), style, kFocusPassive))
        return false;
    VuruzEngine_GUI_StaticFields* statics = Statics();
    // The remembered ID belongs to the whole scrollbar, so both of its buttons share one timer.
    const bool firstClick = statics->s_ScrollControlId != scrollerID;
    statics->s_ScrollControlId = scrollerID;
    bool result = false;
    const int64_t now = NowTicks();
    if (firstClick)
    {
        DateTime_ctor_ticks_kind(&statics->nextScrollStepTime, now + kFirstStepDelay, kDateTimeKindLocal);
        result = true;
    }
    else if (now >= DateTime_get_Ticks(&statics->nextScrollStepTime))
    {
        DateTime_ctor_ticks_kind(&statics->nextScrollStepTime, now + kRepeatStepDelay, kDateTimeKindLocal);
        result = true;
    }
    // Steps happen only when events arrive, so a held button asks for another repaint to keep
    // itself going while the mouse is still.
    if (Type() == kEventRepaint)
        Binding::GUI_InternalRepaintEditorWindow::Call();
    return result;
}

void GUI_BeginGroup(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style,
                    VuruzEngine_Vector2 scrollOffset)
{
    GUIUtility_CheckOnGUI();
    const int32_t id = GUIUtility_GetControlID(Statics()->s_BeginGroupHash, kFocusPassive);
    // A group with neither content nor style is just a clip: it draws nothing and lets the pointer
    // through. Both tests compare pointers with the shared "none" objects, so an empty but
    // separate content still counts as a background.
    if (content != GUIContent_get_none() || style != GUIStyle_get_none())
    {
        if (Type() == kEventRepaint)
            GUIStyle_DrawControl(style, position, content, id, false);
        else if (ContainsMouse(position))
            GUIUtility_set_mouseUsed(true);
    }
    GUIClip_Push(position, scrollOffset, VuruzEngine_Vector2{0.0f, 0.0f}, false);
}

void GUI_EndGroup()
{
    GUIUtility_CheckOnGUI();
    GUIClip_Pop();
}

// Returns the new scroll position, which the caller must store and pass in next time. It pushes
// both a state and a clip, and GUI_EndScrollView has to pop them.
VuruzEngine_Vector2 GUI_BeginScrollView(VuruzEngine_Rect position, VuruzEngine_Vector2 scrollPosition,
                                        VuruzEngine_Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                        GUIStyleObject* horizontalScrollbar, GUIStyleObject* verticalScrollbar,
                                        GUIStyleObject* background)
{
    GUIUtility_CheckOnGUI();
    VuruzEngine_GUI_StaticFields* statics = Statics();
    const int32_t id = GUIUtility_GetControlID(statics->s_ScrollviewHash, kFocusPassive);
    VuruzEngine_ScrollViewState* state = reinterpret_cast<VuruzEngine_ScrollViewState*>(
        GUIUtility_GetStateObject(VO2ROD_CLASS(VuruzEngine_ScrollViewState), id));
    // A wheel movement is found in GUI_EndScrollView, which has no return value, so it waits in
    // the state. The next call with this ID takes it once, in place of the position the caller
    // passed.
    if (state->apply)
    {
        scrollPosition = state->scrollPosition;
        state->apply = false;
    }
    state->position = position;
    state->scrollPosition = scrollPosition;
    state->viewRect = viewRect;
    state->visibleRect = Rect{viewRect.x, viewRect.y, position.width, position.height};
    // The stack lets scroll views nest: GUI_EndScrollView finds the innermost one without being
    // given an ID.
    Stack_Push(statics->s_ScrollViewStates, &state->header);
    Rect clip = position;
    switch (Type())
    {
        case kEventLayout:
            // Layout draws no scrollbars but still takes the six IDs that two of them need, so the
            // IDs after this point match those on input and repaint.
            ReserveHiddenScrollbar();
            ReserveHiddenScrollbar();
            break;
        case kEventUsed:
            break;
        default:
        {
            GUIStyleObject* none = GUIStyle_get_none();
            // One scrollbar can make the other necessary, because it takes up room. In a 100 by
            // 100 area with content 95 by 300, the width fits at first. A vertical bar 15 wide
            // with a margin of 1 leaves 84, so a horizontal bar is then needed too, and the clip
            // height shrinks as well.
            bool needH = alwaysShowHorizontal || viewRect.width > clip.width;
            const float hHeight = GUIStyle_get_fixedHeight(horizontalScrollbar);
            const int32_t hTop = RectOffset_get_top(GUIStyle_GetMargin(horizontalScrollbar));
            const float vWidth = GUIStyle_get_fixedWidth(verticalScrollbar);
            const int32_t vLeft = RectOffset_get_left(GUIStyle_GetMargin(verticalScrollbar));
            if (needH)
            {
                state->visibleRect.height = position.height - hHeight + static_cast<float>(hTop);
                clip.height -= hHeight + static_cast<float>(hTop);
            }
            const bool needV = alwaysShowVertical || viewRect.height > clip.height;
            if (needV)
            {
                state->visibleRect.width = position.width - vWidth + static_cast<float>(vLeft);
                clip.width -= vWidth + static_cast<float>(vLeft);
                if (!needH && viewRect.width > clip.width)
                {
                    state->visibleRect.height = position.height - hHeight + static_cast<float>(hTop);
                    clip.height -= hHeight + static_cast<float>(hTop);
                    needH = true;
                }
            }
            if (Type() == kEventRepaint && background != none)
                GUIStyle_Draw(background, position, ContainsMouse(position), false, needH && needV, false);
            // The thumb size is capped at the content width. If the bar is always shown over
            // content that fits, say 150 in a clip of 200, size and range are both 150 and the
            // position can only be 0.
            if (needH && horizontalScrollbar != none)
                scrollPosition.x = GUI_HorizontalScrollbar(
                    Rect{position.x, position.y + position.height - hHeight, clip.width, hHeight}, scrollPosition.x,
                    std::min(clip.width, viewRect.width), 0.0f, viewRect.width, horizontalScrollbar);
            else
            {
                ReserveHiddenScrollbar();
                // Passing the "none" style hides the bar but keeps scrolling: content 500 wide in
                // an area of 200 may still move from 0 to 300. With a real style, a missing bar
                // means the content fits, so the position returns to 0.
                scrollPosition.x = horizontalScrollbar == none
                                       ? Mathf_Clamp(scrollPosition.x, 0.0f, std::max(viewRect.width - position.width, 0.0f))
                                       : 0.0f;
            }
            if (needV && verticalScrollbar != none)
                scrollPosition.y = GUI_VerticalScrollbar(
                    Rect{clip.x + clip.width + static_cast<float>(vLeft), clip.y, vWidth, clip.height}, scrollPosition.y,
                    std::min(clip.height, viewRect.height), 0.0f, viewRect.height, verticalScrollbar);
            else
            {
                ReserveHiddenScrollbar();
                scrollPosition.y = verticalScrollbar == none
                                       ? Mathf_Clamp(scrollPosition.y, 0.0f, std::max(viewRect.height - position.height, 0.0f))
                                       : 0.0f;
            }
            break;
        }
    }
    // Subtracting the view's origin puts its top left corner at the clip's corner when the scroll
    // is 0. Rounding keeps the content on whole units: a scroll of 10.4 shifts it by -10, while
    // the returned position keeps its fraction.
    const VuruzEngine_Vector2 offset = {std::nearbyint(-scrollPosition.x - viewRect.x),
                                        std::nearbyint(-scrollPosition.y - viewRect.y)};
    GUIClip_Push(clip, offset, VuruzEngine_Vector2{0.0f, 0.0f}, false);
    return scrollPosition;
}

void GUI_EndScrollView(bool handleScrollWheel)
{
    GUIUtility_CheckOnGUI();
    VuruzEngine_GUI_StaticFields* statics = Statics();
    // Fetched before the pop, since the wheel handling below still needs this state.
    VuruzEngine_ScrollViewState* state =
        reinterpret_cast<VuruzEngine_ScrollViewState*>(Stack_Peek(statics->s_ScrollViewStates));
    // The clip must go before the pointer is tested: state->position was given in the coordinates
    // that apply outside the scroll view.
    GUIClip_Pop();
    Stack_Pop(statics->s_ScrollViewStates);
    VuruzEngine_Event* current = Current();
    if (handleScrollWheel && Event_get_type(current) == kEventScrollWheel && ContainsMouse(state->position))
    {
        const VuruzEngine_Vector2 delta = Event_get_delta(current);
        VuruzEngine_Vector2& scroll = state->scrollPosition;
        scroll.x = Mathf_Clamp(scroll.x + delta.x * kScrollWheelFactor, 0.0f, state->viewRect.width - state->visibleRect.width);
        scroll.y =
            Mathf_Clamp(scroll.y + delta.y * kScrollWheelFactor, 0.0f, state->viewRect.height - state->visibleRect.height);
        // Content smaller than the visible area gives a negative upper limit, for instance 100 -
        // 200 = -100, which the clamp can return. These checks bring the position back to 0.
        if (scroll.x < 0.0f)
            scroll.x = 0.0f;
        if (scroll.y < 0.0f)
            scroll.y = 0.0f;
        // Leaves the new position for the next GUI_BeginScrollView with this ID. Using the event
        // then stops an enclosing scroll view from scrolling as well.
        state->apply = true;
        Event_Use(current);
    }
}

VuruzEngine_Rect GUI_Window(int32_t id, VuruzEngine_Rect clientRect, VuruzEngine_GUI_WindowFunction* func,
                            ScriptingString* text)
{
    GUIUtility_CheckOnGUI();
    VuruzEngine_GUISkin* skin = GUI_get_skin();
    return GUI_WindowWithSkin(id, clientRect, func, GUIContent_Temp(text), GUISkin_GetSlot(skin, kSkinWindow), skin, true);
}

VuruzEngine_Rect GUI_WindowWithSkin(int32_t id, VuruzEngine_Rect clientRect, VuruzEngine_GUI_WindowFunction* func,
                              VuruzEngine_GUIContent* title, GUIStyleObject* style, VuruzEngine_GUISkin* skin,
                              bool forceRectOnLayout)
{
    Rect result = {};
    // The native side writes the window's rectangle into result, which is what the caller gets
    // back. The bool is passed as 0 or 1.
    Binding::GUI_Internal_DoWindow_Injected::Call(id, GUIUtility_get_originalID(), &clientRect, &func->base.base.header,
                                                  &title->header, &style->header,
                                                  reinterpret_cast<ScriptingObject*>(skin), forceRectOnLayout ? 1 : 0,
                                                  &result);
    return result;
}

// Runs a window's body inside its own layout cache and skin. The unnamed parameter is unused and
// only keeps the signature in line with the registered method.
void GUI_CallWindowDelegate(VuruzEngine_GUI_WindowFunction* func, int32_t id, int32_t, VuruzEngine_GUISkin* skin,
                            int32_t forceRect, float width, float height, GUIStyleObject* style)
{
    // Selects the window's layout cache first, so that the frame opened below belongs to this
    // window.
    GUILayoutUtility_SelectCache(id, true);
    VuruzEngine_GUISkin* saved = GUI_get_skin();
    if (Type() == kEventLayout)
    {
        if (forceRect != 0)
        {
            // A forced rectangle becomes fixed width and height options, so layout keeps the given
            // size instead of fitting the content.
            ScriptingArray* options = GUILayout_NewOptions(2);
            GUILayout_SetOption(options, 0, GUILayout_Width(width));
            GUILayout_SetOption(options, 1, GUILayout_Height(height));
            GUILayoutUtility_BeginWindowFrame(id, style, options);
        }
        else
            GUILayoutUtility_BeginWindowFrame(id, style, nullptr);
    }
    else
        GUILayoutUtility_BeginWindowFrame(id, GUIStyle_get_none(), nullptr);
    // A window function that throws still gets its owner's skin back before the error goes on.
    try
    {
        GUI_set_skin(skin);
        InvokeWindowFunction(func, id);
        // Layout can be computed only after the body has run, because the body's calls are what
        // add the entries to be measured.
        if (Type() == kEventLayout)
            GUILayoutUtility_LayoutScreen();
    }
    catch (const ManagedException&)
    {
        GUI_set_skin(saved);
        throw;
    }
    GUI_set_skin(saved);
}

namespace
{
// The functions in this block are thin adapters for the registration below. They take plain object
// pointers where needed and give the overloaded GUI_Label and GUI_Button a single name to
// register.
ScriptingObject* GetSkin()
{
    return reinterpret_cast<ScriptingObject*>(GUI_get_skin());
}
void SetSkin(ScriptingObject* skin)
{
    GUI_set_skin(reinterpret_cast<VuruzEngine_GUISkin*>(skin));
}
bool ButtonText(Rect position, ScriptingString* text, GUIStyleObject* style)
{
    return GUI_Button(position, text, style);
}
void LabelText(Rect position, ScriptingString* text, GUIStyleObject* style)
{
    GUI_Label(position, text, style);
}
void CallWindowDelegate(ScriptingObject* func, int32_t id, int32_t instanceID, ScriptingObject* skin, int32_t forceRect,
                        float width, float height, ScriptingObject* style)
{
    GUI_CallWindowDelegate(reinterpret_cast<VuruzEngine_GUI_WindowFunction*>(func), id, instanceID,
                           reinterpret_cast<VuruzEngine_GUISkin*>(skin), forceRect, width, height,
                           reinterpret_cast<GUIStyleObject*>(style));
}
} // namespace

// Describes the class to the runtime. The type strings and parameter lists are plain text that the
// compiler can't check against the C++ signatures, so change both together.
VO2ROD_CLASS_BEGIN(VuruzEngine_GUI, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUI", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    typedef VuruzEngine_GUI_StaticFields Statics;
    const uint32_t hidden = kFieldAttrPrivate | kFieldAttrStatic;
    VO2ROD_STATIC_FIELD(Statics, s_ScrollControlId, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_HotTextField, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_BoxHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_ButonHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_RepeatButtonHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_ToggleHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_SliderHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_BeginGroupHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_ScrollviewHash, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, scrollTroughSide, "System.Int32", hidden);
    VO2ROD_STATIC_FIELD(Statics, nextScrollStepTime, "System.DateTime", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_Skin, "VuruzEngine.GUISkin", hidden);
    VO2ROD_STATIC_FIELD(Statics, s_ScrollViewStates, "System.Collections.Stack", hidden);
    // Registers the function that fills in the hashes and the stack; Statics() makes sure that it
    // has run.
    builder.ClassConstructor(&ClassConstructor);
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    // The special-name flag marks get_skin and set_skin as property accessors, as .NET metadata
    // expects.
    VO2ROD_METHOD("get_skin", GetSkin, "VuruzEngine.GUISkin", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("set_skin", SetSkin, "System.Void", "VuruzEngine.GUISkin", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Label", LabelText, "System.Void", "VuruzEngine.Rect,System.String,VuruzEngine.GUIStyle", api);
    VO2ROD_METHOD("Button", ButtonText, "System.Boolean", "VuruzEngine.Rect,System.String,VuruzEngine.GUIStyle", api);
    // Registered as private, so it isn't part of the public managed interface. The slash in the
    // first parameter type separates a nested type from its declaring type.
    VO2ROD_METHOD("CallWindowDelegate", CallWindowDelegate, "System.Void",
                  "VuruzEngine.GUI/WindowFunction,System.Int32,System.Int32,VuruzEngine.GUISkin,System.Int32,"
                  "System.Single,System.Single,VuruzEngine.GUIStyle",
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_GUI_WindowFunction, VUZ_IMGUI_MODULE_IMAGE, "", "WindowFunction",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_GUI));
// The namespace is empty because a nested type takes it from its declaring type, which is set to
// GUI here.
VO2ROD_CLASS_END()
