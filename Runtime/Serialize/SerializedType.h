#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Type.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Utilities/DynamicArray.h"

// One type entry of a serialized file. Owns its stored tree (label TypeTree).
class SerializedType
{
public:
    enum LayoutState : int32_t
    {
        kLayoutNotCompared = -1,
        kLayoutEqual = 0,
        kLayoutDifferent = 1
    };

    SerializedType();
    ~SerializedType();
    SerializedType(const SerializedType&) = delete;
    SerializedType& operator=(const SerializedType&) = delete;
    SerializedType(SerializedType&& other) noexcept;
    SerializedType& operator=(SerializedType&& other) noexcept;

    // -1 for a null class.
    PersistentTypeID GetClassID() const { return m_Class != nullptr ? m_Class->GetPersistentTypeID() : -1; }
    void SetOldTypeTree(TypeTree* tree);
    TypeTree* GetOldTypeTree() const { return m_OldType; }

    const Vuruz::Type* m_Class;
    uint32_t m_ScriptID[4];
    uint32_t m_OldTypeHash[4];
    uint8_t m_IsStrippedType;
    // Cleared for entries rewritten for old files: their stored tree is always read converting.
    uint8_t m_PerClassCompareAllowed;
    int16_t m_ScriptTypeIndex;

private:
    TypeTree* m_OldType;

public:
    int32_t m_EqualState;
};

// Only a pointer owns anything; moving bytes moves ownership.
template <> struct IsBitwiseRelocatable<SerializedType> : std::true_type
{
};
