/*
 * Converts an object's vertical motion into an event and a running sum. Start takes the first
 * height as baseline, each Update compares the new height with the last one, and listeners of the
 * parameterless event fetch the sum through get_total.
 */
#include "Game/PositionEventRelay.h"
#include "Game/GameImage.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

void PositionEventRelay_ctor(Game_PositionEventRelay* self)
{
    self->onMove = VuruzEvent_New();
}

void PositionEventRelay_Start(Game_PositionEventRelay* self)
{
    // Without this baseline the first Update would count the starting height as movement: an
    // object placed at 3 would begin with a total of 3.
    self->lastY = Transform_get_position(TransformOf(self)).y;
}

// The total is brought up to date before the event, so every listener reads this frame's movement.
void PositionEventRelay_Update(Game_PositionEventRelay* self)
{
    const float y = Transform_get_position(TransformOf(self)).y;
    self->deltaY = y - self->lastY;
    // Stored before the event, so if a listener moves the object, that move is counted in the next
    // frame.
    self->lastY = y;
    if (self->deltaY == 0.0f)
        return;
    // Heights of 2, 2.5 and 1.5 add 0.5 and then -1, which leaves a total of -0.5.
    self->total += self->deltaY;
    if (self->onMove != nullptr)
        VuruzEvent_Invoke(self->onMove);
}

float PositionEventRelay_get_total(Game_PositionEventRelay* self)
{
    return self->total;
}

VO2ROD_CLASS_BEGIN(Game_PositionEventRelay, VUZ_GAME_IMAGE, "", "PositionEventRelay",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(onMove, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(lastY, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(deltaY, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(total, "System.Single", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", PositionEventRelay_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("Start", PositionEventRelay_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", PositionEventRelay_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_total", PositionEventRelay_get_total, "System.Single", "", accessor);
VO2ROD_CLASS_END()
