/*
 * Forwards two parameterless calls to the majority level and keeps no state beyond the reference
 * to it.
 */
#include "Game/LvlStub033.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlStub033_ResetItems(Game_LvlStub033* self)
{
    LvlMajorityRounds_ResetItems(Need(self->level));
}

void LvlStub033_FinalCheck(Game_LvlStub033* self)
{
    LvlMajorityRounds_FinalCheck(Need(self->level));
}

VO2ROD_CLASS_BEGIN(Game_LvlStub033, VUZ_GAME_IMAGE, "", "LvlStub033", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_FIELD(level, "LvlMajorityRounds", kFieldAttrPublic);
// The clips' events refer to these methods by name, so the registered names must stay in step with
// the clips.
VO2ROD_METHOD("ResetItems", LvlStub033_ResetItems, "System.Void", "", kMethodAttrPublic);
VO2ROD_METHOD("FinalCheck", LvlStub033_FinalCheck, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
