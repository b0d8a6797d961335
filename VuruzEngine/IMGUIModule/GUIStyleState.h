#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"

struct VuruzEngine_GUIStyle;

// VuruzEngine.GUIStyleState: one look of a style. Over a style's record it points into it and keeps
// the style alive; made alone it owns a record of its own.
struct VuruzEngine_GUIStyleState
{
    ScriptingObject header;
    intptr_t m_Ptr;
    VuruzEngine_GUIStyle* m_SourceStyle;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_GUIStyleState);

void GUIStyleState_ctor(VuruzEngine_GUIStyleState* self);
VuruzEngine_GUIStyleState* GUIStyleState_NewOver(VuruzEngine_GUIStyle* sourceStyle, intptr_t source);
void GUIStyleState_SetTextColor(VuruzEngine_GUIStyleState* self, VuruzEngine_Color color);
void GUIStyleState_Finalize(VuruzEngine_GUIStyleState* self);
