/*
 * Fires the item's finish animation, or puts its mark, component and flag back to their starting
 * values.
 */
#include "Game/ChainItem.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

const char* const kChainItemFinishTrigger = "ChainDone";

// The flag is not touched here, so it does not tell whether the finish was triggered.
void ChainItem_Finish(Game_ChainItem* self)
{
    SetTrigger(self->animator, kChainItemFinishTrigger);
}

// Writes the same three values whatever came before, so repeated calls end in the same state. The
// animator gets no signal from it.
void ChainItem_Reset(Game_ChainItem* self)
{
    SetActive(self->mark, false);
    SetEnabled(self->component, true);
    self->flag = false;
}

VO2ROD_CLASS_BEGIN(Game_ChainItem, VUZ_GAME_IMAGE, "", "ChainItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(mark, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(component, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(flag, "System.Boolean", pub);
    VO2ROD_METHOD("Finish", ChainItem_Finish, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Reset", ChainItem_Reset, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
