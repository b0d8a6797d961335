/*
 * Fills in and registers the animation key value type, with compile-time checks that hold its
 * memory layout in place.
 */
#include "VuruzEngine/CoreModule/Keyframe.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

static_assert(sizeof(VuruzEngine_Keyframe) == 28, "a key is 28 bytes, as in the engine");
// Four 4-byte floats precede this field, hence 16; a field inserted or reordered before it stops
// the build.
static_assert(offsetof(VuruzEngine_Keyframe, weightedMode) == 16, "weighted mode after the four floats");
static_assert(offsetof(VuruzEngine_Keyframe, outWeight) == 24, "out weight last");

void Keyframe_ctor(VuruzEngine_Keyframe* self, float time, float value)
{
    self->time = time;
    self->value = value;
    self->inSlope = 0.0f;
    self->outSlope = 0.0f;
    // Zero here and in both weights leaves no field uninitialised, which matters as the caller's
    // memory may hold anything.
    self->weightedMode = 0;
    self->inWeight = 0.0f;
    self->outWeight = 0.0f;
}

float Keyframe_get_time(VuruzEngine_Keyframe* self)
{
    return self->time;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Keyframe, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Keyframe",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(time, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(value, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(inSlope, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(outSlope, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(weightedMode, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(inWeight, "System.Single", kFieldAttrPrivate);
    VO2ROD_FIELD(outWeight, "System.Single", kFieldAttrPrivate);
VO2ROD_CLASS_END()
