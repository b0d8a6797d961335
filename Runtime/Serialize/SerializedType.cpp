#include "Runtime/Serialize/SerializedType.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

SerializedType::SerializedType()
    : m_Class(nullptr), m_ScriptID{}, m_OldTypeHash{}, m_IsStrippedType(0), m_PerClassCompareAllowed(1),
      m_ScriptTypeIndex(-1), m_OldType(nullptr), m_EqualState(kLayoutNotCompared)
{
}

SerializedType::~SerializedType()
{
    SetOldTypeTree(nullptr);
}

SerializedType::SerializedType(SerializedType&& other) noexcept
    : m_Class(other.m_Class), m_IsStrippedType(other.m_IsStrippedType),
      m_PerClassCompareAllowed(other.m_PerClassCompareAllowed), m_ScriptTypeIndex(other.m_ScriptTypeIndex),
      m_OldType(other.m_OldType), m_EqualState(other.m_EqualState)
{
    std::memcpy(m_ScriptID, other.m_ScriptID, sizeof(m_ScriptID));
    std::memcpy(m_OldTypeHash, other.m_OldTypeHash, sizeof(m_OldTypeHash));
    other.m_OldType = nullptr;
}

SerializedType& SerializedType::operator=(SerializedType&& other) noexcept
{
    if (this != &other)
    {
        SetOldTypeTree(other.m_OldType);
        other.m_OldType = nullptr;
        m_Class = other.m_Class;
        std::memcpy(m_ScriptID, other.m_ScriptID, sizeof(m_ScriptID));
        std::memcpy(m_OldTypeHash, other.m_OldTypeHash, sizeof(m_OldTypeHash));
        m_IsStrippedType = other.m_IsStrippedType;
        m_PerClassCompareAllowed = other.m_PerClassCompareAllowed;
        m_ScriptTypeIndex = other.m_ScriptTypeIndex;
        m_EqualState = other.m_EqualState;
    }
    return *this;
}

void SerializedType::SetOldTypeTree(TypeTree* tree)
{
    if (m_OldType != nullptr && m_OldType != tree)
        VZ_DELETE(m_OldType, kMemTypeTree);
    m_OldType = tree;
}
