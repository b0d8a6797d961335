/*
 * Holds the operations through which a scene steps its stages, counts reports and swaps a sprite.
 * The stage number is shared: StageUp and SwapSprite raise it, and ResetStage reads it to choose
 * which object to show. Some operations are started later by their registered names, so those
 * names must agree with the strings used here and in the literal rows.
 */
#include "Game/RandomRevealLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/RandomRevealRoutine.h"
#include "Game/SceneListTypes.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const LevelLiteralRow kRows[] = {RANDOM_REVEAL_LITERALS(LEVEL_LITERAL_ROW)};
// Just a second name for the table defined below; the texts are read only when an operation runs.
const LevelLiteralTable& kTexts = g_RandomRevealLiterals;
} // namespace

// Stands outside the unnamed namespace because the header declares it extern.
LevelLiteralTable g_RandomRevealLiterals("RandomRevealLevel", kRows);

void RandomRevealLevel_StageUp(Game_RandomRevealLevel* self)
{
    ++self->stage;
    RandomRevealLevel_PlayForward(self);
}

// Needs nothing from the level object: the tweens are found by their id, so those sharing it move
// together.
void RandomRevealLevel_PlayForward(Game_RandomRevealLevel*)
{
    PlayTweensForwardById(kTexts, kRevealStageTween);
}

void RandomRevealLevel_PlayBackward(Game_RandomRevealLevel*)
{
    PlayTweensBackwardsById(kTexts, kRevealStageTween);
}

void RandomRevealLevel_ResetStage(Game_RandomRevealLevel* self)
{
    // Only the backward tween waits for the delay; the position and the objects change at once.
    RunAfter(&self->base.base, kRevealBackDelay, "PlayBackward");
    Transform_set_position(Need(self->movingTransform), VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
    // The stage is read but not changed. At stage 1 the second object replaces the first, at stage
    // 2 the third replaces the second, and at other values the objects stay as they are.
    if (self->stage == 1)
    {
        SetActive(Need(self->stageObject1), false);
        SetActive(Need(self->stageObject2), true);
    }
    else if (self->stage == 2)
    {
        SetActive(Need(self->stageObject2), false);
        SetActive(Need(self->stageObject3), true);
    }
}

void RandomRevealLevel_Report(Game_RandomRevealLevel* self)
{
    // The test is for equality, so the seventh report starts the routine and an eighth doesn't
    // start it again.
    if (++self->reports == kRevealReports)
        MonoBehaviour_StartCoroutine(&self->base.base, &RandomRevealRoutine_New(self)->base.header);
}

void RandomRevealLevel_SwapSprite(Game_RandomRevealLevel* self)
{
    SpriteRenderer_set_sprite(Need(self->spriteRenderer), self->replacementSprite);
    SetActive(Need(self->marker), false);
    // Raises the stage without playing the stage tween, unlike StageUp.
    ++self->stage;
    // The row's text is the name of the method to run, here EnableBehaviour after one second.
    // Another text there changes the follow-up without a change to this code.
    RunDelayed(reinterpret_cast<ScriptingObject*>(self), kTexts.Text(kRevealAfterSwap), kRevealAfterSwapDelay);
}

// Shows the marker that SwapSprite hides again.
void RandomRevealLevel_ShowMarker(Game_RandomRevealLevel* self)
{
    SetActive(Need(self->marker), true);
}

void RandomRevealLevel_EnableBehaviour(Game_RandomRevealLevel* self)
{
    SetEnabled(Need(self->behaviour), true);
}

// The names given to the methods below are what delayed calls look up, so renaming one means
// changing the matching string or row as well.
VO2ROD_CLASS_BEGIN(Game_RandomRevealLevel, VUZ_GAME_IMAGE, "", "RandomRevealLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_GameObject*>::ListClass();
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(hiddenItems, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", field);
    VO2ROD_FIELD(waitMin, "System.Single", field);
    VO2ROD_FIELD(waitMax, "System.Single", field);
    VO2ROD_FIELD(stageObject1, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(stageObject2, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(stageObject3, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(marker, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(spriteRenderer, "VuruzEngine.SpriteRenderer", field);
    VO2ROD_FIELD(replacementSprite, "VuruzEngine.Sprite", field);
    VO2ROD_FIELD(movingTransform, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(behaviour, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(reports, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("StageUp", RandomRevealLevel_StageUp, "System.Void", "", api);
    VO2ROD_METHOD("PlayForward", RandomRevealLevel_PlayForward, "System.Void", "", api);
    VO2ROD_METHOD("PlayBackward", RandomRevealLevel_PlayBackward, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("ResetStage", RandomRevealLevel_ResetStage, "System.Void", "", api);
    VO2ROD_METHOD("Report", RandomRevealLevel_Report, "System.Void", "", api);
    VO2ROD_METHOD("SwapSprite", RandomRevealLevel_SwapSprite, "System.Void", "", api);
    VO2ROD_METHOD("ShowMarker", RandomRevealLevel_ShowMarker, "System.Void", "", api);
    VO2ROD_METHOD("EnableBehaviour", RandomRevealLevel_EnableBehaviour, "System.Void", "", api);
VO2ROD_CLASS_END()
