/*
 * Judges finger strokes over the numbered dots of two lines and moves the puzzle on once both are
 * drawn. Update opens and closes a stroke from the touch; in between, the dots report to
 * OnDotTouched, which fixes line and direction at the first dot and checks each later one. A wrong
 * dot, a broken stroke or an early lift goes through FailStroke, which notifies the listeners of
 * the line being drawn. The completion flags, stage and boardsSolved carry progress from stroke to
 * stroke and board to board.
 */
#include "Game/StrokeOrderController.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PointerInput.h"
#include "Game/TouchQuery.h"
#include "Platform/Tweens/Ease.h"
#include "Platform/Tweens/Tween.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

namespace
{
const LevelLiteralRow kRows[] = {STROKE_ORDER_LITERALS(LEVEL_LITERAL_ROW)};
} // namespace
LevelLiteralTable g_StrokeOrderLiterals("StrokeOrderController", kRows);

namespace
{
// Any line but 1 reads the second count, so the line must be settled first: 0 would give line
// two's count.
int32_t CountOf(Game_StrokeOrderController* self, int32_t line)
{
    return line == 1 ? self->lineOneCount : self->lineTwoCount;
}

// With currentLine still 0 nobody is notified. Clearing strokeActive makes OnDotTouched ignore the
// rest of the swipe. currentLine is kept, so the lift that follows notifies again while the line
// is incomplete.
void FailStroke(Game_StrokeOrderController* self)
{
    if (self->currentLine == 1)
        VuruzEvent_Invoke(Need(self->LineOneReset));
    else if (self->currentLine == 2)
        VuruzEvent_Invoke(Need(self->LineTwoReset));
    self->strokeActive = false;
}

void PlayAllById(Game_StrokeOrderController* self, size_t row)
{
    TweenAnimation_DOPlayAllById(Need(self->tweenDriver), LiteralString(g_StrokeOrderLiterals, row));
}

void SolveBoard(Game_StrokeOrderController* self)
{
    SetActive(Need(self->successObject), true);
    // Stages 0, 1 and 2 pick the first, second and third board tween; a higher stage is held at 2,
    // or the sum would run on into the final tween's row. The three board rows must stay adjacent
    // and in board order.
    const int32_t board = self->stage < kStrokeBoards ? self->stage : kStrokeBoards - 1;
    PlayAllById(self, kStrokeFirstBoardTween + board);
}

void Slide(Game_StrokeOrderController* self, float x)
{
    ScriptingObject* own = reinterpret_cast<ScriptingObject*>(self);
    // The board waits 1 second and slides for 2 before ResetBoard runs, so the completion flags
    // and the success object stay set for about 3 seconds.
    Tweens_MoveX(Need(self->board), x, kStrokeSlideSeconds)
        ->SetDelay(kStrokeSlideDelay)
        ->SetEase(kEaseInOutQuad)
        ->OnComplete(Tweens_Callback(ActionOf(own, "ResetBoard")));
}
} // namespace

Game_StrokeOrderController* StrokeOrderController_get_Instance()
{
    return VO2ROD_STATICS(Game_StrokeOrderController)->s_Instance;
}

void StrokeOrderController_ctor(Game_StrokeOrderController* self)
{
    self->LineOneReset = VuruzEvent_New();
    self->LineTwoReset = VuruzEvent_New();
}

void StrokeOrderController_Awake(Game_StrokeOrderController* self)
{
    VO2ROD_STATICS(Game_StrokeOrderController)->s_Instance = self;
}

void StrokeOrderController_Update(Game_StrokeOrderController* self)
{
    // A stroke is a swipe across the dots, so the swipe block would hide its end.
    Game_PointerInput* pointer = PointerInput_get_Instance();
    // Begin is handled before end, so a touch that does both in one frame still opens and closes
    // its stroke. If a dot has already opened the stroke, a second BeginStroke would wipe
    // currentLine and lastDot and lose that dot.
    if (TouchQuery_BeganIgnoringBlock(pointer) && !self->strokeBegunByDot)
        StrokeOrderController_BeginStroke(self);
    self->strokeBegunByDot = false;
    if (TouchQuery_EndedIgnoringBlock(pointer))
        StrokeOrderController_EndStroke(self);
}

void StrokeOrderController_BeginStroke(Game_StrokeOrderController* self)
{
    self->currentLine = 0;
    self->lastDot = 0;
    self->strokeActive = true;
}

void StrokeOrderController_EndStroke(Game_StrokeOrderController* self)
{
    self->strokeActive = false;
    self->strokeStarted = false;
    // A line that is already complete isn't reset by lifting the finger. With currentLine 0
    // neither half holds, so a tap beside the dots does nothing.
    if ((self->currentLine == 2 && !self->lineTwoComplete) || (self->currentLine == 1 && !self->lineOneComplete))
        FailStroke(self);
}

void StrokeOrderController_OnDotTouched(Game_StrokeOrderController* self, Game_SequenceItem* dot)
{
    // A touch that begins on a dot reaches it before this frame's update sees the touch begin: the
    // stroke begins here, once, or its first dot would never count.
    if (!self->strokeActive && !self->strokeBegunByDot && TouchQuery_BeganIgnoringBlock(PointerInput_get_Instance()))
    {
        StrokeOrderController_BeginStroke(self);
        self->strokeBegunByDot = true;
    }
    if (!self->strokeActive)
        return;
    Need(dot);
    int32_t step = 0;
    if (self->currentLine == 0)
    {
        self->strokeStarted = true;
        self->currentLine = dot->group;
        // With 4 dots, starting on dot 4 gives step -1 and lastDot 5, and 5 - 1 matches 4.
        // Starting on dot 3 also expects 4, so the stroke fails. Starting on dot 1 gives 0 + 1 =
        // 1.
        self->ascending = dot->number == 1;
        step = self->ascending ? 1 : -1;
        // Only the line's last dot can start a descending stroke.
        if (!self->ascending)
            self->lastDot = CountOf(self, self->currentLine) + 1;
    }
    else
    {
        // The reset goes to the line being drawn, not to the line of the dot just hit.
        if (dot->group != self->currentLine)
            return FailStroke(self);
        step = self->ascending ? 1 : -1;
    }
    // Skipped, backward and repeated dots all fail here: going up from dot 2 only 3 passes, so a
    // second report of 2 breaks the stroke.
    if (self->lastDot + step != dot->number)
        return FailStroke(self);

    SequenceItem_SetMarked(dot, true);
    PlayLevelSound(g_StrokeOrderLiterals, kStrokeDotSound);
    self->lastDot = dot->number;
    const bool atEnd = self->ascending ? dot->number == CountOf(self, dot->group) : dot->number == 1;
    if (atEnd && dot->group == 1)
        self->lineOneComplete = true;
    else if (atEnd && dot->group == 2)
        self->lineTwoComplete = true;
    // The flags outlive the stroke, so the two lines may be drawn in either order and in separate
    // touches.
    if (self->lineOneComplete && self->lineTwoComplete)
    {
        SolveBoard(self);
        PlayLevelSound(g_StrokeOrderLiterals, kStrokeSuccessSound, 1.0f, 1.0f, 0.0f);
    }
}

void StrokeOrderController_BreakStroke(Game_StrokeOrderController* self)
{
    // A swipe that hasn't met a dot yet has no line to lose, so it goes on.
    if (self->strokeActive && self->strokeStarted)
        FailStroke(self);
}

void StrokeOrderController_AdvanceStage(Game_StrokeOrderController* self)
{
    if (self->stage < 2)
    {
        // The stage is read before it goes up: stage 0 slides to 20, stage 1 to 40. At stage 2 the
        // final tween plays instead and the stage stays.
        Slide(self, kStrokeSlideX[self->stage]);
        ++self->stage;
    }
    else if (self->stage == 2)
        PlayAllById(self, kStrokeFinalTween);
    else
        ++self->stage;
}

void StrokeOrderController_BoardSolvedHandler(Game_StrokeOrderController* self)
{
    // The exact comparison lets only the third call through; a fourth makes the count 4 and
    // returns, so the level isn't cleared again.
    if (++self->boardsSolved != kStrokeBoards)
        return;
    SetActive(Need(self->successObject), true);
    LevelSceneController_ClearLevelAfter(&self->base, kStrokeClearDelay);
}

void StrokeOrderController_ResetBoard(Game_StrokeOrderController* self)
{
    // If these stayed set, the first line finished on the next board would solve it alone.
    self->lineOneComplete = false;
    self->lineTwoComplete = false;
    SetActive(Need(self->successObject), false);
}

void StrokeOrderController_ShowAlternate(Game_StrokeOrderController* self)
{
    SetActive(Need(self->firstAlternate), false);
    SetActive(Need(self->secondAlternate), true);
    SetActive(Need(self->successObject), false);
}

VO2ROD_CLASS_BEGIN(Game_StrokeOrderController, VUZ_GAME_IMAGE, "", "StrokeOrderController",
                   VO2ROD_DEF(Game_LevelSceneController), kTypeAttrPublic)
    typedef Game_StrokeOrderController_StaticFields Statics;
    VO2ROD_FIELD(lineOneCount, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(lineTwoCount, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(board, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(firstAlternate, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(secondAlternate, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(tweenDriver, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(LineOneReset, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(LineTwoReset, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(currentLine, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(strokeActive, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(lineOneComplete, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(lineTwoComplete, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(ascending, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(strokeStarted, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(stage, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(lastDot, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(boardsSolved, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(strokeBegunByDot, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "StrokeOrderController", kFieldAttrPrivate | kFieldAttrStatic);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("get_Instance", StrokeOrderController_get_Instance, "StrokeOrderController", "",
                  api | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD(".ctor", StrokeOrderController_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Awake", StrokeOrderController_Awake, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", StrokeOrderController_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("BeginStroke", StrokeOrderController_BeginStroke, "System.Void", "", api);
    VO2ROD_METHOD("EndStroke", StrokeOrderController_EndStroke, "System.Void", "", api);
    // The dots and the blocker report by these names.
    VO2ROD_METHOD("ItemTapped", StrokeOrderController_OnDotTouched, "System.Void", "SequenceItem", api);
    VO2ROD_METHOD("CancelSequence", StrokeOrderController_BreakStroke, "System.Void", "", api);
    VO2ROD_METHOD("AdvanceStage", StrokeOrderController_AdvanceStage, "System.Void", "", api);
    VO2ROD_METHOD("BoardSolvedHandler", StrokeOrderController_BoardSolvedHandler, "System.Void", "", api);
    VO2ROD_METHOD("ResetBoard", StrokeOrderController_ResetBoard, "System.Void", "", api);
    VO2ROD_METHOD("ShowAlternate", StrokeOrderController_ShowAlternate, "System.Void", "", api);
VO2ROD_CLASS_END()
