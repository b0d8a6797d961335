/*
 * Describes the enum to the managed runtime as an Int32 value with three literal members, whose
 * storage the class constructor fills from the native constants.
 */
#include "VuruzEngine/PhysicsModule/QueryTriggerInteraction.h"
#include "VuruzEngine/PhysicsModule/PhysicsModuleImage.h"

namespace
{
// The description below gives the members' types and flags but no values. They are stored here,
// which keeps the native enum the one source of the numbers.
void QueryTriggerInteraction_cctor()
{
    VuruzEngine_QueryTriggerInteraction_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_QueryTriggerInteraction);
    statics->UseGlobal = kManagedQueryTriggerUseGlobal;
    statics->Ignore = kManagedQueryTriggerIgnore;
    statics->Collide = kManagedQueryTriggerCollide;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_QueryTriggerInteraction, VUZ_PHYSICS_MODULE_IMAGE, "VuruzEngine",
                  "QueryTriggerInteraction", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    // Each member is typed as the enum itself, while its storage is an int32_t, matching the
    // underlying type declared above.
    VO2ROD_STATIC_FIELD(VuruzEngine_QueryTriggerInteraction_StaticFields, UseGlobal,
                        "VuruzEngine.QueryTriggerInteraction", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_QueryTriggerInteraction_StaticFields, Ignore,
                        "VuruzEngine.QueryTriggerInteraction", kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_QueryTriggerInteraction_StaticFields, Collide,
                        "VuruzEngine.QueryTriggerInteraction", kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&QueryTriggerInteraction_cctor);
VO2ROD_CLASS_END()
