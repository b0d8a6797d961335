/*
 * Registers the parameterless Action, the open generic definitions of Action`1 and Func`1, and
 * their Boolean instances with the runtime. All derive from MulticastDelegate and add no fields,
 * so the open definitions take that base's size.
 */
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibObject.h"

namespace
{
// Describe callback for the Boolean instances, which have no members of their own to add to the
// builder.
template <typename S>
void DescribeNothing(ClassBuilder&)
{
}
// Layout types for the Boolean instances below; both consist of just the MulticastDelegate base.
typedef System_Action_1<bool> ActionOfBoolean;
typedef System_Func_1<bool> FuncOfBoolean;
} // namespace

VO2ROD_CLASS_BEGIN(System_Action, VO2ROD_CORLIB, "System", "Action", VO2ROD_DEF(System_MulticastDelegate),
                   kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_DEFINE_CLASS_(System_Action_1, ScriptingObject, VO2ROD_CORLIB, "System", "Action`1",
                     VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_MulticastDelegate)))
    builder.GenericDefinition();
VO2ROD_CLASS_END()

VO2ROD_GENERIC_INSTANCE(System_Action_1_Boolean, ActionOfBoolean, VO2ROD_CORLIB, "System", "Action`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, "System.Boolean",
                        DescribeNothing)

VO2ROD_DEFINE_CLASS_(System_Func_1, ScriptingObject, VO2ROD_CORLIB, "System", "Func`1",
                     VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, 0u,
                     static_cast<uint32_t>(sizeof(System_MulticastDelegate)))
    builder.GenericDefinition();
VO2ROD_CLASS_END()

VO2ROD_GENERIC_INSTANCE(System_Func_1_Boolean, FuncOfBoolean, VO2ROD_CORLIB, "System", "Func`1",
                        VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed, "System.Boolean",
                        DescribeNothing)
