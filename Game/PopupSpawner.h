#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// PopupSpawner: part of the ending pop-up. Closing it is the end of the ending: the menu music comes
// back and the pop-up goes with what it spawned.
struct Game_PopupSpawner
{
    VuruzEngine_MonoBehaviour base;
    VuruzEngine_GameObject* popupPrefab;
    VuruzEngine_GameObject* spawned;
};
VO2ROD_DECLARE_CLASS(Game_PopupSpawner);
VO2ROD_MANAGED_TYPE(Game_PopupSpawner*, "PopupSpawner", Game_PopupSpawner);

void PopupSpawner_Spawn(Game_PopupSpawner* self);
void PopupSpawner_Close(Game_PopupSpawner* self);
