/*
 * Registers the session state enum as a 32-bit integer with its value field, giving the session
 * callback's first parameter a type to name.
 */
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsSessionState.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

VO2ROD_ENUM_BEGIN(VuruzEngine_Analytics_AnalyticsSessionState, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine.Analytics",
                  "AnalyticsSessionState", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
