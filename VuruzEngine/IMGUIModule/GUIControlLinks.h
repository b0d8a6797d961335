/*
 * Puts a table of function pointers between the text editor or slider code and the GUI wrappers.
 * Callers fetch the table with GetGUIControlLinks and call through an entry, which leads to the
 * matching GUIControl_ adapter or directly to a GUI, GUIUtility or DateTime function. Styles and
 * contents cross this boundary as ScriptingObject pointers, so calling code needs no knowledge of
 * their layout. The table is one shared, writable object, and replacing an entry redirects every
 * later call made through it.
 */
#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibDateTime.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"
#include "VuruzEngine/CoreModule/Vector2.h"
#include "VuruzEngine/IMGUIModule/GUI.h"
#include "VuruzEngine/IMGUIModule/GUIUtility.h"

// What the text editor and the slider use of the managed GUI's styles, contents and control state.
// Every entry starts on the GUI, GUIStyle, GUIContent and GUIUtility wrappers; tests put stand-ins
// in to measure text without a text engine and to drive the control state. An entry a test empties
// answers as the native style does without a text engine (positions (0, 0), indices 0, sizes 0) and
// draws nothing. Main thread only.

ScriptingObject* GUIControl_StyleNone();
// Goes from a character index to a point; GUIControl_CursorStringIndex goes the other way. Both
// need the same style, position and content for their answers to fit together.
VuruzEngine_Vector2 GUIControl_CursorPixelPosition(ScriptingObject* style, VuruzEngine_Rect position,
                                                   ScriptingObject* content, int32_t index);
int32_t GUIControl_CursorStringIndex(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                     VuruzEngine_Vector2 point);
float GUIControl_LineHeight(ScriptingObject* style);
VuruzEngine_Vector2 GUIControl_CalcSize(ScriptingObject* style, ScriptingObject* content);
// The width is an input because wrapped text grows taller as it gets narrower; GUIControl_CalcSize
// has no such limit to work from.
float GUIControl_CalcHeight(ScriptingObject* style, ScriptingObject* content, float width);
// The array parameter is really a pointer, so the compiler does not check the length: the caller
// must supply room for four integers.
void GUIControl_Padding(ScriptingObject* style, int32_t out[4]);
float GUIControl_FixedWidth(ScriptingObject* style);
float GUIControl_FixedHeight(ScriptingObject* style);
VuruzEngine_Vector2 GUIControl_ContentOffset(ScriptingObject* style);
void GUIControl_SetContentOffset(ScriptingObject* style, VuruzEngine_Vector2 offset);
// Separate from the content offset: each has its own setter, and setting one does not set the
// other. No getter for the clip offset is offered here.
void GUIControl_SetClipOffset(ScriptingObject* style, VuruzEngine_Vector2 offset);
void GUIControl_DrawControl(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                            int32_t controlID, bool on);
// first and last are character indices into the content's text, as is the index of
// GUIControl_DrawCursor.
void GUIControl_DrawWithTextSelection(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                      int32_t controlID, int32_t first, int32_t last, bool composition);
void GUIControl_DrawCursor(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                           int32_t controlID, int32_t index);
ScriptingObject* GUIControl_NewContent();
ScriptingObject* GUIControl_ContentNone();
ScriptingString* GUIControl_ContentText(ScriptingObject* content);
// Replaces the text only. Image and tooltip stay as they are, and the changed flag is not raised;
// that takes a separate GUIControl_SetChanged call.
void GUIControl_SetContentText(ScriptingObject* content, ScriptingString* text);
void GUIControl_SetChanged(bool changed);
bool GUIControl_UsePageScrollbars();
void GUIControl_Repaint();

// Each entry has a default initialiser, so a newly made GUIControlLinks is fully wired and
// assigning one to the shared table restores every entry. The entries are plain function pointers:
// a replacement must be a free or static function or a lambda without captures, and any state it
// needs has to live outside it. An emptied entry is a null pointer, so calling code has to test it
// before the call.
struct GUIControlLinks
{
    // GUIStyle
    ScriptingObject* (*styleNone)() = &GUIControl_StyleNone;
    VuruzEngine_Vector2 (*cursorPixelPosition)(ScriptingObject* style, VuruzEngine_Rect position,
                                               ScriptingObject* content,
                                               int32_t index) = &GUIControl_CursorPixelPosition;
    int32_t (*cursorStringIndex)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                 VuruzEngine_Vector2 point) = &GUIControl_CursorStringIndex;
    float (*lineHeight)(ScriptingObject* style) = &GUIControl_LineHeight;
    VuruzEngine_Vector2 (*calcSize)(ScriptingObject* style, ScriptingObject* content) = &GUIControl_CalcSize;
    float (*calcHeight)(ScriptingObject* style, ScriptingObject* content, float width) = &GUIControl_CalcHeight;
    // left, right, top, bottom
    void (*padding)(ScriptingObject* style, int32_t out[4]) = &GUIControl_Padding;
    // Kept apart from calcSize: these two report what the style itself prescribes and look at no
    // content.
    float (*fixedWidth)(ScriptingObject* style) = &GUIControl_FixedWidth;
    float (*fixedHeight)(ScriptingObject* style) = &GUIControl_FixedHeight;
    VuruzEngine_Vector2 (*contentOffset)(ScriptingObject* style) = &GUIControl_ContentOffset;
    // Used with contentOffset to save and restore, since the offset belongs to the style and
    // outlasts the draw.
    void (*setContentOffset)(ScriptingObject* style, VuruzEngine_Vector2 offset) = &GUIControl_SetContentOffset;
    void (*setClipOffset)(ScriptingObject* style, VuruzEngine_Vector2 offset) = &GUIControl_SetClipOffset;
    void (*drawControl)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content, int32_t controlID,
                        bool on) = &GUIControl_DrawControl;
    void (*drawWithTextSelection)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content,
                                  int32_t controlID, int32_t first, int32_t last,
                                  bool composition) = &GUIControl_DrawWithTextSelection;
    void (*drawCursor)(ScriptingObject* style, VuruzEngine_Rect position, ScriptingObject* content, int32_t controlID,
                       int32_t index) = &GUIControl_DrawCursor;
    // GUIContent
    ScriptingObject* (*newContent)() = &GUIControl_NewContent;
    ScriptingObject* (*contentNone)() = &GUIControl_ContentNone;
    // Entries for text work on the content's own string reference; with the default functions,
    // what setContentText stores is what this returns next.
    ScriptingString* (*contentText)(ScriptingObject* content) = &GUIControl_ContentText;
    void (*setContentText)(ScriptingObject* content, ScriptingString* text) = &GUIControl_SetContentText;
    // GUIUtility: the state-object store's object of the class for the id.
    ScriptingObject* (*stateObject)(ScriptingClass* klass, int32_t controlID) = &GUIUtility_GetStateObject;
    // The hot and keyboard controls of the display being dispatched.
    int32_t (*hotControl)() = &GUIUtility_get_hotControl;
    // The hot control can be both read and set through the table, whereas the keyboard control
    // below is read only.
    void (*setHotControl)(int32_t controlID) = &GUIUtility_set_hotControl;
    int32_t (*keyboardControl)() = &GUIUtility_get_keyboardControl;
    // GUI
    void (*setChanged)(bool changed) = &GUIControl_SetChanged;
    // These four entries go straight to the GUI accessors without an adapter, because their types
    // already match. Replace a getter and its setter together, or writes land in one place and
    // reads come from another.
    int32_t (*scrollTroughSide)() = &GUI_get_scrollTroughSide;
    void (*setScrollTroughSide)(int32_t side) = &GUI_set_scrollTroughSide;
    // Holds a time on the same scale as now. If a test replaces the clock, times stored from the
    // real one no longer compare sensibly with it.
    System_DateTime (*nextScrollStepTime)() = &GUI_get_nextScrollStepTime;
    void (*setNextScrollStepTime)(System_DateTime time) = &GUI_set_nextScrollStepTime;
    bool (*usePageScrollbars)() = &GUIControl_UsePageScrollbars;
    void (*repaint)() = &GUIControl_Repaint;
    // The class library's local time; tests put their own clock here.
    System_DateTime (*now)() = &DateTime_get_Now;
};

// Returns a reference, not a copy. Bind it with GUIControlLinks& when replacing entries, since a
// change to a copied table affects nobody else.
GUIControlLinks& GetGUIControlLinks();
