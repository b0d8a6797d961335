/*
 * Turns the path of the first finger, or of the mouse, into direction codes kept in two shared
 * statics. Update and UpdateMouse follow the same plan: a press stores the start point, and a
 * release compares it with the end point to set the last swipe. In between, lastPoint trails the
 * pointer and yields the current move. Zero in lastPoint means no stroke, so a release clears it
 * to switch the tracking step off. All instances write the same two statics.
 */
#include "Game/SwipeDetector.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/TouchQuery.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Input.h"

namespace
{
Game_SwipeDetector_StaticFields* Statics()
{
    return VO2ROD_STATICS(Game_SwipeDetector);
}

const VuruzEngine_Vector3 kZero = {0.0f, 0.0f, 0.0f};

// The dominant axis's code and its travel.
int32_t DominantDirection(float ax, float ay, float bx, float by, float& travel)
{
    const float dx = std::fabs(ax - bx);
    const float dy = std::fabs(ay - by);
    // Strictly greater, so equal travel falls through to the vertical codes. From (100,100) to
    // (140,120) dx is 40 and dy is 20; ax is not above bx, so the answer is right with a travel of
    // 40.
    if (dx > dy)
    {
        travel = dx;
        return ax > bx ? kSwipeLeft : kSwipeRight;
    }
    travel = dy;
    return ay > by ? kSwipeDown : kSwipeUp;
}

VuruzEngine_Vector3 Flat(VuruzEngine_Vector2 point)
{
    return VuruzEngine_Vector3{point.x, point.y, 0.0f};
}

void Begin(Game_SwipeDetector* self, VuruzEngine_Vector3 point)
{
    self->startX = point.x;
    self->startY = point.y;
    self->lastPoint = point;
}

int32_t StrokeFromStart(Game_SwipeDetector* self, VuruzEngine_Vector3 point)
{
    return SwipeDetector_DirectionWithThreshold(self->startX, self->startY, point.x, point.y, self->threshold);
}
} // namespace

int32_t SwipeDetector_get_LastSwipe()
{
    return Statics()->s_LastSwipe;
}

int32_t SwipeDetector_get_CurrentMove()
{
    return Statics()->s_CurrentMove;
}

int32_t SwipeDetector_DirectionWithThreshold(float ax, float ay, float bx, float by, float threshold)
{
    float travel = 0.0f;
    const int32_t code = DominantDirection(ax, ay, bx, by, travel);
    // With a threshold of 30, a travel of 40 gives the code, 25 gives none, and exactly 30 still
    // counts.
    return threshold <= travel ? code : kSwipeNone;
}

int32_t SwipeDetector_RawDirection(float ax, float ay, float bx, float by)
{
    // Equal points must be caught first: DominantDirection has no code for standing still and
    // would answer up.
    if (ax - bx == 0.0f && ay - by == 0.0f)
        return kSwipeNone;
    float travel = 0.0f;
    return DominantDirection(ax, ay, bx, by, travel);
}

void SwipeDetector_Update(Game_SwipeDetector* self)
{
    const int32_t count = Input_get_touchCount();
    if (count == 0)
        return;
    const VuruzEngine_Touch touch = Input_GetTouch(0);
    const VuruzEngine_Vector3 point = Flat(touch.m_Position);
    // With more fingers only the movement is followed: a second finger neither starts nor ends a stroke.
    if (count == 1)
    {
        if (touch.m_Phase == kGameTouchBegan)
            Begin(self, point);
        else if (touch.m_Phase == kGameTouchEnded || touch.m_Phase == kGameTouchCanceled)
        {
            // Cleared before the check below, so the frame that ends a touch computes no further
            // move. The swipe is unaffected, being measured from startX and startY. A touch
            // shorter than the threshold stores none and so wipes an earlier swipe.
            self->lastPoint = kZero;
            Statics()->s_LastSwipe = StrokeFromStart(self, point);
        }
    }
    if (!Vector3_op_Equality(self->lastPoint, kZero))
    {
        // lastPoint stays put until the threshold is reached, so slow movement adds up: at 12
        // pixels right per frame and a threshold of 30 the moves are none, none, then right at 36,
        // and measuring restarts from that point.
        const int32_t move =
            SwipeDetector_DirectionWithThreshold(self->lastPoint.x, self->lastPoint.y, point.x, point.y, self->threshold);
        Statics()->s_CurrentMove = move;
        if (move != kSwipeNone)
            self->lastPoint = point;
    }
}

void SwipeDetector_UpdateMouse(Game_SwipeDetector* self)
{
    const VuruzEngine_Vector3 mouse = Input_get_mousePosition();
    if (Input_GetMouseButtonDown(0))
        Begin(self, mouse);
    if (Input_GetMouseButtonUp(0))
    {
        Statics()->s_LastSwipe = StrokeFromStart(self, mouse);
        self->lastPoint = kZero;
        // With lastPoint at zero the step below is skipped, so the current move has to be reset
        // here.
        Statics()->s_CurrentMove = kSwipeNone;
    }
    if (!Vector3_op_Equality(self->lastPoint, kZero))
    {
        // No threshold applies, so one pixel of movement already gives a direction. A still mouse
        // gives none.
        const int32_t move = SwipeDetector_RawDirection(self->lastPoint.x, self->lastPoint.y, mouse.x, mouse.y);
        Statics()->s_CurrentMove = move;
        if (move != kSwipeNone)
            self->lastPoint = mouse;
    }
}

namespace
{
void SwipeDetector_ctor(Game_SwipeDetector* self)
{
    self->threshold = 30.0f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_SwipeDetector, VUZ_GAME_IMAGE, "", "SwipeDetector", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    typedef Game_SwipeDetector_StaticFields Statics;
    VO2ROD_FIELD(threshold, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(startX, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(startY, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(lastPoint, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(Statics, s_LastSwipe, "System.Int32", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_CurrentMove, "System.Int32", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t helper = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_LastSwipe", SwipeDetector_get_LastSwipe, "System.Int32", "", helper | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_CurrentMove", SwipeDetector_get_CurrentMove, "System.Int32", "", helper | kMethodAttrSpecialName);
    VO2ROD_METHOD("DirectionWithThreshold", SwipeDetector_DirectionWithThreshold, "System.Int32",
                  "System.Single,System.Single,System.Single,System.Single,System.Single", helper);
    VO2ROD_METHOD("RawDirection", SwipeDetector_RawDirection, "System.Int32",
                  "System.Single,System.Single,System.Single,System.Single", helper);
    VO2ROD_METHOD("Update", SwipeDetector_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("UpdateMouse", SwipeDetector_UpdateMouse, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD(".ctor", SwipeDetector_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
