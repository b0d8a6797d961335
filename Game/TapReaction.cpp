/*
 * Plays a sound and a first animation trigger on a tap, then schedules a second trigger after a
 * random wait. Nothing about pending waits is stored, so they run independently.
 */
#include "Game/TapReaction.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SiblingComponent.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Random.h"

const char* const kTapReactionFirstTrigger = "React";
const char* const kTapReactionSecondTrigger = "ReactAgain";

namespace
{
const char* const kTapSound = "creature_tap";
}

void TapReaction_Tap(Game_TapReaction* self)
{
    PlayPieceSound(kTapSound);
    SetTrigger(self->animator, kTapReactionFirstTrigger);
    // The integer form of Random_Range leaves out its upper bound, so 5 is never drawn.
    const float wait = static_cast<float>(Random_Range(1, 5));
    // The delayed method is given by name, so this string must match the name registered for it
    // below.
    RunAfter(&self->base, wait, "ReactAgain");
}

void TapReaction_ReactAgain(Game_TapReaction* self)
{
    SetTrigger(self->animator, kTapReactionSecondTrigger);
}

VO2ROD_CLASS_BEGIN(Game_TapReaction, VUZ_GAME_IMAGE, "", "TapReaction", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_METHOD("Tap", TapReaction_Tap, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("ReactAgain", TapReaction_ReactAgain, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
