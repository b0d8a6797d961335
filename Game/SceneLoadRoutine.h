#pragma once
#include "Game/GameRoutine.h"

// Waits, then loads the scene by name in single mode.
struct Game_SceneLoadRoutine
{
    GameRoutine base;
    ScriptingString* sceneName;
};
VO2ROD_DECLARE_CLASS(Game_SceneLoadRoutine);

Game_SceneLoadRoutine* SceneLoadRoutine_New(ScriptingString* sceneName, float delay);
bool SceneLoadRoutine_MoveNext(Game_SceneLoadRoutine* self);
