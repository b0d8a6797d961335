/*
 * Gives the base switch's on and off calls two public names, SetPressed and ClearPressed, and
 * keeps no state of its own.
 */
#include "Game/LvlScript061.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlScript061_SetPressed(Game_LvlScript061* self)
{
    AnimatorBoolSwitch_On(&self->base);
}

void LvlScript061_ClearPressed(Game_LvlScript061* self)
{
    AnimatorBoolSwitch_Off(&self->base);
}

// Both methods take no arguments, so the choice of on or off lies wholly in the name called.
VO2ROD_CLASS_BEGIN(Game_LvlScript061, VUZ_GAME_IMAGE, "", "LvlScript061", VO2ROD_DEF(Game_AnimatorBoolSwitch),
                   kTypeAttrPublic)
VO2ROD_METHOD("SetPressed", LvlScript061_SetPressed, "System.Void", "", kMethodAttrPublic);
VO2ROD_METHOD("ClearPressed", LvlScript061_ClearPressed, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
