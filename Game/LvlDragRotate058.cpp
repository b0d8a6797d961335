/*
 * Publishes the Turning value of the base ClockHandDrag under the name IsTurningForward, adding no
 * state of its own: the answer is the base's at that moment.
 */
#include "Game/LvlDragRotate058.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

bool LvlDragRotate058_IsTurningForward(Game_LvlDragRotate058* self)
{
    return ClockHandDrag_get_Turning(&self->base);
}

VO2ROD_CLASS_BEGIN(Game_LvlDragRotate058, VUZ_GAME_IMAGE, "", "LvlDragRotate058", VO2ROD_DEF(Game_ClockHandDrag),
                   kTypeAttrPublic)
VO2ROD_METHOD("IsTurningForward", LvlDragRotate058_IsTurningForward, "System.Boolean", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
