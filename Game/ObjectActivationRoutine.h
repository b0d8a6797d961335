#pragma once
#include "Game/GameRoutine.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Waits, then sets an object's active state; one per object, so each keeps its own moment.
struct Game_ObjectActivationRoutine
{
    GameRoutine base;
    VuruzEngine_GameObject* target;
    bool active;
};
VO2ROD_DECLARE_CLASS(Game_ObjectActivationRoutine);

Game_ObjectActivationRoutine* ObjectActivationRoutine_New(VuruzEngine_GameObject* target, bool active, float delay);
bool ObjectActivationRoutine_MoveNext(Game_ObjectActivationRoutine* self);
