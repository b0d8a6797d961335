#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// EmptyComponent: start and update messages that do nothing; scenes enable and disable it as a flag.
struct Game_EmptyComponent
{
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(Game_EmptyComponent);
VO2ROD_MANAGED_TYPE(Game_EmptyComponent*, "EmptyComponent", Game_EmptyComponent);

void EmptyComponent_Start(Game_EmptyComponent* self);
void EmptyComponent_Update(Game_EmptyComponent* self);
