#pragma once
#include <cstddef>

// The twenty built-in styles of a skin, in slot order, under the names skins enter them by. Code, the
// data tool's default skin and the tests all read this one table; a scrollbar's part styles are its
// name followed by a part suffix, and a scroll view finds its scrollbars by its name followed by a
// scrollbar suffix.
struct GUISkinStyleSlot
{
    const char* field; // the serialized field of the skin
    const char* name;
};

constexpr size_t kGUISkinStyleCount = 20;
constexpr GUISkinStyleSlot kGUISkinStyles[kGUISkinStyleCount] = {
    {"m_box", "box"},
    {"m_button", "button"},
    {"m_toggle", "toggle"},
    {"m_label", "label"},
    {"m_textField", "textfield"},
    {"m_textArea", "textarea"},
    {"m_window", "window"},
    {"m_horizontalSlider", "horizontalslider"},
    {"m_horizontalSliderThumb", "horizontalsliderthumb"},
    {"m_verticalSlider", "verticalslider"},
    {"m_verticalSliderThumb", "verticalsliderthumb"},
    {"m_horizontalScrollbar", "horizontalscrollbar"},
    {"m_horizontalScrollbarThumb", "horizontalscrollbarthumb"},
    {"m_horizontalScrollbarLeftButton", "horizontalscrollbarleftbutton"},
    {"m_horizontalScrollbarRightButton", "horizontalscrollbarrightbutton"},
    {"m_verticalScrollbar", "verticalscrollbar"},
    {"m_verticalScrollbarThumb", "verticalscrollbarthumb"},
    {"m_verticalScrollbarUpButton", "verticalscrollbarupbutton"},
    {"m_verticalScrollbarDownButton", "verticalscrollbardownbutton"},
    {"m_ScrollView", "scrollview"},
};

// Appended to a scrollbar style's name.
constexpr const char* kGUIScrollbarThumbSuffix = "thumb";
constexpr const char* kGUIScrollbarLeftButtonSuffix = "leftbutton";
constexpr const char* kGUIScrollbarRightButtonSuffix = "rightbutton";
constexpr const char* kGUIScrollbarUpButtonSuffix = "upbutton";
constexpr const char* kGUIScrollbarDownButtonSuffix = "downbutton";
// Appended to a scroll view style's name.
constexpr const char* kGUIScrollViewVerticalSuffix = "verticalscrollbar";
constexpr const char* kGUIScrollViewHorizontalSuffix = "horizontalscrollbar";
