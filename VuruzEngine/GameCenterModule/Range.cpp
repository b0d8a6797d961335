/*
 * Registers the range as a managed value type with two public fields and a constructor.
 */
#include "VuruzEngine/GameCenterModule/Range.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/GameCenterModule/GameCenterModuleImage.h"

namespace
{
// Stores both numbers as given, so a zero or negative from or count is kept too. The order is
// start, then count, not start and end.
void Range_ctor(VuruzEngine_SocialPlatforms_Range* self, int32_t fromValue, int32_t valueCount)
{
    self->from = fromValue;
    self->count = valueCount;
}
} // namespace

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_SocialPlatforms_Range, VUZ_GAME_CENTER_MODULE_IMAGE, "VuruzEngine.SocialPlatforms",
                       "Range", kTypeAttrPublic)
    VO2ROD_FIELD(from, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD(".ctor", Range_ctor, "System.Void", "System.Int32,System.Int32",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
