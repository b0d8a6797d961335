#pragma once
#include <cstdint>
#include "Platform/Skeletons/SkeletonComponent.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/Color.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SkeletonColorInit: tints the skeleton of its object: mode 0 the scene kind of skeleton component,
// mode 1 the interface kind, any other mode nothing. The colour is set once, at Start: level scripts
// recolour skeletons later, and a per-frame set would undo them.
struct SkeletonColorInit
{
    VuruzEngine_MonoBehaviour base;
    int32_t mode;
    VuruzEngine_Color color;
    Skeletons_SkeletonAnimation* skeletonAnimation;
    Skeletons_SkeletonGraphic* skeletonGraphic;
};
VO2ROD_DECLARE_CLASS(SkeletonColorInit);

void SkeletonColorInit_ctor(SkeletonColorInit* self);
void SkeletonColorInit_Awake(SkeletonColorInit* self);
void SkeletonColorInit_Start(SkeletonColorInit* self);
void SkeletonColorInit_ApplyColor(SkeletonColorInit* self);
