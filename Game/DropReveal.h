#pragma once
#include "VuruzEngine/CoreModule/EngineObjects.h"

// DropReveal: a piece that, dropped on its place, shows what the place hides, counts a step and goes.
struct Game_DropReveal
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_DropReveal);

void DropReveal_Start(Game_DropReveal* self);
void DropReveal_OnDropped(Game_DropReveal* self, VuruzEngine_Transform* dropped);
