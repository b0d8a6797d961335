#pragma once
#include "Game/LevelSceneController.h"

// LvlTileFace: flip tiles scrambled at start, to be turned all face-front, and a key to drop in its
// lock; the level clears once both hold at a check.
struct Game_LvlTileFace
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* key; // with a DragToTarget
    VuruzEngine_GameObject* keyInLock;
    ScriptingArray* tiles; // Transform[], each with a TouchTarget
    VuruzEngine_GameObject* successObject;
    bool keyPlaced;
    bool flipSoundPlayed;
};
VO2ROD_DECLARE_CLASS(Game_LvlTileFace);
VO2ROD_MANAGED_TYPE(Game_LvlTileFace*, "LvlTileFace", Game_LvlTileFace);

constexpr float kTileFaceClearSeconds = 1.0f;

void LvlTileFace_Start(Game_LvlTileFace* self);
void LvlTileFace_Scramble(Game_LvlTileFace* self);
void LvlTileFace_OnKeyDropped(Game_LvlTileFace* self, VuruzEngine_Transform* place);
void LvlTileFace_Check(Game_LvlTileFace* self);
void LvlTileFace_PlayFlipSound(Game_LvlTileFace* self);
