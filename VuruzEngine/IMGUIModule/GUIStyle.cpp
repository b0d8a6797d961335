/*
 * Gives scripts and native GUI code a style object that holds the address of an engine record and
 * passes drawing, measuring and property work to engine calls. A constructor stores the address in
 * m_Ptr, the engine finds it again through the object handed over by Self, and the finalizer
 * releases it. Wrappers for the normal look and the two offsets are made on first request and
 * cached in the object. The cursor functions also depend on the current skin's settings, and
 * drawing the cursor on the current event. The table at the end registers the class with the
 * runtime.
 */
#include "VuruzEngine/IMGUIModule/GUIStyle.h"
#include <cmath>
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/IMGUIModule/Event.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUISkin.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"
#include "VuruzEngine/IMGUIModule/IMGUIModuleImage.h"

static_assert(offsetof(VuruzEngine_GUIStyle, m_Ptr) == sizeof(ScriptingObject),
              "the engine reads the record's address from the first field");

namespace
{
typedef VuruzEngine_GUIStyle Style;

// Makes sure the class constructor has run before handing out the statics; without that step
// showKeyboardFocus could be read before ClassConstructor sets it to true.
VuruzEngine_GUIStyle_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_GUIStyle));
    return VO2ROD_STATICS(VuruzEngine_GUIStyle);
}

// The engine calls that take this argument want the object, not m_Ptr; they read the record's
// address out of it.
ScriptingObject* Self(Style* self)
{
    return &self->header;
}

// Changes the pointer's type and nothing else, so a null content reaches the engine call as null.
ScriptingObject* ContentArg(VuruzEngine_GUIContent* content)
{
    return reinterpret_cast<ScriptingObject*>(content);
}

// Goes to the statics directly, because this is the initializer that Statics() triggers.
void ClassConstructor()
{
    VO2ROD_STATICS(VuruzEngine_GUIStyle)->showKeyboardFocus = true;
}

// Works on an object that is already allocated, whether by GUIStyle_New or by a script's
// constructor call.
void DefaultCtor(Style* self)
{
    self->m_Ptr = Binding::GUIStyle_Internal_Create::Call(Self(self));
}

// A null source is reported but does not stop construction: the new style still gets a record of
// its own, copied from the error style.
void CopyCtor(Style* self, Style* other)
{
    if (other == nullptr)
    {
        Debug_LogError(reinterpret_cast<ScriptingObject*>(
            scripting_string_new("Copying a null GUIStyle; the error style is copied instead")));
        // The replacement has to come before the copy, because Self(other) forms an address inside
        // the object.
        other = GUISkin_get_error();
    }
    self->m_Ptr = Binding::GUIStyle_Internal_Copy::Call(Self(self), Self(other));
}

// The cached parameter is a reference to the style's own field, so assigning it is what makes
// later calls return the same wrapper. The index tells the engine which offset's address to
// return.
VuruzEngine_RectOffset* OffsetWrapper(Style* self, VuruzEngine_RectOffset*& cached, int32_t index)
{
    if (cached == nullptr)
    {
        VuruzEngine_RectOffset* offset =
            vo2rod_collections::NewObject<VuruzEngine_RectOffset>(VO2ROD_CLASS(VuruzEngine_RectOffset));
        // The style is passed along with the address because the offset lies inside that style's
        // record and has no record of its own.
        RectOffset_ctor(offset, Self(self), Binding::GUIStyle_GetRectOffsetPtr::Call(Self(self), index));
        // Stored after construction, so an exception on the way leaves the field null and the next
        // call starts afresh.
        cached = offset;
    }
    return cached;
}

// A style named box gives the text GUIStyle 'box'.
ScriptingString* ToString(Style* self)
{
    return scripting_string_new(("GUIStyle '" + scripting_string_to_utf8(GUIStyle_get_name(self)) + "'").c_str());
}
} // namespace

// Allocation and construction are separate steps here; DefaultCtor is what gives the new object
// its engine record.
GUIStyleObject* GUIStyle_New()
{
    Style* style = vo2rod_collections::NewObject<Style>(VO2ROD_CLASS(VuruzEngine_GUIStyle));
    DefaultCtor(style);
    return style;
}

// The copy owns a separate record, so finalizing either style leaves the other's record in place.
GUIStyleObject* GUIStyle_NewCopy(GUIStyleObject* other)
{
    Style* style = vo2rod_collections::NewObject<Style>(VO2ROD_CLASS(VuruzEngine_GUIStyle));
    CopyCtor(style, other);
    return style;
}

// Clearing the address after the release makes a second run harmless, since it finds zero and does
// nothing. The state and offset wrappers of this style hold addresses inside the released record,
// so they must not be used afterwards.
void GUIStyle_Finalize(GUIStyleObject* self)
{
    if (self->m_Ptr != 0)
    {
        Binding::GUIStyle_Internal_Destroy::Call(self->m_Ptr);
        self->m_Ptr = 0;
    }
}

// Made on first request and then kept in a static, so that comparing by identity works. The object
// is shared and can be changed: setting a property on it affects all code that uses it.
GUIStyleObject* GUIStyle_get_none()
{
    VuruzEngine_GUIStyle_StaticFields* statics = Statics();
    if (statics->s_None == nullptr)
        statics->s_None = GUIStyle_New();
    return statics->s_None;
}

bool GUIStyle_get_showKeyboardFocus()
{
    return Statics()->showKeyboardFocus;
}

// Index 0 selects the normal look. Passing the style as the source tells the state's finalizer
// that the record is not its own to release.
VuruzEngine_GUIStyleState* GUIStyle_get_normal(GUIStyleObject* self)
{
    if (self->m_Normal == nullptr)
        self->m_Normal = GUIStyleState_NewOver(self, Binding::GUIStyle_GetStyleStatePtr::Call(Self(self), 0));
    return self->m_Normal;
}

// Index 1 belongs to the margin and 2 to the padding, although the struct declares m_Padding
// first. Index and field must be changed together, or the wrapper would be cached under the wrong
// offset.
VuruzEngine_RectOffset* GUIStyle_GetMargin(GUIStyleObject* self)
{
    return OffsetWrapper(self, self->m_Margin, 1);
}

VuruzEngine_RectOffset* GUIStyle_GetPadding(GUIStyleObject* self)
{
    return OffsetWrapper(self, self->m_Padding, 2);
}

// Scripts reach this through the implicit conversion from string registered below. The lookup
// depends on the skin that is current at the time of the call, so the same name can give different
// styles under different skins.
GUIStyleObject* GUIStyle_FromName(ScriptingString* name)
{
    VuruzEngine_GUISkin* skin = GUISkin_get_current();
    // The skin is tested with the engine object's own bool conversion, not by comparing the
    // pointer. If the test fails, the error style is returned and the name is not looked up.
    if (!EngineObject_op_Implicit(reinterpret_cast<VuruzEngine_Object*>(skin)))
    {
        Debug_LogError(reinterpret_cast<ScriptingObject*>(
            scripting_string_new("Unable to use a named GUIStyle without a current skin")));
        return GUISkin_get_error();
    }
    return GUISkin_GetStyle(skin, name);
}

ScriptingString* GUIStyle_get_name(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_name::Call(Self(self));
}
void GUIStyle_set_name(GUIStyleObject* self, ScriptingString* value)
{
    Binding::GUIStyle_set_name::Call(Self(self), value);
}
ScriptingObject* GUIStyle_get_font(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_font::Call(Self(self));
}
int32_t GUIStyle_get_imagePosition(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_imagePosition::Call(Self(self));
}
void GUIStyle_set_alignment(GUIStyleObject* self, int32_t value)
{
    Binding::GUIStyle_set_alignment::Call(Self(self), value);
}
// The engine call answers with a number, hence the comparison with zero; the stretch getters do
// the same.
bool GUIStyle_get_wordWrap(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_wordWrap::Call(Self(self)) != 0;
}
// Vectors cross to the engine by address: the call writes into the local, which starts as zero and
// is then returned by value.
VuruzEngine_Vector2 GUIStyle_get_contentOffset(GUIStyleObject* self)
{
    VuruzEngine_Vector2 result = {};
    Binding::GUIStyle_get_contentOffset_Injected::Call(Self(self), &result);
    return result;
}
// The address is that of this function's own parameter, so it is valid for the duration of the
// call and no longer.
void GUIStyle_set_contentOffset(GUIStyleObject* self, VuruzEngine_Vector2 value)
{
    Binding::GUIStyle_set_contentOffset_Injected::Call(Self(self), &value);
}
float GUIStyle_get_fixedWidth(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_fixedWidth::Call(Self(self));
}
float GUIStyle_get_fixedHeight(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_fixedHeight::Call(Self(self));
}
bool GUIStyle_get_stretchWidth(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_stretchWidth::Call(Self(self)) != 0;
}
// Flags are turned into exactly 1 or 0 for the engine.
void GUIStyle_set_stretchWidth(GUIStyleObject* self, bool value)
{
    Binding::GUIStyle_set_stretchWidth::Call(Self(self), value ? 1 : 0);
}
bool GUIStyle_get_stretchHeight(GUIStyleObject* self)
{
    return Binding::GUIStyle_get_stretchHeight::Call(Self(self)) != 0;
}
void GUIStyle_set_stretchHeight(GUIStyleObject* self, bool value)
{
    Binding::GUIStyle_set_stretchHeight::Call(Self(self), value ? 1 : 0);
}
void GUIStyle_set_fontSize(GUIStyleObject* self, int32_t value)
{
    Binding::GUIStyle_set_fontSize::Call(Self(self), value);
}
void GUIStyle_set_richText(GUIStyleObject* self, bool value)
{
    Binding::GUIStyle_set_richText::Call(Self(self), value ? 1 : 0);
}
void GUIStyle_set_Internal_clipOffset(GUIStyleObject* self, VuruzEngine_Vector2 value)
{
    Binding::GUIStyle_set_Internal_clipOffset_Injected::Call(Self(self), &value);
}
// Takes no style, so unlike the setters above it does not change one particular record.
void GUIStyle_SetDefaultFont(ScriptingObject* font)
{
    Binding::GUIStyle_SetDefaultFont::Call(font);
}

// Does not look at the current event, unlike GUIStyle_DrawCursor, so the caller has to choose the
// right moment to draw.
void GUIStyle_Draw(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content, bool isHover,
                   bool isActive, bool on, bool hasKeyboardFocus)
{
    Binding::GUIStyle_Internal_Draw_Injected::Call(Self(self), &position, ContentArg(content), isHover, isActive, on,
                                                   hasKeyboardFocus);
}

// Draws the style without text or image by using the shared empty content.
void GUIStyle_Draw(GUIStyleObject* self, VuruzEngine_Rect position, bool isHover, bool isActive, bool on,
                   bool hasKeyboardFocus)
{
    GUIStyle_Draw(self, position, GUIContent_get_none(), isHover, isActive, on, hasKeyboardFocus);
}

// The hover, active and focus flags count for id -1 alone. With another id, such as 12, they are
// dropped and just the on flag goes to the engine with the id.
void GUIStyle_DrawControl(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                          int32_t controlID, bool on, bool isHover, bool isActive, bool hasKeyboardFocus)
{
    if (controlID == -1)
        GUIStyle_Draw(self, position, content, isHover, isActive, on, hasKeyboardFocus);
    else
        Binding::GUIStyle_Internal_Draw2_Injected::Call(Self(self), &position, ContentArg(content), controlID, on);
}

// Works out the flash from the clock at each call and keeps no state. With a speed of 1 second,
// 3.25 seconds since the offset gives phase 0.25 and the skin's cursor colour; 3.75 seconds gives
// 0.75 and the transparent colour.
VuruzEngine_Color GUIStyle_CursorColor()
{
    VuruzEngine_GUISkin* skin = GUI_get_skin();
    const float speed = GUISettings_get_cursorFlashSpeed(skin->m_Settings);
    const float since = Time_get_realtimeSinceStartup() - Binding::GUIStyle_Internal_GetCursorFlashOffset::Call();
    const float phase = std::fmod(since, speed);
    // A speed of zero means a steady cursor. It must be tested first, because fmod by zero yields
    // NaN, and a comparison with NaN is false, which would hide the cursor.
    if (speed == 0.0f || phase / speed < 0.5f)
        return skin->m_Settings->m_CursorColor;
    return VuruzEngine_Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void GUIStyle_DrawCursor(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content, int32_t,
                         int32_t character)
{
    VuruzEngine_Event* current = Event_get_current();
    // Layout and input events leave here before the colour is worked out; so does a call made with
    // no current event.
    if (current == nullptr || Event_get_type(current) != kEventRepaint)
        return;
    VuruzEngine_Color color = GUIStyle_CursorColor();
    Binding::GUIStyle_Internal_DrawCursor_Injected::Call(Self(self), &position, ContentArg(content), character, &color);
}

// Derives the flags from the GUI's state instead of taking them from the caller: active means this
// control is the hot one, and hover means the mouse is inside the rectangle. The on flag is fixed
// to false. The cursor colour follows the same flash as GUIStyle_DrawCursor.
void GUIStyle_DrawWithTextSelection(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                                    int32_t controlID, int32_t firstSelected, int32_t lastSelected,
                                    bool drawSelectionAsComposition)
{
    const bool isActive = controlID == GUIUtility_get_hotControl();
    // Owning the keyboard is not enough: the focus look also needs the shared showKeyboardFocus
    // flag.
    const bool hasFocus = controlID == GUIUtility_get_keyboardControl() && GUIStyle_get_showKeyboardFocus();
    VuruzEngine_Color selection = GUI_get_skin()->m_Settings->m_SelectionColor;
    VuruzEngine_Color cursor = GUIStyle_CursorColor();
    const bool isHover = Rect_Contains(&position, Event_get_mousePosition(Event_get_current()));
    Binding::GUIStyle_Internal_DrawWithTextSelection_Injected::Call(Self(self), &position, ContentArg(content), isHover,
                                                                    isActive, false, hasFocus,
                                                                    drawSelectionAsComposition, firstSelected,
                                                                    lastSelected, &cursor, &selection);
}

// Goes from a character index to a point; GUIStyle_GetCursorStringIndex goes the other way. Use
// the same rectangle and content for both, or the results will not match.
VuruzEngine_Vector2 GUIStyle_GetCursorPixelPosition(GUIStyleObject* self, VuruzEngine_Rect position,
                                                    VuruzEngine_GUIContent* content, int32_t cursorStringIndex)
{
    VuruzEngine_Vector2 result = {};
    Binding::GUIStyle_Internal_GetCursorPixelPosition_Injected::Call(Self(self), &position, ContentArg(content),
                                                                     cursorStringIndex, &result);
    return result;
}

int32_t GUIStyle_GetCursorStringIndex(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                                      VuruzEngine_Vector2 cursorPixelPosition)
{
    return Binding::GUIStyle_Internal_GetCursorStringIndex_Injected::Call(Self(self), &position, ContentArg(content),
                                                                         &cursorPixelPosition);
}

VuruzEngine_Vector2 GUIStyle_CalcSize(GUIStyleObject* self, VuruzEngine_GUIContent* content)
{
    VuruzEngine_Vector2 result = {};
    Binding::GUIStyle_Internal_CalcSize_Injected::Call(Self(self), ContentArg(content), &result);
    return result;
}

// The limits and the result are separate vectors, so the engine's writing leaves the limits
// unchanged.
VuruzEngine_Vector2 GUIStyle_CalcSizeWithConstraints(GUIStyleObject* self, VuruzEngine_GUIContent* content,
                                                     VuruzEngine_Vector2 constraints)
{
    VuruzEngine_Vector2 result = {};
    Binding::GUIStyle_Internal_CalcSizeWithConstraints_Injected::Call(Self(self), ContentArg(content), &constraints,
                                                                      &result);
    return result;
}

// Needs the final width, so layout code calls for it after widths are settled when
// GUIStyle_HeightDependsOnWidth is true.
float GUIStyle_CalcHeight(GUIStyleObject* self, VuruzEngine_GUIContent* content, float width)
{
    return Binding::GUIStyle_Internal_CalcHeight::Call(Self(self), ContentArg(content), width);
}

// The engine returns both widths in one vector, the minimum in x and the maximum in y. Both output
// pointers are written without a test, so neither may be null.
void GUIStyle_CalcMinMaxWidth(GUIStyleObject* self, VuruzEngine_GUIContent* content, float* minWidth, float* maxWidth)
{
    VuruzEngine_Vector2 result = {};
    Binding::GUIStyle_Internal_CalcMinMaxWidth_Injected::Call(Self(self), ContentArg(content), &result);
    *minWidth = result.x;
    *maxWidth = result.y;
}

float GUIStyle_get_lineHeight(GUIStyleObject* self)
{
    // This call passes the bare address instead of the object, so a style without a record is
    // turned away here with a null argument exception.
    if (self->m_Ptr == 0)
        vo2rod_collections::RaiseArgumentNull("_vuruz_self");
    // Under the default rounding mode 14.5 becomes 14 and 15.5 becomes 16.
    return std::nearbyint(Binding::GUIStyle_Internal_GetLineHeight::Call(self->m_Ptr));
}

void GUIStyle_SetMouseTooltip(ScriptingString* tooltip, VuruzEngine_Rect screenRect)
{
    Binding::GUIStyle_SetMouseTooltip_Injected::Call(tooltip, &screenRect);
}

// A fixed height of 20 gives false whatever the text does. With a fixed height of 0, word wrap
// must be on and the image position must not be 2.
bool GUIStyle_HeightDependsOnWidth(GUIStyleObject* style)
{
    return GUIStyle_get_fixedHeight(style) == 0.0f && GUIStyle_get_wordWrap(style) &&
           GUIStyle_get_imagePosition(style) != 2;
}

// Type and method names are given as strings, so the compiler does not check them against the C++
// signatures; keep both in step by hand.
VO2ROD_CLASS_BEGIN(VuruzEngine_GUIStyle, VUZ_IMGUI_MODULE_IMAGE, "VuruzEngine", "GUIStyle", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Normal, "VuruzEngine.GUIStyleState", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Padding, "VuruzEngine.RectOffset", kFieldAttrPrivate);
    VO2ROD_FIELD(m_Margin, "VuruzEngine.RectOffset", kFieldAttrPrivate);
    // Inside this block the typedef hides the function Statics() from above.
    typedef VuruzEngine_GUIStyle_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, showKeyboardFocus, "System.Boolean", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_None, "VuruzEngine.GUIStyle", kFieldAttrPrivate | kFieldAttrStatic);
    builder.ClassConstructor(&ClassConstructor);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t prop = kMethodAttrPublic | kMethodAttrSpecialName;
    // The two constructors share a name, and the parameter string is what tells them apart.
    VO2ROD_METHOD(".ctor", DefaultCtor, "System.Void", "", ctor);
    VO2ROD_METHOD(".ctor", CopyCtor, "System.Void", "VuruzEngine.GUIStyle", ctor);
    VO2ROD_METHOD("Finalize", GUIStyle_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("ToString", ToString, "System.String", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("get_none", GUIStyle_get_none, "VuruzEngine.GUIStyle", "", prop | kMethodAttrStatic);
    VO2ROD_METHOD("get_normal", GUIStyle_get_normal, "VuruzEngine.GUIStyleState", "", prop);
    VO2ROD_METHOD("get_margin", GUIStyle_GetMargin, "VuruzEngine.RectOffset", "", prop);
    VO2ROD_METHOD("get_padding", GUIStyle_GetPadding, "VuruzEngine.RectOffset", "", prop);
    VO2ROD_METHOD("get_name", GUIStyle_get_name, "System.String", "", prop);
    VO2ROD_METHOD("set_name", GUIStyle_set_name, "System.Void", "System.String", prop);
    VO2ROD_METHOD("get_lineHeight", GUIStyle_get_lineHeight, "System.Single", "", prop);
    VO2ROD_METHOD("op_Implicit", GUIStyle_FromName, "VuruzEngine.GUIStyle", "System.String",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
