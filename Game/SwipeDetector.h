#pragma once
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// Direction codes of a stroke.
enum SwipeDirection : int32_t
{
    kSwipeNone = 0,
    kSwipeUp = 1,
    kSwipeDown = 2,
    kSwipeLeft = 3,
    kSwipeRight = 4,
};

// SwipeDetector: classifies the first finger's strokes in screen pixels. The direction of the last
// finished touch is shared by the whole program and outlives the scene: while it is a swipe, the
// plain tap queries answer false everywhere.
struct Game_SwipeDetector
{
    VuruzEngine_MonoBehaviour base;
    float threshold;
    float startX;
    float startY;
    VuruzEngine_Vector3 lastPoint; // zero while no stroke is in progress
};
struct Game_SwipeDetector_StaticFields
{
    int32_t s_LastSwipe;
    int32_t s_CurrentMove;
};
VO2ROD_DECLARE_CLASS(Game_SwipeDetector);

int32_t SwipeDetector_get_LastSwipe();
int32_t SwipeDetector_get_CurrentMove();
// The code stands when the travel along the dominant axis reaches the threshold; ties are vertical.
int32_t SwipeDetector_DirectionWithThreshold(float ax, float ay, float bx, float by, float threshold);
// Without a threshold: none only when the points are the same.
int32_t SwipeDetector_RawDirection(float ax, float ay, float bx, float by);
void SwipeDetector_Update(Game_SwipeDetector* self);
// The same detector over mouse button 0.
void SwipeDetector_UpdateMouse(Game_SwipeDetector* self);
