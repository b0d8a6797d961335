#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// BehaviourSwitchboard: a two-part press puzzle with a third control. Holding part A and then pressing
// part B solves it; letting go of either re-arms both. Each part sits on an object with a TouchTarget.
struct Game_BehaviourSwitchboard
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Behaviour* partA;
    VuruzEngine_Behaviour* partB;
    VuruzEngine_Behaviour* partC;
    VuruzEngine_Events_VuruzEvent* solved;
    bool heldA;
    bool heldB;
};
VO2ROD_DECLARE_CLASS(Game_BehaviourSwitchboard);

void BehaviourSwitchboard_Start(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_SetAllEnabled(Game_BehaviourSwitchboard* self, bool enabled);
void BehaviourSwitchboard_MoveBy(Game_BehaviourSwitchboard* self, float dx, float dy);
void BehaviourSwitchboard_DisableA(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_DisableB(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_HoldA(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_HoldB(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_Check(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_ReleaseA(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_EnableAB(Game_BehaviourSwitchboard* self);
void BehaviourSwitchboard_DisableAll(Game_BehaviourSwitchboard* self);
