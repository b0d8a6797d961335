#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/RectOffset.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/IMGUIModule/GUIContent.h"
#include "VuruzEngine/IMGUIModule/GUIStyleState.h"

// VuruzEngine.GUIStyle: a thin owner of a native style record; every property, draw and measure is
// one internal call on it. The state and offset wrappers are made once and point into the record.
struct VuruzEngine_GUIStyle
{
    ScriptingObject header;
    intptr_t m_Ptr;
    VuruzEngine_GUIStyleState* m_Normal;
    VuruzEngine_RectOffset* m_Padding;
    VuruzEngine_RectOffset* m_Margin;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIStyle);

struct VuruzEngine_GUIStyle_StaticFields
{
    bool showKeyboardFocus;
    VuruzEngine_GUIStyle* s_None;
};

typedef VuruzEngine_GUIStyle GUIStyleObject;

GUIStyleObject* GUIStyle_New();
// A null other logs an error and copies the skins' error style.
GUIStyleObject* GUIStyle_NewCopy(GUIStyleObject* other);
void GUIStyle_Finalize(GUIStyleObject* self);
// The shared empty style; layout code compares with it by identity.
GUIStyleObject* GUIStyle_get_none();
bool GUIStyle_get_showKeyboardFocus();
VuruzEngine_GUIStyleState* GUIStyle_get_normal(GUIStyleObject* self);
VuruzEngine_RectOffset* GUIStyle_GetMargin(GUIStyleObject* self);
VuruzEngine_RectOffset* GUIStyle_GetPadding(GUIStyleObject* self);
// A string where a style is expected: the current skin's style of that name.
GUIStyleObject* GUIStyle_FromName(ScriptingString* name);

ScriptingString* GUIStyle_get_name(GUIStyleObject* self);
void GUIStyle_set_name(GUIStyleObject* self, ScriptingString* value);
ScriptingObject* GUIStyle_get_font(GUIStyleObject* self);
int32_t GUIStyle_get_imagePosition(GUIStyleObject* self);
void GUIStyle_set_alignment(GUIStyleObject* self, int32_t value);
bool GUIStyle_get_wordWrap(GUIStyleObject* self);
VuruzEngine_Vector2 GUIStyle_get_contentOffset(GUIStyleObject* self);
void GUIStyle_set_contentOffset(GUIStyleObject* self, VuruzEngine_Vector2 value);
float GUIStyle_get_fixedWidth(GUIStyleObject* self);
float GUIStyle_get_fixedHeight(GUIStyleObject* self);
bool GUIStyle_get_stretchWidth(GUIStyleObject* self);
void GUIStyle_set_stretchWidth(GUIStyleObject* self, bool value);
bool GUIStyle_get_stretchHeight(GUIStyleObject* self);
void GUIStyle_set_stretchHeight(GUIStyleObject* self, bool value);
void GUIStyle_set_fontSize(GUIStyleObject* self, int32_t value);
void GUIStyle_set_richText(GUIStyleObject* self, bool value);
void GUIStyle_set_Internal_clipOffset(GUIStyleObject* self, VuruzEngine_Vector2 value);
void GUIStyle_SetDefaultFont(ScriptingObject* font);

void GUIStyle_Draw(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content, bool isHover,
                   bool isActive, bool on, bool hasKeyboardFocus);
void GUIStyle_Draw(GUIStyleObject* self, VuruzEngine_Rect position, bool isHover, bool isActive, bool on,
                   bool hasKeyboardFocus);
// Id -1 is the plain draw with the flags; any other id lets the engine pick the look for the control.
void GUIStyle_DrawControl(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                          int32_t controlID, bool on = false, bool isHover = false, bool isActive = false,
                          bool hasKeyboardFocus = false);
// Repaint only; the cursor shows for the first half of each flash period.
void GUIStyle_DrawCursor(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                         int32_t controlID, int32_t character);
void GUIStyle_DrawWithTextSelection(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                                    int32_t controlID, int32_t firstSelected, int32_t lastSelected,
                                    bool drawSelectionAsComposition = false);
// The colour of the cursor now: transparent while the flash hides it.
VuruzEngine_Color GUIStyle_CursorColor();
VuruzEngine_Vector2 GUIStyle_GetCursorPixelPosition(GUIStyleObject* self, VuruzEngine_Rect position,
                                                    VuruzEngine_GUIContent* content, int32_t cursorStringIndex);
int32_t GUIStyle_GetCursorStringIndex(GUIStyleObject* self, VuruzEngine_Rect position, VuruzEngine_GUIContent* content,
                                      VuruzEngine_Vector2 cursorPixelPosition);
VuruzEngine_Vector2 GUIStyle_CalcSize(GUIStyleObject* self, VuruzEngine_GUIContent* content);
VuruzEngine_Vector2 GUIStyle_CalcSizeWithConstraints(GUIStyleObject* self, VuruzEngine_GUIContent* content,
                                                     VuruzEngine_Vector2 constraints);
float GUIStyle_CalcHeight(GUIStyleObject* self, VuruzEngine_GUIContent* content, float width);
void GUIStyle_CalcMinMaxWidth(GUIStyleObject* self, VuruzEngine_GUIContent* content, float* minWidth, float* maxWidth);
// The engine's line height, to the nearest whole number, halves to even.
float GUIStyle_get_lineHeight(GUIStyleObject* self);
void GUIStyle_SetMouseTooltip(ScriptingString* tooltip, VuruzEngine_Rect screenRect);
// Whether automatic layout must measure the style's height for the width it gets.
bool GUIStyle_HeightDependsOnWidth(GUIStyleObject* style);
