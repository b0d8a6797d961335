/*
 * Handles the press, release and completion of a drag puzzle. A press goes through BringToFront,
 * which remembers the piece; the release takes no argument and judges that remembered piece. A
 * piece near enough to its slot gets its script's busy flag set, and the flags are then counted to
 * decide whether to complete. The press must therefore come before the release it belongs to.
 */
#include "Game/LvlSlotFit4.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/PressToFront.h"
#include "Platform/VO2ROD/ClassDefinition.h"

namespace
{
// The piece rows must stay together and in the order of the pieces and slots arrays, because the
// index found by name is used on both. PieceStar, the third row, gives 2 and so compares pieces[2]
// with slots[2].
#define SLOT_FIT4_LITERALS(X)                                                                                          \
    X(kPiece1, "piece 1", "PieceSun")                                                                                 \
    X(kPiece2, "piece 2", "PieceMoon")                                                                                \
    X(kPiece3, "piece 3", "PieceStar")                                                                                \
    X(kPiece4, "piece 4", "PieceCloud")                                                                               \
    X(kCompletionTrigger, "completion trigger", "Complete")
enum SlotFit4Literal { SLOT_FIT4_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {SLOT_FIT4_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlSlotFit4", kRows);
// Must equal the number of piece rows, so that the name search stops before the completion
// trigger.
const size_t kPieceCount = 4;

Game_PressToFront* PieceScript(VuruzEngine_Transform* piece)
{
    return Need(static_cast<Game_PressToFront*>(SiblingOf(piece, VO2ROD_CLASS(Game_PressToFront))));
}

void LvlSlotFit4_ctor(Game_LvlSlotFit4* self)
{
    self->snapDistance = 0.5f;
    self->sortCounter = 5;
    self->depth = 0.00001f;
}
} // namespace

void LvlSlotFit4_BringToFront(Game_LvlSlotFit4* self, VuruzEngine_SpriteRenderer* renderer,
                              VuruzEngine_Transform* transform)
{
    // Counter and depth go in by address, so they carry over from one press to the next.
    BringToFront(&self->sortCounter, &self->depth, renderer, transform);
    self->currentPiece = transform;
}

void LvlSlotFit4_OnPieceReleased(Game_LvlSlotFit4* self)
{
    const int32_t i = NamedIndex(self->currentPiece, g_Literals, kPiece1, kPieceCount);
    // The index test comes first so that a piece with an unknown name never reaches the arrays.
    // The distance test is strict: with a snapDistance of 0.5, a piece exactly 0.5 away is not
    // placed.
    if (i >= 0 &&
        PlanarDistance(ArrayItem<VuruzEngine_Transform*>(self->pieces, i), ArrayItem<VuruzEngine_Transform*>(self->slots, i)) <
            self->snapDistance)
        PieceScript(self->currentPiece)->busy = true;
    LvlSlotFit4_CountPlaced(self);
}

void LvlSlotFit4_CountPlaced(Game_LvlSlotFit4* self)
{
    // Counts afresh from the flags instead of keeping a tally, so releasing a placed piece again
    // cannot count it twice.
    const int32_t count = scripting_array_length32(Need(self->pieces));
    int32_t placed = 0;
    for (int32_t i = 0; i < count; ++i)
        placed += PieceScript(ArrayItem<VuruzEngine_Transform*>(self->pieces, i))->busy ? 1 : 0;
    if (placed == count)
        LvlSlotFit4_Complete(self);
}

void LvlSlotFit4_Complete(Game_LvlSlotFit4* self)
{
    SetActive(self->successObject, true);
    // The delay leaves the success object and the animation on show for 3 seconds before the level
    // clears.
    LevelSceneController_ClearLevelAfter(&self->base, kSlotFit4ClearSeconds);
    SetLevelTrigger(self->animator, g_Literals, kCompletionTrigger);
}

VO2ROD_CLASS_BEGIN(Game_LvlSlotFit4, VUZ_GAME_IMAGE, "", "LvlSlotFit4", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(pieces, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(slots, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(snapDistance, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(currentPiece, "VuruzEngine.Transform", kFieldAttrPrivate);
    VO2ROD_FIELD(sortCounter, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(depth, "System.Single", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlSlotFit4_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("BringToFront", LvlSlotFit4_BringToFront, "System.Void",
                  "VuruzEngine.SpriteRenderer,VuruzEngine.Transform", api);
    VO2ROD_METHOD("OnPieceReleased", LvlSlotFit4_OnPieceReleased, "System.Void", "", api);
    VO2ROD_METHOD("CountPlaced", LvlSlotFit4_CountPlaced, "System.Void", "", api);
    VO2ROD_METHOD("Complete", LvlSlotFit4_Complete, "System.Void", "", api);
VO2ROD_CLASS_END()
