/*
 * Fills a colour key and registers it as a value type whose layout is pinned at compile time.
 */
#include "VuruzEngine/CoreModule/GradientColorKey.h"
#include <cstddef>
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

// Gradient_GetHashCode steps through engine-filled arrays by this size, so the third key must
// start at byte 40.
static_assert(sizeof(VuruzEngine_GradientColorKey) == 20, "four colour floats and the time, as in the engine");
static_assert(offsetof(VuruzEngine_GradientColorKey, time) == 16, "the time follows the colour");

void GradientColorKey_ctor(VuruzEngine_GradientColorKey* self, VuruzEngine_Color color, float time)
{
    self->color = color;
    self->time = time;
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_GradientColorKey, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "GradientColorKey",
                       kTypeAttrPublic | kTypeAttrSequentialLayout)
    VO2ROD_FIELD(color, "VuruzEngine.Color", kFieldAttrPublic);
    VO2ROD_FIELD(time, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()
