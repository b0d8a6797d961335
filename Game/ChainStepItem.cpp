#include "Game/ChainStepItem.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
void MoveTo(Game_ChainStepItem* self, VuruzEngine_Transform* where)
{
    Transform_set_position(TransformOf(self), Transform_get_position(Need(where)));
}
} // namespace

void ChainStepItem_Begin(Game_ChainStepItem* self)
{
    SetActive(GameObjectOf(self), true);
    MoveTo(self, self->place);
}

void ChainStepItem_Reset(Game_ChainStepItem* self)
{
    SetActive(GameObjectOf(self), false);
    MoveTo(self, self->home);
}

VO2ROD_CLASS_BEGIN(Game_ChainStepItem, VUZ_GAME_IMAGE, "", "ChainStepItem", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(home, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(place, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_METHOD("Begin", ChainStepItem_Begin, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Reset", ChainStepItem_Reset, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
