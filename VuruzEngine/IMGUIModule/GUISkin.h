#pragma once
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/IMGUIModule/GUISettings.h"
#include "VuruzEngine/IMGUIModule/GUIStyle.h"

// VuruzEngine.GUISkin: the font, the twenty built-in styles (in the slot order of the style-name
// table), custom styles and settings. Look-ups by name ignore letter case.
struct VuruzEngine_GUISkin
{
    VuruzEngine_ScriptableObject base;
    ScriptingObject* m_Font;
    GUIStyleObject* m_Styles[20];
    ScriptingArray* m_CustomStyles; // GUIStyle[]
    VuruzEngine_GUISettings* m_Settings;
    ManagedDictionary<ScriptingString*, ScriptingObject*>* m_Styles_ByName;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUISkin);

struct VuruzEngine_GUISkin_StaticFields
{
    GUIStyleObject* ms_Error;
    ScriptingObject* m_SkinChanged; // parameterless callback or null
    VuruzEngine_GUISkin* current;
};

// Slots of m_Styles the controls read directly.
enum GUISkinSlot
{
    kSkinBox = 0,
    kSkinButton,
    kSkinToggle,
    kSkinLabel,
    kSkinTextField,
    kSkinTextArea,
    kSkinWindow,
    kSkinHorizontalSlider,
    kSkinHorizontalSliderThumb,
    kSkinVerticalSlider,
    kSkinVerticalSliderThumb,
    kSkinHorizontalScrollbar,
    kSkinHorizontalScrollbarThumb,
    kSkinHorizontalScrollbarLeftButton,
    kSkinHorizontalScrollbarRightButton,
    kSkinVerticalScrollbar,
    kSkinVerticalScrollbarThumb,
    kSkinVerticalScrollbarUpButton,
    kSkinVerticalScrollbarDownButton,
    kSkinScrollView,
};

VuruzEngine_GUISkin* GUISkin_New();
GUIStyleObject* GUISkin_GetSlot(VuruzEngine_GUISkin* self, GUISkinSlot slot);
// Stores the style and rebuilds the look-up.
void GUISkin_SetSlot(VuruzEngine_GUISkin* self, GUISkinSlot slot, GUIStyleObject* style);
void GUISkin_set_font(VuruzEngine_GUISkin* self, ScriptingObject* font);
void GUISkin_set_customStyles(VuruzEngine_GUISkin* self, ScriptingArray* styles);
void GUISkin_Apply(VuruzEngine_GUISkin* self);
void GUISkin_MakeCurrent(VuruzEngine_GUISkin* self);
// Null when the name is missing (or the skin destroyed, which also logs an error).
GUIStyleObject* GUISkin_FindStyle(VuruzEngine_GUISkin* self, ScriptingString* name);
// Never null: a missing name warns and gives the shared error style.
GUIStyleObject* GUISkin_GetStyle(VuruzEngine_GUISkin* self, ScriptingString* name);
GUIStyleObject* GUISkin_get_error();
VuruzEngine_GUISkin* GUISkin_get_current();
void GUISkin_ClearRoots();
