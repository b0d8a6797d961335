/*
 * Each operation is one separate step of the scene, and mostly the scene's own events decide when
 * it runs. The exception is Drop, whose tween calls Landed on completion, which in turn raises the
 * landed event for whatever the scene attached. StartLoop and StopMusic act on the same loop
 * sound, and Break removes the object that Drop moves, so it belongs after the drop. Sound names,
 * triggers and tween ids come from one literal table.
 */
#include "Game/DropAndSoundLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
// Built from the same list as the enum in the header, which keeps each row in step with its id.
const LevelLiteralRow kRows[] = {DROP_AND_SOUND_LITERALS(LEVEL_LITERAL_ROW)};

void DropAndSoundLevel_Landed(Game_DropAndSoundLevel* self)
{
    if (self->landed != nullptr)
        VuruzEvent_Invoke(self->landed);
}
} // namespace

LevelLiteralTable g_DropAndSoundLiterals("DropAndSoundLevel", kRows);

void DropAndSoundLevel_Drop(Game_DropAndSoundLevel* self)
{
    SetEnabled(self->blocker, false);
    // The callback is bound by the name "Landed", which must match the method registered in the
    // class block below.
    Tweens_MoveY(Need(self->dropping), kDropEndY, kDropSeconds)
        ->SetEase(kEaseInOutQuad)
        ->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "Landed")));
    // Starts at once, so these tweens run alongside the two-second move instead of waiting for it
    // to end.
    PlayTweensById(g_DropAndSoundLiterals, kDropTweens);
}

void DropAndSoundLevel_React(Game_DropAndSoundLevel* self)
{
    SetLevelTrigger(self->animator, g_DropAndSoundLiterals, kDropReactTrigger);
}

void DropAndSoundLevel_StopMusic(Game_DropAndSoundLevel* self)
{
    TweenAnimation_DOPlay(Need(self->tweenDriver));
    // The fade is only started here. If Finish is called at the same moment, its 3-second delay
    // ends halfway through the 6-second fade.
    AudioController_Stop(g_DropAndSoundLiterals.Text(kDropLoopSound), kDropLoopFadeOut);
}

void DropAndSoundLevel_Finish(Game_DropAndSoundLevel* self)
{
    LevelSceneController_ClearLevelAfter(&self->base, kDropClearDelay);
}

// The instance goes unused because the sound name comes from the shared table; the parameter keeps
// the signature of the other operations.
void DropAndSoundLevel_StartLoop(Game_DropAndSoundLevel*)
{
    PlayLevelSound(g_DropAndSoundLiterals, kDropLoopSound);
}

void DropAndSoundLevel_Break(Game_DropAndSoundLevel* self)
{
    // Destroys the whole game object, not just its Transform, so neither Drop nor Break can use
    // dropping afterwards.
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(Need(self->dropping))));
    SetLevelTrigger(self->reactionAnimator, g_DropAndSoundLiterals, kDropBreakTrigger);
    PlayLevelSound(g_DropAndSoundLiterals, kDropBreakSound);
}

VO2ROD_CLASS_BEGIN(Game_DropAndSoundLevel, VUZ_GAME_IMAGE, "", "DropAndSoundLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(dropping, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(blocker, "VuruzEngine.Behaviour", pub);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(reactionAnimator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(landed, "VuruzEngine.Events.VuruzEvent", pub);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Drop", DropAndSoundLevel_Drop, "System.Void", "", op);
    // The dwell zone's report that both visitors have settled.
    VO2ROD_METHOD("ZoneDone", DropAndSoundLevel_Drop, "System.Void", "", op);
    VO2ROD_METHOD("React", DropAndSoundLevel_React, "System.Void", "", op);
    VO2ROD_METHOD("StopMusic", DropAndSoundLevel_StopMusic, "System.Void", "", op);
    VO2ROD_METHOD("Finish", DropAndSoundLevel_Finish, "System.Void", "", op);
    VO2ROD_METHOD("StartLoop", DropAndSoundLevel_StartLoop, "System.Void", "", op);
    VO2ROD_METHOD("Break", DropAndSoundLevel_Break, "System.Void", "", op);
    VO2ROD_METHOD("Landed", DropAndSoundLevel_Landed, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
