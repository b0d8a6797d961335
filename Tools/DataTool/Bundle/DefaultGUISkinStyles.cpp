/*
 * Gives a skin instance its built-in styles by writing straight into managed memory. The
 * constructor walks the look table and the engine's list of style names and fields side by side,
 * fills one native record per slot, and hangs it on a new managed style stored in the skin's
 * field. The records belong to this object, so the skin must be written while it lives. The
 * destructor clears the styles' pointers before the records go.
 */
#include "Tools/DataTool/Bundle/DefaultGUISkinStyles.h"
#include <cstring>
#include <stdexcept>
#include <string>
#include "Modules/IMGUI/GUISkinStyleNames.h"
#include "Modules/IMGUI/GUIStyle.h"

namespace
{
// Our own look: light text that brightens under the pointer, boxes and buttons centred, text fields
// and labels left aligned, fixed sizes for the slider and scrollbar parts.
struct StyleLook
{
    const char* name;
    // The table also uses 1, upper centre, for the box and the window title.
    int32_t alignment; // 0 upper left, 3 middle left, 4 middle centre
    // The first two numbers are the horizontal sides and the last two the vertical ones: the
    // horizontal slider's border is {3, 3, 0, 0}, the vertical one's {0, 0, 3, 3}.
    RectOffset border, margin, padding;
    // Zero leaves that dimension free. Fill also derives the width stretch from it.
    float fixedWidth, fixedHeight;
    bool wordWrap, stretchHeight;
};

constexpr RectOffset kNone = {0, 0, 0, 0};
constexpr RectOffset kFour = {4, 4, 4, 4};
constexpr RectOffset kBoxBorder = {6, 6, 6, 6};
constexpr RectOffset kControlPadding = {6, 6, 3, 3};

// Rows must stand in the order of kGUISkinStyles, since the constructor pairs the two by index.
const StyleLook kLooks[] = {
    {"box", 1, kBoxBorder, kFour, kFour, 0, 0, false, false},
    {"button", 4, kBoxBorder, kFour, kControlPadding, 0, 0, false, false},
    {"toggle", 3, {14, 0, 14, 0}, kFour, {15, 0, 3, 0}, 0, 0, false, false},
    {"label", 0, kNone, kFour, {2, 2, 3, 3}, 0, 0, true, false},
    {"textfield", 0, {3, 3, 3, 3}, kFour, {3, 3, 3, 3}, 0, 0, false, false},
    {"textarea", 0, {3, 3, 3, 3}, kFour, {3, 3, 3, 3}, 0, 0, true, false},
    {"window", 1, {8, 8, 18, 8}, kNone, {10, 10, 20, 10}, 0, 0, false, false},
    {"horizontalslider", 0, {3, 3, 0, 0}, kFour, {-1, -1, 0, 0}, 0, 12, false, false},
    {"horizontalsliderthumb", 0, {4, 4, 0, 0}, kNone, {7, 7, 0, 0}, 10, 12, false, false},
    {"verticalslider", 0, {0, 0, 3, 3}, kFour, {0, 0, -1, -1}, 12, 0, false, true},
    {"verticalsliderthumb", 0, {0, 0, 4, 4}, kNone, {0, 0, 7, 7}, 12, 10, false, false},
    {"horizontalscrollbar", 0, {9, 9, 0, 0}, {4, 4, 1, 4}, kNone, 0, 15, false, false},
    {"horizontalscrollbarthumb", 0, {6, 6, 6, 6}, kNone, {8, 8, 0, 0}, 0, 13, false, false},
    {"horizontalscrollbarleftbutton", 0, kNone, kNone, kNone, 0, 0, false, false},
    {"horizontalscrollbarrightbutton", 0, kNone, kNone, kNone, 0, 0, false, false},
    {"verticalscrollbar", 0, {0, 0, 9, 9}, {1, 4, 4, 4}, kNone, 15, 0, false, true},
    {"verticalscrollbarthumb", 0, {6, 6, 6, 6}, kNone, {0, 0, 8, 8}, 15, 0, false, true},
    {"verticalscrollbarupbutton", 0, kNone, kNone, kNone, 0, 0, false, false},
    {"verticalscrollbardownbutton", 0, kNone, kNone, kNone, 0, 0, false, false},
    {"scrollview", 0, kNone, kNone, kNone, 0, 0, false, false},
};
// Catches a missing or extra row when compiling; a swapped pair has the right count and is caught
// by the constructor's name comparison instead.
static_assert(sizeof(kLooks) / sizeof(kLooks[0]) == kGUISkinStyleCount, "one look per built-in style");

void Fill(GUIStyle& style, const StyleLook& look)
{
    style.m_Name = look.name;
    style.m_States[GUIStyle::kNormal].textColor = ColorRGBAf(0.9f, 0.9f, 0.9f, 1.0f);
    style.m_States[GUIStyle::kHover].textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    style.m_States[GUIStyle::kActive].textColor = ColorRGBAf(0.8f, 0.8f, 0.8f, 1.0f);
    style.m_States[GUIStyle::kFocused].textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    style.m_Offsets[GUIStyle::kBorder] = look.border;
    style.m_Offsets[GUIStyle::kMargin] = look.margin;
    style.m_Offsets[GUIStyle::kPadding] = look.padding;
    style.m_Alignment = look.alignment;
    style.m_FixedWidth = look.fixedWidth;
    style.m_FixedHeight = look.fixedHeight;
    style.m_WordWrap = look.wordWrap ? 1 : 0;
    // A style stretches across unless its width is fixed: the vertical slider (12) does not, the
    // horizontal one (0) does. Height is not derived this way, so the table states it.
    style.m_StretchWidth = look.fixedWidth == 0.0f ? 1 : 0;
    style.m_StretchHeight = look.stretchHeight ? 1 : 0;
}

// Throws when the class has no such field, so a renamed field stops the work before anything is
// written at a wrong offset.
uint32_t FieldOffset(ScriptingClassPtr klass, const char* name)
{
    ScriptingFieldPtr field = scripting_class_get_field_from_name(klass, name);
    if (field == nullptr)
        throw std::runtime_error(std::string("no field ") + name + " in " + scripting_class_get_name(klass));
    return scripting_field_get_offset(field);
}

char* At(ScriptingObjectPtr object, uint32_t offset)
{
    return reinterpret_cast<char*>(object) + offset;
}
} // namespace

DefaultGUISkinStyles::DefaultGUISkinStyles(ScriptingObjectPtr skin, ScriptingClassPtr styleClass)
    : m_PointerOffset(FieldOffset(styleClass, "m_Ptr"))
{
    ScriptingClassPtr skinClass = scripting_object_get_class(skin);
    for (size_t slot = 0; slot < kGUISkinStyleCount; ++slot)
    {
        const StyleLook& look = kLooks[slot];
        if (std::strcmp(look.name, kGUISkinStyles[slot].name) != 0)
            throw std::logic_error(std::string("the default look of ") + kGUISkinStyles[slot].name + " is out of order");
        // Each record is allocated on its own, so its address stays valid while the vector grows.
        m_Records.push_back(std::make_unique<GUIStyle>());
        Fill(*m_Records.back(), look);
        // No constructor: it would ask the engine for a record of its own.
        ScriptingObjectPtr style = scripting_object_new(styleClass);
        const intptr_t record = reinterpret_cast<intptr_t>(m_Records.back().get());
        std::memcpy(At(style, m_PointerOffset), &record, sizeof(record));
        // The field receives the reference itself, not a copy of the style.
        std::memcpy(At(skin, FieldOffset(skinClass, kGUISkinStyles[slot].field)), &style, sizeof(style));
        // The handle keeps the style reachable until the destructor, which needs it to clear the
        // pointer.
        m_Handles.push_back(scripting_gchandle_new(style, false));
    }
}

DefaultGUISkinStyles::~DefaultGUISkinStyles()
{
    // The styles' finalizers must not free records that were never the engine's.
    for (uint32_t handle : m_Handles)
    {
        // The pointer is cleared while the handle still leads to the style, and the records are
        // freed only after this body, when the members are destroyed.
        const intptr_t none = 0;
        std::memcpy(At(scripting_gchandle_get_target(handle), m_PointerOffset), &none, sizeof(none));
        scripting_gchandle_free(handle);
    }
}
