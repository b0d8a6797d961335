#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// LvlTwoChoiceSequence: a stored sequence of two-way choices walked marker by marker behind a guarded
// view switch; a wrong choice sends the walk back to the first marker.
struct Game_LvlTwoChoiceSequence
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* viewA;
    VuruzEngine_GameObject* viewB;
    VuruzEngine_GameObject* viewC;
    Tweens_TweenAnimation* viewTransition;
    VuruzEngine_GameObject* swapShown;
    VuruzEngine_GameObject* swapHidden;
    VuruzEngine_Transform* pointer;
    Tweens_TweenAnimation* pointerTween;
    VuruzEngine_Vector3 positionA;
    VuruzEngine_Vector3 positionB;
    VuruzEngine_Behaviour* buttonA;
    VuruzEngine_Behaviour* buttonB;
    ScriptingArray* expected; // int[], each 0 or 1
    ScriptingArray* markers;  // GameObject[], one more than expected
    int32_t progress;
    int32_t choice;
    int32_t view;
    int32_t tapCount;
    bool viewGuard;
};
VO2ROD_DECLARE_CLASS(Game_LvlTwoChoiceSequence);
VO2ROD_MANAGED_TYPE(Game_LvlTwoChoiceSequence*, "LvlTwoChoiceSequence", Game_LvlTwoChoiceSequence);

constexpr float kTwoChoiceClearSeconds = 2.0f;

void LvlTwoChoiceSequence_ViewUp(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_ViewDown(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_ApplyView(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_ChooseA(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_ChooseB(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_Evaluate(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_ResetProgress(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_EnableButtons(Game_LvlTwoChoiceSequence* self);
void LvlTwoChoiceSequence_CountTap(Game_LvlTwoChoiceSequence* self);
