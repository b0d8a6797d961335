/*
 * Declares the immediate-mode controls as free functions that take a rectangle, content and style
 * and hand the result back as the return value. The caller keeps the toggle value, scroll position
 * or window rectangle and passes it in again on the next event. State that has to outlive one call
 * sits in a single static block shared by the controls. Groups and scroll views come as Begin and
 * End calls that must be paired, innermost closed first. GUIControlLinks.h takes the addresses of
 * the scroll accessors declared here, so their signatures are tied to that table.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibStack.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/IMGUIModule/GUIContent.h"
#include "VuruzEngine/IMGUIModule/GUIStyle.h"

struct VuruzEngine_GUISkin;

// VuruzEngine.GUI: the immediate-mode controls, groups, scroll views and windows. Each control is
// one call per GUI event, in the same order on every event of a pass.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUI);

// One block for the whole class, not one per control or per display. A value written for one
// control is what the next control reads, so code using these fields must know which control they
// currently describe.
struct VuruzEngine_GUI_StaticFields
{
    int32_t s_ScrollControlId;
    int32_t s_HotTextField;
    int32_t s_BoxHash;
    int32_t s_ButonHash;
    int32_t s_RepeatButtonHash;
    int32_t s_ToggleHash;
    int32_t s_SliderHash;
    int32_t s_BeginGroupHash;
    int32_t s_ScrollviewHash;
    // One side for all sliders rather than one per control ID. The slider reaches it through the
    // scrollTroughSide and setScrollTroughSide entries of GUIControlLinks.
    int32_t scrollTroughSide;
    // A point in time, not a remaining delay, so it only means something against a clock.
    // GUIControlLinks offers its accessors next to a replaceable now entry for that reason.
    System_DateTime nextScrollStepTime;
    VuruzEngine_GUISkin* s_Skin;
    // A stack because scroll views nest: the view opened last is the first to be closed.
    System_Collections_Stack* s_ScrollViewStates;
};

// delegate void GUI.WindowFunction(int id)
struct VuruzEngine_GUI_WindowFunction
{
    // As the first and only member it shares the address of the whole struct, so a window function
    // pointer can also be used as a pointer to its delegate part.
    System_MulticastDelegate base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUI_WindowFunction);

constexpr float kGUIScrollStepSize = 10.0f;

VuruzEngine_GUISkin* GUI_get_skin();
// Null (or a destroyed skin) installs the default skin of the current skin mode.
void GUI_set_skin(VuruzEngine_GUISkin* value);
// The default of a function pointer in GUIControlLinks, as are the three accessors after it;
// changing a signature here breaks the initialiser there.
int32_t GUI_get_scrollTroughSide();
void GUI_set_scrollTroughSide(int32_t value);
System_DateTime GUI_get_nextScrollStepTime();
void GUI_set_nextScrollStepTime(System_DateTime value);

// The text and content overloads differ only in the second parameter's pointer type, so a bare
// nullptr there is ambiguous and needs a cast.
void GUI_Label(VuruzEngine_Rect position, ScriptingString* text, GUIStyleObject* style);
void GUI_Label(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style);
void GUI_Box(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style);
bool GUI_Button(VuruzEngine_Rect position, ScriptingString* text, GUIStyleObject* style);
bool GUI_Button(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style);
// Takes the control ID from the caller instead of leaving it to the call. The same control needs
// the same ID on every event of a pass, or a press and its release are not matched.
bool GUI_ButtonWithId(VuruzEngine_Rect position, int32_t id, VuruzEngine_GUIContent* content, GUIStyleObject* style);
bool GUI_Toggle(VuruzEngine_Rect position, bool value, VuruzEngine_GUIContent* content, GUIStyleObject* style);
bool GUI_ToggleWithId(VuruzEngine_Rect position, int32_t id, bool value, VuruzEngine_GUIContent* content,
                      GUIStyleObject* style);
bool GUI_RepeatButton(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style, int32_t focus);
// The content's text holds the field's text afterwards.
void GUI_TextFieldControl(VuruzEngine_Rect position, int32_t id, VuruzEngine_GUIContent* content, bool multiline,
                          int32_t maxLength, GUIStyleObject* style, ScriptingString* secureText = nullptr,
                          uint16_t maskChar = 0);
// The mask is one UTF-16 unit, so a character that needs a surrogate pair cannot serve as one.
ScriptingString* GUI_MaskedText(ScriptingString* text, uint16_t maskChar);
float GUI_Slider(VuruzEngine_Rect position, float value, float size, float start, float end, GUIStyleObject* slider,
                 GUIStyleObject* thumb, bool horiz, int32_t id);
float GUI_HorizontalScrollbar(VuruzEngine_Rect position, float value, float size, float leftValue, float rightValue,
                              GUIStyleObject* style);
float GUI_VerticalScrollbar(VuruzEngine_Rect position, float value, float size, float topValue, float bottomValue,
                            GUIStyleObject* style);
// Takes all four part styles as arguments, where the horizontal and vertical calls above take just
// one; horiz picks the axis.
float GUI_ScrollbarControl(VuruzEngine_Rect position, float value, float size, float leftValue, float rightValue,
                           GUIStyleObject* slider, GUIStyleObject* thumb, GUIStyleObject* leftButton,
                           GUIStyleObject* rightButton, bool horiz);
bool GUI_ScrollerRepeatButton(int32_t scrollerID, VuruzEngine_Rect rect, GUIStyleObject* style);

void GUI_BeginGroup(VuruzEngine_Rect position, VuruzEngine_GUIContent* content, GUIStyleObject* style,
                    VuruzEngine_Vector2 scrollOffset);
void GUI_EndGroup();
// position is the visible area in the surrounding coordinates, while viewRect describes the
// content that scrolls inside it. The returned offset must be kept and passed in next time,
// otherwise the view does not stay scrolled.
VuruzEngine_Vector2 GUI_BeginScrollView(VuruzEngine_Rect position, VuruzEngine_Vector2 scrollPosition,
                                        VuruzEngine_Rect viewRect, bool alwaysShowHorizontal, bool alwaysShowVertical,
                                        GUIStyleObject* horizontalScrollbar, GUIStyleObject* verticalScrollbar,
                                        GUIStyleObject* background);
void GUI_EndScrollView(bool handleScrollWheel);
VuruzEngine_Rect GUI_Window(int32_t id, VuruzEngine_Rect clientRect, VuruzEngine_GUI_WindowFunction* func,
                            ScriptingString* text);
VuruzEngine_Rect GUI_WindowWithSkin(int32_t id, VuruzEngine_Rect clientRect, VuruzEngine_GUI_WindowFunction* func,
                              VuruzEngine_GUIContent* title, GUIStyleObject* style, VuruzEngine_GUISkin* skin,
                              bool forceRectOnLayout);
// Receives the client size as two floats without a position, and forceRect as a 32-bit integer
// where GUI_WindowWithSkin takes a bool.
void GUI_CallWindowDelegate(VuruzEngine_GUI_WindowFunction* func, int32_t id, int32_t instanceID,
                            VuruzEngine_GUISkin* skin, int32_t forceRect, float width, float height,
                            GUIStyleObject* style);
