#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PullDownRelease: a hanging piece on a drag. Let go far enough down it falls and fades out, and the
// level hears of it once the fade ends; otherwise it springs back.
struct Game_PullDownRelease
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
};
VO2ROD_DECLARE_CLASS(Game_PullDownRelease);

// The main-script operation run when the fallen piece has faded out.
extern const char* const kPullDownFadedOperation;

void PullDownRelease_Release(Game_PullDownRelease* self);
void PullDownRelease_StopTweens(Game_PullDownRelease* self);
