/*
 * Gives Game_MemoryCard three public, parameterless methods that forward to its open, reset and
 * input-disabling functions and keep no state of their own.
 */
#include "Game/LvlObjectSwitch049.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlObjectSwitch049_Tap(Game_LvlObjectSwitch049* self)
{
    MemoryCard_Open(&self->base);
}

// Does not clear the opened flag itself; LvlPairMemory_TurnAllBack does that before it resets its
// cards.
void LvlObjectSwitch049_Conceal(Game_LvlObjectSwitch049* self)
{
    MemoryCard_Reset(&self->base);
}

void LvlObjectSwitch049_Lock(Game_LvlObjectSwitch049* self)
{
    MemoryCard_DisableInput(&self->base);
}

VO2ROD_CLASS_BEGIN(Game_LvlObjectSwitch049, VUZ_GAME_IMAGE, "", "LvlObjectSwitch049", VO2ROD_DEF(Game_MemoryCard),
                   kTypeAttrPublic)
VO2ROD_METHOD("Tap", LvlObjectSwitch049_Tap, "System.Void", "", kMethodAttrPublic);
VO2ROD_METHOD("Conceal", LvlObjectSwitch049_Conceal, "System.Void", "", kMethodAttrPublic);
VO2ROD_METHOD("Lock", LvlObjectSwitch049_Lock, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
