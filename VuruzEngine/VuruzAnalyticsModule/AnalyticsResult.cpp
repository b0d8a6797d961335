/*
 * Registers the result enum for scripts as a 32-bit integer; the value field is the only field
 * described, without the named constants.
 */
#include "VuruzEngine/VuruzAnalyticsModule/AnalyticsResult.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

VO2ROD_ENUM_BEGIN(VuruzEngine_Analytics_AnalyticsResult, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine.Analytics",
                  "AnalyticsResult", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
