#include "VuruzEngine/CoreModule/Random.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

float Random_Range(float min, float max)
{
    return Binding::Random_Range::Call(min, max);
}

// The integer overload has its own internal call, registered under another name.
int32_t Random_Range(int32_t min, int32_t max)
{
    return Binding::Random_RandomRangeInt::Call(min, max);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Random, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "Random", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
VO2ROD_CLASS_END()
