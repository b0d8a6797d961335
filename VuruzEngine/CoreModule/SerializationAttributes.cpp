#include "VuruzEngine/CoreModule/SerializationAttributes.h"
#include "Platform/VO2ROD/CorlibAttribute.h"
#include "VuruzEngine/CoreModule/CoreModuleImage.h"

void FormerlySerializedAsAttribute_ctor(VuruzEngine_Serialization_FormerlySerializedAsAttribute* self,
                                        ScriptingString* oldName)
{
    self->m_oldName = oldName;
}

ScriptingString* FormerlySerializedAsAttribute_get_oldName(VuruzEngine_Serialization_FormerlySerializedAsAttribute* self)
{
    return self->m_oldName;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_SerializeField, VUZ_CORE_MODULE_IMAGE, "VuruzEngine", "SerializeField",
                   VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_SerializeField, kAttributeTargetsField, false, true);

VO2ROD_CLASS_BEGIN(VuruzEngine_SerializePrivateVariables, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                   "SerializePrivateVariables", VO2ROD_DEF(System_Attribute), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_SerializePrivateVariables, kAttributeTargetsClass, false, true);

VO2ROD_INTERFACE_BEGIN(VuruzEngine_ISerializationCallbackReceiver, VUZ_CORE_MODULE_IMAGE, "VuruzEngine",
                       "ISerializationCallbackReceiver", kTypeAttrPublic)
    VO2ROD_ABSTRACT_METHOD("OnBeforeSerialize", "System.Void", "", kMethodAttrPublic);
    VO2ROD_ABSTRACT_METHOD("OnAfterDeserialize", "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_Serialization_FormerlySerializedAsAttribute, VUZ_CORE_MODULE_IMAGE,
                   "VuruzEngine.Serialization", "FormerlySerializedAsAttribute", VO2ROD_DEF(System_Attribute),
                   kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_FIELD(m_oldName, "System.String", kFieldAttrPrivate);
    VO2ROD_METHOD(".ctor", FormerlySerializedAsAttribute_ctor, "System.Void", "System.String",
                  kMethodAttrPublic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_oldName", FormerlySerializedAsAttribute_get_oldName, "System.String", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
VO2ROD_ATTRIBUTE_USAGE(VuruzEngine_Serialization_FormerlySerializedAsAttribute, kAttributeTargetsField, true, false);
