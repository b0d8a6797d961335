#pragma once
#include <cstdint>
#include "Runtime/Animation/GenericAnimationBindingCache.h"

// Float curves 'material.NAME' and 'material.NAME.C' of a renderer: values kept in the renderer's
// own property sheet, so the shared materials stay untouched. The attribute packs the kind (bits
// 30-31: 0 vector component, 1 colour component, 2 float), the component (bits 28-29) and, when
// generated, the low 28 bits of the name's CRC-32; once bound, the name's property index instead.
class RendererMaterialAnimationBinding : public IAnimationBinding
{
public:
    static constexpr int32_t kBindingKind = 22;
    enum : uint32_t
    {
        kKindShift = 30,
        kComponentShift = 28,
        kNameMask = 0x0FFFFFFFu,
        kKindVector = 0,
        kKindColor = 1,
        kKindFloat = 2,
    };

    static uint32_t KindOf(uint32_t attribute) { return attribute >> kKindShift; }
    static uint32_t ComponentOf(uint32_t attribute) { return (attribute >> kComponentShift) & 3u; }

    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve, animcore::GenericBinding& out) const override;
    const Vuruz::Type* BindValue(Object& target, const animcore::GenericBinding& binding,
                                 BoundCurve& bound) const override;
};
