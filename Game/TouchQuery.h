#pragma once
#include "Game/PointerInput.h"

// TouchQuery: the first finger's phase tests, as extensions of the pointer. Each is false without
// touches. The plain Began and Ended also answer false while the last finished touch was a swipe,
// so a stroke never counts as a tap.
struct Game_TouchQuery
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(Game_TouchQuery);

// The engine's touch phases as scripts read them.
enum GameTouchPhase : int32_t
{
    kGameTouchBegan = 0,
    kGameTouchMoved = 1,
    kGameTouchStationary = 2,
    kGameTouchEnded = 3,
    kGameTouchCanceled = 4,
};

bool TouchQuery_Held(Game_PointerInput* pointer);
bool TouchQuery_Began(Game_PointerInput* pointer);
bool TouchQuery_BeganIgnoringBlock(Game_PointerInput* pointer);
bool TouchQuery_Ended(Game_PointerInput* pointer);
bool TouchQuery_EndedIgnoringBlock(Game_PointerInput* pointer);
bool TouchQuery_AnyTouch(Game_PointerInput* pointer);
