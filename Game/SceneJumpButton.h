#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// A button that leaves for a fixed scene, reporting how long the player stayed.
struct Game_SceneJumpButton
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* targetScene;
};
VO2ROD_DECLARE_CLASS(Game_SceneJumpButton);

void SceneJumpButton_OnClick(Game_SceneJumpButton* self);
