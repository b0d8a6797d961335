#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"

// VuruzEngine.GUISettings: a skin's text-editing settings.
struct VuruzEngine_GUISettings
{
    ScriptingObject header;
    bool m_DoubleClickSelectsWord;
    bool m_TripleClickSelectsLine;
    VuruzEngine_Color m_CursorColor;
    float m_CursorFlashSpeed;
    VuruzEngine_Color m_SelectionColor;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUISettings);

VuruzEngine_GUISettings* GUISettings_New();
// A negative (or NaN) speed means the engine's.
float GUISettings_get_cursorFlashSpeed(VuruzEngine_GUISettings* self);
