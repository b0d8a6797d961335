#pragma once
#include "Platform/VO2ROD/CorlibTypes.h"

// FirstSceneReturn: back to the first scene (build index 1) after the usual half second.
struct Game_FirstSceneReturn
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Game_FirstSceneReturn);

void FirstSceneReturn_Go();
