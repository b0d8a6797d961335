/*
 * Registers a managed enum backed by Int32. Its named members are static fields, which the class
 * constructor fills from the native constants in the header, so native and managed code share one
 * numbering.
 */
#include "VuruzEngine/CoreModule/RectEdge.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

namespace
{
void RectEdge_cctor()
{
    VuruzEngine_RectEdge_StaticFields* statics = VO2ROD_STATICS(VuruzEngine_RectEdge);
    // Taken from ManagedRectEdge rather than written as numbers, so the values have a single place
    // of definition.
    statics->Left = kRectEdgeLeft;
    statics->Right = kRectEdgeRight;
    statics->Top = kRectEdgeTop;
    statics->Bottom = kRectEdgeBottom;
}
} // namespace

VO2ROD_ENUM_BEGIN(VuruzEngine_RectEdge, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "RectEdge", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    // The only instance field: an edge value is just this integer, and the named members take no
    // room in it.
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
    VO2ROD_STATIC_FIELD(VuruzEngine_RectEdge_StaticFields, Left, "VuruzEngine.RectEdge",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_RectEdge_StaticFields, Right, "VuruzEngine.RectEdge",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_RectEdge_StaticFields, Top, "VuruzEngine.RectEdge",
                        kFieldAttrPublic | kFieldAttrLiteral);
    VO2ROD_STATIC_FIELD(VuruzEngine_RectEdge_StaticFields, Bottom, "VuruzEngine.RectEdge",
                        kFieldAttrPublic | kFieldAttrLiteral);
    builder.ClassConstructor(&RectEdge_cctor);
VO2ROD_CLASS_END()
