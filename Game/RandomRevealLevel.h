#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// RandomRevealLevel: the scene's seventh report reveals the hidden items one by one in a random
// order, at random gaps; the stages move the scene's tweens of one id forward and back. What runs
// after the reveal and after the sprite swap is level data: the rows name the operations.
struct Game_RandomRevealLevel
{
    Game_LevelSceneController base;
    ManagedList<VuruzEngine_GameObject*>* hiddenItems;
    float waitMin; // the gap between two reveals, both ends included
    float waitMax;
    VuruzEngine_GameObject* stageObject1;
    VuruzEngine_GameObject* stageObject2;
    VuruzEngine_GameObject* stageObject3;
    Tweens_TweenAnimation* tweenDriver;
    VuruzEngine_GameObject* marker;
    VuruzEngine_SpriteRenderer* spriteRenderer;
    VuruzEngine_Sprite* replacementSprite;
    VuruzEngine_Transform* movingTransform;
    VuruzEngine_Behaviour* behaviour;
    int32_t stage;
    int32_t reports;
};
VO2ROD_DECLARE_CLASS(Game_RandomRevealLevel);
VO2ROD_MANAGED_TYPE(Game_RandomRevealLevel*, "RandomRevealLevel", Game_RandomRevealLevel);

#define RANDOM_REVEAL_LITERALS(X)                                                                                 \
    X(kRevealStageTween, "stage tween", "reveal_stage")                                                          \
    X(kRevealSound, "reveal sound", "reveal_items")                                                              \
    X(kRevealAfterReveal, "operation after the reveal", "ShowMarker")                                            \
    X(kRevealAfterSwap, "operation after the sprite swap", "EnableBehaviour")
enum RandomRevealLiteral
{
    RANDOM_REVEAL_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_RandomRevealLiterals;

constexpr int32_t kRevealReports = 7;
constexpr float kRevealFirstWait = 1.0f;
constexpr float kRevealAfterRevealDelay = 5.0f;
constexpr float kRevealAfterSwapDelay = 1.0f;
constexpr float kRevealBackDelay = 1.0f;

void RandomRevealLevel_StageUp(Game_RandomRevealLevel* self);
void RandomRevealLevel_PlayForward(Game_RandomRevealLevel* self);
void RandomRevealLevel_PlayBackward(Game_RandomRevealLevel* self);
void RandomRevealLevel_ResetStage(Game_RandomRevealLevel* self);
void RandomRevealLevel_Report(Game_RandomRevealLevel* self);
void RandomRevealLevel_SwapSprite(Game_RandomRevealLevel* self);
void RandomRevealLevel_ShowMarker(Game_RandomRevealLevel* self);
void RandomRevealLevel_EnableBehaviour(Game_RandomRevealLevel* self);
