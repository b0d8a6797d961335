#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// DropToggleTween: a piece whose press plays the scene's tweens of one id forward and whose release,
// unless placed on the goal, plays them back and returns the piece home.
struct Game_DropToggleTween
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
    VuruzEngine_GameObject* marker;
    VuruzEngine_Component* piece;
    VuruzEngine_Vector3 home;
    bool placed;
};
VO2ROD_DECLARE_CLASS(Game_DropToggleTween);
VO2ROD_MANAGED_TYPE(Game_DropToggleTween*, "DropToggleTween", Game_DropToggleTween);

extern const char* const kToggleTweenId;
extern const char* const kToggleGoalName;
extern const char* const kPieceDoneOperation;
constexpr float kToggleReturnSeconds = 0.75f;

void DropToggleTween_Start(Game_DropToggleTween* self);
void DropToggleTween_PressStart(Game_DropToggleTween* self);
void DropToggleTween_ReleaseReturn(Game_DropToggleTween* self);
void DropToggleTween_OnDropped(Game_DropToggleTween* self, VuruzEngine_Transform* dropped);
// Placed pieces report once and stop dragging.
void DropToggleTween_FinishWhenPlaced(Game_DropToggleTween* self);
