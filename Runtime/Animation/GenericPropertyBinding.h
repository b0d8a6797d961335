#pragma once
#include <cstdint>
#include "Runtime/Animation/GenericAnimationBindingCache.h"

class Object;
namespace Vuruz
{
class Type;
}

// Animatable float properties of a component that are not plain memory: up to N named properties,
// each with a getter and a setter, matched by the CRC-32 of the name. A bound curve keeps its
// property's index in BoundCurve::targetPtr.
template <uint32_t N> class GenericPropertyBindingT : public IAnimationBinding
{
public:
    typedef float (*Getter)(Object& component);
    typedef void (*Setter)(Object& component, float value);

    GenericPropertyBindingT() : m_Count(0) {}

    // Callers register at most N; further ones are refused.
    bool Register(const char* name, const Vuruz::Type* type, Getter getter, Setter setter, uint8_t flag = 0);
    bool BindByName(const core::string& attributeName, bool isObjectReference,
                    animcore::GenericBinding& curveBinding) const;
    const Vuruz::Type* FindBoundProperty(Object& target, const animcore::GenericBinding& curveBinding,
                                         uint32_t& index) const;
    uint32_t GetCount() const { return m_Count; }

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    // Object references are not supported.
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding& out) const override
    {
        return BindByName(attribute, isPPtrCurve, out);
    }
    const Vuruz::Type* BindValue(Object& target, const animcore::GenericBinding& binding,
                                 BoundCurve& bound) const override;

private:
    // Index of the hash, or N.
    uint32_t Find(uint32_t hash) const;

    uint32_t m_Hashes[N];
    Getter m_Getters[N];
    Setter m_Setters[N];
    const Vuruz::Type* m_Types[N];
    uint8_t m_Flags[N];
    uint32_t m_Count;
};

extern template class GenericPropertyBindingT<16>;
typedef GenericPropertyBindingT<16> GenericPropertyBinding;
