#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Rect.h"

struct VuruzEngine_GUISkin;

// VuruzEngine.GUIUtility: the controller of one GUI pass (the engine calls BeginGUI, EndGUI and
// EndGUIFromException around every OnGUI call by name) and the controls' shared services.
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIUtility);

struct VuruzEngine_GUIUtility_StaticFields
{
    int32_t s_SkinMode;
    int32_t s_OriginalID;
    ScriptingObject* takeCapture;       // Action or null
    ScriptingObject* releaseCapture;    // Action or null
    ScriptingObject* processEvent;      // Func<int, IntPtr, bool> or null
    ScriptingObject* endContainerGUIFromException; // Func<Exception, bool> or null
    ScriptingObject* guiChanged;        // Action or null
};

// VuruzEngine.FocusType
enum ManagedFocusType : int32_t
{
    kFocusKeyboard = 1,
    kFocusPassive = 2,
};

void GUIUtility_BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout);
void GUIUtility_EndGUI(int32_t layoutType);
// True when the exception is the exit signal (or wraps it) and must not be reported.
bool GUIUtility_EndGUIFromException(ScriptingObject* exception);
bool GUIUtility_IsExitException(ScriptingObject* exception);
bool GUIUtility_EndContainerGUIFromException(ScriptingObject* exception);
bool GUIUtility_ProcessEvent(int32_t instanceID, intptr_t nativeEventPtr);
void GUIUtility_MarkGUIChanged();
void GUIUtility_TakeCapture();
void GUIUtility_RemoveCapture();
int32_t GUIUtility_get_originalID();

// Raises ArgumentException outside OnGUI.
void GUIUtility_CheckOnGUI();
int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus, VuruzEngine_Rect position);
int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus);
int32_t GUIUtility_GetControlID(int32_t focus);
int32_t GUIUtility_get_hotControl();
void GUIUtility_set_hotControl(int32_t value);
int32_t GUIUtility_get_keyboardControl();
void GUIUtility_set_keyboardControl(int32_t value);
int32_t GUIUtility_get_guiDepth();
float GUIUtility_get_pixelsPerPoint();
void GUIUtility_set_mouseUsed(bool value);
void GUIUtility_set_textFieldInput(bool value);
ScriptingString* GUIUtility_get_systemCopyBuffer();
// Null stores the empty text.
void GUIUtility_set_systemCopyBuffer(ScriptingString* value);
// The engine's skin for the current skin mode when it is exactly a GUISkin, else null.
VuruzEngine_GUISkin* GUIUtility_GetDefaultSkin();
// The state object of that exact class for the control, made with its parameterless constructor when
// missing or of another class.
ScriptingObject* GUIUtility_GetStateObject(ScriptingClass* type, int32_t controlID);
