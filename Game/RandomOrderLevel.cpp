/*
 * Asks for targets in a drawn order and checks each pick against the current one. Start draws an
 * order and turns the pointers; after that Pick drives everything. The remaining list holds the
 * targets still to be asked, without the current one. A target's disabled behaviour marks it as
 * hit, and a miss uses that mark to find what to reset.
 */
#include "Game/RandomOrderLevel.h"
#include "Game/GameImage.h"
#include "Game/LevelLiterals.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
#define RANDOM_ORDER_LITERALS(X)                                                                                       \
    X(kHitSound, "hit sound", "OrderHit")                                                                              \
    X(kHitBool, "hit bool", "Hit")
enum RandomOrderLiteral
{
    RANDOM_ORDER_LITERALS(LEVEL_LITERAL_ID)
};
const LevelLiteralRow kRandomOrderRows[] = {RANDOM_ORDER_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("RandomOrderLevel", kRandomOrderRows);

// Targets are numbered 0 to 4, and the rotations, animators and behaviours are all indexed by that
// number.
const int32_t kTargets = 5;

VuruzEngine_Animator* AnimatorOf(Game_RandomOrderLevel* self, int32_t target)
{
    return ArrayItem<VuruzEngine_Animator*>(self->targetAnimators, target);
}

VuruzEngine_Behaviour* BehaviourOf(Game_RandomOrderLevel* self, int32_t target)
{
    return Need(List_get_Item(Need(self->targetBehaviours), target));
}

// Both pointers turn to the same Euler angles within one second. Call it after current has
// changed.
void Point(Game_RandomOrderLevel* self)
{
    const VuruzEngine_Vector3 angles = ArrayItem<VuruzEngine_Vector3>(self->targetRotations, self->current);
    Tweens_Rotate(Need(self->pointerOne), angles, 1.0f);
    Tweens_Rotate(Need(self->pointerTwo), angles, 1.0f);
}

// The first target is drawn at once, which leaves four in the list.
void NewOrder(Game_RandomOrderLevel* self)
{
    self->remaining = IndexList(kTargets);
    self->current = DrawWithoutRepeat(self->remaining);
}
} // namespace

void RandomOrderLevel_Start(Game_RandomOrderLevel* self)
{
    LevelSceneController_Start(&self->base);
    NewOrder(self);
    Point(self);
}

void RandomOrderLevel_Pick(Game_RandomOrderLevel* self, int32_t target)
{
    if (target == self->current)
    {
        // The count before each draw is 4, 3, 2 and 1 on the first four hits; on the fifth it is
        // 0, so the level clears.
        if (List_get_Count(self->remaining) > 0)
        {
            self->current = DrawWithoutRepeat(self->remaining);
            Point(self);
        }
        else
        {
            LevelSceneController_ClearLevelAfter(&self->base, 3.0f);
            SetActive(self->doneObject, true);
        }
        // Current may already be the next target here, so the hit one is addressed by the
        // parameter.
        SetBool(AnimatorOf(self, target), g_Literals.Text(kHitBool), true);
        SetEnabled(BehaviourOf(self, target), false);
        PlayLevelSound(g_Literals, kHitSound, 0.3f, 0.0f, 0.0f);
        return;
    }
    // A miss throws away all progress: five new targets are drawn, and the one just asked for may
    // come first again.
    NewOrder(self);
    // Only targets whose behaviour is off were hit, so the others are left alone. The loop runs
    // over the behaviours list, and the animators array must be at least as long.
    for (int32_t i = 0; i < List_get_Count(Need(self->targetBehaviours)); ++i)
        if (!Behaviour_get_enabled(BehaviourOf(self, i)))
        {
            SetEnabled(BehaviourOf(self, i), true);
            SetBool(AnimatorOf(self, i), g_Literals.Text(kHitBool), false);
        }
    // The pointers turn on a miss too, since NewOrder has replaced current.
    Point(self);
    AudioController_Stop(g_Literals.Text(kHitSound), 0.5f);
}

VO2ROD_CLASS_BEGIN(Game_RandomOrderLevel, VUZ_GAME_IMAGE, "", "RandomOrderLevel", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    (void)ListRecords<VuruzEngine_Behaviour*>::ListClass();
    (void)ListRecords<int32_t>::ListClass();
    const uint32_t pub = kFieldAttrPublic;
    VO2ROD_FIELD(doneObject, "VuruzEngine.GameObject", pub);
    VO2ROD_FIELD(targetRotations, "VuruzEngine.Vector3[]", pub);
    VO2ROD_FIELD(targetAnimators, "VuruzEngine.Animator[]", pub);
    VO2ROD_FIELD(targetBehaviours, "System.Collections.Generic.List`1<VuruzEngine.Behaviour>", pub);
    VO2ROD_FIELD(pointerOne, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(pointerTwo, "VuruzEngine.Transform", pub);
    VO2ROD_FIELD(remaining, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPrivate);
    VO2ROD_FIELD(current, "System.Int32", kFieldAttrPrivate);
    const uint32_t op = kMethodAttrPublic;
    VO2ROD_METHOD("Start", RandomOrderLevel_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Pick", RandomOrderLevel_Pick, "System.Void", "System.Int32", op);
VO2ROD_CLASS_END()
