/*
 * Steps an animator's integer parameter from a coroutine, with a sound at each step, then asks the
 * intro sequence for its next page. Start builds the routine object and hands it to the engine,
 * which resumes MoveNext after each wait left in current. The routine reads the animator, interval
 * and intro through its owner when it needs them, so a changed interval takes effect from the next
 * step.
 */
#include "Game/IntroCounterAnimator.h"
#include "Game/GameImage.h"
#include "Game/IntroSequence.h"
#include "Game/LevelFlowServices.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/AnimationModule/Animator.h"
#include "VuruzEngine/CoreModule/Coroutines.h"
#include "VuruzEngine/CoreModule/MonoBehaviour.h"

namespace
{
const char kCountParameter[] = "Count";
const char kStepSound[] = "IntroStep";
const float kFirstWait = 2.5f;
const float kNextPageDelay = 2.0f;
const int32_t kLastCount = 4;

ScriptingObject* WaitFor(float seconds)
{
    auto* wait = vo2rod_collections::NewObject<VuruzEngine_WaitForSeconds>(VO2ROD_CLASS(VuruzEngine_WaitForSeconds));
    WaitForSeconds_ctor(wait, seconds);
    return &wait->base.header;
}
} // namespace

void IntroCounterAnimator_Start(Game_IntroCounterAnimator* self)
{
    auto* routine = reinterpret_cast<Game_IntroCounterRoutine*>(
        GameRoutine_New(VO2ROD_CLASS(Game_IntroCounterRoutine), kFirstWait));
    // Must be set before the routine counts: MoveNext follows the owner without a check once the
    // first wait is over.
    routine->owner = self;
    MonoBehaviour_StartCoroutine(&self->base, reinterpret_cast<ScriptingObject*>(routine));
}

bool IntroCounterRoutine_MoveNext(Game_IntroCounterRoutine* self)
{
    // state: 0 before the first wait, then the count reached; -1 once ended.
    if (self->base.state < 0)
        return false;
    if (self->base.state == 0)
    {
        self->base.current = WaitFor(self->base.delay);
        self->base.state = 1;
        return true;
    }
    Game_IntroCounterAnimator* owner = self->owner;
    // The state stays at 1 through the whole count, so count alone carries the progress from one
    // resume to the next.
    if (self->count < kLastCount)
    {
        // Raised before use, so the animator receives 1, 2, 3 and 4. The fourth step also waits
        // one interval before the routine ends.
        ++self->count;
        Animator_SetInteger(owner->animator, scripting_string_new(kCountParameter), self->count);
        GetLevelFlowServices().playSound(scripting_string_new(kStepSound));
        self->base.current = WaitFor(owner->interval);
        return true;
    }
    // Marks the end, so a further MoveNext returns false and cannot ask for a second page. With
    // the default interval this point comes about 2.5 + 4 * 1.333 = 7.8 seconds after the start,
    // and the page switch follows 2 seconds later.
    self->base.state = -1;
    self->base.current = nullptr;
    IntroSequence_ShowNextPage(Need(owner->intro), kNextPageDelay);
    return false;
}

namespace
{
void IntroCounterAnimator_ctor(Game_IntroCounterAnimator* self)
{
    // Seconds between two counts, also used after the last one.
    self->interval = 1.333f;
}
} // namespace

VO2ROD_CLASS_BEGIN(Game_IntroCounterRoutine, VUZ_GAME_IMAGE, "", "IntroCounterRoutine", VO2ROD_DEF(System_Object),
                   kTypeAttrSealed)
    DescribeGameRoutine(builder);
    VO2ROD_FIELD(owner, "IntroCounterAnimator", kFieldAttrPublic);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("MoveNext", IntroCounterRoutine_MoveNext, "System.Boolean", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(Game_IntroCounterAnimator, VUZ_GAME_IMAGE, "", "IntroCounterAnimator",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(intro, "IntroSequence", kFieldAttrPublic);
    VO2ROD_FIELD(animator, "VuruzEngine.Animator", kFieldAttrPublic);
    VO2ROD_FIELD(interval, "System.Single", kFieldAttrPublic);
    VO2ROD_METHOD("Start", IntroCounterAnimator_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD(".ctor", IntroCounterAnimator_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
