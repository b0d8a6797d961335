#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"

struct VuruzEngine_Animator;

// LvlMajorityRounds: seven items run, five one way and two the other; the player tells the way most
// of them took, four rounds in a row. A wrong answer draws new answers and starts again.
struct Game_LvlMajorityRounds
{
    Game_LevelSceneController base;
    int32_t rounds;
    ScriptingArray* answers; // int[], each 0 or 1
    VuruzEngine_GameObject* choicePanel;
    VuruzEngine_Animator* choiceAnimator;
    VuruzEngine_Animator* progressAnimator;
    ScriptingArray* items;      // TweenStarter[], the items' movers
    ScriptingArray* itemTweens; // Tweens.TweenAnimation[7]
    Tweens_TweenAnimation* finalTween;
    int32_t progress;
    ManagedList<int32_t>* groupOfFive;
    ManagedList<int32_t>* groupOfTwo;
    int32_t choice;
    Tweens_TweenAnimation* idTweens;
};
VO2ROD_DECLARE_CLASS(Game_LvlMajorityRounds);
VO2ROD_MANAGED_TYPE(Game_LvlMajorityRounds*, "LvlMajorityRounds", Game_LvlMajorityRounds);

constexpr int32_t kMajorityItemCount = 7;
constexpr int32_t kMajorityLargerGroup = 5;

void LvlMajorityRounds_ChooseOne(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_ChooseZero(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_ResetItems(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_FinalCheck(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_Evaluate(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_NewAnswers(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_ShowRound(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_SplitItems(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_PlayFinal(Game_LvlMajorityRounds* self);
void LvlMajorityRounds_HidePanel(Game_LvlMajorityRounds* self);
