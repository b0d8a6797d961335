/*
 * Gives the scene a replay piece for the echo level. Arm sets armed and turns behaviour on; Play
 * asks the level for one replay if armed, then turns behaviour off.
 */
#include "Game/LvlTweenMove038.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlTweenMove038_Play(Game_LvlTweenMove038* self)
{
    if (self->armed)
        LvlEchoSequence_PlayOnce(Need(self->level));
    // Runs whether or not the piece was armed. Play leaves armed set, so it is this switch, undone
    // by Arm, that holds back the next replay.
    SetEnabled(self->behaviour, false);
}

void LvlTweenMove038_Arm(Game_LvlTweenMove038* self)
{
    self->armed = true;
    SetEnabled(self->behaviour, true);
}

VO2ROD_CLASS_BEGIN(Game_LvlTweenMove038, VUZ_GAME_IMAGE, "", "LvlTweenMove038", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_FIELD(level, "LvlEchoSequence", kFieldAttrPublic);
VO2ROD_FIELD(behaviour, "VuruzEngine.Behaviour", kFieldAttrPublic);
VO2ROD_FIELD(armed, "System.Boolean", kFieldAttrPublic);
VO2ROD_METHOD("Play", LvlTweenMove038_Play, "System.Void", "", kMethodAttrPublic);
VO2ROD_METHOD("Arm", LvlTweenMove038_Arm, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
