/*
 * Shows an item at its target place and later hides it again at its original position, with away
 * telling whether that position has been saved.
 */
#include "Game/ChainStepItem.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

void ChainStepItem_StartStep(Game_ChainStepItem* self)
{
    // Only the first start after a reset saves home. If an item at x = 1 is started twice with its
    // place at x = 5, the second start finds away set and home stays 1 instead of becoming 5.
    SetActive(GameObjectOf(self), true);
    // Kept at the start rather than on waking: items wait hidden, and a hidden item never wakes.
    if (!self->away)
        self->home = Transform_get_position(TransformOf(self));
    self->away = true;
    Transform_set_position(TransformOf(self), Transform_get_position(Need(self->place)));
}

void ChainStepItem_ResetStep(Game_ChainStepItem* self)
{
    SetActive(GameObjectOf(self), false);
    // Without a preceding start, home holds no saved position, so the item is hidden but not
    // moved.
    if (self->away)
        Transform_set_position(TransformOf(self), self->home);
    self->away = false;
}

VO2ROD_CLASS_BEGIN(Game_ChainStepItem, VUZ_GAME_IMAGE, "", "ChainStepItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(place, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(home, "VuruzEngine.Vector3", kFieldAttrPrivate);
    VO2ROD_FIELD(away, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_METHOD("StartStep", ChainStepItem_StartStep, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ResetStep", ChainStepItem_ResetStep, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
