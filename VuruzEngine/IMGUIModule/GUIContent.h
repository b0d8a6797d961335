#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.GUIContent: the text, image and tooltip of a control. The engine reads the three
// fields by name when it draws or measures content.
struct VuruzEngine_GUIContent
{
    ScriptingObject header;
    ScriptingString* m_Text;
    ScriptingObject* m_Image; // Texture
    ScriptingString* m_Tooltip;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIContent);

struct VuruzEngine_GUIContent_StaticFields
{
    VuruzEngine_GUIContent* s_Text;
    VuruzEngine_GUIContent* s_Image;
    VuruzEngine_GUIContent* s_TextImage;
    VuruzEngine_GUIContent* none;
};

void GUIContent_ctor(VuruzEngine_GUIContent* self);
void GUIContent_ctor(VuruzEngine_GUIContent* self, ScriptingString* text, ScriptingObject* image, ScriptingString* tooltip);
VuruzEngine_GUIContent* GUIContent_New(ScriptingString* text);
// A copy of other's three fields; a null other raises NullReferenceException.
VuruzEngine_GUIContent* GUIContent_NewCopy(VuruzEngine_GUIContent* other);
// The shared text temporary, refilled: text set, tooltip emptied. Controls avoid a content per call.
VuruzEngine_GUIContent* GUIContent_Temp(ScriptingString* text);
VuruzEngine_GUIContent* GUIContent_get_none();
// Run after every pass so that the temporaries hold no references between passes.
void GUIContent_ClearStaticCache();
