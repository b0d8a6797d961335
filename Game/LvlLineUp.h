#pragma once
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"

// LvlLineUp: three points dragged into line, judged when a touch ends. There is no solved flag:
// every later touch end with the points still in line repeats the success.
struct Game_LvlLineUp
{
    Game_LevelSceneController base;
    Tweens_TweenAnimation* finishTween;
    ScriptingArray* points; // Transform[3]
    float maxDistance;
    VuruzEngine_GameObject* successObject;
};
VO2ROD_DECLARE_CLASS(Game_LvlLineUp);
VO2ROD_MANAGED_TYPE(Game_LvlLineUp*, "LvlLineUp", Game_LvlLineUp);

void LvlLineUp_Update(Game_LvlLineUp* self);
