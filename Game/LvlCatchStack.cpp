/*
 * Spawns falling objects on a timer, counts the placed ones and moves a climber up one step per
 * delivered piece. Spawning runs until a climb or a settle finds the climber at its top, and that
 * also plays the step tween. A hold puts off the snap to the top and the tween until the settle.
 * Separately, a cascade triggers a row of animators one by one, rescheduling itself by name; the
 * length of that row also sets how many placed objects arm the finisher.
 */
#include "Game/LvlCatchStack.h"
#include "Game/GameImage.h"
#include "Game/ManagedArrayItem.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Quaternion.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Time.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
const LevelLiteralRow kRows[] = {LVL_CATCH_STACK_LITERALS(LEVEL_LITERAL_ROW)};
const LevelLiteralTable& kTexts = g_LvlCatchStackLiterals;

// Both callers have already passed climber through Need. The snap also sets local x and z to 0,
// dropping any sideways offset gathered from climbStep.
void StepToTop(Game_LvlCatchStack* self)
{
    Transform_set_localPosition(self->climber, VuruzEngine_Vector3{0.0f, kClimberTop, 0.0f});
    TweenAnimation_DOPlay(Need(self->stepTween));
}
} // namespace

LevelLiteralTable g_LvlCatchStackLiterals("LvlCatchStack", kRows);

void LvlCatchStack_ctor(Game_LvlCatchStack* self)
{
    self->spawnInterval = 1.2f;
    self->spawning = true;
    // Starting at 1 makes the first ToggleAndCascade take the branch that hides toggleA and shows
    // toggleB.
    self->toggleCount = 1;
}

// Spawns at most once per frame. While spawning is off the timer keeps its value.
void LvlCatchStack_Update(Game_LvlCatchStack* self)
{
    if (!self->spawning)
        return;
    self->spawnTimer += Time_get_deltaTime();
    if (self->spawnTimer >= self->spawnInterval)
    {
        LvlCatchStack_Spawn(self);
        // Reset to zero, not reduced by the interval, so overshoot is lost: with frames of 0.5
        // seconds and an interval of 1.2, the spawn comes at 1.5 and the next count starts from 0.
        self->spawnTimer = 0.0f;
    }
}

void LvlCatchStack_Spawn(Game_LvlCatchStack* self)
{
    // The integer range leaves out its upper end, so this gives 0 or 1.
    const int32_t area = Random_Range(0, 2);
    // Each area takes two entries: area 0 reads corners 0 and 1, area 1 reads 2 and 3.
    const VuruzEngine_Vector2 low = ArrayItem<VuruzEngine_Vector2>(self->spawnAreas, area * 2);
    const VuruzEngine_Vector2 high = ArrayItem<VuruzEngine_Vector2>(self->spawnAreas, area * 2 + 1);
    const float x = Random_Range(low.x, high.x);
    const float y = Random_Range(low.y, high.y);
    EngineObject_Instantiate(reinterpret_cast<VuruzEngine_Object*>(Need(self->spawnPrefab)),
                             VuruzEngine_Vector3{x, y, 0.0f}, Quaternion_get_identity());
}

// Picks the height by the object's world x. Right of 2.2 it lies between -4.1 and -4.0, left of
// -7.3 between -3.6 and -2.8; in between, both limits included, it comes from the y values of
// landingRange, whose x values are not read.
float LvlCatchStack_LandingHeight(Game_LvlCatchStack* self, VuruzEngine_Transform* falling)
{
    const float x = Transform_get_position(Need(falling)).x;
    if (x > 2.2f)
        return Random_Range(-4.0f, -4.1f);
    if (x < -7.3f)
        return Random_Range(-2.8f, -3.6f);
    return Random_Range(ArrayItem<VuruzEngine_Vector2>(self->landingRange, 0).y, ArrayItem<VuruzEngine_Vector2>(self->landingRange, 1).y);
}

void LvlCatchStack_OnPlaced(Game_LvlCatchStack* self)
{
    ++self->placedCount;
    // Tested for equality, so the finisher is armed on exactly one placement and not again by
    // later ones. With an empty cascade the first count is already 1 and it is never armed.
    if (self->placedCount == scripting_array_length32(Need(self->cascade)))
        HoldToCharge_Arm(Need(self->finisher));
}

void LvlCatchStack_Climb(Game_LvlCatchStack* self)
{
    PlayLevelSound(kTexts, kCatchClimbSound);
    const VuruzEngine_Vector3 at = Transform_get_localPosition(Need(self->climber));
    // The top is tested before moving, so the step that reaches it does not stop the spawning; the
    // next Climb or Settle does. With a climbStep y of 0.5, a climber at -3.2 goes to -2.7, and
    // the following call snaps it back to -3.0.
    if (at.y >= kClimberTop)
    {
        self->spawning = false;
        // During a hold only the spawning stops here; Settle does the snap and plays the tween.
        if (!self->hold)
            StepToTop(self);
        return;
    }
    Transform_set_localPosition(self->climber, VuruzEngine_Vector3{at.x + self->climbStep.x, at.y + self->climbStep.y,
                                                                   at.z + self->climbStep.z});
}

// Stays in force until Settle clears it. Climbing below the top goes on as usual meanwhile.
void LvlCatchStack_Hold(Game_LvlCatchStack* self)
{
    self->hold = true;
}

// Ends a hold and makes up for the snap and tween that Climb left out. Below the top it only
// clears the flag.
void LvlCatchStack_Settle(Game_LvlCatchStack* self)
{
    if (Transform_get_localPosition(Need(self->climber)).y >= kClimberTop)
    {
        StepToTop(self);
        self->spawning = false;
    }
    self->hold = false;
}

void LvlCatchStack_ToggleAndCascade(Game_LvlCatchStack* self)
{
    // The old count selects the toggle: 0 shows toggleA, 1 shows toggleB, and from 2 on both stay
    // as they are while the cascade still runs.
    const int32_t before = self->toggleCount++;
    if (before == 0 || before == 1)
    {
        SetActive(Need(self->toggleA), before == 0);
        SetActive(Need(self->toggleB), before == 1);
    }
    // CascadeStep keeps its place in this field between timer calls, so it must be back at 0
    // before the first step.
    self->cascadeNext = 0;
    LvlCatchStack_CascadeStep(self);
}

// One animator of the cascade, then a short random wait before the next; the end tween plays back last.
void LvlCatchStack_CascadeStep(Game_LvlCatchStack* self)
{
    if (self->cascadeNext >= scripting_array_length32(Need(self->cascade)))
        return TweenAnimation_DOPlayBackwards(Need(self->cascadeEndTween));
    // The index moves on before the wait, so the delayed call finds the next animator. After the
    // last one, one more call runs the end tween.
    SetLevelTrigger(Need(ArrayItem<VuruzEngine_Animator*>(self->cascade, self->cascadeNext++)), kTexts, kCatchCascadeTrigger);
    RunAfter(&self->base.base, Random_Range(0.0f, kCascadeLongestWait), "CascadeStep");
}

void LvlCatchStack_Finish(Game_LvlCatchStack* self)
{
    SetActive(Need(self->finishObject), true);
    LevelSceneController_ClearLevelAfter(&self->base, kCatchClearDelay);
}

void LvlCatchStack_DestroyDoomed(Game_LvlCatchStack* self)
{
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(self->doomedObject));
}

VO2ROD_CLASS_BEGIN(Game_LvlCatchStack, VUZ_GAME_IMAGE, "", "LvlCatchStack", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    const uint32_t field = kFieldAttrPublic;
    VO2ROD_FIELD(finisher, "HoldToCharge", field);
    VO2ROD_FIELD(stepTween, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(cascadeEndTween, "Tweens.TweenAnimation", field);
    VO2ROD_FIELD(toggleA, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(toggleB, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(doomedObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(cascade, "VuruzEngine.Animator[]", field);
    VO2ROD_FIELD(climber, "VuruzEngine.Transform", field);
    VO2ROD_FIELD(climbStep, "VuruzEngine.Vector3", field);
    VO2ROD_FIELD(spawnAreas, "VuruzEngine.Vector2[]", field);
    VO2ROD_FIELD(landingRange, "VuruzEngine.Vector2[]", field);
    VO2ROD_FIELD(spawnPrefab, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(finishObject, "VuruzEngine.GameObject", field);
    VO2ROD_FIELD(spawnInterval, "System.Single", field);
    VO2ROD_FIELD(spawning, "System.Boolean", field);
    VO2ROD_FIELD(hold, "System.Boolean", field);
    VO2ROD_FIELD(toggleCount, "System.Int32", field);
    VO2ROD_FIELD(spawnTimer, "System.Single", field);
    VO2ROD_FIELD(placedCount, "System.Int32", field);
    VO2ROD_FIELD(cascadeNext, "System.Int32", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", LvlCatchStack_ctor, "System.Void", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("Update", LvlCatchStack_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Spawn", LvlCatchStack_Spawn, "System.Void", "", api);
    VO2ROD_METHOD("LandingHeight", LvlCatchStack_LandingHeight, "System.Single", "VuruzEngine.Transform", api);
    VO2ROD_METHOD("OnPlaced", LvlCatchStack_OnPlaced, "System.Void", "", api);
    VO2ROD_METHOD("Climb", LvlCatchStack_Climb, "System.Void", "", api);
    // The delivery piece reports its drop on the goal by this name.
    VO2ROD_METHOD("PieceDone", LvlCatchStack_Climb, "System.Void", "", api);
    VO2ROD_METHOD("Hold", LvlCatchStack_Hold, "System.Void", "", api);
    VO2ROD_METHOD("Settle", LvlCatchStack_Settle, "System.Void", "", api);
    VO2ROD_METHOD("ToggleAndCascade", LvlCatchStack_ToggleAndCascade, "System.Void", "", api);
    // Private to scripts, but registered because RunAfter is given this name.
    VO2ROD_METHOD("CascadeStep", LvlCatchStack_CascadeStep, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Finish", LvlCatchStack_Finish, "System.Void", "", api);
    VO2ROD_METHOD("DestroyDoomed", LvlCatchStack_DestroyDoomed, "System.Void", "", api);
VO2ROD_CLASS_END()
