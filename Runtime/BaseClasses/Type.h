#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;
class TypeManager;

// How a factory's caller wants the new object entered into the instance-ID map (see Produce).
enum ObjectCreationMode : int32_t
{
    kCreateObjectDefault = 0,           // register under the object-creation lock
    kCreateObjectFromNonMainThread = 1, // do not register: the caller does it later
    kCreateObjectDefaultNoLock = 2,     // register without the lock: the caller holds it
};

typedef Object* (*ObjectFactoryFunction)(MemLabelId label, ObjectCreationMode mode);
typedef void (*TypeCallbackFunction)();
typedef uint32_t RuntimeTypeIndex;
typedef int32_t PersistentTypeID;

// One attribute attached to a class: what it is (identity) and its value, both opaque here.
struct TypeAttribute
{
    const void* identity;
    const void* value;
};

namespace Vuruz
{
class Type;

// The record's fields in their stored order; registration copies them in one piece.
struct TypeRecordData
{
    const Type* base;
    ObjectFactoryFunction factory;
    const char* className;
    const char* classNamespace;
    const char* module;
    PersistentTypeID persistentTypeID;
    int32_t size;
    RuntimeTypeIndex runtimeTypeIndex;
    uint32_t descendantCount;
    bool isAbstract;
    bool isSealed;
    bool isReserved;
    bool isStripped;
    const TypeAttribute* attributes;
    uint64_t attributeCount;
};

// The class record of one native class. Every class owns one static record that starts as a
// placeholder and is filled in by registration; after InitializeAllTypes the runtime type indices
// are pre-order numbers of the class tree, so a subtree is one contiguous index range.
class Type
{
public:
    static constexpr RuntimeTypeIndex kUndefinedRuntimeTypeIndex = 0x80000000u;
    static constexpr uint32_t kMaxRuntimeTypeCount = 1024;

    constexpr Type()
        : m_Data{
              nullptr, nullptr, "[UNREGISTERED]", "", "undefined", -1, -1, kUndefinedRuntimeTypeIndex, 0, false, false,
              false,   false,   nullptr,          0}
    {
    }
    Type(const Type&) = delete;
    Type& operator=(const Type&) = delete;

    const Type* GetBaseClass() const { return m_Data.base; }
    ObjectFactoryFunction GetFactory() const { return m_Data.factory; }
    const char* GetName() const { return m_Data.className; }
    const char* GetNamespace() const { return m_Data.classNamespace; }
    const char* GetModule() const { return m_Data.module; }
    PersistentTypeID GetPersistentTypeID() const { return m_Data.persistentTypeID; }
    int32_t GetSize() const { return m_Data.size; }
    RuntimeTypeIndex GetRuntimeTypeIndex() const { return m_Data.runtimeTypeIndex; }
    uint32_t GetDescendantCount() const { return m_Data.descendantCount; }
    bool IsAbstract() const { return m_Data.isAbstract; }
    bool IsSealed() const { return m_Data.isSealed; }
    bool IsStripped() const { return m_Data.isStripped; }
    bool HasValidRuntimeTypeIndex() const { return m_Data.runtimeTypeIndex != kUndefinedRuntimeTypeIndex; }
    const TypeAttribute* GetAttributes() const { return m_Data.attributes; }
    uint64_t GetAttributeCount() const { return m_Data.attributeCount; }

    // Two loads, a subtraction and a comparison; the unsigned wrap rejects indices below the base's.
    bool IsDerivedFrom(const Type* base) const { return IsDerivedFrom(m_Data.runtimeTypeIndex, base); }
    static bool IsDerivedFrom(RuntimeTypeIndex index, const Type* base)
    {
        return index - base->m_Data.runtimeTypeIndex < base->m_Data.descendantCount;
    }

    // Look-ups in the process-wide registry (TypeManager); see there.
    static const Type* FindTypeByPersistentTypeID(PersistentTypeID id);
    static const Type* FindTypeByName(const char* name, bool caseInsensitive = false);
    static const Type* GetTypeByRuntimeTypeIndex(RuntimeTypeIndex index);
    static void FindAllDerivedTypes(const Type* type, dynamic_array<const Type*>& result, bool onlyConcrete);

private:
    friend class ::TypeManager;
    TypeRecordData m_Data;
};
} // namespace Vuruz

// What a class registration passes: the record's initial values, the record to fill and the
// class's three life-cycle callbacks (each may be null).
struct TypeRegistrationDesc
{
    Vuruz::TypeRecordData init;
    Vuruz::Type* type;
    TypeCallbackFunction initCallback;
    TypeCallbackFunction postInitCallback;
    TypeCallbackFunction cleanupCallback;
};
