#pragma once
#include <cstdint>
#include "Game/LevelLiterals.h"
#include "Game/LevelSceneController.h"
#include "Game/SequenceItem.h"
#include "Platform/Tweens/TweenAnimation.h"
#include "VuruzEngine/CoreModule/VuruzEvent.h"

// StrokeOrderController: the dot puzzle of two lines drawn in strokes. A stroke starts on an end dot
// of a line and must pass every dot of that line in order, from either end; both lines complete
// solve the board, and the third solved board clears the level. The dots report through the
// operation "ItemTapped" and go dark on their line's reset notification.
struct Game_StrokeOrderController
{
    Game_LevelSceneController base;
    int32_t lineOneCount;
    int32_t lineTwoCount;
    VuruzEngine_Transform* board;
    VuruzEngine_GameObject* firstAlternate;
    VuruzEngine_GameObject* secondAlternate;
    Tweens_TweenAnimation* tweenDriver;
    VuruzEngine_GameObject* successObject;
    // The dots of each line listen here while they are enabled.
    VuruzEngine_Events_VuruzEvent* LineOneReset;
    VuruzEngine_Events_VuruzEvent* LineTwoReset;
    int32_t currentLine; // 0 until the stroke's first dot
    bool strokeActive;
    bool lineOneComplete;
    bool lineTwoComplete;
    bool ascending;
    bool strokeStarted;
    int32_t stage;
    int32_t lastDot;
    int32_t boardsSolved;
    bool strokeBegunByDot; // this frame's touch began was taken by a dot's report before the frame's update
};
struct Game_StrokeOrderController_StaticFields
{
    Game_StrokeOrderController* s_Instance;
};
VO2ROD_DECLARE_CLASS(Game_StrokeOrderController);

constexpr int32_t kStrokeBoards = 3;

// The level's texts: audio ids, the tween ids of each solved board (in board order) and of the last.
#define STROKE_ORDER_LITERALS(X)                                                                                  \
    X(kStrokeDotSound, "dot sound", "stroke_dot")                                                                \
    X(kStrokeSuccessSound, "success sound", "stroke_solved")                                                     \
    X(kStrokeFirstBoardTween, "first board tween", "board_one")                                                  \
    X(kStrokeSecondBoardTween, "second board tween", "board_two")                                                \
    X(kStrokeThirdBoardTween, "third board tween", "board_three")                                                \
    X(kStrokeFinalTween, "final tween", "boards_done")
enum StrokeOrderLiteral
{
    STROKE_ORDER_LITERALS(LEVEL_LITERAL_ID)
};
extern LevelLiteralTable g_StrokeOrderLiterals;
constexpr float kStrokeSlideX[] = {20.0f, 40.0f};
constexpr float kStrokeSlideSeconds = 2.0f;
constexpr float kStrokeSlideDelay = 1.0f;
constexpr float kStrokeClearDelay = 1.5f;

Game_StrokeOrderController* StrokeOrderController_get_Instance();
void StrokeOrderController_ctor(Game_StrokeOrderController* self);
void StrokeOrderController_Awake(Game_StrokeOrderController* self);
void StrokeOrderController_Update(Game_StrokeOrderController* self);
void StrokeOrderController_BeginStroke(Game_StrokeOrderController* self);
void StrokeOrderController_EndStroke(Game_StrokeOrderController* self);
void StrokeOrderController_OnDotTouched(Game_StrokeOrderController* self, Game_SequenceItem* dot);
void StrokeOrderController_BreakStroke(Game_StrokeOrderController* self);
void StrokeOrderController_AdvanceStage(Game_StrokeOrderController* self);
void StrokeOrderController_BoardSolvedHandler(Game_StrokeOrderController* self);
void StrokeOrderController_ResetBoard(Game_StrokeOrderController* self);
void StrokeOrderController_ShowAlternate(Game_StrokeOrderController* self);
