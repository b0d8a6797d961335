/*
 * Describes the node enum to the scripting runtime and numbers its constants from 0 to 8 when the
 * class constructor runs.
 */
#include "VuruzEngine/XRModule/XRNode.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/XRModule/XRModuleImage.h"

namespace
{
void XRNode_cctor()
{
    auto* statics = VO2ROD_STATICS(VuruzEngine_XR_XRNode);
    // Treats the nine fields as one array that starts at the first, so their order in the struct
    // is their numbering: LeftEye 0, Head 3, HardwareTracker 8. Moving a field changes its value.
    int32_t* values = &statics->LeftEye;
    // The count must match the number of fields in the struct, all of them int32_t.
    for (int32_t i = 0; i < 9; ++i)
        values[i] = i;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_XR_XRNode, VUZ_XR_MODULE_IMAGE, "VuruzEngine.XR", "XRNode", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrStatic | kFieldAttrLiteral;
    const char* type = "VuruzEngine.XR.XRNode";
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, LeftEye, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, RightEye, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, CenterEye, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, Head, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, LeftHand, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, RightHand, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, GameController, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, TrackingReference, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_XRNode_StaticFields, HardwareTracker, type, literal);
    // Until this has run, the constants in static storage do not have their numbers.
    builder.ClassConstructor(&XRNode_cctor);
VO2ROD_CLASS_END()
