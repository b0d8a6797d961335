/*
 * Drives the two-step state machine that the wait-then-act coroutines share. A routine is created
 * in the first state, and each GameRoutine_Next call moves it on and tells the caller whether to
 * yield the wait, act or stop. The describe function registers the common interfaces, fields and
 * members on a routine's class.
 */
#include "Game/GameRoutine.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/CoreModule/Coroutines.h"

namespace
{
enum : int32_t
{
    kStateFirst = 0,
    kStateWaited = 1,
    kStateEnded = -1,
};

ScriptingObject* GameRoutine_get_Current(GameRoutine* self)
{
    return self->current;
}

void GameRoutine_Reset(GameRoutine*)
{
    RaiseCorlibException("System", "NotSupportedException", "Specified method is not supported.");
}

// Ends the routine from whatever state it is in: the next step then reports done, and the action
// is skipped if it was still waiting.
void GameRoutine_Dispose(GameRoutine* self)
{
    self->state = kStateEnded;
}
} // namespace

// The class must belong to a struct that begins with GameRoutine, because the fields are written
// through that type.
GameRoutine* GameRoutine_New(ScriptingClass* klass, float delay)
{
    auto* self = vo2rod_collections::NewObject<GameRoutine>(klass);
    self->state = kStateFirst;
    self->current = nullptr;
    self->delay = delay;
    return self;
}

ScriptingObject* GameRoutine_WaitFor(float seconds)
{
    auto* wait = vo2rod_collections::NewObject<VuruzEngine_WaitForSeconds>(VO2ROD_CLASS(VuruzEngine_WaitForSeconds));
    WaitForSeconds_ctor(wait, seconds);
    return &wait->base.header;
}

// Successive calls return wait, act, done, and then done for as long as it is called.
GameRoutineStep GameRoutine_Next(GameRoutine* self)
{
    switch (self->state)
    {
        case kStateFirst:
            self->current = GameRoutine_WaitFor(self->delay);
            self->state = kStateWaited;
            return kGameRoutineWait;
        case kStateWaited:
            // Ended before the caller acts, so an action that raises or steps the routine again
            // cannot run twice.
            self->state = kStateEnded;
            return kGameRoutineAct;
        default:
            return kGameRoutineDone;
    }
}

void DescribeGameRoutine(ClassBuilder& builder)
{
    typedef GameRoutine ThisStruct;
    builder.Interface("System.Collections.IEnumerator");
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(state, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(current, "System.Object", kFieldAttrPrivate);
    VO2ROD_FIELD(delay, "System.Single", kFieldAttrPublic);
    const uint32_t member = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("get_Current", GameRoutine_get_Current, "System.Object", "", member | kMethodAttrSpecialName);
    VO2ROD_METHOD("Reset", GameRoutine_Reset, "System.Void", "", member);
    VO2ROD_METHOD("Dispose", GameRoutine_Dispose, "System.Void", "", member);
}
