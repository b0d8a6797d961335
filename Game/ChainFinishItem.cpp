/*
 * Fires an animation trigger and records that the item is done, or restores the item's starting
 * state.
 */
#include "Game/ChainFinishItem.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

const char* const kChainFinishTrigger = "Finish";

// Leaves extraObject and behaviour as they are; only the animator and the done flag change.
void ChainFinishItem_Finish(Game_ChainFinishItem* self)
{
    SetTrigger(Need(self->animator), kChainFinishTrigger);
    self->done = true;
}

// Sets fixed values without looking at the current state, so it can be called repeatedly or before
// any Finish. It sends nothing to the animator, so an animation begun by Finish is not rewound
// here.
void ChainFinishItem_ResetItem(Game_ChainFinishItem* self)
{
    SetActive(Need(self->extraObject), false);
    SetEnabled(Need(self->behaviour), true);
    self->done = false;
}

VO2ROD_CLASS_BEGIN(Game_ChainFinishItem, VUZ_GAME_IMAGE, "", "ChainFinishItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(extraObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(behaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(done, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD("Finish", ChainFinishItem_Finish, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ResetItem", ChainFinishItem_ResetItem, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
