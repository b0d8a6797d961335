/*
 * Describes the flat loop node to the runtime, field by field. The type is marked sequential, so
 * the order of its fields is part of its layout and must stay that of the struct.
 */
#include "VuruzEngine/CoreModule/PlayerLoopSystemInternal.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_Experimental_LowLevel_PlayerLoopSystemInternal, VUZ_CORE_MODULE_IMAGE,
                       "VuruzEngine.Experimental.LowLevel", "PlayerLoopSystemInternal", kTypeAttrSequentialLayout)
    VO2ROD_FIELD(type, "System.Type", kFieldAttrPublic);
    VO2ROD_FIELD(updateDelegate, "System.MulticastDelegate", kFieldAttrPublic);
    VO2ROD_FIELD(updateFunction, "System.IntPtr", kFieldAttrPublic);
    VO2ROD_FIELD(loopConditionFunction, "System.IntPtr", kFieldAttrPublic);
    VO2ROD_FIELD(numSubSystems, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()
