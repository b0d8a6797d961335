#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/IMGUIModule/GUILayoutOption.h"
#include "VuruzEngine/IMGUIModule/GUIStyle.h"

// VuruzEngine.GUILayout: the controls without rectangles. On the layout event each records an
// entry; on the frame's later events it takes the rectangle computed for that entry.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUILayout);

// The stretch weight of a flexible space.
constexpr int32_t kGUILayoutFlexibleSpaceWeight = 10000;

ScriptingArray* GUILayout_NewOptions(int32_t count);
void GUILayout_SetOption(ScriptingArray* options, int32_t index, VuruzEngine_GUILayoutOption* option);
VuruzEngine_GUILayoutOption* GUILayout_Width(float width);
VuruzEngine_GUILayoutOption* GUILayout_Height(float height);
VuruzEngine_GUILayoutOption* GUILayout_MaxWidth(float width);
VuruzEngine_GUILayoutOption* GUILayout_MinHeight(float height);
VuruzEngine_GUILayoutOption* GUILayout_ExpandWidth(bool expand);
VuruzEngine_GUILayoutOption* GUILayout_ExpandHeight(bool expand);

void GUILayout_Label(ScriptingString* text, ScriptingArray* options);
void GUILayout_Label(ScriptingString* text, GUIStyleObject* style, ScriptingArray* options);
void GUILayout_LabelContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
void GUILayout_Box(ScriptingString* text, ScriptingArray* options);
void GUILayout_BoxContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
bool GUILayout_Button(ScriptingString* text, ScriptingArray* options);
bool GUILayout_ButtonContent(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
bool GUILayout_Toggle(bool value, VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
ScriptingString* GUILayout_TextArea(ScriptingString* text, ScriptingArray* options);
ScriptingString* GUILayout_DoTextField(ScriptingString* text, int32_t maxLength, bool multiline, GUIStyleObject* style,
                                       ScriptingArray* options);
void GUILayout_Space(float pixels);
void GUILayout_FlexibleSpace();

void GUILayout_BeginHorizontal(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
void GUILayout_BeginHorizontal(ScriptingArray* options);
void GUILayout_EndHorizontal();
void GUILayout_BeginVertical(VuruzEngine_GUIContent* content, GUIStyleObject* style, ScriptingArray* options);
void GUILayout_BeginVertical(ScriptingArray* options);
void GUILayout_EndVertical();
void GUILayout_BeginArea(VuruzEngine_Rect screenRect, VuruzEngine_GUIContent* content, GUIStyleObject* style);
void GUILayout_BeginArea(VuruzEngine_Rect screenRect);
void GUILayout_EndArea();
VuruzEngine_Vector2 GUILayout_BeginScrollView(VuruzEngine_Vector2 scrollPosition, GUIStyleObject* style,
                                              ScriptingArray* options);
VuruzEngine_Vector2 GUILayout_BeginScrollView(VuruzEngine_Vector2 scrollPosition, bool alwaysShowHorizontal,
                                              bool alwaysShowVertical, GUIStyleObject* horizontalScrollbar,
                                              GUIStyleObject* verticalScrollbar, GUIStyleObject* background,
                                              ScriptingArray* options);
void GUILayout_EndScrollView(bool handleScrollWheel = true);
