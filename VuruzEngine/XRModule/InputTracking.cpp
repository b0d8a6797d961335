/*
 * Takes tracking reports from the engine and checks their kind: a known kind returns with no
 * further effect, and any other raises ArgumentException. The node type, identifier and flag are
 * accepted but not used. The rest describes the class and its nested enum to the scripting
 * runtime, where the enum's constants are filled from the native enum so that both sides share one
 * numbering.
 */
#include "VuruzEngine/XRModule/InputTracking.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "VuruzEngine/XRModule/XRModuleImage.h"
#include "VuruzEngine/XRModule/XRNode.h"

namespace
{
// The values come from the native enum that the range check also uses, so a changed number has one
// place to be edited.
void TrackingStateEventType_cctor()
{
    auto* statics = VO2ROD_STATICS(VuruzEngine_XR_InputTracking_TrackingStateEventType);
    statics->NodeAdded = kManagedTrackingNodeAdded;
    statics->NodeRemoved = kManagedTrackingNodeRemoved;
    statics->TrackingAcquired = kManagedTrackingAcquired;
    statics->TrackingLost = kManagedTrackingLost;
}
} // namespace

// Comparing against the first and last kind works only while the four values are consecutive: 0 to
// 3 return, -1 and 4 raise.
void InputTracking_InvokeTrackingEvent(int32_t eventType, int32_t, uint64_t, bool)
{
    // The switch over the four kinds has nothing to raise yet; anything else is a caller's fault.
    if (eventType < kManagedTrackingNodeAdded || eventType > kManagedTrackingLost)
        RaiseCorlibException("System", "ArgumentException", "Unknown tracking event type.");
}

VO2ROD_CLASS_BEGIN(VuruzEngine_XR_InputTracking, VUZ_XR_MODULE_IMAGE, "VuruzEngine.XR", "InputTracking",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrAbstract | kTypeAttrSealed)
    const char* parameters =
        "VuruzEngine.XR.InputTracking/TrackingStateEventType,VuruzEngine.XR.XRNode,System.UInt64,System.Boolean";
    // The first two parameters are enums in the signature and plain 32-bit integers in the native
    // function, which fits their underlying type.
    VO2ROD_METHOD("InvokeTrackingEvent", InputTracking_InvokeTrackingEvent, "System.Void", parameters,
                  kMethodAttrPrivate | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(VuruzEngine_XR_InputTracking_TrackingStateEventType, VUZ_XR_MODULE_IMAGE, "",
                  "TrackingStateEventType", kTypeAttrNestedPrivate)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_XR_InputTracking));
    // Must agree with the type of value__ below and with the int32_t of the native struct.
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    const uint32_t literal = kFieldAttrPublic | kFieldAttrStatic | kFieldAttrLiteral;
    const char* type = "VuruzEngine.XR.InputTracking/TrackingStateEventType";
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_InputTracking_TrackingStateEventType_StaticFields, NodeAdded, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_InputTracking_TrackingStateEventType_StaticFields, NodeRemoved, type, literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_InputTracking_TrackingStateEventType_StaticFields, TrackingAcquired, type,
                        literal);
    VO2ROD_STATIC_FIELD(VuruzEngine_XR_InputTracking_TrackingStateEventType_StaticFields, TrackingLost, type, literal);
    // Gives the four fields registered above their numbers.
    builder.ClassConstructor(&TrackingStateEventType_cctor);
VO2ROD_CLASS_END()
