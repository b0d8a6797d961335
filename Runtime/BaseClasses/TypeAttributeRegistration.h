#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Type.h"

// The identity of an attribute kind: its address is what classes list in their attribute pairs.
struct TypeAttributeIdentity
{
    const char* name;
};

// Marks classes whose serialized layout a script defines (carried by MonoBehaviour alone). The
// asset-bundle loader checks types with this bit against the loaded scripts' layout hashes.
extern const TypeAttributeIdentity kScriptDefinedLayoutAttribute;

// A class carrying this attribute is marked as used by the unused-asset collection when reached, but
// the references it holds are not followed (a container whose entries must not keep assets loaded).
extern const TypeAttributeIdentity kUnusedAssetsMarkOnlyAttribute;

// Attribute kinds a class lists to name the class ids it replaces or that are read as it (aliases).
// The value of the list kind points at a FormerClassIDList (ClassIDRemap.h), that of the single kind
// at a PersistentTypeID.
extern const TypeAttributeIdentity kFormerClassIDListAttribute;
extern const TypeAttributeIdentity kFormerClassIDAttribute;

// One attribute kind that engine code queries: InitializeAllTypes sets the bit of every runtime
// type index whose class carries the attribute. Instances link themselves into one process-wide
// list when first constructed (usually as function-local statics, so "first use" creates them).
class TypeAttributeRegistration
{
public:
    explicit TypeAttributeRegistration(const TypeAttributeIdentity* identity);
    TypeAttributeRegistration(const TypeAttributeRegistration&) = delete;
    TypeAttributeRegistration& operator=(const TypeAttributeRegistration&) = delete;

    bool HasAttribute(RuntimeTypeIndex index) const
    {
        return index < Vuruz::Type::kMaxRuntimeTypeCount && (m_Bits[index >> 6] >> (index & 63) & 1) != 0;
    }
    bool HasAttribute(const Vuruz::Type* type) const { return HasAttribute(type->GetRuntimeTypeIndex()); }
    const TypeAttributeIdentity* GetIdentity() const { return m_Identity; }
    bool IsRegistered() const { return m_Registered; }

    // For InitializeAllTypes: the registration of an identity, or null when nobody queries it.
    static TypeAttributeRegistration* Find(const void* identity);
    static void ClearAllBits();
    void SetBit(RuntimeTypeIndex index);

private:
    uint64_t m_Bits[Vuruz::Type::kMaxRuntimeTypeCount / 64];
    const TypeAttributeIdentity* m_Identity;
    TypeAttributeRegistration* m_Next;
    bool m_Registered;
};
