#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// HoldToCharge: a button the level's main script arms once its pieces are in place; holding it
// charges, and the charge adds up over every hold (never reset) until a release finds it full.
struct Game_HoldToCharge
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_SpriteRenderer* spriteRenderer;
    Game_LevelSceneController* main;
    VuruzEngine_Sprite* pressedSprite;
    VuruzEngine_Sprite* releasedSprite;
    VuruzEngine_GameObject* revealObject;
    VuruzEngine_Behaviour* revealBehaviour;
    VuruzEngine_Animator* animator;
    float heldTime;
    bool holding;
    bool armed;
};
VO2ROD_DECLARE_CLASS(Game_HoldToCharge);
VO2ROD_MANAGED_TYPE(Game_HoldToCharge*, "HoldToCharge", Game_HoldToCharge);

// The seconds of holding, summed over holds, that complete the charge.
constexpr float kFullChargeSeconds = 5.0f;
// The main script's operations this button reports to.
extern const char* const kChargeDestroyOperation;
extern const char* const kChargeCompleteOperation;

void HoldToCharge_Arm(Game_HoldToCharge* self);
void HoldToCharge_Reveal(Game_HoldToCharge* self);
void HoldToCharge_Press(Game_HoldToCharge* self);
void HoldToCharge_Update(Game_HoldToCharge* self);
void HoldToCharge_Release(Game_HoldToCharge* self);
