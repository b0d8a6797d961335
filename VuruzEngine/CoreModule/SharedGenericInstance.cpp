#include "VuruzEngine/CoreModule/SharedGenericInstance.h"
#include "Platform/VO2ROD/CorlibObject.h"

SharedGenericInstance::SharedGenericInstance(const char* image, const char* namespaze, const char* definitionName,
                                             uint32_t flags, uint32_t instanceSize, void (*describe)(ClassBuilder&),
                                             const std::string& argumentNames)
    : m_ArgumentNames(argumentNames),
      m_Definition{{image, namespaze, definitionName, VO2ROD_DEF(System_Object), flags, 0u, instanceSize, describe,
                    nullptr, nullptr},
                   m_ArgumentNames.c_str()},
      m_Registrar(m_Definition.definition)
{
}

void SharedGenericInstance::DescribeInstance(ClassBuilder& builder)
{
    // The definition is the first member of a standard-layout record, so its address is the record's.
    const Definition& instance = reinterpret_cast<const Definition&>(builder.m_Definition);
    builder.GenericInstance(instance.definition.name, instance.argumentNames);
}
