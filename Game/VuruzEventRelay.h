#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// VuruzEventRelay: two scene events raised on request, so that scene wiring can fan a call out.
struct Game_VuruzEventRelay
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_Events_VuruzEvent* first;
    VuruzEngine_Events_VuruzEvent* second;
};
VO2ROD_DECLARE_CLASS(Game_VuruzEventRelay);

void VuruzEventRelay_RaiseFirst(Game_VuruzEventRelay* self);
void VuruzEventRelay_RaiseSecond(Game_VuruzEventRelay* self);
