/*
 * Runs a level where items are gathered in a list and then handed in at a gate. Collect fills the
 * list, and AtGate, reached by gate name or through two direct entries, empties it by consuming or
 * releasing the items. Consumed items light markers, and the last marker brings up the feedback
 * and a delayed follow-up. Apart from that, StageStep advances the stage number and ShowStage
 * makes the scene match it, scheduling the clear at stage three.
 */
#include "Game/CollectAndCheckLevel.h"
#include <string>
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PointerInput.h"
#include "Game/TouchQuery.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// Has to come before g_CollectAndCheckLiterals, which is built from these rows further down.
const LevelLiteralRow kRows[] = {COLLECT_AND_CHECK_LITERALS(LEVEL_LITERAL_ROW)};
// Binding the reference ahead of the table's definition is fine, as the table is read only inside
// functions.
const LevelLiteralTable& kTexts = g_CollectAndCheckLiterals;
const float kCollectVolume = 0.3f;
const float kPointerDepth = 10.0f;

ScriptingObject* Self(Game_CollectAndCheckLevel* self)
{
    return reinterpret_cast<ScriptingObject*>(self);
}

// The marked count carries over between calls and is also the index of the next unlit marker. With
// five markers, a batch of two lights 0 and 1, and a later batch of three lights 2 to 4 and brings
// marked to 5, which triggers the feedback. The level needs at least as many markers as items
// handed in.
void Consume(Game_CollectAndCheckLevel* self)
{
    ManagedList<Game_GrabDragPiece*>* collected = Need(self->collected);
    for (int32_t i = 0; i < List_get_Count(collected); ++i)
    {
        GrabDragPiece_Remove(Need(List_get_Item(collected, i)));
        SetActive(List_get_Item(Need(self->markers), self->marked), true);
        ++self->marked;
    }
    // Emptied so that the next gate call does not count the same items again.
    List_Clear(collected);
    PlayLevelSound(kTexts, kCollectSound);
    if (self->marked == List_get_Count(self->markers))
    {
        SetActive(self->feedback, true);
        RunDelayed(Self(self), kTexts.Text(kCollectAfterMarkers), kCollectDelayedSeconds);
    }
}

// Not consumed, the items lose their drag and go back home.
void Release(Game_CollectAndCheckLevel* self)
{
    // Neither marked nor the markers change here, so released items can be collected again and
    // counted later.
    ManagedList<Game_GrabDragPiece*>* collected = Need(self->collected);
    for (int32_t i = 0; i < List_get_Count(collected); ++i)
        GrabDragPiece_set_Dragging(Need(List_get_Item(collected, i)), false);
    List_Clear(collected);
}

// Both outcomes hide the cursor and leave the list empty.
void AtGate(Game_CollectAndCheckLevel* self, bool accepting)
{
    SetActive(self->cursor, false);
    if (accepting)
        Consume(self);
    else
        Release(self);
}

void CollectAndCheckLevel_ReleaseGrabbed(Game_CollectAndCheckLevel* self)
{
    AtGate(self, false);
}

void CollectAndCheckLevel_ConsumeGrabbed(Game_CollectAndCheckLevel* self)
{
    AtGate(self, true);
}
} // namespace

LevelLiteralTable g_CollectAndCheckLiterals("CollectAndCheckLevel", kRows);

void CollectAndCheckLevel_ctor(Game_CollectAndCheckLevel* self)
{
    self->stage = 1;
    self->collected = List_New<Game_GrabDragPiece*>();
}

void CollectAndCheckLevel_Update(Game_CollectAndCheckLevel* self)
{
    Game_PointerInput* pointer = PointerInput_get_Instance();
    // Passes only when a touch begins, so the cursor is placed once per touch and does not follow
    // the finger from here.
    if (!TouchQuery_BeganIgnoringBlock(pointer))
        return;
    VuruzEngine_Vector3 screen = PointerInput_get_ScreenPosition(pointer);
    screen.z = kPointerDepth;
    VuruzEngine_Vector3 world = Camera_ScreenToWorldPoint(Need(Camera_get_main()), screen);
    // The conversion needs a depth in front of the camera, but the cursor belongs on the z = 0
    // plane, so z is overwritten afterwards.
    world.z = 0.0f;
    SetActive(self->cursor, true);
    Transform_set_position(TransformOfObject(self->cursor), world);
}

void CollectAndCheckLevel_Collect(Game_CollectAndCheckLevel* self, Game_GrabDragPiece* item)
{
    // Duplicates are not filtered: an item has to report once per grab, or it would take two
    // markers in Consume.
    List_Add(Need(self->collected), item);
    PlayLevelSound(kTexts, kCollectSound, kCollectVolume, 0.0f, 0.0f);
}

void CollectAndCheckLevel_OnGate(Game_CollectAndCheckLevel* self, ScriptingString* name)
{
    // The name must match the accepting gate's text exactly, case included; any other name
    // releases the items.
    AtGate(self, scripting_string_to_utf8(Need(name)) == kTexts.Text(kCollectAcceptingGate));
}

void CollectAndCheckLevel_ShowFeedback(Game_CollectAndCheckLevel* self)
{
    SetActive(self->feedback, true);
    // Shows the same feedback as the end of Consume, but with its own follow-up text.
    RunDelayed(Self(self), kTexts.Text(kCollectAfterFeedback), kCollectDelayedSeconds);
}

void CollectAndCheckLevel_HideFeedback(Game_CollectAndCheckLevel* self)
{
    SetActive(self->feedback, false);
}

// Only the number moves on here; the stage objects stay as they are until ShowStage runs.
void CollectAndCheckLevel_StageStep(Game_CollectAndCheckLevel* self)
{
    SetActive(self->feedback, true);
    ++self->stage;
    TweenAnimation_DORestart(Need(self->tweenDriver));
}

void CollectAndCheckLevel_Restart(Game_CollectAndCheckLevel* self)
{
    TweenAnimation_DORestart(Need(self->tweenDriver));
}

// Each branch hides only the stage just before it, so the stages have to be shown in order: going
// from 1 straight to 3 would leave stageOne active. Past 3 nothing happens.
void CollectAndCheckLevel_ShowStage(Game_CollectAndCheckLevel* self)
{
    if (self->stage == 1)
    {
        SetActive(self->stageOne, true);
    }
    else if (self->stage == 2)
    {
        SetActive(self->stageOne, false);
        SetActive(self->stageTwo, true);
    }
    else if (self->stage == 3)
    {
        SetActive(self->stageTwo, false);
        SetActive(self->stageThree, true);
        // ShowStage may run more than once at stage three; the flag keeps the clear from being
        // scheduled twice.
        if (!self->clearScheduled)
        {
            self->clearScheduled = true;
            LevelSceneController_ClearLevelAfter(&self->base, kCollectClearDelay);
        }
    }
}

// The two ListClass calls are made for their effect alone, as their results are dropped, and come
// ahead of the markers and collected fields that use those list types.
VO2ROD_CLASS_BEGIN(Game_CollectAndCheckLevel, VUZ_GAME_IMAGE, "", "CollectAndCheckLevel",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_GameObject*>::ListClass();
    (void)ListRecords<Game_GrabDragPiece*>::ListClass();
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(stageOne, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(stageTwo, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(stageThree, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(feedback, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(cursor, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(markers, "System.Collections.Generic.List`1<VuruzEngine.GameObject>", pub);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", pub);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(marked, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(clearScheduled, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(collected, "System.Collections.Generic.List`1<GrabDragPiece>", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", CollectAndCheckLevel_ctor, "System.Void", "", op | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", CollectAndCheckLevel_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Collect", CollectAndCheckLevel_Collect, "System.Void", "GrabDragPiece", op);
    VO2ROD_METHOD("OnGate", CollectAndCheckLevel_OnGate, "System.Void", "System.String", op);
    VO2ROD_METHOD("ShowFeedback", CollectAndCheckLevel_ShowFeedback, "System.Void", "", op);
    VO2ROD_METHOD("HideFeedback", CollectAndCheckLevel_HideFeedback, "System.Void", "", op);
    VO2ROD_METHOD("StageStep", CollectAndCheckLevel_StageStep, "System.Void", "", op);
    VO2ROD_METHOD("Restart", CollectAndCheckLevel_Restart, "System.Void", "", op);
    VO2ROD_METHOD("ShowStage", CollectAndCheckLevel_ShowStage, "System.Void", "", op);
    // The names the items and the two gates report by.
    VO2ROD_METHOD("Grabbed", CollectAndCheckLevel_Collect, "System.Void", "GrabDragPiece", op);
    // These two functions are local to this source file, so other scripts reach them through the
    // names registered here.
    VO2ROD_METHOD("ReleaseGrabbed", CollectAndCheckLevel_ReleaseGrabbed, "System.Void", "", op);
    VO2ROD_METHOD("ConsumeGrabbed", CollectAndCheckLevel_ConsumeGrabbed, "System.Void", "", op);
VO2ROD_CLASS_END()
