#pragma once
#include "Platform/Skeletons/SkeletonComponent.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SkeletonTint: tints its own skeletal character and shows or hides two objects from the scene.
struct Game_SkeletonTint
{
    VuruzEngine_MonoBehaviour base;
    float r; // the tint
    float g;
    float b;
    float a;
    VuruzEngine_GameObject* objectA;
    VuruzEngine_GameObject* objectB;
    Skeletons_SkeletonAnimation* skeleton;
};
VO2ROD_DECLARE_CLASS(Game_SkeletonTint);

void SkeletonTint_Start(Game_SkeletonTint* self);
void SkeletonTint_ApplyTint(Game_SkeletonTint* self);
void SkeletonTint_ShowA(Game_SkeletonTint* self);
void SkeletonTint_HideA(Game_SkeletonTint* self);
void SkeletonTint_ShowB(Game_SkeletonTint* self);
void SkeletonTint_HideB(Game_SkeletonTint* self);
