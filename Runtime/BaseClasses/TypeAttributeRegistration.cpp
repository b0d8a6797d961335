/*
 * Keeps the attribute kinds that engine code queries in one linked list and holds for each a bit
 * per runtime type index, which InitializeAllTypes clears and refills after numbering.
 */
#include "Runtime/BaseClasses/TypeAttributeRegistration.h"
#include <cstring>

const TypeAttributeIdentity kScriptDefinedLayoutAttribute = {"ScriptDefinedLayout"};
const TypeAttributeIdentity kUnusedAssetsMarkOnlyAttribute = {"UnusedAssetsMarkOnly"};
const TypeAttributeIdentity kFormerClassIDListAttribute = {"FormerClassIDList"};
const TypeAttributeIdentity kFormerClassIDAttribute = {"FormerClassID"};

namespace
{
// Constant-initialised, so registrations made during static construction are safe.
TypeAttributeRegistration* s_FirstRegistration = nullptr;
} // namespace

TypeAttributeRegistration::TypeAttributeRegistration(const TypeAttributeIdentity* identity)
    : m_Bits(), m_Identity(identity), m_Next(s_FirstRegistration), m_Registered(true)
{
    // The new kind goes to the head without a lock, and InitializeAllTypes sets bits only for
    // kinds linked by then.
    s_FirstRegistration = this;
}

TypeAttributeRegistration* TypeAttributeRegistration::Find(const void* identity)
{
    for (TypeAttributeRegistration* r = s_FirstRegistration; r != nullptr; r = r->m_Next)
        if (r->m_Identity == identity)
            return r;
    return nullptr;
}

void TypeAttributeRegistration::ClearAllBits()
{
    for (TypeAttributeRegistration* r = s_FirstRegistration; r != nullptr; r = r->m_Next)
        std::memset(r->m_Bits, 0, sizeof(r->m_Bits));
}

void TypeAttributeRegistration::SetBit(RuntimeTypeIndex index)
{
    // Index 70 lands in word 1 (70 >> 6), bit 6 (70 & 63); an index outside the array, such as the
    // undefined one, is dropped.
    if (index < Vuruz::Type::kMaxRuntimeTypeCount)
        m_Bits[index >> 6] |= uint64_t(1) << (index & 63);
}
