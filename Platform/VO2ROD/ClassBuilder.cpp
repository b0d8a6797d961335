/*
 * Gathers what one class's describe function reports, as raw records with type names still text.
 * Fields and methods are appended in call order, and each one gets an attribute list at the same
 * index. Attribute and generic-method calls act on the last entry, so they must follow the field
 * or method they belong to.
 */
#include "Platform/VO2ROD/ClassBuilder.h"
#include <utility>
#include "Platform/VO2ROD/ClassDefinition.h"

void ClassBuilder::Field(const char* name, const char* typeName, uint32_t offset, uint32_t flags)
{
    // Value types are described by their unboxed struct; their records use boxed offsets.
    if ((m_Definition.kind & kClassKindValueType) != 0)
        offset += static_cast<uint32_t>(kScriptingObjectHeaderSize);
    // The static bit is cleared even if the caller passed it; only StaticField may set it.
    m_Fields.push_back({name, typeName, offset, flags & ~static_cast<uint32_t>(kFieldAttrStatic)});
    m_FieldAttributes.emplace_back();
}

void ClassBuilder::StaticField(const char* name, const char* typeName, uint32_t offset, uint32_t storageSize,
                               uint32_t flags)
{
    m_Fields.push_back({name, typeName, offset, flags | kFieldAttrStatic});
    m_FieldAttributes.emplace_back();
    // The block must hold every static listed, so the largest size reported wins: 8 then 24 gives
    // 24.
    if (storageSize > m_StaticFieldsSize)
        m_StaticFieldsSize = storageSize;
}

void ClassBuilder::Method(const char* name, const char* returnTypeName, const char* parameterTypeNames,
                          uint32_t flags, void* nativeFunction, ScriptingInvoker invoker)
{
    m_Methods.push_back({name, returnTypeName, parameterTypeNames, flags, nativeFunction, invoker, 0u, nullptr});
    m_MethodAttributes.emplace_back();
}

void ClassBuilder::FieldAttribute(const char* fullName)
{
    // Before the first field there is no list to add to, and calling back() on an empty vector is
    // undefined, so the name is dropped.
    if (!m_FieldAttributes.empty())
        m_FieldAttributes.back().push_back(fullName);
}

void ClassBuilder::MethodAttribute(const char* fullName)
{
    if (!m_MethodAttributes.empty())
        m_MethodAttributes.back().push_back({fullName, {}});
}

void ClassBuilder::MethodAttribute(const char* fullName, std::vector<int32_t> intArray)
{
    if (!m_MethodAttributes.empty())
        m_MethodAttributes.back().push_back({fullName, {true, std::move(intArray)}});
}

void ClassBuilder::GenericInstance(const char* definitionName, const char* argumentNames)
{
    m_GenericDefinitionName = definitionName;
    m_GenericArgumentNames = argumentNames;
}

void ClassBuilder::GenericMethodDefinition(uint32_t typeParameterCount)
{
    if (!m_Methods.empty())
        m_Methods.back().genericParameterCount = typeParameterCount;
}

void ClassBuilder::GenericMethodInstance(const char* argumentNames)
{
    if (!m_Methods.empty())
        m_Methods.back().genericArgumentNames = argumentNames;
}

void ClassBuilder::ReleaseLists()
{
    // Swapping with an empty temporary frees the memory at once; clear() would keep the capacity.
    std::vector<FieldEntry>().swap(m_Fields);
    std::vector<std::vector<const char*>>().swap(m_FieldAttributes);
    std::vector<MethodEntry>().swap(m_Methods);
    std::vector<std::vector<MethodAttributeEntry>>().swap(m_MethodAttributes);
    std::vector<const char*>().swap(m_Interfaces);
    std::vector<const char*>().swap(m_Attributes);
}
