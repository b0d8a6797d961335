#pragma once
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"

// The record of one closed type of a generic class whose reference-type instances share one
// compiled body. Argument names are known only at run time (they name other closed types), so the
// record is made and registered at static initialisation; the shared body finds what is particular
// to its instance through the record's generic arguments.
class SharedGenericInstance
{
public:
    SharedGenericInstance(const char* image, const char* namespaze, const char* definitionName, uint32_t flags,
                          uint32_t instanceSize, void (*describe)(ClassBuilder&), const std::string& argumentNames);
    SharedGenericInstance(const SharedGenericInstance&) = delete;
    SharedGenericInstance& operator=(const SharedGenericInstance&) = delete;
    ScriptingClass* Class() const { return m_Definition.definition.klass; }
    // For the describe function, which receives only the definition: lists the instance's
    // definition name and arguments.
    static void DescribeInstance(ClassBuilder& builder);

private:
    struct Definition
    {
        ScriptingClassDefinition definition;
        const char* argumentNames;
    };
    std::string m_ArgumentNames;
    Definition m_Definition;
    ClassRegistrar m_Registrar;
};
