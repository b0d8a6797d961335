#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct Game_PaintMaskCanvas;
struct Game_RevealCanvasParts;
struct Game_RevealProgressMeter;
struct Game_RevealSpriteSetup;
struct VuruzEngine_Animator;
struct VuruzEngine_Sprite;

// LvlRubReveal: four pictures, each under a cover rubbed away with a fresh paint-mask canvas. A stage
// ends once the revealed share is past the threshold (strictly); the fourth clears the level.
struct Game_LvlRubReveal
{
    Game_LevelSceneController base;
    VuruzEngine_GameObject* introObject;
    VuruzEngine_GameObject* stageRoot; // the canvas copies go under it
    VuruzEngine_Animator* animator;
    int32_t stage;
    ScriptingArray* stages;  // GameObject[], one picture per stage
    float revealThreshold;   // per cent
    float fadeDuration;      // seconds
    VuruzEngine_GameObject* canvasPrefab;
    Tweens_TweenAnimation* startTween;
    VuruzEngine_GameObject* successObject;
    VuruzEngine_Sprite* surfaceObject; // the picture each canvas copy reveals
    Game_RevealSpriteSetup* setup;
    Game_PaintMaskCanvas* mask;
    Game_RevealProgressMeter* meter;
    VuruzEngine_SpriteRenderer* cover;
    float percent;
    float lastPercent;
    bool stageDone;
    VuruzEngine_GameObject* canvasInstance;
    System_MulticastDelegate* progressHandler; // kept to be removed again
};
VO2ROD_DECLARE_CLASS(Game_LvlRubReveal);
VO2ROD_MANAGED_TYPE(Game_LvlRubReveal*, "LvlRubReveal", Game_LvlRubReveal);

constexpr float kRubRevealClearSeconds = 6.0f;
constexpr int32_t kRubRevealLastStage = 3;

void LvlRubReveal_Start(Game_LvlRubReveal* self);
void LvlRubReveal_Update(Game_LvlRubReveal* self);
void LvlRubReveal_SpawnCanvas(Game_LvlRubReveal* self);
void LvlRubReveal_DespawnCanvas(Game_LvlRubReveal* self);
void LvlRubReveal_OnProgress(Game_LvlRubReveal* self, float share);
void LvlRubReveal_StageRevealed(Game_LvlRubReveal* self);
void LvlRubReveal_OnCoverFaded(Game_LvlRubReveal* self);
void LvlRubReveal_NextStage(Game_LvlRubReveal* self);
void LvlRubReveal_Finish(Game_LvlRubReveal* self);
void LvlRubReveal_FinishQuietly(Game_LvlRubReveal* self);
void LvlRubReveal_Recover(Game_LvlRubReveal* self);
void LvlRubReveal_ResumeStage(Game_LvlRubReveal* self);
void LvlRubReveal_ShowStage(Game_LvlRubReveal* self);
void LvlRubReveal_PlayStartTween(Game_LvlRubReveal* self);
void LvlRubReveal_PlayRubSound(Game_LvlRubReveal* self);
void LvlRubReveal_ScheduleStart(Game_LvlRubReveal* self);
