/*
 * Runs a level of several stages, each uncovered by rubbing a mask canvas.
 * LvlRubReveal_SpawnCanvas creates the canvas and subscribes to its meter, LvlRubReveal_OnProgress
 * stores the reported share as a percentage, and LvlRubReveal_Update compares that with the
 * threshold. A stage that passes fades its cover, and the end of the fade leads to the next stage
 * with a fresh canvas or to the finish. The pointers to the canvas parts are valid only between a
 * spawn and the matching despawn.
 */
#include "Game/LvlRubReveal.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PaintMaskCanvas.h"
#include "Game/PieceScriptSteps.h"
#include "Game/RevealCanvasParts.h"
#include "Game/RevealProgressMeter.h"
#include "Game/RevealSpriteSetup.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingMethod.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"

namespace
{
#define RUB_REVEAL_LITERALS(X)                                                                                         \
    X(kRubSound, "rub sound", "RubScratch")                                                                           \
    X(kStageSound, "stage sound", "RubStage")                                                                         \
    X(kSuccessTrigger, "success trigger", "Revealed")
enum RubRevealLiteral { RUB_REVEAL_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {RUB_REVEAL_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlRubReveal", kRows);
const float kRecoverDelaySeconds = 2.0f;
const float kScheduledStartSeconds = 1.3f;

ScriptingObject* Self(Game_LvlRubReveal* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// Binds a method by its registered name, so a tween callback named here must also appear in the
// class definition below.
TweenCallback Back(Game_LvlRubReveal* self, const char* method)
{
    return Tweens_Callback(ActionOf(Self(self), method));
}

void LvlRubReveal_ctor(Game_LvlRubReveal* self)
{
    // In percent, to match percent and not the 0 to 1 share that the meter reports.
    self->revealThreshold = 80.0f;
    self->fadeDuration = 1.5f;
}
} // namespace

// The first canvas is made here; later ones come from LvlRubReveal_NextStage.
void LvlRubReveal_Start(Game_LvlRubReveal* self)
{
    LevelSceneController_Start(&self->base);
    LvlRubReveal_SpawnCanvas(self);
}

void LvlRubReveal_SpawnCanvas(Game_LvlRubReveal* self)
{
    VuruzEngine_Transform* root = TransformOfObject(self->stageRoot);
    self->canvasInstance = reinterpret_cast<VuruzEngine_GameObject*>(
        EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(Need(self->canvasPrefab)), root, false));
    auto* parts = Need(static_cast<Game_RevealCanvasParts*>(static_cast<void*>(GameObject_GetComponent(
        self->canvasInstance, scripting_class_get_type_object(VO2ROD_CLASS(Game_RevealCanvasParts))))));
    // Replaces the pointers to the previous canvas, so that one must be unsubscribed and destroyed
    // before this runs.
    self->setup = parts->setup;
    self->mask = parts->mask;
    self->meter = parts->meter;
    self->cover = parts->cover;
    // Despite its name, surfaceObject is registered as a VuruzEngine.Sprite.
    Need(self->setup)->surfaceSprite = self->surfaceObject;
    // Made once and kept, so that each later canvas gets the same delegate and
    // LvlRubReveal_DespawnCanvas removes exactly the one that was added.
    if (self->progressHandler == nullptr)
        self->progressHandler = reinterpret_cast<System_MulticastDelegate*>(ManagedDelegate::Create(
            VO2ROD_CLASS(Game_RevealProgressMeter_FractionHandler), Self(self),
            scripting_class_get_method_from_name(VO2ROD_CLASS(Game_LvlRubReveal), "OnProgress", 1)));
    RevealProgressMeter_add_progressChanged(Need(self->meter), self->progressHandler);
}

// Unsubscribes while the meter still belongs to a live canvas, then destroys the canvas.
void LvlRubReveal_DespawnCanvas(Game_LvlRubReveal* self)
{
    RevealProgressMeter_remove_progressChanged(Need(self->meter), self->progressHandler);
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(self->canvasInstance));
}

// A share of 0.25 is stored as 25 percent. Only the value is kept here; LvlRubReveal_Update
// decides whether the stage is done. lastPercent is not reset between stages, so the first report
// of a new canvas is compared with the last one of the old.
void LvlRubReveal_OnProgress(Game_LvlRubReveal* self, float share)
{
    self->percent = share * 100.0f;
    // Every change of the measured share rubs once.
    if (self->percent != self->lastPercent)
    {
        self->lastPercent = self->percent;
        PlayLevelSound(g_Literals, kRubSound);
    }
}

void LvlRubReveal_Update(Game_LvlRubReveal* self)
{
    // The bound is strict: exactly 80 percent does not pass a threshold of 80. stageDone makes
    // this fire once; without it each frame of the fade would start another fade.
    if (self->percent > self->revealThreshold && !self->stageDone)
    {
        self->stageDone = true;
        LvlRubReveal_StageRevealed(self);
    }
}

void LvlRubReveal_StageRevealed(Game_LvlRubReveal* self)
{
    // The mask goes off first, so no more rubbing is taken while the cover fades.
    SetEnabled(self->mask, false);
    Tweens_Fade(Need(self->cover), 0.0f, self->fadeDuration)->OnComplete(Back(self, "OnCoverFaded"));
}

void LvlRubReveal_OnCoverFaded(Game_LvlRubReveal* self)
{
    // The stage index counts from 0, so stages needs an entry for each index up to
    // kRubRevealLastStage.
    if (self->stage == kRubRevealLastStage)
        LvlRubReveal_Finish(self);
    else
        LvlRubReveal_NextStage(self);
}

void LvlRubReveal_NextStage(Game_LvlRubReveal* self)
{
    // Must come before the spawn, which overwrites meter and canvasInstance; in the other order
    // the new canvas would be destroyed and the old one kept.
    LvlRubReveal_DespawnCanvas(self);
    LvlRubReveal_SpawnCanvas(self);
    // The old stage is hidden with the index before the increment and the new one shown with the
    // index after it.
    SetActive(ArrayItem<VuruzEngine_GameObject*>(self->stages, self->stage), false);
    ++self->stage;
    SetActive(ArrayItem<VuruzEngine_GameObject*>(self->stages, self->stage), true);
    // Both resets are needed. If stageDone alone were cleared, a leftover 85 percent would finish
    // the new stage at the next LvlRubReveal_Update.
    self->percent = 0.0f;
    self->stageDone = false;
}

void LvlRubReveal_Finish(Game_LvlRubReveal* self)
{
    SetActive(self->successObject, true);
    SetLevelTrigger(self->animator, g_Literals, kSuccessTrigger);
    LevelSceneController_ClearLevelAfter(&self->base, kRubRevealClearSeconds);
}

// Requests the same delayed clear as LvlRubReveal_Finish, without the success object and the
// animator trigger.
void LvlRubReveal_FinishQuietly(Game_LvlRubReveal* self)
{
    LevelSceneController_ClearLevelAfter(&self->base, kRubRevealClearSeconds);
}

// Puts the cover back on the same canvas instead of spawning a new one. With the default fade of
// 1.5 seconds, LvlRubReveal_ResumeStage comes about 3.5 seconds after this call: 2 of delay and
// 1.5 of fading.
void LvlRubReveal_Recover(Game_LvlRubReveal* self)
{
    PaintMaskCanvas_ClearMask(Need(self->mask));
    Tweens_Fade(Need(self->cover), 1.0f, self->fadeDuration)
        ->SetDelay(kRecoverDelaySeconds)
        ->OnStart(Back(self, "PlayRubSound"))
        ->OnComplete(Back(self, "ResumeStage"));
}

// Rubbing is taken again only once the cover is opaque. The stage index stays, so the same stage
// is played again.
void LvlRubReveal_ResumeStage(Game_LvlRubReveal* self)
{
    SetEnabled(self->mask, true);
    self->percent = 0.0f;
    self->stageDone = false;
}

void LvlRubReveal_ShowStage(Game_LvlRubReveal* self)
{
    SetActive(self->introObject, false);
    SetActive(self->stageRoot, true);
}

void LvlRubReveal_PlayStartTween(Game_LvlRubReveal* self)
{
    TweenAnimation_DORestart(Need(self->startTween));
}

// Plays the stage sound, not the rub sound that LvlRubReveal_OnProgress uses. It is the start
// callback of the recovering fade, so it is heard after the delay.
void LvlRubReveal_PlayRubSound(Game_LvlRubReveal*)
{
    PlayLevelSound(g_Literals, kStageSound);
}

// The tween is started by name through RunDelayed, 1.3 seconds after this call.
void LvlRubReveal_ScheduleStart(Game_LvlRubReveal* self)
{
    RunDelayed(Self(self), "PlayStartTween", kScheduledStartSeconds);
}

VO2ROD_CLASS_BEGIN(Game_LvlRubReveal, VUZ_GAME_IMAGE, "", "LvlRubReveal", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t pub = kFieldAttrPublic;
    const uint32_t own = kFieldAttrPrivate;
    VO2ROD_FIELD(introObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(stageRoot, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", pub);
    VO2ROD_FIELD(stage, "System.Int32", own);
    VO2ROD_FIELD(stages, "VuruzEngine.GameObject[]", pub);
    VO2ROD_FIELD(revealThreshold, "System.Single", pub);
    VO2ROD_FIELD(fadeDuration, "System.Single", pub);
    VO2ROD_FIELD(canvasPrefab, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(startTween, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(surfaceObject, "VuruzEngine.Sprite", pub);
    VO2ROD_FIELD(setup, "RevealSpriteSetup", own);
    VO2ROD_FIELD(mask, "PaintMaskCanvas", own);
    VO2ROD_FIELD(meter, "RevealProgressMeter", own);
    VO2ROD_FIELD(cover, "VuruzEngine.SpriteRenderer", own);
    VO2ROD_FIELD(percent, "System.Single", own);
    VO2ROD_FIELD(lastPercent, "System.Single", own);
    VO2ROD_FIELD(stageDone, "System.Boolean", own);
    VO2ROD_FIELD(canvasInstance, "VuruzEngine.GameObject", own);
    VO2ROD_FIELD(progressHandler, "System.MulticastDelegate", own);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlRubReveal_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Start", LvlRubReveal_Start, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("Update", LvlRubReveal_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("SpawnCanvas", LvlRubReveal_SpawnCanvas, "System.Void", "", api);
    VO2ROD_METHOD("DespawnCanvas", LvlRubReveal_DespawnCanvas, "System.Void", "", api);
    // LvlRubReveal_SpawnCanvas looks this method up by name with one parameter, so the name and
    // the single System.Single must stay as they are.
    VO2ROD_METHOD("OnProgress", LvlRubReveal_OnProgress, "System.Void", "System.Single", api);
    VO2ROD_METHOD("StageRevealed", LvlRubReveal_StageRevealed, "System.Void", "", api);
    // Like ResumeStage, PlayRubSound and PlayStartTween below, found by its string name at run
    // time; a rename has to change both places.
    VO2ROD_METHOD("OnCoverFaded", LvlRubReveal_OnCoverFaded, "System.Void", "", api);
    VO2ROD_METHOD("NextStage", LvlRubReveal_NextStage, "System.Void", "", api);
    VO2ROD_METHOD("Finish", LvlRubReveal_Finish, "System.Void", "", api);
    VO2ROD_METHOD("FinishQuietly", LvlRubReveal_FinishQuietly, "System.Void", "", api);
    VO2ROD_METHOD("Recover", LvlRubReveal_Recover, "System.Void", "", api);
    VO2ROD_METHOD("ResumeStage", LvlRubReveal_ResumeStage, "System.Void", "", api);
    VO2ROD_METHOD("ShowStage", LvlRubReveal_ShowStage, "System.Void", "", api);
    VO2ROD_METHOD("PlayStartTween", LvlRubReveal_PlayStartTween, "System.Void", "", api);
    VO2ROD_METHOD("PlayRubSound", LvlRubReveal_PlayRubSound, "System.Void", "", api);
    VO2ROD_METHOD("ScheduleStart", LvlRubReveal_ScheduleStart, "System.Void", "", api);
VO2ROD_CLASS_END()
