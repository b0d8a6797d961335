/*
 * Implements a fixed-capacity table that lets curves drive component properties through getter and
 * setter functions. Register fills the table, BindByName turns a name into the hash kept in the
 * curve binding, BindValue turns that hash into an index, and the value calls use the index to
 * pick the function. Registration has to come before binding, as a name not yet in the table is
 * refused.
 */
#include "Runtime/Animation/GenericPropertyBinding.h"
#include <cstring>
#include "Runtime/Utilities/CRC32.h"

namespace
{
uint32_t HashName(const char* name, size_t length)
{
    uint32_t crc = Crc32Begin();
    Crc32Update(crc, name, name + length);
    return Crc32End(crc);
}
} // namespace

// Duplicate names are accepted, but Find stops at the first match, so the earlier registration
// wins.
template <uint32_t N>
bool GenericPropertyBindingT<N>::Register(const char* name, const Vuruz::Type* type, Getter getter, Setter setter,
                                          uint8_t flag)
{
    if (m_Count >= N)
        return false;
    m_Hashes[m_Count] = HashName(name, std::strlen(name));
    m_Getters[m_Count] = getter;
    m_Setters[m_Count] = setter;
    m_Types[m_Count] = type;
    m_Flags[m_Count] = flag;
    ++m_Count;
    return true;
}

// N can stand for "not found" because m_Count never exceeds N, so valid indices end at N - 1.
template <uint32_t N> uint32_t GenericPropertyBindingT<N>::Find(uint32_t hash) const
{
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_Hashes[i] == hash)
            return i;
    return N;
}

template <uint32_t N>
bool GenericPropertyBindingT<N>::BindByName(const core::string& attributeName, bool isObjectReference,
                                            animcore::GenericBinding& curveBinding) const
{
    const uint32_t hash = HashName(attributeName.c_str(), attributeName.size());
    const uint32_t index = Find(hash);
    if (index == N || isObjectReference)
        return false;
    curveBinding.attribute = hash;
    // The binding kind goes into customType once the cache accepts the curve; the flag rides beside it.
    curveBinding.reserved = m_Flags[index];
    return true;
}

// Null means not bound, so a property needs a non-null type to be bindable.
template <uint32_t N>
const Vuruz::Type* GenericPropertyBindingT<N>::FindBoundProperty(Object&, const animcore::GenericBinding& curveBinding,
                                                                 uint32_t& index) const
{
    if (curveBinding.isPPtrCurve != 0)
        return nullptr;
    index = Find(curveBinding.attribute);
    return index != N ? m_Types[index] : nullptr;
}

template <uint32_t N>
const Vuruz::Type* GenericPropertyBindingT<N>::BindValue(Object& target, const animcore::GenericBinding& binding,
                                                         BoundCurve& bound) const
{
    uint32_t index = N;
    const Vuruz::Type* type = FindBoundProperty(target, binding, index);
    // Index 0 makes targetPtr null, and that is still a valid binding. targetObject is not set
    // here; while it is null, reads give 0 and writes do nothing.
    if (type != nullptr)
        bound.targetPtr = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
    return type;
}

template <uint32_t N> float GenericPropertyBindingT<N>::GetFloatValue(const BoundCurve& bound) const
{
    const uintptr_t index = reinterpret_cast<uintptr_t>(bound.targetPtr);
    if (index >= m_Count || bound.targetObject == nullptr)
        return 0.0f;
    return m_Getters[index](*bound.targetObject);
}

template <uint32_t N> void GenericPropertyBindingT<N>::SetFloatValue(const BoundCurve& bound, float value) const
{
    const uintptr_t index = reinterpret_cast<uintptr_t>(bound.targetPtr);
    if (index >= m_Count || bound.targetObject == nullptr)
        return;
    m_Setters[index](*bound.targetObject, value);
}

// The member bodies live in this source file, so another N needs its own instantiation here to
// link.
template class GenericPropertyBindingT<16>;
