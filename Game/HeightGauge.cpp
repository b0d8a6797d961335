/*
 * Turns a handle's world height into a value that is refreshed only when the handle moves. Start
 * fixes the range, registers the measurement as a listener of the moved event and measures once.
 * After that, Update compares heights each frame and raises the event on a change, which reaches
 * the measurement and any other listener.
 */
#include "Game/HeightGauge.h"
#include <cmath>
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Game/WorkZone.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

// Created here so that the event exists before Start adds its listener.
void HeightGauge_ctor(Game_HeightGauge* self)
{
    self->moved = VuruzEvent_New();
}

void HeightGauge_Start(Game_HeightGauge* self)
{
    // Computed once: changing top or bottom afterwards does not alter the measurement.
    self->range = self->top - self->bottom;
    self->lastY = Transform_get_position(TransformOf(self)).y;
    // The listener is given by name, so Measure must stay registered under that name in the class
    // block.
    ListenTo(self->moved, reinterpret_cast<ScriptingObject*>(self), "Measure");
    // Gives a value before the first movement.
    HeightGauge_Measure(self);
}

void HeightGauge_Update(Game_HeightGauge* self)
{
    const float y = Transform_get_position(TransformOf(self)).y;
    self->deltaY = y - self->lastY;
    if (self->deltaY != 0.0f)
        VuruzEvent_Invoke(Need(self->moved));
    // Stores the height read before the event, so if a listener moves the handle, the next Update
    // sees that as a new move.
    self->lastY = y;
}

void HeightGauge_Measure(Game_HeightGauge* self)
{
    // Height is taken from world zero, not from the bottom. With top 3 and bottom -3 the range is
    // 6: y 3 gives 1, y 0 gives 0 and y -1.5 gives 0.5. The absolute value also hides the sign of
    // a reversed range.
    self->value = std::fabs(Transform_get_position(TransformOf(self)).y / self->range * 2.0f);
}

float HeightGauge_get_Value(Game_HeightGauge* self)
{
    return self->value;
}

// Lasts until the next movement, when the measurement replaces it.
void HeightGauge_set_Value(Game_HeightGauge* self, float value)
{
    self->value = value;
}

VO2ROD_CLASS_BEGIN(Game_HeightGauge, VUZ_GAME_IMAGE, "", "HeightGauge", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(top, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(bottom, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(moved, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(value, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(range, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(lastY, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(deltaY, "System.Single", kFieldAttrPrivate);
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD(".ctor", HeightGauge_ctor, "System.Void", "", accessor);
    VO2ROD_METHOD("Start", HeightGauge_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", HeightGauge_Update, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Measure", HeightGauge_Measure, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("get_Value", HeightGauge_get_Value, "System.Single", "", accessor);
    VO2ROD_METHOD("set_Value", HeightGauge_set_Value, "System.Void", "System.Single", accessor);
VO2ROD_CLASS_END()
