#pragma once
#include <cstdint>
#include "Game/LevelSceneController.h"
#include "Platform/VO2ROD/CorlibGeneric.h"

// ButtonCodeForwarder: a button that passes its code (0, 1 or 2) on to the main script's handler.
struct Game_ButtonCodeForwarder
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* main;
    int32_t code;
};
VO2ROD_DECLARE_CLASS(Game_ButtonCodeForwarder);
VO2ROD_MANAGED_TYPE(Game_ButtonCodeForwarder*, "ButtonCodeForwarder", Game_ButtonCodeForwarder);

extern const char* const kButtonCodeOperation;

void ButtonCodeForwarder_Press(Game_ButtonCodeForwarder* self);
