/*
 * Starts the echo level's demo on the first Play and ignores later calls, with pending as the
 * one-time latch.
 */
#include "Game/LvlTweenMove040.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlTweenMove040_ctor(Game_LvlTweenMove040* self)
{
    // A managed bool starts out false, and with that value Play would return at once.
    self->pending = true;
}

void LvlTweenMove040_Play(Game_LvlTweenMove040* self)
{
    if (!self->pending)
        return;
    // Cleared before the call, so a Play made while the demo is starting does nothing, and a null
    // level that raises still uses up the latch.
    self->pending = false;
    LvlEchoSequence_PlayDemo(Need(self->level));
}

VO2ROD_CLASS_BEGIN(Game_LvlTweenMove040, VUZ_GAME_IMAGE, "", "LvlTweenMove040", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_FIELD(level, "LvlEchoSequence", kFieldAttrPublic);
VO2ROD_FIELD(pending, "System.Boolean", kFieldAttrPublic);
VO2ROD_METHOD(".ctor", LvlTweenMove040_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_METHOD("Play", LvlTweenMove040_Play, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
