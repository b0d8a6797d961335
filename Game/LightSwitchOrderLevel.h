#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Game/SwapSlotPiece.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Light.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// LightSwitchOrderLevel: five pieces swapped in a row; the order is judged only when the light goes
// off. The pieces read and write the board's state by field name: picked is "swapping", dark is
// "locked", and they answer the two notifications the board raises when the light changes.
struct Game_LightSwitchOrderLevel
{
    Game_LevelSceneController base;
    VuruzEngine_Events_VuruzEvent* darkNotification;
    VuruzEngine_Events_VuruzEvent* lightNotification;
    ManagedList<Game_SwapSlotPiece*>* pieces;
    ScriptingArray* expected; // int[], one per piece
    VuruzEngine_Animator* animator;
    // Transform[5] each, by value. Value 0 of both rows is row B's first slot.
    ScriptingArray* rowASlots;
    ScriptingArray* rowBSlots;
    VuruzEngine_GameObject* secondWinObject;
    VuruzEngine_Light* light;
    VuruzEngine_GameObject* winObject;
    VuruzEngine_GameObject* darkOverlay;
    bool swapping;
    int32_t sortingCounter;
    bool locked;
};
VO2ROD_DECLARE_CLASS(Game_LightSwitchOrderLevel);

#define LIGHT_SWITCH_ORDER_LITERALS(X)                                                                                 \
    X(kLightOnSound, "switch sound, light coming on", "switch_on")                                                    \
    X(kLightOffSound, "switch sound, light going off", "switch_off")                                                  \
    X(kLightWinTrigger, "win trigger", "Win")                                                                         \
    X(kLightWinSound, "win sound", "order_win")
enum LightSwitchOrderLiteral
{
    LIGHT_SWITCH_ORDER_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_LightSwitchOrderLiterals;

constexpr int32_t kLightSortingStart = 20;
constexpr float kLightOnIntensity = 1.5f;

void LightSwitchOrderLevel_ctor(Game_LightSwitchOrderLevel* self);
void LightSwitchOrderLevel_ToggleLight(Game_LightSwitchOrderLevel* self);
// a takes b's value where it stands; b takes a's old value and moves to its slot.
void LightSwitchOrderLevel_SwapPieces(Game_LightSwitchOrderLevel* self, Game_SwapSlotPiece* a, Game_SwapSlotPiece* b);
// Null for a value outside 0..4.
VuruzEngine_Transform* LightSwitchOrderLevel_SlotInRowA(Game_LightSwitchOrderLevel* self, int32_t value);
VuruzEngine_Transform* LightSwitchOrderLevel_SlotInRowB(Game_LightSwitchOrderLevel* self, int32_t value);
void LightSwitchOrderLevel_Win(Game_LightSwitchOrderLevel* self);
void LightSwitchOrderLevel_ClearPicked(Game_LightSwitchOrderLevel* self);
