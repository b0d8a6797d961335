#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/VO2ROD/ScriptingMethod.h"

struct ScriptingClassDefinition;

// Collects what a class definition's describe function lists. Type names stay text until every class
// exists; start-up resolves them.
class ClassBuilder
{
public:
    struct FieldEntry
    {
        const char* name;
        const char* typeName;
        uint32_t offset;
        uint32_t flags;
    };
    struct MethodEntry
    {
        const char* name;
        const char* returnTypeName;
        const char* parameterTypeNames; // comma separated, no spaces
        uint32_t flags;
        void* nativeFunction;
        ScriptingInvoker invoker;
        uint32_t genericParameterCount;   // generic method definitions
        const char* genericArgumentNames; // generic method instances, comma separated
    };

    explicit ClassBuilder(const ScriptingClassDefinition& definition) : m_Definition(definition) {}

    void Field(const char* name, const char* typeName, uint32_t offset, uint32_t flags);
    void StaticField(const char* name, const char* typeName, uint32_t offset, uint32_t storageSize, uint32_t flags);
    void Method(const char* name, const char* returnTypeName, const char* parameterTypeNames, uint32_t flags,
                void* nativeFunction, ScriptingInvoker invoker);
    void Interface(const char* fullName) { m_Interfaces.push_back(fullName); }
    void Attribute(const char* fullName) { m_Attributes.push_back(fullName); }
    // The last attribute listed applies to the last field or method listed.
    void FieldAttribute(const char* fullName);
    void MethodAttribute(const char* fullName);
    // An attribute whose constructor takes an int32 array (a params list).
    void MethodAttribute(const char* fullName, std::vector<int32_t> intArray);
    void DeclaringType(const ScriptingClassDefinition* outer) { m_DeclaringType = outer; }
    void ClassConstructor(void (*function)()) { m_ClassConstructor = function; }
    void PrimitiveKind(uint8_t kind) { m_PrimitiveKind = kind; }
    void EnumUnderlyingType(const char* fullName) { m_EnumUnderlying = fullName; }
    void GenericDefinition() { m_GenericDefinition = true; }
    // Arguments are full names separated by commas.
    void GenericInstance(const char* definitionName, const char* argumentNames);
    // The last method listed is a generic method definition; its types name the parameters "!!0" ...
    void GenericMethodDefinition(uint32_t typeParameterCount);
    // The last method listed instantiates the definition of the same name and parameter count.
    void GenericMethodInstance(const char* argumentNames);
    // Frees the member and attribute lists once start-up has made the records from them.
    void ReleaseLists();

    const ScriptingClassDefinition& m_Definition;
    std::vector<FieldEntry> m_Fields;
    std::vector<std::vector<const char*>> m_FieldAttributes;
    std::vector<MethodEntry> m_Methods;
    struct MethodAttributeEntry
    {
        const char* fullName;
        ScriptingAttributeArguments arguments;
    };
    std::vector<std::vector<MethodAttributeEntry>> m_MethodAttributes;
    std::vector<const char*> m_Interfaces;
    std::vector<const char*> m_Attributes;
    const ScriptingClassDefinition* m_DeclaringType = nullptr;
    void (*m_ClassConstructor)() = nullptr;
    uint32_t m_StaticFieldsSize = 0;
    uint8_t m_PrimitiveKind = 0;
    const char* m_EnumUnderlying = nullptr;
    bool m_GenericDefinition = false;
    const char* m_GenericDefinitionName = nullptr;
    const char* m_GenericArgumentNames = nullptr;
};
