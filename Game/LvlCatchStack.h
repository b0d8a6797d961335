#pragma once
#include <cstdint>
#include "Game/HoldToCharge.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// LvlCatchStack: falling objects spawned at random in two areas are caught and placed; once as many
// are placed as the cascade has animators, the finisher arms. Delivered pieces make the climber step
// up until it reaches its top, which stops the spawning.
struct Game_LvlCatchStack
{
    Game_LevelSceneController base;
    Game_HoldToCharge* finisher;
    Tweens_TweenAnimation* stepTween;
    Tweens_TweenAnimation* cascadeEndTween;
    VuruzEngine_GameObject* toggleA;
    VuruzEngine_GameObject* toggleB;
    VuruzEngine_GameObject* doomedObject;
    ScriptingArray* cascade; // Animator[]; its length is also the number of objects to place
    VuruzEngine_Transform* climber;
    VuruzEngine_Vector3 climbStep;
    ScriptingArray* spawnAreas;   // Vector2[4]: the corners of area 0, then of area 1
    ScriptingArray* landingRange; // Vector2[2]
    VuruzEngine_GameObject* spawnPrefab;
    VuruzEngine_GameObject* finishObject;
    float spawnInterval;
    bool spawning;
    bool hold;
    int32_t toggleCount;
    float spawnTimer;
    int32_t placedCount;
    int32_t cascadeNext; // the cascade's next animator
};
VO2ROD_DECLARE_CLASS(Game_LvlCatchStack);

#define LVL_CATCH_STACK_LITERALS(X)                                                                               \
    X(kCatchClimbSound, "climb sound", "stack_climb")                                                            \
    X(kCatchCascadeTrigger, "cascade trigger", "Tumble")
enum LvlCatchStackLiteral
{
    LVL_CATCH_STACK_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LvlCatchStackLiterals;

constexpr float kClimberTop = -3.0f;
constexpr float kCatchClearDelay = 2.0f;
constexpr float kCascadeLongestWait = 0.2f;

void LvlCatchStack_ctor(Game_LvlCatchStack* self);
void LvlCatchStack_Update(Game_LvlCatchStack* self);
void LvlCatchStack_Spawn(Game_LvlCatchStack* self);
float LvlCatchStack_LandingHeight(Game_LvlCatchStack* self, VuruzEngine_Transform* falling);
void LvlCatchStack_OnPlaced(Game_LvlCatchStack* self);
void LvlCatchStack_Climb(Game_LvlCatchStack* self);
void LvlCatchStack_Hold(Game_LvlCatchStack* self);
void LvlCatchStack_Settle(Game_LvlCatchStack* self);
void LvlCatchStack_ToggleAndCascade(Game_LvlCatchStack* self);
void LvlCatchStack_CascadeStep(Game_LvlCatchStack* self);
void LvlCatchStack_Finish(Game_LvlCatchStack* self);
void LvlCatchStack_DestroyDoomed(Game_LvlCatchStack* self);
