#include "VuruzEngine/CoreModule/TagStack.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibArray.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/TypesetImage.h"
#include "VuruzEngine/CoreModule/ValueTypeListTraits.h"

#include "VuruzEngine/CoreModule/TagStackOps.inl"

template struct TagStackOps<int32_t>;
template struct TagStackOps<float>;
template struct TagStackOps<ScriptingObject*>;
template struct TagStackOps<VuruzEngine_Color32>;

namespace
{

template <typename T>
void DescribeTagStack(ClassBuilder& builder, const char* argument)
{
    typedef Typeset_TagStack<T> S;
    typedef TagStackOps<T> Ops;
    builder.GenericInstance("TagStack`1", argument);
    VO2ROD_FIELD_OF(S, itemStack, "!0[]", kFieldAttrPublic);
    VO2ROD_FIELD_OF(S, index, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD_OF(S, m_Capacity, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD_OF(S, m_DefaultItem, "!0", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", Ops::ctor, "System.Void", "!0[]", pub | kMethodAttrSpecialName);
    VO2ROD_METHOD("Clear", Ops::Clear, "System.Void", "", pub);
    VO2ROD_METHOD("SetDefault", Ops::SetDefault, "System.Void", "!0", pub);
    VO2ROD_METHOD("Add", Ops::Add, "System.Void", "!0", pub);
    VO2ROD_METHOD("Remove", Ops::Remove, "!0", "", pub);
    VO2ROD_METHOD("Push", Ops::Push, "System.Void", "!0", pub);
    VO2ROD_METHOD("Pop", Ops::Pop, "!0", "", pub);
    VO2ROD_METHOD("CurrentItem", Ops::CurrentItem, "!0", "", pub);
    VO2ROD_METHOD("PriorItem", Ops::PriorItem, "!0", "", pub);
}
} // namespace

#define VUZ_TAG_STACK_INSTANCE(Token, T)                                                                         \
    VO2ROD_DEFINE_CLASS_(Token, Typeset_TagStack<T>, VUZ_TYPESET_IMAGE, "Typeset", "TagStack`1",                \
                         VO2ROD_DEF(System_ValueType), kTypeAttrPublic | kTypeAttrSealed, kClassKindValueType,   \
                         static_cast<uint32_t>(sizeof(Typeset_TagStack<T>)))                                    \
        DescribeTagStack<T>(builder, ManagedTypeTraits<T>::kName);                                               \
    VO2ROD_CLASS_END()

VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Int32, int32_t)
VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Single, float)
VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Object, ScriptingObject*)
VUZ_TAG_STACK_INSTANCE(Typeset_TagStack_Color32, VuruzEngine_Color32)
