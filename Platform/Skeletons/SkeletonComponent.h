#pragma once
#include "Platform/Skeletons/Skeleton.h"
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Skeletons.SkeletonComponent: what both kinds of skeleton component hold: the skin names of their
// data, the skin to start with, and the skeleton, made on first need.
struct Skeletons_SkeletonComponent
{
    VuruzEngine_MonoBehaviour base;
    ScriptingArray* skinNames; // System.String[]
    ScriptingString* initialSkinName;
    Skeletons_Skeleton* skeleton;
};
VO2ROD_DECLARE_CLASS(Skeletons_SkeletonComponent);

// Skeletons.SkeletonAnimation: the scene kind.
struct Skeletons_SkeletonAnimation
{
    Skeletons_SkeletonComponent base;
};
VO2ROD_DECLARE_CLASS(Skeletons_SkeletonAnimation);
VO2ROD_MANAGED_TYPE(Skeletons_SkeletonAnimation*, "Skeletons.SkeletonAnimation", Skeletons_SkeletonAnimation);

// Skeletons.SkeletonGraphic: the interface kind.
struct Skeletons_SkeletonGraphic
{
    Skeletons_SkeletonComponent base;
};
VO2ROD_DECLARE_CLASS(Skeletons_SkeletonGraphic);
VO2ROD_MANAGED_TYPE(Skeletons_SkeletonGraphic*, "Skeletons.SkeletonGraphic", Skeletons_SkeletonGraphic);

// The initial skin, when one is named, is set as the skeleton is made, and raises as SetSkin does.
Skeletons_Skeleton* SkeletonComponent_get_Skeleton(Skeletons_SkeletonComponent* self);
