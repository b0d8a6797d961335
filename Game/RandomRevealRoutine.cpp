/*
 * Runs as a hand-written coroutine: each MoveNext call does one slice of work and returns whether
 * there is more to come. The sounded flag splits it into two phases, the opening wait driven by
 * GameRoutine_Next and then a loop that drains the level's own hiddenItems list. A negative
 * base.state marks the end.
 */
#include "Game/RandomRevealRoutine.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/SceneListTypes.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Random.h"

Game_RandomRevealRoutine* RandomRevealRoutine_New(Game_RandomRevealLevel* owner)
{
    auto* self = reinterpret_cast<Game_RandomRevealRoutine*>(
        GameRoutine_New(VO2ROD_CLASS(Game_RandomRevealRoutine), kRevealFirstWait));
    self->owner = owner;
    return self;
}

bool RandomRevealRoutine_MoveNext(Game_RandomRevealRoutine* self)
{
    // After the act result the code falls through, so the first item appears in the same call as
    // the sound.
    if (!self->sounded)
    {
        if (GameRoutine_Next(&self->base) != kGameRoutineAct)
            return self->base.state > 0;
        self->sounded = true;
        self->base.state = 1;
        PlayLevelSound(g_RandomRevealLiterals, kRevealSound);
    }
    if (self->base.state < 0)
        return false;
    Game_RandomRevealLevel* owner = self->owner;
    ManagedList<VuruzEngine_GameObject*>* hidden = Need(owner->hiddenItems);
    const int32_t left = List_get_Count(hidden);
    if (left > 0)
    {
        // The upper bound is exclusive: with 3 left, pick is 0, 1 or 2.
        const int32_t pick = Random_Range(0, left);
        SetActive(Need(List_get_Item(hidden, pick)), true);
        // Removal prevents a second pick of the same item and shrinks the count that ends the
        // loop.
        List_RemoveAt(hidden, pick);
        self->base.current = GameRoutine_WaitFor(Random_Range(owner->waitMin, owner->waitMax));
        return true;
    }
    // Later calls stop at the state check above, so the follow-up is scheduled once.
    self->base.state = -1;
    self->base.current = nullptr;
    RunDelayed(reinterpret_cast<ScriptingObject*>(owner), g_RandomRevealLiterals.Text(kRevealAfterReveal),
               kRevealAfterRevealDelay);
    return false;
}

VO2ROD_CLASS_BEGIN(Game_RandomRevealRoutine, VUZ_GAME_IMAGE, "", "RandomRevealRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(owner, "RandomRevealLevel", kFieldAttrPublic);
    VO2ROD_FIELD(sounded, "System.Boolean", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", RandomRevealRoutine_MoveNext, "System.Boolean", "", kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()
