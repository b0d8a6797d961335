#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

// VuruzEngine.UI.AnimationTriggers: the animator trigger a selectable sets per state.
struct VuruzEngine_UI_AnimationTriggers
{
    ScriptingObject header;
    ScriptingString* m_NormalTrigger;
    ScriptingString* m_HighlightedTrigger;
    ScriptingString* m_PressedTrigger;
    ScriptingString* m_DisabledTrigger;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_AnimationTriggers);

// With the default trigger names.
VuruzEngine_UI_AnimationTriggers* AnimationTriggers_New();
void AnimationTriggers_ctor(VuruzEngine_UI_AnimationTriggers* self);
