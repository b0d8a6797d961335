/*
 * Runs a drag puzzle in which a press stores the current piece and a release measures it against
 * the slot with the same index. Near pieces are marked through the busy flag of their own script,
 * found from the transform. The count reads the same flags through the separate pieceScripts
 * array, and a full count shows the success object, shuts the input gate and starts the finishing
 * tween.
 */
#include "Game/LvlSlotFit6.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PressToFront.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// The six piece rows come first and follow the order of pieces and slots, since a name's position
// becomes the array index: ShelfClock gives 2. The tween id stays after them, outside the range
// searched for pieces.
#define SLOT_FIT6_LITERALS(X)                                                                                          \
    X(kPiece1, "piece 1", "ShelfBook")                                                                                \
    X(kPiece2, "piece 2", "ShelfCup")                                                                                 \
    X(kPiece3, "piece 3", "ShelfClock")                                                                               \
    X(kPiece4, "piece 4", "ShelfPlant")                                                                               \
    X(kPiece5, "piece 5", "ShelfLamp")                                                                                \
    X(kPiece6, "piece 6", "ShelfVase")                                                                                \
    X(kFinishTween, "finish tween id", "ShelfDone")
enum SlotFit6Literal { SLOT_FIT6_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {SLOT_FIT6_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlSlotFit6", kRows);
// Keep this equal to the number of piece rows above; a smaller value would leave the last names
// unrecognised.
const size_t kPieceCount = 6;
// An unnamed piece is never near enough.
const float kUnnamedDistance = 99.0f;

void LvlSlotFit6_ctor(Game_LvlSlotFit6* self)
{
    self->snapDistance = 0.5f;
    self->sortCounter = 3;
    self->depth = 0.00001f;
}

// Schedules no clear itself. Input is shut off before the tween starts, so the gate is already
// closed while the finish plays.
void Complete(Game_LvlSlotFit6* self)
{
    SetActive(self->successObject, true);
    SetEnabled(self->inputGate, false);
    PlayTweensById(g_Literals, kFinishTween);
}
} // namespace

void LvlSlotFit6_BringToFront(Game_LvlSlotFit6* self, VuruzEngine_SpriteRenderer* renderer,
                              VuruzEngine_Transform* transform)
{
    // The helper receives the addresses of the counter and depth, so both persist across presses.
    BringToFront(&self->sortCounter, &self->depth, renderer, transform);
    self->currentPiece = transform;
}

void LvlSlotFit6_OnPieceReleased(Game_LvlSlotFit6* self)
{
    const int32_t i = NamedIndex(self->currentPiece, g_Literals, kPiece1, kPieceCount);
    // The conditional also keeps a negative index away from the arrays. The stand-off value of 99
    // works only while snapDistance is 99 or less; with the default 0.5 the test 99 < 0.5 fails
    // and the piece stays unplaced.
    const float distance =
        i < 0 ? kUnnamedDistance
              : PlanarDistance(ArrayItem<VuruzEngine_Transform*>(self->pieces, i),
                               ArrayItem<VuruzEngine_Transform*>(self->slots, i));
    if (distance < self->snapDistance)
        Need(static_cast<Game_PressToFront*>(SiblingOf(self->currentPiece, VO2ROD_CLASS(Game_PressToFront))))->busy = true;
    LvlSlotFit6_CountPlaced(self);
}

void LvlSlotFit6_CountPlaced(Game_LvlSlotFit6* self)
{
    // The flag was set on the script found beside the piece, so pieceScripts must hold the scripts
    // of those same pieces. A script listed here that no release can mark would keep placed below
    // count for good. With six entries, five flags set give 5 against 6 and nothing happens.
    const int32_t count = scripting_array_length32(Need(self->pieceScripts));
    int32_t placed = 0;
    for (int32_t i = 0; i < count; ++i)
        placed += Need(ArrayItem<Game_PressToFront*>(self->pieceScripts, i))->busy ? 1 : 0;
    if (placed == count)
        Complete(self);
}

// Independent of the placement state: it reads no flags and does not affect the count.
void LvlSlotFit6_ShowObject(Game_LvlSlotFit6* self)
{
    SetActive(self->shownObject, true);
}

VO2ROD_CLASS_BEGIN(Game_LvlSlotFit6, VUZ_GAME_IMAGE, "", "LvlSlotFit6", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(pieces, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(slots, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(pieceScripts, "PressToFront[]", kFieldAttrPublic);
    VO2ROD_FIELD(snapDistance, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(shownObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(finishTween, "Tweens.TweenAnimation", kFieldAttrPublic);
    VO2ROD_FIELD(inputGate, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(currentPiece, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(sortCounter, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(depth, "System.Single", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlSlotFit6_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("BringToFront", LvlSlotFit6_BringToFront, "System.Void",
                  "VuruzEngine.SpriteRenderer,VuruzEngine.Transform", api);
    VO2ROD_METHOD("OnPieceReleased", LvlSlotFit6_OnPieceReleased, "System.Void", "", api);
    VO2ROD_METHOD("CountPlaced", LvlSlotFit6_CountPlaced, "System.Void", "", api);
    VO2ROD_METHOD("ShowObject", LvlSlotFit6_ShowObject, "System.Void", "", api);
VO2ROD_CLASS_END()
