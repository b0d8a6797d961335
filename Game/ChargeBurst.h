#pragma once
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/SpriteRenderer.h"
#include "VuruzEngine/CoreModule/Vector3.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"

// ChargeBurst: a piece charged by a call every frame of a hold; past three seconds it bursts, leaving
// a fresh copy of itself in its place. The partner is any script with a boolean "hold" field.
struct Game_ChargeBurst
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_GameObject* shownObject;
    VuruzEngine_GameObject* hiddenObject;
    VuruzEngine_SpriteRenderer* view;
    VuruzEngine_MonoBehaviour* partner;
    Tweens_TweenAnimation* chargeAnim;
    Tweens_TweenAnimation* burstAnim;
    VuruzEngine_ParticleSystem* particles;
    VuruzEngine_Color burstColor;
    VuruzEngine_Vector3 targetPos;
    VuruzEngine_Vector3 startPos;
    float unusedSpeed; // serialized by the scenes, read by nothing
    float returnDelay;
    float chargeTime;
    bool chargeSoundOn;
};
VO2ROD_DECLARE_CLASS(Game_ChargeBurst);

constexpr float kChargeBurstSeconds = 3.0f;

void ChargeBurst_ctor(Game_ChargeBurst* self);
void ChargeBurst_Charge(Game_ChargeBurst* self);
void ChargeBurst_ReleaseBurst(Game_ChargeBurst* self);
void ChargeBurst_StopCharge(Game_ChargeBurst* self);
void ChargeBurst_Burst(Game_ChargeBurst* self);
void ChargeBurst_ResetPiece(Game_ChargeBurst* self);
void ChargeBurst_ArmPartner(Game_ChargeBurst* self);
// The return move's end: the charge starts over from nothing.
void ChargeBurst_Returned(Game_ChargeBurst* self);
