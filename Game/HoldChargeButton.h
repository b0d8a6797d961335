#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Sprite.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

// HoldChargeButton: a button that must be held, over one or more holds, for six seconds in all once
// the level arms it. The held time is never reset, so short holds add up; every release at or past
// the total asks the level to clear again.
struct Game_HoldChargeButton
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_SpriteRenderer* view;
    Game_LevelSceneController* level;
    VuruzEngine_Sprite* pressedSprite;
    VuruzEngine_Sprite* releasedSprite;
    VuruzEngine_GameObject* revealObject;
    VuruzEngine_GameObject* successObject;
    VuruzEngine_Behaviour* chargeBehaviour;
    VuruzEngine_Animator* animator;
    float heldTime;
    bool holding;
    bool armed;
};
VO2ROD_DECLARE_CLASS(Game_HoldChargeButton);

constexpr float kHoldChargeSeconds = 6.0f;

void HoldChargeButton_Arm(Game_HoldChargeButton* self);
void HoldChargeButton_Press(Game_HoldChargeButton* self);
void HoldChargeButton_Release(Game_HoldChargeButton* self);
void HoldChargeButton_Update(Game_HoldChargeButton* self);
void HoldChargeButton_ShowReveal(Game_HoldChargeButton* self);
