#pragma once
#include <cstdint>
#include "Game/ChildSlots.h"
#include "Game/LevelSceneController.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"

struct VuruzEngine_ParticleSystem;

// LvlColourMix: paints dropped in a bowl are stirred into one of ten colours, and the blob is painted
// onto the picture in a target order. A wrong colour keeps the target; the paints used come back.
struct Game_LvlColourMix
{
    Game_LevelSceneController base;
    ScriptingArray* targets; // int[], colour indices in order
    VuruzEngine_SpriteRenderer* blob;
    VuruzEngine_SpriteRenderer* picture;
    VuruzEngine_SpriteRenderer* swatch;
    Game_ChildSlots* bowlSlots;
    VuruzEngine_ParticleSystem* splashA;
    VuruzEngine_ParticleSystem* splashB;
    VuruzEngine_GameObject* stirring;
    VuruzEngine_GameObject* idle;
    VuruzEngine_GameObject* successObject;
    VuruzEngine_Behaviour* inputGate;
    ScriptingArray* paintPrefabs; // GameObject[4], paints A to D
    VuruzEngine_ParticleSystem* mixSplash;
    ScriptingArray* colours; // Color[10]
    Tweens_TweenAnimation* paintTween;
    bool hasA;
    bool hasB;
    bool hasC;
    bool hasD;
    int32_t targetPosition;
    int32_t currentTarget;
    int32_t mixedColour; // 10: none
    ManagedList<VuruzEngine_GameObject*>* usedPaints;
    VuruzEngine_GameObject* blockingObject; // the blob's object: the paint drops refuse while it shows
};
VO2ROD_DECLARE_CLASS(Game_LvlColourMix);
VO2ROD_MANAGED_TYPE(Game_LvlColourMix*, "LvlColourMix", Game_LvlColourMix);

constexpr int32_t kColourMixNone = 10;
constexpr float kColourMixClearSeconds = 1.0f;

void LvlColourMix_Start(Game_LvlColourMix* self);
void LvlColourMix_ShowTarget(Game_LvlColourMix* self);
void LvlColourMix_AddPaint(Game_LvlColourMix* self, ScriptingString* key);
void LvlColourMix_StartMix(Game_LvlColourMix* self);
// The stirring's routine: the colour chosen now, the blob shown half a second later.
ScriptingObject* LvlColourMix_Mix(Game_LvlColourMix* self);
void LvlColourMix_FinishMix(Game_LvlColourMix* self);
void LvlColourMix_OnBlobDropped(Game_LvlColourMix* self, VuruzEngine_Transform* place);
void LvlColourMix_Paint(Game_LvlColourMix* self);
void LvlColourMix_CheckResult(Game_LvlColourMix* self);
void LvlColourMix_Discard(Game_LvlColourMix* self);
