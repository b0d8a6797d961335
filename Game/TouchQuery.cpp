/*
 * Answers yes-or-no questions about the current touches straight from the engine's input. The
 * pointer argument is never read. The phase tests share one lookup of touch 0, and the plain
 * variants add the swipe check on top. Nothing is stored here, so each call reflects the input at
 * that moment.
 */
#include "Game/TouchQuery.h"
#include "Game/GameImage.h"
#include "Game/SwipeDetector.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Input.h"

namespace
{
// The first finger's phase, or -1 without touches.
int32_t FirstPhase()
{
    // Touch 0 exists only when the count is not zero. The -1 equals none of the phases, so every
    // phase test then fails.
    if (Input_get_touchCount() == 0)
        return -1;
    return Input_GetTouch(0).m_Phase;
}

bool Unblocked()
{
    return SwipeDetector_get_LastSwipe() == kSwipeNone;
}
} // namespace

bool TouchQuery_Held(Game_PointerInput*)
{
    const int32_t phase = FirstPhase();
    // The frame in which the finger lands is Began and does not count as held.
    return phase == kGameTouchMoved || phase == kGameTouchStationary;
}

bool TouchQuery_Began(Game_PointerInput*)
{
    return FirstPhase() == kGameTouchBegan && Unblocked();
}

bool TouchQuery_BeganIgnoringBlock(Game_PointerInput*)
{
    return FirstPhase() == kGameTouchBegan;
}

bool TouchQuery_Ended(Game_PointerInput*)
{
    return FirstPhase() == kGameTouchEnded && Unblocked();
}

bool TouchQuery_EndedIgnoringBlock(Game_PointerInput*)
{
    return FirstPhase() == kGameTouchEnded;
}

bool TouchQuery_AnyTouch(Game_PointerInput*)
{
    // This counts touches in any phase, including ended and canceled ones.
    return Input_get_touchCount() != 0;
}

// Abstract plus sealed is how the runtime marks a static class.
VO2ROD_CLASS_BEGIN(Game_TouchQuery, VUZ_GAME_IMAGE, "", "TouchQuery", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const uint32_t query = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("Held", TouchQuery_Held, "System.Boolean", "PointerInput", query);
    VO2ROD_METHOD("Began", TouchQuery_Began, "System.Boolean", "PointerInput", query);
    VO2ROD_METHOD("BeganIgnoringBlock", TouchQuery_BeganIgnoringBlock, "System.Boolean", "PointerInput", query);
    VO2ROD_METHOD("Ended", TouchQuery_Ended, "System.Boolean", "PointerInput", query);
    VO2ROD_METHOD("EndedIgnoringBlock", TouchQuery_EndedIgnoringBlock, "System.Boolean", "PointerInput", query);
    VO2ROD_METHOD("AnyTouch", TouchQuery_AnyTouch, "System.Boolean", "PointerInput", query);
VO2ROD_CLASS_END()
