/*
 * Registers a static class without members: being abstract and sealed, it can be neither
 * instantiated nor derived from.
 */
#include "VuruzEngine/VuruzAnalyticsModule/ContinuousEvent.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

VO2ROD_CLASS_BEGIN(VuruzEngine_Analytics_ContinuousEvent, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine.Analytics",
                   "ContinuousEvent", VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
VO2ROD_CLASS_END()
