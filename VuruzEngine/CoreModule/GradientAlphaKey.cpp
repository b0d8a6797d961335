/*
 * Fills an alpha key from its two values and registers it as a value type with two public floats.
 */
#include "VuruzEngine/CoreModule/GradientAlphaKey.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// Two four-byte floats without padding; an added field would stop the build here.
static_assert(sizeof(VuruzEngine_GradientAlphaKey) == 8, "alpha and time, as in the engine");

void GradientAlphaKey_ctor(VuruzEngine_GradientAlphaKey* self, float alpha, float time)
{
    self->alpha = alpha;
    self->time = time;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_GradientAlphaKey, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GradientAlphaKey",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(alpha, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(time, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()
