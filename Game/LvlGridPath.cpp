/*
 * Runs a staged puzzle in which the selected tile is handed to the tapped slot, and clearing the
 * selection triggers the check of the stage. A finished stage plays its own tween and raises the
 * stage number, which selects the next set of target cells and in the end opens the finale. The
 * demo is a separate chain: DemoStep schedules itself by name until its path is used up, keeping
 * its place in demoNext.
 */
#include "Game/LvlGridPath.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/Log.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_GRID_PATH_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlGridPathLiterals;

// Null stands both for a stage without a case and for an array that was left unset; CheckStage
// logs the same error for either.
ScriptingArray* TargetsOf(Game_LvlGridPath* self)
{
    switch (self->stage)
    {
    case 1: return self->targetCells1;
    case 2: return self->targetCells2;
    case 3: return self->targetCells3;
    case 4: return self->targetCells4;
    default: return nullptr;
    }
}

VuruzEngine_Transform* CellAt(ScriptingArray* cells, int32_t index)
{
    return ArrayItem<VuruzEngine_Transform*>(cells, index);
}
} // namespace

LevelLiteralTable g_LvlGridPathLiterals("LvlGridPath", kRows);

void LvlGridPath_ctor(Game_LvlGridPath* self)
{
    // Stages count from 1: TargetsOf has no case for 0, and StageDone subtracts 1 to find the
    // tween.
    self->stage = 1;
}

void LvlGridPath_Select(Game_LvlGridPath* self, Game_GridTile* piece)
{
    self->selected = piece;
}

void LvlGridPath_OnCellTapped(Game_LvlGridPath* self, Game_GridSlot* cell)
{
    // The selection is handed on as it stands, null included when nothing is selected.
    GridSlot_TakeTile(Need(cell), self->selected);
}

void LvlGridPath_Deselect(Game_LvlGridPath* self)
{
    self->selected = nullptr;
    // The check looks at the children of the cells, not at the selection, so clearing the
    // selection first does not affect it.
    LvlGridPath_CheckStage(self);
}

// A stage outside 1 to 4 has no cells: the error is logged and the stage never finishes.
void LvlGridPath_CheckStage(Game_LvlGridPath* self)
{
    ScriptingArray* targets = TargetsOf(self);
    if (targets == nullptr)
        return LogErrorLine(kTexts.Text(kGridStageError));
    // The first cell without a child ends the check. An array of length zero has no such cell and
    // counts as done.
    for (int32_t i = 0, n = scripting_array_length32(targets); i < n; ++i)
        if (Transform_get_childCount(Need(CellAt(targets, i))) == 0)
            return;
    LvlGridPath_StageDone(self);
}

void LvlGridPath_StageDone(Game_LvlGridPath* self)
{
    SetActive(Need(self->stageDoneObject), true);
    // The four stage tween literals must stay adjacent and in order, since the stage is used as an
    // offset: stage 3 gives kGridStageOneTween + 2, the third tween. This has to come before the
    // increment below, or each stage would play the next one's tween.
    PlayTweensById(kTexts, kGridStageOneTween + (self->stage - 1));
    PlayLevelSound(kTexts, kGridStageSound);
    // After stage 4 this gives 5, the value Finale waits for.
    ++self->stage;
}

void LvlGridPath_Finale(Game_LvlGridPath* self)
{
    // Before the finale stage this call only hides the object that StageDone showed, so it can
    // follow every stage.
    if (self->stage != kGridFinaleStage)
        return SetActive(Need(self->stageDoneObject), false);
    SetEnabled(Need(self->finaleObject), true);
    PlayLevelSound(kTexts, kGridFinaleSound);
    LevelSceneController_ClearLevelAfter(&self->base, kGridClearDelay);
}

void LvlGridPath_Demo(Game_LvlGridPath* self)
{
    // Starting from 0 lets the demo be replayed from the first cell.
    self->demoNext = 0;
    RunAfter(&self->base.base, kGridDemoDelay, "DemoStep");
}

// One cell of the demo path, then the pause before the next; past the last the piece takes its index.
void LvlGridPath_DemoStep(Game_LvlGridPath* self)
{
    ScriptingArray* path = Need(self->demoPath);
    const int32_t count = scripting_array_length32(path);
    if (self->demoNext < count)
    {
        PlayLevelSound(kTexts, kGridMoveSound);
        // The index moves on only after it has been used. The parent changes with the world pose
        // kept, and the next line then puts the piece at the cell's own origin.
        Transform_SetParent(Need(self->demoPiece), Need(CellAt(path, self->demoNext++)), true);
        Transform_set_localPosition(self->demoPiece, VuruzEngine_Vector3{0.0f, 0.0f, 0.0f});
        return RunAfter(&self->base.base, kGridDemoStepSeconds, "DemoStep");
    }
    // Reached on the call after the last move: with 5 cells, calls one to five move the piece and
    // the sixth comes here. The path needs at least one cell, because count - 1 is used as an
    // index.
    auto* last = static_cast<Game_GridSlot*>(SiblingOf(Need(CellAt(path, count - 1)), VO2ROD_CLASS(Game_GridSlot)));
    auto* piece = static_cast<Game_GridTile*>(SiblingOf(self->demoPiece, VO2ROD_CLASS(Game_GridTile)));
    // The moves above change only parent and position, so the tile's index is brought into step
    // with the last slot here.
    GridTile_set_Index(Need(piece), Need(last)->index);
    SetActive(Need(self->stageDoneObject), false);
}

VO2ROD_CLASS_BEGIN(Game_LvlGridPath, VUZ_GAME_IMAGE, "", "LvlGridPath", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(finaleObject, "VuruzEngine.Behaviour", field);
    VO2ROD_FIELD(stageTweens, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(targetCells1, "VuruzEngine.Transform[]", field);
    VO2ROD_FIELD(targetCells2, "VuruzEngine.Transform[]", field);
    VO2ROD_FIELD(targetCells3, "VuruzEngine.Transform[]", field);
    VO2ROD_FIELD(targetCells4, "VuruzEngine.Transform[]", field);
    VO2ROD_FIELD(demoPath, "VuruzEngine.Transform[]", field);
    VO2ROD_FIELD(demoPiece, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(stageDoneObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(stage, "System.Int32", field);
    VO2ROD_FIELD(selected, "GridTile", kFieldAttrPrivate);
    VO2ROD_FIELD(demoNext, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlGridPath_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Select", LvlGridPath_Select, "System.Void", "GridTile", api);
    VO2ROD_METHOD("OnCellTapped", LvlGridPath_OnCellTapped, "System.Void", "GridSlot", api);
    VO2ROD_METHOD("Deselect", LvlGridPath_Deselect, "System.Void", "", api);
    VO2ROD_METHOD("CheckStage", LvlGridPath_CheckStage, "System.Void", "", api);
    VO2ROD_METHOD("StageDone", LvlGridPath_StageDone, "System.Void", "", api);
    VO2ROD_METHOD("Finale", LvlGridPath_Finale, "System.Void", "", api);
    VO2ROD_METHOD("Demo", LvlGridPath_Demo, "System.Void", "", api);
    // Demo and DemoStep schedule this method by the string "DemoStep", so the name must match
    // theirs.
    VO2ROD_METHOD("DemoStep", LvlGridPath_DemoStep, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
