#pragma once
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// PointerInput: the game's one reading of the first finger, a plain object made on first use and
// kept for the whole run. It holds nothing; every call reads the engine's touches afresh.
struct Game_PointerInput
{
    ScriptingObject header;
};
struct Game_PointerInput_StaticFields
{
    Game_PointerInput* s_Instance;
};
VO2ROD_DECLARE_CLASS(Game_PointerInput);

Game_PointerInput* PointerInput_get_Instance();
// The first touch's position with z 0, the origin without touches; the mouse is never read, so a
// drag in the editor follows the screen's corner.
VuruzEngine_Vector3 PointerInput_get_ScreenPosition(Game_PointerInput* self);
