#pragma once
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// TiltPour: a vessel that, once dragged below its line, tilts between two limits with the finger and
// plays its pour while it moves. After the pour, every way home shows the finish again.
struct Game_TiltPour
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_GameObject* finishObject;
    Tweens_TweenAnimation* pourAnimation;
    Tweens_TweenAnimation* finishAnimationA;
    Tweens_TweenAnimation* finishAnimationB;
    VuruzEngine_GameObject* pourEndObject;
    float returnTime;
    float activeBelowY;
    float minAngle;
    float maxAngle;
    float tiltSpeed;
    VuruzEngine_Vector3 home; // from the scene
    VuruzEngine_Vector3 lastEuler;
    bool poured;
    float lastAxis;
};
VO2ROD_DECLARE_CLASS(Game_TiltPour);

extern const char* const kTiltPourId;
extern const char* const kTiltFinishId;
extern const char* const kTiltSound;
extern const char* const kPourFinishSound;

void TiltPour_ctor(Game_TiltPour* self);
void TiltPour_Update(Game_TiltPour* self);
void TiltPour_Tilt(Game_TiltPour* self);
void TiltPour_FinishPour(Game_TiltPour* self);
void TiltPour_ReturnHome(Game_TiltPour* self);
void TiltPour_StopTweens(Game_TiltPour* self);
