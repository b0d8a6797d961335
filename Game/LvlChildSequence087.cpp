/*
 * Registers a sequence item whose lit state is simply the base item's marked state, so scripts
 * calling SetLit and code using SequenceItem_SetMarked change the same thing.
 */
#include "Game/LvlChildSequence087.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlChildSequence087_SetLit(Game_LvlChildSequence087* self, bool lit)
{
    SequenceItem_SetMarked(&self->base, lit);
}

VO2ROD_CLASS_BEGIN(Game_LvlChildSequence087, VUZ_GAME_IMAGE, "", "LvlChildSequence087", VO2ROD_DEF(Game_SequenceItem),
                   kTypeAttrPublic)
VO2ROD_METHOD("SetLit", LvlChildSequence087_SetLit, "System.Void", "System.Boolean", kMethodAttrPublic);
VO2ROD_CLASS_END()
