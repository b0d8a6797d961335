#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// ButtonCodeLevel: a code of seven presses. A right press marks its button and shows its object; a
// wrong one clears the marks, hides the shown objects a moment later and starts over. The buttons
// are AnimatorBoolSwitch components (the pressed bool on and off).
struct Game_ButtonCodeLevel
{
    Game_LevelSceneController base;
    Tweens_TweenAnimation* tweenDriver;
    ScriptingArray* buttonBehaviours; // Behaviour[]
    ScriptingArray* buttons;          // AnimatorBoolSwitch[], one per position
    ScriptingArray* shownObjects;     // GameObject[], one per position
    VuruzEngine_GameObject* closedObject;
    VuruzEngine_GameObject* openObject;
    ScriptingArray* expectedCodes; // int[], seven
    int32_t position;
};
VO2ROD_DECLARE_CLASS(Game_ButtonCodeLevel);

constexpr int32_t kButtonCodeLength = 7;
constexpr float kButtonCodeHideDelay = 0.35f;
constexpr float kButtonCodeOpenDelay = 2.0f;
constexpr float kButtonCodeCloseDelay = 1.5f;
constexpr float kButtonCodeClearDelay = 8.5f;

void ButtonCodeLevel_EnterCode(Game_ButtonCodeLevel* self, int32_t code);
void ButtonCodeLevel_EnableButtons(Game_ButtonCodeLevel* self);
void ButtonCodeLevel_Finish(Game_ButtonCodeLevel* self);
void ButtonCodeLevel_PlayForward(Game_ButtonCodeLevel* self);
void ButtonCodeLevel_PlayBackwards(Game_ButtonCodeLevel* self);
