#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

class Tween;

// What a scene tween drives on its own game object.
enum TweenAnimationType : int32_t
{
    kTweenAnimationMove = 0,
    kTweenAnimationLocalMove = 1,
    kTweenAnimationRotate = 2,
    kTweenAnimationLocalRotate = 3,
    kTweenAnimationScale = 4,
    kTweenAnimationFade = 5,   // the SpriteRenderer's alpha, to endFloat
    kTweenAnimationColor = 6,  // the SpriteRenderer's colour, to endColor
};

// Tweens.TweenAnimation: a tween configured in a scene. Its tween is made on first need (Start, or a
// control call before it) and kept, not killed on completion, so that scenes and scripts can play it
// again; it starts playing at once when autoPlay is set. ease 0 takes the kit's default.
struct Tweens_TweenAnimation
{
    VuruzEngine_MonoBehaviour base;
    int32_t animationType;
    VuruzEngine_Vector3 endValue;
    float endFloat;
    VuruzEngine_Color endColor;
    float duration;
    float delay;
    int32_t ease;
    int32_t loops;
    int32_t loopType;
    ScriptingString* id;
    bool autoPlay;
    VuruzEngine_Events_VuruzEvent* onComplete;
    uint64_t tween; // the tween's serial (see TweenManager::Find); runtime only
};
VO2ROD_DECLARE_CLASS(Tweens_TweenAnimation);
VO2ROD_MANAGED_TYPE(Tweens_TweenAnimation*, "Tweens.TweenAnimation", Tweens_TweenAnimation);

void TweenAnimation_ctor(Tweens_TweenAnimation* self);
void TweenAnimation_Start(Tweens_TweenAnimation* self);
void TweenAnimation_OnDestroy(Tweens_TweenAnimation* self);
// Null when the object lacks what the animation type drives.
Tween* TweenAnimation_GetTween(Tweens_TweenAnimation* self);

void TweenAnimation_DOPlay(Tweens_TweenAnimation* self);
void TweenAnimation_DOPlayBackwards(Tweens_TweenAnimation* self);
void TweenAnimation_DOPlayForward(Tweens_TweenAnimation* self);
void TweenAnimation_DOPause(Tweens_TweenAnimation* self);
void TweenAnimation_DORestart(Tweens_TweenAnimation* self);
void TweenAnimation_DORewind(Tweens_TweenAnimation* self);
void TweenAnimation_DOKill(Tweens_TweenAnimation* self);
// The tweens of this game object that carry the ID.
void TweenAnimation_DOPlayById(Tweens_TweenAnimation* self, ScriptingString* id);
void TweenAnimation_DORestartById(Tweens_TweenAnimation* self, ScriptingString* id);
// Every tween that carries the ID.
void TweenAnimation_DOPlayAllById(Tweens_TweenAnimation* self, ScriptingString* id);
void TweenAnimation_DOPauseAllById(Tweens_TweenAnimation* self, ScriptingString* id);
