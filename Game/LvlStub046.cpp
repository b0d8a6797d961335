/*
 * Turns a parameterless call into a meter action by adding the number stored on the piece, so
 * several pieces can share this class and differ only in actionType.
 */
#include "Game/LvlStub046.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlStub046_Act(Game_LvlStub046* self)
{
    LvlMeterBalance_Act(Need(self->level), self->actionType);
}

VO2ROD_CLASS_BEGIN(Game_LvlStub046, VUZ_GAME_IMAGE, "", "LvlStub046", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_FIELD(level, "LvlMeterBalance", kFieldAttrPublic);
VO2ROD_FIELD(actionType, "System.Int32", kFieldAttrPublic);
VO2ROD_METHOD("Act", LvlStub046_Act, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
