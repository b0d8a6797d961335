#pragma once
#include <cstdint>
#include "Modules/IMGUI/GUIStyleState.h"
#include "Runtime/Math/RectOffset.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CoreString.h"

// The native side of a GUI style: what the scripting calls read and write. Drawing and measuring
// belong to the GUI core, which takes the record as it is.
class GUIStyle
{
public:
    static constexpr int kStateCount = 8;
    static constexpr int kOffsetCount = 4;

    GUIStyle();

    core::string m_Name;
    // normal, hover, active, focused, then the same four for the "on" look.
    GUIStyleState m_States[kStateCount];
    // border, margin, padding, overflow.
    RectOffset m_Offsets[kOffsetCount];
    int32_t m_Font = 0; // instance id
    int32_t m_Alignment = 0;
    uint8_t m_WordWrap = 0;
    uint8_t m_RichText = 1;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    uint8_t m_StretchWidth = 1;
    uint8_t m_StretchHeight = 0;
};
