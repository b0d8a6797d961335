#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"

// What the text editor and the slider use of the managed GUI's styles, contents and control state.
// The GUI, GUIStyle, GUIContent and GUIUtility wrappers fill the entries when their classes load, so
// the two controls need none of them to build; an empty style entry answers as the native style does
// without a text engine (positions (0, 0), indices 0, sizes 0) and draws nothing. Main thread only.
int32_t GUIControl_GetHotControl();
void GUIControl_SetHotControl(int32_t controlID);
int32_t GUIControl_GetKeyboardControl();

struct GUIControlLinks
{
    // GUIStyle
    ScriptingObject* (*styleNone)() = nullptr;
    VuruzEngine_Vector2 (*cursorPixelPosition)(ScriptingObject* style, VuruzEngine_Rect position,
                                               ScriptingObject* content, int32_t index) = nullptr;
    int32_t (*cursorStringIndex)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                 VuruzEngine_Vector2 point) = nullptr;
    float (*lineHeight)(ScriptingObject* style) = nullptr;
    VuruzEngine_Vector2 (*calcSize)(ScriptingObject* style, ScriptingObject* content) = nullptr;
    float (*calcHeight)(ScriptingObject* style, ScriptingObject* content, float width) = nullptr;
    // left, right, top, bottom
    void (*padding)(ScriptingObject* style, int32_t out[4]) = nullptr;
    float (*fixedWidth)(ScriptingObject* style) = nullptr;
    float (*fixedHeight)(ScriptingObject* style) = nullptr;
    VuruzEngine_Vector2 (*contentOffset)(ScriptingObject* style) = nullptr;
    void (*setContentOffset)(ScriptingObject* style, VuruzEngine_Vector2 offset) = nullptr;
    void (*setClipOffset)(ScriptingObject* style, VuruzEngine_Vector2 offset) = nullptr;
    void (*drawControl)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content, int32_t controlID,
                        bool on) = nullptr;
    void (*drawWithTextSelection)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                  int32_t controlID, int32_t first, int32_t last, bool composition) = nullptr;
    void (*drawCursor)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content, int32_t controlID,
                       int32_t index) = nullptr;
    // GUIContent
    ScriptingObject* (*newContent)() = nullptr;
    ScriptingObject* (*contentNone)() = nullptr;
    ScriptingString* (*contentText)(ScriptingObject* content) = nullptr;
    void (*setContentText)(ScriptingObject* content, ScriptingString* text) = nullptr;
    // GUIUtility: the state-object store's object of the class for the id.
    ScriptingObject* (*stateObject)(ScriptingClass* klass, int32_t controlID) = nullptr;
    // The hot and keyboard controls of the display being dispatched.
    int32_t (*hotControl)() = &GUIControl_GetHotControl;
    void (*setHotControl)(int32_t controlID) = &GUIControl_SetHotControl;
    int32_t (*keyboardControl)() = &GUIControl_GetKeyboardControl;
    // GUI
    void (*setChanged)(bool changed) = nullptr;
    int32_t (*scrollTroughSide)() = nullptr;
    void (*setScrollTroughSide)(int32_t side) = nullptr;
    System_DateTime (*nextScrollStepTime)() = nullptr;
    void (*setNextScrollStepTime)(System_DateTime time) = nullptr;
    bool (*usePageScrollbars)() = nullptr;
    void (*repaint)() = nullptr;
    // The class library's local time; tests put their own clock here.
    System_DateTime (*now)() = &DateTime_get_Now;
};

GUIControlLinks& GetGUIControlLinks();
