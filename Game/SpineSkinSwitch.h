#pragma once
#include "Platform/Skeletons/SkeletonComponent.h"
#include "Platform/VO2ROD/CorlibTypes.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// SpineSkinSwitch/SkinPair: a key the level scripts name and the skin it stands for.
struct SpineSkinSwitch_SkinPair
{
    ScriptingObject header;
    ScriptingString* key;
    ScriptingString* skin;
};
VO2ROD_DECLARE_CLASS(SpineSkinSwitch_SkinPair);

// SpineSkinSwitch: sets its skeleton's skin by key; a skin the skeleton's data lacks raises there.
struct SpineSkinSwitch
{
    VuruzEngine_MonoBehaviour base;
    bool applyOnStart;
    Skeletons_SkeletonAnimation* skeletonAnimation;
    ScriptingArray* skins; // SpineSkinSwitch/SkinPair[], empty until the scene fills it
};
VO2ROD_DECLARE_CLASS(SpineSkinSwitch);

void SpineSkinSwitch_ctor(SpineSkinSwitch* self);
void SpineSkinSwitch_Start(SpineSkinSwitch* self);
// Every pair with the key in turn, so with repeated keys the last one wins.
void SpineSkinSwitch_SetSkinFor(SpineSkinSwitch* self, ScriptingString* key);
